// The sinc weights, computed on lanes with rotating tapers, against the
// formula evaluated directly in long double for each distance: fractions
// next to either sample and in between, depths below, at and around every
// multiple of the eight samples a stride takes, and past the 1024 whole
// offsets the loops read from a table. Then the interpolation that
// sums as it weighs, against those weights, and with its depth cut short
// by either end of the data. Both the same bits on the baseline compilation.
#include "analysis/SincInterpolation.h"
#include "support/BaselineInstructions.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace tiravel {
namespace {

// sin(pi d) / (pi d) * (1 + cos(pi d / width)) / 2 for the sample at
// distance d, the taper reaching zero at distance `width`; sin(pi d) is
// given, as +-sin(pi fraction), exact where pi d itself would round.
long double directWeight(long double sinPiD, long double d, long double width)
{
    const long double pi = std::numbers::pi_v<long double>;
    return sinPiD / (pi * d) * 0.5L * (1.0L + std::cos(pi * d / width));
}

// The weights of the samples midLeft - depth + 1 .. midLeft + depth.
std::vector<long double> directWeights(double fraction, int depth)
{
    const long double pi = std::numbers::pi_v<long double>;
    const long double f = fraction;
    const long double sinPiF = std::sin(pi * (f < 0.5L ? f : 1.0L - f));
    std::vector<long double> w(2 * static_cast<std::size_t>(depth));
    for (int j = 0; j < depth; ++j) {
        const long double sinPiD = j % 2 == 0 ? sinPiF : -sinPiF;
        w[static_cast<std::size_t>(depth - 1 - j)] = directWeight(sinPiD, f + j, f + depth);
        w[static_cast<std::size_t>(depth + j)] = directWeight(sinPiD, 1.0L - f + j, depth + 1.0L - f);
    }
    return w;
}

struct WeightsCase {
    double fraction;
    const char* name;
};

class SincWeights : public testing::TestWithParam<WeightsCase> {};

TEST_P(SincWeights, EqualTheFormulaAtEveryDistanceForEveryDepth)
{
    const double fraction = GetParam().fraction;
    for (int depth : {2, 3, 7, 8, 9, 15, 16, 17, 30, 50, 70, 301, 700, 1021, 1025, 1100}) {
        std::vector<double> w(2 * static_cast<std::size_t>(depth), 99.0);
        sincWeights(fraction, depth, w.data());
        const std::vector<long double> expected = directWeights(fraction, depth);
        for (std::size_t k = 0; k < w.size(); ++k) {
            // Absolute: the weights of the far samples are small differences.
            ASSERT_NEAR(w[k], static_cast<double>(expected[k]), 1e-15)
                << "depth " << depth << ", sample " << k;
            // Relative where the weight matters: the two nearest samples.
            if (k + 1 == static_cast<std::size_t>(depth) || k == static_cast<std::size_t>(depth)) {
                ASSERT_NEAR(w[k], static_cast<double>(expected[k]), 2e-15 * std::fabs(static_cast<double>(expected[k])))
                    << "depth " << depth << ", sample " << k;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fractions, SincWeights,
    testing::Values(WeightsCase{1e-12, "NextToTheLeftSample"}, WeightsCase{1e-6, "JustPastTheLeftSample"},
        WeightsCase{0.25, "AQuarter"}, WeightsCase{0.5, "Halfway"}, WeightsCase{0.7316, "ThreeQuartersOff"},
        WeightsCase{1 - 1e-6, "JustShortOfTheRightSample"}, WeightsCase{1 - 1e-12, "NextToTheRightSample"}),
    test::namedBy([](const WeightsCase& c) { return c.name; }));

std::vector<double> noise(std::size_t n)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> uniform(-1, 1);
    std::vector<double> y(n);
    for (double& v : y)
        v = uniform(random);
    return y;
}

// The weights, and the interpolation that sums as it weighs, on the
// baseline compilation against the one the processor runs: the same bits
// at every depth, strides and remainders alike.
TEST_P(SincWeights, AreTheSameBitsOnTheBaseline)
{
    const double fraction = GetParam().fraction;
    const std::vector<double> y = noise(1600);
    for (int depth : {2, 3, 7, 8, 9, 15, 16, 17, 70, 700, 1100}) {
        const auto run = [&] {
            std::vector<double> w(2 * static_cast<std::size_t>(depth) + 1);
            sincWeights(fraction, depth, w.data());
            w.back() = interpolateSinc(y.data(), 0, 1599, 800 + fraction, depth);
            return w;
        };
        const std::vector<double> processor = run();
        const std::vector<double> baseline = test::onBaseline(run);
        for (std::size_t k = 0; k < processor.size(); ++k)
            ASSERT_TRUE(test::sameBits(baseline[k], processor[k])) << "depth " << depth << ", weight " << k;
    }
}

// sum of y[midLeft - depth + 1 + k] * w[k], and of the magnitudes.
void weightedSum(const std::vector<double>& y, std::int64_t midLeft, double fraction, int depth, double& sum,
    double& magnitude)
{
    std::vector<double> w(2 * static_cast<std::size_t>(depth));
    sincWeights(fraction, depth, w.data());
    sum = magnitude = 0;
    for (std::size_t k = 0; k < w.size(); ++k) {
        const double term = y[static_cast<std::size_t>(midLeft - depth + 1) + k] * w[k];
        sum += term;
        magnitude += std::fabs(term);
    }
}

TEST(SincInterpolation, SumsWhatTheWeightsGiveAndShrinksItsDepthAtTheEnds)
{
    const std::vector<double> y = noise(1000);
    const std::int64_t last = 999;
    struct Point {
        double x;
        int depth;  // what the data leave of the depth asked around x
    };
    // In the middle; 2 and 3 samples from the start; 9 from the end (a
    // stride and one); 17 from the end for depth 700.
    for (const Point p : {Point{500.37, 70}, Point{1.5, 2}, Point{2.999, 3}, Point{990.2, 9}, Point{982.61, 17}}) {
        const int asked = p.depth == 17 ? 700 : 70;
        const auto midLeft = static_cast<std::int64_t>(std::floor(p.x));
        double expected = 0, magnitude = 0;
        weightedSum(y, midLeft, p.x - static_cast<double>(midLeft), p.depth, expected, magnitude);
        EXPECT_NEAR(interpolateSinc(y.data(), 0, last, p.x, asked), expected, 1e-14 * magnitude) << "at " << p.x;
    }
    // Between the first two samples only a straight line fits.
    EXPECT_DOUBLE_EQ(interpolateSinc(y.data(), 0, last, 0.25, 70), y[0] + 0.25 * (y[1] - y[0]));
    // On a sample, that sample.
    EXPECT_EQ(interpolateSinc(y.data(), 0, last, 321.0, 70), y[321]);
}

} // namespace
} // namespace tiravel
