// The logarithm of arrays against std::log on the inputs where a reduction
// to a mantissa and an exponent goes wrong: subnormals, the extremes of the
// doubles, exact powers of two, values next to 1 (where the result is tiny
// and a lost term shows), the edges of the reduced range around sqrt(2);
// the special values; lengths that leave a remainder to the vector loop;
// and the same bits from the AVX2 and the baseline versions.
#include "analysis/VectorLog.h"
#include "support/BaselineInstructions.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace tiravel {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Distance in units in the last place between two finite doubles of the
// same sign.
std::int64_t ulpsApart(double a, double b)
{
    const auto ia = std::bit_cast<std::int64_t>(a), ib = std::bit_cast<std::int64_t>(b);
    return ia > ib ? ia - ib : ib - ia;
}

std::vector<double> logsOf(std::vector<double> x)
{
    naturalLogs(x.data(), x.data(), x.size());
    return x;
}

struct HardInputs {
    std::string name;
    std::vector<double> values;
};

class LogOfHardInputs : public testing::TestWithParam<HardInputs> {};

// Alone, and among normal values (as the voice measures' arrays are), in
// case one path of the logarithm is right and the other not.
TEST_P(LogOfHardInputs, WithinOneUnitInTheLastPlaceOfStdLog)
{
    const std::vector<double>& values = GetParam().values;
    std::vector<double> mixed(37, 0.75);
    mixed.insert(mixed.begin() + 5, values.begin(), values.end());
    for (const std::vector<double>& inputs : {values, mixed}) {
        const std::vector<double> got = logsOf(inputs);
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const double expected = std::log(inputs[i]);
            if (expected == 0.0)
                EXPECT_EQ(got[i], 0.0) << "ln " << inputs[i];
            else
                EXPECT_LE(ulpsApart(got[i], expected), 1) << "ln " << inputs[i] << " = " << got[i];
        }
    }
}

std::vector<double> neighbours(double x)
{
    return {std::nextafter(std::nextafter(x, 0.0), 0.0), std::nextafter(x, 0.0), x, std::nextafter(x, kInfinity),
        std::nextafter(std::nextafter(x, kInfinity), kInfinity)};
}

INSTANTIATE_TEST_SUITE_P(Inputs, LogOfHardInputs,
    testing::Values(HardInputs {"Subnormals", {4.9406564584124654e-324, 1e-320, 1e-310, 2.2250738585072009e-308}},
        HardInputs {"SmallestNormalsAndTheVoiceMeasuresFloors",
            {std::numeric_limits<double>::min(), 2.2250738585072019e-308, 1e-300, 1e-30}},
        HardInputs {"PowersOfTwo", {0x1p-1022, 0x1p-600, 0x1p-1, 1.0, 2.0, 1024.0, 0x1p600, 0x1p1023}},
        HardInputs {"NextToOne",
            {std::nextafter(1.0, 0.0), std::nextafter(1.0, 2.0), 1 - 1e-12, 1 + 1e-12, 1 - 1e-6, 1 + 1e-6, 0.999,
                1.001}},
        HardInputs {"AroundHalfTheSquareRootOfTwo", neighbours(std::numbers::sqrt2 / 2)},
        HardInputs {"AroundTheSquareRootOfTwo", neighbours(std::numbers::sqrt2)},
        HardInputs {"Largest", {std::numeric_limits<double>::max(), 1e300, 1e20}}),
    test::namedBy([](const HardInputs& c) { return c.name; }));

TEST(VectorLog, SpecialValuesAmongNormalOnes)
{
    const std::vector<double> got
        = logsOf({3.0, 0.0, -0.0, kInfinity, -1.0, -kInfinity, std::numeric_limits<double>::quiet_NaN(), 3.0});
    EXPECT_EQ(got[1], -kInfinity);
    EXPECT_EQ(got[2], -kInfinity);
    EXPECT_EQ(got[3], kInfinity);
    EXPECT_TRUE(std::isnan(got[4]));
    EXPECT_TRUE(std::isnan(got[5]));
    EXPECT_TRUE(std::isnan(got[6]));
    EXPECT_EQ(got[0], got[7]);
    EXPECT_LE(ulpsApart(got[0], std::log(3.0)), 1);
}

// Lengths around the vector widths, into a separate array and in place,
// over the span of the power spectra the cepstrum takes the logarithm of.
TEST(VectorLog, EveryLengthIntoAnotherArrayAndInPlace)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> exponent(-690, 50);
    for (std::size_t n : {0u, 1u, 3u, 4u, 7u, 9u, 513u}) {
        std::vector<double> x(n);
        for (double& v : x)
            v = std::exp(exponent(random));
        std::vector<double> apart(n, -1.0);
        naturalLogs(x.data(), apart.data(), n);
        const std::vector<double> inPlace = logsOf(x);
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_LE(ulpsApart(apart[i], std::log(x[i])), 1) << "n " << n << ", i " << i;
            EXPECT_EQ(inPlace[i], apart[i]) << "n " << n << ", i " << i;
        }
    }
}

TEST(VectorLog, TheBaselineVersionGivesTheSameBits)
{
    std::mt19937_64 random(5);
    std::vector<double> x(4099);
    for (double& v : x)
        v = std::bit_cast<double>(random() >> 1); // every positive double, subnormals and NaN included
    x[100] = 0.0;
    std::vector<double> best(x.size()), baseline(x.size());
    naturalLogs(x.data(), best.data(), x.size());
    test::onBaseline([&] { naturalLogs(x.data(), baseline.data(), x.size()); });
    for (std::size_t i = 0; i < x.size(); ++i) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(best[i]), std::bit_cast<std::uint64_t>(baseline[i])) << "ln " << x[i];
    }
}

} // namespace
} // namespace tiravel
