#pragma once

#include "shell/LiveTools.h"
#include "shell/ui/ToolWindow.h"
#include "therapy/BreathTake.h"

#include <string>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace tiravel {

class PaintBox;

// The breath exercise: a long steady fricative against a stepped animation.
// A take lasts the target time: the animation is stepped 250 times so that
// its last picture falls on the target, the 2000-9000 Hz spectrogram fills
// the screen from left to right, and the stop sound ends it.
class TFormSouffle final : public ToolWindow, public LiveTools {
public:
    explicit TFormSouffle(const WindowContext& context);

    void FormCreate() override;
    // One spectrogram column (every fifth buffer in toolMode 11).
    void DrawSpectrumRealTime() override;

    void FormActivate();
    void UpdateSecondTarget();
    void sbUpClick();
    void sbDownClick();
    void EditSecondsChange();
    void RadioPhonemesClick();
    void ShowFirstScene();
    void sbRecordOnClick();
    void ChronoTimer();
    void DisplaySpectrumGrid();
    void sbAllRazClick();
    void TimerRepaintTimer();
    void sbQuitClick();
    void sbHelpClick();
    // Closing the window closes the animation.
    void FormClose();

    const BreathTake& take() const { return take_; }
    // The selected animation, 0..8 (8: none).
    int animation() const;
    PaintBox& PaintSpectrum() const { return *paintSpectrum_; }
    PaintBox& AnimateAvi() const { return *animateAvi_; }
    QToolButton& sbRecordOn() const { return *sbRecordOn_; }
    QButtonGroup& RadioPhonemes() const { return *radioPhonemes_; }
    QLineEdit& EditSeconds() const { return *editSeconds_; }
    QLabel& LabelConsigne() const { return *labelConsigne_; }
    QLabel& LabelStart() const { return *labelStart_; }
    QPushButton& sbDecompte() const { return *sbDecompte_; }
    QTimer& Chrono() const { return *chrono_; }

protected:
    void prepareOptions() override;
    void layoutControls() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void stopTake();
    void showElapsed();
    void drawAnimationFrame();
    void stepAnimation(int steps);

    BreathTake take_;
    // The sweep column: left edge of the next spectrogram column, and the
    // width of a column outside a take (pixels).
    int sweepColumn_ = 0;
    int columnWidth_ = 1;
    // A decoding error stops the animation until the next picture is opened.
    bool animationBroken_ = false;
    // The animation file last shown (empty: none), so that a relayout does
    // not open it again.
    std::string sceneFile_;
    QToolButton* sbRecordOn_;
    QPushButton* sbUp_;
    QPushButton* sbDown_;
    QPushButton* sbAllRaz_;
    QPushButton* sbHelp_;
    QPushButton* sbDecompte_;
    QLineEdit* editSeconds_;
    QLabel* labelTarget_;
    QLabel* labelConsigneTitle_;
    QLabel* labelConsigne_;
    QLabel* labelStart_;
    QGroupBox* groupPhonemes_;
    QButtonGroup* radioPhonemes_;
    PaintBox* animateAvi_;
    PaintBox* paintSpectrum_;
    QTimer* chrono_;
    QTimer* timerRepaint_;
};

} // namespace tiravel
