#pragma once

#include <cmath>
#include <cstdint>

namespace tiravel {

// Round to nearest with halves to even (the default rounding mode), as every
// bin, count and pixel of the program.
inline std::int32_t roundEven(double x)
{
    return static_cast<std::int32_t>(std::nearbyint(x));
}

} // namespace tiravel
