/*
 * Reads facts from a recording's file name, using only the part after the last '/'.
 * fileNameContains does a search that ignores ASCII case and feeds soundKindOf, whose later
 * keyword tests overwrite earlier ones. speakerOf reads a category letter and a two-digit age at
 * fixed character positions counted from the end of the name.
 */
#include "RecordingNames.h"

#include "core/Utf8.h"

#include <cstddef>

namespace tiravel {

namespace {

constexpr std::size_t kShortestMatchingName = 10; // characters

std::string_view fileNamePart(std::string_view path)
{
    // Only '/' is treated as a separator. A path without one is used whole.
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

char asciiUpper(char c)
{
    // Only a..z are folded, so the bytes of "è" in "sirène" must match exactly.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equalAt(std::string_view text, std::size_t at, std::string_view word)
{
    for (std::size_t k = 0; k < word.size(); ++k) {
        if (asciiUpper(text[at + k]) != asciiUpper(word[k]))
            return false;
    }
    return true;
}

std::optional<std::uint8_t> categoryOf(char letter)
{
    switch (asciiUpper(letter)) {
    case 'F': return 1;
    case 'H':
    case 'M': return 0;
    case 'E':
    case 'C': return 2;
    default: return std::nullopt;
    }
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool fileNameContains(std::string_view fileName, std::string_view word)
{
    const std::string_view name = fileNamePart(fileName);
    if (word.empty() || utf8Length(name) < kShortestMatchingName)
        return false;
    const std::size_t lastCharacter = utf8OffsetFromEnd(name, 1);
    // The match must end at or before the byte offset of the name's last character.
    for (std::size_t at = 0; at + word.size() <= lastCharacter; ++at) {
        if (equalAt(name, at, word))
            return true;
    }
    return false;
}

std::uint8_t soundKindOf(std::string_view fileName)
{
    std::uint8_t kind = 0;
    if (fileNameContains(fileName, "sirène") || fileNameContains(fileName, "siren"))
        kind = 1;
    if (fileNameContains(fileName, "a-chant") || fileNameContains(fileName, "a-sing"))
        kind = 3;
    // Each test overwrites the previous one, so a name holding both "siren" and "diado" gives 2.
    if (fileNameContains(fileName, "diado"))
        kind = 2;
    return kind;
}

RecordingSpeaker speakerOf(std::string_view fileName)
{
    const std::string_view name = fileNamePart(fileName);
    RecordingSpeaker speaker;
    // Example: for "voixF34.wav" (11 characters) this is character 5, 'F', and the next two are
    // '3' and '4', giving category 1 and age 34.
    const std::size_t category = utf8OffsetFromEnd(name, 7); // character L-6
    if (category != std::string_view::npos)
        speaker.voiceCategory = categoryOf(name[category]);
    const std::size_t tens = utf8OffsetFromEnd(name, 6);     // characters L-5, L-4
    const std::size_t units = utf8OffsetFromEnd(name, 5);
    // Both characters must be digits. Otherwise age stays empty.
    if (tens != std::string_view::npos && isDigit(name[tens]) && isDigit(name[units]))
        speaker.age = (name[tens] - '0') * 10 + (name[units] - '0');
    return speaker;
}

} // namespace tiravel
