// The headless analyser's contract: one JSON line per file with fixed keys,
// the same values as the engine computes, and its exit codes.
#include "audio/SyntheticVoice.h"
#include "evaluation/spectrum/HeadlessAnalysis.h"
#include "shell/ProgramVersion.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <cstdio>
#include <memory>
#include <regex>
#include <sys/wait.h>

namespace tiravel {
namespace {

using test::TempFolder;

struct RunResult {
    int exitCode;
    std::string output;
};

// Wraps the argument in single quotes for the shell that popen starts, turning each embedded quote
// into '\'' (close, escaped quote, reopen), so it's becomes 'it'\''s'; names with spaces or
// accents, like the fixture's voice file, then pass through as one argument.
std::string quoted(const std::string& argument)
{
    std::string out = "'";
    for (char c : argument)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a program of the build with its standard output captured, from
// workingFolder when one is given.
RunResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
    const std::string& workingFolder = {})
{
    // The && runs the program only if the cd succeeded; a failed cd makes the shell exit non-zero,
    // which shows up as a wrong exit code.
    std::string command = workingFolder.empty() ? "" : "cd " + quoted(workingFolder) + " && ";
    command += quoted(program);
    for (const std::string& a : arguments)
        command += " " + quoted(a);
    // Standard error is discarded so that output holds only standard output, which the tests
    // compare byte for byte.
    command += " 2>/dev/null";
    // Stays -1 when popen fails or when the child did not exit normally, for instance when a
    // signal killed it.
    RunResult result{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 4096> chunk;
    std::size_t n;
    // Reads until fread returns 0, at end of stream or on error, so output holds everything the
    // program printed.
    while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
        result.output.append(chunk.data(), n);
    const int status = pclose(pipe);
    // pclose returns a wait status; only a normal exit gives a 0–255 code, and anything else maps
    // to -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

RunResult runAnalyzer(const std::vector<std::string>& arguments)
{
    return runProgram(TIRAVEL_ANALYZER, arguments);
}

// Splits on '\n' and drops any text after the last newline, so "a\nb" gives {"a"} and "" gives {};
// line counts therefore also require each line to end with a newline.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}

// Each test gets a fresh temporary folder holding one synthesized 220 Hz voice of 2 s with 0.2 s
// of leading silence and slight jitter.
class AnalyzerCli : public testing::Test {
protected:
    void SetUp() override
    {
        VoiceSpec spec;
        spec.f0Hz = 220;
        spec.seconds = 2.0;
        spec.leadingSilenceSeconds = 0.2;
        spec.jitter = 0.003;
        // The space and the accented letters exercise both the shell quoting and the UTF-8
        // pass-through of the "file" key.
        voice = folder.path("voix été.wav").string();
        test::writeFile(voice, test::wavBytes(synthesizeVoice(spec)));
    }
    TempFolder folder;
    std::string voice;
};

TEST_F(AnalyzerCli, PrintsTheFixedKeysInOrder)
{
    const RunResult run = runAnalyzer({voice});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> out = lines(run.output);
    ASSERT_EQ(out.size(), 1u);
    // The regex fixes both the keys and their order, and requires loadStatus 0 and attackFound
    // true for this voice.
    const std::regex shape(
        R"(\{"file":"[^"]*","loadStatus":0,"soundLength":\d+,"energyFrameCount":\d+,"f0SmoothCount":\d+,)"
        R"("levelJumpOffset":\d+,"markerFrames":\[\d+,\d+,\d+\],"attackFound":true,"selectionMeanF0":[-0-9.e+]+,)"
        R"("soundMeanDb":[-0-9.e+]+,"f0SpikeCount":\d+,"indicators":\{"attackAlteration":[-0-9.e+]+,)"
        R"("pitchInstability":[-0-9.e+]+,"amplitudeInstability":[-0-9.e+]+,"noiseSignalRatio":[-0-9.e+]+,)"
        R"("harmonicPoverty":[-0-9.e+]+\},"oneSecond":\{"pitchInstability":[-0-9.e+]+,)"
        R"("amplitudeInstability":[-0-9.e+]+,"noiseSignalRatio":[-0-9.e+]+,"harmonicPoverty":[-0-9.e+]+\}\})");
    EXPECT_TRUE(std::regex_match(out[0], shape)) << out[0];
    EXPECT_NE(out[0].find("\"file\":\"" + voice + "\""), std::string::npos) << "UTF-8 names pass through";
}

TEST_F(AnalyzerCli, MatchesTheEngineToSeventeenDigits)
{
    auto state = std::make_unique<AnalysisState>();
    test::RecordingErrorReporter errors;
    const FileAnalysis expected = analyseSoundFile(*state, voice, true, errors);
    EXPECT_NEAR(expected.selectionMeanF0, 220, 2.2);
    EXPECT_EQ(expected.soundLength, 48510 - 5);
    EXPECT_EQ(expected.frames.size(), 1000u);

    // --frames corresponds to the true argument of analyseSoundFile and toJson, so the whole line,
    // frame table included, must equal the engine's own JSON.
    const RunResult run = runAnalyzer({"--frames", voice});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, toJson(expected, true) + "\n");
    char mean[64];
    // %.17g prints enough significant digits to round-trip a double, so finding this text shows
    // that the printed mean is exactly the engine's value.
    std::snprintf(mean, sizeof mean, "\"selectionMeanF0\":%.17g,", expected.selectionMeanF0);
    EXPECT_NE(run.output.find(mean), std::string::npos);
}

TEST_F(AnalyzerCli, FailedFilesStillGetTheirLine)
{
    const std::string missing = folder.path("absent.wav").string();
    const std::string notWav = folder.path("notes.txt").string();
    // One missing file, one good voice and one non-WAV file: the exit code is 1 because some file
    // failed, yet every argument gets a line, in argument order.
    const RunResult run = runAnalyzer({"--frames", missing, voice, notWav});
    EXPECT_EQ(run.exitCode, 1);
    const std::vector<std::string> out = lines(run.output);
    ASSERT_EQ(out.size(), 3u);
    const std::string zeros = R"("soundLength":0,"energyFrameCount":0,"f0SmoothCount":0,"levelJumpOffset":0,)"
                              R"("markerFrames":[0,0,0],"attackFound":false,"selectionMeanF0":0,"soundMeanDb":0,)"
                              R"("f0SpikeCount":0,"indicators":{"attackAlteration":0,"pitchInstability":0,)"
                              R"("amplitudeInstability":0,"noiseSignalRatio":0,"harmonicPoverty":0},)"
                              R"("oneSecond":{"pitchInstability":0,"amplitudeInstability":0,"noiseSignalRatio":0,)"
                              R"("harmonicPoverty":0},"frames":[]})";
    // A missing file reports loadStatus -2, and every other value is zero or empty.
    EXPECT_EQ(out[0], "{\"file\":\"" + missing + "\",\"loadStatus\":-2," + zeros);
    // A file that exists but is not a WAV reports loadStatus -1 with the same zeros.
    EXPECT_EQ(out[2], "{\"file\":\"" + notWav + "\",\"loadStatus\":-1," + zeros);
    EXPECT_NE(out[1].find("\"loadStatus\":0,"), std::string::npos);
}

TEST_F(AnalyzerCli, BadArgumentsGiveUsage)
{
    EXPECT_EQ(runAnalyzer({}).exitCode, 2);
    EXPECT_EQ(runAnalyzer({"--bogus", voice}).exitCode, 2);
    EXPECT_EQ(runAnalyzer({"--frames"}).exitCode, 2);
    // --jobs needs a positive integer and a value; --frames combined with --csv is also refused;
    // each of these gives usage exit code 2.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--jobs", "0", voice}, {"--jobs", "two", voice}, {"--jobs"}, {"--frames", "--csv", voice}})
        EXPECT_EQ(runAnalyzer(bad).exitCode, 2) << bad[0] << " " << bad[1];
    const RunResult help = runAnalyzer({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("usage: tiravel4-analyze"), std::string::npos);
    // The help text must name every option and each measure key it can print.
    for (const char* key : {"--measures", "--csv", "--jobs", "--recursive", "meanF0", "jitterLocal", "shimmerLocal",
             "shimmerLocalDb", "hnr", "cpps", "docs/validity.md"})
        EXPECT_NE(help.output.find(key), std::string::npos) << key << " is documented";
}

TEST_F(AnalyzerCli, MeasuresEndTheLineAndLeaveTheOtherKeysAlone)
{
    const RunResult plain = runAnalyzer({voice});
    const RunResult measured = runAnalyzer({"--measures", voice});
    ASSERT_EQ(measured.exitCode, 0);
    // Dropping the final "}\n" of the plain line leaves every key up to the close of the oneSecond
    // object, so the measured line must carry those keys unchanged and only append after them.
    const std::string prefix = plain.output.substr(0, plain.output.size() - 2);  // without "}\n"
    ASSERT_EQ(measured.output.substr(0, prefix.size()), prefix) << "the existing keys are unchanged";

    auto state = std::make_unique<AnalysisState>();
    test::RecordingErrorReporter errors;
    VoiceMeasurer measurer;
    // Passing a VoiceMeasurer makes the engine fill the measures that --measures prints.
    const FileAnalysis expected = analyseSoundFile(*state, voice, false, errors, &measurer);
    EXPECT_EQ(measured.output, toJson(expected, false) + "\n");
    const std::regex measures(R"(,"measures":\{"meanF0":[-0-9.e+]+,"jitterLocal":[-0-9.e+]+,"shimmerLocal":[-0-9.e+]+,)"
                              R"("shimmerLocalDb":[-0-9.e+]+,"hnr":[-0-9.e+]+,"cpps":[-0-9.e+]+\}\}\n$)");
    EXPECT_TRUE(std::regex_search(measured.output, measures)) << measured.output;
    EXPECT_NEAR(expected.measures.meanF0, 220, 1.1);
    // 0.3·2/√π ≈ 0.34 is the mean absolute difference of two independent normal deviations with
    // standard deviation 0.3; the tolerance of 0.15 allows for the synthesis.
    EXPECT_NEAR(expected.measures.jitterLocal, 0.3 * 2 / std::sqrt(3.14159265), 0.15) << "0.3 % period deviations";
    // The same state is analysed again without a measurer, and the indicator must be identical,
    // not merely close.
    EXPECT_EQ(expected.indicators.pitchInstability, analyseSoundFile(*state, voice, false, errors).indicators.pitchInstability)
        << "measuring does not change the indicators";
}

TEST_F(AnalyzerCli, NoMeasureOfAFileWithoutAVoice)
{
    const std::string silent = folder.path("silence.wav").string();
    test::writeFile(silent, test::wavBytes(std::vector<std::int16_t>(22050, 0)));
    const RunResult run = runAnalyzer({"--measures", silent});
    // A file of silence gives null for each measure rather than a number.
    EXPECT_NE(run.output.find(R"("measures":{"meanF0":null,"jitterLocal":null,"shimmerLocal":null,)"
                              R"("shimmerLocalDb":null,"hnr":null,"cpps":null}})"),
        std::string::npos)
        << run.output;
}

// A batch folder: voices in a scrambled order of creation, a sub-folder, a
// file that is not a WAV and a WAV file that is broken.
class AnalyzerBatch : public testing::Test {
protected:
    // Files are created in the order c, a, B; the upper-case .WAV extension, the sub-folder, a
    // 6-byte broken RIFF header and a text file test how files are selected and ordered.
    void SetUp() override
    {
        std::filesystem::create_directories(folder.path("sub"));
        for (const auto& [name, f0] : std::vector<std::pair<std::string, double>>{
                 {"c.wav", 150}, {"a.wav", 260}, {"B.WAV", 200}, {"sub/d.wav", 320}}) {
            VoiceSpec spec;
            spec.f0Hz = f0;
            spec.seconds = 0.6;
            spec.jitter = 0.01;
            test::writeFile(folder.path(name), test::wavBytes(synthesizeVoice(spec)));
        }
        test::writeFile(folder.path("broken.wav"), {'R', 'I', 'F', 'F', 0, 0});
        test::writeFile(folder.path("notes.txt"), {'x'});
        // The empty relative path yields the temporary folder itself.
        root = folder.path("").string();
    }
    TempFolder folder;
    std::string root;
};

TEST_F(AnalyzerBatch, FoldersGiveTheirWavFilesSortedAndJobsKeepTheOrder)
{
    const RunResult one = runAnalyzer({"--measures", root});
    EXPECT_EQ(one.exitCode, 1) << "the broken file does not load";
    const std::vector<std::string> out = lines(one.output);
    ASSERT_EQ(out.size(), 4u) << one.output;
    // The expected order is plain byte order, with upper-case before lower-case; notes.txt is left
    // out, and sub/d.wav too without --recursive.
    const std::vector<std::string> order{"B.WAV", "a.wav", "broken.wav", "c.wav"};
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_NE(out[i].find(order[i] + "\""), std::string::npos) << i << ": " << out[i];

    const RunResult recursive = runAnalyzer({"--recursive", "--measures", root});
    ASSERT_EQ(lines(recursive.output).size(), 5u);
    // With --recursive, the sub-folder's file comes after the top-level files.
    EXPECT_NE(lines(recursive.output)[4].find("sub/d.wav"), std::string::npos);

    // With any number of jobs, the lines and their order must equal the single-job run.
    for (const char* jobs : {"2", "3", "8"}) {
        const RunResult parallel = runAnalyzer({"--jobs", jobs, "--recursive", "--measures", root});
        EXPECT_EQ(parallel.output, recursive.output) << "--jobs " << jobs << ": same lines, same order";
        EXPECT_EQ(parallel.exitCode, 1);
    }
}

TEST_F(AnalyzerBatch, CsvHasOneHeaderAndTheJsonValuesFlattened)
{
    // --jobs=2 checks the joined form of the option; 5 lines are one header plus the four
    // top-level WAV files.
    const RunResult csv = runAnalyzer({"--csv", "--measures", "--jobs=2", root});
    const std::vector<std::string> out = lines(csv.output);
    ASSERT_EQ(out.size(), 5u) << csv.output;
    const std::string header = out[0];
    // rfind with position 0 only matches at the start, so this is a starts-with test.
    EXPECT_EQ(header.rfind("file,loadStatus,soundLength,", 0), 0u);
    EXPECT_NE(header.find(",indicators.pitchInstability,"), std::string::npos);
    EXPECT_NE(header.find(",markerFrames.0,markerFrames.1,markerFrames.2,"), std::string::npos);
    EXPECT_NE(header.find(",oneSecond.harmonicPoverty,measures.meanF0,measures.jitterLocal,measures.shimmerLocal,"
                          "measures.shimmerLocalDb,measures.hnr,measures.cpps"),
        std::string::npos);
    // The split ignores quotes, which works here because no name in this folder contains a comma.
    const auto cells = [](const std::string& row) {
        std::vector<std::string> out;
        std::size_t start = 0;
        for (std::size_t comma; (comma = row.find(',', start)) != std::string::npos; start = comma + 1)
            out.push_back(row.substr(start, comma - start));
        out.push_back(row.substr(start));
        return out;
    };
    const std::vector<std::string> names = cells(header);
    for (std::size_t r = 1; r < out.size(); ++r)
        EXPECT_EQ(cells(out[r]).size(), names.size()) << out[r];

    // The row of a.wav holds the same numbers as its JSON line.
    const std::vector<std::string> row = cells(out[2]);
    // Row 2 is a.wav because the header comes first and then B.WAV.
    ASSERT_NE(row[0].find("a.wav"), std::string::npos);
    const std::string json = runAnalyzer({"--measures", folder.path("a.wav").string()}).output;
    for (const char* key : {"selectionMeanF0", "pitchInstability", "meanF0", "cpps"}) {
        const std::size_t at = json.find(std::string("\"") + key + "\":");
        // Skipping strlen(key)+3 passes the opening quote, the key, the closing quote and the
        // colon; for "cpps" that is 7 characters, and the value runs up to the next comma or
        // brace.
        const std::string value = json.substr(at + std::strlen(key) + 3, json.find_first_of(",}", at) - at - std::strlen(key) - 3);
        // The first column ending in the key is matched with the key's first occurrence in the
        // JSON, so pitchInstability pairs indicators with indicators rather than oneSecond.
        const auto column = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
            return name == key || name.ends_with(std::string(".") + key);
        });
        ASSERT_NE(column, names.end()) << key;
        EXPECT_EQ(row[static_cast<std::size_t>(column - names.begin())], value) << key;
    }
    // The broken file: its row is there, its measures empty.
    EXPECT_NE(out[3].find("broken.wav,"), std::string::npos);
    // The six trailing empty cells are the six measure columns of a file that did not load.
    EXPECT_EQ(out[3].substr(out[3].size() - 6), ",,,,,,");
}

TEST(HeadlessAnalysis, CsvQuotesNamesThatNeedIt)
{
    FileAnalysis a;
    a.file = "voix, \"forte\".wav";
    // A name containing a comma or a double quote is wrapped in double quotes, with each inner
    // quote doubled.
    EXPECT_EQ(toCsvRow(a, false).rfind(R"("voix, ""forte"".wav",0,)", 0), 0u) << toCsvRow(a, false);
}

TEST_F(AnalyzerCli, VersionPrintsTheProgramsVersionWithoutAnalysing)
{
    const RunResult version = runAnalyzer({"--version", voice});
    EXPECT_EQ(version.exitCode, 0);
    // --version prints one line and exits 0 even when a file is given.
    EXPECT_EQ(version.output, std::string("tiravel4-analyze (TIRAVEL 4) ") + programVersion() + "\n");
}

TEST(HeadlessAnalysis, EscapesNamesIntoValidJson)
{
    FileAnalysis a;
    a.file = std::string("a\"b\\c\n\xff.wav");
    const std::string json = toJson(a, false);
    const std::string expected = R"({"file":"a\"b\\c\u000a\ufffd.wav",)";
    EXPECT_EQ(json.substr(0, expected.size()), expected);
}

TEST(HeadlessAnalysis, EachFileStartsFromStartUpValues)
{
    TempFolder folder;
    VoiceSpec low;
    low.f0Hz = 120;
    low.seconds = 4;
    VoiceSpec high;
    high.f0Hz = 300;
    high.seconds = 1;
    const std::string lowFile = folder.path("low.wav").string();
    const std::string highFile = folder.path("high.wav").string();
    test::writeFile(lowFile, test::wavBytes(synthesizeVoice(low)));
    test::writeFile(highFile, test::wavBytes(synthesizeVoice(high)));
    auto state = std::make_unique<AnalysisState>();
    test::RecordingErrorReporter errors;
    // One state is reused: the high voice analysed after the longer, lower voice must give exactly
    // the same JSON as when it was analysed first.
    const FileAnalysis alone = analyseSoundFile(*state, highFile, true, errors);
    analyseSoundFile(*state, lowFile, true, errors);
    const FileAnalysis after = analyseSoundFile(*state, highFile, true, errors);
    EXPECT_EQ(toJson(alone, true), toJson(after, true));
    EXPECT_NEAR(after.selectionMeanF0, 300, 3);
}

// The analyser skips the frame table; its lines must not change, per frame
// or over the sound: a voice with an attack, jitter and noise, a long one
// with vibrato, and a short one whose frames read past its end.
TEST(HeadlessAnalysis, SkippingTheFrameTableChangesNoValue)
{
    TempFolder folder;
    VoiceSpec attack;
    attack.f0Hz = 180;
    attack.seconds = 3;
    attack.leadingSilenceSeconds = 0.4;
    attack.jitter = 0.01;
    attack.noiseLevel = 0.05;
    VoiceSpec longVoice;
    longVoice.f0Hz = 260;
    longVoice.seconds = 21;
    longVoice.vibratoHz = 5;
    longVoice.vibratoDepth = 0.02;
    VoiceSpec shortVoice;
    shortVoice.seconds = 0.1;
    test::RecordingErrorReporter errors;
    for (const auto& [name, spec] : {std::pair{"attack.wav", attack}, std::pair{"long.wav", longVoice},
             std::pair{"short.wav", shortVoice}}) {
        const std::string file = folder.path(name).string();
        test::writeFile(file, test::wavBytes(synthesizeVoice(spec)));
        // Separate fresh states keep the two runs from sharing any table.
        auto kept = std::make_unique<AnalysisState>();
        auto skipped = std::make_unique<AnalysisState>();
        const FileAnalysis withTable = analyseSoundFile(*kept, file, true, errors);
        const FileAnalysis withoutTable = analyseSoundFile(*skipped, file, true, errors, nullptr, FrameTable::Skipped);
        ASSERT_TRUE(withTable.loaded) << name;
        EXPECT_EQ(toJson(withTable, true), toJson(withoutTable, true)) << name;
        const auto middle = static_cast<std::size_t>(withTable.energyFrameCount / 2);
        // A zero middle index would read the first frame, which could be zero for other reasons.
        ASSERT_GT(middle, 0u) << name;
        EXPECT_GT(kept->energyTable[middle][20], 0.0) << name << ": the table is kept by default";
        EXPECT_EQ(skipped->energyTable[middle][20], 0.0) << name;
    }
}

// The validation sweep's writer takes one folder; an option or a second
// argument is a usage error that writes nothing (once, "--help" wrote a
// whole sweep into a folder of that name).
TEST(VoiceSweepCli, OptionsAreNeverTakenForTheFolder)
{
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
    };
    // Each case runs in an empty folder used as the working folder; help exits 0, and bad options,
    // no argument or two arguments exit 2; in every case the folder must still be empty.
    for (const Case& c : std::vector<Case>{{{"--help"}, 0}, {{"-h"}, 0}, {{"--bogus"}, 2}, {{}, 2}, {{"a", "b"}, 2}}) {
        TempFolder folder;
        const RunResult run = runProgram(TIRAVEL_VOICE_SWEEP, c.arguments, folder.path("").string());
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(run.exitCode, c.exitCode) << shown;
        EXPECT_TRUE(std::filesystem::is_empty(folder.path(""))) << shown << " wrote nothing";
        if (c.exitCode == 0) {
            EXPECT_NE(run.output.find("usage: tiravel4-voice-sweep FOLDER"), std::string::npos) << shown;
        }
    }
}

} // namespace
} // namespace tiravel
