/*
 * Computes real discrete Fourier transforms of power-of-two length by treating n real samples as
 * n/2 complex values, running an in-place radix-2 complex transform and then untangling the
 * spectra of the even and odd samples; inverse runs the same steps in reverse order. Both entry
 * points call prepare first, which grows the shared cosine and sine tables to the longest length
 * seen. Any shorter transform then reads its twiddles from those tables at stride size_ / n, which
 * needs n to divide size_, as powers of two do.
 */
#include "FourierTransform.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace tiravel {

bool isPowerOfTwo(std::size_t n)
{
    // n & (n - 1) clears the lowest set bit, so it is zero only when a single bit is set; e.g. 8 &
    // 7 = 0 but 12 & 11 = 8. The n != 0 test keeps 0 out.
    return n != 0 && (n & (n - 1)) == 0;
}

void RealFourierTransform::prepare(std::size_t n)
{
    // Tables for one length also serve every shorter power of two, so they never shrink; e.g.
    // after prepare(1024), prepare(256) returns at once and later reads every fourth entry.
    if (n <= size_)
        return;
    size_ = n;
    cosTable_.resize(n / 2);
    sinTable_.resize(n / 2);
    for (std::size_t k = 0; k < n / 2; ++k) {
        const double angle = 2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
        cosTable_[k] = std::cos(angle);
        sinTable_[k] = std::sin(angle);
    }
}

// Iterative decimation in time on interleaved (re, im) pairs; the twiddle of
// angle 2 pi j / span is read from the table at stride size_ / span.
void RealFourierTransform::complexTransform(double* data, std::size_t count, bool inverse)
{
    // Bit-reversal permutation: j tracks the bit reverse of i by carrying each increment from the
    // top bit downwards; swapping only when i < j moves each pair once.
    for (std::size_t i = 1, j = 0; i < count; ++i) {
        std::size_t bit = count >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) {
            std::swap(data[2 * i], data[2 * j]);
            std::swap(data[2 * i + 1], data[2 * j + 1]);
        }
    }
    const double sign = inverse ? 1.0 : -1.0;
    for (std::size_t half = 1; half < count; half *= 2) {
        // The tables hold angles 2 pi k / size_, so the twiddle of angle 2 pi j / (2 half) sits at
        // index j * size_ / (2 half); e.g. size_ = 16 and half = 2 give stride 4.
        const std::size_t stride = size_ / (2 * half);
        for (std::size_t start = 0; start < count; start += 2 * half) {
            for (std::size_t j = 0; j < half; ++j) {
                const double wr = cosTable_[j * stride];
                const double wi = sign * sinTable_[j * stride];
                double* a = data + 2 * (start + j);
                double* b = data + 2 * (start + j + half);
                const double tr = wr * b[0] - wi * b[1];
                const double ti = wr * b[1] + wi * b[0];
                b[0] = a[0] - tr;
                b[1] = a[1] - ti;
                a[0] += tr;
                a[1] += ti;
            }
        }
    }
}

void RealFourierTransform::forward(double* data, std::size_t n)
{
    prepare(n);
    const std::size_t half = n / 2;
    complexTransform(data, half, false);
    // Untangle the spectra of the even and odd samples:
    // X(k) = E(k) + W^k O(k), W = exp(-2 pi i / n).
    const std::size_t stride = size_ / n;
    // X(0) and X(n/2) are both real, so they share the first complex slot as the sum and
    // difference of the even and odd DC terms.
    const double r0 = data[0];
    const double i0 = data[1];
    data[0] = r0 + i0;
    data[1] = r0 - i0;
    // Each step fills bin k and its mirror half - k together, so the loop stops at half / 2; there
    // the mirror is the bin itself and is written once.
    for (std::size_t k = 1; k <= half / 2; ++k) {
        const std::size_t m = half - k;
        const double zr = data[2 * k], zi = data[2 * k + 1];
        const double cr = data[2 * m], ci = -data[2 * m + 1];
        const double er = 0.5 * (zr + cr), ei = 0.5 * (zi + ci);
        const double orr = 0.5 * (zi - ci), oi = -0.5 * (zr - cr);
        const double wr = cosTable_[k * stride], wi = -sinTable_[k * stride];
        const double tr = wr * orr - wi * oi, ti = wr * oi + wi * orr;
        data[2 * k] = er + tr;
        data[2 * k + 1] = ei + ti;
        if (m != k) {
            // X(n/2 - k) = conj(E(k)) - conj(W^k O(k)) seen from the other end.
            data[2 * m] = er - tr;
            data[2 * m + 1] = -(ei - ti);
        }
    }
}

void RealFourierTransform::inverse(double* data, std::size_t n)
{
    prepare(n);
    const std::size_t half = n / 2;
    const std::size_t stride = size_ / n;
    // The packed DC slot comes back doubled, as the loop below also omits the 0.5 factors; with
    // the unscaled inverse complex transform of n/2 points this gives the overall factor n.
    const double x0 = data[0];
    const double xh = data[1];
    data[0] = x0 + xh;
    data[1] = x0 - xh;
    for (std::size_t k = 1; k <= half / 2; ++k) {
        const std::size_t m = half - k;
        const double ar = data[2 * k], ai = data[2 * k + 1];
        const double br = data[2 * m], bi = -data[2 * m + 1];
        // E(k) = (X(k) + conj X(n/2-k)), O(k) = (X(k) - conj X(n/2-k)) conj(W^k)
        const double er = ar + br, ei = ai + bi;
        const double dr = ar - br, di = ai - bi;
        const double wr = cosTable_[k * stride], wi = sinTable_[k * stride];
        const double orr = dr * wr - di * wi, oi = dr * wi + di * wr;
        // Z(k) = E(k) + i O(k)
        data[2 * k] = er - oi;
        data[2 * k + 1] = ei + orr;
        if (m != k) {
            data[2 * m] = er + oi;
            data[2 * m + 1] = -(ei - orr);
        }
    }
    complexTransform(data, half, true);
}

} // namespace tiravel
