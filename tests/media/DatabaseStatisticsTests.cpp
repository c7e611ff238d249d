/*
 * Checks the analysis of single recordings and of whole folders run by worker threads.
 * analyseRecording must give the same indicators and mean F0 as analyseSoundFile, which the
 * evaluation screen uses, and adds a long-term spectrum and a prosody value. FolderStatistics
 * starts its workers on a list of paths; the caller then polls running() and drains
 * takeFinished(), which hands each result with its index into the list, and failures() lists the
 * files that could not be read. Every input is a voice synthesized into a temporary folder, with a
 * seed chosen per call.
 */
#include "media/DatabaseStatistics.h"

#include "analysis/AnalysisState.h"
#include "audio/SyntheticVoice.h"
#include "evaluation/spectrum/HeadlessAnalysis.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace tiravel {
namespace {

// Two seconds of voice after 0.2 s of silence, with shimmer and noise fixed. The f0, jitter and
// seed come from the caller.
VoiceSpec voice(double f0, double jitter, std::uint32_t seed)
{
    VoiceSpec spec;
    spec.f0Hz = f0;
    spec.seconds = 2.0;
    spec.jitter = jitter;
    spec.shimmer = 0.04;
    spec.noiseLevel = 0.02;
    spec.leadingSilenceSeconds = 0.2;
    spec.seed = seed;
    return spec;
}

void writeVoice(const std::filesystem::path& path, const VoiceSpec& spec)
{
    test::writeFile(path, test::wavBytes(synthesizeVoice(spec)));
}

TEST(RecordingAnalysis, RowValuesAreTheEvaluationScreensIndicators)
{
    test::TempFolder folder;
    const auto path = folder.path("DU001_1210F45.wav");
    writeVoice(path, voice(210, 0.01, 3));
    auto state = std::make_unique<AnalysisState>();
    test::RecordingErrorReporter errors;

    // Both calls share one state, and the recording row must equal what the screen path just
    // produced.
    const FileAnalysis screen = analyseSoundFile(*state, path.string(), false, errors);
    const RecordingAnalysis row = analyseRecording(*state, path.string(), errors);
    ASSERT_TRUE(row.statistics.loaded);
    EXPECT_EQ(row.statistics.fileName, "DU001_1210F45.wav");
    EXPECT_EQ(row.statistics.meanF0, screen.selectionMeanF0);
    // inOrder returns the indicator values as one sequence, so each set is compared exactly and as
    // a whole.
    EXPECT_EQ(row.statistics.whole.inOrder(), screen.indicators.inOrder());
    EXPECT_EQ(row.statistics.oneSecond.inOrder(), screen.oneSecond.inOrder());
    EXPECT_NEAR(row.statistics.meanF0, 210, 5);
    // The long-term spectrum peaks near the fundamental (bin width 21.5 Hz).
    int loudest = 1;
    // The search starts at bin 1, so bin 0 never counts as the peak.
    for (int k = 1; k < LongTermSpectra::kBins; ++k)
        if (row.longTerm[static_cast<std::size_t>(k)] > row.longTerm[static_cast<std::size_t>(loudest)])
            loudest = k;
    // The bin index times 22050 / 1024 (about 21.5 Hz) gives its frequency; bin 10 is about 215
    // Hz. The 25 Hz tolerance allows about one bin either side.
    EXPECT_NEAR(loudest * 22050.0 / 1024, 210, 25);
}

TEST(RecordingAnalysis, ProsodyGrowsWithTheSpreadOfThePitch)
{
    test::TempFolder folder;
    auto state = std::make_unique<AnalysisState>();
    test::RecordingErrorReporter errors;
    VoiceSpec steady = voice(200, 0, 1);
    VoiceSpec wavering = steady;
    // A 1.5 Hz vibrato of depth 0.2 spreads the pitch, while the steady voice has no jitter
    // either.
    wavering.vibratoHz = 1.5;
    wavering.vibratoDepth = 0.2;
    writeVoice(folder.path("steady.wav"), steady);
    writeVoice(folder.path("wavering.wav"), wavering);
    const double low = analyseRecording(*state, folder.path("steady.wav").string(), errors).statistics.prosody;
    const double high = analyseRecording(*state, folder.path("wavering.wav").string(), errors).statistics.prosody;
    EXPECT_LT(low, 1.0);
    // The wavering voice must score more than one whole unit above the steady one, not just
    // higher.
    EXPECT_GT(high, low + 1.0);
}

TEST(RecordingAnalysis, AnUnreadableFileIsReportedAndNotAnalysed)
{
    test::TempFolder folder;
    // The file holds only the four "RIFF" bytes, too short to read as a WAV.
    test::writeFile(folder.path("broken.wav"), {'R', 'I', 'F', 'F'});
    auto state = std::make_unique<AnalysisState>();
    test::RecordingErrorReporter errors;
    const RecordingAnalysis r = analyseRecording(*state, folder.path("broken.wav").string(), errors);
    EXPECT_FALSE(r.statistics.loaded);
    // The file name is filled from the path even when the sound is not loaded.
    EXPECT_EQ(r.statistics.fileName, "broken.wav");
}

// Waits (polling as the window does) until every file has been taken.
std::vector<RecordingAnalysis> collectAll(FolderStatistics& run, std::vector<int>& order)
{
    std::vector<RecordingAnalysis> results;
    // The 60 s deadline ends the wait if a run stalls. The results may then fall short, which the
    // callers' size assertions catch.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (run.running() && std::chrono::steady_clock::now() < deadline) {
        // Each finished result comes with its index into the path list, and that index is recorded
        // to check the order.
        run.takeFinished([&](int index, const RecordingAnalysis& r) {
            order.push_back(index);
            results.push_back(r);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return results;
}

TEST(FolderStatisticsRun, TwoWorkersGiveEachFilesOwnResultInFolderOrder)
{
    test::TempFolder folder;
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i) {
        const auto path = folder.path("voice" + std::to_string(i) + ".wav");
        // F0 goes from 120 to 270 Hz in steps of 30, jitter from 0 to 0.025, and seeds from 1 to
        // 6, so each file differs.
        writeVoice(path, voice(120 + 30 * i, 0.005 * i, static_cast<std::uint32_t>(i + 1)));
        paths.push_back(path.string());
    }
    // The seventh path, index 6, is unreadable and must show up among the failures.
    test::writeFile(folder.path("voice6.wav"), {'R', 'I', 'F', 'F'});
    paths.push_back(folder.path("voice6.wav").string());

    FolderStatistics run(2);
    run.start(paths);
    std::vector<int> order;
    const std::vector<RecordingAnalysis> results = collectAll(run, order);
    ASSERT_EQ(results.size(), paths.size());
    // Even with two workers running at once, results come out in the order of the list.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));

    // Each equals the file analysed alone from a fresh state.
    auto state = std::make_unique<AnalysisState>();
    test::RecordingErrorReporter errors;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // A mismatch here would mean a worker's result depended on work it shared with other
        // files.
        const RecordingAnalysis alone = analyseRecording(*state, paths[i], errors);
        EXPECT_EQ(results[i].statistics.fileName, alone.statistics.fileName);
        EXPECT_EQ(results[i].statistics.whole.inOrder(), alone.statistics.whole.inOrder()) << paths[i];
        EXPECT_EQ(results[i].statistics.prosody, alone.statistics.prosody) << paths[i];
    }
    ASSERT_EQ(run.failures().size(), 1u);
    // rfind with position 0 matches only at the start, so the failure must begin with the file
    // name and ": ".
    EXPECT_EQ(run.failures()[0].rfind("voice6.wav: ", 0), 0u) << run.failures()[0];
}

TEST(FolderStatisticsRun, StoppingEndsTheRunAndARestartBeginsAgain)
{
    test::TempFolder folder;
    std::vector<std::string> paths;
    for (int i = 0; i < 8; ++i) {
        const auto path = folder.path("v" + std::to_string(i) + ".wav");
        writeVoice(path, voice(150, 0.01, static_cast<std::uint32_t>(i + 1)));
        paths.push_back(path.string());
    }
    FolderStatistics run(2);
    run.start(paths);
    // The stop comes straight after the start, so fewer than all eight files can have been taken.
    run.stop();
    EXPECT_FALSE(run.running());
    EXPECT_LT(run.taken(), 8);

    // Starting again on the same list must yield all eight, beginning again at index 0.
    run.start(paths);
    std::vector<int> order;
    EXPECT_EQ(collectAll(run, order).size(), 8u);
    EXPECT_EQ(order.front(), 0);
}

TEST(FolderStatisticsRun, AnEmptyFolderIsDoneAtOnce)
{
    FolderStatistics run;
    run.start({});
    EXPECT_FALSE(run.running());
    // The callback fails the test if it is ever called. takeFinished returns how many results it
    // handed over, here none.
    EXPECT_EQ(run.takeFinished([](int, const RecordingAnalysis&) { FAIL(); }), 0);
}

} // namespace
} // namespace tiravel
