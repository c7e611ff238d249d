// Agreement of the standard voice measures with Praat, the field's reference
// tool: the sweep of synthetic vowels (men, women, children; jitter, shimmer
// and noise defects; the ends of the F0 range; voiceless files) is measured
// by the headless analyser's path (WAV reader, then the measures) and, on
// the very samples the analyser read, by Praat's command line, file by file.
#include "analysis/VoiceMeasures.h"
#include "audio/VoiceSweep.h"
#include "audio/WavWriter.h"
#include "evaluation/spectrum/HeadlessAnalysis.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

namespace tiravel {
namespace {

// Praat's six numbers of one file, NaN for "undefined".
using PraatRow = std::array<double, 6>;

std::map<std::string, PraatRow> runPraat(const std::string& folder)
{
    const std::string command = std::string("praat --run '") + TIRAVEL_PRAAT_SCRIPT + "' '" + folder + "' 2>&1";
    std::map<std::string, PraatRow> rows;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return rows;
    std::string output;
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.append(chunk, n);
    pclose(pipe);
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream cells(line);
        std::string name;
        if (!std::getline(cells, name, '\t'))
            continue;
        PraatRow row;
        bool complete = true;
        for (double& v : row) {
            std::string cell;
            complete = complete && static_cast<bool>(std::getline(cells, cell, '\t'));
            v = cell.find("undefined") != std::string::npos || cell.empty() ? std::nan("") : std::stod(cell);
        }
        if (complete)
            rows[name] = row;
    }
    return rows;
}

struct Tolerance {
    const char* name;
    double VoiceMeasures::*value;
    double absolute;   // in the measure's unit
    double relative;   // of Praat's value; the larger of the two applies
};

// meanF0 within 0.5 %, jitter within 0.1 point or 10 %, shimmer within
// 0.3 point or 10 % (its dB form within 0.03 dB or 10 %), hnr and cpps
// within 1 dB.
constexpr Tolerance kTolerances[] = {
    {"meanF0", &VoiceMeasures::meanF0, 0.0, 0.005},
    {"jitterLocal", &VoiceMeasures::jitterLocal, 0.1, 0.10},
    {"shimmerLocal", &VoiceMeasures::shimmerLocal, 0.3, 0.10},
    {"shimmerLocalDb", &VoiceMeasures::shimmerLocalDb, 0.03, 0.10},
    {"hnr", &VoiceMeasures::hnr, 1.0, 0.0},
    {"cpps", &VoiceMeasures::cpps, 1.0, 0.0},
};

// Above this, a harmonicity only measures the rounding of a noise-free
// 16-bit voice: both tools must find it that high, not the same digits.
constexpr double kNoiseFreeHnrDb = 60.0;

// CPPS of a noise-free voice near the pitch floor, whose cepstrum is a comb
// of needle-sharp rahmonics: the 1 ms quefrency smoothing is not reproduced
// to the last detail, and there the tolerance is 2 dB.
double cppsTolerance(const SweepVoice& voice)
{
    return voice.f0Hz < 100 && voice.snrDb >= 99 ? 2.0 : 1.0;
}

// Writes the samples the analyser read (soundBuffer[1..soundLength], 16-bit
// value / 500) back as a WAV file, so that Praat measures the very same
// samples: the reader starts 5 samples into the data, and a clean voice's
// shimmer and harmonicity move with the frame grid.
bool writeAsRead(const AnalysisState& state, const std::string& path)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(state.soundLength));
    for (std::int32_t i = 0; i < state.soundLength; ++i)
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(state.soundBuffer[i + 1] * 500.0));
    return writeWav16Mono(path, samples, 22050);
}

TEST(PraatAgreement, EveryMeasureOfEveryVoiceOfTheSweep)
{
    test::TempFolder folder;
    const std::filesystem::path dir = folder.path("sweep");
    const std::filesystem::path asRead = folder.path("as-read");
    std::filesystem::create_directories(asRead);
    ASSERT_TRUE(writeVoiceSweep(dir.string()));
    const std::vector<SweepVoice> sweep = voiceSweep();
    auto state = std::make_unique<AnalysisState>();
    test::RecordingErrorReporter errors;
    VoiceMeasurer measurer;
    std::map<std::string, FileAnalysis> ours;
    for (const SweepVoice& voice : sweep) {
        ours[voice.name] = analyseSoundFile(*state, (dir / voice.name).string(), false, errors, &measurer);
        if (ours[voice.name].loaded)
            ASSERT_TRUE(writeAsRead(*state, (asRead / voice.name).string()));
        else
            std::filesystem::copy_file(dir / voice.name, asRead / voice.name);
    }
    const std::map<std::string, PraatRow> praat = runPraat(asRead.string());
    ASSERT_EQ(praat.size(), sweep.size()) << "Praat measured every file (is the praat package installed?)";

    for (const SweepVoice& voice : sweep) {
        SCOPED_TRACE(voice.name);
        const auto found = praat.find(voice.name);
        ASSERT_NE(found, praat.end());
        const PraatRow& expected = found->second;
        const FileAnalysis& analysis = ours[voice.name];
        const bool digitalSilence = voice.spec.peakAmplitude == 0;
        for (std::size_t i = 0; i < std::size(kTolerances); ++i) {
            const Tolerance& t = kTolerances[i];
            const double ours = analysis.measures.*t.value;
            const double theirs = expected[i];
            if (std::isnan(theirs) || (digitalSilence && theirs == 0.0)) {
                // Praat's CPPS of digital silence is 0 dB; a silent file has no voice to measure.
                EXPECT_TRUE(std::isnan(ours)) << t.name << ": Praat has no value, ours is " << ours;
                continue;
            }
            ASSERT_FALSE(std::isnan(ours)) << t.name << ": Praat has " << theirs << ", ours none";
            if (t.value == &VoiceMeasures::hnr && theirs > kNoiseFreeHnrDb) {
                EXPECT_GT(ours, kNoiseFreeHnrDb) << "hnr of a noise-free voice";
                continue;
            }
            const double tolerance = t.value == &VoiceMeasures::cpps
                ? cppsTolerance(voice)
                : std::max(t.absolute, t.relative * std::fabs(theirs));
            EXPECT_NEAR(ours, theirs, tolerance) << t.name;
        }
    }
}

} // namespace
} // namespace tiravel
