#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace tiravel {
namespace {

TEST(TextRulesUtf8Prefix, NeverCutsASequence)
{
    EXPECT_EQ(utf8Prefix("abc", 5), "abc");
    EXPECT_EQ(utf8Prefix("abc", 2), "ab");
    EXPECT_EQ(utf8Prefix("aé", 2), "a");
    EXPECT_EQ(utf8Prefix("aé", 3), "aé");
    EXPECT_EQ(utf8Prefix("a€b", 3), "a"); // three-byte sequence
    EXPECT_EQ(utf8Prefix("€", 0), "");
}

// Names are cut and counted in letters: "é" is one letter of two bytes.
TEST(Utf8, CountsAndCutsWholeCharacters)
{
    struct Case {
        const char* text;
        std::size_t length;     // characters
        std::size_t firstTwo;   // bytes of the first two characters
        std::size_t lastOffset; // where the last character starts
    };
    for (const Case& c : {Case {"", 0, 0, std::string::npos}, Case {"a", 1, 1, 0}, Case {"ab", 2, 2, 1},
             Case {"éa", 2, 3, 2}, Case {"aé", 2, 3, 1}, Case {"a€b", 3, 4, 4}, Case {"𝄞x", 2, 5, 4},
             Case {"après.wav", 9, 2, 9}}) {
        EXPECT_EQ(utf8Length(c.text), c.length) << c.text;
        EXPECT_EQ(utf8FirstCharacters(c.text, 2).size(), c.firstTwo) << c.text;
        EXPECT_EQ(utf8OffsetFromEnd(c.text, 1), c.lastOffset) << c.text;
    }
    EXPECT_EQ(utf8OffsetFromEnd("aéb", 2), 1u);
    EXPECT_EQ(utf8OffsetFromEnd("aéb", 4), std::string::npos);
    EXPECT_EQ(utf8FirstCharacters("aéb", 0), "");
}

// A byte that cannot start a sequence there is reported as invalid, so that
// a reader can replace it instead of passing broken text on.
TEST(Utf8, SequenceLengthRejectsWhatIsNotUtf8)
{
    struct Case {
        std::string text;
        std::size_t length;
    };
    for (const Case& c : {Case {"a", 1}, Case {"é", 2}, Case {"€", 3}, Case {"𝄞", 4}, Case {"\x80", 0},
             Case {"\xC0\xAF", 0}, Case {"\xC3", 0}, Case {"\xE2\x82", 0}, Case {"\xC3(", 0}, Case {"\xF5\x80\x80\x80", 0},
             Case {std::string(1, '\0'), 1}}) {
        EXPECT_EQ(utf8SequenceLength(c.text, 0), c.length) << testing::PrintToString(c.text);
    }
}

} // namespace
} // namespace tiravel
