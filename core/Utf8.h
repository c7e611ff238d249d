#pragma once

#include <cstddef>
#include <string_view>

namespace tiravel {

// Texts are UTF-8 bytes. A character is a sequence that starts with a byte
// other than a continuation byte (10xxxxxx); counts and cuts below never
// split one.

inline constexpr bool isUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Number of characters of text.
std::size_t utf8Length(std::string_view text);

// The longest prefix of text of at most maxBytes bytes that does not end
// inside a UTF-8 sequence.
std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes);

// The first count characters of text (all of it when shorter).
std::string_view utf8FirstCharacters(std::string_view text, std::size_t count);

// Byte offset where the k-th character from the end starts (k = 1 is the
// last character), or npos when text has fewer than k characters.
std::size_t utf8OffsetFromEnd(std::string_view text, std::size_t k);

// Length of the valid UTF-8 sequence starting at text[i] (1 to 4 bytes), 0
// when the bytes there are not one (overlong leads, stray continuation
// bytes, truncated sequences).
std::size_t utf8SequenceLength(std::string_view text, std::size_t i);

} // namespace tiravel
