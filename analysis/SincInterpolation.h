#pragma once

#include <cstdint>

namespace tiravel {

// Band-limited interpolation of a sampled function y[first..last] at a real
// index x: sin(pi d)/(pi d) for each sample at distance d, tapered by a
// raised cosine that reaches zero one sample beyond the `depth` samples
// used on each side (Boersma 1993, eq. 22). The depth shrinks near the ends
// of the data; an index outside [first, last] gives the end value.
double interpolateSinc(const double* y, std::int64_t first, std::int64_t last, double x, int depth);

// The weights interpolateSinc gives to the 2 x depth samples
// midLeft - depth + 1 .. midLeft + depth around x = midLeft + fraction
// (0 < fraction < 1, depth >= 2), for filters applied many times.
void sincWeights(double fraction, int depth, double* weights);

// The maximum of the sinc interpolation of y near the local maximum at
// index i, searched between i - 1 and i + 1 with Brent's method (tolerance
// 1e-10 in index units); `xAtMaximum` receives its real index.
double improveMaximumSinc(const double* y, std::int64_t first, std::int64_t last, std::int64_t i, int depth,
    double& xAtMaximum);

// Brent's minimisation (golden section with parabolic steps) of f on [a, b],
// to the absolute tolerance `tolerance` in x. Returns the minimum value.
template <typename F>
double minimiseBrent(F f, double a, double b, double tolerance, double& xAtMinimum);

} // namespace tiravel

#include "SincInterpolation.inl"
