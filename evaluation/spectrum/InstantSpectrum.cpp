/*
 * Maps the instantaneous spectrum view to pixels and reads the per-frame values it shows from
 * AnalysisState. makeFrameCurrent copies a stored row into row 0 and into spectrum;
 * peakNoiseRatioDb then reads that spectrum. frameF0Of reads the stored F0 and energy arrays, or
 * the live values for frame 0. referenceMagnitude reads the average spectrum selected by
 * averageSlot.
 */
#include "InstantSpectrum.h"

#include "PowerView.h"
#include "core/Rounding.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tiravel {

namespace {

constexpr std::array<std::int32_t, 5> kBinsShown {512, 256, 128, 64, 32};
constexpr std::array<std::int32_t, 5> kGridStepsHz {1000, 1000, 500, 200, 100};
constexpr double kSmallestMagnitude = 0.00001;
constexpr double kLevelSpan = 120;
constexpr BinIndex kNoiseReach = 3;
constexpr BinIndex kReferenceBelow = 9;
constexpr BinIndex kReferenceAbove = 10;
constexpr BinIndex kLastBin = kSpectrumBins - 1;

std::size_t at(std::int32_t index)
{
    return static_cast<std::size_t>(index);
}

} // namespace

// The combo item is clamped to 0..4, and a non-positive bin width becomes 1 so that xOfHz never
// divides by zero.
InstantSpectrumScale::InstantSpectrumScale(std::int32_t comboItem, std::int32_t width, std::int32_t height,
    double binWidth)
    : bins_(kBinsShown[at(std::clamp(comboItem, 0, 4))])
    , gridStepHz_(kGridStepsHz[at(std::clamp(comboItem, 0, 4))])
    , height_(height)
    , pixelsPerBin_(static_cast<double>(width) / bins_)
    , binWidth_(binWidth > 0 ? binWidth : 1)
{
}

std::int32_t InstantSpectrumScale::y(double magnitude) const
{
    // A magnitude of 1 gives level 120, which maps to row 0. Magnitudes below 0.00001 are clamped
    // to it, and those above 1 map above row 0.
    const double level = 10 * std::log(std::max(magnitude, kSmallestMagnitude)) + kLevelSpan;
    return height_ - roundEven(level * height_ / kLevelSpan);
}

std::int32_t InstantSpectrumScale::xOfBin(BinIndex bin) const
{
    return roundEven(bin * pixelsPerBin_);
}

std::int32_t InstantSpectrumScale::xOfHz(double hz) const
{
    return roundEven(hz / binWidth_ * pixelsPerBin_);
}

std::int32_t InstantSpectrumScale::gridLineCount(std::int32_t width, std::int32_t sampleRate) const
{
    std::int32_t count = 0;
    // With a 1000 Hz step at 22050 Hz, the lines run up to 11000 Hz, eleven of them if they all
    // fit in the width.
    for (std::int32_t f = gridStepHz_; xOfHz(f) <= width && 2 * f < sampleRate; f += gridStepHz_)
        ++count;
    return count;
}

void makeFrameCurrent(AnalysisState& state, FrameIndex frame)
{
    // Frame 0 and out-of-range frames change nothing.
    if (frame <= 0 || frame >= kEnergyRows)
        return;
    const SpectrumRow& stored = state.energyTable[at(frame)];
    SpectrumRow& current = state.energyTable[0];
    for (BinIndex k = 1; k <= kLastBin; ++k) {
        current[at(k)] = stored[at(k)];
        state.spectrum[at(k)] = stored[at(k)];
    }
    state.spectrum[0] = 0;
}

FrameF0 frameF0Of(const AnalysisState& state, FrameIndex frame)
{
    // Frame 0 and negative frames use the live values.
    if (frame <= 0)
        return liveFrameVoiced(state) ? FrameF0 {state.localF0, state.energyTotal} : FrameF0 {};
    if (frame >= kEnergyRows)
        return {};
    return FrameF0 {state.frameF0[at(frame)], state.frameEnergy[at(frame)]};
}

double peakNoiseRatioDb(const AnalysisState& state, BinIndex bin)
{
    const BinIndex centre = std::clamp(bin, 1, kLastBin);
    const double peak = state.spectrum[at(centre)];
    // A zero, negative or NaN peak gives 0 dB.
    if (!(peak > 0))
        return 0;
    double lowest = peak;
    // The window includes the peak itself, so lowest never exceeds peak, and it is cut to bins
    // 1..kLastBin at the edges.
    for (BinIndex k = std::max(1, centre - kNoiseReach); k <= std::min(kLastBin, centre + kNoiseReach); ++k)
        lowest = std::min(lowest, state.spectrum[at(k)]);
    return 20 * std::log10(std::max(lowest, kSmallestMagnitude) / peak);
}

double referenceMagnitude(const AnalysisState& state, BinIndex bin)
{
    const SpectrumRow& row = state.averageSpectrum[at(std::clamp(state.averageSlot, 0, kAverageSlots - 1))];
    double sum = 0;
    // Near the edges, clamped bins are summed more than once. For bin 3, k runs from -6 to 13, so
    // bin 1 is counted eight times.
    for (BinIndex k = bin - kReferenceBelow; k <= bin + kReferenceAbove; ++k)
        sum += row[at(std::clamp(k, 1, kLastBin))];
    return sum;
}

} // namespace tiravel
