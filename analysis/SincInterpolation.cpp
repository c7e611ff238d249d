#include "SincInterpolation.h"

#include "Lanes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tiravel {

namespace {

constexpr int kChains = 2; // independent rotations, whose latencies overlap
constexpr int kStride = kLanes * kChains;

// One side of the interpolation: the samples k = 0..count-1 at distances
// frac + (start + direction * k) from x, each weighted by
// scale * (-1)^k * (1 + cos(angle_k)) / distance, where the taper's angle
// turns by a fixed step per sample. Each lane's cosine advances by a
// rotation of kStride steps; the lanes are independent chains, and the
// distances are exact integers plus the fraction. With `Store` the weights
// go to `weights`; otherwise the weighted sum of y[0..count-1] is returned.
struct Side {
    double frac;
    double start;
    double direction;
    double cos0, sin0;       // the taper's first angle
    double cosStep, sinStep; // its turn per sample
    double scale;
};

[[gnu::always_inline]] inline void rotate(double& c, double& s, double cs, double ss)
{
    const double nc = c * cs - s * ss;
    s = s * cs + c * ss;
    c = nc;
}

template <bool Store>
[[gnu::always_inline]] inline double weighSide(const Side& side, int count, const double* y, double* weights)
{
    // The first kStride angles by rotation from the first, and the rotation
    // that moves each of them kStride samples on.
    double laneCos[kStride], laneSin[kStride];
    const double cs = side.cosStep, ss = side.sinStep;
    laneCos[0] = side.cos0;
    laneSin[0] = side.sin0;
    for (int l = 1; l < kStride; ++l) {
        laneCos[l] = laneCos[l - 1], laneSin[l] = laneSin[l - 1];
        rotate(laneCos[l], laneSin[l], cs, ss);
    }
    double strideCos = cs, strideSin = ss;
    for (int doubling = 1; doubling < kStride; doubling *= 2)
        rotate(strideCos, strideSin, strideCos, strideSin);

    // Two chains of four lanes: samples k..k+3 and k+4..k+7.
    struct Chain {
        Lanes c, s, offset, sum;
    };
    Chain chains[kChains];
    for (int chain = 0; chain < kChains; ++chain) {
        for (int l = 0; l < kLanes; ++l) {
            const int k = chain * kLanes + l;
            chains[chain].c[l] = laneCos[k];
            chains[chain].s[l] = laneSin[k];
            chains[chain].offset[l] = side.start + side.direction * k;
        }
        chains[chain].sum = Lanes{};
    }
    const Lanes scale = {side.scale, -side.scale, side.scale, -side.scale};
    const double offsetStride = side.direction * kStride;
    const auto advance = [&](Chain& chain, std::ptrdiff_t at) {
        const Lanes w = scale * (1.0 + chain.c) / (side.frac + chain.offset);
        if constexpr (Store) {
            storeLanes(weights + at, w);
        } else {
            chain.sum += loadLanes(y + at) * w;
        }
        const Lanes nc = chain.c * strideCos - chain.s * strideSin;
        chain.s = chain.s * strideCos + chain.c * strideSin;
        chain.c = nc;
        chain.offset += offsetStride;
    };
    Chain first = chains[0], second = chains[1];
    int k = 0;
    for (; k + kStride <= count; k += kStride) {
        advance(first, k);
        advance(second, k + kLanes);
    }
    // The last samples take their cosines from the lanes as they stand.
    double tail = 0;
    for (int i = 0; k + i < count; ++i) {
        const Chain& chain = i < kLanes ? first : second;
        const int l = i % kLanes;
        const double w = scale[l] * (1.0 + chain.c[l]) / (side.frac + chain.offset[l]);
        if constexpr (Store)
            weights[k + i] = w;
        else
            tail += y[k + i] * w;
    }
    const Lanes total = first.sum + second.sum;
    return ((total[0] + total[1]) + (total[2] + total[3])) + tail;
}

// Both sides around x = midLeft + fraction: the depth samples up to
// midLeft (y[0..depth-1]) and the depth samples from midLeft + 1.
template <bool Store>
[[gnu::always_inline]] inline double weighBothSides(double fraction, int depth, const double* y, double* weights)
{
    const double pi = std::numbers::pi;
    // sin(pi d) is +-sin(pi fraction) at every distance d on both sides;
    // taken from the nearer sample, it stays exact close to either.
    const double scale = std::sin(pi * std::min(fraction, 1.0 - fraction)) / (2.0 * pi);
    // Left: distances fraction + depth - 1 down to fraction, the taper
    // reaching zero at fraction + depth, so its angles are pi - delta,
    // pi - 2 delta, ...
    const double leftDelta = pi / (fraction + depth);
    const double leftCos = std::cos(leftDelta), leftSin = std::sin(leftDelta);
    const Side left{fraction, depth - 1.0, -1.0, -leftCos, leftSin, leftCos, -leftSin,
        (depth - 1) % 2 == 0 ? scale : -scale};
    // Right: distances 1 - fraction upwards, zero taper at depth + 1 - fraction.
    const double rightWidth = depth + 1.0 - fraction;
    const double rightDelta = pi / rightWidth;
    const double rightAngle = pi * (1.0 - fraction) / rightWidth;
    const Side right{1.0 - fraction, 0.0, 1.0, std::cos(rightAngle), std::sin(rightAngle), std::cos(rightDelta),
        std::sin(rightDelta), scale};
    const double leftSum = weighSide<Store>(left, depth, y, weights);
    const double rightSum = weighSide<Store>(right, depth, Store ? nullptr : y + depth, Store ? weights + depth : nullptr);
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
