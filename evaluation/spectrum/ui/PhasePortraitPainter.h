#pragma once

#include "core/LanguageTexts.h"
#include "core/Rounding.h"
#include "evaluation/spectrum/PhasePortrait.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>
#include <utility>

class QPainter;

namespace tiravel {

namespace portrait_texts {
inline constexpr TriText kSingingTitle {"Amplitude du vibrato", "Vibrato amplitude", "Vibrato amplitud"};
inline constexpr TriText kRepetitionTitle {"Rythme des phonèmes", "Rythm of phonems", "Ritmo de los fonemas"};
} // namespace portrait_texts

// How the bins of a contour spectrum land in the box.
struct ContourScale {
    double hzPerBin = 1;
    double pixelsPerBin = 1;
    double gain = 1;  // pixels per unit of the spectrum
    int baseline = 0; // y of a zero value
    int x(BinIndex q) const { return roundEven(q * pixelsPerBin); }
    int y(double v) const { return baseline - roundEven(v * gain); }
};

// What a drawing of the portrait box needs besides the analysis state.
struct PortraitInputs {
    AnalysisEngine& engine;
    SoundArray& backup;          // filterInput: soundBuffer's first samples during a contour spectrum
    std::uint8_t soundKind = 0;
    std::pair<FrameIndex, FrameIndex> selectedFrames {1, 0}; // the span of mode 3
    const NoteTable& notes;
    Language language = Language::French;
    QString title;               // the portrait's title
    QString frequencyWord;       // the language's word for frequency
};

// Paints the phase-portrait box of the "Indicateurs" tab (DrawPhasePortrait):
// the portrait of F0 against the F0 N frames later with its circles, axes
// and mean; for a siren the keyboard of its range under it; for a sung vowel
// or a syllable repetition the spectrum of the F0 or level contour with
// its coloured background, under the points of the span.
class PhasePortraitPainter {
public:
    PhasePortrait& portrait() { return portrait_; }
    const PhasePortrait& portrait() const { return portrait_; }
    void setFont(const QFont& font) { font_ = font; }

    // Draws mode 0 or 2..5 into the box image. The portrait's mean F0 goes
    // to selectionMeanF0 when the span has voiced frames.
    void draw(QImage& image, std::int32_t mode, const PortraitInputs& in);
    // Mode 1: adds the live point of the F0 pair (a, b) around the live mean
    // to the picture; allocates nothing.
    static void drawLivePoint(QImage& image, double a, double b, double f0Mean);

private:
    void drawPortrait(QImage& image, const PortraitSpan& span, PortraitView view, const PortraitInputs& in);
    void drawClean(QPainter& painter, QImage& image, PortraitView view, double meanF0);
    void drawJoins(QPainter& painter);
    void drawAxesAndTitle(QPainter& painter, const QImage& image, const QString& title);
    void drawSiren(QPainter& painter, const QImage& image, const PortraitSpan& span, const PortraitInputs& in);
    void drawContourBackground(QPainter& painter, const QImage& image, PortraitView view, const ContourScale& scale);
    void drawContourCurve(QPainter& painter, const QImage& image, PortraitView view, const ContourScale& scale,
        const PortraitInputs& in);

    PhasePortrait portrait_;
    QFont font_;
};

} // namespace tiravel
