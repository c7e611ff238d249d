/*
 * Pins down the statistics table of analysed recordings: how fillStatisticsRow turns one
 * RecordingStatistics into seventeen text cells, the translated headers, and the semicolon CSV
 * that is written and then read back. Rows keep decimal points in memory. writeStatisticsCsv
 * writes decimal commas, leaves out the auto-evaluation column and ends each line with a semicolon
 * and CRLF. readStatisticsCsv puts the points back and takes its header from the language passed
 * in, not from the file. readCell then parses a single cell to a number clamped to a range.
 */
#include "media/StatisticsCsv.h"
#include "media/StatisticsTable.h"
#include "support/TestNames.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace tiravel {
namespace {

// A loaded recording whose name carries gender, age, pathology and auto-evaluation; whole holds
// five whole-sound indicators and oneSecond five more.
RecordingStatistics analysedWoman()
{
    RecordingStatistics r;
    r.fileName = "DU001AE12_1210F45.wav";
    r.loaded = true;
    r.meanF0 = 212.5;
    r.prosody = 2.25;
    r.whole = {1.234, 0.5, 1.5, 2.005, 0.999};
    r.oneSecond = {0, 0.25, 0.75, 1.125, 3};
    return r;
}

TEST(StatisticsRow, HoldsThePatientDataAndTheIndicatorsWithPoints)
{
    StatisticsRow row;
    fillStatisticsRow(row, analysedWoman());
    // Traced cells: mean F0 212.5 shows as "212" with no decimals and prosody 2.25 as "2.2". The
    // indicators take two decimals, so 2.005 gives "2.00" and 0.999 gives "1.00". The first
    // oneSecond value (0) has no column, so 0.25 to 3 fill the four 1s columns. The name gives
    // "F", "45", "1210" and "12".
    const StatisticsRow expected = {"DU001AE12_1210F45.wav", "F", "45", "1210", "212", "2.2", "3", "1.23", "0.50",
        "1.50", "2.00", "1.00", "0.25", "0.75", "1.12", "3.00", "12"};
    EXPECT_EQ(row, expected);
}

TEST(StatisticsRow, AnUnreadableFileKeepsItsNameDataAndNoIndicator)
{
    // loaded stays false, so no indicator is filled in.
    RecordingStatistics r;
    r.fileName = "XY001HI30_0100H07.wav";
    StatisticsRow row;
    // Every cell starts as "stale", which shows that filling overwrites each column and not only
    // the ones it has data for.
    row.fill("stale");
    fillStatisticsRow(row, r);
    EXPECT_EQ(row[StatColumn::Gender], "H");
    // Age is padded to two characters, and the code 0100 is written as a number, losing its
    // leading zero.
    EXPECT_EQ(row[StatColumn::Age], " 7");
    EXPECT_EQ(row[StatColumn::Pathology], "100");
    EXPECT_EQ(row[StatColumn::AutoEvaluation], "30"); // the handicap index when there is no score
    // MeanF0 through HarmonicPoverty1s are all the computed columns, and an unreadable file leaves
    // each of them empty.
    for (int column = StatColumn::MeanF0; column <= StatColumn::HarmonicPoverty1s; ++column)
        EXPECT_EQ(row[static_cast<std::size_t>(column)], "") << "column " << column;
}

TEST(StatisticsRow, NoScoreGivesADashAndNoConventionAQuestionMark)
{
    // A name outside the convention still gets its indicators; only the cells parsed from the name
    // fall back.
    RecordingStatistics r = analysedWoman();
    r.fileName = "voix.wav";
    StatisticsRow row;
    fillStatisticsRow(row, r);
    EXPECT_EQ(row[StatColumn::Gender], "?");
    // A missing age and a missing code both print as zero padded to two characters.
    EXPECT_EQ(row[StatColumn::Age], " 0");
    EXPECT_EQ(row[StatColumn::Pathology], " 0");
    EXPECT_EQ(row[StatColumn::AutoEvaluation], "-");
}

// The expected header row for one language, compared cell by cell.
struct HeaderCase {
    Language language;
    StatisticsRow header;
};

class StatisticsHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(StatisticsHeader, NamesTheSeventeenColumns)
{
    EXPECT_EQ(statisticsHeader(GetParam().language), GetParam().header);
}

INSTANTIATE_TEST_SUITE_P(Languages, StatisticsHeader,
    testing::Values(HeaderCase{Language::French,
                        {"Fichier", "Sexe", "Age", "Pathologie", "F0 moyen", "Prosodie", "Marqueurs", "Attaque",
                            "Inst haut.", "Inst ampl.", "Bruit", "Harmon.", "Inst haut. 1s", "Inst ampl. 1s",
                            "Bruit 1s", "F0/Harm 1s", "Autoeval"}},
        HeaderCase{Language::English,
            {"File", "Gender", "Age", "Pathology", "Average F0", "Prosody", "Indicators", "Attack", "Pitch Inst.",
                "Ampl. Inst.", "Noise", "F0/Harm", "Pitch 1s", "Ampl 1s", "Noise 1s", "F0/Harm 1s", "Autoeval"}},
        HeaderCase{Language::Spanish,
            {"Archivo", "Género", "Años", "Patología", "F0 medio", "Prosodia", "Indicadores ", "Ataque",
                "Altura Inst.", "Ampl. Inst.", "Ruido", "Harm", "Altura 1s", "Ampl 1s", "Ruido 1s", "Harm 1s",
                "Autoeval"}}),
    test::namedBy([](const HeaderCase& c) { return test::languageName(c.language); }));

// --- The CSV file --------------------------------------------------------------------------------------

StatisticsTable smallTable()
{
    // reset makes one row per file name, in the given order; each row is then filled as in the
    // tests above.
    StatisticsTable table;
    table.reset(Language::French, {"DU001AE12_1210F45.wav", "voix.wav"});
    fillStatisticsRow(table.rows[0], analysedWoman());
    // Same indicators with a different name and F0, so the second row carries the fallback cells
    // "?", " 0", " 0".
    RecordingStatistics man = analysedWoman();
    man.fileName = "voix.wav";
    man.meanF0 = 118;
    fillStatisticsRow(table.rows[1], man);
    return table;
}

// Sixteen fields, each followed by ";", with decimal commas; there is no auto-evaluation field,
// although the rows hold "12" and "-".
constexpr const char* kRows = "DU001AE12_1210F45.wav;F;45;1210;212;2,2;3;1,23;0,50;1,50;2,00;1,00;0,25;0,75;1,12;3,00;\r\n"
                              "voix.wav;?; 0; 0;118;2,2;3;1,23;0,50;1,50;2,00;1,00;0,25;0,75;1,12;3,00;\r\n";

struct CsvCase {
    Language language;
    const char* headerLine;
};

class StatisticsCsvBytes : public testing::TestWithParam<CsvCase> {};

TEST_P(StatisticsCsvBytes, HeaderOfTheLanguageDecimalCommasAndNoAutoEvaluation)
{
    std::ostringstream out;
    // Only the header depends on the language; the data lines are the same kRows bytes in all
    // three cases.
    writeStatisticsCsv(smallTable(), GetParam().language, out);
    EXPECT_EQ(out.str(), std::string(GetParam().headerLine) + "\r\n" + kRows);
}

// The header lines are pinned byte for byte as the writer produces them, and they are not the
// on-screen names from statisticsHeader.
INSTANTIATE_TEST_SUITE_P(Languages, StatisticsCsvBytes,
    testing::Values(CsvCase{Language::French,
                        "Fichier;Sexe;Age;Pathologie;F0 moyen;Prosodie;Marqueurs;Attaque;Inst haut.;Inst ampl.;"
                        "Bruit;F0/Harm;Inst haut. 1s;Inst ampl. 1s;Bruit 1s;F0/Harm 1s;"},
        CsvCase{Language::English,
            "File;Sexe;Age;Pathology;Avg. F0;Prosody;Indicators;Attack;Pitch inst.;Ampl. inst;Noise;Poverty;"
            "Pitch Inst. 1s;Ampl. Inst. 1s;Noise 1s;Poverty 1s;"},
        CsvCase{Language::Spanish,
            "Fichier;Sexe;Age;Pathologie;F0 moyen;Prosodie;Marqueurs;Attaque;Inst haut.;Inst ampl.;"
            "Bruit;F0/Harm;Inst haut. 1s;Inst ampl. 1s;Bruit 1s;F0/Harm 1s;"}),
    test::namedBy([](const CsvCase& c) { return test::languageName(c.language); }));

TEST(StatisticsCsvRead, ReadsBackTheSameNumbersWithPoints)
{
    const StatisticsTable written = smallTable();
    test::TempFolder folder;
    const auto file = folder.path("table.csv");
    ASSERT_TRUE(writeStatisticsCsv(written, Language::French, file));

    StatisticsTable read;
    // The file is written in French and read as English: the header row becomes
    // statisticsHeader(English), whatever the file holds.
    ASSERT_TRUE(readStatisticsCsv(file, Language::English, read));
    EXPECT_EQ(read.header, statisticsHeader(Language::English));
    ASSERT_EQ(read.rows.size(), written.rows.size());
    for (std::size_t r = 0; r < written.rows.size(); ++r) {
        StatisticsRow expected = written.rows[r];
        expected[StatColumn::AutoEvaluation].clear(); // never written
        EXPECT_EQ(read.rows[r], expected) << "row " << r;
    }
    double attack = 0;
    // The cell has its point back; 1.23 lies inside 0 to 100, so it is returned unchanged.
    ASSERT_TRUE(readCell(read.rows[0][StatColumn::Attack], 0, 100, attack));
    EXPECT_DOUBLE_EQ(attack, 1.23);
}

TEST(StatisticsCsvRead, NamesWithSemicolonsQuotesAndCommasSurviveTheRoundTrip)
{
    StatisticsTable table;
    table.reset(Language::French, {"a;b \"c\", d 1,5.wav", "plain.wav"});
    fillStatisticsRow(table.rows[0], analysedWoman());
    // fillStatisticsRow wrote the name from analysedWoman, so the odd name is put back into the
    // File cell.
    table.rows[0][StatColumn::File] = "a;b \"c\", d 1,5.wav";
    std::stringstream file;
    writeStatisticsCsv(table, Language::French, file);
    // A field holding ";" is quoted and its inner quotes are doubled; the comma in the name is
    // written as it is.
    EXPECT_NE(file.str().find("\"a;b \"\"c\"\", d 1,5.wav\";F;"), std::string::npos) << file.str();

    StatisticsTable read;
    ASSERT_TRUE(readStatisticsCsv(file, Language::French, read));
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0][StatColumn::File], "a;b \"c\", d 1,5.wav");
    // Number cells turn their comma back into a point, while the comma inside the quoted name
    // stays a comma.
    EXPECT_EQ(read.rows[0][StatColumn::Prosody], "2.2");
    EXPECT_EQ(read.rows[1][StatColumn::File], "plain.wav");
}

TEST(StatisticsCsvRead, SpreadsheetLinesWithoutTrailingSemicolonOrCarriageReturn)
{
    // The first line is skipped as the header whatever it says, empty and blank lines give no row,
    // and lines may end in a bare LF.
    std::istringstream file("header\nx.wav;F;30;1101;210;1,5;2;1,1;0,9\n\n   \ny.wav;H\n");
    StatisticsTable read;
    ASSERT_TRUE(readStatisticsCsv(file, Language::French, read));
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0][StatColumn::PitchInstability], "0.9");
    // Fields missing from a short line leave their cells empty.
    EXPECT_EQ(read.rows[0][StatColumn::AmplitudeInstability], "");
    EXPECT_EQ(read.rows[1][StatColumn::Gender], "H");
}

TEST(StatisticsCsvRead, MissingOrEmptyFileLeavesTheTable)
{
    const StatisticsTable before = smallTable();
    StatisticsTable table = before;
    test::TempFolder folder;
    // A missing file and an empty one both make the read return false.
    EXPECT_FALSE(readStatisticsCsv(folder.path("missing.csv"), Language::French, table));
    test::writeFile(folder.path("empty.csv"), {});
    EXPECT_FALSE(readStatisticsCsv(folder.path("empty.csv"), Language::French, table));
    // A failed read leaves the rows as they were.
    EXPECT_EQ(table.rows, before.rows);
    // Writing returns false when the folder does not exist.
    EXPECT_FALSE(writeStatisticsCsv(before, Language::French, folder.path("no/such/folder.csv")));
}

TEST(StatisticsCells, ReadOnlyNumbers)
{
    double value = -1;
    // Empty text, the "-" shown when there is no score, and text that is not a number are all
    // refused.
    EXPECT_FALSE(readCell("", 0, 100, value));
    EXPECT_FALSE(readCell("-", 0, 100, value));
    EXPECT_FALSE(readCell("abc", 0, 100, value));
    // A leading space is accepted, so padded cells such as " 7" can be read.
    EXPECT_TRUE(readCell(" 2.50", 0, 100, value));
    EXPECT_DOUBLE_EQ(value, 2.5);
    EXPECT_TRUE(readCell("250", 0, 100, value));
    // A value above the range is clamped to its top: 250 becomes 100.
    EXPECT_DOUBLE_EQ(value, 100.0);
}

} // namespace
} // namespace tiravel
