#pragma once

#include <cstdint>
#include <cstring>

namespace tiravel {

// Four doubles side by side (a GCC and Clang vector extension): one AVX
// register in a function compiled for AVX2, two SSE2 registers elsewhere.
// Each lane is rounded as a double, so both compilations give the same
// bits as long as the operations and their order are the same (no fused
// multiply-add: the engine is compiled without contraction). The helpers
// and the loops on Lanes are always inlined, so no call passes Lanes by
// value: the sources that write such loops are compiled with -Wno-psabi
// (CMakeLists.txt), and the helpers below silence the note themselves.
using Lanes = double __attribute__((vector_size(32)));
// Comparing two Lanes gives LaneMasks: -1 where true, 0 where false.
using LaneMasks = std::int64_t __attribute__((vector_size(32)));
constexpr int kLanes = 4;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

[[gnu::always_inline]] inline Lanes loadLanes(const double* p)
{
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void storeLanes(double* p, Lanes v)
{
    std::memcpy(p, &v, sizeof v);
}

#pragma GCC diagnostic pop

// The sum of a[j] * b[j], j < n, in four interleaved partial sums so that
// the additions of a long product overlap; the same bits in either
// compilation.
[[gnu::always_inline]] inline double dotProduct(const double* a, const double* b, std::int64_t n)
{
    double p0 = 0, p1 = 0, p2 = 0, p3 = 0;
    std::int64_t j = 0;
    for (; j + 3 < n; j += 4) {
        p0 += a[j] * b[j];
        p1 += a[j + 1] * b[j + 1];
        p2 += a[j + 2] * b[j + 2];
        p3 += a[j + 3] * b[j + 3];
    }
    for (; j < n; ++j)
        p0 += a[j] * b[j];
    return (p0 + p1) + (p2 + p3);
}

} // namespace tiravel
