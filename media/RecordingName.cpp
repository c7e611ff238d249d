/*
 * Turns a recording's file name into a RecordingName and names its voice categories.
 * readRecordingName keeps the part after the last "/" and splits it into UTF-8 characters. The
 * helpers then read fixed positions: the identifier at the start, the pathology code counted back
 * from the end, and the "AE" and "HI" scores searched between the two. The speaker's category and
 * age come from speakerOf, and the three flags from substring tests on the name.
 */
#include "RecordingName.h"

#include "core/TextRules.h"
#include "core/Utf8.h"
#include "evaluation/spectrum/RecordingNames.h"

#include <algorithm>
#include <vector>

namespace tiravel {

namespace {

std::string_view fileNamePart(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The name's characters, each as its bytes; characters[0] is character 1.
std::vector<std::string_view> charactersOf(std::string_view name)
{
    std::vector<std::string_view> characters;
    for (std::size_t i = 0; i < name.size();) {
        // Taking at least one byte keeps the loop moving when utf8SequenceLength returns 0.
        const std::size_t length = std::max<std::size_t>(1, utf8SequenceLength(name, i));
        characters.push_back(name.substr(i, length));
        i += length;
    }
    return characters;
}

bool isDigit(std::string_view character)
{
    return character.size() == 1 && character[0] >= '0' && character[0] <= '9';
}

bool isLetter(std::string_view character)
{
    if (character.size() != 1)
        return false;
    const char c = character[0];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isLetter(std::string_view character, char upper)
{
    // Accepts the given upper-case ASCII letter or its lower-case twin: upper 'E' also matches
    // "e".
    return character.size() == 1 && (character[0] == upper || character[0] == upper - 'A' + 'a');
}

// Characters first..last (1-based, inclusive) as a number when all are
// digits; 0 otherwise.
std::int32_t digitsValue(const std::vector<std::string_view>& characters, std::size_t first, std::size_t last)
{
    std::int32_t value = 0;
    for (std::size_t p = first; p <= last; ++p) {
        // One non-digit makes the whole span 0, so "12a0" reads as 0 rather than 12.
        if (!isDigit(characters[p - 1]))
            return 0;
        value = value * 10 + (characters[p - 1][0] - '0');
    }
    return value;
}

std::string identifierOf(const std::vector<std::string_view>& c)
{
    // Only single-byte ASCII letters and digits qualify, so a name shorter than five characters or
    // starting with an accented letter gets an empty identifier.
    if (c.size() < 5 || !isLetter(c[0]) || !isLetter(c[1]) || !isDigit(c[2]) || !isDigit(c[3]) || !isDigit(c[4]))
        return {};
    return std::string(c[0]) + std::string(c[1]) + std::string(c[2]) + std::string(c[3]) + std::string(c[4]);
}

// The score written as letters + digits in characters 3..L-11: the digits
// after the first occurrence of the two letters followed by a digit,
// clamped to maximum; 0 when there is none.
std::int32_t scoreOf(const std::vector<std::string_view>& c, char first, char second, std::int32_t maximum)
{
    if (c.size() < 14)
        return 0;
    // Character L-11 lies just before the pathology code at L-10, so a score never reads into the
    // code, category letter or age.
    const std::size_t last = c.size() - 11;
    for (std::size_t p = 3; p + 2 <= last; ++p) {
        if (!isLetter(c[p - 1], first) || !isLetter(c[p], second) || !isDigit(c[p + 1]))
            continue;
        std::int32_t value = 0;
        for (std::size_t d = p + 2; d <= last && isDigit(c[d - 1]); ++d)
            value = std::min(value * 10 + (c[d - 1][0] - '0'), maximum);
        return value;
    }
    return 0;
}

} // namespace

RecordingName readRecordingName(std::string_view fileName)
{
    const std::string_view name = fileNamePart(fileName);
    const std::vector<std::string_view> characters = charactersOf(name);
    const std::size_t length = characters.size();

    RecordingName result;
    result.identifier = identifierOf(characters);
    // For "AB1231210F45.wav" (16 characters), characters 6..9 are "1210", giving pathology code
    // 1210.
    if (length > 11) // character L-10 lies after character 1
        result.pathologyCode = digitsValue(characters, length - 10, length - 7);
    const RecordingSpeaker speaker = speakerOf(name);
    // When speakerOf finds no category the result is 3 (unknown), and a missing age becomes 0.
    result.voiceCategory = speaker.voiceCategory.value_or(3);
    result.age = speaker.age.value_or(0);
    result.autoEvaluation = scoreOf(characters, 'A', 'E', 10000);
    result.handicapIndex = scoreOf(characters, 'H', 'I', 150);
    result.siren = fileNameContains(name, "sirène") || fileNameContains(name, "siren");
    result.beforeTherapy = containsIgnoringAsciiCase(name, "avant");
    result.afterTherapy = containsIgnoringAsciiCase(name, "apres");
    return result;
}

const char* genderLetter(std::uint8_t voiceCategory)
{
    switch (voiceCategory) {
    case 0: return "H";
    case 1: return "F";
    case 2: return "E";
    default: return "?";
    }
}

std::string categoryName(std::uint8_t voiceCategory, Language language)
{
    constexpr int kCategoryTexts[] = {1, 3, 4}; // "Homme", "Femme", "Enfant"
    // The range check has to come before indexing, because kCategoryTexts holds entries for
    // categories 0..2 only.
    if (voiceCategory > 2)
        return "unknown";
    return languageText(kCategoryTexts[voiceCategory], language);
}

} // namespace tiravel
