#pragma once

#include "media/StatisticsTable.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace tiravel {

// The ten measures a correlation can set against each other: table
// columns 7..16 in that order.
inline constexpr int kCorrelationItems = 10;
std::string correlationItemName(int item, Language language);
constexpr int correlationColumn(int item) { return StatColumn::Attack + item; }

// The scales of a correlation axis: "de 0 à 2" .. "de 0 à 50".
inline constexpr int kCorrelationScales = 5;
struct CorrelationScale {
    double maximum;
    double gridStep;
};
inline constexpr std::array<CorrelationScale, kCorrelationScales> kCorrelationScaleTable = {{
    {2, 0.5}, {5, 0.5}, {10, 1}, {20, 1}, {50, 5}}};
std::string correlationScaleName(int scale, Language language);

struct CorrelationPoint {
    double x = 0;
    double y = 0;
    std::string label; // the first 6 characters of the file name
};

// The pairs of two columns and their statistics. The deviations are those
// of the population (divided by n); the coefficient is NaN when there is
// no pair or a deviation is 0.
struct CorrelationResult {
    std::vector<CorrelationPoint> points;
    double meanX = 0, meanY = 0;
    double deviationX = 0, deviationY = 0;
    double coefficient = 0;
};

// Every row whose two cells hold numbers (read from 0 to 100), each value
// plus its offset.
CorrelationResult correlate(const StatisticsTable& table, int itemX, int itemY, double offsetX = 0,
    double offsetY = 0);

// The correlation matrix as text: "Correlation <rows> files", a tab and
// each item name followed by a tab; then for each item its name and its
// coefficient with each item (3 decimals, "-" when undefined), tab-separated.
std::string correlationMatrixText(const StatisticsTable& table, Language language);
// Writes it to file; false (and nothing written) when the file cannot be created.
bool writeCorrelationMatrix(const StatisticsTable& table, Language language, const std::filesystem::path& file);

} // namespace tiravel
