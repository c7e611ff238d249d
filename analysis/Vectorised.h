#pragma once

namespace tiravel {

// Whether the processor runs AVX2 instructions (asked once).
bool processorHasAvx2();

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

} // namespace tiravel
