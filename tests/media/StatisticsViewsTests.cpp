/*
 * Checks three views built from a StatisticsTable. computeF0Distribution keeps rows by group,
 * pathology and gender and puts their F0 into bins. summarizeIndicator gives geometric statistics
 * for one indicator column. LongTermSpectra stores spectrum curves and averages a chosen group.
 * The tables are built in memory with only the cells each view reads, so no recording or CSV file
 * is involved.
 */
#include "media/F0Distribution.h"
#include "media/IndicatorStatistics.h"
#include "media/LongTermSpectra.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tiravel {
namespace {

struct Row {
    const char* gender;
    const char* code;
    const char* f0;
};

// Only the gender, pathology and mean F0 cells are set; every other cell stays empty.
StatisticsTable tableOf(std::initializer_list<Row> rows)
{
    StatisticsTable table;
    for (const Row& r : rows) {
        StatisticsRow& row = table.rows.emplace_back();
        row[StatColumn::Gender] = r.gender;
        row[StatColumn::Pathology] = r.code;
        row[StatColumn::MeanF0] = r.f0;
    }
    return table;
}

// Codes are written as numbers: the normal code 0100 is "100".
const StatisticsTable kVoices = tableOf({
    {"H", " 0", "100"},
    {"F", "100", "200"},
    {"F", "1201", "220"},
    {"H", "1210", "120"},
    {"E", "1101", "300"},
    {"M", "2300", "110"},
});

// The expected counts after selection, with the mean F0 of the rows that are kept.
struct GroupCase {
    const char* caseName;
    F0Group group;
    const char* pathology;
    F0Gender gender;
    int kept, men, women, children;
    double mean;
};

// Trailing zeros of a chosen pathology act as a wildcard. 1200 keeps 1201 and 1210, whose mean is
// (220 + 120) / 2 = 170. 1000 also keeps 1101, giving 640 / 3. 0100 keeps "100" but not " 0".
// Normal keeps both zero-coded rows, whose mean is (100 + 200) / 2 = 150.
const GroupCase kGroupCases[] = {
    {"All", F0Group::All, "", F0Gender::All, 6, 3, 2, 1, 175},
    {"NormalKeepsZeroCodes", F0Group::Normal, "", F0Gender::All, 2, 1, 1, 0, 150},
    {"Pathological", F0Group::Pathological, "", F0Gender::All, 4, 2, 1, 1, 187.5},
    {"OnePathology1200KeepsCodes12", F0Group::OnePathology, "1200-Paralysies", F0Gender::All, 2, 1, 1, 0, 170},
    {"OnePathology1000KeepsCodes1", F0Group::OnePathology, "1000-Organiques", F0Gender::All, 3, 1, 1, 1, 640.0 / 3},
    {"OnePathologyExactCode", F0Group::OnePathology, "1210-Paralysie", F0Gender::All, 1, 1, 0, 0, 120},
    {"OnePathologyNormal0100", F0Group::OnePathology, "0100-Normale", F0Gender::All, 1, 0, 1, 0, 200},
    {"MenAreHOrM", F0Group::All, "", F0Gender::Men, 3, 3, 0, 0, 110},
    {"PathologicalWomen", F0Group::Pathological, "", F0Gender::Women, 1, 0, 1, 0, 220},
};

class F0DistributionGroups : public testing::TestWithParam<GroupCase> {};

TEST_P(F0DistributionGroups, KeepsTheSelectedRows)
{
    const GroupCase& c = GetParam();
    F0Selection selection;
    selection.group = c.group;
    selection.pathology = c.pathology;
    selection.gender = c.gender;
    const F0Distribution d = computeF0Distribution(kVoices, selection);
    EXPECT_EQ(d.kept, c.kept);
    EXPECT_EQ(d.men, c.men);
    EXPECT_EQ(d.women, c.women);
    EXPECT_EQ(d.children, c.children);
    EXPECT_NEAR(d.mean, c.mean, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Selections, F0DistributionGroups, testing::ValuesIn(kGroupCases),
    test::namedBy([](const GroupCase& c) { return c.caseName; }));

TEST(F0Distribution, ProbabilitiesInTenHertzBinsAndPopulationDeviation)
{
    // Bins are ten hertz wide and take the nearest multiple of ten: 204 goes to bin 20 and 216 to
    // bin 22.
    const StatisticsTable table = tableOf({{"F", "0", "200"}, {"F", "0", "204"}, {"F", "0", "216"}, {"F", "0", "3"}});
    const F0Distribution d = computeF0Distribution(table, {});
    EXPECT_EQ(d.kept, 4);
    EXPECT_DOUBLE_EQ(d.probability[20], 0.5);  // 200 and 204
    EXPECT_DOUBLE_EQ(d.probability[22], 0.25); // 216
    double total = 0;
    for (double p : d.probability)
        total += p;
    EXPECT_DOUBLE_EQ(total, 0.75); // 3 Hz falls in bin 0, which is not counted
    // The mean counts all four kept values, the 3 Hz one included, so it is 623 / 4. The deviation
    // divides by n, not by n - 1.
    EXPECT_DOUBLE_EQ(d.mean, 155.75);
    EXPECT_NEAR(d.deviation, std::sqrt((44.25 * 44.25 + 48.25 * 48.25 + 60.25 * 60.25 + 152.75 * 152.75) / 4), 1e-9);
}

TEST(F0Distribution, StopsAtTheFirstRowWithoutF0AndReadsTheChosenColumn)
{
    // The empty F0 in the second row ends the scan, so 300 is never reached.
    StatisticsTable table = tableOf({{"F", "0", "200"}, {"F", "0", ""}, {"F", "0", "300"}});
    EXPECT_EQ(computeF0Distribution(table, {}).kept, 1);
    // Once the chosen column is filled in every row, all three rows are kept.
    for (StatisticsRow& row : table.rows)
        row[StatColumn::HarmonicPoverty1s] = "1.5";
    F0Selection second;
    second.sourceColumn = StatColumn::HarmonicPoverty1s;
    EXPECT_EQ(computeF0Distribution(table, second).kept, 3);
    // An empty table keeps no row.
    EXPECT_EQ(computeF0Distribution(StatisticsTable{}, {}).kept, 0);
}

// --- Indicator statistics -------------------------------------------------------------------------------

TEST(IndicatorSummary, GeometricMeanDeviationAndLimitsOverReadablePositiveValues)
{
    // Six rows: two positive values, a zero, an empty cell, a dash and text.
    StatisticsTable table;
    for (const char* value : {"1.00", "4.00", "0.00", "", "-", "x"})
        table.rows.emplace_back()[StatColumn::Noise] = value;
    const IndicatorSummary s = summarizeIndicator(table, StatColumn::Noise);
    // files counts every row, while values counts only readable positive cells, so 0.00 is left
    // out.
    EXPECT_EQ(s.files, 6);
    EXPECT_EQ(s.values, 2);
    EXPECT_DOUBLE_EQ(s.geometricMean, 2.0);
    // (1 - 2)² = 1 and (4 - 2)² = 4: sqrt(exp((ln 1 + ln 4) / 2)) = sqrt 2.
    EXPECT_NEAR(s.deviation, std::sqrt(2.0), 1e-12);
    EXPECT_DOUBLE_EQ(s.minimum, 1.0);
    EXPECT_DOUBLE_EQ(s.maximum, 4.0);
}

TEST(IndicatorSummary, EqualValuesHaveTheSmallestDeviationAndNoValueGivesZeros)
{
    StatisticsTable table;
    for (int i = 0; i < 3; ++i)
        table.rows.emplace_back()[StatColumn::Attack] = "0.50";
    // Identical values would give a zero deviation; the summary returns 0.001 instead.
    EXPECT_NEAR(summarizeIndicator(table, StatColumn::Attack).deviation, 0.001, 1e-9);
    const IndicatorSummary none = summarizeIndicator(table, StatColumn::Noise);
    EXPECT_EQ(none.values, 0);
    // With no value, the mean stays at zero.
    EXPECT_EQ(none.geometricMean, 0);
}

TEST(IndicatorSummary, ColumnsOfTheWholeSoundAndOfTheSecondAfterTheAttack)
{
    EXPECT_EQ(indicatorColumn(0, false), StatColumn::Attack);
    EXPECT_EQ(indicatorColumn(4, false), StatColumn::HarmonicPoverty);
    // The one-second set has no attack column, so index 0 maps to -1, while 1 to 4 map to the 1s
    // columns.
    EXPECT_EQ(indicatorColumn(0, true), -1);
    EXPECT_EQ(indicatorColumn(1, true), StatColumn::PitchInstability1s);
    EXPECT_EQ(indicatorColumn(4, true), StatColumn::HarmonicPoverty1s);
}

TEST(IndicatorSummary, DateIsTheFirstRunOfExactlySixDigits)
{
    EXPECT_EQ(dateInName("DU001_120326_1210F45.wav"), "120326");
    // A seven-digit run is skipped, not cut down, so the next run of exactly six digits is taken.
    EXPECT_EQ(dateInName("DU001_1203267_120326.wav"), "120326");
    // Runs of three, four or two digits never count as a date.
    EXPECT_EQ(dateInName("DU001_1210F45.wav"), "");
}

// --- Long-term spectra ----------------------------------------------------------------------------------

LongTermSpectra::Curve flat(double level)
{
    LongTermSpectra::Curve curve;
    curve.fill(level);
    return curve;
}

TEST(LongTermSpectraStore, AveragesTheCurvesOfTheChosenGroup)
{
    auto store = std::make_unique<LongTermSpectra>();
    store->add(flat(10), true);
    store->add(flat(30), true);
    store->add(flat(50), false);
    // average returns how many curves belong to the chosen group and leaves their mean in
    // averageCurve: (10 + 30) / 2 = 20.
    EXPECT_EQ(store->average(true, false), 2);
    EXPECT_DOUBLE_EQ(store->averageCurve()[100], 20);
    EXPECT_EQ(store->average(false, false), 1);
    EXPECT_DOUBLE_EQ(store->averageCurve()[100], 50);
    store->clear();
    // After clear, the count is 0 and the average curve is all zeros.
    EXPECT_EQ(store->average(true, false), 0);
    EXPECT_DOUBLE_EQ(store->averageCurve()[100], 0);
}

TEST(LongTermSpectraStore, HoldsAtMost128Curves)
{
    auto store = std::make_unique<LongTermSpectra>();
    for (int i = 0; i < LongTermSpectra::kMaxCurves; ++i)
        ASSERT_TRUE(store->add(flat(i), false));
    // Once kMaxCurves (128) curves are held, add refuses the next one and the count stays the
    // same.
    EXPECT_FALSE(store->add(flat(1), false));
    EXPECT_EQ(store->count(), 128);
    // Curves keep the order in which they were added, so index 127 is flat(127).
    EXPECT_DOUBLE_EQ(store->curve(127)[0], 127);
}

TEST(LongTermSpectraStore, SmoothingAveragesFiveBinsAndFewerAtTheEnds)
{
    LongTermSpectra::Curve peak;
    peak[0] = 30;
    peak[10] = 50;
    // Each bin averages a window of up to five bins: at bin 0 only bins 0 to 2 exist, (30 + 0 + 0)
    // / 3 = 10. The 50 at bin 10 adds 50 / 5 to every bin from 8 to 12.
    const LongTermSpectra::Curve smoothed = LongTermSpectra::smooth(peak);
    EXPECT_DOUBLE_EQ(smoothed[0], 10);  // bins 0..2
    EXPECT_DOUBLE_EQ(smoothed[8], 10);  // bins 6..10
    EXPECT_DOUBLE_EQ(smoothed[10], 10);
    // Bin 13 averages bins 11 to 15, which miss the peak.
    EXPECT_DOUBLE_EQ(smoothed[13], 0);
}

} // namespace
} // namespace tiravel
