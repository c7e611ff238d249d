#pragma once

#include "analysis/AnalysisState.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>

namespace tiravel {

// The texts of the power view in the current language.
struct PowerViewTexts {
    QString title;
    std::array<QString, 6> levels; // at 35, 50, 65, 80, 95 and 110 dB
};

// The power view ("Puissance") of the bottom panel: coloured level bands
// from 30 to 120 dB, and for each frame its low-band level (below
// highLimitHz) in grey and its total level above it in light grey. Also the
// subharmonic band drawn over the noise/signal curve.
class PowerViewPainter {
public:
    // The whole view: background, bands, reference labels, title and the
    // stored frames 0 .. energyFrameCount - 1 across the width.
    static void drawStoredFrames(QImage& image, const AnalysisState& state, const PowerViewTexts& texts,
        const QFont& font);
    // Live: the current frame as a column 4 pixels wide centred on x, in the
    // grey pair or, on alternate passes of the screen, in the background
    // colour and yellow; a black mark on the total level when voiced.
    static void drawLiveColumn(QImage& image, const AnalysisState& state, std::int32_t x, bool alternate);
    // The subharmonic band along the top: a red and yellow square per frame
    // with subharmonics, larger as they are stronger.
    static void drawSubharmonics(QImage& image, const AnalysisState& state, const QString& label, const QFont& font);

private:
    static void drawBackground(QImage& image);
    static void drawLabels(QImage& image, const PowerViewTexts& texts, const QFont& font);
};

} // namespace tiravel
