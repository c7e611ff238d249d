#pragma once

#include "media/StatisticsTable.h"

#include <filesystem>
#include <istream>
#include <ostream>

namespace tiravel {

// The statistics table as a semicolon-separated file for a spreadsheet:
// a header line of the language, then columns 0..15 of each row, each cell
// followed by ";", with decimal commas in columns 1..15 (the auto-evaluation
// column is not written). Lines end with CR LF. A cell holding ";", a
// quote or a line break (a file name may) is quoted, its quotes doubled.
std::string statisticsCsvHeader(Language language);
void writeStatisticsCsv(const StatisticsTable& table, Language language, std::ostream& out);
// False when the file cannot be written completely.
bool writeStatisticsCsv(const StatisticsTable& table, Language language, const std::filesystem::path& file);

// Reads a file written as above back into the table: the header row of the
// language, the first line skipped, then one row per line that is not blank, cell k
// in column k, decimal commas read as points. A file that cannot be opened
// or is empty leaves the table as it was and gives false.
bool readStatisticsCsv(std::istream& in, Language language, StatisticsTable& table);
bool readStatisticsCsv(const std::filesystem::path& file, Language language, StatisticsTable& table);

} // namespace tiravel
