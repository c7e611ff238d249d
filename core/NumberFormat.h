#pragma once

#include <string>

namespace tiravel {

// A number in a minimum width (right-aligned, wider values widen the field)
// with a fixed count of decimals, "." as the separator whatever the locale,
// halves rounded to even.
std::string fixedText(double value, int width, int decimals);

} // namespace tiravel
