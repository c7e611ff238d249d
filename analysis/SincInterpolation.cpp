#include "SincInterpolation.h"

#include "Lanes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tiravel {

namespace {

constexpr int kChains = 2; // independent rotations, whose latencies overlap
constexpr int kStride = kLanes * kChains;

// (-1)^n / (2n + 1)! and (-1)^n / (2n)!, n = 0..8: the Taylor series of
// sin and cos in powers of the squared angle.
struct TaylorSeries {
    double sine[9];
    double cosine[9];
};

constexpr TaylorSeries taylorSeries()
{
    TaylorSeries t{};
    double factorial = 1; // exact up to 18!
    for (int n = 0; n <= 17; ++n) {
        if (n > 0)
            factorial *= n;
        const double term = ((n / 2) % 2 == 0 ? 1.0 : -1.0) / factorial;
        (n % 2 == 0 ? t.cosine : t.sine)[n / 2] = term;
    }
    return t;
}

constexpr TaylorSeries kTaylor = taylorSeries();

// a[0] + a[1] x + ... + a[8] x^8 by Estrin's scheme: pairs of terms, then
// pairs of pairs, so that the multiplications do not wait on each other in
// one long chain.
[[gnu::always_inline]] inline Lanes polynomial(const double (&a)[9], Lanes x)
{
    const Lanes x2 = x * x;
    const Lanes x4 = x2 * x2;
    const Lanes low = (a[0] + a[1] * x) + (a[2] + a[3] * x) * x2;
    const Lanes high = (a[4] + a[5] * x) + (a[6] + a[7] * x) * x2;
    return low + (high + a[8] * x4) * x4;
}

// cos and sin of four angles in [0, pi/2]: Taylor series of the half
// angles (at most pi/4, where the terms left out are below 1e-17), then the
// double-angle formulas. Within a few units of the last place, as the
// library's, in a fraction of the time of four calls to it.
[[gnu::always_inline]] inline void cosSin(Lanes angle, Lanes& c, Lanes& s)
{
    const Lanes h = 0.5 * angle;
    const Lanes h2 = h * h;
    const Lanes sinHalf = h * polynomial(kTaylor.sine, h2);
    const Lanes cosHalf = polynomial(kTaylor.cosine, h2);
    s = 2.0 * sinHalf * cosHalf;
    c = (cosHalf - sinHalf) * (cosHalf + sinHalf);
}

// The cosines and sines of the angles 0, delta, ..., 7 delta (one chain of
// four lanes each) and of 8 delta, from those of delta.
struct Turns {
    Lanes c[kChains], s[kChains];
    double strideCos, strideSin;
};

[[gnu::always_inline]] inline Turns multiples(double c1, double s1)
{
    const double c2 = c1 * c1 - s1 * s1, s2 = 2.0 * c1 * s1;
    const double c3 = c2 * c1 - s2 * s1, s3 = s2 * c1 + c2 * s1;
    const double c4 = c2 * c2 - s2 * s2, s4 = 2.0 * c2 * s2;
    Turns t;
    t.c[0] = Lanes{1.0, c1, c2, c3};
    t.s[0] = Lanes{0.0, s1, s2, s3};
    t.c[1] = t.c[0] * c4 - t.s[0] * s4;
    t.s[1] = t.s[0] * c4 + t.c[0] * s4;
    t.strideCos = c4 * c4 - s4 * s4;
    t.strideSin = 2.0 * c4 * s4;
    return t;
}

// One side of the interpolation: the samples k = 0..count-1 at distances
// frac + (start + direction * k) from x, each weighted by
// scale * (-1)^k * (1 + cos(angle_k)) / distance, where the taper's angle
// turns by a fixed step per sample. Lane l of chain j starts at sample
// 4 j + l; each lane's cosine advances by a rotation of kStride steps, and
// the chains are independent. With `Store` the weights go to `weights`;
// otherwise the weighted sum of y[0..count-1] is returned.
struct Side {
    double frac;
    double start;
    double direction;
    Lanes c[kChains], s[kChains];  // cos and sin of the first kStride angles
    double strideCos, strideSin;   // the turn of kStride samples
    double scale;
};

template <bool Store>
[[gnu::always_inline]] inline double weighSide(const Side& side, int count, const double* y, double* weights)
{
    struct Chain {
        Lanes c, s, distance, sum;
    };
    Chain chains[kChains];
    for (int chain = 0; chain < kChains; ++chain) {
        chains[chain].c = side.c[chain];
        chains[chain].s = side.s[chain];
        for (int l = 0; l < kLanes; ++l)
            chains[chain].distance[l] = side.frac + (side.start + side.direction * (chain * kLanes + l));
        chains[chain].sum = Lanes{};
    }
    // The scale and the alternating sign are the same for every stride, so
    // a sum applies them once at the end.
    const Lanes scale = {side.scale, -side.scale, side.scale, -side.scale};
    const double distanceStride = side.direction * kStride;
    const double strideCos = side.strideCos, strideSin = side.strideSin;
    const auto advance = [&](Chain& chain, const double* samples, double* to, Lanes reciprocal) {
        const Lanes taper = (1.0 + chain.c) * reciprocal;
        if constexpr (Store)
            storeLanes(to, scale * taper);
        else
            chain.sum += loadLanes(samples) * taper;
        const Lanes nc = chain.c * strideCos - chain.s * strideSin;
        chain.s = chain.s * strideCos + chain.c * strideSin;
        chain.c = nc;
        chain.distance += distanceStride;
    };
    // One division gives the reciprocals of both chains' distances: the
    // divider, not the rotations, bounds this loop.
    Chain first = chains[0], second = chains[1];
    const auto stride = [&](const double* samples, double* to) {
        const Lanes both = 1.0 / (first.distance * second.distance);
        const Lanes firstReciprocal = second.distance * both;
        const Lanes secondReciprocal = first.distance * both;
        advance(first, samples, to, firstReciprocal);
        advance(second, samples + kLanes, to + kLanes, secondReciprocal);
    };
    int k = 0;
    for (; k + kStride <= count; k += kStride)
        stride(y + k, weights + k);
    // The last samples as one more stride, on zeros past the end.
    if (k < count) {
        double samples[kStride] = {};
        double last[kStride];
        if constexpr (!Store)
            std::copy(y + k, y + count, samples);
        stride(samples, last);
        if constexpr (Store)
            std::copy(last, last + (count - k), weights + k);
    }
    if constexpr (Store)
        return 0.0;
    const Lanes total = (first.sum + second.sum) * scale;
    return (total[0] + total[1]) + (total[2] + total[3]);
}

// Both sides around x = midLeft + fraction: the depth samples up to
// midLeft (y[0..depth-1]) and the depth samples from midLeft + 1.
template <bool Store>
[[gnu::always_inline]] inline double weighBothSides(double fraction, int depth, const double* y, double* weights)
{
    const double pi = std::numbers::pi;
    // Left: distances fraction + depth - 1 down to fraction, the taper
    // reaching zero at fraction + depth, so that its angles are pi - delta,
    // pi - 2 delta, ... Right: distances 1 - fraction upwards, zero taper at
    // depth + 1 - fraction, angles from rightAngle by rightDelta.
    const double rightWidth = depth + 1.0 - fraction;
    // sin(pi d) is +-sin(pi fraction) at every distance d on both sides;
    // taken from the nearer sample, it stays exact close to either.
    const Lanes angles = {pi * std::min(fraction, 1.0 - fraction), pi / (fraction + depth),
        pi * (1.0 - fraction) / rightWidth, pi / rightWidth};
    Lanes c, s;
    cosSin(angles, c, s);
    const double scale = s[0] / (2.0 * pi);

    Side left{fraction, depth - 1.0, -1.0, {}, {}, 0, 0, (depth - 1) % 2 == 0 ? scale : -scale};
    const Turns leftTurns = multiples(c[1], s[1]);
    for (int chain = 0; chain < kChains; ++chain) {
        // pi - (k + 1) delta: rotated on by one delta, the cosine negated.
        const Lanes& tc = leftTurns.c[chain];
        const Lanes& ts = leftTurns.s[chain];
        left.c[chain] = -(tc * c[1] - ts * s[1]);
        left.s[chain] = ts * c[1] + tc * s[1];
    }
    left.strideCos = leftTurns.strideCos;
    left.strideSin = -leftTurns.strideSin;

    Side right{1.0 - fraction, 0.0, 1.0, {}, {}, 0, 0, scale};
    const Turns rightTurns = multiples(c[3], s[3]);
    for (int chain = 0; chain < kChains; ++chain) {
        const Lanes& tc = rightTurns.c[chain];
        const Lanes& ts = rightTurns.s[chain];
        right.c[chain] = tc * c[2] - ts * s[2];
        right.s[chain] = ts * c[2] + tc * s[2];
    }
    right.strideCos = rightTurns.strideCos;
    right.strideSin = rightTurns.strideSin;

    const double leftSum = weighSide<Store>(left, depth, y, weights);
    const double rightSum =
        weighSide<Store>(right, depth, Store ? nullptr : y + depth, Store ? weights + depth : nullptr);
    return leftSum + rightSum;
}

double interpolateOnBaseline(double fraction, int depth, const double* y)
{
    return weighBothSides<false>(fraction, depth, y, nullptr);
}

void weightsOnBaseline(double fraction, int depth, double* weights)
{
    weighBothSides<true>(fraction, depth, nullptr, weights);
}

#if defined(__x86_64__)
// The same operations in the same order, four numbers per instruction (no
// fused multiply-add): the same bits as the baseline versions.
[[gnu::target("avx2")]] double interpolateOnAvx2(double fraction, int depth, const double* y)
{
    return weighBothSides<false>(fraction, depth, y, nullptr);
}

[[gnu::target("avx2")]] void weightsOnAvx2(double fraction, int depth, double* weights)
{
    weighBothSides<true>(fraction, depth, nullptr, weights);
}
#else
constexpr auto interpolateOnAvx2 = interpolateOnBaseline;
constexpr auto weightsOnAvx2 = weightsOnBaseline;
#endif

struct Kernels {
    double (*interpolate)(double fraction, int depth, const double* y);
    void (*weights)(double fraction, int depth, double* weights);
};

// Chosen once, at the first interpolation.
const Kernels& kernels()
{
    static const Kernels chosen = processorHasAvx2() ? Kernels{interpolateOnAvx2, weightsOnAvx2}
                                            : Kernels{interpolateOnBaseline, weightsOnBaseline};
    return chosen;
}

} // namespace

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
    const auto d = static_cast<int>(maxDepth);
    return kernels().interpolate(x - static_cast<double>(midLeft), d, y + (midLeft - d + 1));
}

void sincWeights(double fraction, int depth, double* weights)
{
    kernels().weights(fraction, depth, weights);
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
