#include "SincInterpolation.h"

#include "Lanes.h"
#include "Vectorised.h"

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

// The whole numbers 0, 1, 2, ... as doubles, as many as the deepest
// interpolation of the analyses takes on one side (700) and more: the
// loops below read each sample's whole offset from it rather than
// spend an addition counting it.
constexpr int kTabulatedOffsets = 1024;

struct Offsets {
    double value[kTabulatedOffsets];
};

constexpr Offsets wholeNumbers()
{
    Offsets o{};
    for (int i = 0; i < kTabulatedOffsets; ++i)
        o.value[i] = i;
    return o;
}

constexpr Offsets kOffsets = wholeNumbers();

// The offsets j .. j + 3, from the table or, past it, counted.
[[gnu::always_inline]] inline Lanes offsetsFrom(int j)
{
    if (j + kLanes <= kTabulatedOffsets)
        return loadLanes(kOffsets.value + j);
    return Lanes{0, 1, 2, 3} + static_cast<double>(j);
}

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

// The cosines and sines of the angles first, first + delta, ...,
// first + 7 delta (two chains of four lanes) and of 8 delta.
struct Turns {
    Lanes c[kChains], s[kChains];
    double strideCos, strideSin;
};

[[gnu::always_inline]] inline Turns turns(double c0, double s0, double c1, double s1)
{
    const double c2 = c1 * c1 - s1 * s1, s2 = 2.0 * c1 * s1;
    const double c3 = c2 * c1 - s2 * s1, s3 = s2 * c1 + c2 * s1;
    const double c4 = c2 * c2 - s2 * s2, s4 = 2.0 * c2 * s2;
    const Lanes c = {1.0, c1, c2, c3};
    const Lanes s = {0.0, s1, s2, s3};
    const Lanes c47 = c * c4 - s * s4;
    const Lanes s47 = s * c4 + c * s4;
    Turns t;
    t.c[0] = c * c0 - s * s0;
    t.s[0] = s * c0 + c * s0;
    t.c[1] = c47 * c0 - s47 * s0;
    t.s[1] = s47 * c0 + c47 * s0;
    t.strideCos = c4 * c4 - s4 * s4;
    t.strideSin = 2.0 * c4 * s4;
    return t;
}

// The samples of one side in the order of their distances from x, the
// nearest first: ascending memory on the right, descending on the left.
template <bool Reversed>
struct SideSamples {
    const double* y; // the side's samples in memory order
    int count;

    Lanes at(int j) const
    {
        if constexpr (Reversed)
            return reversed(loadLanes(y + count - kLanes - j));
        else
            return loadLanes(y + j);
    }
    double operator[](int j) const { return Reversed ? y[count - 1 - j] : y[j]; }
    static Lanes reversed(Lanes v) { return __builtin_shufflevector(v, v, 3, 2, 1, 0); }
};

template <bool Reversed>
struct SideWeights {
    double* weights; // in memory order
    int count;

    void put(int j, Lanes w) const
    {
        if constexpr (Reversed)
            storeLanes(weights + count - kLanes - j, SideSamples<true>::reversed(w));
        else
            storeLanes(weights + j, w);
    }
    double& operator[](int j) const { return Reversed ? weights[count - 1 - j] : weights[j]; }
};

// One side of the interpolation: its samples j = 0..count-1 at distances
// frac + j from x, each weighted by
// scale * (-1)^j * (1 + cos(first + j step)) / (frac + j), the taper's angle
// turning by a fixed step per sample. Lane l of chain m starts at sample
// 4 m + l; each lane's cosine advances by a rotation of kStride steps, the
// chains independent of each other. The rotations start at the nearest
// samples, whose weights are the largest, so that their rounding grows
// where the weights are small. With `Store` the weights go to `out`;
// otherwise the weighted sum of the samples is returned.
struct Side {
    double frac;
    Turns start;
    double scale;
};

template <bool Store, bool Reversed>
[[gnu::always_inline]] inline double weighSide(const Side& side, SideSamples<Reversed> y, SideWeights<Reversed> out)
{
    const int count = Store ? out.count : y.count;
    // The distances are whole offsets plus the fraction, each rounded once:
    // a running sum would lose the fraction's last digits.
    struct Chain {
        Lanes c, s, sum;
    };
    Chain first{side.start.c[0], side.start.s[0], Lanes{}};
    Chain second{side.start.c[1], side.start.s[1], Lanes{}};
    // The scale and the alternating sign are the same for every stride, so
    // a sum applies them once at the end.
    const Lanes scale = {side.scale, -side.scale, side.scale, -side.scale};
    const double strideCos = side.start.strideCos, strideSin = side.start.strideSin;
    const auto advance = [&](Chain& chain, Lanes samples, Lanes reciprocal) {
        const Lanes taper = (1.0 + chain.c) * reciprocal;
        if constexpr (Store)
            samples = scale * taper; // the weights
        else
            chain.sum += samples * taper;
        const Lanes nc = chain.c * strideCos - chain.s * strideSin;
        chain.s = chain.s * strideCos + chain.c * strideSin;
        chain.c = nc;
        return samples;
    };
    // One division gives the reciprocals of both chains' distances. The
    // additions and multiplications fill both arithmetic units: each one
    // left out of a stride shortens the loop.
    int j = 0;
    const auto stride = [&](Lanes firstSamples, Lanes secondSamples, Lanes& firstWeights, Lanes& secondWeights) {
        const Lanes firstDistance = side.frac + offsetsFrom(j);
        const Lanes secondDistance = side.frac + offsetsFrom(j + kLanes);
        const Lanes both = 1.0 / (firstDistance * secondDistance);
        firstWeights = advance(first, firstSamples, secondDistance * both);
        secondWeights = advance(second, secondSamples, firstDistance * both);
    };
    Lanes w0, w1;
    for (; j + kStride <= count; j += kStride) {
        if constexpr (Store) {
            stride(Lanes{}, Lanes{}, w0, w1);
            out.put(j, w0);
            out.put(j + kLanes, w1);
        } else {
            stride(y.at(j), y.at(j + kLanes), w0, w1);
        }
    }
    // The farthest samples as one more stride, on zeros past the end.
    if (j < count) {
        double samples[kStride] = {};
        if constexpr (!Store) {
            for (int i = 0; j + i < count; ++i)
                samples[i] = y[j + i];
        }
        stride(loadLanes(samples), loadLanes(samples + kLanes), w0, w1);
        if constexpr (Store) {
            storeLanes(samples, w0);
            storeLanes(samples + kLanes, w1);
            for (int i = 0; j + i < count; ++i)
                out[j + i] = samples[i];
        }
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
    // Left: distances fraction + j, the taper reaching zero at
    // fraction + depth. Right: distances 1 - fraction + j, zero taper at
    // depth + 1 - fraction.
    const double leftWidth = fraction + depth;
    const double rightWidth = depth + 1.0 - fraction;
    Lanes c, s;
    cosSin(Lanes{pi * fraction / leftWidth, pi / leftWidth, pi * (1.0 - fraction) / rightWidth, pi / rightWidth}, c,
        s);
    // sin(pi d) is +-sin(pi fraction) at every distance d on both sides;
    // taken from the nearer sample, it stays exact close to either.
    Lanes cPi, sPi;
    cosSin(Lanes{} + pi * std::min(fraction, 1.0 - fraction), cPi, sPi);
    const double scale = sPi[0] / (2.0 * pi);

    const Side left{fraction, turns(c[0], s[0], c[1], s[1]), scale};
    const Side right{1.0 - fraction, turns(c[2], s[2], c[3], s[3]), scale};
    const double leftSum =
        weighSide<Store, true>(left, SideSamples<true>{y, depth}, SideWeights<true>{weights, depth});
    const double rightSum = weighSide<Store, false>(right, SideSamples<false>{Store ? nullptr : y + depth, depth},
        SideWeights<false>{Store ? weights + depth : nullptr, depth});
    return leftSum + rightSum;
}

// The interpolation at `fraction` past the middle of the 2 x depth
// samples from `samples`, for runVectorised.
constexpr auto interpolateBetween = [](double fraction, int depth, const double* samples) __attribute__((always_inline))
{
    return weighBothSides<false>(fraction, depth, samples, nullptr);
};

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
    return runVectorised(interpolateBetween, x - static_cast<double>(midLeft), d, y + (midLeft - d + 1));
}

void sincWeights(double fraction, int depth, double* weights)
{
    runVectorised([&]() __attribute__((always_inline)) { weighBothSides<true>(fraction, depth, nullptr, weights); });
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
