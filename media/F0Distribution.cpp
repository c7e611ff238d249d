/*
 * Builds the F0 histogram of a statistics table. Rows are scanned from the first and filtered by
 * pathology group and by gender letter. The F0 of each kept row feeds the per-gender counts, a 10
 * Hz histogram, the mean and the population deviation. Pathology cells are turned into four-digit
 * text by fourDigits, so the group tests and pathologyMatches compare characters and keep the
 * leading zero of normal codes.
 */
#include "F0Distribution.h"

#include "core/Rounding.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace tiravel {

namespace {

// The code of a cell as four digits ("  12" -> "0012"); empty when the
// cell holds no code.
std::string fourDigits(std::string_view cell)
{
    double code = 0;
    if (!readCell(cell, 0, 9999, code))
        return {};
    char text[8];
    // The value read in 0..9999 is rounded by roundEven and zero-padded, so a cell reading 12
    // gives "0012".
    std::snprintf(text, sizeof text, "%04d", roundEven(code));
    return text;
}

bool keptByGroup(const StatisticsRow& row, const F0Selection& selection)
{
    const std::string code = fourDigits(row[StatColumn::Pathology]);
    switch (selection.group) {
    case F0Group::All: return true;
    // The first digit decides: 0xxx codes are normal and any other is pathological. A cell with no
    // code belongs to neither group.
    case F0Group::Normal: return !code.empty() && code[0] == '0';
    case F0Group::Pathological: return !code.empty() && code[0] != '0';
    case F0Group::OnePathology: return pathologyMatches(row[StatColumn::Pathology], selection.pathology);
    }
    return false;
}

F0Gender genderOf(const std::string& cell)
{
    if (cell == "H" || cell == "M")
        return F0Gender::Men;
    if (cell == "F")
        return F0Gender::Women;
    if (cell == "C" || cell == "E")
        return F0Gender::Children;
    // An unknown letter gives All. Such a row is counted in no gender total, and it is dropped
    // whenever a specific gender is selected.
    return F0Gender::All;
}

} // namespace

bool pathologyMatches(std::string_view codeCell, std::string_view entryText)
{
    const std::string code = fourDigits(codeCell);
    if (code.empty() || entryText.size() < 4)
        return false;
    // Trailing zeros of the entry are dropped, keeping at least one character. "1200" compares
    // "12", "1101" compares all four, and "0000" compares "0", which keeps every normal code.
    std::size_t significant = 4;
    while (significant > 1 && entryText[significant - 1] == '0')
        --significant;
    return code.compare(0, significant, entryText.substr(0, significant)) == 0;
}

F0Distribution computeF0Distribution(const StatisticsTable& table, const F0Selection& selection)
{
    F0Distribution result;
    std::vector<double> kept;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const StatisticsRow& row = table.rows[r];
        double f0 = 0;
        // The loop uses break rather than continue: the first row whose F0 cannot be read ends the
        // scan, and later rows are ignored even when they are readable.
        if (!readCell(row[static_cast<std::size_t>(selection.sourceColumn)], 0, 1000, f0))
            break;
        if (!keptByGroup(row, selection))
            continue;
        const F0Gender gender = genderOf(row[StatColumn::Gender]);
        if (selection.gender != F0Gender::All && gender != selection.gender)
            continue;
        result.men += gender == F0Gender::Men ? 1 : 0;
        result.women += gender == F0Gender::Women ? 1 : 0;
        result.children += gender == F0Gender::Children ? 1 : 0;
        kept.push_back(f0);
        result.keptRows.push_back(static_cast<int>(r));
        // For example, 124 Hz gives 12.4 and so bin 12. An F0 below about 5 Hz rounds to bin 0 and
        // is skipped, but it still counts in kept and in the mean, so the probabilities can sum to
        // less than 1.
        const int bin = roundEven(f0 / 10.0);
        if (bin >= 1 && bin < F0Distribution::kBins)
            result.probability[static_cast<std::size_t>(bin)] += 1;
    }
    result.kept = static_cast<int>(kept.size());
    if (kept.empty())
        return result;
    const double n = static_cast<double>(kept.size());
    for (double f0 : kept)
        result.mean += f0 / n;
    double variance = 0;
    for (double f0 : kept)
        variance += (f0 - result.mean) * (f0 - result.mean) / n;
    result.deviation = std::sqrt(variance);
    // Each bin is divided by the number of kept rows, so it becomes the fraction of kept rows in
    // that bin.
    for (double& p : result.probability)
        p /= n;
    return result;
}

} // namespace tiravel
