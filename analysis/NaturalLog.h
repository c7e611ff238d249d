#pragma once

#include <bit>
#include <cstdint>
#include <numbers>

namespace tiravel {

// The natural logarithm of a positive, normal, finite double, within a few
// units in the last place of std::log, in straight-line code that the
// compiler keeps inline (the cepstrogram takes about a thousand per frame).
// x = 2^k m with m in [sqrt(1/2), sqrt(2)), read from the bits; then
// log m = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.172, by its series
// 2 s (1 + s^2/3 + s^4/5 + ...) to s^20, whose remainder is below 1e-18.
inline double naturalLog(double x)
{
    constexpr std::uint64_t kSqrtHalfBits = 0x3fe6a09e667f3bcdULL;  // sqrt(1/2)
    constexpr std::uint64_t kOneBits = 0x3ff0000000000000ULL;
    constexpr std::uint64_t kMantissa = 0x000fffffffffffffULL;
    // Moving the bits by 1 - sqrt(1/2) puts the exponent's step at sqrt(1/2).
    const std::uint64_t shifted = std::bit_cast<std::uint64_t>(x) + (kOneBits - kSqrtHalfBits);
    const auto k = static_cast<double>(static_cast<std::int64_t>(shifted >> 52) - 1023);
    const double m = std::bit_cast<double>((shifted & kMantissa) + kSqrtHalfBits);
    const double f = m - 1.0;  // exact
    const double s = f / (2.0 + f);
    const double z = s * s;
    const double series = 1.0 + z * (1.0 / 3 + z * (1.0 / 5 + z * (1.0 / 7 + z * (1.0 / 9 + z * (1.0 / 11
        + z * (1.0 / 13 + z * (1.0 / 15 + z * (1.0 / 17 + z * (1.0 / 19 + z * (1.0 / 21))))))))));
    return k * std::numbers::ln2 + 2.0 * s * series;
}

} // namespace tiravel
