#pragma once

#include "media/StatisticsTable.h"

#include <array>
#include <string_view>
#include <vector>

namespace tiravel {

// Which rows the F0 distribution keeps.
enum class F0Group { All, Normal, Pathological, OnePathology };
enum class F0Gender { All, Men, Women, Children };

struct F0Selection {
    int sourceColumn = StatColumn::MeanF0;
    F0Group group = F0Group::All;
    std::string_view pathology; // the text of the chosen classification entry ("1200-...")
    F0Gender gender = F0Gender::All;
};

// The distribution of F0 over the kept rows, in bins of 10 Hz (bin
// round(F0 / 10), 1..127), as probabilities.
struct F0Distribution {
    static constexpr int kBins = 128;
    int kept = 0;
    int men = 0, women = 0, children = 0;
    double mean = 0;
    double deviation = 0; // of the population
    std::array<double, kBins> probability{};
    std::vector<int> keptRows; // table rows kept, in order
};

// Rows are read from the first one until a row whose F0 is not a number.
F0Distribution computeF0Distribution(const StatisticsTable& table, const F0Selection& selection);

// True when a pathology code (a table cell) matches the first four
// characters of the chosen entry, trailing "0"s being wildcards: "1200"
// keeps 12xx, "1000" keeps 1xxx. Codes are compared as four digits, so
// that the normal codes 0xxx keep their leading zero.
bool pathologyMatches(std::string_view codeCell, std::string_view entryText);

} // namespace tiravel
