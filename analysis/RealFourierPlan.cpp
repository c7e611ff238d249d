#include "RealFourierPlan.h"

#include "Lanes.h"
#include "Vectorised.h"

#include <bit>
#include <cmath>
#include <numbers>

namespace tiravel {

namespace {

// What the kernels read and write: the plan's arrays as plain pointers.
struct Work {
    std::size_t count; // complex points, n / 2
    double* re[2];
    double* im[2];
    const double *w1Re, *w1Im, *w2Re, *w2Im, *w3Re, *w3Im;
    const double *splitRe, *splitIm;
};

// Element i of a, b, c, d at p[4 i], p[4 i + 1], p[4 i + 2], p[4 i + 3].
[[gnu::always_inline]] inline void storeTransposed(double* p, Lanes a, Lanes b, Lanes c, Lanes d)
{
    const Lanes ab02 = __builtin_shufflevector(a, b, 0, 4, 2, 6);
    const Lanes ab13 = __builtin_shufflevector(a, b, 1, 5, 3, 7);
    const Lanes cd02 = __builtin_shufflevector(c, d, 0, 4, 2, 6);
    const Lanes cd13 = __builtin_shufflevector(c, d, 1, 5, 3, 7);
    storeLanes(p, __builtin_shufflevector(ab02, cd02, 0, 1, 4, 5));
    storeLanes(p + 4, __builtin_shufflevector(ab13, cd13, 0, 1, 4, 5));
    storeLanes(p + 8, __builtin_shufflevector(ab02, cd02, 2, 3, 6, 7));
    storeLanes(p + 12, __builtin_shufflevector(ab13, cd13, 2, 3, 6, 7));
}

[[gnu::always_inline]] inline Lanes reversed(Lanes v)
{
    return __builtin_shufflevector(v, v, 3, 2, 1, 0);
}

// Complex numbers of the kernels: one, or four side by side.
template <class T>
struct Complex {
    T re, im;
};

// w times a, or the conjugate of w times a for the inverse transform.
template <bool Inverse, class T>
[[gnu::always_inline]] inline Complex<T> rotated(Complex<T> a, T wr, T wi)
{
    if constexpr (Inverse)
        return {a.re * wr + a.im * wi, a.im * wr - a.re * wi};
    else
        return {a.re * wr - a.im * wi, a.re * wi + a.im * wr};
}

// The four-point transform of a0..a3 (forward: exp(-2 pi i / 4) = -i).
template <bool Inverse, class T>
[[gnu::always_inline]] inline void fourPoints(Complex<T> a0, Complex<T> a1, Complex<T> a2, Complex<T> a3,
    Complex<T> (&y)[4])
{
    const Complex<T> t0 = {a0.re + a2.re, a0.im + a2.im};
    const Complex<T> t1 = {a0.re - a2.re, a0.im - a2.im};
    const Complex<T> t2 = {a1.re + a3.re, a1.im + a3.im};
    const Complex<T> t3 = {a1.re - a3.re, a1.im - a3.im};
    y[0] = {t0.re + t2.re, t0.im + t2.im};
    y[2] = {t0.re - t2.re, t0.im - t2.im};
    // t1 -/+ i t3
    if constexpr (Inverse) {
        y[1] = {t1.re - t3.im, t1.im + t3.re};
        y[3] = {t1.re + t3.im, t1.im - t3.re};
    } else {
        y[1] = {t1.re + t3.im, t1.im - t3.re};
        y[3] = {t1.re - t3.im, t1.im + t3.re};
    }
}

// The first radix-4 stage (s = 1): four-point transforms without
// twiddles, written side by side. Reads the points from the real samples
// when `interleaved` is given (the even samples as real parts, the odd ones
// as imaginary parts), from (xr, xi) otherwise; four transforms at a time
// from 16 points on (when Wide).
template <bool Inverse, bool Wide>
[[gnu::always_inline]] inline void firstStage(const double* interleaved, const double* xr, const double* xi, double* yr,
    double* yi, std::size_t count)
{
    const std::size_t q = count / 4;
    if (!Wide || q < 4) {
        const auto at = [&](std::size_t i) {
            if (interleaved == nullptr)
                return Complex<double> {xr[i], xi[i]};
            return Complex<double> {interleaved[2 * i], interleaved[2 * i + 1]};
        };
        for (std::size_t j = 0; j < q; ++j) {
            Complex<double> y[4];
            fourPoints<Inverse, double>(at(j), at(j + q), at(j + 2 * q), at(j + 3 * q), y);
            for (int r = 0; r < 4; ++r) {
                yr[4 * j + r] = y[r].re;
                yi[4 * j + r] = y[r].im;
            }
        }
        return;
    }
    const auto point = [&](std::size_t i) {
        if (interleaved == nullptr)
            return Complex<Lanes> {loadLanes(xr + i), loadLanes(xi + i)};
        const Lanes a = loadLanes(interleaved + 2 * i), b = loadLanes(interleaved + 2 * i + 4);
        return Complex<Lanes> {__builtin_shufflevector(a, b, 0, 2, 4, 6), __builtin_shufflevector(a, b, 1, 3, 5, 7)};
    };
    for (std::size_t j = 0; j < q; j += 4) {
        Complex<Lanes> y[4];
        fourPoints<Inverse, Lanes>(point(j), point(j + q), point(j + 2 * q), point(j + 3 * q), y);
        storeTransposed(yr + 4 * j, y[0].re, y[1].re, y[2].re, y[3].re);
        storeTransposed(yi + 4 * j, y[0].im, y[1].im, y[2].im, y[3].im);
    }
}

// A radix-4 stage: from count / s transforms of s points each (s done),
// count / (4 s) of 4 s points. Output j = b s + k of input group r
// (x[j + r count / 4]) goes to b 4 s + k + r s, after its twiddle w^(r k);
// four k at a time (s >= 4).
template <bool Inverse>
[[gnu::always_inline]] inline void radix4Stage(const double* xr, const double* xi, double* yr, double* yi,
    std::size_t count, std::size_t s, const Work& w, std::size_t at)
{
    const std::size_t q = count / 4;
    const auto point = [&](const double* re, const double* im, std::size_t i) {
        return Complex<Lanes> {loadLanes(re + i), loadLanes(im + i)};
    };
    for (std::size_t b = 0; b < q / s; ++b) {
        const double* ar = xr + b * s;
        const double* ai = xi + b * s;
        double* outR = yr + 4 * b * s;
        double* outI = yi + 4 * b * s;
        for (std::size_t k = 0; k < s; k += 4) {
            const std::size_t t = at + k;
            Complex<Lanes> y[4];
            fourPoints<Inverse, Lanes>(point(ar, ai, k),
                rotated<Inverse>(point(ar, ai, k + q), loadLanes(w.w1Re + t), loadLanes(w.w1Im + t)),
                rotated<Inverse>(point(ar, ai, k + 2 * q), loadLanes(w.w2Re + t), loadLanes(w.w2Im + t)),
                rotated<Inverse>(point(ar, ai, k + 3 * q), loadLanes(w.w3Re + t), loadLanes(w.w3Im + t)), y);
            #pragma GCC unroll 4
            for (std::size_t r = 0; r < 4; ++r) {
                storeLanes(outR + k + r * s, y[r].re);
                storeLanes(outI + k + r * s, y[r].im);
            }
        }
    }
}

// Two radix-4 stages in one pass (s, then 4 s; 16 s <= count): count /
// (16 s) transforms of 16 s points, each four k at a time from its 16
// inputs, through the first stage's four four-point transforms, to the
// second stage's four. The same operations on each value as the two stages
// one after the other, so the same numbers, with one pass over memory
// instead of two (what counts for the long transforms).
template <bool Inverse>
[[gnu::always_inline]] inline void radix16Stage(const double* xr, const double* xi, double* yr, double* yi,
    std::size_t count, std::size_t s, const Work& w, std::size_t at)
{
    const std::size_t q = count / 4;
    const std::size_t groups = q / (4 * s);
    const auto point = [&](std::size_t i) { return Complex<Lanes> {loadLanes(xr + i), loadLanes(xi + i)}; };
    const auto twiddled = [&](Complex<Lanes> a, const double* re, const double* im, std::size_t t) {
        return rotated<Inverse>(a, loadLanes(re + t), loadLanes(im + t));
    };
    for (std::size_t b = 0; b < groups; ++b) {
        for (std::size_t k = 0; k < s; k += 4) {
            // The first stage's outputs k + r s of its transforms b + g groups.
            Complex<Lanes> middle[4][4];
            const std::size_t t = at + k;
            #pragma GCC unroll 4
            for (std::size_t g = 0; g < 4; ++g) {
                const std::size_t i = (b + g * groups) * s + k;
                fourPoints<Inverse, Lanes>(point(i), twiddled(point(i + q), w.w1Re, w.w1Im, t),
                    twiddled(point(i + 2 * q), w.w2Re, w.w2Im, t), twiddled(point(i + 3 * q), w.w3Re, w.w3Im, t),
                    middle[g]);
            }
            #pragma GCC unroll 4
            for (std::size_t r = 0; r < 4; ++r) {
                const std::size_t kk = k + r * s;
                const std::size_t u = at + s + kk;
                Complex<Lanes> y[4];
                fourPoints<Inverse, Lanes>(middle[0][r], twiddled(middle[1][r], w.w1Re, w.w1Im, u),
                    twiddled(middle[2][r], w.w2Re, w.w2Im, u), twiddled(middle[3][r], w.w3Re, w.w3Im, u), y);
                double* outR = yr + 16 * b * s + kk;
                double* outI = yi + 16 * b * s + kk;
                #pragma GCC unroll 4
                for (std::size_t g = 0; g < 4; ++g) {
                    storeLanes(outR + g * 4 * s, y[g].re);
                    storeLanes(outI + g * 4 * s, y[g].im);
                }
            }
        }
    }
}

// The last stage of an odd power of two: two transforms of s = count / 2
// points into one, y(j) = x(j) + w^j x(j + s), y(j + s) = x(j) - w^j x(j + s).
template <bool Inverse>
[[gnu::always_inline]] inline void radix2Stage(const double* xr, const double* xi, double* yr, double* yi,
    std::size_t count, const Work& w, std::size_t at)
{
    const std::size_t s = count / 2;
    if (s < 4) {
        for (std::size_t j = 0; j < s; ++j) {
            const Complex<double> b = rotated<Inverse, double>({xr[j + s], xi[j + s]}, w.w1Re[at + j], w.w1Im[at + j]);
            yr[j] = xr[j] + b.re;
            yi[j] = xi[j] + b.im;
            yr[j + s] = xr[j] - b.re;
            yi[j + s] = xi[j] - b.im;
        }
        return;
    }
    for (std::size_t j = 0; j < s; j += 4) {
        const Complex<Lanes> b = rotated<Inverse, Lanes>({loadLanes(xr + j + s), loadLanes(xi + j + s)},
            loadLanes(w.w1Re + at + j), loadLanes(w.w1Im + at + j));
        const Lanes ar = loadLanes(xr + j), ai = loadLanes(xi + j);
        storeLanes(yr + j, ar + b.re);
        storeLanes(yi + j, ai + b.im);
        storeLanes(yr + j + s, ar - b.re);
        storeLanes(yi + j + s, ai - b.im);
    }
}

// Even samples as real parts, odd samples as imaginary parts.
[[gnu::always_inline]] inline void deinterleave(const double* __restrict x, double* __restrict re,
    double* __restrict im, std::size_t count)
{
    for (std::size_t j = 0; j < count; ++j) {
        re[j] = x[2 * j];
        im[j] = x[2 * j + 1];
    }
}

// Where the radix-4 stages of a complex transform leave it: the pair of
// arrays, and the first twiddle of the radix-2 stage still to come (when
// the length is an odd power of two).
struct Staged {
    int from;
    std::size_t at;
};

// The radix-4 stages of the complex transform of the real samples
// `interleaved` (even samples as real parts, odd ones as imaginary parts)
// or, without them, of (re[0], im[0]).
template <bool Inverse, bool Wide>
[[gnu::always_inline]] inline Staged radix4Stages(const Work& w, const double* interleaved)
{
    if (interleaved != nullptr && w.count < 4) {
        deinterleave(interleaved, w.re[0], w.im[0], w.count);
        interleaved = nullptr;
    }
    int from = 0;
    std::size_t s = 1, at = 0;
    while (4 * s <= w.count) {
        if (s == 1) {
            firstStage<Inverse, Wide>(interleaved, w.re[0], w.im[0], w.re[1], w.im[1], w.count);
            s = 4;
        } else if (16 * s <= w.count) {
            radix16Stage<Inverse>(w.re[from], w.im[from], w.re[1 - from], w.im[1 - from], w.count, s, w, at);
            at += 5 * s; // the twiddles of stages s and 4 s
            s *= 16;
        } else {
            radix4Stage<Inverse>(w.re[from], w.im[from], w.re[1 - from], w.im[1 - from], w.count, s, w, at);
            at += s;
            s *= 4;
        }
        from = 1 - from;
    }
    return {from, at};
}

// Whether the complex transform ends with a radix-2 stage.
inline bool hasRadix2Stage(std::size_t count)
{
    return (std::countr_zero(count) & 1) == 1;
}

// The whole complex transform; returns which pair holds it.
template <bool Inverse, bool Wide>
[[gnu::always_inline]] inline int complexTransform(const Work& w, const double* interleaved)
{
    const Staged staged = radix4Stages<Inverse, Wide>(w, interleaved);
    const int from = staged.from;
    if (!hasRadix2Stage(w.count))
        return from;
    radix2Stage<Inverse>(w.re[from], w.im[from], w.re[1 - from], w.im[1 - from], w.count, w, staged.at);
    return 1 - from;
}

// The spectrum X of the real signal from the transform Z of its even and odd
// samples: X(k) = E(k) + W^k O(k), X(half - k) = conj(E(k) - W^k O(k)), with
// E(k) = (Z(k) + conj Z(half - k)) / 2, O(k) = (Z(k) - conj Z(half - k)) / 2i
// and W = exp(-2 pi i / n). T is double, or Lanes for k..k+3 (with Z(half - k)
// and X(half - k) turned round by the caller).
template <class T>
[[gnu::always_inline]] inline void untangled(Complex<T> zk, Complex<T> zm, T cosine, T sine, Complex<T>& x,
    Complex<T>& mirror)
{
    const T cr = zm.re, ci = -zm.im;
    const T er = 0.5 * (zk.re + cr), ei = 0.5 * (zk.im + ci);
    const T orr = 0.5 * (zk.im - ci), oi = -0.5 * (zk.re - cr);
    const T wr = cosine, wi = -sine;
    const T tr = wr * orr - wi * oi, ti = wr * oi + wi * orr;
    x = {er + tr, ei + ti};
    mirror = {er - tr, -(ei - ti)};
}

// For 0 < k <= half / 2: one(k, X(k), m, X(m)) with m = half - k, one k at a
// time for short transforms or without Wide, or four(k, X, m, X mirrored) with X(k..k+3) and
// X(m..m+3), m = half - k - 3, each in the order of its indexes. Where k = m,
// the caller's second store is the one kept, in both forms.
template <bool Wide, class One, class Fours>
[[gnu::always_inline]] inline void untangle(const double* zr, const double* zi, const Work& w, One one, Fours four)
{
    const std::size_t half = w.count;
    if (!Wide || half < 8) {
        for (std::size_t k = 1; k <= half / 2; ++k) {
            const std::size_t m = half - k;
            Complex<double> x, mirror;
            untangled<double>({zr[k], zi[k]}, {zr[m], zi[m]}, w.splitRe[k], w.splitIm[k], x, mirror);
            one(k, x, m, mirror);
        }
        return;
    }
    for (std::size_t k = 1; k <= half / 2; k += 4) {
        const std::size_t m = half - k - 3;
        Complex<Lanes> x, mirror;
        untangled<Lanes>({loadLanes(zr + k), loadLanes(zi + k)}, {reversed(loadLanes(zr + m)), reversed(loadLanes(zi + m))},
            loadLanes(w.splitRe + k), loadLanes(w.splitIm + k), x, mirror);
        four(k, x, m, Complex<Lanes> {reversed(mirror.re), reversed(mirror.im)});
    }
}

// (re[i], im[i]) for i = 0..3 at p[2 i], p[2 i + 1].
[[gnu::always_inline]] inline void storeInterleaved(double* p, Lanes re, Lanes im)
{
    storeLanes(p, __builtin_shufflevector(re, im, 0, 4, 1, 5));
    storeLanes(p + 4, __builtin_shufflevector(re, im, 2, 6, 3, 7));
}

template <bool Wide>
[[gnu::always_inline]] inline void forwardKernel(const Work& w, double* data)
{
    const int result = complexTransform<false, Wide>(w, data);
    const double* zr = w.re[result];
    const double* zi = w.im[result];
    data[0] = zr[0] + zi[0];
    data[1] = zr[0] - zi[0];
    untangle<Wide>(
        zr, zi, w,
        [&](std::size_t k, Complex<double> x, std::size_t m, Complex<double> mirror) {
            data[2 * k] = x.re;
            data[2 * k + 1] = x.im;
            data[2 * m] = mirror.re;
            data[2 * m + 1] = mirror.im;
        },
        [&](std::size_t k, Complex<Lanes> x, std::size_t m, Complex<Lanes> mirror) {
            storeInterleaved(data + 2 * k, x.re, x.im);
            storeInterleaved(data + 2 * m, mirror.re, mirror.im);
        });
}

// The same spectrum as real and imaginary parts in arrays of their own,
// re[k] and im[k] for k = 0..n/2: no interleaving, for a caller that would
// take the parts apart again.
template <bool Wide>
[[gnu::always_inline]] inline void forwardSplitKernel(const Work& w, const double* samples, double* __restrict re,
    double* __restrict im)
{
    const int result = complexTransform<false, Wide>(w, samples);
    const double* zr = w.re[result];
    const double* zi = w.im[result];
    re[0] = zr[0] + zi[0];
    im[0] = 0.0;
    re[w.count] = zr[0] - zi[0];
    im[w.count] = 0.0;
    untangle<Wide>(
        zr, zi, w,
        [&](std::size_t k, Complex<double> x, std::size_t m, Complex<double> mirror) {
            re[k] = x.re;
            im[k] = x.im;
            re[m] = mirror.re;
            im[m] = mirror.im;
        },
        [&](std::size_t k, Complex<Lanes> x, std::size_t m, Complex<Lanes> mirror) {
            storeLanes(re + k, x.re);
            storeLanes(im + k, x.im);
            storeLanes(re + m, mirror.re);
            storeLanes(im + m, mirror.im);
        });
}

template <class T>
[[gnu::always_inline]] inline T squaredNorm(Complex<T> x)
{
    return x.re * x.re + x.im * x.im;
}

// The power spectrum when the complex transform ends with a radix-2 stage
// (of s = half / 2), that stage done in the same pass as the untangling,
// four k at a time: no pass writes Z and reads it back. With A and B the
// two transforms of s points and T(j) = w^j B(j), Z(j) = A(j) + T(j) and
// Z(s + j) = A(j) - T(j); each T serves the four points k, s - k, s + k and
// half - k, whose two pairs untangle together. The same operations on each
// value as the separate stage and untangling, so the same numbers.
[[gnu::always_inline]] inline void powerSpectrumFused(const Work& w, const double* samples, double* __restrict power)
{
    const Staged staged = radix4Stages<false, true>(w, samples);
    const std::size_t half = w.count, s = half / 2;
    const double* ar = w.re[staged.from];
    const double* ai = w.im[staged.from];
    const double* wr = w.w1Re + staged.at;
    const double* wi = w.w1Im + staged.at;
    // T(j..j+3) and A(j..j+3).
    const auto halves = [&](std::size_t j, Complex<Lanes>& a, Complex<Lanes>& t) {
        a = {loadLanes(ar + j), loadLanes(ai + j)};
        t = rotated<false, Lanes>({loadLanes(ar + s + j), loadLanes(ai + s + j)}, loadLanes(wr + j), loadLanes(wi + j));
    };
    const auto backwards = [](Complex<Lanes> z) { return Complex<Lanes> {reversed(z.re), reversed(z.im)}; };
    for (std::size_t k = 1; k <= s / 2; k += 4) {
        const std::size_t j = s - k - 3; // s - k .. s - k - 3, in increasing order
        Complex<Lanes> aLow, tLow, aHigh, tHigh;
        halves(k, aLow, tLow);
        halves(j, aHigh, tHigh);
        const Complex<Lanes> zK = {aLow.re + tLow.re, aLow.im + tLow.im};
        const Complex<Lanes> zSPlusK = {aLow.re - tLow.re, aLow.im - tLow.im};
        const Complex<Lanes> zJ = {aHigh.re + tHigh.re, aHigh.im + tHigh.im};
        const Complex<Lanes> zSPlusJ = {aHigh.re - tHigh.re, aHigh.im - tHigh.im};
        Complex<Lanes> x, mirror;
        // k with half - k = s + j.
        untangled<Lanes>(zK, backwards(zSPlusJ), loadLanes(w.splitRe + k), loadLanes(w.splitIm + k), x, mirror);
        storeLanes(power + k, squaredNorm(x));
        storeLanes(power + half - k - 3, reversed(squaredNorm(mirror)));
        // j with half - j = s + k.
        untangled<Lanes>(zJ, backwards(zSPlusK), loadLanes(w.splitRe + j), loadLanes(w.splitIm + j), x, mirror);
        storeLanes(power + j, squaredNorm(x));
        storeLanes(power + s + k, reversed(squaredNorm(mirror)));
    }
    // Z(0) = A(0) + T(0) gives X(0) and X(half); Z(s) = A(0) - T(0), its own
    // mirror, gives X(s) (as the mirror, which the separate untangling keeps).
    const Complex<double> t0 = rotated<false, double>({ar[s], ai[s]}, wr[0], wi[0]);
    const double dc = (ar[0] + t0.re) + (ai[0] + t0.im), nyquist = (ar[0] + t0.re) - (ai[0] + t0.im);
    power[0] = dc * dc;
    power[half] = nyquist * nyquist;
    const Complex<double> zS = {ar[0] - t0.re, ai[0] - t0.im};
    Complex<double> x, mirror;
    untangled<double>(zS, zS, w.splitRe[s], w.splitIm[s], x, mirror);
    power[s] = mirror.re * mirror.re + mirror.im * mirror.im;
}

template <bool Wide>
[[gnu::always_inline]] inline void powerSpectrumKernel(const Work& w, const double* samples, double* __restrict power)
{
    if constexpr (Wide) {
        if (hasRadix2Stage(w.count) && w.count >= 32) {
            powerSpectrumFused(w, samples, power);
            return;
        }
    }
    const int result = complexTransform<false, Wide>(w, samples);
    const double* zr = w.re[result];
    const double* zi = w.im[result];
    const double dc = zr[0] + zi[0], nyquist = zr[0] - zi[0];
    power[0] = dc * dc;
    power[w.count] = nyquist * nyquist;
    untangle<Wide>(
        zr, zi, w,
        [&](std::size_t k, Complex<double> x, std::size_t m, Complex<double> mirror) {
            power[k] = squaredNorm(x);
            power[m] = squaredNorm(mirror);
        },
        [&](std::size_t k, Complex<Lanes> x, std::size_t m, Complex<Lanes> mirror) {
            storeLanes(power + k, squaredNorm(x));
            storeLanes(power + m, squaredNorm(mirror));
        });
}

// The inverse of forward: the packed half spectrum back to Z, the
// transform of the even and odd samples, then Z inverted.
template <bool Wide>
[[gnu::always_inline]] inline void inverseKernel(const Work& w, double* data)
{
    const std::size_t half = w.count;
    double* __restrict zr = w.re[0];
    double* __restrict zi = w.im[0];
    zr[0] = data[0] + data[1];
    zi[0] = data[0] - data[1];
    for (std::size_t k = 1; k <= half / 2; ++k) {
        const std::size_t m = half - k;
        const double ar = data[2 * k], ai = data[2 * k + 1];
        const double br = data[2 * m], bi = -data[2 * m + 1];
        const double er = ar + br, ei = ai + bi;
        const double dr = ar - br, di = ai - bi;
        const double wr = w.splitRe[k], wi = w.splitIm[k];
        const double orr = dr * wr - di * wi, oi = dr * wi + di * wr;
        zr[k] = er - oi;
        zi[k] = ei + orr;
        zr[m] = er + oi;
        zi[m] = -(ei - orr);
    }
    const int result = complexTransform<true, Wide>(w, nullptr);
    const double* __restrict yr = w.re[result];
    const double* __restrict yi = w.im[result];
    for (std::size_t j = 0; j < half; ++j) {
        data[2 * j] = yr[j];
        data[2 * j + 1] = yi[j];
    }
}

// Runs job(work, wide) on the plan's tables, compiled into both versions
// of runVectorisedWide.
template <class Tables, class Job>
void runOnTables(Tables& t, std::size_t n, const Job& job)
{
    const Work w {n / 2, {t.re[0].data(), t.re[1].data()}, {t.im[0].data(), t.im[1].data()}, t.w1Re.data(),
        t.w1Im.data(), t.w2Re.data(), t.w2Im.data(), t.w3Re.data(), t.w3Im.data(), t.splitRe.data(), t.splitIm.data()};
    runVectorisedWide([&](auto wide) __attribute__((always_inline)) { job(w, wide); });
}

} // namespace

void RealFourierPlan::prepare(std::size_t n)
{
    if (n == n_)
        return;
    n_ = n;
    const std::size_t count = n / 2;
    for (int p = 0; p < 2; ++p) {
        tables_.re[p].resize(count);
        tables_.im[p].resize(count);
    }
    const auto unit = [](double turns, double span, double& re, double& im) {
        const double angle = -2 * std::numbers::pi * turns / span;
        re = std::cos(angle);
        im = std::sin(angle);
    };
    Tables& t = tables_;
    for (auto* table : {&t.w1Re, &t.w1Im, &t.w2Re, &t.w2Im, &t.w3Re, &t.w3Im})
        table->clear();
    std::size_t s = 1;
    for (; 4 * s <= count; s *= 4) {
        for (std::size_t k = 0; s > 1 && k < s; ++k) {
            const auto turns = static_cast<double>(k);
            const auto span = static_cast<double>(4 * s);
            unit(turns, span, t.w1Re.emplace_back(), t.w1Im.emplace_back());
            unit(2 * turns, span, t.w2Re.emplace_back(), t.w2Im.emplace_back());
            unit(3 * turns, span, t.w3Re.emplace_back(), t.w3Im.emplace_back());
        }
    }
    for (std::size_t k = 0; s < count && k < s; ++k)
        unit(static_cast<double>(k), static_cast<double>(2 * s), t.w1Re.emplace_back(), t.w1Im.emplace_back());
    t.splitRe.resize(count / 2 + 1);
    t.splitIm.resize(count / 2 + 1);
    for (std::size_t k = 0; k <= count / 2; ++k) {
        const double angle = 2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
        t.splitRe[k] = std::cos(angle);
        t.splitIm[k] = std::sin(angle);
    }
}

void RealFourierPlan::forward(double* data)
{
    runOnTables(tables_, n_, [&](const Work& w, auto wide)
            __attribute__((always_inline)) { forwardKernel<decltype(wide)::value>(w, data); });
}

void RealFourierPlan::forwardSplit(const double* samples, double* re, double* im)
{
    runOnTables(tables_, n_, [&](const Work& w, auto wide)
            __attribute__((always_inline)) { forwardSplitKernel<decltype(wide)::value>(w, samples, re, im); });
}

void RealFourierPlan::inverse(double* data)
{
    runOnTables(tables_, n_, [&](const Work& w, auto wide)
            __attribute__((always_inline)) { inverseKernel<decltype(wide)::value>(w, data); });
}

void RealFourierPlan::powerSpectrum(const double* samples, double* power)
{
    runOnTables(tables_, n_, [&](const Work& w, auto wide)
            __attribute__((always_inline)) { powerSpectrumKernel<decltype(wide)::value>(w, samples, power); });
}

} // namespace tiravel
