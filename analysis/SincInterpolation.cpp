#include "SincInterpolation.h"

#include <algorithm>
#include <cmath>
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
    double weights[2 * 700];
    const int d = static_cast<int>(std::min<std::int64_t>(maxDepth, 700));
    sincWeights(x - static_cast<double>(midLeft), d, weights);
    const double* samples = y + (midLeft - d + 1);
    double result = 0.0;
    for (int k = 0; k < 2 * d; ++k)
        result += samples[k] * weights[k];
    return result;
}

void sincWeights(double fraction, int depth, double* weights)
{
    const double pi = std::numbers::pi;
    // Left side: distances fraction, fraction + 1, ...; the taper reaches
    // zero at distance fraction + depth. sin(pi d) alternates in sign, the
    // cosine of the taper angle advances by a fixed rotation.
    {
        double a = pi * fraction;
        double halfSinA = 0.5 * std::sin(a);
        const double width = fraction + depth;
        const double step = pi / width;
        double c = std::cos(a / width), s = std::sin(a / width);
        const double cs = std::cos(step), ss = std::sin(step);
        for (int k = depth - 1; k >= 0; --k) {
            weights[k] = halfSinA / a * (1.0 + c);
            a += pi;
            halfSinA = -halfSinA;
            const double nc = c * cs - s * ss;
            s = s * cs + c * ss;
            c = nc;
        }
    }
    {
        double a = pi * (1.0 - fraction);
        double halfSinA = 0.5 * std::sin(a);
        const double width = depth + 1.0 - fraction;
        const double step = pi / width;
        double c = std::cos(a / width), s = std::sin(a / width);
        const double cs = std::cos(step), ss = std::sin(step);
        for (int k = depth; k < 2 * depth; ++k) {
            weights[k] = halfSinA / a * (1.0 + c);
            a += pi;
            halfSinA = -halfSinA;
            const double nc = c * cs - s * ss;
            s = s * cs + c * ss;
            c = nc;
        }
    }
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
