/*
 * Checks how recording file names are read by the naming convention, using a table of cases. Each
 * NameCase gives a file name and every value expected from it, and one parameterized test compares
 * all nine fields of the RecordingName. The cases cover name lengths, letters out of place,
 * category letters, self-assessment and handicap scores with their limits, the siren and therapy
 * words, accented characters and full paths. A last test checks the category letters and names in
 * each language.
 */
#include "media/RecordingName.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <string>

namespace tiravel {
namespace {

// caseName only names the test. A zero or false means the item is absent or not read from that
// name, and category 3 stands for an unrecognized letter.
struct NameCase {
    const char* caseName;
    const char* fileName;
    const char* identifier;
    std::int32_t pathologyCode;
    std::uint8_t voiceCategory;
    std::int32_t age;
    std::int32_t autoEvaluation;
    std::int32_t handicapIndex;
    // siren and the two therapy flags are separate, so a name can set the siren and one of before
    // or after at once.
    bool siren, before, after;
};

// L is the name's length in characters, extension included.
const NameCase kNameCases[] = {
    {"TheExampleEnding", "DU001_voix_1210F45.wav", "DU001", 1210, 1, 45, 0, 0, false, false, false},
    {"ElevenCharactersHaveNoCode", "1210F45.wav", "", 0, 1, 45, 0, 0, false, false, false},
    {"TwelveCharactersHaveACode", "x1210H07.wav", "", 1210, 0, 7, 0, 0, false, false, false},
    {"LetterInTheCode", "AB123_12a0F45.wav", "AB123", 0, 1, 45, 0, 0, false, false, false},
    {"LetterInTheAge", "AB123_1210F4x.wav", "AB123", 1210, 1, 0, 0, 0, false, false, false},
    {"DigitInTheIdentifierLetters", "A1123_0100M30.wav", "", 100, 0, 30, 0, 0, false, false, false},
    {"LetterInTheIdentifierDigits", "AB1C3_0100c08.wav", "", 100, 2, 8, 0, 0, false, false, false},
    {"UnknownCategoryLetter", "AB123_0100X30.WAV", "AB123", 100, 3, 30, 0, 0, false, false, false},
    {"ChildLetterE", "ab123_0000e09.wav", "ab123", 0, 2, 9, 0, 0, false, false, false},
    {"NoConvention", "enregistrer.wav", "", 0, 3, 0, 0, 0, false, false, false},
    // Its category letter (character L-6, "H") is still read.
    {"ShortNameIsNotScanned", "AE5HI9.wav", "", 0, 0, 0, 0, 0, false, false, false},
    {"AutoEvaluationAndHandicap", "PA001AE12HI40_3101H62.wav", "PA001", 3101, 0, 62, 12, 40, false, false, false},
    {"LowerCaseScores", "PA001ae7_hi9_3101H62.wav", "PA001", 3101, 0, 62, 7, 9, false, false, false},
    {"AutoEvaluationClampedTo10000", "PA001AE123456_3101H62.wav", "PA001", 3101, 0, 62, 10000, 0, false, false, false},
    {"HandicapClampedTo150", "PA001HI151_3101H62.wav", "PA001", 3101, 0, 62, 0, 150, false, false, false},
    {"ScoreBeforeCharacterThreeIgnored", "AE9xx_patient_3101H62.wav", "", 3101, 0, 62, 0, 0, false, false, false},
    {"ScoreDigitsStopBeforeTheCode", "PA001_AE5_3101H62.wav", "PA001", 3101, 0, 62, 5, 0, false, false, false},
    {"ScoreAgainstTheCodeIgnored", "PA001_xxAE3101H62.wav", "PA001", 3101, 0, 62, 0, 0, false, false, false},
    {"ScoreWithoutDigitIgnored", "PA001AEx_HI_3101H62.wav", "PA001", 3101, 0, 62, 0, 0, false, false, false},
    {"SirenBefore", "MA002_siren_avant_0200F33.wav", "MA002", 200, 1, 33, 0, 0, true, true, false},
    {"AccentedSirenAfter", "MA002_sirène_APRES_0200F33.wav", "MA002", 200, 1, 33, 0, 0, true, false, true},
    {"AccentsCountAsOneCharacter", "é_voix_1210F45.wav", "", 1210, 1, 45, 0, 0, false, false, false},
    {"PathIsCutAtItsLastSlash", "/data/AB12_/XY999_1101E11.wav", "XY999", 1101, 2, 11, 0, 0, false, false, false},
};

class RecordingNameConvention : public testing::TestWithParam<NameCase> {};

TEST_P(RecordingNameConvention, ReadsEachItemOfTheName)
{
    const NameCase& c = GetParam();
    // The file name may be a full path; the last case checks that only the part after the final
    // slash is read.
    const RecordingName name = readRecordingName(c.fileName);
    EXPECT_EQ(name.identifier, c.identifier);
    EXPECT_EQ(name.pathologyCode, c.pathologyCode);
    EXPECT_EQ(name.voiceCategory, c.voiceCategory);
    EXPECT_EQ(name.age, c.age);
    EXPECT_EQ(name.autoEvaluation, c.autoEvaluation);
    EXPECT_EQ(name.handicapIndex, c.handicapIndex);
    EXPECT_EQ(name.siren, c.siren);
    EXPECT_EQ(name.beforeTherapy, c.before);
    EXPECT_EQ(name.afterTherapy, c.after);
}

// Each instance takes its case's caseName as its test name.
INSTANTIATE_TEST_SUITE_P(Names, RecordingNameConvention, testing::ValuesIn(kNameCases),
    test::namedBy([](const NameCase& c) { return c.caseName; }));

TEST(RecordingNameTexts, CategoryLettersAndNamesInEachLanguage)
{
    EXPECT_STREQ(genderLetter(0), "H");
    EXPECT_STREQ(genderLetter(1), "F");
    EXPECT_STREQ(genderLetter(2), "E");
    // Any category past 2 gets "?", and categoryName falls back to "unknown" even in Spanish.
    EXPECT_STREQ(genderLetter(3), "?");
    EXPECT_EQ(categoryName(1, Language::French), "Femme");
    EXPECT_EQ(categoryName(2, Language::Spanish), "Niño");
    EXPECT_EQ(categoryName(0, Language::English), "Man");
    EXPECT_EQ(categoryName(3, Language::Spanish), "unknown");
}

} // namespace
} // namespace tiravel
