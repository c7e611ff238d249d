// A WAV file through the whole analysis of a sound file, as the headless
// analyser does it: read, frame table, frame analysis, indicators, the
// standard voice measures and both output lines.

#include "FuzzSupport.h"

#include "evaluation/spectrum/HeadlessAnalysis.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tiravel;
    static const fuzz::ScratchFile file("voice.wav");
    static const std::unique_ptr<AnalysisState> state = std::make_unique<AnalysisState>();
    static VoiceMeasurer measurer(VoiceMeasurer::Threads::One); // the fuzzer runs one input at a time
    static fuzz::QuietErrors errors;

    const std::string path = file.write(data, size).string();
    const FileAnalysis analysis = analyseSoundFile(*state, path, true, errors, &measurer);
    fuzz::check(!analysis.loaded || analysis.loadStatus == 0, "a sound is loaded only with status 0");
    fuzz::check(analysis.soundLength >= 0 && analysis.soundLength <= kMaxSoundSamples,
        "the sound length stays within the sound buffer");
    fuzz::check(analysis.frames.size() == static_cast<std::size_t>(analysis.energyFrameCount),
        "one result per analysis frame");
    const std::string json = toJson(analysis, true);
    const std::string csv = toCsvRow(analysis, true);
    fuzz::check(json.find('\n') == std::string::npos && csv.find('\n') == std::string::npos,
        "each file gives one output line");
    return 0;
}
