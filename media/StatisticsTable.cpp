/*
 * Builds the statistics header for a language and fills one row per recording: the identity
 * columns come from the parsed file name, and the measured columns come from the recording's
 * values when it was loaded. readCell turns a cell back into a number clamped to a range.
 */
#include "StatisticsTable.h"

#include "core/NumberFormat.h"
#include "core/TextRules.h"
#include "media/RecordingName.h"

#include <algorithm>
#include <limits>

namespace tiravel {

namespace {

// Headers of columns 0..16 apart from the three shared language texts of
// columns 3..5 (pathology, mean F0, prosody), which are null here.
constexpr std::array<TriText, kStatisticsColumns> kHeaders = {{
    {"Fichier", "File", "Archivo"},
    {"Sexe", "Gender", "Género"},
    {"Age", "Age", "Años"},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {"Marqueurs", "Indicators", "Indicadores "},
    {"Attaque", "Attack", "Ataque"},
    {"Inst haut.", "Pitch Inst.", "Altura Inst."},
    {"Inst ampl.", "Ampl. Inst.", "Ampl. Inst."},
    {"Bruit", "Noise", "Ruido"},
    {"Harmon.", "F0/Harm", "Harm"},
    {"Inst haut. 1s", "Pitch 1s", "Altura 1s"},
    {"Inst ampl. 1s", "Ampl 1s", "Ampl 1s"},
    {"Bruit 1s", "Noise 1s", "Ruido 1s"},
    {"F0/Harm 1s", "F0/Harm 1s", "Harm 1s"},
    {"Autoeval", "Autoeval", "Autoeval"},
}};

// Indexed by column - StatColumn::Pathology, so it maps columns 3, 4 and 5 to indices 0, 1 and 2;
// this depends on Pathology being column 3.
constexpr int kSharedHeaderTexts[] = {kTextPathology, 38, 45}; // "Pathologie", "F0 moyen", "Prosodie"

std::string indicatorText(double value)
{
    return fixedText(value, 1, 2);
}

} // namespace

StatisticsRow statisticsHeader(Language language)
{
    StatisticsRow header;
    for (int column = 0; column < kStatisticsColumns; ++column) {
        const TriText& text = kHeaders[static_cast<std::size_t>(column)];
        // A null French pointer marks the three shared columns; every other column takes its own
        // TriText in the language.
        header[static_cast<std::size_t>(column)] = text.french != nullptr
            ? text.in(language)
            : languageText(kSharedHeaderTexts[column - StatColumn::Pathology], language);
    }
    return header;
}

void StatisticsTable::reset(Language language, const std::vector<std::string>& fileNames)
{
    header = statisticsHeader(language);
    // assign discards any previous rows, so each file starts with every cell empty except its
    // name.
    rows.assign(fileNames.size(), StatisticsRow{});
    for (std::size_t i = 0; i < fileNames.size(); ++i)
        rows[i][StatColumn::File] = fileNames[i];
}

int indicatorsAboveOne(const IndicatorValues& values)
{
    const auto inOrder = values.inOrder();
    // Counts only values strictly above 1.0: for 0.5, 1.0, 1.2 and 3.0 it gives 2.
    return static_cast<int>(std::count_if(inOrder.begin(), inOrder.end(), [](double v) { return v > 1.0; }));
}

void fillStatisticsRow(StatisticsRow& row, const RecordingStatistics& recording)
{
    const RecordingName name = readRecordingName(recording.fileName);
    row[StatColumn::File] = recording.fileName;
    row[StatColumn::Gender] = genderLetter(name.voiceCategory);
    row[StatColumn::Age] = fixedText(name.age, 2, 0);
    row[StatColumn::Pathology] = fixedText(name.pathologyCode, 2, 0);
    // An auto-evaluation of 1 or more wins over the handicap index; when both are below 1 the cell
    // shows "-".
    if (name.autoEvaluation >= 1)
        row[StatColumn::AutoEvaluation] = std::to_string(name.autoEvaluation);
    else if (name.handicapIndex >= 1)
        row[StatColumn::AutoEvaluation] = std::to_string(name.handicapIndex);
    else
        row[StatColumn::AutoEvaluation] = "-";

    // The measured columns are cleared before the loaded test, so refilling a row for an unloaded
    // recording does not leave values from an earlier fill, while the identity columns are still
    // set.
    for (int column = StatColumn::MeanF0; column <= StatColumn::HarmonicPoverty1s; ++column)
        row[static_cast<std::size_t>(column)].clear();
    if (!recording.loaded)
        return;
    row[StatColumn::MeanF0] = fixedText(recording.meanF0, 1, 0);
    row[StatColumn::Prosody] = fixedText(recording.prosody, 1, 1);
    row[StatColumn::Indicators] = std::to_string(indicatorsAboveOne(recording.whole));
    const auto whole = recording.whole.inOrder();
    // Writes the indicators in inOrder() order into consecutive columns from Attack, so that order
    // must match the column order up to HarmonicPoverty.
    for (std::size_t k = 0; k < whole.size(); ++k)
        row[StatColumn::Attack + k] = indicatorText(whole[k]);
    const IndicatorValues& second = recording.oneSecond;
    row[StatColumn::PitchInstability1s] = indicatorText(second.pitchInstability);
    row[StatColumn::AmplitudeInstability1s] = indicatorText(second.amplitudeInstability);
    row[StatColumn::Noise1s] = indicatorText(second.noiseSignalRatio);
    row[StatColumn::HarmonicPoverty1s] = indicatorText(second.harmonicPoverty);
}

bool readCell(std::string_view cell, double minimum, double maximum, double& value)
{
    // A cell with no digit, such as "-" or an empty cell, gives false and leaves value unchanged.
    if (std::none_of(cell.begin(), cell.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false; // "-" alone reads as 0 but says "no value"
    constexpr double kHuge = std::numeric_limits<double>::max();
    const LenientNumber number = readLenientNumber(cell, 0.0, kHuge, -kHuge);
    if (!number.ok)
        return false;
    // Out-of-range numbers are clamped, not rejected: with the range 0..10, a cell reading as 12.5
    // sets value to 10 and returns true.
    value = std::clamp(number.value, minimum, maximum);
    return true;
}

} // namespace tiravel
