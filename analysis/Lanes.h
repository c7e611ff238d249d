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
// value: their sources are compiled with -Wno-psabi (CMakeLists.txt).
using Lanes = double __attribute__((vector_size(32)));
// Comparing two Lanes gives LaneMasks: -1 where true, 0 where false.
using LaneMasks = std::int64_t __attribute__((vector_size(32)));
constexpr int kLanes = 4;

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

// True when the processor runs AVX2 instructions: the loops written on
// Lanes then have a second compilation for it, chosen once at start-up.
inline bool processorHasAvx2()
{
#if defined(__x86_64__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

} // namespace tiravel
