#pragma once

#include "media/VideoLibrary.h"
#include "media/VideoPlayback.h"
#include "shell/ui/ToolWindow.h"

#include <QImage>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace tiravel {

class PaintBox;

// The video library: normal larynges, radioscopies of swallowing and
// laryngeal pathologies, each category a button and a list; the chosen video
// plays in the picture panel with its commentary beside it. One video plays
// at a time, for at most 10 seconds (the watchdog gives the lists back).
class TFormVideos final : public ToolWindow {
public:
    explicit TFormVideos(const WindowContext& context);

    void FormCreate() override;
    void FormActivate();
    void sbVideo1Click();
    void sbVideo2Click();
    void sbVideo3Click();
    void ComboNormalChange();
    void ComboCineChange();
    void ComboPathoChange();
    // Starts the player's file (path in the video folder); nothing while a video plays.
    void RunVideo(const std::string& path);
    // The player stopped at the end of the video.
    void MediaPlayerVideoNotify();
    // Decodes the pictures due, and checks the watchdog.
    void TimerFrameTimer();
    void TimerWatchdogTimer();

    QComboBox& ComboNormal() const { return *combos_[0]; }
    QComboBox& ComboCine() const { return *combos_[1]; }
    QComboBox& ComboPatho() const { return *combos_[2]; }
    QPlainTextEdit& MemoPatho() const { return *memos_[0]; }
    QPlainTextEdit& MemoOrigine() const { return *memos_[1]; }
    QPlainTextEdit& MemoConsequences() const { return *memos_[2]; }
    QPlainTextEdit& MemoTreatment() const { return *memos_[3]; }
    QPlainTextEdit& MemoAxis() const { return *memos_[4]; }
    QGroupBox& GroupBox(int memo) const { return *groups_[static_cast<std::size_t>(memo)]; }
    PaintBox& PanelVideo() const { return *panelVideo_; }
    const VideoPlayback& playback() const { return playback_; }
    QTimer& TimerWatchdog() const { return *timerWatchdog_; }

protected:
    void prepareOptions() override;
    void layoutControls() override;
    void hideEvent(QHideEvent* event) override;

private:
    QComboBox& combo(VideoCategory category) const { return *combos_[static_cast<std::size_t>(category)]; }
    void chooseVideo(VideoCategory category);
    void showCommentary(VideoCategory category, std::int32_t index, bool pathologyFileFound);
    void arrangeMemos(VideoCategory category);
    void setListsEnabled(bool enabled);
    void endPlayback();
    void drawPicture();
    void showPicture();

    VideoPlayback playback_;
    std::array<QPushButton*, 3> buttons_ {};
    std::array<QComboBox*, 3> combos_ {};
    std::array<QGroupBox*, 5> groups_ {};
    std::array<QPlainTextEdit*, 5> memos_ {};
    QImage picture_; // the last picture of the video
    PaintBox* panelVideo_;
    QLabel* labelSynthetic_;
    QTimer* timerFrame_;
    QTimer* timerWatchdog_;
};

} // namespace tiravel
