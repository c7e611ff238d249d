#include "CosineTransform.h"

#include "Lanes.h"
#include "Vectorised.h"

#include <cmath>
#include <numbers>


namespace tiravel {

namespace {

[[gnu::always_inline]] inline Lanes reversed(Lanes v)
{
    return __builtin_shufflevector(v, v, 3, 2, 1, 0);
}

// Fold: the even part stays, the odd part is weighted by sin(pi j / M);
// returns the odd part's cosine sum, y[1] / 2. Four j at a time (j and
// M - j, the latter turned round), the sum in four partial sums; without
// Wide, the same operations one value at a time.
template <bool Wide>
[[gnu::always_inline]] inline double fold(const double* l, double* g, const double* sine, const double* cosine,
    std::size_t m)
{
    double odd = 0.5 * (l[0] - l[m]);
    g[0] = 0.5 * (l[0] + l[m]);
    g[m / 2] = l[m / 2];
    const auto one = [&](std::size_t j, double& odds) {
        const double sum = 0.5 * (l[j] + l[m - j]);
        const double difference = l[j] - l[m - j];
        g[j] = sum - sine[j] * difference;
        g[m - j] = sum + sine[j] * difference;
        odds += cosine[j] * difference;
    };
    std::size_t j = 1;
    if (m >= 16) {
        Lanes odds = {};
        double oddLanes[4] = {};
        for (; j + 4 <= m / 2; j += 4) {
            if constexpr (Wide) {
                const Lanes low = loadLanes(l + j), high = reversed(loadLanes(l + m - j - 3));
                const Lanes sum = 0.5 * (low + high);
                const Lanes difference = low - high;
                const Lanes weighted = loadLanes(sine + j) * difference;
                storeLanes(g + j, sum - weighted);
                storeLanes(g + m - j - 3, reversed(sum + weighted));
                odds += loadLanes(cosine + j) * difference;
            } else {
                for (int lane = 0; lane < 4; ++lane)
                    one(j + lane, oddLanes[lane]);
            }
        }
        if constexpr (!Wide)
            odds = Lanes {oddLanes[0], oddLanes[1], oddLanes[2], oddLanes[3]};
        odd += (odds[0] + odds[1]) + (odds[2] + odds[3]);
    }
    for (; j < m / 2; ++j)
        one(j, odd);
    return odd;
}

// Even outputs are the real parts; odd outputs add up the imaginary parts
// (of the transform with exp(-i...), hence the minus), four at a time: the
// running sums of four within a vector, then the carry from the ones before;
// without Wide, the same additions one value at a time. The parts come in
// arrays of their own, re[k] and im[k] for k = 0..M/2.
template <bool Wide>
[[gnu::always_inline]] inline void unfold(const double* re, const double* im, double odd, double* y, std::size_t m)
{
    y[0] = 2.0 * re[0];
    y[m] = 2.0 * re[m / 2];
    y[1] = 2.0 * odd;
    std::size_t k = 1;
    if (m >= 16) {
        for (; k + 4 <= m / 2; k += 4) {
            if constexpr (Wide) {
                const Lanes real = loadLanes(re + k), imaginary = loadLanes(im + k);
                const Lanes zero = {};
                const Lanes pairs = imaginary + __builtin_shufflevector(zero, imaginary, 0, 4, 5, 6);
                const Lanes running = pairs + __builtin_shufflevector(zero, pairs, 0, 1, 4, 5);
                const Lanes odds = 2.0 * (odd - running);
                storeLanes(y + 2 * k, __builtin_shufflevector(2.0 * real, odds, 0, 4, 1, 5));
                storeLanes(y + 2 * k + 4, __builtin_shufflevector(2.0 * real, odds, 2, 6, 3, 7));
                odd -= running[3];
            } else {
                const double* i = im + k;
                const double pairs[4] = {i[0] + 0.0, i[1] + i[0], i[2] + i[1], i[3] + i[2]};
                const double running[4] = {pairs[0] + 0.0, pairs[1] + 0.0, pairs[2] + pairs[0], pairs[3] + pairs[1]};
                for (int lane = 0; lane < 4; ++lane) {
                    y[2 * (k + lane)] = 2.0 * re[k + lane];
                    y[2 * (k + lane) + 1] = 2.0 * (odd - running[lane]);
                }
                odd -= running[3];
            }
        }
    }
    for (; k < m / 2; ++k) {
        y[2 * k] = 2.0 * re[k];
        odd -= im[k];
        y[2 * k + 1] = 2.0 * odd;
    }
}

} // namespace

void CosineTransform::prepare(std::size_t m)
{
    if (m == m_)
        return;
    m_ = m;
    plan_.prepare(m);
    cos_.resize(m / 2);
    sin_.resize(m / 2);
    for (std::size_t j = 0; j < m / 2; ++j) {
        const double angle = std::numbers::pi * static_cast<double>(j) / static_cast<double>(m);
        cos_[j] = std::cos(angle);
        sin_[j] = std::sin(angle);
    }
    folded_.resize(m);
    re_.resize(m / 2 + 1);
    im_.resize(m / 2 + 1);
}

void CosineTransform::transform(const double* l, double* y)
{
    double* g = folded_.data();
    runVectorisedWide([&](auto wide) __attribute__((always_inline)) {
        const double odd = fold<decltype(wide)::value>(l, g, sin_.data(), cos_.data(), m_);
        plan_.forwardSplit(g, re_.data(), im_.data());
        unfold<decltype(wide)::value>(re_.data(), im_.data(), odd, y, m_);
    });
}

} // namespace tiravel
