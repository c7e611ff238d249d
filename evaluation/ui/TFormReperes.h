#pragma once

#include "evaluation/VocalLandmarks.h"
#include "shell/LiveTools.h"
#include "shell/ui/ToolWindow.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QTabWidget;
class QTimer;
class QWidget;

namespace tiravel {

class PaintBox;

// The usual speaking pitch and the vocal range: live or from a sound file,
// both histograms on a logarithmic 60-1300 Hz axis, the tessitura pictures
// of men, women and children, and a 49-key piano.
class TFormReperes final : public ToolWindow, public LiveTools {
public:
    explicit TFormReperes(const WindowContext& context);

    void FormCreate() override;
    // One F0 value: a live buffer (option 0) or a frame of a file analysis
    // (option = the choice).
    void UpdateF0AndDraw(std::int32_t option, double& myAverageF0) override;
    // Analyses the current sound file for the choice (1 F0, 2 range, 3 both).
    void UpdateF0AndHistoFromFile(std::int32_t myChoice);

    void sbF0Click();
    void sbRangeClick();
    void sbClearF0Click();
    void sbClearEtendueClick();
    void sbAllRazClick();
    void LabelNotesClick();
    void TrackBarReperesChange();
    void sbLoadClick();
    void sbRecorderClick();
    void sbPlayClick();
    void sbPatientClick();
    void sbHelpClick();
    void sbQuitClick();
    void PageSelectChange();
    void TimerRepaintTimer();
    void TimerRunningTimer();
    // Plays key 0..48 from the data folder's piano folder.
    void playKey(int key);

    // Who answers the file dialog and the three-way choice (the program
    // wires the choice window; tests answer directly).
    void setFileChooser(std::function<std::optional<std::string>()> chooser) { fileChooser_ = std::move(chooser); }
    void setChoiceAsker(std::function<std::int32_t()> asker) { choiceAsker_ = std::move(asker); }

    const VocalLandmarks& landmarks() const { return landmarks_; }
    PaintBox& PaintF0() const { return *paintF0_; }
    PaintBox& tessitura(int tab) const { return *tessitura_[static_cast<std::size_t>(tab)]; }
    QPushButton& sbF0() const { return *sbF0_; }
    QPushButton& sbRange() const { return *sbRange_; }
    QPushButton& sbPlay() const { return *sbPlay_; }
    QPushButton& pianoKey(int key) const { return *keys_[static_cast<std::size_t>(key)]; }
    QLineEdit& EditF0() const { return *editF0_; }
    QLineEdit& EditLow() const { return *editLow_; }
    QLineEdit& EditHigh() const { return *editHigh_; }
    QLineEdit& EditRangePatho() const { return *editRangePatho_; }
    QLabel& LabelNotes() const { return *labelNotes_; }
    QLabel& LabelProsody() const { return *labelProsody_; }
    QLabel& LabelStdDev() const { return *labelStdDev_; }
    QSlider& TrackBarReperes() const { return *trackBarReperes_; }
    QTabWidget& PageSelect() const { return *pageSelect_; }
    QProgressBar& ProgressLoad() const { return *progressLoad_; }
    QString f0Title() const { return f0Title_; }
    QString rangeTitle() const { return rangeTitle_; }

protected:
    void prepareOptions() override;
    void layoutControls() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildPiano();
    void PanelPianoResize();
    void AbortAll();
    void stopRecorderIfIdle();
    void fullClear();
    void readCategoryFromTab();
    void selectCategoryTab();
    void ShowMarkers();
    void clearHalf(bool top);
    void drawHistogram(bool top);
    // Both halves cleared, the axis and both histograms drawn again.
    void redrawHistograms();
    void drawSquare(bool top, int bin, std::int32_t countBefore);
    void drawFileAverage();
    void paintTessituras();
    void showValues();
    void showPathology();
    void showProsody();
    void setGreyBoxes();
    void loadFile(const std::string& path, std::int32_t choice);
    LandmarkInput currentInput(std::int32_t option) const;
    double spectrogramGain() const;
    int mid() const;
    // The running average F0 the live dispatcher hands to the tool.
    double& averageF0() const;

    VocalLandmarks landmarks_;
    double noiseThreshold_ = 0;
    std::int64_t fileDate_ = 0;
    bool created_ = false;
    bool clearPending_ = false;
    bool blinkRed_ = false;
    QString f0Title_;
    QString rangeTitle_;
    std::function<std::optional<std::string>()> fileChooser_;
    std::function<std::int32_t()> choiceAsker_;

    QTabWidget* pageSelect_;
    std::array<PaintBox*, 3> tessitura_ {};
    QWidget* panelEtendue_;
    PaintBox* paintF0_;
    QWidget* panelPiano_;
    std::array<QPushButton*, 49> keys_ {};
    QPushButton* sbF0_;
    QPushButton* sbRange_;
    QPushButton* sbClearF0_;
    QPushButton* sbClearEtendue_;
    QPushButton* sbAllRaz_;
    QPushButton* sbLoad_;
    QPushButton* sbRecorder_;
    QPushButton* sbPlay_;
    QPushButton* sbPatient_;
    QPushButton* sbHelp_;
    QLineEdit* editF0_;
    QLineEdit* editLow_;
    QLineEdit* editHigh_;
    QLineEdit* editRangePatho_;
    QLabel* labelF0_;
    QLabel* labelFrom_;
    QLabel* labelTo_;
    QLabel* labelNotes_;
    QLabel* labelProsody_;
    QLabel* labelStdDev_;
    QLabel* labelThreshold_;
    QLabel* labelNoise_;
    QLabel* labelSpeech_;
    QLabel* memoHelp_; // how to take each measure, in the language
    QSlider* trackBarReperes_;
    QProgressBar* progressLoad_;
    QTimer* timerRepaint_;
    QTimer* timerRunning_;
};

} // namespace tiravel
