// The power spectrum of the real transform against a plain DFT, at lengths
// that take each of its paths (the short transforms done one point at a
// time, the radix-2 last stage of odd powers of two, the four-wide stages),
// and single bins of a transform as long as the anti-aliasing filter's,
// whose stages read their twiddles from far apart; the power spectrum and
// the spectrum as separate parts against the forward transform and the
// baseline instructions, bit for bit.
#include "analysis/RealFourierPlan.h"
#include "support/BaselineInstructions.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace tiravel {
namespace {

std::vector<double> randomSamples(std::size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(-1, 1);
    std::vector<double> x(n);
    for (double& v : x)
        v = uniform(random);
    return x;
}

// |X(k)|^2 summed plainly, in long double.
double plainPower(const std::vector<double>& x, std::size_t k)
{
    long double re = 0, im = 0;
    const std::size_t n = x.size();
    for (std::size_t j = 0; j < n; ++j) {
        const long double angle = -2 * std::numbers::pi_v<long double> * static_cast<long double>((j * k) % n)
            / static_cast<long double>(n);
        re += x[j] * std::cos(angle);
        im += x[j] * std::sin(angle);
    }
    return static_cast<double>(re * re + im * im);
}

class PowerSpectrum : public testing::TestWithParam<std::size_t> {};

TEST_P(PowerSpectrum, MatchesAPlainDftAndLeavesTheSamples)
{
    const std::size_t n = GetParam();
    RealFourierPlan plan;
    plan.prepare(2 * n); // prepared for another length first
    plan.prepare(n);
    const std::vector<double> x = randomSamples(n, static_cast<unsigned>(n));
    std::vector<double> samples = x;
    std::vector<double> power(n / 2 + 1, -1.0);
    plan.powerSpectrum(samples.data(), power.data());
    EXPECT_EQ(samples, x);
    for (std::size_t k = 0; k <= n / 2; ++k)
        EXPECT_NEAR(power[k], plainPower(x, k), 1e-10 * static_cast<double>(n)) << "bin " << k;
}

INSTANTIATE_TEST_SUITE_P(Lengths, PowerSpectrum, testing::Values(4, 8, 16, 32, 64, 128, 1024, 2048),
    test::namedBy([](std::size_t n) { return "Points" + std::to_string(n); }));

struct BitsCase {
    std::string name;
    std::size_t n;
};

// A plan prepared for the case's length, random samples and their packed
// forward transform.
class TransformOfLength : public testing::TestWithParam<BitsCase> {
protected:
    void transform(unsigned seed)
    {
        n = GetParam().n;
        plan.prepare(n);
        x = randomSamples(n, seed);
        packed = x;
        plan.forward(packed.data());
    }
    std::size_t n = 0;
    RealFourierPlan plan;
    std::vector<double> x, packed;
};

class PowerSpectrumBits : public TransformOfLength {};

// Where the last radix-2 stage runs in the same pass as the untangling
// (with AVX2), each power must still be the squared magnitude of the
// forward transform's bin, and the baseline's, bit for bit: a wrong
// pairing of the quarter points or a wrong twiddle shows at once, and so
// does the bin at n/4 that is its own mirror.
TEST_P(PowerSpectrumBits, EqualsTheForwardTransformSquaredAndTheBaseline)
{
    transform(5);
    std::vector<double> power(n / 2 + 1, -1.0), baseline(n / 2 + 1, -2.0);
    plan.powerSpectrum(x.data(), power.data());
    test::onBaseline([&] { plan.powerSpectrum(x.data(), baseline.data()); });
    EXPECT_EQ(power[0], packed[0] * packed[0]);
    EXPECT_EQ(power[n / 2], packed[1] * packed[1]);
    for (std::size_t k = 1; k < n / 2; ++k) {
        const double re = packed[2 * k], im = packed[2 * k + 1];
        ASSERT_EQ(power[k], re * re + im * im) << "bin " << k;
    }
    for (std::size_t k = 0; k <= n / 2; ++k)
        ASSERT_EQ(std::bit_cast<std::uint64_t>(power[k]), std::bit_cast<std::uint64_t>(baseline[k])) << "bin " << k;
}

INSTANTIATE_TEST_SUITE_P(Lengths, PowerSpectrumBits,
    testing::Values(BitsCase {"ShortestMergedLastStage", 64}, BitsCase {"NoLastRadix2Stage", 128},
        BitsCase {"MergedLastStageBelowAFrame", 256}, BitsCase {"CepstrumFrame", 1024},
        BitsCase {"MergedLastStageLong", 1 << 15}, BitsCase {"ShortOnePointAtATime", 16}),
    test::namedBy([](const BitsCase& c) { return c.name; }));

class SplitSpectrum : public TransformOfLength {};

// The spectrum as real and imaginary parts must be the packed forward
// transform's values bit for bit, in both versions, with the two real bins
// at the ends and the samples left as they were: a wrong mirror index or a
// bin written by the wrong half shows at once.
TEST_P(SplitSpectrum, EqualsThePackedForwardTransformInBothVersions)
{
    transform(21);
    for (const bool onBaseline : {false, true}) {
        std::vector<double> samples = x;
        std::vector<double> re(n / 2 + 1, -1.0), im(n / 2 + 1, -1.0);
        const auto split = [&] { plan.forwardSplit(samples.data(), re.data(), im.data()); };
        if (onBaseline)
            test::onBaseline(split);
        else
            split();
        const char* version = onBaseline ? "baseline" : "best";
        EXPECT_EQ(samples, x) << version;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(re[0]), std::bit_cast<std::uint64_t>(packed[0])) << version;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(re[n / 2]), std::bit_cast<std::uint64_t>(packed[1])) << version;
        EXPECT_EQ(im[0], 0.0) << version;
        EXPECT_EQ(im[n / 2], 0.0) << version;
        for (std::size_t k = 1; k < n / 2; ++k) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(re[k]), std::bit_cast<std::uint64_t>(packed[2 * k]))
                << version << " bin " << k;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(im[k]), std::bit_cast<std::uint64_t>(packed[2 * k + 1]))
                << version << " bin " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, SplitSpectrum,
    testing::Values(BitsCase {"ShortestOnePointAtATime", 4}, BitsCase {"ShortWithARadix2Stage", 8},
        BitsCase {"FourWideFromSixteen", 16}, BitsCase {"CosineTransformOfACepstrumFrame", 512},
        BitsCase {"CepstrumFrame", 1024}, BitsCase {"Long", 1 << 15}),
    test::namedBy([](const BitsCase& c) { return c.name; }));

class LongTransform : public TransformOfLength {};

TEST_P(LongTransform, MatchesPlainBinsAndInverts)
{
    transform(9);
    std::vector<double> power(n / 2 + 1);
    plan.powerSpectrum(x.data(), power.data());
    for (std::size_t k : {std::size_t {1}, std::size_t {2}, std::size_t {3}, std::size_t {1000}, n / 8 + 1, n / 4 - 1,
             n / 4, n / 2 - 1}) {
        const double re = packed[2 * k], im = packed[2 * k + 1];
        const double expected = plainPower(x, k);
        EXPECT_NEAR(re * re + im * im, expected, 1e-9 * expected + 1e-6) << "bin " << k;
        EXPECT_NEAR(power[k], expected, 1e-9 * expected + 1e-6) << "bin " << k;
    }
    EXPECT_NEAR(power[0], packed[0] * packed[0], 1e-9 * power[0]);
    EXPECT_NEAR(power[n / 2], packed[1] * packed[1], 1e-9 * power[n / 2] + 1e-6);
    plan.inverse(packed.data());
    double worst = 0;
    for (std::size_t j = 0; j < n; ++j)
        worst = std::max(worst, std::fabs(packed[j] / static_cast<double>(n) - x[j]));
    EXPECT_LT(worst, 1e-12);
}

// Their stages two by two in one pass, with a radix-2 or a radix-4 stage
// left over at the end, or none.
INSTANTIATE_TEST_SUITE_P(Lengths, LongTransform,
    testing::Values(BitsCase {"PairedStagesThenRadix4AndRadix2", 1 << 18},
        BitsCase {"PairedStagesOnlyAsTheFilters", 1 << 19}, BitsCase {"PairedStagesThenRadix4", 1 << 17}),
    test::namedBy([](const BitsCase& c) { return c.name; }));

} // namespace
} // namespace tiravel
