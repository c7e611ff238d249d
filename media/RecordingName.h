#pragma once

#include "core/LanguageTexts.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tiravel {

// What the name of a database recording says about its patient. A name
// ends with the pathology code, the category letter and the age just before
// ".wav": "...1210F45.wav" is a 45-year-old woman with pathology 1210.
struct RecordingName {
    std::string identifier;          // two letters and three digits at the start; empty otherwise
    std::int32_t pathologyCode = 0;  // 0..9999, 0 when absent
    std::uint8_t voiceCategory = 3;  // 0 man, 1 woman, 2 child, 3 unknown
    std::int32_t age = 0;            // 0..99, 0 when absent
    std::int32_t autoEvaluation = 0; // "AE" + digits, 0..10000
    std::int32_t handicapIndex = 0;  // "HI" + digits, 0..150
    bool siren = false;
    bool beforeTherapy = false;      // "avant"
    bool afterTherapy = false;       // "apres"
};

// Reads a file name with its extension (a path is cut at its last "/").
// Characters are counted as UTF-8 characters; letters compared in upper case.
RecordingName readRecordingName(std::string_view fileName);

// "H", "F", "E" or "?" for the categories 0..3.
const char* genderLetter(std::uint8_t voiceCategory);

// The category name shown for a recording: "Homme"/"Man"/"Hombre",
// "Femme"/"Women"/"Mujer", "Enfant"/"Children"/"Niño", "unknown".
std::string categoryName(std::uint8_t voiceCategory, Language language);

} // namespace tiravel
