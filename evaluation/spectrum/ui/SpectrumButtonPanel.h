#pragma once

#include "core/LanguageTexts.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;

namespace tiravel {

class ReferenceTexts;

// The button panel of the spectrum screen, in four rows so that every
// caption reads whole at 1024 pixels in each language: the microphone, clear
// and zoom buttons, the panel choice, the colour options, help and quit; the
// scales, the patient button and the expert dumps; the figures (F0, level,
// frequency, duration); the F0 search floor with the equalize button,
// the expert boost and mail. The screen connects them.
class SpectrumButtonPanel final : public QWidget {
public:
    static constexpr int kPanelHeight = 148;

    explicit SpectrumButtonPanel(QWidget* parent);

    // Captions and hints in the language; referenceTexts are the program's
    // shared texts (help, close, patient, …).
    void setTexts(Language language, const ReferenceTexts& referenceTexts);

    QToolButton* const sbRecordOn;
    QToolButton* const sbClearSpace;
    QToolButton* const sbFull;
    QPushButton* const energyTopBtn;
    QPushButton* const energyBottomBtn;
    QLabel* const labelMaxFrequency;
    QComboBox* const ComboFreq;
    QLabel* const labelSensitivity;
    QSlider* const TrackBar;
    QLabel* const labelSpeed;
    QSlider* const TrackSpeed;
    QToolButton* const sbWhiteBG;
    QToolButton* const sbFormants;
    QToolButton* const sbHelp;
    QPushButton* const sbQuit;

    QLabel* const LabelF0;
    QLabel* const LabeldB;
    QLabel* const LabelF;
    QLabel* const LabelDuration;
    QLabel* const labelDetectF0;
    QLineEdit* const EditFilter;
    QLabel* const labelBoost;
    QLineEdit* const EditBoost;
    QPushButton* const sbEqualize;

    QToolButton* const sbPatient;
    QPushButton* const sbDumpFFT;  // expert
    QPushButton* const sbDumpF0;   // expert
    QPushButton* const sbEmail;    // expert
    QLineEdit* const EditEmail;    // expert: the recipient address

private:
    void buildFirstRow();
    void buildSecondRow();
    void buildThirdRow();
    void buildFourthRow();
};

} // namespace tiravel
