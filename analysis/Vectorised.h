#pragma once

#include "Lanes.h"

#include <atomic>
#include <type_traits>

namespace tiravel {

// Set only by the tests that compare the two compilations of the engine's
// loops (tests/support/BaselineInstructions.h): while it is set, every loop
// run below takes its baseline version, on every thread. Nothing in the
// program sets it.
inline std::atomic<bool> baselineInstructionsForced {false};

// True when the loops take their AVX2 version: the processor runs AVX2
// instructions and the baseline is not forced. The one place where the
// engine chooses between its two compilations.
inline bool avx2Chosen()
{
#if defined(__x86_64__)
    return __builtin_cpu_supports("avx2") && !baselineInstructionsForced.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

#if defined(__x86_64__)
template <class Kernel, class... Values>
[[gnu::target("avx2")]] auto runWithAvx2(const Kernel& kernel, Values... values)
{
    return kernel(values...);
}
#endif

// Runs kernel(values...), a lambda declared __attribute__((always_inline))
// so that its loops are compiled into each version, and returns what it
// returns: with AVX2 instructions where avx2Chosen() (four doubles per
// instruction), with those of every x86-64 processor elsewhere. Neither uses
// fused multiply-add, so both give the same numbers. The values (numbers and
// pointers) reach the AVX2 version in registers: a short kernel called very
// often takes its inputs there rather than through captured references.
template <class Kernel, class... Values>
auto runVectorised(const Kernel& kernel, Values... values)
{
#if defined(__x86_64__)
    if (avx2Chosen())
        return runWithAvx2(kernel, values...);
#endif
    return kernel(values...);
}

// The same for kernel(wide), a generic lambda: wide is std::true_type in the
// AVX2 version, where the shuffles and comparisons of Lanes are single
// instructions, and std::false_type in the baseline one, where the compiler
// takes them apart value by value through memory: there the kernel does
// the same arithmetic one value at a time instead (the same numbers).
template <class Kernel>
void runVectorisedWide(const Kernel& kernel)
{
#if defined(__x86_64__)
    if (avx2Chosen()) {
        runWithAvx2([&]() __attribute__((always_inline)) { kernel(std::true_type {}); });
        return;
    }
#endif
    kernel(std::false_type {});
}

} // namespace tiravel
