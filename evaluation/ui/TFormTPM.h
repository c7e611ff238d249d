#pragma once

#include "evaluation/PhonationTimer.h"
#include "shell/LiveTools.h"
#include "shell/ui/ToolWindow.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTableWidget;
class QTimer;
class QToolButton;

namespace tiravel {

class PaintBox;

// Maximum phonation time of /a/, /s/ and /z/ with the s/z ratio: the
// chronometer of each trial, the averages judged against the norm of the
// speaker's category and the energy strip of the live take.
class TFormTPM final : public ToolWindow, public LiveTools {
public:
    explicit TFormTPM(const WindowContext& context);

    void FormCreate() override;
    void FormActivate();
    // One captured buffer (toolMode 7): its energy and its bar in the strip.
    void DrawSound() override;

    void sbStartClick();
    void ChronoTimer();
    void ClearSound();
    void sbRazClick();
    // The patient file clears its results: every trial count and average.
    void ClearMoyennes();
    void bitBtnAllRazClick() { ClearMoyennes(); }
    void sbManClick();
    void sbWomenClick();
    void sbChildClick();
    void RadioTpmClick();
    void StringASZClick();
    void EditAChange() { editChange(Phoneme::A); }
    void EditSChange() { editChange(Phoneme::S); }
    void EditZChange() { editChange(Phoneme::Z); }
    void RefreshMoyennes(int option);
    void DumpTPMParams();
    void sbPatientClick();
    void sbHelpClick();

    const PhonationTimer& timer() const { return timer_; }
    double absTime() const { return timer_.absTime(); }
    bool chronoRunning() const;
    Phoneme selectedPhoneme() const;
    QToolButton& sbStart() const { return *sbStart_; }
    QButtonGroup& RadioTpm() const { return *radioTpm_; }
    QButtonGroup& Category() const { return *category_; }
    QTableWidget& StringASZ() const { return *stringASZ_; }
    QLabel& LabelDecompte() const { return *labelDecompte_; }
    QLabel& LabelStart() const { return *labelStart_; }
    QLabel& LabelEnergy() const { return *labelEnergy_; }
    QCheckBox& CheckThreshold() const { return *checkThreshold_; }
    QLineEdit& EditAverage(Phoneme phoneme) const;
    QLineEdit& EditIndex(Phoneme phoneme) const;
    QSlider& TrackIndex(Phoneme phoneme) const;
    QLineEdit& EditSZ() const { return *editSZ_; }
    QLineEdit& EditAZ() const { return *editAZ_; }
    QSlider& TrackSZ() const { return *trackSZ_; }
    QSlider& TrackAZ() const { return *trackAZ_; }
    PaintBox& PaintSound() const { return *paintSound_; }
    std::int32_t sweepColumn() const { return sweepColumn_; }

protected:
    void prepareOptions() override;
    void layoutControls() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void setCategory(std::int32_t category);
    void editChange(Phoneme phoneme);
    void showCell(Phoneme phoneme, std::int32_t column);
    void focusCell(Phoneme phoneme, std::int32_t column);
    // The norm of the category button that is down, in seconds.
    double buttonNormSeconds() const;
    // The norm the indices are judged against: the shared category's, or the
    // pressed button's when the category is unspecified.
    double indexNormSeconds() const;
    void appendPatientLines();

    PhonationTimer timer_;
    std::int32_t sweepColumn_ = 0;
    QToolButton* sbStart_;
    QPushButton* sbRaz_;
    QPushButton* sbPatient_;
    QPushButton* sbHelp_;
    QButtonGroup* category_;
    QButtonGroup* radioTpm_;
    QTableWidget* stringASZ_;
    QLabel* labelChrono_;
    QLabel* labelChrono2_;
    QLabel* labelDecompte_;
    QLabel* labelStart_;
    QLabel* labelEnergy_;
    QLabel* labelSZ_;
    QLabel* labelAZ_;
    FixedArray<QLabel*, kPhonemeCount> labelMoy_;
    FixedArray<QLineEdit*, kPhonemeCount> editAverage_;
    FixedArray<QLineEdit*, kPhonemeCount> editIndex_;
    FixedArray<QSlider*, kPhonemeCount> trackIndex_;
    QLineEdit* editSZ_;
    QLineEdit* editAZ_;
    QSlider* trackSZ_;
    QSlider* trackAZ_;
    QGroupBox* groupEndurance_;
    QGroupBox* groupDetails_;
    QGroupBox* groupIndice_;
    QGroupBox* groupRapports_;
    QCheckBox* checkThreshold_;
    QPlainTextEdit* memoTpm_;
    PaintBox* paintSound_;
    QTimer* chrono_;
};

} // namespace tiravel
