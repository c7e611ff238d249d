#pragma once

#include "core/LanguageTexts.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tiravel {

// The sound-file row of the spectrum screen: open, record and listen, the
// filters and gain changes of the loaded sound, the four formant bands, the
// high/low frequency limit, the loading progress and the loaded file's
// name. The screen connects them.
class SoundFileControls final : public QWidget {
public:
    static constexpr int kRowHeight = 36;

    explicit SoundFileControls(QWidget* parent);

    // Captions and hints in the language.
    void setTexts(Language language);

    QPushButton* const sbLoad;
    QPushButton* const sbRecorder;
    QPushButton* const sbPlay;
    QPushButton* const sbFilter;
    QPushButton* const sbBoost;
    QPushButton* const sbMinus3dB;
    QPushButton* const sbPlus3dB;
    std::array<QPushButton*, 4> sbHear; // F1..F4
    // Where F1..F4 sit in the row; the screen moves them beside the formant
    // zones of the spectrogram while those are shown, and back here after.
    QWidget* const formantSlot;
    QLabel* const labelHFBF;
    QLineEdit* const EditHFBF;
    QProgressBar* const ProgressLoad;
    QLabel* const LabelSoundFile;
    QLabel* const LabelPatient;
};

} // namespace tiravel
