#pragma once

#include "shell/LiveTools.h"
#include "shell/ui/ToolWindow.h"
#include "therapy/ArticulationScope.h"

#include <QRgb>

#include <string>

class QButtonGroup;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QPainter;
class QPushButton;
class QSlider;
class QTimer;
class QToolButton;

namespace tiravel {

class PaintBox;

// The articulation exercise: a triggered oscilloscope of the live voice in
// the speaker's colour (therapist red, patient blue). Switching the speaker
// keeps the last take, 50 pixels higher in the other colour, as the model
// to imitate. Each click on MemoInfo rewards a well-said phoneme with a few
// steps of the animation.
class TFormArticulation final : public ToolWindow, public LiveTools {
public:
    static constexpr QRgb kTherapistColour = qRgb(0xFF, 0, 0);
    static constexpr QRgb kPatientColour = qRgb(0, 0, 0xFF);
    static constexpr QRgb kPlotColour = qRgb(0xFB, 0xDE, 0xBF);
    // Pause between two reward steps, in ms.
    static constexpr int kRewardStepMs = 40;

    explicit TFormArticulation(const WindowContext& context);

    void FormCreate() override;
    // Every buffer in toolMode 2 (unless paused): the trigger, then the drawing.
    void FindNiceOffset() override;
    void DrawSoundRealTime() override { DrawSoundRealTime(0); }
    // Option 1 clears the whole box first, 0 only the plot.
    void DrawSoundRealTime(int option);

    void FormActivate();
    void ShowFirstScene();
    void sbRecordOnClick();
    void RadioSwitchClick();
    void RadioPhonemesClick();
    void SBTimeOutClick();
    void SBtimeInClick();
    void sbTimeStartClick();
    void sbRightClick();
    void sbLeftClick();
    void TrackBarAmplChange();
    void MemoInfoClick();
    // One reward step, every 40 ms while steps are due.
    void RewardTimer();
    void Timer1Timer();
    void sbClearSpaceClick();
    void sbHelpClick();
    void sbOkClick();
    void FormClose();
    // Leaving the evaluation screen puts the amplitude scale back to its default.
    void resetAmplitudeTrackBar();

    const ArticulationScope& scope() const { return scope_; }
    int successCount() const { return successCount_; }
    int rewardStepsDue() const { return rewardSteps_; }
    // The selected animation, 0..7 (7: none).
    int animation() const;
    PaintBox& Draw2d() const { return *draw2d_; }
    PaintBox& AnimateAvi() const { return *animateAvi_; }
    QToolButton& sbRecordOn() const { return *sbRecordOn_; }
    QButtonGroup& RadioSwitch() const { return *radioSwitch_; }
    QButtonGroup& RadioPhonemes() const { return *radioPhonemes_; }
    QLabel& MemoInfo() const { return *memoInfo_; }
    QSlider& TrackBarAmpl() const { return *trackBarAmpl_; }
    QTimer& RewardSteps() const { return *rewardTimer_; }

protected:
    void prepareOptions() override;
    void layoutControls() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A click on MemoInfo is a success.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void microphoneOff();
    void stopReward();
    QRgb speakerColour() const;
    QRgb otherColour() const;
    void drawFrameLabels(QPainter& p, const ScopeFrame& frame) const;

    ArticulationScope scope_;
    int successCount_ = 0;
    int rewardSteps_ = 0;
    bool animationBroken_ = false;
    // The animation file last shown (empty: none), so that a relayout opens
    // it again only when the window crosses the large-picture width.
    std::string sceneFile_;
    bool blinkRed_ = true;
    QToolButton* sbRecordOn_;
    QPushButton* sbTimeOut_;
    QPushButton* sbTimeIn_;
    QPushButton* sbTimeStart_;
    QPushButton* sbLeft_;
    QPushButton* sbRight_;
    QPushButton* sbClearSpace_;
    QPushButton* sbHelp_;
    QLabel* memoInfo_;
    QButtonGroup* radioSwitch_;
    QGroupBox* groupPhonemes_;
    QButtonGroup* radioPhonemes_;
    QSlider* trackBarAmpl_;
    PaintBox* draw2d_;
    PaintBox* animateAvi_;
    QTimer* timer1_;
    QTimer* rewardTimer_;
};

} // namespace tiravel
