#pragma once

#include "analysis/IndicatorValues.h"
#include "core/LanguageTexts.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tiravel {

// The statistics table: one header row and one row per recording of the
// statistics folder, 17 columns of text with "." as the decimal separator.
inline constexpr int kStatisticsColumns = 17;
using StatisticsRow = std::array<std::string, kStatisticsColumns>;

// Columns of the table.
namespace StatColumn {
inline constexpr int File = 0, Gender = 1, Age = 2, Pathology = 3, MeanF0 = 4, Prosody = 5, Indicators = 6,
                     Attack = 7, PitchInstability = 8, AmplitudeInstability = 9, Noise = 10, HarmonicPoverty = 11,
                     PitchInstability1s = 12, AmplitudeInstability1s = 13, Noise1s = 14, HarmonicPoverty1s = 15,
                     AutoEvaluation = 16;
}

// What the statistics keep of the analysis of one recording.
struct RecordingStatistics {
    std::string fileName;       // without its folder
    bool loaded = false;        // the file was read and analysed
    double meanF0 = 0;          // Hz
    double prosody = 0;         // notes
    IndicatorValues whole;      // the five indicators of the whole sound
    IndicatorValues oneSecond;  // over the second after the attack (no attack value)
};

struct StatisticsTable {
    StatisticsRow header;
    std::vector<StatisticsRow> rows;

    // The header of the language and one row per file, only its name set.
    void reset(Language language, const std::vector<std::string>& fileNames);
};

StatisticsRow statisticsHeader(Language language);

// Columns 1..16 of a row from a recording's analysis: the patient data
// from its name, the indicators when it was analysed (empty cells when it
// could not be read).
void fillStatisticsRow(StatisticsRow& row, const RecordingStatistics& recording);

// How many of the five indicators are above 1 (pathological).
int indicatorsAboveOne(const IndicatorValues& values);

// A cell read as a number (lenient reader: "." separator, blanks before),
// clamped to minimum..maximum; false when the cell holds no number.
bool readCell(std::string_view cell, double minimum, double maximum, double& value);

} // namespace tiravel
