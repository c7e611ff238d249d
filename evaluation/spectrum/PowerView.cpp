/*
 * Maps the frame tables of AnalysisState onto the power panel. It turns levels into rows and
 * frames into x positions and back, decides voicing of the live frame, and counts syllables over a
 * span of frames. It also computes subharmonic marks. Every function is a pure function of its
 * arguments, and syllableRate combines syllableCount with samplesPerFrame to turn frames into
 * seconds.
 */
#include "PowerView.h"

#include "analysis/PeakTools.h"
#include "core/Rounding.h"

#include <algorithm>
#include <cmath>

namespace tiravel {

namespace {

constexpr double kSubharmonicFloor = 0.01;
constexpr std::int32_t kLargestSubharmonicRadius = 20;
constexpr std::int32_t kLiveFrameSamples = kFrameLength;
constexpr std::int32_t kShortestFrameStep = 10;
// The voicing rule of the frame-by-frame analysis.
constexpr double kVoicedPeakEnergy = 0.002;
constexpr double kVoicedBandEnergy = 0.02;

std::size_t at(std::int32_t index)
{
    return static_cast<std::size_t>(index);
}

} // namespace

std::int32_t powerRow(double levelDb, std::int32_t height)
{
    const double span = kPowerAxisTopDb - kPowerAxisBottomDb;
    // Example: height 202 and 75 dB give (75 - 30) × 200 / 90 = 100, so row 201 - 100 = 101. 30 dB
    // lands on row height - 1 and 120 dB on row 1.
    return (height - 1) - roundEven((levelDb - kPowerAxisBottomDb) * (height - 2) / span);
}

std::optional<FramePower> framePower(const AnalysisState& state, FrameIndex row)
{
    if (row < 0 || row >= kEnergyRows)
        return std::nullopt;
    const SpectrumRow& bins = state.energyTable[at(row)];
    // Bin 0 is skipped. A split of 1 sends every bin to the high band, so the row then has no
    // levels.
    const std::int32_t split = std::clamp(state.highLimitBin, 1, kSpectrumBins);
    double low = 0;
    double high = 0;
    for (std::int32_t i = 1; i < kSpectrumBins; ++i)
        (i < split ? low : high) += bins[at(i)];
    // Only rows with positive low-band energy reach toDecibel.
    if (low <= 0)
        return std::nullopt;
    return FramePower {toDecibel(low), toDecibel(low + high)};
}

std::int32_t powerFrameX(FrameIndex f, std::int32_t width, std::int32_t frameCount)
{
    // Example: frame 500 of 1000 on a 402-wide panel gives 500 × 400 / 1000 = 200. max(1, …) keeps
    // an empty table from dividing by zero.
    return roundEven(static_cast<double>(f) * (width - 2) / std::max(1, frameCount));
}

FrameIndex powerFrameOfX(std::int32_t x, std::int32_t width, std::int32_t frameCount)
{
    // A panel of width 2 or less would divide by zero or a negative span.
    if (width <= 2 || frameCount <= 0)
        return 0;
    // This is the inverse of powerFrameX: x 200 on 402 wide with 1000 frames gives 500.
    const FrameIndex f = roundEven(static_cast<double>(x) * frameCount / (width - 2));
    return std::clamp(f, 0, frameCount - 1);
}

bool liveFrameVoiced(const AnalysisState& state)
{
    // peakSensitivity scales the threshold, so a sensitivity of 2 needs localEnergy above 0.004.
    return state.localEnergy > kVoicedPeakEnergy * state.peakSensitivity && state.bandEnergy > kVoicedBandEnergy
        && state.localF0 > 0;
}

std::int32_t syllableCount(const FrameArray& frameEnergy, FrameIndex start, FrameIndex end, std::int32_t frameCount)
{
    // end is exclusive. frameCount + 1 lets frame frameCount itself be read, and kEnergyRows keeps
    // the index inside the table.
    const FrameIndex stop = std::min({end, frameCount + 1, kEnergyRows});
    FrameIndex i = std::max(start, 0);
    std::int32_t count = 0;
    // Trace of energies 0.01, 0.01, 0.001, 0.02 over 0..4: the count reaches 1, passes frames 0–1
    // and then 2, reaches 2, passes 3, and the result is 2.
    while (i < stop) {
        ++count;
        while (i < stop && frameEnergy[at(i)] > kSyllableEnergy)
            ++i;
        while (i < stop && frameEnergy[at(i)] <= kSyllableEnergy)
            ++i;
    }
    return count;
}

std::int32_t samplesPerFrame(const AnalysisState& state)
{
    if (state.soundLength <= 0)
        return kLiveFrameSamples;
    // Integer division, so any sound shorter than 10 × kMaxFrames samples still steps 10 samples
    // per frame.
    return std::max(kShortestFrameStep, state.soundLength / kMaxFrames);
}

std::optional<double> syllableRate(const AnalysisState& state, FrameIndex from, FrameIndex to)
{
    const FrameIndex start = std::min(from, to);
    const FrameIndex end = std::max(from, to);
    if (end <= start || state.sampleRate <= 0)
        return std::nullopt;
    // Example: 100 frames × 48 samples at 48000 Hz is 0.1 s, so 3 syllables give 30 per second.
    const double seconds = static_cast<double>(end - start) * samplesPerFrame(state) / state.sampleRate;
    return syllableCount(state.frameEnergy, start, end, state.energyFrameCount) / seconds;
}

std::optional<SubharmonicMark> subharmonicMark(const AnalysisState& state, FrameIndex i, std::int32_t width)
{
    // Only frames 1..energyFrameCount that lie inside the table get a mark.
    if (i < 1 || i >= kEnergyRows || i > state.energyFrameCount)
        return std::nullopt;
    const double value = state.frameSubharmonic[at(i)];
    // Written as a negation so that a NaN value also gives no mark.
    if (!(value > kSubharmonicFloor))
        return std::nullopt;
    const std::int32_t x = roundEven(static_cast<double>(i) * width / std::max(1, state.energyFrameCount));
    // 0.1 gives radius 5 + 1 = 6. 0.5 gives 26, which is capped to 20.
    const std::int32_t radius = std::min(kLargestSubharmonicRadius, roundEven(50 * value) + 1);
    return SubharmonicMark {x, radius};
}

} // namespace tiravel
