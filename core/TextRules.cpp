/*
 * Reads numbers and words out of text leniently. readLenientNumber takes digits, a point and minus
 * signs up to a stop character and clamps the result to a range. The prefix helpers compare ASCII
 * letters without case. splitLineWords cuts a line into words numbered from 1 and can reuse the
 * strings of a LineWords it is given.
 */
#include "TextRules.h"

#include "Utf8.h"

#include <algorithm>

namespace tiravel {

namespace {

constexpr std::size_t kMaxLineLength = 250;

bool endsNumber(char c)
{
    // A number also ends at an 'S' or 's', so "12s" reads as 12.
    return std::string_view("\t ()/,;Ss").find(c) != std::string_view::npos;
}

bool isWordSeparator(char c)
{
    return c == '\t' || c == ' ' || c == ',' || c == ':' || c == ';';
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

LenientNumber readLenientNumber(std::string_view text, double defaultValue, double maximum, double minimum)
{
    if (text.empty())
        return {defaultValue, false};
    std::size_t i = text.find_first_not_of("\t ");
    if (i != std::string_view::npos && text[i] == '+')
        ++i;
    double value = 0.0;
    double weight = 1.0;
    bool decimals = false;
    bool negative = false;
    bool ok = true;
    // Digits after '.' add with weights 0.1, 0.01 and so on: "2.5" gives 2, then 2 + 5 * 0.1 =
    // 2.5. A '-' anywhere negates the result, so "5-" reads as -5.
    for (; i < text.size() && !endsNumber(text[i]); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            const int digit = c - '0';
            if (decimals) {
                weight /= 10.0;
                value += digit * weight;
            } else {
                value = value * 10.0 + digit;
            }
        } else if (c == '.') {
            decimals = true;
        } else if (c == '-') {
            negative = true;
        } else {
            ok = false;
        }
    }
    if (negative)
        value = -value;
    // Any other character, for example "2x", makes the whole text unreadable: the default replaces
    // the value, is still clamped, and ok comes back false.
    if (!ok)
        value = defaultValue;
    // A value out of range comes back clamped with ok false, even when every character was read.
    if (value < minimum)
        return {minimum, false};
    if (value > maximum)
        return {maximum, false};
    return {value, ok};
}

bool prefixMatch(std::string_view keyword, std::string_view word, std::size_t n)
{
    // Only the first n characters are compared; either string shorter than n never matches.
    if (keyword.size() < n || word.size() < n)
        return false;
    return std::equal(keyword.begin(), keyword.begin() + static_cast<std::ptrdiff_t>(n), word.begin(),
        [](char a, char b) { return asciiLower(a) == asciiLower(b); });
}

bool containsIgnoringAsciiCase(std::string_view text, std::string_view part)
{
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
        if (prefixMatch(part, text.substr(i), part.size()))
            return true;
    return false;
}

const std::string& LineWords::operator[](int i) const
{
    static const std::string none;
    // Word 0 and words past count return one shared empty string instead of failing.
    return i >= 1 && i <= count ? words[static_cast<std::size_t>(i)] : none;
}

std::string LineWords::joinFrom(int k) const
{
    std::string joined;
    for (int i = std::max(k, 1); i <= count; ++i) {
        if (!joined.empty())
            joined += ' ';
        joined += words[static_cast<std::size_t>(i)];
    }
    return joined;
}

void splitLineWords(std::string_view line, LineWords& into)
{
    // Only the prefix that utf8Prefix keeps for kMaxLineLength is split, so words past it are not
    // read.
    const std::string_view text = utf8Prefix(line, kMaxLineLength);
    const int previousCount = into.count;
    into.count = 0;
    std::size_t i = 0;
    // Reading also stops once kMaxWords words are stored.
    while (i < text.size() && text[i] != ';' && into.count < LineWords::kMaxWords) {
        while (i < text.size() && isWordSeparator(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !isWordSeparator(text[i]))
            ++i;
        if (i > start)
            into.words[static_cast<std::size_t>(++into.count)].assign(text.substr(start, i - start));
    }
    // Words left over from a previous, longer split are cleared, so a reused LineWords keeps no
    // stale word beyond count.
    for (int k = into.count + 1; k <= previousCount; ++k)
        into.words[static_cast<std::size_t>(k)].clear();
}

LineWords splitLineWords(std::string_view line)
{
    LineWords result;
    splitLineWords(line, result);
    return result;
}

} // namespace tiravel
