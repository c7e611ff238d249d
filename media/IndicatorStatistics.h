#pragma once

#include "media/StatisticsTable.h"

#include <string>
#include <string_view>

namespace tiravel {

// The statistics panel of one indicator column over the table's readable
// positive values x (read from 0 to 100): the geometric mean
// g = exp(mean ln x), the deviation sqrt(exp(mean ln max((x - g)², 1e-6))),
// the minimum and the maximum. All 0 when no value is readable.
struct IndicatorSummary {
    int files = 0;   // rows of the table
    int values = 0;  // readable positive values
    double geometricMean = 0;
    double deviation = 0;
    double minimum = 0;
    double maximum = 0;
};

IndicatorSummary summarizeIndicator(const StatisticsTable& table, int column);

// The column of indicator 0..4 (attack .. harmonic poverty) over the whole
// sound or over the second after the attack; -1 for the attack over one
// second, which has no column.
int indicatorColumn(int indicator, bool oneSecond);

// The first run of exactly six digits in a file name (a date such as
// "120326"); empty when there is none.
std::string dateInName(std::string_view fileName);

} // namespace tiravel
