#pragma once

#include "analysis/AnalysisState.h"
#include "analysis/IndicatorValues.h"
#include "analysis/VoiceMeasures.h"
#include "platform/ErrorReporter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tiravel {

// Per-frame results of one analysis frame.
struct FrameResult {
    double f0 = 0, energy = 0, harmonicPoverty = 0, noiseRatio = 0, subharmonic = 0;
};

// What the headless analyser reports of one sound file.
struct FileAnalysis {
    std::string file;
    std::int32_t loadStatus = 0;
    bool loaded = false;  // loadStatus 0 and at least one sample
    std::int32_t soundLength = 0;
    std::int32_t energyFrameCount = 0;
    std::int32_t f0SmoothCount = 0;
    std::int32_t levelJumpOffset = 0;
    std::int32_t markerFrames[3] = {0, 0, 0};
    bool attackFound = false;
    double selectionMeanF0 = 0;
    double soundMeanDb = 0;
    std::int32_t f0SpikeCount = 0;
    IndicatorValues indicators;  // whole sound; attackAlteration from the attack window
    IndicatorValues oneSecond;   // between markerFrames[1] and markerFrames[2] (no attack value)
    std::vector<FrameResult> frames; // frames 1..energyFrameCount, when asked for
    bool hasMeasures = false;        // the standard voice measures were asked for
    VoiceMeasures measures;          // of the whole sound as read (NaN = no value)
};

// Analyses one WAV file as the evaluation screen does on loading, from a
// start-up state: read, window sizes, frame table, frame analysis, attack
// alteration, the whole-sound indicators, then the one-second indicators.
// `state` is reset to its start-up values first; it is large, so callers
// keep one and reuse it.
// With a `measurer`, the standard voice measures of the samples as read are
// added (they do not change the indicators). With FrameTable::Skipped the
// frame table (energyTable rows 1..1000, the average spectrum) is left as it
// was, for a caller that reads only the result: the same result in half the
// time.
enum class FrameTable { Kept, Skipped };
FileAnalysis analyseSoundFile(AnalysisState& state, const std::string& path, bool withFrames, ErrorReporter& errors,
    VoiceMeasurer* measurer = nullptr, FrameTable table = FrameTable::Kept);

// One line of JSON (no newline) with the analyser's fixed keys; numbers are
// printed with 17 significant digits, a missing value as null. A "measures"
// object ends the line when the measures were computed.
std::string toJson(const FileAnalysis& analysis, bool withFrames);

// The same keys, flattened with dots ("indicators.pitchInstability",
// "markerFrames.0"), as one CSV header line and one row per file (no
// newline; decimal point; an empty cell for a missing value; no frames).
std::string csvHeader(bool withMeasures);
std::string toCsvRow(const FileAnalysis& analysis, bool withMeasures);

} // namespace tiravel
