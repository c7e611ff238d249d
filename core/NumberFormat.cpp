/*
 * Formats with std::to_chars, which ignores the locale, then pads on the left with spaces up to
 * the width.
 */
#include "NumberFormat.h"

#include <charconv>

namespace tiravel {

std::string fixedText(double value, int width, int decimals)
{
    char digits[400];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    std::string text(digits, result.ptr);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

} // namespace tiravel
