/*
 * Turns one frame of the current spectrum into a column of coloured discs. compute shifts each bin
 * into a five-frame history and writes the mean back into energyTable row 2. It then derives each
 * disc's height, colour and radius from that mean. heatColor maps a magnitude to a palette level
 * and falls back to the given background at level 0.
 */
#include "TimbreColumn.h"

#include "core/Rounding.h"
#include "evaluation/spectrum/SpectrumColors.h"

#include <algorithm>

namespace tiravel {

BgrColor TimbreColumn::heatColor(double v, double gain, BgrColor background)
{
    const int level = spectrogramLevel(gain, v);
    return level == 0 ? background : darkPaletteColor(level);
}

void TimbreColumn::compute(AnalysisState& state, std::int32_t side, std::int32_t width, std::int32_t height,
    std::int32_t displayMaxHz, std::int32_t sensitivity, double gain)
{
    // Side 0 puts the column at a quarter of the width and any other side at three quarters. For
    // example, width 800 gives column 200 or 600.
    centre_ = side == 0 ? width / 4 : 3 * (width / 4);
    const std::int32_t maxRadius = std::max(0, height / 4 - 20);
    // The number of bins spanning the axis is floored at 0.001, so the division on the next line
    // is never by zero.
    const double binsPerHeight = std::max(displayMaxHz * 1024.0 / state.sampleRate, 0.001);
    const double pixelsPerBin = height / binsPerHeight;
    auto& history = state.averageSpectrum;
    for (std::int32_t i = 1; i <= kBins; ++i) {
        for (int row = 4; row >= 1; --row)
            history[row][i] = history[row - 1][i];
        history[0][i] = state.energyTable[0][i];
        const double v = (history[0][i] + history[1][i] + history[2][i] + history[3][i] + history[4][i]) / 5;
        state.energyTable[2][i] = v;
        TimbreDisc& disc = discs_[i];
        disc.x = centre_;
        disc.y = height - roundEven(i * pixelsPerBin);
        disc.color = heatColor(v / (2 * sensitivity + 1), gain, kColorBlueBackground);
        const double radius = std::clamp<double>(roundEven((sensitivity + 1) * 1000 * v), 0, maxRadius);
        disc.radius = static_cast<std::int32_t>(radius);
        // A disc that would reach past the left edge of the image is dropped rather than clipped.
        if (centre_ - disc.radius < 1)
            disc.radius = 0;
    }
}

} // namespace tiravel
