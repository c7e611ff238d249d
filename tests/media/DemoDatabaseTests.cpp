// The demonstration database as the build wrote it: every name reads back
// by the recording name convention as the table meant it, both folders
// hold the same synthetic files and a README, and the statistics engine,
// run on the folder as the statistics page runs it, finds the structure the
// voices were made with.
#include "media/DemoDatabase.h"
#include "media/Correlation.h"
#include "media/DatabaseStatistics.h"
#include "media/RecordingName.h"
#include "media/StatisticsTable.h"
#include "shell/VoiceDisorderTable.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <thread>

namespace tiravel {
namespace {

namespace fs = std::filesystem;

// TIRAVEL_DATA_FOLDER is set by the build, and the statistics tests read the recordings from its
// database subfolder.
const fs::path kDataFolder = TIRAVEL_DATA_FOLDER;
const fs::path kDatabase = kDataFolder / "database";

// Reads the whole file as raw bytes. A file that cannot be opened reads as an empty string.
std::string fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Converts a speaker to the name convention's category: 0 man, 1 woman, and 2 for any other kind.
std::uint8_t categoryOf(SpeakerKind speaker)
{
    return speaker == SpeakerKind::Man ? 0 : speaker == SpeakerKind::Woman ? 1 : 2;
}

// Every name of the database, read by the convention, says what its row of
// the table meant: no field lost, none added (an "AE" or "siren" read where
// none was meant would mislead the statistics as much as a wrong code).
class DemoRecordingName : public testing::TestWithParam<DemoRecording> {};

TEST_P(DemoRecordingName, ReadsBackAsTheTableMeantIt)
{
    const DemoRecording& row = GetParam();
    const RecordingName name = readRecordingName(demoFileName(row));
    // Room for "SY", three or more digits and the terminator; %03d pads, so 7 becomes "SY007".
    char identifier[8];
    std::snprintf(identifier, sizeof identifier, "SY%03d", row.number);
    EXPECT_EQ(name.identifier, identifier);
    EXPECT_EQ(name.pathologyCode, row.pathologyCode);
    EXPECT_EQ(name.voiceCategory, categoryOf(row.speaker));
    EXPECT_EQ(name.age, row.age);
    EXPECT_EQ(name.autoEvaluation, row.autoEvaluation);
    EXPECT_EQ(name.handicapIndex, row.handicapIndex);
    EXPECT_EQ(name.siren, row.siren);
    // Each therapy value maps to one flag, and a recording that is neither before nor after must
    // leave both false.
    EXPECT_EQ(name.beforeTherapy, row.therapy == Therapy::Before);
    EXPECT_EQ(name.afterTherapy, row.therapy == Therapy::After);
}

// Each case is named after the recording's file name, passed through test::caseName.
INSTANTIATE_TEST_SUITE_P(EveryRecording, DemoRecordingName, testing::ValuesIn(demoRecordings()),
    [](const testing::TestParamInfo<DemoRecording>& info) { return test::caseName(demoFileName(info.param)); });

TEST(DemoDatabase, CoversTheCategoriesAgesCodesAndPairsOfAClinic)
{
    const std::vector<DemoRecording>& rows = demoRecordings();
    EXPECT_GE(rows.size(), 60u);
    std::set<std::string> names;
    std::map<std::uint8_t, std::pair<int, int>> ages; // category -> youngest, oldest
    std::map<int, std::vector<const DemoRecording*>> byNumber;
    int sirens = 0, selfAssessed = 0, normal = 0;
    for (const DemoRecording& row : rows) {
        names.insert(demoFileName(row));
        // try_emplace sets youngest and oldest to the first age seen in a category, and the next
        // line widens that range with each later row.
        auto [it, first] = ages.try_emplace(categoryOf(row.speaker), row.age, row.age);
        it->second = {std::min(it->second.first, row.age), std::max(it->second.second, row.age)};
        byNumber[row.number].push_back(&row);
        sirens += row.siren;
        // The booleans add as 0 or 1, counting sirens, recordings with a self-assessment and
        // normal codes.
        selfAssessed += row.autoEvaluation > 0;
        normal += row.pathologyCode == 0;
        // Code 0 and severity 0 must go together: a normal code with a severity, or a pathology
        // without one, fails.
        EXPECT_EQ(row.pathologyCode == 0, row.severity == 0) << demoFileName(row) << ": normal codes are normal voices";
    }
    EXPECT_EQ(names.size(), rows.size()) << "two recordings share a file name";
    ASSERT_EQ(ages.size(), 3u) << "men, women and children";
    // The child category must reach down to 7 years or less and up to 11 or more. Each adult
    // category must reach 25 or less and 70 or more.
    EXPECT_LE(ages[2].first, 7);
    EXPECT_GE(ages[2].second, 11);
    for (std::uint8_t adult : {0, 1}) {
        EXPECT_LE(ages[adult].first, 25);
        EXPECT_GE(ages[adult].second, 70);
    }
    EXPECT_GE(sirens, 4);
    EXPECT_GE(selfAssessed, 4);
    EXPECT_GE(normal, 10);

    // A pair is one patient before and after therapy: same code, category
    // and age, milder after.
    int pairs = 0;
    // Rows sharing a number are one patient. Single rows are skipped, and a group of any other
    // size stops the test.
    for (const auto& [number, group] : byNumber) {
        if (group.size() == 1)
            continue;
        ASSERT_EQ(group.size(), 2u) << "SY" << number;
        // The before and after takes are picked by their therapy value, whatever their order in
        // the table; the assertions below reject two takes of the same kind.
        const DemoRecording& before = group[0]->therapy == Therapy::Before ? *group[0] : *group[1];
        const DemoRecording& after = group[0]->therapy == Therapy::Before ? *group[1] : *group[0];
        ASSERT_EQ(before.therapy, Therapy::Before) << "SY" << number;
        ASSERT_EQ(after.therapy, Therapy::After) << "SY" << number;
        EXPECT_EQ(before.pathologyCode, after.pathologyCode) << "SY" << number;
        EXPECT_EQ(before.speaker, after.speaker) << "SY" << number;
        EXPECT_EQ(before.age, after.age) << "SY" << number;
        EXPECT_LT(after.severity, before.severity) << "SY" << number;
        EXPECT_LT(after.handicapIndex, before.handicapIndex) << "SY" << number;
        ++pairs;
    }
    EXPECT_GE(pairs, 8);
}

TEST(DemoDatabase, EveryCodeIsOneOfTheBundledClassification)
{
    for (const Language language : {Language::French, Language::English, Language::Spanish}) {
        VoiceDisorderTable classification;
        // TIRAVEL_REFERENCE_FOLDER comes from the build, and classificationFileName picks the file
        // for each language.
        classification.readFile(fs::path(TIRAVEL_REFERENCE_FOLDER) / classificationFileName(language));
        // An empty or unread classification would make every code check below fail for the wrong
        // reason, so it stops the test here.
        ASSERT_GT(classification.count(), 0u) << test::languageName(language);
        std::set<int> codes;
        for (const VoiceDisorder& entry : classification.entries())
            codes.insert(entry.code);
        for (const DemoRecording& row : demoRecordings())
            EXPECT_TRUE(codes.contains(row.pathologyCode))
                << demoFileName(row) << " in the " << test::languageName(language) << " classification";
    }
}

TEST(DemoDatabase, BothFoldersHoldEveryTakeOfTwoToFourSecondsAndTheReadme)
{
    for (const char* folder : {"database", "stats"}) {
        const fs::path path = kDataFolder / folder;
        const std::string readme = fileBytes(path / "README.txt");
        EXPECT_EQ(readme, demoDatabaseReadme()) << folder;
        EXPECT_NE(readme.find("SYNTHETIC"), std::string::npos) << folder;
        EXPECT_NE(readme.find("synthétiques"), std::string::npos) << folder;
        EXPECT_NE(readme.find("sintéticos"), std::string::npos) << folder;
        // The README must show a file name written by the convention.
        EXPECT_NE(readme.find("1101F45.wav"), std::string::npos) << folder << " shows a name of the convention";
        for (const DemoRecording& row : demoRecordings()) {
            const fs::path file = path / demoFileName(row);
            ASSERT_TRUE(fs::exists(file)) << file;
            // The file size less the 44-byte WAV header, over 2 bytes per sample at
            // kSynthesisRate, gives the length; 44 + 4 × kSynthesisRate bytes make 2.0 s.
            const double seconds = static_cast<double>(fs::file_size(file) - 44) / (2 * kSynthesisRate);
            EXPECT_GE(seconds, 2.0) << file;
            EXPECT_LE(seconds, 4.0) << file;
            if (std::string(folder) == "stats") {
                // The stats folder must hold byte-for-byte copies of the database files.
                EXPECT_EQ(fileBytes(file), fileBytes(kDatabase / demoFileName(row))) << file;
            }
        }
    }
}

// The statistics of the whole database folder, computed once as the
// statistics page computes them.
const StatisticsTable& databaseStatistics()
{
    // The static table is built on the first call and shared by every statistics test below, so
    // the expectations inside run only once.
    static const StatisticsTable table = [] {
        std::vector<std::string> paths, names;
        for (const DemoRecording& row : demoRecordings()) {
            names.push_back(demoFileName(row));
            paths.push_back((kDatabase / names.back()).string());
        }
        StatisticsTable result;
        // Rows follow the same order as the paths, so each index from takeFinished picks the right
        // row.
        result.reset(Language::English, names);
        FolderStatistics folder;
        folder.start(paths);
        // The same polling as the statistics page, but with no deadline: the loop ends only when
        // the run stops.
        while (folder.running()) {
            folder.takeFinished([&](int index, const RecordingAnalysis& analysis) {
                EXPECT_TRUE(analysis.statistics.loaded) << names[static_cast<std::size_t>(index)];
                fillStatisticsRow(result.rows[static_cast<std::size_t>(index)], analysis.statistics);
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(folder.failures().empty());
        return result;
    }();
    return table;
}

double cell(const StatisticsRow& row, int column)
{
    double value = 0;
    // Column 0 holds the file name, so a cell that will not parse as 0 to 10000 is reported with
    // its file and column.
    EXPECT_TRUE(readCell(row[static_cast<std::size_t>(column)], 0, 10000, value)) << row[0] << " column " << column;
    return value;
}

TEST(DemoDatabaseStatistics, AfterTherapyTakesAreLessNoisyAndSteadierThanTheirBeforeTakes)
{
    const StatisticsTable& table = databaseStatistics();
    // The first index is the afterTherapy flag (0 before, 1 after), and the map key is the
    // identifier, so both takes of one patient meet under the same key.
    std::map<std::string, double> noise[2], amplitude[2]; // [after] identifier -> value
    for (const StatisticsRow& row : table.rows) {
        const RecordingName name = readRecordingName(row[0]);
        if (!name.beforeTherapy && !name.afterTherapy)
            continue;
        noise[name.afterTherapy][name.identifier] = cell(row, StatColumn::Noise);
        amplitude[name.afterTherapy][name.identifier] = cell(row, StatColumn::AmplitudeInstability);
    }
    // Equal counts alone do not prove the keys match; .at below throws if an identifier has no
    // after take.
    ASSERT_EQ(noise[0].size(), noise[1].size());
    double noiseBefore = 0, noiseAfter = 0, amplitudeBefore = 0, amplitudeAfter = 0;
    int noiseImproved = 0;
    for (const auto& [identifier, before] : noise[0]) {
        noiseBefore += before;
        noiseAfter += noise[1].at(identifier);
        amplitudeBefore += amplitude[0].at(identifier);
        amplitudeAfter += amplitude[1].at(identifier);
        noiseImproved += noise[1].at(identifier) < before;
    }
    // The sums over all pairs after therapy must be below 80% of the sums before, for both noise
    // and amplitude instability.
    EXPECT_LT(noiseAfter, 0.8 * noiseBefore);
    EXPECT_LT(amplitudeAfter, 0.8 * amplitudeBefore);
    // At most one patient may fail to improve in noise.
    EXPECT_GE(noiseImproved, static_cast<int>(noise[0].size()) - 1) << "nearly every patient improves";
}

TEST(DemoDatabaseStatistics, PathologicalCodesHaveMoreIndicatorsAboveOneThanNormalVoices)
{
    // Both arrays are indexed by the pathological flag: 0 normal, 1 pathological.
    double count[2] = {0, 0}, files[2] = {0, 0}; // [pathological]
    for (const StatisticsRow& row : databaseStatistics().rows) {
        const RecordingName name = readRecordingName(row[0]);
        if (name.siren) // a glide is unstable in pitch whatever the voice
            continue;
        const bool pathological = name.pathologyCode != 0;
        // The Indicators column is summed per file, and the averages below compare normal and
        // pathological codes.
        count[pathological] += cell(row, StatColumn::Indicators);
        ++files[pathological];
    }
    const double normal = count[0] / files[0], pathological = count[1] / files[1];
    EXPECT_LT(normal, 1.0);
    EXPECT_GT(pathological, normal + 1.0);
}

// The correlation view's "Autoévaluation" (the AE score, else the handicap
// index) against the indicators: the worse the voice, the higher the score.
TEST(DemoDatabaseStatistics, TheScoreGrowsWithTheInstabilityAndNoiseOfTheVoice)
{
    // Correlation item numbers, as in the correlation tests: 2 amplitude instability, 3 noise, 9
    // the score.
    constexpr int kAmplitude = 2, kNoise = 3, kScore = 9; // correlation items
    const CorrelationResult amplitude = correlate(databaseStatistics(), kAmplitude, kScore);
    const CorrelationResult noise = correlate(databaseStatistics(), kNoise, kScore);
    // correlate keeps only rows that have both values, so the point count is the number of
    // recordings with a score.
    EXPECT_GE(amplitude.points.size(), 50u) << "every recording with a score";
    EXPECT_GT(amplitude.coefficient, 0.7);
    EXPECT_GT(noise.coefficient, 0.4);
}

TEST(DemoDatabaseStatistics, MenSpeakLowerThanWomenAndWomenLowerThanChildren)
{
    double sum[3] = {0, 0, 0}, files[3] = {0, 0, 0};
    for (const StatisticsRow& row : databaseStatistics().rows) {
        const RecordingName name = readRecordingName(row[0]);
        // Only normal, non-siren voices count, so pitch reflects the speaker's category alone.
        if (name.siren || name.pathologyCode != 0)
            continue;
        sum[name.voiceCategory] += cell(row, StatColumn::MeanF0);
        ++files[name.voiceCategory];
    }
    // Limits on the mean F0 per category, in Hz: men below 150, women between 170 and 250,
    // children above 260.
    EXPECT_LT(sum[0] / files[0], 150);
    EXPECT_GT(sum[1] / files[1], 170);
    EXPECT_LT(sum[1] / files[1], 250);
    EXPECT_GT(sum[2] / files[2], 260);
}

} // namespace
} // namespace tiravel
