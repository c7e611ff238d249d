// The patient window on the offscreen platform: creating, naming, opening,
// saving and erasing records in the data folder, what the pages append to
// the record and read back from it, and the summary report.
#include "UiTestSupport.h"

#include "patient/LongRecord.h"
#include "patient/PatientSummary.h"
#include "patient/RtfReader.h"
#include "patient/RtfWriter.h"
#include "patient/ui/PatientFileDialogs.h"
#include "patient/ui/TFormPatient.h"
#include "support/TestNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>

namespace tiravel {
namespace {

namespace fs = std::filesystem;

// Answers the file dialogs as a test says.
class ScriptedDialogs final : public PatientFileDialogs {
public:
    // Returns whatever the test stored, so an empty optional plays a cancelled dialog.
    std::optional<std::string> chooseSoundFile(QWidget&, const QString&) override { return sound; }
    std::optional<std::string> chooseReportFile(QWidget&, const QString&, const QString& proposed) override
    {
        // Keeps every proposed path, so a test can check what the window suggested.
        proposedPaths.push_back(proposed.toStdString());
        return report;
    }
    std::optional<std::string> sound;
    std::optional<std::string> report;
    std::vector<std::string> proposedPaths;
};

class PatientWindow : public ::testing::Test {
protected:
    // Members are built in declaration order, and window refers into program, so program must stay
    // declared first.
    explicit PatientWindow(Language language = Language::French)
        : program(language)
        , window(program->patient())
        , dataFolder(program.installation.root() / "div_tiravel")
    {
        // Runs in the body, after dialogs is built; the window then asks the scripted dialogs
        // instead of real ones.
        window.setFileDialogs(dialogs);
        window.FormActivate();
    }

    template <typename Widget>
    Widget& control(const char* name)
    {
        // Throws instead of using ASSERT, since gtest's fatal assertions can only appear in
        // functions returning void.
        auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
        if (!widget)
            throw std::runtime_error(std::string("no control ") + name);
        return *widget;
    }

    void saveAs(const std::string& name)
    {
        control<QLineEdit>("EditNew").setText(QString::fromStdString(name));
        // Saving takes the name from the EditNew box, as a user typing a name and pressing the
        // save button would.
        window.sbSaveClick();
    }

    void open(const std::string& fileName)
    {
        QListWidget& list = control<QListWidget>("FileListBox");
        const auto found = list.findItems(QString::fromStdString(fileName), Qt::MatchExactly);
        // A fatal failure here ends only open(), not the test, so later checks in the caller still
        // run and report.
        ASSERT_EQ(found.size(), 1) << fileName;
        list.setCurrentItem(found.first());
        // Both the click and the change handler are called, as a real selection would fire both.
        window.FileListClick();
        window.FileListBoxChange();
    }

    std::vector<std::string> recordLines(const std::string& fileName) const
    {
        const RtfReadResult read = readRtfFile(dataFolder / fileName);
        // A non-fatal check: on a failed read the lines of the returned document are still given
        // back.
        EXPECT_TRUE(read.ok) << fileName << ": " << read.error;
        return read.document.plainLines();
    }

    void writeRecord(const std::string& fileName, const std::vector<std::string>& lines) const
    {
        RtfDocument document;
        for (const std::string& line : lines)
            document.appendParagraph(line);
        // Records written here bypass the window, so the list only shows them after the next
        // FormActivate.
        ASSERT_TRUE(writeRtfFile(document, dataFolder / fileName));
    }

    std::vector<std::string> listed()
    {
        std::vector<std::string> names;
        QListWidget& list = control<QListWidget>("FileListBox");
        for (int i = 0; i < list.count(); ++i)
            names.push_back(list.item(i)->text().toStdString());
        return names;
    }

    const test::RecordingPresenter::Shown* lastError() const
    {
        // Scans from the newest shown window back, so the last error wins over older ones.
        for (auto it = program.presenter.shown.rbegin(); it != program.presenter.shown.rend(); ++it)
            if (it->name == "FormError")
                return &*it;
        return nullptr;
    }

    test::ProgramUnderTest program;
    TFormPatient& window;
    fs::path dataFolder;
    ScriptedDialogs dialogs;
};

bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(PatientWindow, StartsWithTheBlankRecordOfTheLanguage)
{
    const std::vector<std::string> lines = window.documentLines();
    ASSERT_FALSE(lines.empty());
    // The default language is French, so the blank record comes from the French template.
    EXPECT_EQ(lines.front(), "Nom: ");
    EXPECT_TRUE(contains(lines, "Anamnèse:"));
    EXPECT_EQ(control<QLabel>("LabelActive").text(), "nouveau");
    EXPECT_EQ(window.windowTitle(), "Fiche patient de nouveau");
    EXPECT_EQ(window.currentPageName(), "TabAnamnese");
    EXPECT_GT(control<QTreeWidget>("TreeView").topLevelItemCount(), 5);
}

// A record is named, filled by a tool, left for another one and reopened:
// its lines are on disk and read back into the summary.
TEST_F(PatientWindow, RecordSurvivesLeavingAndIsReadBack)
{
    saveAs("dupont");
    // A name typed without an extension is saved with an upper-case ".RTF".
    EXPECT_EQ(listed(), std::vector<std::string> {"dupont.RTF"});
    EXPECT_EQ(window.windowTitle(), "Fiche patient de dupont");
    window.appendPatientLine("Prénom: Marie");
    window.appendPatientLine(". Rapport S/Z: 1.20");

    writeRecord("martin.rtf", {"Nom: Martin", "Anamnèse:", "Voix fatiguée le soir"});
    // Refreshes the file list so that martin.rtf, written behind the window's back, can be
    // selected.
    window.FormActivate();
    open("martin.rtf");
    EXPECT_EQ(window.windowTitle(), "Fiche patient de martin");
    EXPECT_EQ(window.summary().name, "Martin");
    EXPECT_EQ(window.summary().anamnesis, std::vector<std::string> {"Voix fatiguée le soir"});
    // Opening another record saved the one being left, with its appended lines.
    EXPECT_TRUE(contains(recordLines("dupont.RTF"), "Prénom: Marie"));
    // The file is found by name whatever the case of its extension, so no second lower-case copy
    // is made.
    EXPECT_FALSE(fs::exists(dataFolder / "dupont.rtf")) << "one file per patient whatever the extension's case";

    open("dupont.RTF");
    EXPECT_TRUE(contains(window.documentLines(), ". Rapport S/Z: 1.20"));
    EXPECT_EQ(window.summary().surname, "Marie");
    EXPECT_EQ(window.summary().ratioSZ, "1.20");
    // The summary page's boxes are filled from the reopened record, not only the summary data.
    EXPECT_EQ(control<QLineEdit>("EditSummarySZ").text(), "1.20");
}

// A record opened and saved again through the edit box keeps its text and
// its runs: bold, italic, underline, size and colour.
TEST_F(PatientWindow, RecordKeepsItsFormattingThroughTheEditBox)
{
    RtfDocument document;
    // Two colour entries, so runs can refer to index 1 for red.
    document.colors = {{0, 0, 0, true}, {255, 0, 0, false}};
    RtfParagraph title;
    // Run formats list bold, italic, underline, size and colour index, in that order.
    title.append("Bilan ", {true, false, false, 32, 0});
    title.append("urgent", {true, true, true, 32, 1});
    document.paragraphs.push_back(title);
    // A tab and a line break inside one paragraph, and an empty paragraph after it, must both
    // survive the round trip.
    document.appendParagraph("Voix\tsoufflée\navec pauses");
    document.appendParagraph("");
    ASSERT_TRUE(writeRtfFile(document, dataFolder / "forme.rtf"));
    window.FormActivate();
    open("forme.rtf");
    window.appendPatientLine("ajout");
    saveAs("forme");
    const RtfReadResult read = readRtfFile(dataFolder / "forme.rtf");
    ASSERT_TRUE(read.ok) << read.error;
    // The saved file must equal the original paragraph for paragraph, run for run, plus the one
    // appended line.
    RtfDocument expected = document;
    expected.appendParagraph("ajout");
    EXPECT_EQ(read.document.paragraphs, expected.paragraphs);
    ASSERT_EQ(read.document.colors.size(), 2u);
    EXPECT_EQ(read.document.colors[1], (RtfColor {255, 0, 0, false}));
}

TEST_F(PatientWindow, NamesLeavingTheDataFolderAreRefused)
{
    // Covers parent paths, a subfolder, an absolute path, a backslash, a leading dot and a leading
    // dash.
    for (const char* typed : {"../dehors", "mes patients/x", "/tmp/fiche", "a\\b", ".cache", "-2"}) {
        const std::size_t shownBefore = program.presenter.shown.size();
        saveAs(typed);
        // Each refusal must show at least one new window, so an error left over from an earlier
        // name cannot pass the check.
        ASSERT_GT(program.presenter.shown.size(), shownBefore) << typed;
        const auto* error = lastError();
        ASSERT_NE(error, nullptr);
        EXPECT_TRUE(error->line1.startsWith("Nom de fiche refusé: ")) << error->line1.toStdString();
        // The record stays unnamed after each refusal.
        EXPECT_EQ(control<QLabel>("LabelActive").text(), "nouveau") << typed;
    }
    EXPECT_TRUE(listed().empty());
    EXPECT_FALSE(fs::exists(program.installation.root() / "dehors.RTF"));
    // Nothing is written outside the data folder, neither beside it nor at the absolute path.
    EXPECT_FALSE(fs::exists("/tmp/fiche.RTF"));
}

TEST_F(PatientWindow, EmptyNameSavesTheRecordAsNouveau)
{
    saveAs("");
    EXPECT_EQ(listed(), std::vector<std::string> {"nouveau.RTF"});
}

TEST_F(PatientWindow, ErasingKeepsTheErasedRecordAside)
{
    // Without a record selected, erasing shows no error and does nothing.
    window.sbErasePatientClick(); // nothing selected: nothing happens
    EXPECT_EQ(lastError(), nullptr);

    saveAs("dupont");
    window.appendPatientLine("à garder");
    // Saved a second time so that the file on disk holds the appended line before it is erased.
    saveAs("dupont");
    window.sbErasePatientClick();
    // The erased record leaves the list and the window falls back to a blank, unnamed record.
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(control<QLabel>("LabelActive").text(), "nouveau");
    EXPECT_EQ(window.documentLines().front(), "Nom: ");
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(dataFolder)) {
        const std::string name = entry.path().filename().string();
        // rfind from position 0 tests for the prefix; the part after "erased-" is not fixed, so
        // only the prefix is matched.
        if (name.rfind("dupont.RTF.erased-", 0) == 0)
            kept = contains(recordLines(name), "à garder");
    }
    EXPECT_TRUE(kept);
}

// A file that is not a record must neither replace the open record nor be
// overwritten by it.
TEST_F(PatientWindow, UnreadableRecordLeavesTheOpenRecordAndTheFileAlone)
{
    saveAs("dupont");
    window.appendPatientLine("ligne de Dupont");
    // Plain text under an .rtf name, which the reader cannot read as a record.
    std::ofstream(dataFolder / "abime.rtf") << "ceci n'est pas une fiche";
    window.FormActivate();
    open("abime.rtf");
    const auto* error = lastError();
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->line1.startsWith("Fiche illisible: abime.rtf")) << error->line1.toStdString();
    // The failed open leaves the record that was open, with its unsaved line.
    EXPECT_EQ(control<QLabel>("LabelActive").text(), "dupont");
    EXPECT_TRUE(contains(window.documentLines(), "ligne de Dupont"));
    // Quitting saves the open record, which must go to dupont.RTF and not to the file that failed
    // to open.
    window.sbQuitClick();
    std::ifstream in(dataFolder / "abime.rtf");
    // The unreadable file's bytes are unchanged.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "ceci n'est pas une fiche");
    EXPECT_TRUE(contains(recordLines("dupont.RTF"), "ligne de Dupont"));
}

TEST_F(PatientWindow, QuittingSavesTheRecordAndAnUnchangedRecordIsNotRewritten)
{
    writeRecord("nouveau.rtf", {"Nom: ancien", "Anamnèse:", "note d'hier"});
    window.FormActivate();
    open("nouveau.rtf"); // the blank record of the start is not written over it
    EXPECT_TRUE(contains(window.documentLines(), "note d'hier"));
    window.appendPatientLine("note du jour");
    // The record is saved back under its own lower-case name, not a new upper-case ".RTF" one.
    window.sbQuitClick();
    const std::vector<std::string> lines = recordLines("nouveau.rtf");
    EXPECT_TRUE(contains(lines, "note d'hier"));
    EXPECT_TRUE(contains(lines, "note du jour"));
}

TEST_F(PatientWindow, SelfAssessmentBlocksAreAppendedAndMarkedBeforeAndAfter)
{
    control<QSlider>("TrackConfort").setValue(1);
    control<QSlider>("TrackEndurance").setValue(5);
    EXPECT_EQ(control<QLabel>("LabelConfort").text(), "Confort 1/5");
    // The three untouched factors add up to 9 here, so 1 + 5 + 9 gives 15.
    EXPECT_EQ(control<QLabel>("LabelTotal").text(), "Score  15/25");
    // The first press appends the block and marks it as the assessment before.
    window.sbPatientClick();
    std::vector<std::string> lines = window.documentLines();
    EXPECT_TRUE(contains(lines, "Auto-évaluation"));
    EXPECT_TRUE(contains(lines, " 1) Confort 1/5"));
    EXPECT_TRUE(contains(lines, " -> Score: 15/25 - Gêne modérée"));
    EXPECT_FALSE(control<QLabel>("LabelEvalBefore").isHidden());
    EXPECT_TRUE(control<QLabel>("LabelEvalAfter").isHidden());

    // Raising Confort from 1 to 5 adds 4, taking the score from 15 to 19.
    control<QSlider>("TrackConfort").setValue(5);
    // A second press appends another block, now shown as the assessment after.
    window.sbPatientClick();
    EXPECT_FALSE(control<QLabel>("LabelEvalAfter").isHidden());
    EXPECT_EQ(control<QLabel>("LabelEvalAfter").text(), "Après : Score  19/25");
    // The corrected combo box follows the last track bar value.
    EXPECT_EQ(control<QComboBox>("ComboComfort").currentText(), "5");
    EXPECT_EQ(control<QLineEdit>("EditSummaryTotal").text(), "19/25 - Gêne discrète");
}

// Changing page reads the record back; the patient's answers not yet saved
// stay on the track bars and the corrected combo boxes keep their values.
TEST_F(PatientWindow, PageChangesKeepUnsavedAnswers)
{
    control<QSlider>("TrackConfort").setValue(5);
    control<QComboBox>("ComboQuality").setCurrentText("4");
    // The page change reads the record back, which must not reset the unsaved answers.
    window.PageControlPatientChange();
    EXPECT_EQ(control<QSlider>("TrackConfort").value(), 5);
    EXPECT_EQ(control<QComboBox>("ComboQuality").currentText(), "4");
}

// A record whose self-assessment block was cut short still moves the track
// bars of the factors it names; the others keep their cleared score.
TEST_F(PatientWindow, FactorLinesOfAnIncompleteBlockMoveTheirTrackBars)
{
    writeRecord("martin.rtf", {"Nom: Martin", "Auto-évaluation", " 1) Confort 4/5", " 2) Endurance 1/5"});
    window.FormActivate();
    open("martin.rtf");
    EXPECT_EQ(control<QSlider>("TrackConfort").value(), 4);
    EXPECT_EQ(control<QSlider>("TrackEndurance").value(), 1);
    EXPECT_EQ(control<QLabel>("LabelConfort").text(), "Confort 4/5");
    // A factor the cut-short block does not name keeps the cleared value of 2.
    EXPECT_EQ(control<QSlider>("TrackQualite").value(), 2);
    // The incomplete block is not shown as an assessment before.
    EXPECT_TRUE(control<QLabel>("LabelEvalBefore").isHidden());
}

TEST_F(PatientWindow, ClearedSummaryTotalReadsFiveOutOfTwentyFive)
{
    control<QSlider>("TrackConfort").setValue(5);
    // Clearing puts every track bar back to 2, whatever its earlier value.
    window.ClearMarkers();
    EXPECT_EQ(control<QLineEdit>("EditSummaryTotal").text(), "5/25");
    EXPECT_EQ(control<QSlider>("TrackConfort").value(), 2);
}

// The before/after page's check box shows and hides the five indicator icons.
TEST_F(PatientWindow, IndicatorIconsFollowTheirCheckBox)
{
    QCheckBox& icons = control<QCheckBox>("CheckIcons");
    for (bool shown : {false, true}) {
        icons.setChecked(shown);
        // setChecked does not emit clicked, so the signal is emitted by hand to reach the window's
        // handler.
        emit icons.clicked(shown);
        // Both states are tried, hiding first, so each icon must follow the box both ways.
        for (int i = 1; i <= 5; ++i) {
            const QLabel& icon = control<QLabel>(("ImageAA" + std::to_string(i)).c_str());
            EXPECT_EQ(icon.isHidden(), !shown) << i;
            // Each icon keeps its picture while hidden.
            EXPECT_FALSE(icon.pixmap().isNull()) << i;
        }
    }
}

TEST_F(PatientWindow, BlankRecordWithoutItsTemplateIsEmpty)
{
    saveAs("dupont");
    window.appendPatientLine("ligne de Dupont");
    // Removes the French blank-record template, so the next blank record has nothing to start
    // from.
    fs::remove(dataFolder / "reference" / "patient.rtf");
    // The record being left is saved before the blank one replaces it.
    window.sbNewClick();
    const auto* error = lastError();
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->line1.startsWith("Fichier introuvable: ")) << error->line1.toStdString();
    // Without a template the blank record is a single empty line.
    EXPECT_EQ(window.documentLines(), std::vector<std::string> {""});
    EXPECT_EQ(control<QLabel>("LabelActive").text(), "nouveau");
    EXPECT_TRUE(contains(recordLines("dupont.RTF"), "ligne de Dupont"));
}

TEST_F(PatientWindow, AnamnesisEntryIsInsertedOnceAtTheCaret)
{
    QTreeWidget& tree = control<QTreeWidget>("TreeView");
    QTreeWidgetItem* chapter = tree.topLevelItem(0);
    tree.setCurrentItem(chapter);
    window.TreeViewClick();
    // A second click on the same chapter inserts nothing more.
    window.TreeViewClick();
    const std::string inserted = " > " + chapter->text(0).toStdString();
    const std::vector<std::string> lines = window.documentLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), inserted), 1);
    tree.setCurrentItem(chapter->child(0));
    window.TreeViewClick();
    tree.setCurrentItem(chapter);
    // After another entry was clicked, the same chapter is inserted again, so only a repeated
    // click is ignored.
    window.TreeViewClick();
    const std::vector<std::string> after = window.documentLines();
    EXPECT_EQ(std::count(after.begin(), after.end(), inserted), 2);
}

TEST_F(PatientWindow, ClassificationIsSearchedAndSavedInBold)
{
    QListWidget& list = control<QListWidget>("ListPatho");
    ASSERT_GE(list.count(), 2);
    // The search text is in upper case and still finds "Polyp", and only one entry matches.
    control<QLineEdit>("EditSearch").setText("POLY");
    QComboBox& combo = control<QComboBox>("ComboClassification");
    EXPECT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.currentText(), "13 - Polyp");
    window.sbSavePathoClick();
    const std::vector<std::string> lines = window.documentLines();
    EXPECT_EQ(lines.back(), "Classification: 13 - Polyp");
    const QTextBlock last = control<QTextEdit>("RichEdit").document()->lastBlock();
    // The classification line is written in bold.
    EXPECT_EQ(last.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    window.appendPatientLine("suite");
    // The bold does not carry over to the next appended line.
    EXPECT_EQ(control<QTextEdit>("RichEdit").document()->lastBlock().begin().fragment().charFormat().fontWeight(),
        QFont::Normal);
    window.UpdateSummaryFromPatientFile();
    EXPECT_EQ(window.summary().classification, "13 - Polyp");
    control<QLineEdit>("EditSearch").clear();
    // Clearing the search empties the combo box.
    EXPECT_EQ(combo.count(), 0);
}

TEST_F(PatientWindow, ReportIsGeneratedFromTheTemplateAndOpened)
{
    saveAs("dupont");
    window.appendPatientLine("Prénom: Marie");
    window.UpdateSummaryFromPatientFile();
    control<QLineEdit>("EditSummaryTPM").setText("9");
    // A subfolder of the data folder is accepted as a report location.
    const fs::path report = program.installation.root() / "div_tiravel" / "my patients" / "bilan-dupont.rtf";
    dialogs.report = report.string();
    window.sbGenerateFileClick();
    ASSERT_TRUE(fs::exists(report));
    std::ifstream in(report, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(text.find("Marie"), std::string::npos);
    // The typed TPM value 9 appears after RTF controls for colour index 6 and bold.
    EXPECT_NE(text.find("\\cf6 \\b 9"), std::string::npos);
    // The quoted placeholder of the template must be replaced, not left in the report.
    EXPECT_EQ(text.find("\"prenom-patient\""), std::string::npos);
    // The report is handed to the shell to be opened.
    EXPECT_EQ(program.shell.opened.back(), report.string());
    EXPECT_FALSE(control<QLabel>("LabelDone").isHidden());
    EXPECT_EQ(control<QLabel>("LabelDone").text(), "Fiche de synthèse bilan-dupont.rtf créée avec succès");
    EXPECT_EQ(control<QPushButton>("sbGenerateFile").text(), "Terminé");
    EXPECT_TRUE(readRtfFile(report).ok);

    // The data folder itself is refused, and nothing is written there.
    dialogs.report = (dataFolder / "bilan.rtf").string();
    // A report aimed at the data folder itself is refused and not written.
    window.sbGenerateFileClick();
    const auto* error = lastError();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->line1, "Erreur: répertoire protégé");
    EXPECT_FALSE(fs::exists(dataFolder / "bilan.rtf"));

    // With no path chosen, nothing is written and nothing is opened.
    dialogs.report.reset(); // a cancelled dialog does nothing
    const std::size_t opened = program.shell.opened.size();
    window.sbGenerateFileClick();
    EXPECT_EQ(program.shell.opened.size(), opened);
}

TEST_F(PatientWindow, LanguageSwitchKeepsTheOpenRecord)
{
    window.appendPatientLine("notes en cours");
    program.state.setLanguage(Language::English);
    // FormCreate applies the new language to the controls and must leave the open record as it is.
    window.FormCreate();
    EXPECT_TRUE(contains(window.documentLines(), "notes en cours"));
    EXPECT_EQ(control<QPushButton>("sbNew").text(), "Blank record");
}

std::string longUtf8Name(std::size_t bytes)
{
    std::string name;
    // In UTF-8 "é" takes two bytes, so the loop stops one or two bytes short of the target.
    while (name.size() + 2 <= bytes)
        name += "é";
    // An odd target is made up with one "a": 251 gives 125 "é" and an "a", which with ".RTF" makes
    // 255 bytes, a common file-name limit, while 252 gives 256.
    return name.size() < bytes ? name + "a" : name;
}

struct TypedNameCase {
    const char* name;
    std::string typed;
    // The file name expected in the list, with its extension.
    std::string file; // empty: refused
};

class PatientWindowTypedName : public PatientWindow, public ::testing::WithParamInterface<TypedNameCase> {};

// A typed name either keeps the record under a file of that name, which the
// list shows and the next leaving saves to, or is refused with a message and
// changes nothing.
TEST_P(PatientWindowTypedName, KeepsTheRecordOrIsRefused)
{
    const TypedNameCase& c = GetParam();
    saveAs(c.typed);
    // The line is added even after a refusal, so nothing of it may reach a file.
    window.appendPatientLine("ligne à garder");
    if (c.file.empty()) {
        const auto* error = lastError();
        ASSERT_NE(error, nullptr);
        EXPECT_TRUE(error->line1.startsWith("Nom de fiche refusé: ")) << error->line1.toStdString();
        EXPECT_EQ(control<QLabel>("LabelActive").text(), "nouveau");
        EXPECT_TRUE(listed().empty());
        // A refused name leaves the record unnamed and the list empty.
        return;
    }
    EXPECT_EQ(lastError(), nullptr);
    EXPECT_EQ(listed(), std::vector<std::string> {c.file});
    // Quitting saves to the file the typed name created.
    window.sbQuitClick();
    EXPECT_TRUE(contains(recordLines(c.file), "ligne à garder"));
    // Saving again on quitting makes no second file beside the first.
    EXPECT_EQ(listed(), std::vector<std::string> {c.file});
}

INSTANTIATE_TEST_SUITE_P(Names, PatientWindowTypedName,
    ::testing::Values(TypedNameCase {"Quotes", "o'brien \"jr\"", "o'brien \"jr\".RTF"},
        TypedNameCase {"Semicolons", "dupont;martin;", "dupont;martin;.RTF"},
        TypedNameCase {"Newline", "dupont\nmartin", ""}, TypedNameCase {"LeadingDashes", "--help", ""},
        TypedNameCase {"LongestThatFits", longUtf8Name(251), longUtf8Name(251) + ".RTF"},
        TypedNameCase {"TooLong", longUtf8Name(252), ""}),
    test::namedBy([](const TypedNameCase& c) { return c.name; }));

// Record files put in the data folder by hand, under names the program
// would never give: each opens its own file, or says why it cannot, and
// erasing one leaves the others.
TEST_F(PatientWindow, RecordsWithHostileFileNamesOpenTheirOwnFile)
{
    // The first two names differ in a single byte only; the others hold quotes, a line break and a
    // leading dash.
    const std::vector<std::string> names = {"dup\xFF\xFEont.rtf", "dup\xFF\xFDont.rtf", "o'brien \"jr\".rtf",
        "ligne\nsuivante.rtf", "-tiret.rtf"};
    // The record's own line, in plain text whatever its file's name.
    const auto marker = [&](const std::string& name) {
        // Each record's line holds its index in names, so every file's content is told apart.
        return "Nom: fiche " + std::to_string(std::find(names.begin(), names.end(), name) - names.begin());
    };
    for (const std::string& name : names)
        writeRecord(name, {marker(name)});
    // A named record is open while the others are browsed, to check that it is saved on leaving.
    saveAs("dupont");
    window.appendPatientLine("note de Dupont");
    window.FormActivate();
    QListWidget& list = control<QListWidget>("FileListBox");
    // The five written files and dupont.RTF.
    ASSERT_EQ(list.count(), 6);
    const auto row = [&](const std::string& name) {
        for (int i = 0; i < list.count(); ++i)
            if (list.item(i)->data(Qt::UserRole).toByteArray().toStdString() == name)
                return i;
        return -1;
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::size_t shownBefore = program.presenter.shown.size();
        ASSERT_GE(row(name), 0);
        list.setCurrentRow(row(name));
        window.FileListClick();
        // A name with a leading dash is refused with a message, and the open record is not
        // checked.
        if (name == "-tiret.rtf") {
            ASSERT_GT(program.presenter.shown.size(), shownBefore);
            EXPECT_TRUE(lastError()->line1.startsWith("Fiche sans nom de patient: -tiret.rtf"))
                << lastError()->line1.toStdString();
            continue;
        }
        // Every other name opens without a message and shows its own record's line.
        EXPECT_EQ(program.presenter.shown.size(), shownBefore);
        EXPECT_TRUE(contains(window.documentLines(), marker(name)));
    }
    // Moving between the hand-made records saved Dupont's line.
    EXPECT_TRUE(contains(recordLines("dupont.RTF"), "note de Dupont"));

    list.setCurrentRow(row("dup\xFF\xFEont.rtf"));
    // Only the selected record is erased; its near twin in the second name stays.
    window.sbErasePatientClick();
    EXPECT_EQ(list.count(), 5);
    EXPECT_EQ(row("dup\xFF\xFEont.rtf"), -1);
    for (const std::string& name : {names[1], names[2], names[3], names[4]})
        EXPECT_TRUE(contains(recordLines(name), marker(name))) << name;
}

// A record longer than the edit box lays out quickly, whose text is in
// many paragraphs or in a single one.
struct LongRecordCase {
    const char* name;
    bool oneParagraph;
};

class PatientWindowLongRecord : public PatientWindow, public ::testing::WithParamInterface<LongRecordCase> {
protected:
    // Identity lines, then consultations in bold, red and plain runs with
    // tabs, line breaks and characters outside Windows-1252, for about
    // twice the text the edit box shows.
    static RtfDocument longRecord(bool oneParagraph)
    {
        RtfDocument record;
        record.colors = {{0, 0, 0, true}, {255, 0, 0, false}};
        record.appendParagraph("Nom: Dupont");
        record.appendParagraph("Prénom: Élodie");
        record.appendParagraph("Anamnèse:");
        RtfParagraph* paragraph = &record.paragraphs.emplace_back();
        // Runs are added until their text is twice the longest shown record, counted in bytes.
        for (int i = 0; textBytes(record) < 2 * kLongestShownRecord; ++i) {
            // In one-paragraph mode every run goes into the paragraph created above.
            if (!oneParagraph && i > 0)
                paragraph = &record.paragraphs.emplace_back();
            paragraph->append("Séance " + std::to_string(i) + " ", {true, false, false, 24, 0});
            paragraph->append("1.62", {false, false, false, 24, 1});
            // Empty format: a plain run, with braces, a backslash and a semicolon, which RTF must
            // escape.
            paragraph->append(" voix soufflée\tle soir\navec « raclement » 中 😀 {a} \\b ; ", {});
        }
        return record;
    }
    static std::size_t textBytes(const RtfDocument& record)
    {
        // Counts only run text, in bytes, not paragraph breaks.
        std::size_t bytes = 0;
        for (const RtfParagraph& paragraph : record.paragraphs)
            for (const RtfRun& run : paragraph.runs)
                bytes += run.text.size();
        return bytes;
    }
};

// The record opens from its end with a notice, is read back whole, and a
// line added to it is saved after every byte of the original text.
TEST_P(PatientWindowLongRecord, IsShownFromItsEndAndSavedWhole)
{
    const RtfDocument record = longRecord(GetParam().oneParagraph);
    ASSERT_TRUE(writeRtfFile(record, dataFolder / "dupont.rtf"));
    window.FormActivate();
    open("dupont.rtf");
    EXPECT_EQ(lastError(), nullptr);
    const QLabel& notice = control<QLabel>("LabelLongRecord");
    EXPECT_FALSE(notice.isHidden());
    EXPECT_TRUE(notice.text().startsWith("Fiche très longue")) << notice.text().toStdString();
    const QTextDocument& shown = *control<QTextEdit>("RichEdit").document();
    // Only part of the record is put in the edit box, within the limit.
    EXPECT_LE(static_cast<std::size_t>(shown.characterCount()), kLongestShownRecord);
    // The shown part is the end of the record.
    EXPECT_TRUE(shown.lastBlock().text().endsWith(QString::fromStdString(record.plainLines().back())));
    // The scroll to the caret takes effect only once events are processed.
    QApplication::processEvents(); // the edit box scrolls to the caret, at the end
    const QTextEdit& edit = control<QTextEdit>("RichEdit");
    EXPECT_GT(edit.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(edit.viewport()->rect().contains(edit.cursorRect()));

    // The lines read back cover the whole record, not only the shown part.
    EXPECT_EQ(window.documentLines(), record.plainLines());
    EXPECT_EQ(window.patientLine(0), "Nom: Dupont");
    EXPECT_EQ(window.patientLine(3), record.plainLines()[3]);
    EXPECT_EQ(window.summary().name, "Dupont");
    EXPECT_EQ(window.summary().surname, "Élodie");

    // The added line must be saved after all the original text, including the part never shown.
    window.appendPatientLine("ajout du jour");
    window.sbQuitClick();
    const RtfReadResult read = readRtfFile(dataFolder / "dupont.rtf");
    ASSERT_TRUE(read.ok) << read.error;
    RtfDocument expected = record;
    expected.appendParagraph("ajout du jour");
    EXPECT_TRUE(read.document.paragraphs == expected.paragraphs);
    EXPECT_EQ(read.document.colors, record.colors);

    program.state.setLanguage(Language::English);
    window.FormCreate();
    // The notice's text follows the language switch while the record stays open.
    EXPECT_TRUE(notice.text().startsWith("Very long record")) << notice.text().toStdString();

    // A blank record follows, from its template or empty without it: nothing
    // of the long record stays aside to be written into it.
    window.sbNewClick();
    EXPECT_TRUE(notice.isHidden());
    // The blank record comes from the English template, since the language is now English.
    EXPECT_EQ(window.documentLines().front(), "Name: ");
    open("dupont.rtf");
    // Removing the English template leaves sbNewClick nothing to start from.
    fs::remove(dataFolder / "reference" / "patient_en.rtf");
    window.sbNewClick();
    EXPECT_TRUE(notice.isHidden());
    // Even after the long record was just open, the blank record is one empty line with no
    // leftover text.
    EXPECT_EQ(window.documentLines(), std::vector<std::string> {""});
}

INSTANTIATE_TEST_SUITE_P(Texts, PatientWindowLongRecord,
    ::testing::Values(LongRecordCase {"ManyParagraphs", false}, LongRecordCase {"OneParagraph", true}),
    test::namedBy([](const LongRecordCase& c) { return c.name; }));

class EnglishPatientWindow : public PatientWindow {
protected:
    // The fixture is built with English, so the blank record and labels start in English.
    EnglishPatientWindow() : PatientWindow(Language::English) {}
};

TEST_F(EnglishPatientWindow, BlankRecordAndNamesAreEnglish)
{
    EXPECT_EQ(window.documentLines().front(), "Name: ");
    EXPECT_EQ(control<QLabel>("LabelActive").text(), "new");
    window.appendPatientLine("Surname: John");
    window.UpdateSummaryFromPatientFile();
    EXPECT_EQ(control<QLineEdit>("EditSummarySurname").text(), "John");
    // "Name: " in the blank record has nothing after it, so the summary name stays empty.
    EXPECT_EQ(control<QLineEdit>("EditSummaryName").text(), "");
}

} // namespace
} // namespace tiravel
