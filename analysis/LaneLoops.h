#pragma once

#include <cstdint>

namespace tiravel {

// Short loops of the pitch and pulse analyses on four lanes at a time, run
// through runVectorised (Vectorised.h): with AVX2 instructions where the
// processor has them, the same bits either way. Sums add four interleaved partial sums, then those.

// x[0] + ... + x[n-1].
double sumOf(const double* x, std::int64_t n);

// The largest |x[i] - centre| for i < n; 0 when n <= 0.
double largestDeviation(const double* x, std::int64_t n, double centre);

// sum of a[i] * b[i] and of b[i] * b[i], i < n.
void productAndEnergy(const double* a, const double* b, std::int64_t n, double& product, double& energy);

// sums[i] += more[i], i < n.
void addTo(double* sums, const double* more, std::int64_t n);

// r[i] / sqrt(energy * energies[i]) in place, i < n; 0 where that root is
// not positive. The normalised correlation of a window of `energy` with
// windows of energies[i]. r and energies do not overlap.
void normaliseByEnergies(double* r, const double* energies, double energy, std::int64_t n);

} // namespace tiravel
