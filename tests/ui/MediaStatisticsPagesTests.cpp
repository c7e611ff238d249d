/*
 * Checks the media library's database page and statistics page against synthetic voices written as
 * WAV files under the installation's div_tiravel folders. Each fixture builds a program under test
 * and shares helpers that write voices, read labels by object name and pick out the message boxes
 * the recording presenter saw. Indicator values are cross-checked against what the spectrum
 * evaluation screen computes for the same file, so the pages and the screen must agree text for
 * text. The statistics tests drive Compute All through its checkable button and pump events until
 * the computation ends. They then compare the table model with the visible table widget, with a
 * stopped and restarted run, and with a CSV round trip.
 */
#include "UiTestSupport.h"

#include "analysis/AnalysisState.h"
#include "audio/SyntheticVoice.h"
#include "core/NumberFormat.h"
#include "evaluation/spectrum/ui/TFormSpectrumRT.h"
#include "media/ui/DatabasePage.h"
#include "media/ui/StatisticsPage.h"
#include "support/EventPump.h"
#include "support/TestNames.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tiravel {
namespace {

namespace fs = std::filesystem;

// Only pitch, jitter and seed vary between the test files; length, shimmer, noise and the 0.2 s of
// leading silence are the same for all of them.
VoiceSpec voice(double f0, double jitter, std::uint32_t seed)
{
    VoiceSpec spec;
    spec.f0Hz = f0;
    spec.seconds = 1.8;
    spec.jitter = jitter;
    spec.shimmer = 0.05;
    spec.noiseLevel = 0.03;
    spec.leadingSilenceSeconds = 0.2;
    spec.seed = seed;
    return spec;
}

// Returns "<no label>" when no QLabel has that object name, so a missing label fails the
// comparison with a readable value instead of dereferencing null.
std::string label(const QWidget& page, const char* name)
{
    const auto* found = page.findChild<QLabel*>(name);
    return found == nullptr ? std::string("<no label>") : found->text().toStdString();
}

// The five indicators as the evaluation screen shows them after loading the file.
std::array<std::string, 5> screenIndicators(Program& program, const fs::path& file)
{
    // DoLoadFile replaces the shared analysis state, so callers read the page's labels or cells
    // before calling this, and anything read from the state afterwards belongs to this file.
    program.spectrumRT().DoLoadFile(file.string());
    const AnalysisState& shown = program.state().analysis();
    std::array<std::string, 5> texts;
    // The order matches both the caption and label arrays of the database test and the columns
    // StatColumn::Attack + k of the statistics table.
    const double values[] = {shown.attackAlteration, shown.pitchInstability, shown.amplitudeInstability,
        shown.noiseSignalRatio, shown.harmonicPoverty};
    for (std::size_t k = 0; k < 5; ++k)
        texts[k] = fixedText(values[k], 1, 2);
    return texts;
}

class MediaPages : public testing::Test {
protected:
    // French by default, so the captions compared in most tests are French; DatabaseTexts passes
    // the other languages.
    explicit MediaPages(Language language = Language::French)
        : program(language)
    {
    }

    // Every test file lives under root/div_tiravel/<sub>; "database" and "stats" are the folders
    // the two pages list.
    fs::path folder(const char* sub) { return program.installation.root() / "div_tiravel" / sub; }

    fs::path writeVoice(const char* sub, const std::string& name, const VoiceSpec& spec)
    {
        const fs::path path = folder(sub) / name;
        test::writeFile(path, test::wavBytes(synthesizeVoice(spec)));
        return path;
    }

    // The presenter records every window shown, so this keeps only the message boxes, for the
    // tests that count error messages.
    std::vector<test::RecordingPresenter::Shown> messages() const
    {
        std::vector<test::RecordingPresenter::Shown> boxes;
        for (const auto& shown : program.presenter.shown)
            if (shown.name == "QMessageBox")
                boxes.push_back(shown);
        return boxes;
    }

    test::ProgramUnderTest program;
    // The pages take this by reference and leave in it the path of the file selected last, which
    // tests read back.
    std::string lastPlayed;
};

// --- Database ------------------------------------------------------------------------------------------------

TEST_F(MediaPages, DatabaseShowsTheNamesDataAndTheScreensIndicators)
{
    const fs::path woman = writeVoice("database", "DU001AE12_avant_0012F45.wav", voice(220, 0.02, 2));
    writeVoice("database", "MA002_siren_0013H07.wav", voice(120, 0.001, 3));
    DatabasePage page(program->windowContext(), lastPlayed);
    page.PageMediathequeChange();
    // Asserted because the selection of row 0 below needs at least one row.
    ASSERT_EQ(page.FileListBoxDB().count(), 2);

    page.FileListBoxDB().setCurrentRow(0); // runs FileListBoxDBChange
    // Row 0 must be the DU001 file, so the listing puts it before the MA002 file.
    EXPECT_EQ(lastPlayed, woman.string());
    EXPECT_FALSE(page.waitShown());
    EXPECT_EQ(label(page, "LabelName"), "DU001");
    EXPECT_EQ(label(page, "LabelPatho"), "Nodule");
    EXPECT_EQ(label(page, "LabelGender"), "Femme");
    EXPECT_EQ(label(page, "LabelAge"), "45 ans");
    EXPECT_EQ(label(page, "LabelMisc"), "avant rééducation");
    EXPECT_EQ(label(page, "LabelAutoeval"), "Gêne marquée");

    // Called only after all the page's labels were read, because it overwrites the analysis state
    // the page filled.
    const auto shown = screenIndicators(*program, woman);
    const char* names[] = {"LabelAttack", "LabelJitter", "LabelShimmer", "LabelNoise", "LabelHarmonics"};
    const char* captions[] = {"Altération attaque: ", "Instabilité hauteur: ", "Instabilité amplitude: ",
        "Rapport signal/bruit: ", "Pauvreté harmonique: "};
    int above = 0;
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(label(page, names[k]), captions[k] + shown[k]);
        // Counts indicators strictly above 1.0 as parsed from the screen's text. For example,
        // 0.80, 1.00, 1.20, 2.50 and 0.30 give 2, and the summary must read "2 indicateurs > 1";
        // the 1.00 is not counted.
        above += std::stod(shown[k]) > 1.0 ? 1 : 0;
    }
    EXPECT_EQ(label(page, "LabelIndicators"), std::to_string(above) + " indicateurs > 1");
}

// Expected label texts for one language; count holds only the tail of the summary, because the
// number in front depends on the synthesis.
struct InfoCase {
    Language language;
    const char* gender;
    const char* age;
    const char* misc;
    const char* count;
};

class DatabaseTexts : public MediaPages, public testing::WithParamInterface<InfoCase> {
protected:
    // GetParam is usable in the constructor, so the base builds the program in the case's language
    // before any page exists.
    DatabaseTexts()
        : MediaPages(GetParam().language)
    {
    }
};

TEST_P(DatabaseTexts, NameDataInTheLanguage)
{
    // This name must give "Handicap index 40" in every language, while gender, age and note follow
    // the language.
    writeVoice("database", "MA002_sirene_apresHI40_0013H07.wav", voice(120, 0.001, 3));
    DatabasePage page(program->windowContext(), lastPlayed);
    page.PageMediathequeChange();
    page.FileListBoxDB().setCurrentRow(0);
    EXPECT_EQ(label(page, "LabelGender"), GetParam().gender);
    EXPECT_EQ(label(page, "LabelAge"), GetParam().age);
    EXPECT_EQ(label(page, "LabelMisc"), GetParam().misc);
    EXPECT_EQ(label(page, "LabelAutoeval"), "Handicap index 40");
    // A substring test, since the number of indicators above 1 that precedes this text varies with
    // the computed values.
    EXPECT_NE(label(page, "LabelIndicators").find(GetParam().count), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Languages, DatabaseTexts,
    testing::Values(InfoCase{Language::French, "Homme", "7 ans", "Sirène après rééducation", " indicateurs > 1"},
        InfoCase{Language::English, "Man", "7 years old", "Siren after therapy", " indicator(s) > 1"},
        InfoCase{Language::Spanish, "Hombre", "7 años", "Sirena después de la terapia", " indicadore(s) > 1"}),
    test::namedBy([](const InfoCase& c) { return test::languageName(c.language); }));

// --- Statistics ----------------------------------------------------------------------------------------------

class StatisticsPages : public MediaPages {
protected:
    // The base is constructed first, so program exists when its window context is handed to the
    // page.
    StatisticsPages()
        : page(program->windowContext(), lastPlayed)
    {
        page.resize(1200, 700);
        // The choosers stand in for the folder and CSV file dialogs: each returns the fixture's
        // optional path, which tests set before clicking.
        page.setChoosers([this](QWidget&) { return chosenFolder; }, [this](QWidget&, bool) { return chosenCsv; });
    }

    // The check state is set before the handler is called because the handler starts or stops
    // depending on it. The wait pumps events for up to 60 s, since results reach the page through
    // the event loop.
    void computeAll()
    {
        page.sbComputeAll().setChecked(true);
        page.sbComputeAllClick();
        ASSERT_TRUE(test::pumpUntil([this] { return !page.computing(); }, std::chrono::seconds(60)));
    }

    // Reads the page's table model, not the widget; at() throws on a missing row, while the column
    // index is not checked.
    std::string cell(int row, int column) const { return page.table().rows.at(static_cast<std::size_t>(row))[static_cast<std::size_t>(column)]; }

    StatisticsPage page;
    std::optional<fs::path> chosenFolder;
    std::optional<fs::path> chosenCsv;
};

TEST_F(StatisticsPages, OpeningListsTheStatisticsFolderUnderTheHeader)
{
    writeVoice("stats", "b_0013H30.wav", voice(120, 0.001, 1));
    writeVoice("stats", "a_0012F45.wav", voice(220, 0.01, 2));
    page.PageMediathequeChange();
    EXPECT_EQ(page.folder(), folder("stats"));
    // Column 0 is "Fichier" and column 16 "Autoeval"; "a_" comes first although it was written
    // second, and column 4 stays empty until something is computed.
    ASSERT_EQ(page.StringData().rowCount(), 2);
    EXPECT_EQ(page.StringData().horizontalHeaderItem(0)->text().toStdString(), "Fichier");
    EXPECT_EQ(page.StringData().horizontalHeaderItem(16)->text().toStdString(), "Autoeval");
    EXPECT_EQ(page.StringData().item(0, 0)->text().toStdString(), "a_0012F45.wav");
    EXPECT_EQ(page.StringData().item(1, 4)->text().toStdString(), "");
}

TEST_F(StatisticsPages, ComputeAllFillsEachRowWithTheScreensValuesAndReportsUnreadableFiles)
{
    const fs::path a = writeVoice("stats", "a_1210F45.wav", voice(220, 0.02, 2));
    const fs::path b = writeVoice("stats", "b_0100H30.wav", voice(120, 0.001, 3));
    // A four-byte file holding only the RIFF tag cannot be read as WAV. It still gets a row, with
    // gender "?" and no values, and exactly one message naming it.
    test::writeFile(folder("stats") / "c_broken.wav", {'R', 'I', 'F', 'F'});
    page.PageMediathequeChange();
    computeAll();

    EXPECT_EQ(page.sbComputeAll().text().toStdString(), "Calculer tout");
    EXPECT_FALSE(page.sbComputeAll().isChecked());
    EXPECT_FALSE(page.LabelWait().isVisibleTo(&page));
    EXPECT_EQ(page.storedCurves(), 2);
    // For each readable file, the five indicator cells must equal the texts the evaluation screen
    // shows for that file.
    for (const auto& [row, file] : {std::pair{0, a}, std::pair{1, b}}) {
        const auto shown = screenIndicators(*program, file);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(cell(row, StatColumn::Attack + k), shown[static_cast<std::size_t>(k)]) << file << " " << k;
        // Read right after screenIndicators loaded the same file, so the state holds that file's
        // mean F0.
        EXPECT_EQ(cell(row, StatColumn::MeanF0), fixedText(program.state.analysis().selectionMeanF0, 1, 0));
        // The widget cell must match the model, which shows the view was refreshed after
        // computing.
        EXPECT_EQ(page.StringData().item(row, StatColumn::Noise)->text().toStdString(), cell(row, StatColumn::Noise));
    }
    // Gender and pathology come from fields of the file name, e.g. b_0100H30 gives pathology
    // "100"; c_broken gets "?".
    EXPECT_EQ(cell(0, StatColumn::Gender), "F");
    EXPECT_EQ(cell(1, StatColumn::Pathology), "100");
    EXPECT_EQ(cell(2, StatColumn::Gender), "?");
    EXPECT_EQ(cell(2, StatColumn::Attack), "");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].line1.toStdString().find("c_broken.wav"), std::string::npos);
}

TEST_F(StatisticsPages, ReleasingComputeAllStopsAndGivesTheCaptionBack)
{
    // Six files keep the computation running past the first click, so the stop path can be
    // exercised.
    for (int i = 0; i < 6; ++i)
        writeVoice("stats", "v" + std::to_string(i) + ".wav", voice(150, 0.01, static_cast<std::uint32_t>(i + 1)));
    page.PageMediathequeChange();
    page.sbComputeAll().setChecked(true);
    page.sbComputeAllClick();
    EXPECT_TRUE(page.computing());
    EXPECT_EQ(page.sbComputeAll().text().toStdString(), "0 %");
    // activate forces the layout pass now, so the geometry read reflects the wait label's current
    // visibility.
    page.layout()->activate();
    const QRect buttonAt = page.sbComputeAll().geometry();
    page.TimerBlinkTimer();
    const bool blinkedOnce = page.LabelWait().isVisibleTo(&page);
    page.layout()->activate();
    // The wait label appears and disappears on the blink ticks, and the layout around the button
    // must not change when it does.
    EXPECT_EQ(page.sbComputeAll().geometry(), buttonAt) << "the button moved with the blinking label";
    page.TimerBlinkTimer();
    // Each tick of TimerBlinkTimer flips LabelWait, so two ticks give opposite visibility.
    EXPECT_NE(page.LabelWait().isVisibleTo(&page), blinkedOnce);

    // Unchecking the button and calling the handler is the stop path: computing ends at once, the
    // caption returns and the label is hidden.
    page.sbComputeAll().setChecked(false);
    page.sbComputeAllClick();
    EXPECT_FALSE(page.computing());
    EXPECT_EQ(page.sbComputeAll().text().toStdString(), "Calculer tout");
    EXPECT_FALSE(page.LabelWait().isVisibleTo(&page));
}

// Releasing "Calculer tout" while the workers are on the first files, then
// pressing it again: the rows finished before the stop are the top of the
// table and exact, none arrives after the stop, and the second run fills
// every row once, in folder order, with the values of an uninterrupted run.
TEST_F(StatisticsPages, StoppedAndRestartedComputeAllFillsEveryRowOnceInFolderOrder)
{
    constexpr int kFiles = 6;
    for (int i = 0; i < kFiles; ++i)
        writeVoice("stats", "v" + std::to_string(i) + "_0012F30.wav",
            voice(120 + 25 * i, 0.004 * i, static_cast<std::uint32_t>(i + 1)));
    page.PageMediathequeChange();
    computeAll();
    // The reference from a complete run; the stopped run and the restarted run are both compared
    // with it row by row.
    const StatisticsTable uninterrupted = page.table();
    // Compares every column of the widget's row with the model's row.
    const auto rowShown = [this](int row) {
        for (int column = 0; column < kStatisticsColumns; ++column)
            if (page.StringData().item(row, column)->text().toStdString() != cell(row, column))
                return false;
        return true;
    };

    // After this each row keeps only its file name, so a fresh run starts from nothing.
    page.UpdateFileListBoxStats(); // an empty table
    // click() toggles the check state itself and reaches the handler through the button's signal,
    // unlike computeAll.
    page.sbComputeAll().click();
    ASSERT_TRUE(page.computing());
    // The second click comes at once, while the workers are still on the first files.
    page.sbComputeAll().click();
    EXPECT_FALSE(page.computing());
    EXPECT_FALSE(page.sbComputeAll().isChecked());
    EXPECT_EQ(page.sbComputeAll().text().toStdString(), "Calculer tout");

    const StatisticsTable stopped = page.table();
    ASSERT_EQ(stopped.rows.size(), static_cast<std::size_t>(kFiles));
    // taken counts the leading rows that have an attack value. With 2 finished rows, rows 0 and 1
    // must equal the reference and rows 2 to 5 must hold only their file names.
    int taken = 0;
    while (taken < kFiles && !cell(taken, StatColumn::Attack).empty())
        ++taken;
    for (int row = 0; row < kFiles; ++row) {
        const StatisticsRow& whole = uninterrupted.rows[static_cast<std::size_t>(row)];
        // A row not taken before the stop must be the reference row cut down to its file name.
        const StatisticsRow expected = row < taken ? whole : StatisticsRow {whole[StatColumn::File]};
        EXPECT_EQ(stopped.rows[static_cast<std::size_t>(row)], expected) << "row " << row;
        EXPECT_TRUE(rowShown(row)) << "row " << row;
    }
    // The condition never holds; this only lets any late result arrive during 200 ms, after which
    // the table must be unchanged.
    test::pumpUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(page.table().rows, stopped.rows) << "a row arrived after the stop";

    page.sbComputeAll().click();
    ASSERT_TRUE(test::pumpUntil([this] { return !page.computing(); }, std::chrono::seconds(60)));
    EXPECT_EQ(page.table().rows, uninterrupted.rows);
    for (int row = 0; row < kFiles; ++row)
        EXPECT_TRUE(rowShown(row)) << "row " << row;
    // Ends equal to the number of files, not to the number of computations made across the runs.
    EXPECT_EQ(page.storedCurves(), kFiles);
}

TEST_F(StatisticsPages, ProgressCaptionCountsTheFilesTaken)
{
    for (int i = 0; i < 3; ++i)
        writeVoice("stats", "v" + std::to_string(i) + ".wav", voice(150, 0.01, static_cast<std::uint32_t>(i + 1)));
    page.PageMediathequeChange();
    std::vector<std::string> captions;
    page.sbComputeAll().setChecked(true);
    page.sbComputeAllClick();
    // The predicate runs at each pump step and records every caption seen along the way.
    ASSERT_TRUE(test::pumpUntil([&] {
        captions.push_back(page.sbComputeAll().text().toStdString());
        return !page.computing();
    }, std::chrono::seconds(60)));
    for (const std::string& caption : captions)
        EXPECT_TRUE(caption == "0 %" || caption == "25 %" || caption == "50 %" || caption == "Calculer tout")
            << caption;
    EXPECT_EQ(captions.back(), "Calculer tout");
}

TEST_F(StatisticsPages, CsvWrittenAndReadBackGivesTheSameTable)
{
    writeVoice("stats", "a_1210F45.wav", voice(220, 0.02, 2));
    writeVoice("stats", "b_0100H30.wav", voice(120, 0.001, 3));
    page.PageMediathequeChange();
    computeAll();
    const StatisticsTable computed = page.table();

    // Stands in for the answer of the save dialog.
    chosenCsv = folder("stats") / "table.csv";
    page.sbSaveDataClick();
    std::ifstream file(*chosenCsv);
    std::string header;
    std::getline(file, header);
    // rfind(prefix, 0) == 0 is a starts-with test: the header must begin with these four column
    // names, separated by ';'.
    EXPECT_EQ(header.rfind("Fichier;Sexe;Age;Pathologie;", 0), 0u);

    page.UpdateFileListBoxStats(); // an empty table
    page.sbReadDataClick();
    ASSERT_EQ(page.table().rows.size(), 2u);
    // Only the first 16 columns are compared; the widget check that follows shows the view was
    // refreshed from the read data.
    for (std::size_t r = 0; r < 2; ++r)
        for (int c = 0; c < 16; ++c)
            EXPECT_EQ(page.table().rows[r][static_cast<std::size_t>(c)], computed.rows[r][static_cast<std::size_t>(c)]);
    EXPECT_EQ(page.StringData().item(1, StatColumn::Noise)->text().toStdString(), computed.rows[1][StatColumn::Noise]);
}

TEST_F(StatisticsPages, EmptyCsvLeavesTheTableAndSaysSo)
{
    writeVoice("stats", "a_1210F45.wav", voice(220, 0.02, 2));
    page.PageMediathequeChange();
    chosenCsv = folder("stats") / "empty.csv";
    // An empty file must not replace the folder's table; reading it gives one message naming the
    // file.
    test::writeFile(*chosenCsv, {});
    page.sbReadDataClick();
    ASSERT_EQ(page.table().rows.size(), 1u);
    EXPECT_EQ(cell(0, StatColumn::File), "a_1210F45.wav");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].line1.toStdString().find("empty.csv"), std::string::npos);

    // The "none" folder is never created here, so saving fails and adds a second message.
    chosenCsv = folder("none") / "table.csv";
    page.sbSaveDataClick();
    EXPECT_EQ(messages().size(), 2u);
}

// A table of known values read from a CSV file: attack 1..5 against pitch
// instability 2, 4, 5, 4, 5 (r = 0.77).
void writeKnownCsv(const fs::path& file)
{
    // Numbers are written with a decimal comma. The fifth field is the F0: 100, 150, 200, 250,
    // 300, then comes attack i + 1 followed by the pitch value.
    std::ofstream out(file);
    out << "header\n";
    const char* pitch[] = {"2", "4", "5", "4", "5"};
    const char* codes[] = {"100", "1201", "1210", "1101", "200"};
    const char* genders[] = {"F", "H", "F", "E", "H"};
    for (int i = 0; i < 5; ++i)
        out << "f" << i << ".wav;" << genders[i] << ";30;" << codes[i] << ";" << 100 + 50 * i << ";1,0;0;" << i + 1
            << ",00;" << pitch[i] << ",00;0,5;0,5;0,5;0,5;0,5;0,5;0,5;\n";
}

TEST_F(StatisticsPages, ViewsOfAKnownTable)
{
    chosenCsv = folder("stats") / "known.csv";
    writeKnownCsv(*chosenCsv);
    page.PageMediathequeChange();
    page.sbReadDataClick();

    page.PageStats().setCurrentIndex(2);
    page.control<QComboBox>("ComboX").setCurrentIndex(0);
    page.control<QComboBox>("ComboY").setCurrentIndex(1);
    // Pearson r of x = 1..5 and y = 2, 4, 5, 4, 5: the means are 3 and 4, Σdxdy = 6, Σdx² = 10 and
    // Σdy² = 6, so r = 6 / √60 ≈ 0.7746, shown as "0.77".
    EXPECT_EQ(page.control<QLineEdit>("EditCorrXY").text().toStdString(), "0.77");
    EXPECT_EQ(page.control<QLineEdit>("EditMoyX").text().toStdString(), "3.00");
    // An offset of 1.0 moves the X mean from 3.00 to 4.00 after the redraw, while r stays 0.77, as
    // a shift leaves correlation unchanged.
    page.control<QLineEdit>("EditOffsetX").setText("1.0");
    page.sbRedrawClick();
    EXPECT_EQ(page.control<QLineEdit>("EditMoyX").text().toStdString(), "4.00");
    EXPECT_EQ(page.control<QLineEdit>("EditCorrXY").text().toStdString(), "0.77");

    page.PageStats().setCurrentIndex(1);
    // The mean of the F0 column 100, 150, 200, 250, 300 is 200.
    EXPECT_EQ(page.control<QLineEdit>("EditF0Avg").text().toStdString(), "200.00");
    page.control<QComboBox>("ComboF0Gender").setCurrentIndex(1); // men
    // Only the two "H" rows count as men, with F0 150 and 300, which gives the mean of 225; the
    // "E" row is not counted.
    EXPECT_EQ(page.control<QLineEdit>("EditF0Male").text().toStdString(), "2");
    EXPECT_EQ(page.control<QLineEdit>("EditF0Avg").text().toStdString(), "225.00");

    // matrix.txt is written next to the read table; its first line must start with the file count
    // 5 and the first indicator's name.
    page.sbMatrixClick();
    std::ifstream matrix(folder("stats") / "matrix.txt");
    std::string first;
    std::getline(matrix, first);
    EXPECT_EQ(first.rfind("Correlation 5 files\tAttaque\t", 0), 0u);
}

TEST_F(StatisticsPages, ComputingAFileAfterReadingACsvFillsTheFoldersTableNotTheReadOne)
{
    writeVoice("stats", "a_1210F45.wav", voice(220, 0.02, 2));
    // The CSV is placed outside the stats folder, so the rows read from it cannot be mistaken for
    // the folder's files.
    chosenCsv = program.installation.root() / "known.csv";
    writeKnownCsv(*chosenCsv);
    page.PageMediathequeChange();
    page.sbReadDataClick();
    ASSERT_EQ(page.table().rows.size(), 5u);

    // Selecting a file computes it into the folder's one-row table, replacing the five rows read
    // from the CSV, and plays it.
    page.FileListBoxStats().setCurrentRow(0);
    ASSERT_EQ(page.table().rows.size(), 1u);
    EXPECT_EQ(cell(0, StatColumn::File), "a_1210F45.wav");
    EXPECT_NE(cell(0, StatColumn::Attack), "");
    EXPECT_EQ(lastPlayed, (folder("stats") / "a_1210F45.wav").string());
}

TEST_F(StatisticsPages, ClassificationListAndAnEmptyOne)
{
    EXPECT_EQ(page.control<QComboBox>("ComboF0Patho").itemText(0).toStdString(), "0012-Nodule");
    // After the classification table is emptied, UpdateOptions must rebuild the combo with a
    // single placeholder entry.
    program.state.referenceFiles.voiceDisorders = VoiceDisorderTable{};
    page.UpdateOptions();
    QComboBox& patho = page.control<QComboBox>("ComboF0Patho");
    ASSERT_EQ(patho.count(), 1);
    EXPECT_EQ(patho.itemText(0).toStdString(), "Pas de nomenclature");
}

} // namespace
} // namespace tiravel
