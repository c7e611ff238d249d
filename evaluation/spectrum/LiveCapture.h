#pragma once

#include "SpectrumScreenState.h"
#include "analysis/AnalysisState.h"

namespace tiravel {

// What the microphone button of the spectrum screen resets, whether it
// starts or stops the live input: the quiet-file level, the live trace and
// its pitch history, the live smoothing of F0 and levels, and the F0 history.
void resetLiveMeasures(AnalysisState& analysis, SpectrumScreenState& screen);

// Before the live input starts: the frame store empties, the buffer count
// restarts (the figures refresh on every fifth buffer from the start), the
// live buffers go to the spectrum screen (toolMode 1), and the waveform view's sample window
// follows the frequency scale chosen (item 0..4 of "Fréq. max", 10000 Hz
// down to 500 Hz).
void prepareLiveCapture(AnalysisState& analysis, SpectrumScreenState& screen, int frequencyItem);

} // namespace tiravel
