// The WAV reader alone, many times faster than the whole analysis, so the
// header rules get many more inputs: whatever the file, the status is one
// of the reader's and the samples stay within the sound buffer.

#include "FuzzSupport.h"

#include "audio/WavReader.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tiravel;
    static const fuzz::ScratchFile file("voice.wav");
    static const std::unique_ptr<AnalysisState> state = std::make_unique<AnalysisState>();
    static fuzz::QuietErrors errors;
    static NoProgress progress;

    loadWavFile(*state, file.write(data, size).string(), Language::English, errors, progress);
    fuzz::check(state->loadStatus <= 0 && state->loadStatus >= -6, "the status is one of the reader's");
    fuzz::check(state->loadStatus == 0 || state->soundLength == 0, "a refused file leaves no sound");
    fuzz::check(state->soundLength >= 0 && state->soundLength <= kMaxSoundSamples,
        "the sound length stays within the sound buffer");
    return 0;
}
