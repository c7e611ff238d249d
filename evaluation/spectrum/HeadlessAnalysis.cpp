/*
 * Runs one WAV file through the analysis engine from a freshly reset AnalysisState and turns the
 * result into one JSON line or one CSV row. analyseSoundFile loads the file, optionally takes the
 * voice measures, analyses it, and copies the whole-sound indicators, the optional frames, the
 * one-second indicators and the counters into a FileAnalysis. The whole-sound indicators must be
 * copied before the one-second ones are computed into the same state. toJson builds its line with
 * JsonWriter, while csvHeader and toCsvRow must list their columns in the same order.
 * kMeasureFields sets the order of the measures in both formats.
 */
#include "HeadlessAnalysis.h"

#include "analysis/AnalysisEngine.h"
#include "analysis/LoadedSoundAnalysis.h"
#include "analysis/SoundAnalysis.h"
#include "audio/WavReader.h"
#include "core/Utf8.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace tiravel {

namespace {

// Destroys the state and rebuilds it in the same storage, so every member returns to its default
// initializer without a second large AnalysisState. References the caller holds to the state stay
// valid.
void resetToStartUp(AnalysisState& state)
{
    std::destroy_at(&state);
    std::construct_at(&state);
}

// Writes JSON into one string. first_ is true right after an opening bracket or a key, so the next
// value gets no comma. For example, open('{'), key("a"), number(1), key("b") gives {"a":1,"b".
class JsonWriter {
public:
    void raw(const char* text) { out_ += text; }
    void key(const char* name)
    {
        separate();
        quoted(name);
        out_ += ':';
        // The value that follows the colon must not be preceded by a comma.
        first_ = true;
    }
    void string(const std::string& text)
    {
        separate();
        quoted(text);
    }
    void number(double v)
    {
        separate();
        // NaN and infinities are not valid JSON numbers, so they are written as null.
        if (!std::isfinite(v)) {
            out_ += "null";
            return;
        }
        char text[32];
        // 17 significant digits are enough to read back the same double.
        std::snprintf(text, sizeof text, "%.17g", v);
        out_ += text;
    }
    void integer(std::int64_t v)
    {
        separate();
        out_ += std::to_string(v);
    }
    void boolean(bool v)
    {
        separate();
        out_ += v ? "true" : "false";
    }
    void open(char bracket)
    {
        separate();
        out_ += bracket;
        first_ = true;
    }
    void close(char bracket)
    {
        out_ += bracket;
        // After a closed container, the next sibling needs a comma.
        first_ = false;
    }
    // Moves the buffer out, so each writer yields its text only once.
    std::string take() { return std::move(out_); }

private:
    void quoted(const std::string& text);
    void separate()
    {
        if (!first_)
            out_ += ',';
        first_ = false;
    }
    std::string out_;
    bool first_ = true;
};

// File names are bytes: valid UTF-8 passes through, other bytes become U+FFFD
// so that the line stays valid JSON.
void JsonWriter::quoted(const std::string& text)
{
    out_ += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = utf8SequenceLength(text, i);
        // A zero length from utf8SequenceLength marks a byte that does not start a valid sequence;
        // it is replaced and the scan moves on by one byte.
        if (length == 0) {
            out_ += "\\ufffd";
            ++i;
            continue;
        }
        if (c == '"' || c == '\\') {
            out_ += '\\';
            out_ += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out_ += escaped;
        } else {
            // A whole multibyte sequence is copied unchanged.
            out_.append(text, i, length);
        }
        i += length;
    }
    out_ += '"';
}

// The measures' keys, in the order of the JSON object and the CSV columns.
struct MeasureField {
    const char* name;
    double VoiceMeasures::*value;
};
// Pointer-to-member table read by both toJson and toCsvRow/csvHeader, so a new entry adds the JSON
// key, the CSV header column and the CSV cell together.
constexpr MeasureField kMeasureFields[] = {
    {"meanF0", &VoiceMeasures::meanF0},
    {"jitterLocal", &VoiceMeasures::jitterLocal},
    {"shimmerLocal", &VoiceMeasures::shimmerLocal},
    {"shimmerLocalDb", &VoiceMeasures::shimmerLocalDb},
    {"hnr", &VoiceMeasures::hnr},
    {"cpps", &VoiceMeasures::cpps},
};

// withAttack is false for the one-second window, which has no attack value, so that key is left
// out.
void writeIndicators(JsonWriter& json, const IndicatorValues& v, bool withAttack)
{
    json.open('{');
    if (withAttack) {
        json.key("attackAlteration");
        json.number(v.attackAlteration);
    }
    json.key("pitchInstability");
    json.number(v.pitchInstability);
    json.key("amplitudeInstability");
    json.number(v.amplitudeInstability);
    json.key("noiseSignalRatio");
    json.number(v.noiseSignalRatio);
    json.key("harmonicPoverty");
    json.number(v.harmonicPoverty);
    json.close('}');
}

} // namespace

FileAnalysis analyseSoundFile(AnalysisState& state, const std::string& path, bool withFrames, ErrorReporter& errors,
    VoiceMeasurer* measurer, FrameTable table)
{
    // The reset comes before the engine is built, so each file starts from start-up values
    // whatever the previous file left behind.
    resetToStartUp(state);
    AnalysisEngine engine(state);
    engine.FormCreate();
    NoProgress noProgress;

    FileAnalysis result;
    result.file = path;
    loadWavFile(state, path, Language::French, errors, noProgress);
    result.loadStatus = state.loadStatus;
    // A status of 0 with no samples still counts as not loaded.
    result.loaded = state.loadStatus == 0 && state.soundLength > 0;
    // hasMeasures is set even when loading failed, so the output still carries the measures, with
    // their default values.
    if (measurer != nullptr) {
        result.hasMeasures = true;
        if (result.loaded) {
            // soundBuffer[1..soundLength], at 22050 Hz whatever the file's rate.
            result.measures = measurer->measure(state.soundBuffer.data() + 1, state.soundLength, state.sampleRate);
        }
    }
    // An unloaded file keeps the default values for every field except file, loadStatus and
    // hasMeasures.
    if (!result.loaded)
        return result;

    if (table == FrameTable::Kept)
        analyseLoadedSound(engine, noProgress);
    else
        analyseLoadedSoundWithoutTable(engine);
    // Read before ComputeIndicators below writes the marker-range indicators into the state; in
    // the other order both fields would hold the one-second values.
    result.indicators = currentIndicators(state);
    result.selectionMeanF0 = state.selectionMeanF0;
    if (withFrames) {
        // Frames are stored from index 1, so the loop runs over 1..energyFrameCount inclusive.
        for (std::int32_t k = 1; k <= state.energyFrameCount; ++k) {
            result.frames.push_back({state.frameF0[k], state.frameEnergy[k], state.frameHarmonicPoverty[k],
                state.frameNoiseRatio[k], state.frameSubharmonic[k]});
        }
    }
    // Markers 1 and 2 bound the one-second window.
    ComputeIndicators(state, state.markerFrames[1], state.markerFrames[2]);
    result.oneSecond = currentIndicators(state);

    result.soundLength = state.soundLength;
    result.energyFrameCount = state.energyFrameCount;
    result.f0SmoothCount = state.f0SmoothCount;
    result.levelJumpOffset = state.levelJumpOffset;
    for (int i = 0; i < 3; ++i)
        result.markerFrames[i] = state.markerFrames[i];
    result.attackFound = state.attackFound;
    result.soundMeanDb = state.soundMeanDb;
    result.f0SpikeCount = state.f0SpikeCount;
    return result;
}

// Keys are written in a fixed order. Each frame becomes a five-number array: f0, energy,
// harmonicPoverty, noiseRatio, subharmonic. With withFrames set and no frames collected, "frames"
// is an empty array.
std::string toJson(const FileAnalysis& a, bool withFrames)
{
    JsonWriter json;
    json.open('{');
    json.key("file");
    json.string(a.file);
    json.key("loadStatus");
    json.integer(a.loadStatus);
    json.key("soundLength");
    json.integer(a.soundLength);
    json.key("energyFrameCount");
    json.integer(a.energyFrameCount);
    json.key("f0SmoothCount");
    json.integer(a.f0SmoothCount);
    json.key("levelJumpOffset");
    json.integer(a.levelJumpOffset);
    json.key("markerFrames");
    json.open('[');
    for (std::int32_t m : a.markerFrames)
        json.integer(m);
    json.close(']');
    json.key("attackFound");
    json.boolean(a.attackFound);
    json.key("selectionMeanF0");
    json.number(a.selectionMeanF0);
    json.key("soundMeanDb");
    json.number(a.soundMeanDb);
    json.key("f0SpikeCount");
    json.integer(a.f0SpikeCount);
    json.key("indicators");
    writeIndicators(json, a.indicators, true);
    json.key("oneSecond");
    writeIndicators(json, a.oneSecond, false);
    if (withFrames) {
        json.key("frames");
        json.open('[');
        for (const FrameResult& f : a.frames) {
            json.open('[');
            for (double v : {f.f0, f.energy, f.harmonicPoverty, f.noiseRatio, f.subharmonic})
                json.number(v);
            json.close(']');
        }
        json.close(']');
    }
    if (a.hasMeasures) {
        json.key("measures");
        json.open('{');
        for (const MeasureField& field : kMeasureFields) {
            json.key(field.name);
            json.number(a.measures.*field.value);
        }
        json.close('}');
    }
    json.close('}');
    return json.take();
}

namespace {

std::string csvNumber(double v)
{
    // Non-finite values become an empty cell.
    if (!std::isfinite(v))
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// RFC 4180: a cell with a comma, a quote or a line break is quoted, its
// quotes doubled.
std::string csvText(const std::string& text)
{
    // Text without a comma, quote or line break is returned as is; a"b,c becomes "a""b,c".
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    for (char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

void csvIndicators(std::string& out, const IndicatorValues& v, bool withAttack)
{
    if (withAttack)
        out += "," + csvNumber(v.attackAlteration);
    out += "," + csvNumber(v.pitchInstability) + "," + csvNumber(v.amplitudeInstability) + ","
        + csvNumber(v.noiseSignalRatio) + "," + csvNumber(v.harmonicPoverty);
}

} // namespace

// The column order here must match toCsvRow cell for cell.
std::string csvHeader(bool withMeasures)
{
    std::string header = "file,loadStatus,soundLength,energyFrameCount,f0SmoothCount,levelJumpOffset,"
                         "markerFrames.0,markerFrames.1,markerFrames.2,attackFound,selectionMeanF0,soundMeanDb,"
                         "f0SpikeCount,indicators.attackAlteration,indicators.pitchInstability,"
                         "indicators.amplitudeInstability,indicators.noiseSignalRatio,indicators.harmonicPoverty,"
                         "oneSecond.pitchInstability,oneSecond.amplitudeInstability,oneSecond.noiseSignalRatio,"
                         "oneSecond.harmonicPoverty";
    if (withMeasures) {
        for (const MeasureField& field : kMeasureFields)
            header += std::string(",measures.") + field.name;
    }
    return header;
}

std::string toCsvRow(const FileAnalysis& a, bool withMeasures)
{
    std::string out = csvText(a.file);
    // Widened to int64 so that one loop and to_string serve all eight integer cells.
    for (std::int64_t v : {std::int64_t{a.loadStatus}, std::int64_t{a.soundLength}, std::int64_t{a.energyFrameCount},
             std::int64_t{a.f0SmoothCount}, std::int64_t{a.levelJumpOffset}, std::int64_t{a.markerFrames[0]},
             std::int64_t{a.markerFrames[1]}, std::int64_t{a.markerFrames[2]}})
        out += "," + std::to_string(v);
    out += a.attackFound ? ",true" : ",false";
    out += "," + csvNumber(a.selectionMeanF0) + "," + csvNumber(a.soundMeanDb) + "," + std::to_string(a.f0SpikeCount);
    csvIndicators(out, a.indicators, true);
    csvIndicators(out, a.oneSecond, false);
    // The measure columns follow the flag, not a.hasMeasures, so the rows match a header built
    // with the same flag.
    if (withMeasures) {
        for (const MeasureField& field : kMeasureFields)
            out += "," + csvNumber(a.measures.*field.value);
    }
    return out;
}

} // namespace tiravel
