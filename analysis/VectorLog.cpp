#include "VectorLog.h"

#include "Lanes.h"
#include "Vectorised.h"

#include <bit>
#include <cstdint>
#include <limits>


namespace tiravel {

namespace {

// ln 2 in two parts: the high part has its last 32 bits zero, so k ln2Hi is
// exact for every exponent k.
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
// 2 atanh(s) = 2s + s^3 (Lg1 + Lg2 s^2 + ...), minimax on the reduced range.
constexpr double kLg1 = 6.666666666666735130e-01;
constexpr double kLg2 = 3.999999999940941908e-01;
constexpr double kLg3 = 2.857142874366239149e-01;
constexpr double kLg4 = 2.222219843214978396e-01;
constexpr double kLg5 = 1.818357216161805012e-01;
constexpr double kLg6 = 1.531383769920937332e-01;
constexpr double kLg7 = 1.479819860511658591e-01;

constexpr double kSmallestNormal = std::numeric_limits<double>::min();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Bits of sqrt(2)/2 rounded down in its high word: adding the difference to
// 1.0 carries into the exponent exactly when m >= sqrt(2).
constexpr std::uint64_t kLowMantissa = 0x3fe6a09e00000000;
constexpr std::uint64_t kOffset = 0x3ff0000000000000 - kLowMantissa;
constexpr std::uint64_t kMantissaMask = 0x000fffffffffffff;
// 2^52 as bits: an integer below 2^52 put into its mantissa reads as 2^52 + i.
constexpr std::uint64_t kTwoTo52Bits = 0x4330000000000000;
constexpr double kTwoTo52 = 4503599627370496.0;

// The logarithm of 2^-shift x, x positive, normal and finite.
[[gnu::always_inline]] inline double logOfNormal(double x, double shift = 0.0)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x) + kOffset;
    const double exponent = std::bit_cast<double>(kTwoTo52Bits | (bits >> 52)) - (kTwoTo52 + 1023.0) - shift;
    const double m = std::bit_cast<double>((bits & kMantissaMask) + kLowMantissa);
    const double f = m - 1.0;
    const double halfSquare = 0.5 * f * f;
    const double s = f / (2.0 + f);
    const double z = s * s;
    const double w = z * z;
    const double t1 = w * (kLg2 + w * (kLg4 + w * kLg6));
    const double t2 = z * (kLg1 + w * (kLg3 + w * (kLg5 + w * kLg7)));
    const double r = t2 + t1;
    return s * (halfSquare + r) + exponent * kLn2Lo - halfSquare + f + exponent * kLn2Hi;
}

// The logarithm of any x: subnormals times 2^54 into the normal range (54
// off the exponent) and the special values. The same operations as
// logOfNormal for a normal x, so the same result.
[[gnu::always_inline]] inline double logOf(double x)
{
    const bool subnormal = x < kSmallestNormal;
    const double scaled = x * (subnormal ? 0x1p54 : 1.0);
    double y = logOfNormal(scaled, subnormal ? 54.0 : 0.0);
    y = x == kInfinity ? kInfinity : y;
    y = x == 0.0 ? -kInfinity : y;
    return x >= 0.0 ? y : kNaN;
}

// Whether every x[i] is positive, normal and finite: four at a time without
// branches with Wide, one at a time otherwise.
template <bool Wide>
[[gnu::always_inline]] inline bool allNormal(const double* x, std::size_t n)
{
    constexpr double largest = std::numeric_limits<double>::max();
    const Lanes low = {kSmallestNormal, kSmallestNormal, kSmallestNormal, kSmallestNormal};
    const Lanes high = {largest, largest, largest, largest};
    LaneMasks outside = {};
    std::size_t i = 0;
    for (; Wide && i + 4 <= n; i += 4) {
        const Lanes v = loadLanes(x + i);
        outside |= ~((v >= low) & (v <= high));
    }
    bool normal = (outside[0] | outside[1] | outside[2] | outside[3]) == 0;
    for (; i < n; ++i)
        normal = normal && x[i] >= kSmallestNormal && x[i] <= largest;
    return normal;
}

// The special cases cost a third of the time: arrays without them (those
// of the voice measures) go without.
template <bool Wide>
[[gnu::always_inline]] inline void logsOf(const double* x, double* y, std::size_t n)
{
    if (allNormal<Wide>(x, n)) {
        for (std::size_t i = 0; i < n; ++i)
            y[i] = logOfNormal(x[i]);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            y[i] = logOf(x[i]);
    }
}

} // namespace

void naturalLogs(const double* x, double* y, std::size_t n)
{
    runVectorisedWide([&](auto wide) __attribute__((always_inline)) { logsOf<decltype(wide)::value>(x, y, n); });
}

} // namespace tiravel
