/*
 * Computes the statistics panel of one indicator column, maps an indicator number to its table
 * column, and finds a six-digit run in a file name. The summary is built from the column's
 * readable positive values through logarithms.
 */
#include "IndicatorStatistics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tiravel {

namespace {

constexpr double kSmallestSquare = 0.000001;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

IndicatorSummary summarizeIndicator(const StatisticsTable& table, int column)
{
    IndicatorSummary summary;
    summary.files = static_cast<int>(table.rows.size());
    std::vector<double> values;
    for (const StatisticsRow& row : table.rows) {
        double x = 0;
        // Only values readable in 0..100 and strictly above 0 are kept, because the logarithm
        // below is undefined at 0.
        if (readCell(row[static_cast<std::size_t>(column)], 0, 100, x) && x > 0)
            values.push_back(x);
    }
    summary.values = static_cast<int>(values.size());
    if (values.empty())
        return summary;
    const double n = static_cast<double>(values.size());
    double meanLog = 0;
    for (double x : values)
        meanLog += std::log(x) / n;
    summary.geometricMean = std::exp(meanLog);
    double meanLogSquare = 0;
    for (double x : values) {
        const double d = x - summary.geometricMean;
        // The floor of 1e-6 keeps the logarithm finite when a value equals the geometric mean.
        meanLogSquare += std::log(std::max(d * d, kSmallestSquare)) / n;
    }
    // This is the geometric mean of |x - g|. For values 1 and 4: g = 2, the squares are 1 and 4,
    // their mean log is ln 2, and the deviation is sqrt 2 ≈ 1.41.
    summary.deviation = std::sqrt(std::exp(meanLogSquare));
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    summary.minimum = *low;
    summary.maximum = *high;
    return summary;
}

int indicatorColumn(int indicator, bool oneSecond)
{
    if (!oneSecond)
        return StatColumn::Attack + indicator;
    // Over one second there is no attack column, so indicator 1 maps to PitchInstability1s and
    // each later indicator to the next column.
    return indicator == 0 ? -1 : StatColumn::PitchInstability1s + indicator - 1;
}

std::string dateInName(std::string_view fileName)
{
    for (std::size_t i = 0; i < fileName.size();) {
        if (!isDigit(fileName[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < fileName.size() && isDigit(fileName[end]))
            ++end;
        // A longer run, such as seven digits, is skipped whole because i jumps past its end.
        if (end - i == 6)
            return std::string(fileName.substr(i, 6));
        i = end;
    }
    return {};
}

} // namespace tiravel
