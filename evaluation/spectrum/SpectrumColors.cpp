/*
 * Maps linear magnitudes and indicator values to levels 0..100, and levels to colours.
 * spectrogramLevel is the reference rule. LevelScale reproduces it with a sorted threshold table
 * searched by upper_bound, which matches it only because, at a positive gain, the level never
 * falls as x grows. Level 0 shows a row background: white, a formant zone or blue.
 */
#include "SpectrumColors.h"

#include "core/Rounding.h"


#include <algorithm>
#include <cmath>

namespace tiravel {

namespace {

constexpr double kMagnitudeFloor = 0.00001;
constexpr int kTopLevel = 100;

int clampLevel(int level)
{
    return std::clamp(level, 0, kTopLevel);
}

double smoothedBin(const FixedArray<double, kSpectrumBins>& values, std::int32_t bin)
{
    double sum = 0;
    // Twenty bins, from bin - 9 to bin + 10; at bin 3, k = -6..1 all clamp to 1, so bin 1 counts
    // eight times.
    for (std::int32_t k = bin - 9; k <= bin + 10; ++k)
        sum += values[static_cast<std::size_t>(std::clamp(k, 1, kSpectrumBins - 1))];
    return 2 * sum / 10;
}

} // namespace

int spectrogramLevel(double gain, double x)
{
    // The floor keeps the logarithm finite for zero or negative x. Example at gain 1: x = 1 gives
    // level 0, and x = 10 gives round(46.05) = 46.
    return clampLevel(roundEven(20 * std::log(gain * std::max(x, kMagnitudeFloor))));
}

LevelScale::LevelScale()
    : gain_(0)
{
    // With every threshold infinite, upper_bound in level finds no threshold at or below any
    // finite x.
    lowest_.fill(HUGE_VAL);
}

LevelScale::LevelScale(double gain)
    : gain_(gain)
{
    for (int level = 1; level <= kTopLevel; ++level) {
        if (spectrogramLevel(gain, 0.0) >= level) {
            // Marked -HUGE_VAL so that level counts it for every x, matching the floor in
            // spectrogramLevel.
            lowest_[static_cast<std::size_t>(level)] = -HUGE_VAL; // already reached at the floor
            continue;
        }
        // Near exp((L - 0.5) / 20) / gain; stepped to the exact boundary of
        // the rounded logarithm.
        double x = std::exp((level - 0.5) / 20) / gain;
        // Each walk moves one representable double at a time until x is the smallest value that
        // reaches L; for gain 1 and level 20 it starts near exp(0.975) = 2.65.
        while (spectrogramLevel(gain, x) >= level)
            x = std::nextafter(x, 0.0);
        while (spectrogramLevel(gain, x) < level)
            x = std::nextafter(x, HUGE_VAL);
        lowest_[static_cast<std::size_t>(level)] = x;
    }
}

int LevelScale::level(double x) const
{
    // The count of levels whose smallest magnitude is at most x.
    const auto first = lowest_.begin() + 1;
    return static_cast<int>(std::upper_bound(first, lowest_.end(), x) - first);
}

BgrColor darkPaletteColor(int level)
{
    const int b = clampLevel(level);
    // Each band is linear in b and meets the next: b = 24 gives (0, 240, 10), b = 25 gives (0,
    // 250, 0), and b = 100 gives (250, 250, 250).
    if (b <= 24)
        return bgrColor(0, 10 * b, 250 - 10 * b);
    if (b <= 49)
        return bgrColor(10 * b - 250, 500 - 10 * b, 0);
    if (b <= 74)
        return bgrColor(250, 10 * b - 500, 0);
    return bgrColor(250, 250, 10 * b - 750);
}

BgrColor lightPaletteColor(int level)
{
    const int b = clampLevel(level);
    if (b <= 24)
        return bgrColor(250 - 10 * b, 250, 250 - 10 * b);
    if (b <= 49)
        return bgrColor(10 * b - 250, 500 - 10 * b, 0);
    if (b <= 74)
        return bgrColor(250, 10 * b - 500, 0);
    return bgrColor(1000 - 10 * b, 1000 - 10 * b, 0);
}

BgrColor paletteColor(bool whiteBackground, int level)
{
    return whiteBackground ? lightPaletteColor(level) : darkPaletteColor(level);
}

BgrColor levelColor(bool whiteBackground, double x, double gain, BgrColor background)
{
    const int level = spectrogramLevel(gain, x);
    return level == 0 ? background : paletteColor(whiteBackground, level);
}

int indicatorLevel(double x)
{
    // Values from 0.01 to about 0.08 still round below 0 and clamp to level 0; 0.1 gives
    // round(3.95) = 4.
    if (x < 0.01)
        return 0;
    return clampLevel(roundEven(20 * std::log(x) + 50));
}

BgrColor indicatorPaletteColor(int level)
{
    const int b = clampLevel(level);
    if (b <= 24)
        return bgrColor(75 - 3 * b, 200, 75 - 3 * b);
    if (b <= 49)
        return bgrColor(8 * b - 200, 200, 0);
    if (b <= 74)
        return bgrColor(200, 600 - 8 * b, 0);
    return bgrColor(8 * (100 - b), 0, 10 * (100 - b));
}

BgrColor indicatorColor(double x)
{
    return indicatorPaletteColor(indicatorLevel(x));
}

BgrColor formantBackground(std::int32_t y, const FormantZoneRows& zoneRows)
{
    static constexpr BgrColor kZoneColors[4] = {0xE00000, 0xD00000, 0xE02020, 0xD04040};
    for (std::size_t zone = 0; zone < 4; ++zone) {
        const std::int32_t lowRow = zoneRows[2 * zone];
        const std::int32_t highRow = zoneRows[2 * zone + 1];
        // Zones are checked in order from F1 to F4, so the first zone holding y wins if zones
        // overlap.
        if (y < lowRow && y > highRow)
            return kZoneColors[zone];
    }
    return kColorBlueBackground;
}

BgrColor levelZeroColor(bool whiteBackground, bool formants, std::int32_t y, const FormantZoneRows& zoneRows)
{
    if (whiteBackground)
        return kColorWhiteBackground;
    return formants ? formantBackground(y, zoneRows) : kColorBlueBackground;
}

double formantSmoothed(const AnalysisState& state, std::int32_t row, std::int32_t bin)
{
    return smoothedBin(state.energyTable[static_cast<std::size_t>(row)], bin);
}

void formantSmoothedRow(const FixedArray<double, kSpectrumBins>& row, FixedArray<double, kSpectrumBins>& out)
{
    for (std::int32_t bin = 0; bin < kSpectrumBins; ++bin)
        out[static_cast<std::size_t>(bin)] = smoothedBin(row, bin);
}

std::size_t colorToDbIndex(BgrColor color)
{
    // With channels of 0..255, each quotient is 0..25, so the largest index is 25 x 729 + 25 x 27
    // + 25 = 18925, below the 19683 entries.
    return static_cast<std::size_t>(redOf(color) / 10 * 729 + greenOf(color) / 10 * 27 + blueOf(color) / 10);
}

} // namespace tiravel
