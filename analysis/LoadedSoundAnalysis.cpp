/*
 * Runs the loaded-sound analysis in two steps: window sizes must be set before the frame table and
 * the per-frame analysis that read them, and only then are the indicators computed.
 */
#include "LoadedSoundAnalysis.h"

#include "SoundAnalysis.h"

namespace tiravel {

void analyseLoadedFrames(AnalysisEngine& engine, ProgressSink& progress)
{
    SetWindowSizesForDuration(engine.state());
    engine.ComputeEnergyTable(progress);
    AnalyseSoundFrames(engine);
}

void computeLoadedIndicators(AnalysisState& state)
{
    // With no frames, the state's indicators are left as they were.
    if (state.energyFrameCount <= 0)
        return;
    // The attack alteration uses the marker found by the per-frame analysis, so that analysis must
    // run first.
    ComputeAttackAlteration(state, state.markerFrames[0]);
    ComputeIndicators(state, 1, state.energyFrameCount);
}

void analyseLoadedSound(AnalysisEngine& engine, ProgressSink& progress)
{
    analyseLoadedFrames(engine, progress);
    computeLoadedIndicators(engine.state());
}

void analyseLoadedSoundWithoutTable(AnalysisEngine& engine)
{
    SetWindowSizesForDuration(engine.state());
    AnalyseSoundFrames(engine);
    computeLoadedIndicators(engine.state());
}

} // namespace tiravel
