/*
 * Measures and cuts UTF-8 text by scanning bytes, counting each byte that is not a continuation
 * byte as the start of a character; the results are views into the given text or byte offsets.
 */
#include "Utf8.h"

#include <algorithm>

namespace tiravel {

std::size_t utf8Length(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !isUtf8Continuation(c); }));
}

std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    std::size_t end = maxBytes;
    // text[end] is the first byte left out; while it continues a sequence the cut moves back to
    // that sequence's lead, so "é" (two bytes) with maxBytes 1 gives an empty view.
    while (end > 0 && isUtf8Continuation(text[end]))
        --end;
    return text.substr(0, end);
}

std::string_view utf8FirstCharacters(std::string_view text, std::size_t count)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Returns at the start of character count + 1: for "aéb" and count 2 the starts are at 0,
        // 1 and 3, giving "aé".
        if (!isUtf8Continuation(text[i]) && seen++ == count)
            return text.substr(0, i);
    }
    return text;
}

std::size_t utf8OffsetFromEnd(std::string_view text, std::size_t k)
{
    std::size_t i = text.size();
    for (std::size_t seen = 0; seen < k;) {
        if (i == 0)
            return std::string_view::npos;
        --i;
        // Continuation bytes add nothing, so the loop can only stop on a lead byte.
        seen += isUtf8Continuation(text[i]) ? 0 : 1;
    }
    return i;
}

std::size_t utf8SequenceLength(std::string_view text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80                 ? 1
        : lead >= 0xC2 && lead < 0xE0                      ? 2
        : lead >= 0xE0 && lead < 0xF0                      ? 3
        : lead >= 0xF0 && lead < 0xF5                      ? 4
                                                           : 0;
    if (length == 0 || i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if (!isUtf8Continuation(text[i + k]))
            return 0;
    }
    return length;
}

} // namespace tiravel
