/*
 * Declares the timbre exercise window, which joins the ToolWindow frame to the LiveTools hook
 * DrawTimbre. The widgets are created as children in the constructor, and the accessors hand them
 * out by reference. column_ holds the last column computed by DrawTimbre and is exposed read-only
 * through column().
 */
#pragma once

#include "shell/LiveTools.h"
#include "shell/ui/ToolWindow.h"
#include "therapy/TimbreColumn.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QSlider;
class QTimer;
class QToolButton;

namespace tiravel {

class PaintBox;

// The timbre exercise: a two-sided spectral column of the live voice.
class TFormTimbre final : public ToolWindow, public LiveTools {
public:
    explicit TFormTimbre(const WindowContext& context);

    void FormCreate() override;
    // One column of the current side (every second buffer in toolMode 10).
    void DrawTimbre() override;

    void sbEnergyOnClick();
    // Option 1 clears both halves; any other value clears only the current side.
    void RedrawCanvas(int option);
    void DrawGrid();
    void DisplayMessage(int option);
    void RadioSwitchClick();
    void ComboFreqChange();
    void TrackBarTimbreChange();
    void sbClearSpaceClick();
    void TimerRepaintTimer();
    void sbHelpClick();
    // Leaving the evaluation screen puts the sensitivity back to its default.
    void resetAmplitudeTrackBar();

    PaintBox& PaintTimbre() const { return *paintTimbre_; }
    QToolButton& sbEnergyOn() const { return *sbEnergyOn_; }
    QButtonGroup& RadioSwitch() const { return *radioSwitch_; }
    QComboBox& ComboFreq() const { return *comboFreq_; }
    QSlider& TrackBarTimbre() const { return *trackBarTimbre_; }
    QLabel& LabelMessage() const { return *labelMessage_; }
    const TimbreColumn& column() const { return column_; }

protected:
    void prepareOptions() override;
    void layoutControls() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void microphoneOff();
    // 1 when the second radio button is checked, otherwise 0; picks the half of the canvas.
    int side() const;
    // Upper display frequency taken from the combo index.
    int displayMaxHz() const;

    // Recomputed from the live analysis on every DrawTimbre call.
    TimbreColumn column_;
    QToolButton* sbEnergyOn_;
    QPushButton* sbClearSpace_;
    QPushButton* sbHelp_;
    QButtonGroup* radioSwitch_;
    QComboBox* comboFreq_;
    QSlider* trackBarTimbre_;
    QLabel* labelFreq_;
    QLabel* labelSensitivity_;
    QLabel* labelMessage_;
    PaintBox* paintTimbre_;
    QTimer* timerRepaint_;
};

} // namespace tiravel
