#pragma once

#include "analysis/AnalysisState.h"
#include "core/Indexes.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>

namespace tiravel {

// The texts of the instantaneous spectrum in the current language.
struct InstantSpectrumTexts {
    QString f0Window;        // the F0 search window, with the formant zones
    QString f0Limit;         // the red line of the peak threshold
    QString harmonicsLimit;  // expert mode: the grey line of the harmonic threshold
};

// What the instantaneous spectrum shows.
struct InstantSpectrumOptions {
    FrameIndex frame = 0;     // made current by the caller
    std::int32_t comboItem = 2; // ComboFreq item: the bins shown
    bool formants = false;    // sbFormants down: zones and smoothed bins
    bool expert = false;
};

// The instantaneous spectrum ("Frequentiel") of the bottom panel: the
// current frame's magnitudes as a blue line on a logarithmic level axis, the
// peak and harmonic thresholds, each spectral peak with its frequency and
// its height above the noise around it, the frame's F0 as a red bar and a
// frequency grid.
class InstantSpectrumPainter {
public:
    void draw(QImage& image, const AnalysisState& state, const InstantSpectrumOptions& options,
        const InstantSpectrumTexts& texts, const QFont& font);

private:
    std::array<QPoint, kSpectrumBins> points_ {};
};

} // namespace tiravel
