// The sums of lagged products of overlapping windows, built from the blocks
// between window edges, against the plain window-by-window sum: frame
// series of the pitch and the harmonicity, windows with gaps between them,
// repeated starts and windows left out, up to both ends of the sound; the
// same bits on the baseline compilation.
#include "analysis/LaggedProducts.h"
#include "support/BaselineInstructions.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace tiravel {
namespace {

struct SeriesCase {
    std::string name;
    int length;
    int maxLag;
    std::vector<int> steps;  // between consecutive starts, repeated to the end of the sound
    int askEvery;            // windows asked for: every askEvery-th
};

// A sound of non-integer samples whose level falls 60 dB in the middle, so
// that the order of the additions shows.
std::vector<double> sound(std::size_t n)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> uniform(-1, 1);
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = uniform(random) * (i > n / 3 && i < n / 2 ? 1e-3 : 1.0);
    return x;
}

// The starts of the case's windows over a sound of `samples`, the last
// window ending at its end.
std::vector<std::int64_t> windowStarts(const SeriesCase& c, std::size_t samples)
{
    const auto lastStart = static_cast<std::int64_t>(samples) - c.length - c.maxLag;
    std::vector<std::int64_t> starts;
    for (std::int64_t s = 0, k = 0; s <= lastStart; s += c.steps[k++ % c.steps.size()])
        starts.push_back(s);
    if (starts.back() != lastStart)
        starts.push_back(lastStart);
    return starts;
}

class LaggedProductSeries : public testing::TestWithParam<SeriesCase> {};

TEST_P(LaggedProductSeries, EqualThePlainSumOfEveryWindowUpToBothEnds)
{
    const SeriesCase& c = GetParam();
    const std::vector<double> x = sound(3000);
    const std::vector<std::int64_t> starts = windowStarts(c, x.size());

    LaggedProductSums products;
    // The same object served a longer series with other lags before.
    const std::int64_t other[] = {0, 1, 2, 500, 900};
    products.prepare(x.data(), 700, 1200, other, 5);
    std::vector<double> sums(1201);
    products.sumsAt(500, sums.data());

    products.prepare(x.data(), c.length, c.maxLag, starts.data(), starts.size());
    for (std::size_t w = 0; w < starts.size(); ++w) {
        if (w % static_cast<std::size_t>(c.askEvery) != 0 && w + 1 != starts.size())
            continue;
        products.sumsAt(starts[w], sums.data());
        for (int lag = 0; lag <= c.maxLag; ++lag) {
            double plain = 0, magnitude = 0;
            for (int j = 0; j < c.length; ++j) {
                const double p = x[static_cast<std::size_t>(starts[w] + j)] * x[static_cast<std::size_t>(starts[w] + j + lag)];
                plain += p;
                magnitude += std::fabs(p);
            }
            ASSERT_NEAR(sums[static_cast<std::size_t>(lag)], plain, 1e-13 * magnitude)
                << "window " << w << " at " << starts[w] << ", lag " << lag;
        }
    }
}

// Every window's sums on the baseline compilation against the one the
// processor runs: the same bits, sixteen lags at a time and the rest.
TEST_P(LaggedProductSeries, AreTheSameBitsOnTheBaseline)
{
    const SeriesCase& c = GetParam();
    const std::vector<double> x = sound(3000);
    const std::vector<std::int64_t> starts = windowStarts(c, x.size());
    const auto lags = static_cast<std::size_t>(c.maxLag) + 1;
    const auto run = [&] {
        LaggedProductSums products;
        products.prepare(x.data(), c.length, c.maxLag, starts.data(), starts.size());
        std::vector<double> sums(starts.size() * lags);
        for (std::size_t w = 0; w < starts.size(); ++w)
            products.sumsAt(starts[w], sums.data() + w * lags);
        return sums;
    };
    const std::vector<double> processor = run();
    const std::vector<double> baseline = test::onBaseline(run);
    for (std::size_t k = 0; k < processor.size(); ++k)
        ASSERT_TRUE(test::sameBits(baseline[k], processor[k])) << "window " << k / lags << ", lag " << k % lags;
}

INSTANTIATE_TEST_SUITE_P(Windows, LaggedProductSeries,
    testing::Values(
        // 292-sample windows a quarter of a 75 Hz period apart at 22050 Hz.
        SeriesCase{"PitchFrames", 292, 292, {73, 74}, 1},
        // The same windows 10 ms apart.
        SeriesCase{"HarmonicityFrames", 292, 292, {220, 221}, 1},
        SeriesCase{"GapsBetweenWindows", 100, 40, {150}, 1},
        SeriesCase{"RepeatedStartsAndWindowsLeftOut", 60, 200, {0, 0, 7, 1, 30}, 3},
        SeriesCase{"OneSampleWindows", 1, 5, {1, 2}, 1}),
    test::namedBy([](const SeriesCase& c) { return c.name; }));

} // namespace
} // namespace tiravel
