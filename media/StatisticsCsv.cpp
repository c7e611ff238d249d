/*
 * Converts the statistics table to and from semicolon-separated text. Writing emits the language's
 * header and columns 0..15 of each row, quoting cells where needed and turning points into commas;
 * reading skips the first line, splits each non-blank line on semicolons outside quotes and turns
 * commas back into points. The path overloads wrap the stream ones: writing goes through
 * writeFileAtomically, and reading opens in binary mode so that nextLine alone strips the CR.
 */
#include "StatisticsCsv.h"

#include "core/AtomicFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tiravel {

namespace {

// Column 16, the auto-evaluation, is not written, so after a round trip it stays empty.
constexpr int kWrittenColumns = 16; // columns 0..15

std::string quotedCell(const std::string& cell)
{
    // Only cells holding a separator, quote or line break get quoted: a;b"c becomes "a;b""c",
    // while 12,5 is written bare.
    if (cell.find_first_of(";\"\r\n") == std::string::npos)
        return cell;
    std::string quoted = "\"";
    for (const char c : cell)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The cells of one line split at ";" outside quotes; a trailing ";" ends
// the last cell.
std::vector<std::string> cellsOf(const std::string& line)
{
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
            cells.back() += '"';
            ++i;
        } else if (c == '"' && (quoted || cells.back().empty())) {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    // Drops the single empty cell left by each line's trailing ";": "a;b;" reads as a and b, and
    // "a;;" as a and an empty cell.
    if (cells.size() > 1 && cells.back().empty())
        cells.pop_back();
    return cells;
}

bool nextLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

} // namespace

std::string statisticsCsvHeader(Language language)
{
    if (language == Language::English)
        return "File;Sexe;Age;Pathology;Avg. F0;Prosody;Indicators;Attack;Pitch inst.;Ampl. inst;Noise;Poverty;"
               "Pitch Inst. 1s;Ampl. Inst. 1s;Noise 1s;Poverty 1s;";
    return "Fichier;Sexe;Age;Pathologie;F0 moyen;Prosodie;Marqueurs;Attaque;Inst haut.;Inst ampl.;Bruit;F0/Harm;"
           "Inst haut. 1s;Inst ampl. 1s;Bruit 1s;F0/Harm 1s;";
}

void writeStatisticsCsv(const StatisticsTable& table, Language language, std::ostream& out)
{
    out << statisticsCsvHeader(language) << "\r\n";
    for (const StatisticsRow& row : table.rows) {
        out << quotedCell(row[StatColumn::File]) << ';';
        for (int column = 1; column < kWrittenColumns; ++column) {
            std::string cell = row[static_cast<std::size_t>(column)];
            // Every point in columns 1..15 becomes a comma, not just decimal points; column 0 is
            // left alone, so "a_homme.WAV" keeps its dot.
            std::replace(cell.begin(), cell.end(), '.', ',');
            out << quotedCell(cell) << ';';
        }
        out << "\r\n";
    }
}

bool writeStatisticsCsv(const StatisticsTable& table, Language language, const std::filesystem::path& file)
{
    std::ostringstream out;
    writeStatisticsCsv(table, language, out);
    return writeFileAtomically(file, out.str());
}

bool readStatisticsCsv(std::istream& in, Language language, StatisticsTable& table)
{
    std::string line;
    // The first line is taken as the header without checking its text; an empty stream gives false
    // and leaves table untouched.
    if (!nextLine(in, line))
        return false;
    StatisticsTable read;
    read.header = statisticsHeader(language);
    while (nextLine(in, line)) {
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        const std::vector<std::string> cells = cellsOf(line);
        StatisticsRow& row = read.rows.emplace_back();
        // Cells beyond the row's size are dropped, and a short line leaves its remaining columns
        // empty.
        for (std::size_t k = 0; k < cells.size() && k < row.size(); ++k) {
            row[k] = cells[k];
            if (k > 0)
                std::replace(row[k].begin(), row[k].end(), ',', '.');
        }
    }
    // The table is replaced only once the whole stream has been read, so the caller never sees a
    // half-filled table.
    table = std::move(read);
    return true;
}

bool readStatisticsCsv(const std::filesystem::path& file, Language language, StatisticsTable& table)
{
    std::ifstream in(file, std::ios::binary);
    return in && readStatisticsCsv(in, language, table);
}

} // namespace tiravel
