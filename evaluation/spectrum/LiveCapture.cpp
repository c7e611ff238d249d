#include "LiveCapture.h"

#include "analysis/F0Detection.h"
#include "shell/LiveDispatcher.h"

#include <algorithm>

namespace tiravel {

namespace {

// Samples of the waveform view by frequency item: the higher the scale, the
// shorter the window.
constexpr std::int32_t kWaveWindowEnd[5] = {4096, 2048, 1024, 512, 256};

} // namespace

void resetLiveMeasures(AnalysisState& analysis, SpectrumScreenState& screen)
{
    analysis.bandEnergyMax = 0;
    screen.traceContinues = false;
    analysis.levelJumpOffset = kLiveLevelJumpOffset;
    analysis.f0SmoothCount = kLiveF0SmoothCount;
    screen.pitchInstabilityLive[0] = 0;
    ClearLocalF0(analysis);
}

void prepareLiveCapture(AnalysisState& analysis, SpectrumScreenState& screen, int frequencyItem)
{
    screen.waveWindowStart = 0;
    analysis.energyFrameCount = 0;
    analysis.bufferCounter = 0;
    analysis.toolMode = kModeSpectrumRT;
    screen.waveWindowEnd = kWaveWindowEnd[std::clamp(frequencyItem, 0, 4)];
    screen.waveWindowLength = screen.waveWindowEnd - screen.waveWindowStart;
}

} // namespace tiravel
