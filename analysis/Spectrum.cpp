#include "Spectrum.h"

#include "Vectorised.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tiravel {

std::int32_t binOf(const AnalysisState& state, double frequencyHz)
{
    return roundEven(frequencyHz / state.binWidth);
}

namespace {

constexpr int kHalf = kFrameLength / 2;
constexpr int kRadix4Twiddles = 256 / 4 + 64 / 4 + 16 / 4;

// Everything the transform multiplies by, computed once for the program.
struct TransformTables {
    // The radix-2 stage: exp(-2 pi i p / 512), p < 256.
    std::array<double, kHalf / 2> firstRe, firstIm;
    // The radix-4 stages of 256, 64 and 16 points one after the other:
    // exp(-2 pi i r p / span) for r = 1, 2, 3 and p < span / 4.
    std::array<double, kRadix4Twiddles> w1Re, w1Im, w2Re, w2Im, w3Re, w3Im;
    // exp(-2 pi i k / 1024), k < 512: separates the even and odd samples'
    // spectra into the 1024-point spectrum.
    std::array<double, kHalf> splitRe, splitIm;
};

TransformTables makeTables()
{
    TransformTables t;
    const auto cosine = [](int turns, int span) { return std::cos(2 * std::numbers::pi * turns / span); };
    const auto minusSine = [](int turns, int span) { return -std::sin(2 * std::numbers::pi * turns / span); };
    for (int p = 0; p < kHalf / 2; ++p) {
        t.firstRe[p] = cosine(p, kHalf);
        t.firstIm[p] = minusSine(p, kHalf);
    }
    int at = 0;
    for (int span = 256; span >= 16; span /= 4) {
        for (int p = 0; p < span / 4; ++p, ++at) {
            t.w1Re[at] = cosine(p, span);
            t.w1Im[at] = minusSine(p, span);
            t.w2Re[at] = cosine(2 * p, span);
            t.w2Im[at] = minusSine(2 * p, span);
            t.w3Re[at] = cosine(3 * p, span);
            t.w3Im[at] = minusSine(3 * p, span);
        }
    }
    for (int k = 0; k < kHalf; ++k) {
        t.splitRe[k] = cosine(k, kFrameLength);
        t.splitIm[k] = minusSine(k, kFrameLength);
    }
    return t;
}

const TransformTables& tables()
{
    static const TransformTables t = makeTables();
    return t;
}

// The first stage: the 512-point transform split into the transforms of
// x[p] + x[p + 256] and of w^p (x[p] - x[p + 256]), written interleaved so
// that each later stage reads its input in order.
[[gnu::always_inline]] inline void radix2Stage(const double* __restrict xr, const double* __restrict xi,
    double* __restrict yr, double* __restrict yi, const TransformTables& t)
{
    constexpr int n1 = kHalf / 2;
    for (int p = 0; p < n1; ++p) {
        const double dr = xr[p] - xr[p + n1];
        const double di = xi[p] - xi[p + n1];
        yr[2 * p] = xr[p] + xr[p + n1];
        yi[2 * p] = xi[p] + xi[p + n1];
        yr[2 * p + 1] = t.firstRe[p] * dr - t.firstIm[p] * di;
        yi[2 * p + 1] = t.firstRe[p] * di + t.firstIm[p] * dr;
    }
}

// A radix-4 stage: `Stride` interleaved transforms of `Span` points, each
// split into four of Span / 4 points; group p of each is multiplied by
// w^p, w^2p, w^3p (w = exp(-2 pi i / Span), twiddles from `at` on; the last
// stage's are all 1).
template <int Span, int Stride>
[[gnu::always_inline]] inline void radix4Stage(const double* __restrict xr, const double* __restrict xi,
    double* __restrict yr, double* __restrict yi, const TransformTables& t, int at)
{
    constexpr int n1 = Span / 4;
    for (int p = 0; p < n1; ++p) {
        const int a = Stride * p;
        const int b = Stride * (p + n1);
        const int c = Stride * (p + 2 * n1);
        const int d = Stride * (p + 3 * n1);
        const int y = Stride * 4 * p;
        for (int q = 0; q < Stride; ++q) {
            const double apcR = xr[a + q] + xr[c + q], apcI = xi[a + q] + xi[c + q];
            const double amcR = xr[a + q] - xr[c + q], amcI = xi[a + q] - xi[c + q];
            const double bpdR = xr[b + q] + xr[d + q], bpdI = xi[b + q] + xi[d + q];
            const double bmdR = xr[b + q] - xr[d + q], bmdI = xi[b + q] - xi[d + q];
            // (a - c) -/+ i (b - d): the outputs 1 and 3 before their twiddles.
            const double oneR = amcR + bmdI, oneI = amcI - bmdR;
            const double twoR = apcR - bpdR, twoI = apcI - bpdI;
            const double threeR = amcR - bmdI, threeI = amcI + bmdR;
            yr[y + q] = apcR + bpdR;
            yi[y + q] = apcI + bpdI;
            if constexpr (Span == 4) {
                yr[y + Stride + q] = oneR;
                yi[y + Stride + q] = oneI;
                yr[y + 2 * Stride + q] = twoR;
                yi[y + 2 * Stride + q] = twoI;
                yr[y + 3 * Stride + q] = threeR;
                yi[y + 3 * Stride + q] = threeI;
            } else {
                const double w1r = t.w1Re[at + p], w1i = t.w1Im[at + p];
                const double w2r = t.w2Re[at + p], w2i = t.w2Im[at + p];
                const double w3r = t.w3Re[at + p], w3i = t.w3Im[at + p];
                yr[y + Stride + q] = w1r * oneR - w1i * oneI;
                yi[y + Stride + q] = w1r * oneI + w1i * oneR;
                yr[y + 2 * Stride + q] = w2r * twoR - w2i * twoI;
                yi[y + 2 * Stride + q] = w2r * twoI + w2i * twoR;
                yr[y + 3 * Stride + q] = w3r * threeR - w3i * threeI;
                yi[y + 3 * Stride + q] = w3r * threeI + w3i * threeR;
            }
        }
    }
}

// The 512-point transform of (re, im) in natural order; the result is left
// in (outRe, outIm) in natural order, re and im serving as work space.
[[gnu::always_inline]] inline void transform(double* re, double* im, double* outRe, double* outIm)
{
    const TransformTables& t = tables();
    radix2Stage(re, im, outRe, outIm, t);
    radix4Stage<256, 2>(outRe, outIm, re, im, t, 0);
    radix4Stage<64, 8>(re, im, outRe, outIm, t, 64);
    radix4Stage<16, 32>(outRe, outIm, re, im, t, 80);
    radix4Stage<4, 128>(re, im, outRe, outIm, t, 0);
}

// The frame's spectrum, compiled into both versions of runVectorised.
[[gnu::always_inline]] inline void computeFrame(AnalysisState& state, std::int32_t soundOffset)
{
    // Even samples in re, odd samples in im; point 1024 of the window is 0
    // and outside the transform. Dividing by 1024 is multiplying by its
    // exact inverse, a power of two.
    constexpr double scale = 1.0 / 1024;
    std::array<double, kHalf> re;
    std::array<double, kHalf> im;
    const double* samples = state.soundBuffer.data();
    const double* window = state.fftWindow.data();
    if (soundOffset >= 0 && soundOffset <= kMaxSoundSamples - kFrameLength) {
        const double* frame = samples + soundOffset;
        for (int i = 0; i < kHalf; ++i) {
            re[i] = frame[2 * i] * scale * window[2 * i];
            im[i] = frame[2 * i + 1] * scale * window[2 * i + 1];
        }
    } else {
        // Reads past the end of the buffer repeat its last sample.
        const auto sample = [&](int i) {
            return samples[std::clamp<std::int64_t>(std::int64_t{i} + soundOffset, 0, kMaxSoundSamples)];
        };
        for (int i = 0; i < kHalf; ++i) {
            re[i] = sample(2 * i) * scale * window[2 * i];
            im[i] = sample(2 * i + 1) * scale * window[2 * i + 1];
        }
    }
    std::array<double, kHalf> zr;
    std::array<double, kHalf> zi;
    transform(re.data(), im.data(), zr.data(), zi.data());

    // X(k) = E(k) + W^k O(k) with E, O the spectra of the even and odd
    // samples: E(k) = (Z(k) + conj Z(512 - k)) / 2, O(k) = (Z(k) - conj Z(512 - k)) / 2i,
    // and X(512 - k) = conj(E(k) - W^k O(k)) from the same E(k) and O(k).
    // The squared magnitudes first (those of 512 - k kept aside in order and
    // then turned round), then the roots in one pass.
    const TransformTables& t = tables();
    double* __restrict spectrum = state.spectrum.data();
    std::array<double, kHalf / 2> mirrored;
    for (int k = 1; k < kHalf / 2; ++k) {
        const int m = kHalf - k;
        const double er = 0.5 * (zr[k] + zr[m]);
        const double ei = 0.5 * (zi[k] - zi[m]);
        const double orr = 0.5 * (zi[k] + zi[m]);
        const double oi = -0.5 * (zr[k] - zr[m]);
        const double tr = t.splitRe[k] * orr - t.splitIm[k] * oi;
        const double ti = t.splitRe[k] * oi + t.splitIm[k] * orr;
        spectrum[k] = (er + tr) * (er + tr) + (ei + ti) * (ei + ti);
        mirrored[k] = (er - tr) * (er - tr) + (ei - ti) * (ei - ti);
    }
    for (int k = 1; k < kHalf / 2; ++k)
        spectrum[kHalf - k] = mirrored[k];
    // Bin 256: Z(256) is its own mirror and W^256 = -i.
    spectrum[kHalf / 2] = zr[kHalf / 2] * zr[kHalf / 2] + zi[kHalf / 2] * zi[kHalf / 2];
    for (int k = 1; k < kHalf; ++k)
        spectrum[k] = 0.02 * std::sqrt(spectrum[k]);
    spectrum[0] = 0.02 * std::fabs(zr[0] + zi[0]);
    spectrum[kHalf] = 0.02 * std::fabs(zr[0] - zi[0]);
    // Low-frequency attenuation: bin 0 becomes 0, bin energyLowBin is unchanged.
    const int lowBin = std::min(state.energyLowBin, 512);
    spectrum[0] = 0.0;
    for (int k = 1; k <= lowBin; ++k) {
        const double ratio = static_cast<double>(k) / lowBin;
        spectrum[k] *= ratio * ratio * ratio * ratio;
    }
    // Both sums run upwards from energyLowBin, in the same order as ever:
    // the total goes on from the band's sum, which is its own first part.
    double* row0 = state.energyTable[0].data();
    std::copy(spectrum + 1, spectrum + 513, row0 + 1);
    const int first = std::max(lowBin, 1);
    const int bandEnd = std::max(first, std::min(state.energyBandHighBin, 513));
    double band = 0;
    for (int k = first; k < bandEnd; ++k)
        band += spectrum[k];
    double total = band;
    for (int k = bandEnd; k <= 512; ++k)
        total += spectrum[k];
    state.energyTotal = total;
    state.bandEnergy = band;
    row0[0] = total;
}

} // namespace

Spectrum::Spectrum(AnalysisState& state)
    : state_(state)
{
    tables();
}

void Spectrum::AdjustSampleRate(std::uint16_t rate)
{
    state_.sampleRate = rate;
    state_.binWidth = rate / 1024.0;
    state_.highLimitBin = binOf(state_, state_.highLimitHz);
    state_.bin50Hz = binOf(state_, 50);
    state_.energyLowBin = binOf(state_, 90);
    state_.energyBandHighBin = binOf(state_, 900);
}

void Spectrum::FillWindow()
{
    for (int i = 0; i <= kFrameLength; ++i) {
        const double x = (i + 512) / 1024.0;
        state_.fftWindow[i] = 0.42 + 0.5 * std::cos(2 * std::numbers::pi * x)
            + 0.08 * std::cos(4 * std::numbers::pi * x);
    }
    state_.fftWindow[kFrameLength] = 0.0;
}

void Spectrum::ComputeFFT(std::int32_t soundOffset)
{
    runVectorised([&]() __attribute__((always_inline)) { computeFrame(state_, soundOffset); });
}

} // namespace tiravel
