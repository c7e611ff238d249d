#include "RealFourierPlan.h"

#include "DoublePair.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace tiravel {

void RealFourierPlan::prepare(std::size_t n)
{
    if (n == n_)
        return;
    n_ = n;
    cos_.resize(n / 2);
    sin_.resize(n / 2);
    for (std::size_t k = 0; k < n / 2; ++k) {
        const double angle = 2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
        cos_[k] = std::cos(angle);
        sin_[k] = std::sin(angle);
    }
    const std::size_t count = n / 2;
    swaps_.clear();
    for (std::size_t i = 1, j = 0; i < count; ++i) {
        std::size_t bit = count >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) {
            swaps_.push_back(static_cast<std::uint32_t>(i));
            swaps_.push_back(static_cast<std::uint32_t>(j));
        }
    }
    stageCos_.resize(count);
    stageSin_.resize(count);
    for (std::size_t half = 1; half < count; half *= 2) {
        const std::size_t stride = n / (2 * half);
        for (std::size_t j = 0; j < half; ++j) {
            stageCos_[half - 1 + j] = cos_[j * stride];
            stageSin_[half - 1 + j] = sin_[j * stride];
        }
    }
}

// Iterative decimation in time on interleaved (re, im) pairs; short stages
// run butterfly by butterfly across the blocks, so that each twiddle is read
// once.
void RealFourierPlan::complexTransform(double* data, bool inverse) const
{
    const std::size_t count = n_ / 2;
    for (std::size_t s = 0; s < swaps_.size(); s += 2) {
        const std::size_t i = swaps_[s], j = swaps_[s + 1];
        std::swap(data[2 * i], data[2 * j]);
        std::swap(data[2 * i + 1], data[2 * j + 1]);
    }
    const double sign = inverse ? 1.0 : -1.0;
    // t = w b, then a + t and a - t, on (re, im) pairs: re of t is
    // wr br + wi (-bi), the same number as wr br - wi bi.
    const auto butterfly = [](double* a, double* b, double wr, double wi) {
        const DoublePair bSwapped = {-b[1], b[0]};
        const DoublePair t = DoublePair{wr, wr} * loadPair(b) + DoublePair{wi, wi} * bSwapped;
        const DoublePair av = loadPair(a);
        storePair(b, av - t);
        storePair(a, av + t);
    };
    for (std::size_t half = 1; half < count; half *= 2) {
        const double* wrs = &stageCos_[half - 1];
        const double* wis = &stageSin_[half - 1];
        if (half < 8) {
            for (std::size_t j = 0; j < half; ++j) {
                const double wr = wrs[j], wi = sign * wis[j];
                for (std::size_t start = 0; start < count; start += 2 * half)
                    butterfly(data + 2 * (start + j), data + 2 * (start + j + half), wr, wi);
            }
        } else {
            for (std::size_t start = 0; start < count; start += 2 * half) {
                double* a = data + 2 * start;
                double* b = a + 2 * half;
                for (std::size_t j = 0; j < half; ++j)
                    butterfly(a + 2 * j, b + 2 * j, wrs[j], sign * wis[j]);
            }
        }
    }
}

void RealFourierPlan::forward(double* data) const
{
    const std::size_t half = n_ / 2;
    complexTransform(data, false);
    const double r0 = data[0];
    const double i0 = data[1];
    data[0] = r0 + i0;
    data[1] = r0 - i0;
    for (std::size_t k = 1; k <= half / 2; ++k) {
        const std::size_t m = half - k;
        const double zr = data[2 * k], zi = data[2 * k + 1];
        const double cr = data[2 * m], ci = -data[2 * m + 1];
        const double er = 0.5 * (zr + cr), ei = 0.5 * (zi + ci);
        const double orr = 0.5 * (zi - ci), oi = -0.5 * (zr - cr);
        const double wr = cos_[k], wi = -sin_[k];
        const double tr = wr * orr - wi * oi, ti = wr * oi + wi * orr;
        data[2 * k] = er + tr;
        data[2 * k + 1] = ei + ti;
        if (m != k) {
            data[2 * m] = er - tr;
            data[2 * m + 1] = -(ei - ti);
        }
    }
}

void RealFourierPlan::inverse(double* data) const
{
    const std::size_t half = n_ / 2;
    const double x0 = data[0];
    const double xh = data[1];
    data[0] = x0 + xh;
    data[1] = x0 - xh;
    for (std::size_t k = 1; k <= half / 2; ++k) {
        const std::size_t m = half - k;
        const double ar = data[2 * k], ai = data[2 * k + 1];
        const double br = data[2 * m], bi = -data[2 * m + 1];
        const double er = ar + br, ei = ai + bi;
        const double dr = ar - br, di = ai - bi;
        const double wr = cos_[k], wi = sin_[k];
        const double orr = dr * wr - di * wi, oi = dr * wi + di * wr;
        data[2 * k] = er - oi;
        data[2 * k + 1] = ei + orr;
        if (m != k) {
            data[2 * m] = er + oi;
            data[2 * m + 1] = -(ei - orr);
        }
    }
    complexTransform(data, true);
}

} // namespace tiravel
