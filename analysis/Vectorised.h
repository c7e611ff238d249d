#pragma once

#include "Lanes.h"

#include <type_traits>

namespace tiravel {

#if defined(__x86_64__)
template <class Kernel>
[[gnu::target("avx2")]] void runWithAvx2(const Kernel& kernel)
{
    kernel();
}
#endif

// Runs kernel(), a lambda declared __attribute__((always_inline)) so that
// its loops are compiled into each version: with AVX2 instructions where
// the processor has them (four doubles per instruction), with those of
// every x86-64 processor elsewhere. Neither uses fused multiply-add, so
// both give the same numbers.
template <class Kernel>
void runVectorised(const Kernel& kernel)
{
#if defined(__x86_64__)
    if (processorHasAvx2()) {
        runWithAvx2(kernel);
        return;
    }
#endif
    kernel();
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
    if (processorHasAvx2()) {
        runWithAvx2([&]() __attribute__((always_inline)) { kernel(std::true_type {}); });
        return;
    }
#endif
    kernel(std::false_type {});
}

} // namespace tiravel
