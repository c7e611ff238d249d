#pragma once

#include <cstdint>
#include <cstring>

namespace tiravel {

// Four doubles side by side (a GCC and Clang vector extension): one AVX
// register in the code compiled for AVX2, two SSE2 registers elsewhere. Each
// lane is rounded as a double, so both give the same numbers. Comparing two
// of them gives FourMasks, -1 where true and 0 where false. Functions that
// take or return them are inlined into their loops, so no call passes them:
// GCC's warning about the calling convention of such arguments is silenced
// here and in the files that define such functions.
using FourDoubles = double __attribute__((vector_size(32)));
using FourMasks = std::int64_t __attribute__((vector_size(32)));

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

[[gnu::always_inline]] inline FourDoubles loadFour(const double* p)
{
    FourDoubles v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void storeFour(double* p, FourDoubles v)
{
    std::memcpy(p, &v, sizeof v);
}

#pragma GCC diagnostic pop

} // namespace tiravel
