/*
 * Declares the pitch exercise window, in which the PitchTrace holds the live points and the
 * PaintBox image holds the painted picture of bands, grid, reference shape and trace.
 */
#pragma once

#include "shell/LiveTools.h"
#include "shell/ui/ToolWindow.h"
#include "therapy/PitchTrace.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QTimer;
class QToolButton;

namespace tiravel {

class PaintBox;

// The pitch exercise: the live pitch drawn over a reference shape.
class TFormHauteurTonale final : public ToolWindow, public LiveTools {
public:
    explicit TFormHauteurTonale(const WindowContext& context);

    void FormCreate() override;
    // One analysed buffer (toolMode 9): maxDb is the linear energy of the F0 peak.
    void UpdateF0RealTime(double maxDb) override;

    void sbStartClick();
    void ChronoTimer();
    void ClearSpace();
    // Clear, the delayed redraw and the speed slider all rebuild the picture through ClearSpace.
    void sbClearSpaceClick() { ClearSpace(); }
    void TimerRedrawTimer() { ClearSpace(); }
    void DrawGrid();
    void DrawReference();
    void ComboFreqChange();
    void ComboShapeChange();
    void TrackSpeedChange() { ClearSpace(); }
    void RadioSelectClick();
    void TrackBarHTChange();
    void sbHelpClick();

    PaintBox& PaintHauteur() const { return *paintHauteur_; }
    QToolButton& sbStart() const { return *sbStart_; }
    QComboBox& ComboShape() const { return *comboShape_; }
    QComboBox& ComboPitch() const { return *comboPitch_; }
    QComboBox& ComboFreq() const { return *comboFreq_; }
    QLineEdit& EditDuration() const { return *editDuration_; }
    QSlider& TrackSpeed() const { return *trackSpeed_; }
    QLabel& LabelF0() const { return *labelF0_; }
    QButtonGroup& RadioSelect() const { return *radioSelect_; }
    const PitchTrace& trace() const { return trace_; }
    // Image width and height plus the full scale chosen in ComboFreq; the grid, the reference and
    // addPoint all use it.
    PitchGeometry geometry() const;

protected:
    void prepareOptions() override;
    void layoutControls() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void stopExercise();

    PitchTrace trace_;
    // Derived from the noise slider by noiseThresholdOf and passed to addPoint with each buffer.
    double noiseThreshold_ = 0;
    QToolButton* sbStart_;
    QPushButton* sbClearSpace_;
    QPushButton* sbHelp_;
    QButtonGroup* radioSelect_;
    QComboBox* comboFreq_;
    QComboBox* comboPitch_;
    QComboBox* comboShape_;
    QLineEdit* editDuration_;
    QSlider* trackSpeed_;
    QSlider* trackBarHT_;
    QLabel* labelF0_;
    QLabel* labelStart_;
    QLabel* labelSpeed_;
    QLabel* labelNoise_;
    PaintBox* paintHauteur_;
    // Ticks the trace at PitchTrace::kChronoMs while Start is down.
    QTimer* chrono_;
    // Single shot, started by prepareOptions; 500 ms later it clears and redraws.
    QTimer* timerRedraw_;
};

} // namespace tiravel
