#include "VectorLog.h"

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

[[gnu::always_inline]] inline double logOf(double x)
{
    // Subnormals: times 2^54 into the normal range, 54 off the exponent.
    const bool subnormal = x < kSmallestNormal;
    const double scaled = x * (subnormal ? 0x1p54 : 1.0);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(scaled) + kOffset;
    const double exponent = std::bit_cast<double>(kTwoTo52Bits | (bits >> 52)) - (kTwoTo52 + 1023.0)
        - (subnormal ? 54.0 : 0.0);
    const double m = std::bit_cast<double>((bits & kMantissaMask) + kLowMantissa);
    const double f = m - 1.0;
    const double halfSquare = 0.5 * f * f;
    const double s = f / (2.0 + f);
    const double z = s * s;
    const double w = z * z;
    const double t1 = w * (kLg2 + w * (kLg4 + w * kLg6));
    const double t2 = z * (kLg1 + w * (kLg3 + w * (kLg5 + w * kLg7)));
    const double r = t2 + t1;
    double y = s * (halfSquare + r) + exponent * kLn2Lo - halfSquare + f + exponent * kLn2Hi;
    y = x == kInfinity ? kInfinity : y;
    y = x == 0.0 ? -kInfinity : y;
    return x >= 0.0 ? y : kNaN;
}

[[gnu::always_inline]] inline void logsOf(const double* x, double* y, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        y[i] = logOf(x[i]);
}

#if defined(__x86_64__)
[[gnu::target("avx2")]] void logsOnAvx2(const double* x, double* y, std::size_t n)
{
    logsOf(x, y, n);
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#else
void logsOnAvx2(const double* x, double* y, std::size_t n)
{
    logsOf(x, y, n);
}

const bool kHasAvx2 = false;
#endif

} // namespace

void naturalLogs(const double* x, double* y, std::size_t n)
{
    if (kHasAvx2)
        logsOnAvx2(x, y, n);
    else
        logsOf(x, y, n);
}

void naturalLogsOnBaseline(const double* x, double* y, std::size_t n)
{
    logsOf(x, y, n);
}

} // namespace tiravel
