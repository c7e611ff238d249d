#pragma once

#include <cstddef>
#include <vector>

namespace tiravel {

// Transform of real signals of one power-of-two length, for the voice
// measures (the cepstrogram's 1024-point frames and their 512-point cosine
// transforms, the anti-aliasing filter of the cepstrum's resampling). A
// real transform of n points runs as a complex transform of n/2 points (the
// even samples as real parts, the odd ones as imaginary parts) plus one
// untangling pass. The complex transform is self-sorting (Stockham,
// decimation in time): radix-4 stages, two at a time in one pass where
// there are two left (half the passes over a long transform's memory),
// then one radix-2 stage when the length is an odd power of two (done in
// the power spectrum's untangling pass), each pass reading one pair of
// (re, im) arrays in order and writing the other in runs, so there is no
// bit-reversal pass and the loops run four numbers per instruction with
// AVX2 where the processor has it. Its twiddles are laid out stage by stage in the order
// the loops read them. Allocates only in prepare, when the length changes.
class RealFourierPlan {
public:
    // Prepares for n real points (a power of two, at least 4).
    void prepare(std::size_t n);
    std::size_t size() const { return n_; }

    // In place, n real samples to the half spectrum in the packed order
    // data[0] = X(0), data[1] = X(n/2), data[2k] = Re X(k), data[2k+1] = Im X(k)
    // for 0 < k < n/2, with X(k) = sum x(j) exp(-2 pi i j k / n).
    void forward(double* data);
    // The same spectrum of n real samples that stay as they are, as real
    // and imaginary parts: re[k] and im[k] for k = 0..n/2 (im[0] and
    // im[n/2] zero).
    void forwardSplit(const double* samples, double* re, double* im);
    // The inverse of forward without the 1/n factor: the packed half
    // spectrum back to n real samples times n.
    void inverse(double* data);
    // |X(k)|^2 for k = 0..n/2 into power[0..n/2], of n real samples that
    // stay as they are.
    void powerSpectrum(const double* samples, double* power);

private:
    struct Tables {
        std::vector<double> re[2], im[2]; // two (re, im) pairs of n/2 values, read and written in turn
        // Stage by stage from the second, stage s (s = 4^t sub-transforms
        // done): exp(-2 pi i r k / (4 s)) for k < s, r = 1, 2, 3; then the
        // radix-2 stage's exp(-2 pi i k / (2 s)).
        std::vector<double> w1Re, w1Im, w2Re, w2Im, w3Re, w3Im;
        std::vector<double> splitRe, splitIm; // exp(-2 pi i k / n), k <= n / 4
    };

    std::size_t n_ = 0;
    Tables tables_;
};

} // namespace tiravel
