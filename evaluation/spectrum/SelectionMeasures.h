#pragma once

#include "analysis/AnalysisState.h"
#include "analysis/VoiceMeasures.h"

#include <cstdint>
#include <string>

namespace tiravel {

// The samples of soundBuffer that frames firstFrame..lastFrame of the frame
// table analyse: from the start of the first frame to the end (1024 samples
// on) of the last, within soundBuffer[1..soundLength]. Frames in either
// order; count 0 when there is no sound.
struct SampleSpan {
    std::int32_t first = 1;  // index in soundBuffer
    std::int32_t count = 0;
};
SampleSpan samplesOfFrames(const AnalysisState& state, std::int32_t firstFrame, std::int32_t lastFrame);

// The standard voice measures of the sound under a selection of frames, as
// the expert readouts of the evaluation screen show them.
VoiceMeasures measureSelection(const AnalysisState& state, VoiceMeasurer& measurer, std::int32_t firstFrame,
    std::int32_t lastFrame);

// The readouts' text, one measure a line with its unit, named as the
// analyser's keys: "meanF0 210.0 Hz", "jitterLocal 0.52 %",
// "shimmerLocal 3.10 % (0.27 dB)", "hnr 20.1 dB", "cpps 15.2 dB"; "---"
// for a measure without a value.
std::string measuresReadoutText(const VoiceMeasures& measures);

} // namespace tiravel
