// The operations of the evaluation screen on a loaded sound: the biquad
// filters, the files written for listening, the rewrite of the sound file
// with its backup copy, and what the names and edits of the screen give.
#include "audio/WavReader.h"
#include "core/AtomicFile.h"
#include "evaluation/spectrum/EvaluationEdits.h"
#include "evaluation/spectrum/FormantZones.h"
#include "evaluation/spectrum/QuietFileOffer.h"
#include "evaluation/spectrum/RecordingNames.h"
#include "evaluation/spectrum/SoundFileOperations.h"
#include "support/RootProofFailures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace tiravel {
namespace {

namespace fs = std::filesystem;

// Sample rate of the test tones and of every file the checks expect; the measuring second is kRate
// samples long.
constexpr double kRate = 22050.0;
// One second of samples after the filters have settled: whole periods of
// every test tone.
constexpr std::int32_t kMeasureFrom = 4001;
constexpr std::int32_t kMeasureCount = 22050;
// The tones run to 30000 so that the measuring second, samples 4001 to 26050, lies inside them.
constexpr std::int32_t kToneLength = 30000;

struct Tone {
    double hz;
    double amplitude; // sound units (16-bit value / 500)
};

// Writes indices 0..length inclusive. Index 0 holds the value at n = 0, where every sine is zero.
void placeTones(AnalysisState& state, std::int32_t length, const std::vector<Tone>& tones)
{
    for (std::int32_t n = 0; n <= length; ++n) {
        double v = 0;
        for (const Tone& t : tones)
            v += t.amplitude * std::sin(2 * std::numbers::pi * t.hz * n / kRate);
        state.soundBuffer[n] = v;
    }
    state.soundLength = length;
}

// Amplitude of the hz component over the measuring second.
double amplitudeAt(const SoundArray& x, double hz)
{
    // Correlates with a unit phasor at hz, as one DFT bin does. A sine of amplitude A over whole
    // periods gives a magnitude of A·N/2, so 2·|sum|/N returns A, and other whole-period tones sum
    // to zero.
    std::complex<double> sum;
    for (std::int32_t n = kMeasureFrom; n < kMeasureFrom + kMeasureCount; ++n)
        sum += x[n] * std::polar(1.0, -2 * std::numbers::pi * hz * n / kRate);
    return 2 * std::abs(sum) / kMeasureCount;
}

std::uint32_t get32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    // Reads four bytes little-endian. The top byte is widened to 32 bits before its 24-bit shift,
    // so a byte of 128 or more does not land in the sign bit of an int.
    return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 | static_cast<std::uint32_t>(b.at(at + 3)) << 24;
}

// The samples of a 44-byte-header 16-bit mono 22050 Hz file, its header
// checked.
std::vector<std::int16_t> wavSamples(const fs::path& path)
{
    const std::vector<std::uint8_t> b = test::readFile(path);
    // A file too short for the header fails the test and yields no samples, instead of reading
    // past its end.
    EXPECT_GE(b.size(), 44u) << path;
    if (b.size() < 44)
        return {};
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    // Canonical header offsets: channels at 22, rate at 24, bits at 34 and data size at 40. The
    // RIFF size at 4 counts the 36 header bytes after it plus the data.
    EXPECT_EQ(b[22] | b[23] << 8, 1) << "channels";
    EXPECT_EQ(get32(b, 24), 22050u) << "rate";
    EXPECT_EQ(b[34] | b[35] << 8, 16) << "bits";
    const std::uint32_t dataBytes = get32(b, 40);
    EXPECT_EQ(get32(b, 4), 36 + dataBytes);
    EXPECT_EQ(b.size(), 44 + dataBytes);
    std::vector<std::int16_t> samples;
    // Byte pairs are read as little-endian signed samples; an odd trailing byte is left out.
    for (std::size_t at = 44; at + 1 < b.size(); at += 2)
        samples.push_back(static_cast<std::int16_t>(b[at] | b[at + 1] << 8));
    return samples;
}

// A loaded sound and its operations, the working folder a folder of its own;
// reloading goes through the WAV reader as the window does.
struct SoundScreen {
    SoundScreen()
    {
        // Files the operations write go into the test's own temporary folder.
        ops.setWorkingFolder(folder.path(""));
        // Each reload records its path and loads into the same state, so tests can count reloads
        // and inspect the reloaded sound.
        ops.setReload([this](const std::string& path) {
            reloads.push_back(path);
            NoProgress progress;
            loadWavFile(*state, path, Language::French, errors, progress);
        });
    }

    // Writes a WAV file of the 16-bit samples and loads it as the current sound.
    fs::path loadFile(const std::string& name, const std::vector<std::int16_t>& samples)
    {
        const fs::path path = folder.path(name);
        test::writeFile(path, test::wavBytes(samples));
        NoProgress progress;
        loadWavFile(*state, path.string(), Language::French, errors, progress);
        // These tests take a load status of 0 as success.
        EXPECT_EQ(state->loadStatus, 0);
        // The rewrite operations act on the file named here.
        files->currentSoundPath = path.string();
        return path;
    }

    test::TempFolder folder;
    std::unique_ptr<AnalysisState> state = std::make_unique<AnalysisState>();
    std::unique_ptr<SoundFileState> files = std::make_unique<SoundFileState>();
    test::RecordingErrorReporter errors;
    // Declared after state, files and errors, so the references it is built from point at members
    // that are already constructed.
    SoundFileOperations ops {*state, *files, errors};
    std::vector<std::string> reloads;
};

// The file reader drops the first five samples of a canonical file: the
// loaded sample i (from 1) is file sample i + 4.
constexpr std::size_t kReaderOffset = 4;

std::vector<std::int16_t> repeated(const std::vector<std::int16_t>& pattern, std::size_t count)
{
    // The pattern must not be empty, or the modulo below divides by zero.
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = pattern[i % pattern.size()];
    return samples;
}

std::vector<std::int16_t> ramp(std::size_t count)
{
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<int>(i % 30000) - 15000);
    return samples;
}

std::vector<std::int16_t> voiceWithHum(std::size_t count)
{
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A 30 Hz hum at 3000 sits under a 200 Hz voice at 6000; their sum never exceeds 9000,
        // well inside 16 bits.
        samples[i] = static_cast<std::int16_t>(std::nearbyint(
            3000 * std::sin(2 * std::numbers::pi * 30 * t) + 6000 * std::sin(2 * std::numbers::pi * 200 * t)));
    }
    return samples;
}

// --- Filters -------------------------------------------------------------------

TEST(SoundFilter, PassesAndStopsTonesAsItsTypeSays)
{
    struct Case {
        const char* what;
        FilterType type;
        bool cascade;
        double hz;
        double toneHz;
        double minGain, maxGain;
    };
    // Each tone has amplitude 1, so the amplitude measured after filtering is the filter's gain at
    // that frequency. For boost, the band-pass output equals the input at the centre and the two
    // are added, giving about 2; far away the band-pass part fades and about 1 remains.
    const std::vector<Case> cases = {
        {"low-pass keeps a low tone", FilterType::LowPass, false, 500, 100, 0.95, 1.05},
        {"low-pass attenuates a high tone", FilterType::LowPass, false, 500, 5000, 0.0, 0.02},
        {"band-pass keeps its centre", FilterType::BandPass, false, 540, 540, 0.99, 1.01},
        {"band-pass cascade keeps its centre", FilterType::BandPass, true, 540, 540, 0.98, 1.02},
        {"band-pass cascade attenuates far tones", FilterType::BandPass, true, 540, 4000, 0.0, 0.01},
        {"boost doubles its centre", FilterType::Boost, false, 200, 200, 1.97, 2.03},
        {"boost leaves far tones", FilterType::Boost, false, 200, 5000, 0.97, 1.05},
    };
    SoundScreen screen;
    for (const Case& c : cases) {
        placeTones(*screen.state, kToneLength, {{c.toneHz, 1.0}});
        // A fourth argument of false leaves the filtered sound in the buffer instead of writing it
        // to the filter file.
        screen.ops.DoFilter(c.type, c.cascade, c.hz, false, false);
        const double gain = amplitudeAt(screen.state->soundBuffer, c.toneHz);
        EXPECT_GE(gain, c.minGain) << c.what;
        EXPECT_LE(gain, c.maxGain) << c.what;
    }
}

TEST(SoundFilter, HighPassBelowTheF0FloorRemovesAHumAndKeepsTheVoice)
{
    SoundScreen screen;
    screen.state->f0MinHz = 85;
    placeTones(*screen.state, kToneLength, {{30, 1.0}, {200, 1.0}});
    // The cutoff is 10 Hz below the 85 Hz floor, that is 75 Hz: the 30 Hz hum falls under it and
    // the 200 Hz voice stays above.
    screen.ops.DoFilter(FilterType::HighPass, false, screen.state->f0MinHz - 10, false, false);
    EXPECT_LT(amplitudeAt(screen.state->soundBuffer, 30), 0.2);
    EXPECT_NEAR(amplitudeAt(screen.state->soundBuffer, 200), 1.0, 0.1);
}

TEST(SoundFilter, ACascadeIsThreePassesOfTheSameFilter)
{
    SoundScreen screen;
    placeTones(*screen.state, kToneLength, {{2000, 1.0}});
    screen.ops.DoFilter(FilterType::BandPass, false, 540, false, false);
    const double once = amplitudeAt(screen.state->soundBuffer, 2000);
    placeTones(*screen.state, kToneLength, {{2000, 1.0}});
    screen.ops.DoFilter(FilterType::BandPass, true, 540, false, false);
    // Three passes cube the gain at 2000 Hz, so 0.1 once becomes 0.001; the tolerance is 2% of the
    // cubed value.
    EXPECT_NEAR(amplitudeAt(screen.state->soundBuffer, 2000), once * once * once, 0.02 * once * once * once);
}

// The recurrence written out from its definition, on a sound of six samples.
TEST(SoundFilter, FollowsTheRecurrenceAndKeepsTheFirstThreeSamples)
{
    const std::vector<double> input = {0.7, 0.3, -0.2, 0.5, 0.1, -0.4, 0.9, 0.25};
    constexpr std::int32_t kLength = 6; // input[7] lies beyond the sound
    // The 1000 Hz biquad coefficients. a1 and a2 are already divided by a0 and carry the sign that
    // lets the recurrence add them.
    const double w = 2 * std::numbers::pi * 1000 / kRate;
    const double alpha = std::sin(w) / 2;
    const double a0 = 1 + alpha;
    const double a1 = 2 * std::cos(w) / a0;
    const double a2 = -(1 - alpha) / a0;
    struct Case {
        FilterType type;
        double b0, b1, b2;
        double gain;
    };
    const std::vector<Case> cases = {
        {FilterType::LowPass, (1 - std::cos(w)) / (2 * a0), (1 - std::cos(w)) / a0, (1 - std::cos(w)) / (2 * a0), 1.0},
        {FilterType::HighPass, (1 + std::cos(w)) / (2 * a0), -(1 + std::cos(w)) / a0, (1 + std::cos(w)) / (2 * a0),
            1.0},
        {FilterType::BandPass, std::sin(w) / (2 * a0), 0, -std::sin(w) / (2 * a0), 0.5},
        {FilterType::Boost, std::sin(w) / (2 * a0), 0, -std::sin(w) / (2 * a0), 2.0},
    };
    for (const Case& c : cases) {
        std::vector<double> y = input;
        // The recurrence starts at n = 3, so samples 0..2 keep their input values before the gain
        // step.
        for (int n = 3; n <= kLength; ++n)
            y[n] = c.b0 * input[n] + c.b1 * input[n - 1] + c.b2 * input[n - 2] + a1 * y[n - 1] + a2 * y[n - 2];
        // Samples 1 to the length are then scaled by the output gain, with boost adding its input
        // first. Index 0 and index 7, past the sound, are never touched.
        for (int n = 1; n <= kLength; ++n)
            y[n] = (y[n] + (c.type == FilterType::Boost ? input[n] : 0)) * c.gain;

        SoundScreen screen;
        for (std::size_t n = 0; n < input.size(); ++n)
            screen.state->soundBuffer[n] = input[n];
        screen.state->soundLength = kLength;
        // The output gain comes from the file state and scales every filtered sample: band-pass at
        // 0.5 halves it and boost at 2 doubles it.
        screen.files->outputGain = c.gain;
        screen.ops.DoFilter(c.type, false, 1000, false, false);
        for (std::size_t n = 0; n < input.size(); ++n)
            EXPECT_NEAR(screen.state->soundBuffer[n], y[n], 1e-12) << "type " << int(c.type) << " sample " << n;
    }
}

TEST(SoundFilter, FilterFileHoldsTheFilteredSoundAndTheLoadedSoundIsRestored)
{
    // A second screen filters the same tones in place, giving the samples the filter file must
    // hold.
    SoundScreen filtered;
    placeTones(*filtered.state, 5000, {{540, 40.0}, {3000, 40.0}});
    filtered.ops.DoFilter(FilterType::BandPass, true, 540, false, false);

    SoundScreen screen;
    placeTones(*screen.state, 5000, {{540, 40.0}, {3000, 40.0}});
    // Keeps indices 0..5001, one past the sound, to show the buffer is put back after filtering
    // for the file.
    const std::vector<double> before(screen.state->soundBuffer.begin(), screen.state->soundBuffer.begin() + 5002);
    // A fourth argument of true sends the result to the filter file and restores the loaded sound.
    ASSERT_TRUE(screen.ops.DoFilter(FilterType::BandPass, true, 540, true, false));

    const std::vector<std::int16_t> written = wavSamples(screen.ops.filterFilePath());
    // The file holds one sample per buffer index from 0, so file sample n matches filtered sample
    // n.
    ASSERT_EQ(written.size(), 5000u);
    EXPECT_EQ(written[0], 0);
    // The first filtered samples ring above full scale: they are clamped.
    for (std::size_t n = 1; n < written.size(); ++n) {
        // Each expected sample is the filtered value times 500, rounded and clamped to 16 bits.
        const double expected = std::clamp(std::nearbyint(filtered.state->soundBuffer[n] * 500), -32768.0, 32767.0);
        ASSERT_EQ(written[n], expected) << "sample " << n;
    }
    for (std::size_t n = 0; n < before.size(); ++n)
        ASSERT_EQ(screen.state->soundBuffer[n], before[n]) << "sample " << n;
    // Writing the filter file triggers no reload.
    EXPECT_TRUE(screen.reloads.empty());
}

TEST(SoundFilter, FormantBandIsTheCategorysZoneAtUnitGain)
{
    SoundScreen screen;
    screen.state->voiceCategory = 1; // woman: F2 900..2500 Hz, centre 1700 Hz
    screen.files->outputGain = 3.0;
    // Both tones have amplitude 20, which is 10000 in 16-bit units. 1700 Hz sits at the F2 zone's
    // centre and 300 Hz lies below the zone.
    placeTones(*screen.state, kToneLength, {{1700, 20.0}, {300, 20.0}});
    ASSERT_TRUE(screen.ops.writeFormantBand(2));
    // The formant band forces the output gain back to 1, so the 1700 Hz tone comes out at about
    // its own amplitude.
    EXPECT_EQ(screen.files->outputGain, 1.0);

    const std::vector<std::int16_t> written = wavSamples(screen.ops.filterFilePath());
    ASSERT_EQ(written.size(), static_cast<std::size_t>(kToneLength));
    const auto heard = std::make_unique<SoundArray>();
    for (std::size_t n = 0; n < written.size(); ++n)
        (*heard)[n] = written[n] / 500.0;
    EXPECT_NEAR(amplitudeAt(*heard, 1700), 20.0, 0.5);
    EXPECT_LT(amplitudeAt(*heard, 300), 1.0);
    // Formant 5 has no zone and is refused.
    EXPECT_FALSE(screen.ops.writeFormantBand(5));
}

// --- Rewriting the sound file --------------------------------------------------

TEST(SoundFileRewrite, FilterKeepsABackupAndReloadsTheHighPassedSound)
{
    SoundScreen screen;
    const fs::path path = screen.loadFile("voix.wav", voiceWithHum(30000));
    const std::vector<std::uint8_t> original = test::readFile(path);
    // The backup takes the sound file's stem with the extension .~WA, in the same folder.
    const fs::path backup = screen.folder.path("voix.~WA");
    test::writeFile(backup, {1, 2, 3}); // an older copy is replaced
    screen.files->outputGain = 2.0;

    ASSERT_TRUE(screen.ops.filterBelowF0Search());

    // The backup holds the bytes the file had before the rewrite, replacing the older copy.
    EXPECT_EQ(test::readFile(backup), original);
    ASSERT_EQ(screen.reloads, std::vector<std::string> {path.string()});
    EXPECT_EQ(screen.state->loadStatus, 0);
    // 30000 file samples load as 29995, the rewrite writes those back, and the reload cuts them to
    // 29990.
    EXPECT_EQ(screen.state->soundLength, 30000 - 5 - 5); // the reader drops five samples per load
    // Both amplitudes are in sound units: the hum is 6 and the voice is 12.
    const double hum = 3000 / 500.0;
    const double voice = 6000 / 500.0;
    EXPECT_LT(amplitudeAt(screen.state->soundBuffer, 30), 0.2 * hum);
    EXPECT_NEAR(amplitudeAt(screen.state->soundBuffer, 200), voice, 0.1 * voice); // gain reset to 1
    // No temporary file is left once the rewrite is done.
    EXPECT_FALSE(fs::exists(temporaryPathFor(path)));
}

TEST(SoundFileRewrite, GainButtonsScaleTheWholeFileAndClampLoudSamples)
{
    const std::vector<std::int16_t> pattern = {30000, -30000, 10000, -22000, 4};
    struct Case {
        double factor;
        std::vector<std::int16_t> expected; // for each pattern value
    };
    // At 1.5, 30000 becomes 45000, clamped to 32767, and -22000 becomes -33000, clamped to -32768.
    // At 0.66, 4 becomes 2.64, rounded to 3.
    const std::vector<Case> cases = {
        {1.5, {32767, -32768, 15000, -32768, 6}},
        {0.66, {19800, -19800, 6600, -14520, 3}},
    };
    for (const Case& c : cases) {
        SoundScreen screen;
        const std::vector<std::int16_t> samples = repeated(pattern, 12000);
        const fs::path path = screen.loadFile("fort.wav", samples);
        const std::int32_t length = screen.state->soundLength;
        // A first argument of false rescales the whole sound, from sample 0 to its length.
        ASSERT_TRUE(screen.ops.AmplifyActualFile(false, c.factor, 0, length));

        EXPECT_EQ(test::readFile(screen.folder.path("fort.~WA")), test::wavBytes(samples));
        const std::vector<std::int16_t> written = wavSamples(path);
        ASSERT_EQ(written.size(), static_cast<std::size_t>(length));
        // The rewritten file starts with the buffer's index 0, which reads 0 here.
        EXPECT_EQ(written[0], 0);
        for (std::size_t i = 1; i < written.size(); ++i) {
            // Loaded sample i is file sample i + 4, so its pattern value is at (i + 4) mod 5.
            const std::size_t k = (i + kReaderOffset) % pattern.size();
            ASSERT_EQ(written[i], c.expected[k]) << "factor " << c.factor << " sample " << i;
        }
        EXPECT_EQ(screen.reloads.size(), 1u);
    }
}

TEST(SoundFileRewrite, KeepsASelectionOfAtLeastTenThousandSamplesOnly)
{
    struct Case {
        std::int32_t first, last;
        bool cutOut;
    };
    // A selection is cut out only when last − first reaches 10000, and it then holds last − first
    // − 1 samples.
    const std::vector<Case> cases = {
        {100, 10100, true},  // 9999 samples written
        {2000, 19000, true},
        {100, 10099, false}, // spans 9999 samples: the whole sound is kept
    };
    for (const Case& c : cases) {
        SoundScreen screen;
        const std::vector<std::int16_t> samples = ramp(25000);
        const fs::path path = screen.loadFile("long.wav", samples);
        const std::int32_t length = screen.state->soundLength;
        // A first argument of true keeps only the selection, scaled by 1.0.
        ASSERT_TRUE(screen.ops.AmplifyActualFile(true, 1.0, c.first, c.last));

        const std::vector<std::int16_t> written = wavSamples(path);
        if (!c.cutOut) {
            EXPECT_EQ(written.size(), static_cast<std::size_t>(length)) << c.first << ".." << c.last;
            continue;
        }
        ASSERT_EQ(written.size(), static_cast<std::size_t>(c.last - c.first - 1));
        // The written run goes from loaded sample first to loaded sample last − 2; each is found
        // in the original file 4 samples later.
        EXPECT_EQ(written.front(), samples[c.first + kReaderOffset]);
        EXPECT_EQ(written.back(), samples[c.last - 2 + kReaderOffset]);
    }
}

TEST(SoundFileRewrite, ShortSoundsAndShortPathsAreNeverRewritten)
{
    struct Case {
        std::size_t fileSamples; // the reader keeps five fewer
        bool rewritten;
    };
    // 10004 file samples load as 9999, one short of the 10000 a rewrite needs; 10005 load as
    // exactly 10000.
    for (const Case& c : {Case {10004, false}, Case {10005, true}}) {
        SoundScreen screen;
        const fs::path path = screen.loadFile("court.wav", ramp(c.fileSamples));
        const std::vector<std::uint8_t> original = test::readFile(path);
        EXPECT_EQ(screen.ops.AmplifyActualFile(false, 1.5, 0, screen.state->soundLength), c.rewritten);
        EXPECT_EQ(test::readFile(path) == original, !c.rewritten) << c.fileSamples;
        EXPECT_EQ(fs::exists(screen.folder.path("court.~WA")), c.rewritten) << c.fileSamples;
        EXPECT_EQ(screen.reloads.size(), c.rewritten ? 1u : 0u) << c.fileSamples;
    }

    SoundScreen screen;
    screen.state->soundLength = 20000;
    // A three-character path is refused even though the sound is long enough.
    screen.files->currentSoundPath = "a.w";
    EXPECT_FALSE(screen.ops.AmplifyActualFile(false, 1.5, 0, 20000));
    EXPECT_TRUE(screen.reloads.empty());
}

// A rewrite that fails at any step leaves the sound file as it was.
class FailedRewrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = screen.loadFile("voix.wav", ramp(12000));
        original = test::readFile(path);
    }
    // Scales the whole loaded sound by 1.5, which would change the file if the rewrite went
    // through.
    bool rewrite() { return screen.ops.AmplifyActualFile(false, 1.5, 0, screen.state->soundLength); }
    void expectUntouched() { expectUntouchedAfter(rewrite()); }
    void expectUntouchedAfter(bool rewritten)
    {
        EXPECT_FALSE(rewritten);
        EXPECT_EQ(test::readFile(path), original);
        EXPECT_TRUE(screen.reloads.empty());
        // A failed rewrite leaves no temporary file behind either.
        EXPECT_FALSE(fs::is_regular_file(temporaryPathFor(path)));
    }
    bool isRoot() const { return geteuid() == 0; }

    SoundScreen screen;
    fs::path path;
    std::vector<std::uint8_t> original;
};

TEST_F(FailedRewrite, WhenTheNewFileCannotBeCreatedTheBackupIsMadeAndTheFileKept)
{
    // A folder in the temporary file's place makes creating the new file fail after the backup has
    // been made.
    fs::create_directory(temporaryPathFor(path));
    expectUntouched();
    EXPECT_EQ(test::readFile(screen.folder.path("voix.~WA")), original);
}

TEST_F(FailedRewrite, WithoutABackupNothingIsRewritten)
{
    // A folder where the backup goes blocks the backup, and the rewrite stops before touching the
    // file.
    fs::create_directory(screen.folder.path("voix.~WA"));
    expectUntouched();
}

TEST_F(FailedRewrite, InAFolderThatDoesNotExistNothingIsWritten)
{
    screen.files->currentSoundPath = screen.folder.path("absent/voix.wav").string();
    EXPECT_FALSE(screen.ops.AmplifyActualFile(false, 1.5, 0, screen.state->soundLength));
    // The missing folder is not created.
    EXPECT_FALSE(fs::exists(screen.folder.path("absent")));
    EXPECT_TRUE(screen.reloads.empty());
}

// Where nothing new can be written: a read-only folder, which does not stop
// root (so only for other users), and a full disk, which does.
TEST_F(FailedRewrite, InAReadOnlyFolder)
{
    // Root ignores folder permissions, so the read-only case only tests something for other users.
    if (!isRoot()) {
        fs::permissions(screen.folder.path(""), fs::perms::owner_read | fs::perms::owner_exec);
        expectUntouched();
        // Write permission is restored so the temporary folder can be removed.
        fs::permissions(screen.folder.path(""), fs::perms::owner_all);
    }
    bool rewritten = true;
    {
        // The simulated full disk lasts only for this block. The checks run after it, so reading
        // the files is not affected.
        test::NoByteCanBeWritten fullDisk;
        rewritten = rewrite();
    }
    expectUntouchedAfter(rewritten);
}

// A file that cannot be opened for writing: a read-only file, which does not
// stop root (so only for other users), and a process that can open no more
// files, which does.
TEST_F(FailedRewrite, OfAReadOnlyFile)
{
    if (!isRoot()) {
        fs::permissions(path, fs::perms::owner_read);
        expectUntouched();
        // A file that cannot be opened for writing is detected before any backup is made.
        EXPECT_FALSE(fs::exists(screen.folder.path("voix.~WA")));
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    }
    bool rewritten = true;
    {
        test::NoFileCanBeOpened noMoreFiles;
        rewritten = rewrite();
    }
    expectUntouchedAfter(rewritten);
    EXPECT_FALSE(fs::exists(screen.folder.path("voix.~WA")));
}

TEST(SoundFileRewrite, BoostNeedsAReadableFrequency)
{
    // Empty, non-numeric and out-of-range texts are refused without touching the file; boost
    // accepts 75 to 1000 Hz.
    for (const char* text : {"", "abc", "74", "1001"}) {
        SoundScreen screen;
        const fs::path path = screen.loadFile("voix.wav", ramp(12000));
        const std::vector<std::uint8_t> original = test::readFile(path);
        EXPECT_FALSE(screen.ops.boostFromEdit(text)) << text;
        EXPECT_EQ(test::readFile(path), original) << text;
    }
    SoundScreen screen;
    screen.loadFile("voix.wav", ramp(12000));
    // A readable 120 Hz boost rewrites the file and reloads it once.
    EXPECT_TRUE(screen.ops.boostFromEdit("120"));
    EXPECT_EQ(screen.reloads.size(), 1u);
}

// --- Selection file ------------------------------------------------------------

TEST(SelectionFile, HoldsSamplesFirstToLastMinusTwo)
{
    struct Case {
        std::int32_t first, last;
        std::optional<std::size_t> count; // empty: refused
    };
    constexpr std::int32_t kLength = 300;
    // Samples first..last − 2 are written. So 0..101 gives samples 0..99, 1..302 gives 1..300 (the
    // whole sound), and 5..6 would hold none. A first below 0 or a last above length + 2 is
    // refused.
    const std::vector<Case> cases = {
        {0, 101, 100},
        {10, 110, 99},
        {1, kLength + 2, kLength},
        {5, 7, 1},
        {5, 6, std::nullopt},
        {-1, 50, std::nullopt},
        {0, kLength + 3, std::nullopt},
    };
    for (const Case& c : cases) {
        SoundScreen screen;
        for (std::int32_t n = 0; n <= kLength; ++n)
            screen.state->soundBuffer[n] = n / 500.0; // written as n
        screen.state->soundLength = kLength;
        const bool written = screen.ops.writeSelection(kSelectionFileName, c.first, c.last);
        ASSERT_EQ(written, c.count.has_value()) << c.first << ".." << c.last;
        // A refused selection leaves no file.
        EXPECT_EQ(fs::exists(screen.ops.selectionFilePath()), written);
        if (!written)
            continue;
        const std::vector<std::int16_t> samples = wavSamples(screen.ops.selectionFilePath());
        ASSERT_EQ(samples.size(), *c.count);
        for (std::size_t k = 0; k < samples.size(); ++k)
            ASSERT_EQ(samples[k], c.first + static_cast<std::int32_t>(k));
    }
}

TEST(SelectionFile, SamplesAreRoundedHalfToEvenAndClamped)
{
    struct Case {
        double scaled;
        std::int16_t expected;
    };
    // Halves go to the even neighbour (1.5 gives 2, 2.5 gives 2), and values past 16 bits are
    // clamped. Infinity clamps to 32767 and NaN becomes 0.
    const std::vector<Case> cases = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {-0.49, 0}, {1234.51, 1235},
        {32767.4, 32767}, {32767.5, 32767}, {40000, 32767}, {-32768.5, -32768}, {-1e9, -32768},
        {std::numeric_limits<double>::infinity(), 32767}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toPcm16(c.scaled), c.expected) << c.scaled;
}

// --- Names ---------------------------------------------------------------------

TEST(RecordingName, SoundKindFromTheFileName)
{
    struct Case {
        const char* name;
        int kind;
    };
    // In these cases siren words give 1, diado gives 2, a-chant gives 3 and anything else gives 0.
    // Matching ignores case only for a..z, and a word ending on the name's last character is not
    // found.
    const std::vector<Case> cases = {
        {"ordinaire.wav", 0},
        {"patient_sirene.wav", 1},
        {"patient_sirène.wav", 1},
        {"PATIENT_SIREN.WAV", 1},
        {"SIRÈNE_long.wav", 0},          // only a..z ignore case
        {"voix_a-chant_1.wav", 3},
        {"test_A-Sing.wav", 3},
        {"diadococinesie.wav", 2},
        {"patient_apres_a-chant_diado.wav", 2},
        {"diado_a-chant_2.wav", 2},      // the last test wins, wherever the words are
        {"sirene_a-chant.wav", 3},
        {"siren.wav", 0},                // fewer than 10 characters
        {"abcdesiren", 0},               // ends on the last character
        {"abcdesirenx", 1},
        {"/data/sirene/voix.wav", 0},    // folders are not looked at
        {"/data/sons/patient_diado.wav", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(soundKindOf(c.name), c.kind) << c.name;
}

TEST(RecordingName, SpeakerCategoryAndAgeBeforeTheExtension)
{
    struct Case {
        const char* name;
        std::optional<int> category;
        std::optional<int> age;
    };
    // The letter before the last two digits of the file name gives the category (H or M give 0, F
    // gives 1, E or C give 2), and the digits give the age. Either part can fail on its own.
    const std::vector<Case> cases = {
        {"AB1231210F45.wav", 1, 45},
        {"xx1210H07.WAV", 0, 7},
        {"patient0000m80.wav", 0, 80},
        {"enfant_E09.wav", 2, 9},
        {"c12.wav", 2, 12},
        {"sirène_F33.wav", 1, 33},       // characters, not bytes, are counted
        {"/data/base/AB1231210F45.wav", 1, 45},
        {"1210X45.wav", std::nullopt, 45},
        {"1210F4a.wav", 1, std::nullopt},
        {"voix-exemple.wav", std::nullopt, std::nullopt},
        {"F45.wa", std::nullopt, std::nullopt},
        {"ab.wav", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const RecordingSpeaker speaker = speakerOf(c.name);
        EXPECT_EQ(speaker.voiceCategory.has_value(), c.category.has_value()) << c.name;
        if (speaker.voiceCategory && c.category) {
            EXPECT_EQ(*speaker.voiceCategory, *c.category) << c.name;
        }
        EXPECT_EQ(speaker.age, c.age) << c.name;
    }
}

// --- Edits, formant bands and the quiet-file offer ---------------------------

TEST(EvaluationEdit, ReadsNumbersWithinEachEditsRange)
{
    struct Case {
        const char* text;
        std::optional<double> filter, highLow, boost;
    };
    // The filter edit takes whole hertz from 75 to 1000, rounding halves to even (99.5 and 100.5
    // both give 100). The high/low edit takes 0 to 11000 with decimals, and the boost edit takes
    // 75 to 1000 with decimals.
    const std::vector<Case> cases = {
        {"120", 120, 120, 120},
        {" 99.5", 100, 99.5, 99.5},  // the filter floor rounds half to even
        {"100.5", 100, 100.5, 100.5},
        {"75", 75, 75, 75},
        {"74", std::nullopt, 74, std::nullopt},
        {"1000", 1000, 1000, 1000},
        {"1001", std::nullopt, 1001, std::nullopt},
        {"0", std::nullopt, 0, std::nullopt},
        {"11000", std::nullopt, 11000, std::nullopt},
        {"11001", std::nullopt, std::nullopt, std::nullopt},
        {"-5", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"1k", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<std::int32_t> filter = readFilterEdit(c.text);
        EXPECT_EQ(filter.has_value(), c.filter.has_value()) << c.text;
        if (filter && c.filter) {
            EXPECT_EQ(*filter, *c.filter) << c.text;
        }
        EXPECT_EQ(readHighLowEdit(c.text), c.highLow) << c.text;
        EXPECT_EQ(readBoostEdit(c.text), c.boost) << c.text;
    }
}

TEST(EvaluationEdit, HighLimitSetsItsBin)
{
    test::FreshEngine e;
    applyHighLimit(e.state, 1300);
    EXPECT_EQ(e.state.highLimitHz, 1300);
    EXPECT_EQ(e.state.highLimitBin, 60); // 1300 / 21.53 = 60.4
    applyHighLimit(e.state, 11000);
    // The top limit of 11000 Hz gives bin 511.
    EXPECT_EQ(e.state.highLimitBin, 511);
}

TEST(FormantBand, CentresOfTheZonesOfEachCategory)
{
    struct Case {
        int category;
        double f1, f2, f3, f4;
    };
    // Each centre is the middle of its zone: for category 2, F1 spans 370..1050 and gives 710,
    // while F4 spans 3800..5200 and gives 4500.
    const std::vector<Case> cases = {
        {0, 540, 1500, 2650, 3800},
        {1, 600, 1700, 3000, 4150},
        {2, 710, 2075, 3450, 4500},
        {3, 540, 1500, 2650, 3800}, // unknown speakers use the man's zones
        {200, 540, 1500, 2650, 3800},
    };
    for (const Case& c : cases) {
        const auto category = static_cast<std::uint8_t>(c.category);
        EXPECT_EQ(formantCentreHz(category, 1), c.f1) << c.category;
        EXPECT_EQ(formantCentreHz(category, 2), c.f2) << c.category;
        EXPECT_EQ(formantCentreHz(category, 3), c.f3) << c.category;
        EXPECT_EQ(formantCentreHz(category, 4), c.f4) << c.category;
        // Formant 0 has no zone, and its centre reads 0.
        EXPECT_EQ(formantCentreHz(category, 0), 0) << c.category;
    }
    EXPECT_EQ(formantZonesHz(2), (FormantZonesHz {370, 1050, 1050, 3100, 3100, 3800, 3800, 5200}));
}

TEST(QuietFile, OffersToAmplifyQuietSounds)
{
    struct Case {
        double bandEnergyMax;
        Language language;
        const char* caption; // nullptr: no offer
    };
    // The offered gain is 20·log10(0.1 / energy). 0.05 gives 6.02 dB, shown as 6 in a
    // two-character field. 0.0699 gives 3.11 dB and is offered but 0.07 is not, so the limit is on
    // the energy. Spanish uses the English caption, and zero or negative energies get no offer.
    const std::vector<Case> cases = {
        {0.05, Language::French, "Amplifier de  6 dB"},
        {0.05, Language::English, "Amplify by  6 dB"},
        {0.05, Language::Spanish, "Amplify by  6 dB"},
        {0.0001, Language::French, "Amplifier de 60 dB"},
        {0.000001, Language::French, "Amplifier de 100 dB"}, // wider numbers widen the field
        {0.0699, Language::French, "Amplifier de  3 dB"},
        {0.07, Language::French, nullptr},   // 3.1 dB, but not quiet enough
        {0.08, Language::French, nullptr},   // 1.9 dB
        {0.5, Language::French, nullptr},
        {0.0, Language::French, nullptr},
        {-0.01, Language::French, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QuietFileOffer> offer = quietFileOffer(c.bandEnergyMax, c.language);
        ASSERT_EQ(offer.has_value(), c.caption != nullptr) << c.bandEnergyMax;
        if (!offer)
            continue;
        EXPECT_EQ(offer->caption, c.caption);
        EXPECT_NEAR(offer->gainDb, 20 * std::log10(0.1 / c.bandEnergyMax), 1e-9);
    }
}

} // namespace
} // namespace tiravel
