/*
 * Runs the per-frame analysis on the shared AnalysisState: most methods forward to free functions
 * with state_, and the spectrum work goes to the Spectrum member built on the same state.
 * ComputeEnergyTable walks a recording in evenly spaced frames, filling the frame table and one
 * average spectrum.
 */
#include "AnalysisEngine.h"

#include "F0Detection.h"
#include "HarmonicsNoise.h"
#include "PeakTools.h"

#include <algorithm>

namespace tiravel {

AnalysisEngine::AnalysisEngine(AnalysisState& state)
    : state_(state)
    , spectrum_(state)
{
}

void AnalysisEngine::FormCreate()
{
    spectrum_.FillWindow();
    spectrum_.AdjustSampleRate(22050);
    state_.f0SmoothCount = kLiveF0SmoothCount;
    ClearLocalF0(state_);
}

void AnalysisEngine::GetPeakFFT(std::int32_t& maxCn, double& myEnergy)
{
    tiravel::GetPeakFFT(state_, maxCn, myEnergy);
}

void AnalysisEngine::ComputePeakEnergy()
{
    tiravel::ComputePeakEnergy(state_);
}

void AnalysisEngine::ComputeNoiseAndHarmonics(bool live)
{
    tiravel::ComputeNoiseAndHarmonics(state_, live);
}

std::int32_t energyFrameStep(std::int32_t soundLength)
{
    return std::max(10, soundLength / 1000);
}

void AnalysisEngine::ComputeEnergyTable(ProgressSink& progress)
{
    // averageSlot is clamped to 0..kAverageSlots-1, so a slot out of range writes the first or
    // last one.
    auto& average = state_.averageSpectrum[std::clamp(state_.averageSlot, 0, kAverageSlots - 1)];
    average.fill(0.0);

    // Rows 0..frames are written below; the rows after them are cleared.
    const std::int32_t step = energyFrameStep(state_.soundLength);
    // For example, soundLength 22050 gives step max(10, 22) = 22 and frames min(1000, 1002) =
    // 1000.
    const std::int32_t frames = std::min(kMaxFrames, state_.soundLength / step);
    state_.energyFrameCount = frames;
    state_.energyTable.zero(static_cast<std::size_t>(frames) + 1, static_cast<std::size_t>(kMaxFrames - frames));
    for (std::int32_t p = 0; p <= frames; ++p) {
        // ComputeFFT leaves this frame's magnitudes in row 0, which is then copied to row p, so
        // after the loop row 0 holds the last frame's spectrum.
        spectrum_.ComputeFFT(p * step);
        const auto& row0 = state_.energyTable[0];
        state_.energyTable[p] = row0;
        for (int k = 0; k < kSpectrumBins; ++k)
            average[k] += row0[k];
    }
    // frames is 0 when soundLength is below the step, and the sum is then left undivided.
    if (frames >= 1) {
        for (int k = 0; k < kSpectrumBins; ++k)
            average[k] /= frames;
    }
    progress.processMessages();
}

} // namespace tiravel
