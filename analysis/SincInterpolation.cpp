#include "SincInterpolation.h"

#include <algorithm>
#include <numbers>

namespace tiravel {

double interpolateSinc(const double* y, std::int64_t first, std::int64_t last, double x, int depth)
{
    if (last < first)
        return 0.0;
    if (x >= static_cast<double>(last))
        return y[last];
    if (x <= static_cast<double>(first))
        return y[first];
    const auto midLeft = static_cast<std::int64_t>(std::floor(x));
    const std::int64_t midRight = midLeft + 1;
    if (x == static_cast<double>(midLeft))
        return y[midLeft];
    std::int64_t maxDepth = depth;
    maxDepth = std::min(maxDepth, midRight - first);
    maxDepth = std::min(maxDepth, last - midLeft);
    if (maxDepth <= 0)
        return y[static_cast<std::int64_t>(std::floor(x + 0.5))];
    if (maxDepth == 1)
        return y[midLeft] + (x - static_cast<double>(midLeft)) * (y[midRight] - y[midLeft]);
    const std::int64_t left = midRight - maxDepth;
    const std::int64_t right = midLeft + maxDepth;
    const double pi = std::numbers::pi;
    double result = 0.0;
    // Left side: distances x - midLeft, x - midLeft + 1, ...; the taper
    // reaches zero at distance x - left + 1. sin(pi d) alternates in sign,
    // cos of the taper angle advances by a fixed rotation.
    {
        double a = pi * (x - static_cast<double>(midLeft));
        double halfSinA = 0.5 * std::sin(a);
        const double width = x - static_cast<double>(left) + 1.0;
        const double aa = a / width;
        const double step = pi / width;
        double c = std::cos(aa), s = std::sin(aa);
        const double cs = std::cos(step), ss = std::sin(step);
        for (std::int64_t ix = midLeft; ix >= left; --ix) {
            result += y[ix] * (halfSinA / a * (1.0 + c));
            a += pi;
            halfSinA = -halfSinA;
            const double nc = c * cs - s * ss;
            s = s * cs + c * ss;
            c = nc;
        }
    }
    {
        double a = pi * (static_cast<double>(midRight) - x);
        double halfSinA = 0.5 * std::sin(a);
        const double width = static_cast<double>(right) - x + 1.0;
        const double aa = a / width;
        const double step = pi / width;
        double c = std::cos(aa), s = std::sin(aa);
        const double cs = std::cos(step), ss = std::sin(step);
        for (std::int64_t ix = midRight; ix <= right; ++ix) {
            result += y[ix] * (halfSinA / a * (1.0 + c));
            a += pi;
            halfSinA = -halfSinA;
            const double nc = c * cs - s * ss;
            s = s * cs + c * ss;
            c = nc;
        }
    }
    return result;
}

double improveMaximumSinc(const double* y, std::int64_t first, std::int64_t last, std::int64_t i, int depth,
    double& xAtMaximum)
{
    if (i <= first) {
        xAtMaximum = static_cast<double>(first);
        return y[first];
    }
    if (i >= last) {
        xAtMaximum = static_cast<double>(last);
        return y[last];
    }
    const auto negative = [&](double x) { return -interpolateSinc(y, first, last, x, depth); };
    return -minimiseBrent(negative, static_cast<double>(i - 1), static_cast<double>(i + 1), 1e-10, xAtMaximum);
}

} // namespace tiravel
