#pragma once

#include <cstddef>
#include <vector>

namespace tiravel {

// Radix-2 transforms of real signals of any power-of-two length, for the
// voice measures (cepstra, the anti-aliasing filter of the cepstrum's
// resampling). A real transform of n points runs as a complex transform of
// n/2 points plus one untangling pass. The tables grow when a longer length
// is first asked for; a transform of a length already prepared allocates
// nothing.
class RealFourierTransform {
public:
    // Prepares the tables for lengths up to n (a power of two, at least 4).
    void prepare(std::size_t n);

    // In place, n real samples to the half spectrum in the packed order
    // data[0] = X(0), data[1] = X(n/2), data[2k] = Re X(k), data[2k+1] = Im X(k)
    // for 0 < k < n/2, with X(k) = sum x(j) exp(-2 pi i j k / n).
    void forward(double* data, std::size_t n);

    // The inverse of forward without the 1/n factor: the packed half
    // spectrum back to n real samples times n.
    void inverse(double* data, std::size_t n);

private:
    void complexTransform(double* data, std::size_t complexCount, bool inverse);

    std::size_t size_ = 0;               // longest prepared real length
    std::vector<double> cosTable_;       // cos(2 pi k / size_), k < size_ / 2
    std::vector<double> sinTable_;       // sin(2 pi k / size_)
};

// True when n is a power of two.
bool isPowerOfTwo(std::size_t n);

} // namespace tiravel
