/*
 * Turns a frame selection into a span of soundBuffer samples, runs the VoiceMeasurer on that span,
 * and formats the resulting measures as readout lines. samplesOfFrames uses the same frame step as
 * the analysis, energyFrameStep, so a selection covers exactly the samples its frames analysed.
 */
#include "SelectionMeasures.h"

#include "analysis/AnalysisEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tiravel {

SampleSpan samplesOfFrames(const AnalysisState& state, std::int32_t firstFrame, std::int32_t lastFrame)
{
    SampleSpan span;
    if (state.soundLength <= 0)
        return span;
    const std::int32_t step = energyFrameStep(state.soundLength);
    const std::int32_t lowFrame = std::max(0, std::min(firstFrame, lastFrame));
    const std::int32_t highFrame = std::max(0, std::max(firstFrame, lastFrame));
    // 64-bit products avoid overflow. first never drops below 1 because the sound starts at index
    // 1. Example: frames 10..20 with step 48 give samples 480..1983 (20 × 48 + 1023), 1504 in all.
    const std::int64_t first = std::max<std::int64_t>(1, std::int64_t{lowFrame} * step);
    const std::int64_t last = std::min<std::int64_t>(state.soundLength, std::int64_t{highFrame} * step + kFrameLength - 1);
    span.first = static_cast<std::int32_t>(first);
    // A span starting past the end of the sound gets count 0 rather than a negative count.
    span.count = static_cast<std::int32_t>(std::max<std::int64_t>(0, last - first + 1));
    return span;
}

VoiceMeasures measureSelection(const AnalysisState& state, VoiceMeasurer& measurer, std::int32_t firstFrame,
    std::int32_t lastFrame)
{
    const SampleSpan span = samplesOfFrames(state, firstFrame, lastFrame);
    // An empty span returns default measures without calling the measurer.
    if (span.count == 0)
        return {};
    return measurer.measure(state.soundBuffer.data() + span.first, span.count, state.sampleRate);
}

namespace {

void addLine(std::string& text, const char* name, double value, const char* format, const char* unit)
{
    char line[80];
    // NaN or infinite values print "---" in place of the number.
    if (std::isfinite(value)) {
        char number[32];
        std::snprintf(number, sizeof number, format, value);
        std::snprintf(line, sizeof line, "%s %s %s", name, number, unit);
    } else {
        std::snprintf(line, sizeof line, "%s --- %s", name, unit);
    }
    // Newlines go only between lines, so the text has no trailing newline.
    if (!text.empty())
        text += '\n';
    text += line;
}

} // namespace

std::string measuresReadoutText(const VoiceMeasures& m)
{
    std::string text;
    addLine(text, "meanF0", m.meanF0, "%.1f", "Hz");
    addLine(text, "jitterLocal", m.jitterLocal, "%.2f", "%");
    addLine(text, "shimmerLocal", m.shimmerLocal, "%.2f", "%");
    // This is appended to the shimmer line before hnr's addLine adds the next newline.
    if (std::isfinite(m.shimmerLocalDb)) {
        char db[32];
        std::snprintf(db, sizeof db, " (%.2f dB)", m.shimmerLocalDb);
        text += db;
    }
    addLine(text, "hnr", m.hnr, "%.1f", "dB");
    addLine(text, "cpps", m.cpps, "%.1f", "dB");
    return text;
}

} // namespace tiravel
