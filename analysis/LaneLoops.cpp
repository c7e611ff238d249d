#include "LaneLoops.h"

#include "Lanes.h"
#include "Vectorised.h"

#include <cmath>

namespace tiravel {

namespace {

[[gnu::always_inline]] inline double total(Lanes a, Lanes b)
{
    const Lanes s = a + b;
    return (s[0] + s[1]) + (s[2] + s[3]);
}

[[gnu::always_inline]] inline double sumOfLoop(const double* x, std::int64_t n)
{
    Lanes s0 = {}, s1 = {};
    std::int64_t i = 0;
    for (; i + 2 * kLanes <= n; i += 2 * kLanes) {
        s0 += loadLanes(x + i);
        s1 += loadLanes(x + i + kLanes);
    }
    double tail = 0;
    for (; i < n; ++i)
        tail += x[i];
    return total(s0, s1) + tail;
}

// |v| in each lane by clearing the sign bit: one instruction, where a
// comparison and a choice take three. Only the sign of a zero differs from
// v < 0 ? -v : v, and no zero ever beats the running maximum, which starts
// at zero.
[[gnu::always_inline]] inline Lanes magnitudes(Lanes v)
{
    constexpr std::int64_t kAllButSign = 0x7fffffffffffffff;
    return reinterpret_cast<Lanes>(reinterpret_cast<LaneMasks>(v) & kAllButSign);
}

// Two running maxima, eight values a step: the maximum is exact whatever the
// order, and the comparisons of one no longer wait on the other's.
[[gnu::always_inline]] inline double largestDeviationLoop(const double* x, std::int64_t n, double centre)
{
    Lanes m0 = {}, m1 = {};
    std::int64_t i = 0;
    for (; i + 2 * kLanes <= n; i += 2 * kLanes) {
        const Lanes a0 = magnitudes(loadLanes(x + i) - centre);
        const Lanes a1 = magnitudes(loadLanes(x + i + kLanes) - centre);
        m0 = a0 > m0 ? a0 : m0;
        m1 = a1 > m1 ? a1 : m1;
    }
    const Lanes m = m1 > m0 ? m1 : m0;
    double largest = std::fmax(std::fmax(m[0], m[1]), std::fmax(m[2], m[3]));
    for (; i < n; ++i)
        largest = std::fmax(largest, std::fabs(x[i] - centre));
    return largest;
}

[[gnu::always_inline]] inline void productAndEnergyLoop(const double* a, const double* b, std::int64_t n,
    double& product, double& energy)
{
    Lanes p0 = {}, p1 = {}, e0 = {}, e1 = {};
    std::int64_t i = 0;
    for (; i + 2 * kLanes <= n; i += 2 * kLanes) {
        const Lanes b0 = loadLanes(b + i), b1 = loadLanes(b + i + kLanes);
        p0 += loadLanes(a + i) * b0;
        p1 += loadLanes(a + i + kLanes) * b1;
        e0 += b0 * b0;
        e1 += b1 * b1;
    }
    double pTail = 0, eTail = 0;
    for (; i < n; ++i) {
        pTail += a[i] * b[i];
        eTail += b[i] * b[i];
    }
    product = total(p0, p1) + pTail;
    energy = total(e0, e1) + eTail;
}

[[gnu::always_inline]] inline void addToLoop(double* sums, const double* more, std::int64_t n)
{
    std::int64_t i = 0;
    for (; i + kLanes <= n; i += kLanes)
        storeLanes(sums + i, loadLanes(sums + i) + loadLanes(more + i));
    for (; i < n; ++i)
        sums[i] += more[i];
}

// Square roots and divisions are correctly rounded in every lane as in the
// scalar remainder; the compiler vectorises the loop (-fno-math-errno), the
// quotient computed in every lane and kept where the root is positive.
[[gnu::always_inline]] inline void normaliseLoop(double* __restrict r, const double* __restrict energies,
    double energy, std::int64_t n)
{
    for (std::int64_t i = 0; i < n; ++i) {
        const double norm = std::sqrt(energy * energies[i]);
        const double quotient = r[i] / norm;
        r[i] = norm > 0 ? quotient : 0.0;
    }
}

} // namespace

double sumOf(const double* x, std::int64_t n)
{
    return runVectorised([&]() __attribute__((always_inline)) { return sumOfLoop(x, n); });
}

double largestDeviation(const double* x, std::int64_t n, double centre)
{
    return runVectorised([&]() __attribute__((always_inline)) { return largestDeviationLoop(x, n, centre); });
}

void productAndEnergy(const double* a, const double* b, std::int64_t n, double& product, double& energy)
{
    runVectorised([&]() __attribute__((always_inline)) { productAndEnergyLoop(a, b, n, product, energy); });
}

void addTo(double* sums, const double* more, std::int64_t n)
{
    runVectorised([&]() __attribute__((always_inline)) { addToLoop(sums, more, n); });
}

void normaliseByEnergies(double* r, const double* energies, double energy, std::int64_t n)
{
    runVectorised([&]() __attribute__((always_inline)) { normaliseLoop(r, energies, energy, n); });
}

} // namespace tiravel
