#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tiravel {

// The real transform of RealFourierTransform for one length, chosen once,
// with its work laid out ahead: the swaps of the bit reversal listed, and
// the twiddles of each stage side by side in the order the butterflies read
// them. The same operations on the same values in the same order, so the
// same numbers, bit for bit; for the many frames of one length (the
// cepstrogram's 1024-point frames) and for long transforms, whose stages
// then read their twiddles in order instead of far apart. Allocates only
// in prepare, when the length changes.
class RealFourierPlan {
public:
    // Prepares for n real points (a power of two, at least 4).
    void prepare(std::size_t n);
    std::size_t size() const { return n_; }

    // As RealFourierTransform::forward and inverse, on the prepared length.
    void forward(double* data) const;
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
