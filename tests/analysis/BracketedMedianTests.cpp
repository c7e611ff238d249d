// The median of a series of arrays through a bracket around the last
// median, against a full selection of the same values: drifting series,
// jumps that leave the bracket, spreads that shrink or grow under it, ties,
// middle ranks in a gap between clusters, and counts odd, even, tiny and
// long; with AVX2 and with the baseline instructions.
#include "analysis/BracketedMedian.h"
#include "support/BaselineInstructions.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tiravel {
namespace {

double sortedMedian(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct SeriesCase {
    std::string name;
    std::size_t count;
    double drift;      // of the centre, per array
    double jumpEvery;  // arrays between jumps of 100 spreads; 0 none
    bool roundedToTies;
    double spreadGrowth = 1.0; // of the values' spread, per array
    double gap = 0;            // between the values below the centre and those above, in spreads
};

class MedianSeries : public testing::TestWithParam<SeriesCase> {};

// Both the AVX2 and the baseline versions, each through its own series.
TEST_P(MedianSeries, EqualsAFullSelectionOfEveryArray)
{
    const SeriesCase& c = GetParam();
    for (const bool onBaseline : {false, true}) {
        std::mt19937 random(17);
        std::normal_distribution<double> spread(0, 1);
        BracketedMedian median;
        double centre = 0;
        double width = 1;
        for (int a = 0; a < 300; ++a) {
            centre += c.drift;
            width *= c.spreadGrowth;
            if (c.jumpEvery > 0 && a % static_cast<int>(c.jumpEvery) == 0)
                centre += 100;
            std::vector<double> values(c.count);
            for (double& v : values) {
                const double deviation = spread(random);
                const double shifted = deviation + (deviation < 0 ? -c.gap : c.gap);
                v = c.roundedToTies ? std::round(centre + 3 * deviation) : centre + width * shifted;
            }
            const double expected = sortedMedian(values);
            const auto select = [&] { return median(values.data(), values.size()); };
            const double got = onBaseline ? test::onBaseline(select) : select();
            EXPECT_EQ(got, expected) << "array " << a << (onBaseline ? " on the baseline" : "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Arrays, MedianSeries,
    testing::Values(SeriesCase {"SlopesOfAFrameEven", 256, 0.01, 0, false},
        SeriesCase {"ResidualsOfAFrameEven", 512, 0.01, 0, false}, SeriesCase {"OddCount", 511, 0.05, 0, false},
        SeriesCase {"JumpsOutOfTheBracket", 512, 0.0, 7, false}, SeriesCase {"FastDrift", 256, 2.0, 0, false},
        SeriesCase {"ManyTies", 256, 0.3, 0, true}, SeriesCase {"OneValue", 1, 0.5, 0, false},
        SeriesCase {"TwoValues", 2, 0.5, 0, false},
        // The bracket left holding nearly every value, or nearly none.
        SeriesCase {"SpreadShrinking", 512, 0.0, 0, false, 0.9}, SeriesCase {"SpreadGrowing", 512, 0.0, 0, false, 1.1},
        SeriesCase {"CountsBetweenBlocks", 13, 0.05, 0, false, 1.01},
        // Every value the same: every rank ties.
        SeriesCase {"AllEqual", 512, 0.0, 0, false, 0.0},
        // Two clusters with the middle ranks at their inner edges: values
        // spread evenly over a bracket would put them far from there.
        SeriesCase {"MiddleInAGapBetweenTwoClusters", 512, 0.002, 0, false, 1.0, 2.0},
        SeriesCase {"OddCountAcrossAGap", 255, 0.01, 0, false, 1.0, 0.5},
        // More values than the blocks of one pass of the gathering.
        SeriesCase {"LongerThanOnePassOfBlocks", 1500, 0.01, 0, false}),
    test::namedBy([](const SeriesCase& c) { return c.name; }));

} // namespace
} // namespace tiravel
