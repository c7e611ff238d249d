#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tiravel {

// Radix-2 transform of real signals of one power-of-two length, for the
// voice measures (the cepstrogram's 1024-point frames, the anti-aliasing
// filter of the cepstrum's resampling). A real transform of n points runs as
// a complex transform of n/2 points plus one untangling pass, with its work
// laid out ahead: the swaps of the bit reversal listed, and the twiddles of
// each stage side by side in the order the butterflies read them, so that
// long transforms read their twiddles in order instead of far apart.
// Allocates only in prepare, when the length changes.
class RealFourierPlan {
public:
    // Prepares for n real points (a power of two, at least 4).
    void prepare(std::size_t n);
    std::size_t size() const { return n_; }

    // In place, n real samples to the half spectrum in the packed order
    // data[0] = X(0), data[1] = X(n/2), data[2k] = Re X(k), data[2k+1] = Im X(k)
    // for 0 < k < n/2, with X(k) = sum x(j) exp(-2 pi i j k / n).
    void forward(double* data) const;
    // The inverse of forward without the 1/n factor: the packed half
    // spectrum back to n real samples times n.
    void inverse(double* data) const;

private:
    void complexTransform(double* data, bool inverse) const;

    std::size_t n_ = 0;
    std::vector<std::uint32_t> swaps_;   // pairs (i, j), i < j, of the bit reversal of n/2 points
    std::vector<double> cos_;            // cos(2 pi k / n), k < n / 2
    std::vector<double> sin_;            // sin(2 pi k / n)
    // Stage by stage (half = 1, 2, 4, ...), the twiddle of butterfly j < half:
    // cos and sin of 2 pi j / (2 half), at offset half - 1.
    std::vector<double> stageCos_;
    std::vector<double> stageSin_;
};

} // namespace tiravel
