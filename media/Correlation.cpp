/*
 * Computes the correlation between two of the ten measure columns of a statistics table, and the
 * full ten-by-ten matrix as tab-separated text. correlate keeps each row whose two cells both read
 * within 0..100, shifts the values by the offsets, then derives the means, the population
 * deviations and the coefficient. correlationMatrixText calls correlate for every ordered pair of
 * items with no offset, and writeCorrelationMatrix hands that text to writeFileAtomically. Item
 * and scale names come from fixed tables read with at(), so an index out of range throws.
 */
#include "Correlation.h"

#include "core/AtomicFile.h"

#include "core/NumberFormat.h"
#include "core/Utf8.h"

#include <cmath>
#include <fstream>
#include <limits>

namespace tiravel {

namespace {

// The order must match correlationColumn: item i reads column StatColumn::Attack + i, so
// reordering these names alone would mislabel the axes.
constexpr std::array<TriText, kCorrelationItems> kItemNames = {{
    {"Attaque", "Attack", "Ataque"},
    {"Instabilité hauteur", "Pitch instability", "Inestabilidad altura"},
    {"Instabilité Amplitude", "Amplitude instability", "Inestabilidad amplitud"},
    {"Bruit/Signal", "Noise/Signal", "Ruido/Señal"},
    {"Pauvreté harmonique", "Harmonic poverty", "Pobreza armónica"},
    {"Instab haut 1s", "Pitch inst 1s", "Inest altura 1s"},
    {"Instab ampl 1s", "Ampl inst 1s", "Inest ampl 1s"},
    {"Bruit/Signal 1s", "Noise/Signal 1s", "Ruido/Señal 1s"},
    {"Pauvreté harm 1s", "Harm poverty 1s", "Pobreza arm 1s"},
    {"Autoévaluation", "Self-assessment", "Autoevaluación"},
}};

// Both cells are read against 0..kHighestValue; when readCell returns false for either cell, the
// row is skipped.
constexpr double kHighestValue = 100.0;

} // namespace

std::string correlationItemName(int item, Language language)
{
    return kItemNames.at(static_cast<std::size_t>(item)).in(language);
}

std::string correlationScaleName(int scale, Language language)
{
    const TriText from = {"de 0 à ", "from 0 to ", "de 0 a "};
    // Scale 2 gives "from 0 to 10" in English: the maximum of kCorrelationScaleTable, written with
    // no decimals.
    return from.in(language) + fixedText(kCorrelationScaleTable.at(static_cast<std::size_t>(scale)).maximum, 1, 0);
}

CorrelationResult correlate(const StatisticsTable& table, int itemX, int itemY, double offsetX, double offsetY)
{
    CorrelationResult result;
    const auto columnX = static_cast<std::size_t>(correlationColumn(itemX));
    const auto columnY = static_cast<std::size_t>(correlationColumn(itemY));
    for (const StatisticsRow& row : table.rows) {
        CorrelationPoint point;
        // The short-circuit skips reading Y when X fails, and a row counts only when both of its
        // cells are read.
        if (!readCell(row[columnX], 0, kHighestValue, point.x) || !readCell(row[columnY], 0, kHighestValue, point.y))
            continue;
        point.x += offsetX;
        point.y += offsetY;
        point.label = std::string(utf8FirstCharacters(row[StatColumn::File], 6));
        result.points.push_back(std::move(point));
    }
    const double n = static_cast<double>(result.points.size());
    // With no pair, n is 0. Returning here leaves the means and deviations at 0 and makes the
    // coefficient NaN.
    if (result.points.empty()) {
        result.coefficient = std::numeric_limits<double>::quiet_NaN();
        return result;
    }
    for (const CorrelationPoint& p : result.points) {
        // Each term is divided by n as it is added. For points (1,2) and (3,6), the means are 2
        // and 4.
        result.meanX += p.x / n;
        result.meanY += p.y / n;
    }
    double varianceX = 0, varianceY = 0, covariance = 0;
    for (const CorrelationPoint& p : result.points) {
        const double dx = p.x - result.meanX;
        const double dy = p.y - result.meanY;
        // Population figures, divided by n. Continuing the example: dx is ±1 and dy is ±2, so
        // varianceX is 1, varianceY is 4 and covariance is 2.
        varianceX += dx * dx / n;
        varianceY += dy * dy / n;
        covariance += dx * dy / n;
    }
    result.deviationX = std::sqrt(varianceX);
    result.deviationY = std::sqrt(varianceY);
    const double product = result.deviationX * result.deviationY;
    // The example gives 2 / (1 × 2) = 1. A constant column makes product 0, and the coefficient
    // becomes NaN instead of a division by zero.
    result.coefficient = product > 0 ? covariance / product : std::numeric_limits<double>::quiet_NaN();
    return result;
}

std::string correlationMatrixText(const StatisticsTable& table, Language language)
{
    // The count is every row of the table, not the number of pairs each cell actually used.
    std::string text = "Correlation " + std::to_string(table.rows.size()) + " files\t";
    for (int item = 0; item < kCorrelationItems; ++item)
        text += correlationItemName(item, language) + "\t";
    text += "\n";
    for (int x = 0; x < kCorrelationItems; ++x) {
        text += correlationItemName(x, language);
        for (int y = 0; y < kCorrelationItems; ++y) {
            // The default offsets are 0. The diagonal reads 1 unless the column is constant or has
            // no readable pair.
            const double r = correlate(table, x, y).coefficient;
            text += "\t" + (std::isnan(r) ? std::string("-") : fixedText(r, 1, 3));
        }
        text += "\n";
    }
    return text;
}

bool writeCorrelationMatrix(const StatisticsTable& table, Language language, const std::filesystem::path& file)
{
    return writeFileAtomically(file, correlationMatrixText(table, language));
}

} // namespace tiravel
