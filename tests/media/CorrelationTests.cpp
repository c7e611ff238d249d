/*
 * Checks how two columns of the statistics table are correlated, using one hand-built seven-row
 * table whose expected coefficient is worked out in the comment above knownTable. correlate takes
 * the table, two correlation item numbers and optional offsets for x and y, and returns the points
 * it kept with their means, deviations and coefficient. writeCorrelationMatrix writes the
 * coefficient of every pair of items to a tab-separated file and returns false when the file
 * cannot be opened. The scale and item-name helpers are checked against fixed entries.
 */
#include "media/Correlation.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace tiravel {
namespace {

// Attack 1..5 against pitch instability 2, 4, 5, 4, 5: r = 1.2 / sqrt(2 x 1.2) =
// 0.7746 (covariance 1.2, variances 2 and 1.2). A sixth row without a pitch
// value and a seventh with a dash are left out.
StatisticsTable knownTable()
{
    StatisticsTable table;
    // Seven file names give seven rows, and the fill loop below walks table.rows.size(). The first
    // test expects the first point's label to read "alpha_", taken from "alpha_one.wav".
    table.reset(Language::French, {"alpha_one.wav", "b.wav", "c.wav", "d.wav", "e.wav", "f.wav", "g.wav"});
    const char* attack[] = {"1.00", "2.00", "3.00", "4.00", "5.00", "2.00", "3.00"};
    // The empty cell and the dash are the two forms correlate must skip, so only rows 0 to 4 make
    // pairs.
    const char* pitch[] = {"2.00", "4.00", "5.00", "4.00", "5.00", "", "-"};
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        table.rows[i][StatColumn::Attack] = attack[i];
        table.rows[i][StatColumn::PitchInstability] = pitch[i];
    }
    return table;
}

// These are correlation item numbers, not StatColumn indices. Item 9 maps to
// StatColumn::AutoEvaluation, as the last test checks, and knownTable never fills it.
constexpr int kAttack = 0, kPitch = 1, kAutoEvaluation = 9;
// 1.2 / sqrt(2.4) = sqrt(0.6).
constexpr double kKnownCoefficient = 0.7745966692414834;

TEST(Correlation, KnownCoefficientMeansAndDeviations)
{
    const CorrelationResult r = correlate(knownTable(), kAttack, kPitch);
    ASSERT_EQ(r.points.size(), 5u);
    EXPECT_EQ(r.points[0].label, "alpha_");
    EXPECT_DOUBLE_EQ(r.meanX, 3.0);
    EXPECT_DOUBLE_EQ(r.meanY, 4.0);
    // The deviations divide by the pair count, not count minus one. Attack deviates by -2..2 from
    // 3, and squares summing to 10 over 5 pairs give 2. Pitch deviates 2, 0, 1, 0, 1 from 4, and
    // squares summing to 6 over 5 give 1.2.
    EXPECT_NEAR(r.deviationX, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(r.deviationY, std::sqrt(1.2), 1e-12);
    EXPECT_NEAR(r.coefficient, kKnownCoefficient, 1e-12);
}

TEST(Correlation, OffsetsMoveTheMeansNotTheCoefficient)
{
    // 0.5 is added to every x and -1.0 to every y. The means become 3.5 and 3.0 and the first x
    // goes from 1.0 to 1.5, while deviations and covariance, and so the coefficient, stay the
    // same.
    const CorrelationResult r = correlate(knownTable(), kAttack, kPitch, 0.5, -1.0);
    EXPECT_DOUBLE_EQ(r.meanX, 3.5);
    EXPECT_DOUBLE_EQ(r.meanY, 3.0);
    EXPECT_DOUBLE_EQ(r.points[0].x, 1.5);
    EXPECT_NEAR(r.coefficient, kKnownCoefficient, 1e-12);
}

TEST(Correlation, AColumnWithItselfIsOne)
{
    EXPECT_NEAR(correlate(knownTable(), kAttack, kAttack).coefficient, 1.0, 1e-12);
    EXPECT_NEAR(correlate(knownTable(), kPitch, kPitch).coefficient, 1.0, 1e-12);
}

TEST(Correlation, NoPairOrNoSpreadHasNoCoefficient)
{
    // No row fills item 9, so there is no pair at all.
    EXPECT_TRUE(std::isnan(correlate(knownTable(), kAttack, kAutoEvaluation).coefficient));
    StatisticsTable flat = knownTable();
    for (StatisticsRow& row : flat.rows)
        row[StatColumn::Attack] = "1.00";
    // Every attack cell is 1.00, so the x deviation is zero and the coefficient would divide by
    // zero; it comes back as NaN instead.
    EXPECT_TRUE(std::isnan(correlate(flat, kAttack, kPitch).coefficient));
}

TEST(CorrelationMatrix, FileHoldsTheCountTheNamesAndEachCoefficient)
{
    test::TempFolder folder;
    const auto file = folder.path("matrix.txt");
    ASSERT_TRUE(writeCorrelationMatrix(knownTable(), Language::French, file));
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    // The count is the table's seven rows, not the five usable pairs. Each of the ten item names
    // is followed by a tab, including the last.
    EXPECT_EQ(line, "Correlation 7 files\tAttaque\tInstabilité hauteur\tInstabilité Amplitude\tBruit/Signal\t"
                    "Pauvreté harmonique\tInstab haut 1s\tInstab ampl 1s\tBruit/Signal 1s\tPauvreté harm 1s\t"
                    "Autoévaluation\t");
    std::getline(in, line);
    // Each row gives the item's name, then ten coefficients to three decimals (0.7746 shows as
    // 0.775), with a dash where no pair exists.
    EXPECT_EQ(line, "Attaque\t1.000\t0.775\t-\t-\t-\t-\t-\t-\t-\t-");
    std::getline(in, line);
    EXPECT_EQ(line, "Instabilité hauteur\t0.775\t1.000\t-\t-\t-\t-\t-\t-\t-\t-");
    int more = 0;
    while (std::getline(in, line))
        ++more;
    // Two rows read above plus eight more make one row per item, ten in all.
    EXPECT_EQ(more, 8);
}

TEST(CorrelationMatrix, FileThatCannotBeCreatedWritesNothing)
{
    test::TempFolder folder;
    // The "none" subfolder does not exist, so the file cannot be created and the call returns
    // false.
    EXPECT_FALSE(writeCorrelationMatrix(knownTable(), Language::English, folder.path("none/matrix.txt")));
}

TEST(CorrelationChoices, ScalesAndItemNames)
{
    // Scale index 0 reads "de 0 à 2" and index 4 "de 0 à 50". The table entries also carry the
    // maximum and grid step checked below.
    EXPECT_EQ(correlationScaleName(0, Language::French), "de 0 à 2");
    EXPECT_EQ(correlationScaleName(4, Language::French), "de 0 à 50");
    EXPECT_EQ(kCorrelationScaleTable[2].maximum, 10);
    EXPECT_EQ(kCorrelationScaleTable[4].gridStep, 5);
    EXPECT_EQ(correlationColumn(kAutoEvaluation), StatColumn::AutoEvaluation);
    EXPECT_EQ(correlationItemName(5, Language::French), "Instab haut 1s");
}

} // namespace
} // namespace tiravel
