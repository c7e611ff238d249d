#pragma once

#include <cstddef>

namespace tiravel {

// The natural logarithm of each value of an array, y[i] = ln x[i], within
// one unit in the last place of the exact value (the reduction of the
// classic scalar logarithm: x = 2^k m with m in [sqrt(2)/2, sqrt(2)), then
// ln m = 2 atanh(f / (2 + f)) by a polynomial in f = m - 1). Written as
// plain loops without branches or table look-ups so that the compiler turns
// them into vector instructions; with AVX2 where the processor has it.
// Subnormal values are scaled up first; 0 gives -inf, +inf gives +inf,
// negative values and NaN give NaN. x and y may be the same array.
void naturalLogs(const double* x, double* y, std::size_t n);

} // namespace tiravel
