// The short loops on four lanes against plain loops, for every length
// around the lanes and the eight-sample strides (empty, shorter than a
// lane, whole strides, strides and a remainder), at an unaligned start;
// the same bits on the baseline compilation.
#include "analysis/LaneLoops.h"
#include "support/BaselineInstructions.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace tiravel {
namespace {

struct LengthCase {
    std::int64_t n;
};

class LaneLoopLengths : public testing::TestWithParam<LengthCase> {};

// Numbers of both signs over six orders of magnitude, one sample past an
// aligned start.
std::vector<double> numbers(std::int64_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(-1, 1);
    std::vector<double> x(static_cast<std::size_t>(n) + 1);
    for (double& v : x)
        v = uniform(random) * std::pow(10.0, 3 * uniform(random));
    return x;
}

TEST_P(LaneLoopLengths, AgreeWithPlainLoops)
{
    const std::int64_t n = GetParam().n;
    const std::vector<double> xs = numbers(n, 1), ys = numbers(n, 2);
    const double* x = xs.data() + 1;
    const double* y = ys.data() + 1;

    double sum = 0, magnitude = 0, largest = 0, product = 0, productMagnitude = 0, energy = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        sum += x[i];
        magnitude += std::fabs(x[i]);
        largest = std::max(largest, std::fabs(x[i] - 0.25));
        product += x[i] * y[i];
        productMagnitude += std::fabs(x[i] * y[i]);
        energy += y[i] * y[i];
    }
    EXPECT_NEAR(sumOf(x, n), sum, 1e-14 * magnitude);
    EXPECT_EQ(largestDeviation(x, n, 0.25), largest);
    double gotProduct = -1, gotEnergy = -1;
    productAndEnergy(x, y, n, gotProduct, gotEnergy);
    EXPECT_NEAR(gotProduct, product, 1e-14 * productMagnitude);
    EXPECT_NEAR(gotEnergy, energy, 1e-14 * energy);

    std::vector<double> sums(xs.begin() + 1, xs.end());
    addTo(sums.data(), y, n);
    for (std::int64_t i = 0; i < n; ++i)
        ASSERT_EQ(sums[static_cast<std::size_t>(i)], x[i] + y[i]) << "sample " << i;
}

TEST_P(LaneLoopLengths, NormaliseEachLagAndGiveZeroWithoutEnergy)
{
    const std::int64_t n = GetParam().n;
    const std::vector<double> rs = numbers(n, 3);
    std::vector<double> energies = numbers(n, 4);
    for (double& e : energies)
        e = std::fabs(e);
    // A window without energy, at the end or in the last stride.
    if (n > 0)
        energies[static_cast<std::size_t>(n)] = 0.0;
    std::vector<double> r = rs;
    normaliseByEnergies(r.data() + 1, energies.data() + 1, 2.5, n);
    EXPECT_EQ(r[0], rs[0]) << "nothing before the first lag";
    for (std::int64_t i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double norm = std::sqrt(2.5 * energies[k]);
        ASSERT_EQ(r[k], norm > 0 ? rs[k] / norm : 0.0) << "lag " << i;
    }
}

// Every loop on the baseline compilation against the one the processor
// runs: the same bits at every length, a window without energy included.
TEST_P(LaneLoopLengths, GiveTheSameBitsOnTheBaseline)
{
    const std::int64_t n = GetParam().n;
    const std::vector<double> xs = numbers(n, 5), ys = numbers(n, 6);
    const double* x = xs.data() + 1;
    const double* y = ys.data() + 1;
    std::vector<double> energies(ys.begin() + 1, ys.end());
    for (double& e : energies)
        e = std::fabs(e);
    if (n > 0)
        energies.back() = 0.0;
    struct Results {
        double sum, largest, product, energy;
        std::vector<double> sums, normalised;
    };
    const auto run = [&] {
        Results r;
        r.sum = sumOf(x, n);
        r.largest = largestDeviation(x, n, 0.25);
        productAndEnergy(x, y, n, r.product, r.energy);
        r.sums.assign(x, x + n);
        addTo(r.sums.data(), y, n);
        r.normalised.assign(x, x + n);
        normaliseByEnergies(r.normalised.data(), energies.data(), 2.5, n);
        return r;
    };
    const Results processor = run();
    const Results baseline = test::onBaseline(run);
    EXPECT_TRUE(test::sameBits(baseline.sum, processor.sum));
    EXPECT_TRUE(test::sameBits(baseline.largest, processor.largest));
    EXPECT_TRUE(test::sameBits(baseline.product, processor.product));
    EXPECT_TRUE(test::sameBits(baseline.energy, processor.energy));
    for (std::size_t i = 0; i < processor.sums.size(); ++i) {
        ASSERT_TRUE(test::sameBits(baseline.sums[i], processor.sums[i])) << "sample " << i;
        ASSERT_TRUE(test::sameBits(baseline.normalised[i], processor.normalised[i])) << "lag " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, LaneLoopLengths,
    testing::Values(LengthCase{0}, LengthCase{1}, LengthCase{3}, LengthCase{4}, LengthCase{7}, LengthCase{8},
        LengthCase{9}, LengthCase{13}, LengthCase{16}, LengthCase{291}),
    test::namedBy([](const LengthCase& c) { return "Length" + std::to_string(c.n); }));

struct DeviationCase {
    std::string name;
    std::int64_t n;
    std::int64_t peakAt;  // where the largest deviation lies; -1 for none
    double peak;          // the value there
    double centre;
};

class LargestDeviation : public testing::TestWithParam<DeviationCase> {};

// The largest deviation wherever it lies among the running maxima (the
// first or the second group of four of an eight-value step, the last whole
// step, the remainder), below the centre as well as above, and zeros of
// either sign, which give a positive zero: against the plain loop, on both
// compilations.
TEST_P(LargestDeviation, FindsThePeakWhereverItLies)
{
    const DeviationCase& c = GetParam();
    std::vector<double> x(static_cast<std::size_t>(c.n));
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = c.peakAt < 0 ? (i % 2 == 0 ? -0.0 : 0.0) : c.centre + (i % 3 == 0 ? -0.5 : 0.25);
    if (c.peakAt >= 0)
        x[static_cast<std::size_t>(c.peakAt)] = c.peak;
    double plain = 0;
    for (double v : x)
        plain = std::max(plain, std::fabs(v - c.centre));

    const double processor = largestDeviation(x.data(), c.n, c.centre);
    EXPECT_TRUE(test::sameBits(processor, plain)) << processor << " instead of " << plain;
    EXPECT_FALSE(std::signbit(processor));
    EXPECT_TRUE(test::sameBits(test::onBaseline([&] { return largestDeviation(x.data(), c.n, c.centre); }), plain));
}

INSTANTIATE_TEST_SUITE_P(Peaks, LargestDeviation,
    testing::Values(DeviationCase{"BelowTheCentreInTheFirstFour", 19, 2, -3.0, 0.5},
        DeviationCase{"AboveTheCentreInTheSecondFour", 19, 5, 4.0, 0.5},
        DeviationCase{"InTheLastWholeStep", 19, 15, -7.0, 0.5},
        DeviationCase{"InTheRemainder", 19, 18, 9.0, 0.5},
        DeviationCase{"EveryValueFarBelowACentre", 24, 23, -1e6, 1e3},
        DeviationCase{"OnlyZerosOfBothSigns", 21, -1, 0.0, 0.0},
        DeviationCase{"NoValues", 0, -1, 0.0, 0.25}),
    test::namedBy([](const DeviationCase& c) { return c.name; }));

} // namespace
} // namespace tiravel
