#pragma once

#include "RealFourierPlan.h"

#include <cstddef>
#include <vector>

namespace tiravel {

// The inverse transform of a real, even spectrum of 2M points, given its
// M + 1 distinct values L[0..M]: y[q] = L[0] + (-1)^q L[M]
// + 2 sum over 0 < k < M of L[k] cos(pi k q / M), for q = 0..M (a type-I
// cosine transform). Runs on a real transform of M points: the spectrum
// folded around its middle, transformed, and the odd outputs summed up
// from the imaginary parts (Press et al., Numerical Recipes, "cosft1").
// The same values as the full 2M-point inverse, up to rounding, for half
// of its work. Allocates only in prepare.
class CosineTransform {
public:
    // Prepares for M (a power of two, at least 4).
    void prepare(std::size_t m);

    // y[0..M] from spectrum[0..M]; the two may not overlap.
    void transform(const double* spectrum, double* y);

private:
    std::size_t m_ = 0;
    RealFourierPlan plan_;
    std::vector<double> cos_, sin_;  // of pi j / M, j < M / 2
    std::vector<double> folded_;
    std::vector<double> re_, im_;    // its transform, k = 0..M/2
};

} // namespace tiravel
