// The program killed while saving, or the disk full at any byte: each real
// save path runs in a child process that is killed (SIGKILL) at random
// points, or whose files may not grow past a random size (RLIMIT_FSIZE).
// Afterwards the file is one of its whole versions, byte for byte, and no
// temporary is left where a user would see it.
//
// TIRAVEL_KILLS sets the kills per path (scripts/kill-while-saving.sh runs
// the full count); TIRAVEL_KILL_SEED replays a run.
#include "audio/RecordingSession.h"
#include "core/AtomicFile.h"
#include "evaluation/spectrum/SoundFileOperations.h"
#include "media/StatisticsCsv.h"
#include "patient/PatientStore.h"
#include "patient/SummaryReport.h"
#include "shell/VideoCheck.h"
#include "support/TestNames.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tiravel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr int kDefaultKills = 60;   // per path in the normal test run; the script runs 200
constexpr int kDiskFullRuns = 40;   // per path
constexpr int kChildSaveFailed = 3; // exit status of a child whose save failed on its own
constexpr std::uint32_t kDefaultSeed = 20240613;

int killsPerPath()
{
    const char* text = std::getenv("TIRAVEL_KILLS");
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : kDefaultKills;
}

std::uint32_t seed()
{
    const char* text = std::getenv("TIRAVEL_KILL_SEED");
    return text != nullptr ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : kDefaultSeed;
}

std::string text(std::size_t bytes, char fill)
{
    return std::string(bytes, fill);
}

// A save path: the file it replaces, the version in place before the save,
// and the real save of version 0 or 1.
struct SavePath {
    const char* name;
    const char* fileName;
    std::function<void(const fs::path& folder)> prepare;
    std::function<bool(const fs::path& folder, int version)> save;
};

void PrintTo(const SavePath& path, std::ostream* out)
{
    *out << path.name;
}

// What the save paths work on, made once: the child processes share it.
struct Workbench {
    test::TempFolder inputs; // outside every watched folder
    std::unique_ptr<AnalysisState> analysis = std::make_unique<AnalysisState>();
    std::unique_ptr<SoundFileState> files = std::make_unique<SoundFileState>();
    test::RecordingErrorReporter errors;
    SoundFileOperations operations {*analysis, *files, errors};
    RecordingSession recorder {*analysis};
    SummaryReportValues values;
    fs::path reportTemplate = inputs.path("fiche-reference.rtf");

    Workbench()
    {
        const std::string templateText = "{\\rtf1 Patient: \"nom\" \"prenom\"\\par " + text(40000, 'r') + "}";
        test::writeFile(reportTemplate, Bytes(templateText.begin(), templateText.end()));
        values.name = "Dupont";
        values.surname = "Élise";
    }

    // The loaded sound: 60000 samples of a version's own shape.
    void placeSound(int version)
    {
        analysis->soundLength = 60000;
        for (std::int32_t n = 0; n <= analysis->soundLength; ++n)
            analysis->soundBuffer[n] = (version + 1) * 0.5 * ((n % 200) - 100);
    }
};

Workbench& bench()
{
    static Workbench workbench;
    return workbench;
}

std::vector<SavePath> savePaths()
{
    return {
        {"PatientRecord", "dupont.rtf",
            [](const fs::path& folder) { test::writeFile(folder / "dupont.rtf", Bytes(3000, 'p')); },
            [](const fs::path& folder, int version) {
                return PatientStore(folder).save("dupont.rtf", "{\\rtf1 " + text(version ? 90000 : 30000, 'a') + "}");
            }},
        {"SummaryReport", "fiche-bilan.rtf",
            [](const fs::path& folder) { test::writeFile(folder / "fiche-bilan.rtf", Bytes(500, 'o')); },
            [](const fs::path& folder, int version) {
                Workbench& b = bench();
                b.values.name = version ? "Dupont-Martin" : "Dupont";
                return generateSummaryReport(b.reportTemplate, folder / "fiche-bilan.rtf", b.values,
                           Language::French, {})
                           .status
                    == ReportStatus::Done;
            }},
        {"AmplifiedSound", "voix.wav",
            [](const fs::path& folder) {
                std::vector<std::int16_t> samples(40000);
                for (std::size_t i = 0; i < samples.size(); ++i)
                    samples[i] = static_cast<std::int16_t>((i % 50) * 100);
                test::writeFile(folder / "voix.wav", test::wavBytes(samples));
            },
            [](const fs::path& folder, int version) {
                Workbench& b = bench();
                b.placeSound(0);
                b.files->currentSoundPath = (folder / "voix.wav").string();
                return b.operations.AmplifyActualFile(false, version ? 1.5 : 0.66, 0, b.analysis->soundLength);
            }},
        {"Recording", "dupont-1.WAV",
            [](const fs::path& folder) {
                test::writeFile(folder / "dupont-1.WAV", test::wavBytes(std::vector<std::int16_t>(5000, 7)));
            },
            [](const fs::path& folder, int version) {
                Workbench& b = bench();
                b.placeSound(version);
                std::uint32_t count = 0;
                return b.recorder.saveToWav((folder / "dupont-1.WAV").string(), b.errors, count);
            }},
        {"StatisticsTable", "statistiques.csv",
            [](const fs::path& folder) { test::writeFile(folder / "statistiques.csv", Bytes(700, 's')); },
            [](const fs::path& folder, int version) {
                std::vector<std::string> names;
                for (int i = 0; i < (version ? 3000 : 1000); ++i)
                    names.push_back("DU" + std::to_string(i) + "_0000F45.wav");
                StatisticsTable table;
                table.reset(Language::French, names);
                return writeStatisticsCsv(table, Language::French, folder / "statistiques.csv");
            }},
        {"VideoConfirmation", "video.txt",
            [](const fs::path& folder) { test::writeFile(folder / "video.txt", {'0', '1', '\n'}); },
            [](const fs::path& folder, int version) {
                return writeVideoConfirmation(folder, version ? "13/12/2026" : "01/02/2024");
            }},
    };
}

void resetFolder(const fs::path& folder)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
}

bool isHidden(const fs::path& entry)
{
    return entry.filename().string().front() == '.';
}

// The whole versions a file may hold: the one in place before any save and
// each saved one, as the save path writes them when nothing stops it.
std::vector<Bytes> wholeVersions(const SavePath& path, const fs::path& scratch)
{
    resetFolder(scratch);
    path.prepare(scratch);
    std::vector<Bytes> versions = {test::readFile(scratch / path.fileName)};
    for (int version = 0; version < 2; ++version) {
        resetFolder(scratch);
        path.prepare(scratch);
        EXPECT_TRUE(path.save(scratch, version)) << path.name << " cannot save version " << version;
        versions.push_back(test::readFile(scratch / path.fileName));
    }
    return versions;
}

// The median time of a save here, so that the kills spread over a few
// saves whatever the disk's pace (a single slow sync would stretch them).
std::chrono::microseconds typicalSave(const SavePath& path, const fs::path& scratch)
{
    constexpr int kTimedSaves = 7;
    std::vector<Clock::duration> times;
    for (int i = 0; i < kTimedSaves; ++i) {
        const Clock::time_point start = Clock::now();
        path.save(scratch, i % 2);
        times.push_back(Clock::now() - start);
    }
    std::nth_element(times.begin(), times.begin() + kTimedSaves / 2, times.end());
    return std::chrono::duration_cast<std::chrono::microseconds>(times[kTimedSaves / 2]);
}

// The file is there and whole, every copy the user can see (a backup) is a
// whole version too, and only the saves' own hidden temporaries may remain.
void expectWholeVersions(const fs::path& folder, const SavePath& path, const std::vector<Bytes>& versions,
    bool temporariesAllowed, const std::string& when)
{
    const auto isWhole = [&](const fs::path& file) {
        const Bytes bytes = test::readFile(file);
        return std::find(versions.begin(), versions.end(), bytes) != versions.end();
    };
    ASSERT_TRUE(fs::is_regular_file(folder / path.fileName)) << "the file is gone " << when;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (!isHidden(entry.path()))
            EXPECT_TRUE(isWhole(entry.path())) << entry.path().filename() << " is not a whole version " << when;
        else if (temporariesAllowed)
            EXPECT_TRUE(entry.path().filename().string().ends_with(".saving")) << entry.path().filename();
        else
            ADD_FAILURE() << "temporary " << entry.path().filename() << " left " << when;
    }
}

// Runs save in a child process and waits for it; the child's exit status.
template <typename Save>
int inChild(Save save, const std::function<void(pid_t)>& whileRunning)
{
    const pid_t pid = fork();
    if (pid == 0) {
        save();
        _exit(0);
    }
    if (whileRunning)
        whileRunning(pid);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

class KilledWhileSaving : public ::testing::TestWithParam<SavePath> {
protected:
    test::TempFolder temp;
    std::mt19937 random {seed()};
};

// The child saves the two versions in turn until it is killed.
TEST_P(KilledWhileSaving, LeavesTheOldOrTheNewVersionWhole)
{
    const SavePath& path = GetParam();
    const std::vector<Bytes> versions = wholeVersions(path, temp.path("reference"));
    const fs::path folder = temp.path("data");
    resetFolder(folder);
    path.prepare(folder);
    std::uniform_int_distribution<long> wait(0, 3 * typicalSave(path, temp.path("reference")).count() + 200);
    std::array<int, 3> foundVersions {};
    int midWrite = 0;
    for (int kill = 1; kill <= killsPerPath(); ++kill) {
        const long microseconds = wait(random);
        const int status = inChild(
            [&] {
                for (int i = 0;; ++i) {
                    if (!path.save(folder, i % 2))
                        _exit(kChildSaveFailed);
                }
            },
            [&](pid_t child) {
                std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
                ::kill(child, SIGKILL);
            });
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save failed on its own, status " << status;
        expectWholeVersions(folder, path, versions, true,
            "after kill " + std::to_string(kill) + " at " + std::to_string(microseconds) + " us (seed "
                + std::to_string(seed()) + ")");
        if (HasFailure())
            return;
        const Bytes found = test::readFile(folder / path.fileName);
        ++foundVersions[static_cast<std::size_t>(std::find(versions.begin(), versions.end(), found) - versions.begin())];
        midWrite += fs::exists(temporaryPathFor(folder / path.fileName)) ? 1 : 0;
    }
    std::cout << path.name << ": " << killsPerPath() << " kills within " << wait.max() << " us; "
              << midWrite << " left a temporary (killed while writing); the file held the previous version "
              << foundVersions[0] << " times, the first " << foundVersions[1] << ", the second " << foundVersions[2]
              << "\n";
}

// A disk that fills at any byte: the save says it failed and the previous
// version stays, or it says it succeeded and the new one is there.
TEST_P(KilledWhileSaving, ADiskFullAtAnyByteKeepsThePreviousVersion)
{
    const SavePath& path = GetParam();
    const std::vector<Bytes> versions = wholeVersions(path, temp.path("reference"));
    std::size_t largest = 0;
    for (const Bytes& version : versions)
        largest = std::max(largest, version.size());
    // Most limits stop the save somewhere; one run in four leaves room for every file.
    std::uniform_int_distribution<std::size_t> tooSmall(0, largest - 1);
    std::uniform_int_distribution<std::size_t> roomy(largest, largest + 100);
    const fs::path folder = temp.path("data");
    for (int run = 1; run <= kDiskFullRuns; ++run) {
        resetFolder(folder);
        path.prepare(folder);
        const std::size_t bytes = run % 4 == 0 ? roomy(random) : tooSmall(random);
        const int status = inChild(
            [&] {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit fileSize {bytes, bytes};
                setrlimit(RLIMIT_FSIZE, &fileSize);
                if (!path.save(folder, 1))
                    _exit(kChildSaveFailed);
            },
            {});
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        const bool saved = WEXITSTATUS(status) == 0;
        const std::string when = "with files limited to " + std::to_string(bytes) + " bytes";
        if (bytes >= largest) {
            EXPECT_TRUE(saved) << "the save failed with room for every file " << when;
        }
        expectWholeVersions(folder, path, versions, false, when);
        EXPECT_EQ(test::readFile(folder / path.fileName), versions[saved ? 2 : 0])
            << (saved ? "saved, but not the new version " : "failed, but not the previous version ") << when;
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, KilledWhileSaving, ::testing::ValuesIn(savePaths()),
    test::namedBy([](const SavePath& path) { return path.name; }));

// Erasing moves the record aside in one step: the record or its erased copy
// is there, whole, never both and never neither.
TEST(KilledWhileErasing, TheRecordOrItsErasedCopyIsWhole)
{
    test::TempFolder temp;
    const fs::path folder = temp.path("data");
    const Bytes record(20000, 'e');
    std::mt19937 random {seed()};
    std::uniform_int_distribution<long> wait(0, 1500);
    for (int kill = 1; kill <= killsPerPath(); ++kill) {
        resetFolder(folder);
        test::writeFile(folder / "dupont.rtf", record);
        const long microseconds = wait(random);
        inChild([&] { PatientStore(folder).erase("dupont.rtf"); },
            [&](pid_t child) {
                std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
                ::kill(child, SIGKILL);
            });
        std::vector<fs::path> entries;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            entries.push_back(entry.path());
        ASSERT_EQ(entries.size(), 1u) << "after kill " << kill << " at " << microseconds << " us";
        const std::string name = entries[0].filename().string();
        EXPECT_TRUE(name == "dupont.rtf" || name.starts_with("dupont.rtf.erased-")) << name;
        EXPECT_EQ(test::readFile(entries[0]), record) << name;
    }
}

} // namespace
} // namespace tiravel
