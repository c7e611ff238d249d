#pragma once

#include <cstring>

namespace tiravel {

// Two doubles side by side: one SSE2 register on any x86-64 (a GCC and
// Clang vector extension; plain pairs of doubles on other machines).
// Arithmetic works on both halves at once, each half rounded as a double.
using DoublePair = double __attribute__((vector_size(16)));

inline DoublePair loadPair(const double* p)
{
    DoublePair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void storePair(double* p, DoublePair v)
{
    std::memcpy(p, &v, sizeof v);
}

} // namespace tiravel
