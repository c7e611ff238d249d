/*
 * Builds fixtures shared by many tests: an analysis engine in its start-up state, a synthetic
 * voice analysed as a loaded file is, a temporary folder removed with its object, WAV bytes
 * assembled by hand, whole-file reads and writes, and live samples placed as the dispatcher scales
 * them.
 */
#include "TestSupport.h"

#include "analysis/SoundAnalysis.h"
#include "audio/SyntheticVoice.h"
#include "platform/ProgressSink.h"

#include <fstream>
#include <random>
#include <stdexcept>

namespace tiravel::test {

// statePtr is declared before state and engine, so the heap state exists before the reference
// binds to it and the engine receives it.
FreshEngine::FreshEngine()
    : statePtr(std::make_unique<AnalysisState>())
    , state(*statePtr)
    , engine(state)
{
    engine.FormCreate();
}

void analyseSustainedVoice(AnalysisEngine& engine, double seconds)
{
    VoiceSpec spec;
    spec.f0Hz = 200;
    spec.seconds = seconds;
    spec.leadingSilenceSeconds = 0.3;
    spec.jitter = 0.01;
    spec.shimmer = 0.05;
    const std::vector<std::int16_t> samples = synthesizeVoice(spec);
    AnalysisState& state = engine.state();
    for (std::size_t i = 0; i < samples.size(); ++i)
        state.soundBuffer[i + 1] = samples[i] / 500.0;
    state.soundLength = static_cast<std::int32_t>(samples.size());
    // soundLength is set first because this call receives the state holding it.
    SetWindowSizesForDuration(state);
    NoProgress progress;
    engine.ComputeEnergyTable(progress);
    AnalyseSoundFrames(engine);
    ComputeAttackAlteration(state, state.markerFrames[0]);
    ComputeIndicators(state, 1, state.energyFrameCount);
}

TempFolder::TempFolder()
{
    std::random_device device;
    // The random number keeps parallel tests apart; if a name is already taken, create_directories
    // does not fail and the folder is shared.
    root_ = std::filesystem::temp_directory_path() / ("tiravel-test-" + std::to_string(device()));
    std::filesystem::create_directories(root_);
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // Owner permissions are restored first so a test that made the folder read-only does not stop
    // remove_all; errors are ignored because a destructor must not throw.
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(root_, ignored);
}

namespace {
// Little-endian, as WAV needs: 0x1234 is written 0x34, then 0x12.
void put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}
void putTag(std::vector<std::uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}
} // namespace

std::vector<std::uint8_t> wavBytes(const std::vector<std::int16_t>& samples, std::uint32_t sampleRate,
    std::uint16_t channels, std::uint16_t bitsPerSample)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    // Two channels of 16 bits give a block of 4 bytes and a byte rate of 22050 × 4 = 88200.
    const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * bitsPerSample / 8);
    std::vector<std::uint8_t> out;
    putTag(out, "RIFF");
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    // A 16-byte fmt chunk, format 1 being PCM.
    put32(out, 16);
    put16(out, 1);
    put16(out, channels);
    put32(out, sampleRate);
    put32(out, sampleRate * blockAlign);
    put16(out, blockAlign);
    put16(out, bitsPerSample);
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::int16_t s : samples)
        put16(out, static_cast<std::uint16_t>(s));
    return out;
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream's state catches both a failed open and a failed write.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing file gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void placeLiveFrame(AnalysisState& state, const std::vector<std::int16_t>& samples, std::size_t from)
{
    // Fills from index 0, not from 1 as file analysis does; a vector that ends early leaves the
    // rest of the frame unchanged. With calibration 1, a sample of 500 becomes 10.
    for (int i = 0; i < kFrameLength && from + i < samples.size(); ++i)
        state.soundBuffer[i] = samples[from + i] * state.calibration / 50;
}

} // namespace tiravel::test
