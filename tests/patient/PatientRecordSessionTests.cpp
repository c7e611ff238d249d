// The record session without a window: which record is open, saving a
// changed record when it is left, names refused for "save as", opening,
// blank records, erasing, and what happens when a record cannot be read or
// written.
#include "patient/PatientRecordSession.h"
#include "patient/RecordEditor.h"
#include "patient/RtfReader.h"
#include "patient/RtfWriter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace tiravel {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// The edit box as a record in memory; typing marks it changed.
class EditorInMemory final : public RecordEditor {
public:
    void showRecord(RtfDocument record) override
    {
        shown = std::move(record);
        changedSinceShown = false;
    }
    void showNothing() override
    {
        shown = {};
        changedSinceShown = false;
    }
    RtfDocument shownRecord() const override { return shown; }
    bool changed() const override { return changedSinceShown; }
    void markSaved() override { changedSinceShown = false; }

    void type(const std::string& line)
    {
        shown.appendParagraph(line);
        changedSinceShown = true;
    }
    std::vector<std::string> lines() const { return shown.plainLines(); }

    RtfDocument shown;
    bool changedSinceShown = false;
};

bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RecordSession : public ::testing::Test {
protected:
    RecordSession()
        : dataFolder(temp.path("div_tiravel"))
        , session([this] { return dataFolder; }, [this] { return language; }, openName, editor)
    {
        fs::create_directories(dataFolder / "reference");
        writeRecord("reference/patient.rtf", {"Nom: ", "Anamnèse:"});
        writeRecord("reference/patient_en.rtf", {"Name: ", "Anamnesis:"});
    }

    void writeRecord(const std::string& fileName, const std::vector<std::string>& lines) const
    {
        RtfDocument document;
        for (const std::string& line : lines)
            document.appendParagraph(line);
        ASSERT_TRUE(writeRtfFile(document, dataFolder / fileName));
    }

    std::vector<std::string> recordLines(const std::string& fileName) const
    {
        const RtfReadResult read = readRtfFile(dataFolder / fileName);
        EXPECT_TRUE(read.ok) << fileName << ": " << read.error;
        return read.document.plainLines();
    }

    // A data folder below a regular file: nothing can be written there,
    // whatever the rights of the user running the tests.
    fs::path unwritableFolder() const
    {
        std::ofstream(temp.path("plain-file")) << "x";
        return temp.path("plain-file") / "div_tiravel";
    }

    TempFolder temp;
    fs::path dataFolder;
    Language language = Language::French;
    std::string openName;
    EditorInMemory editor;
    PatientRecordSession session;
};

// "Save as" must not put a record outside the data folder, hide it, or
// leave it without a patient name.
TEST(RecordNames, TypedNamesGiveThePatientNameOrAreRefused)
{
    struct Case {
        const char* typed;
        const char* name; // empty: refused
    };
    for (const Case& c : {Case {"dupont", "dupont"}, Case {"Dupont Marie-2", "Dupont Marie"},
             Case {"m.dupont.txt", "m"}, Case {"dupont.rtf", "dupont"}, Case {"a", "a"}, Case {"élodie", "élodie"},
             Case {"../dehors", ""}, Case {"mes patients/x", ""}, Case {"/tmp/fiche", ""}, Case {"a\\b", ""},
             Case {".cache", ""}, Case {"-2", ""}, Case {"", ""}}) {
        EXPECT_EQ(patientNameOfTypedName(c.typed, "nouveau"), c.name) << '"' << c.typed << '"';
    }
}

TEST_F(RecordSession, StartShowsTheBlankRecordOfTheLanguage)
{
    ASSERT_TRUE(session.start().ok());
    EXPECT_EQ(session.name(), "nouveau");
    EXPECT_EQ(editor.lines(), (std::vector<std::string> {"Nom: ", "Anamnèse:"}));
    EXPECT_FALSE(editor.changed());

    openName = "martin"; // a record named before the window was created keeps its name
    language = Language::English;
    ASSERT_TRUE(session.start().ok());
    EXPECT_EQ(session.name(), "martin");
    EXPECT_EQ(editor.lines().front(), "Name: ");

    openName.clear();
    fs::remove(dataFolder / "reference" / "patient_en.rtf");
    const RecordOutcome missing = session.start();
    EXPECT_EQ(missing.problem, RecordProblem::MissingTemplate);
    EXPECT_EQ(missing.subject, (dataFolder / "reference" / "patient_en.rtf").string());
    EXPECT_EQ(session.name(), "new");
}

TEST_F(RecordSession, OpenRecordIsMatchedInTheListByItsName)
{
    openName = "dupont";
    struct Case {
        const char* listed;
        bool open;
    };
    for (const Case& c : {Case {"dupont.RTF", true}, Case {"dupont.rtf", true}, Case {"dupont", true},
             Case {"Dupont.RTF", false}, Case {"dupont-2.rtf", false}, Case {"dupontel.rtf", false}}) {
        EXPECT_EQ(session.isOpen(c.listed), c.open) << c.listed;
    }
}

// A record is named, changed, left for another one and for a blank one:
// each change reaches the disk before the next record is shown.
TEST_F(RecordSession, ChangedRecordIsSavedWhenLeft)
{
    EXPECT_TRUE(session.leave().ok()) << "nothing is open yet";
    EXPECT_TRUE(session.store().list().empty());

    ASSERT_TRUE(session.start().ok());
    ASSERT_TRUE(session.saveAs("dupont").ok());
    EXPECT_EQ(session.name(), "dupont");
    EXPECT_EQ(session.store().list(), std::vector<std::string> {"dupont.RTF"});
    EXPECT_FALSE(editor.changed());
    editor.type("Prénom: Marie");

    writeRecord("martin.rtf", {"Nom: Martin", "Voix fatiguée le soir"});
    ASSERT_TRUE(session.select("martin.rtf").ok());
    EXPECT_EQ(session.name(), "martin");
    EXPECT_EQ(editor.lines(), (std::vector<std::string> {"Nom: Martin", "Voix fatiguée le soir"}));
    EXPECT_TRUE(contains(recordLines("dupont.RTF"), "Prénom: Marie"));

    editor.type("Rapport S/Z: 1.20");
    ASSERT_TRUE(session.startBlank().ok());
    EXPECT_EQ(session.name(), "nouveau");
    EXPECT_EQ(editor.lines(), (std::vector<std::string> {"Nom: ", "Anamnèse:"}));
    EXPECT_TRUE(contains(recordLines("martin.rtf"), "Rapport S/Z: 1.20"));
    EXPECT_EQ(session.store().list(), (std::vector<std::string> {"dupont.RTF", "martin.rtf"}))
        << "one file per patient whatever the extension's case";
}

TEST_F(RecordSession, QuittingSavesTheRecordAndAnUnchangedRecordIsNotRewritten)
{
    writeRecord("nouveau.rtf", {"Nom: ancien", "Anamnèse:", "note d'hier"});
    ASSERT_TRUE(session.start().ok());
    ASSERT_TRUE(session.select("nouveau.rtf").ok()); // the blank record of the start is not written over it
    EXPECT_TRUE(contains(editor.lines(), "note d'hier"));
    editor.type("note du jour");
    ASSERT_TRUE(session.leave().ok());
    const std::vector<std::string> lines = recordLines("nouveau.rtf");
    EXPECT_TRUE(contains(lines, "note d'hier"));
    EXPECT_TRUE(contains(lines, "note du jour"));
}

TEST_F(RecordSession, ListedRecordThatIsGoneKeepsTheShownTextUnderItsName)
{
    ASSERT_TRUE(session.start().ok());
    editor.type("notes en cours");
    ASSERT_TRUE(session.select("parti.rtf").ok());
    EXPECT_EQ(session.name(), "parti");
    EXPECT_TRUE(contains(editor.lines(), "notes en cours"));
    EXPECT_TRUE(contains(recordLines("nouveau.rtf"), "notes en cours")) << "saved on leave first";
}

// A file that is not a record must neither replace the open record nor be
// overwritten by it.
TEST_F(RecordSession, UnreadableRecordLeavesTheOpenRecordAndTheFileAlone)
{
    ASSERT_TRUE(session.start().ok());
    ASSERT_TRUE(session.saveAs("dupont").ok());
    editor.type("ligne de Dupont");
    std::ofstream(dataFolder / "abime.rtf") << "ceci n'est pas une fiche";

    const RecordOutcome outcome = session.select("abime.rtf");
    EXPECT_EQ(outcome.problem, RecordProblem::Unreadable);
    EXPECT_EQ(outcome.subject, "abime.rtf");
    EXPECT_FALSE(outcome.reason.empty());
    EXPECT_EQ(session.name(), "dupont");
    EXPECT_TRUE(contains(editor.lines(), "ligne de Dupont"));
    EXPECT_TRUE(contains(recordLines("dupont.RTF"), "ligne de Dupont"));
    EXPECT_EQ(fileText(dataFolder / "abime.rtf"), "ceci n'est pas une fiche");
}

// A listed file whose name gives no patient name ("-dupont.rtf") would be
// opened under an empty name that is never saved on leave: the changes
// made to it would be lost. It is not opened; the open record stays.
TEST_F(RecordSession, RecordWithoutAPatientNameIsNotOpened)
{
    ASSERT_TRUE(session.start().ok());
    ASSERT_TRUE(session.saveAs("dupont").ok());
    editor.type("ligne de Dupont");
    std::ofstream(dataFolder / "-tiret.rtf") << "{\\rtf1 Nom: tiret\\par}";

    const RecordOutcome outcome = session.select("-tiret.rtf");
    EXPECT_EQ(outcome.problem, RecordProblem::Unnamed);
    EXPECT_EQ(outcome.subject, "-tiret.rtf");
    EXPECT_EQ(session.name(), "dupont");
    EXPECT_TRUE(contains(editor.lines(), "ligne de Dupont"));
    EXPECT_EQ(fileText(dataFolder / "-tiret.rtf"), "{\\rtf1 Nom: tiret\\par}");
}

TEST_F(RecordSession, RefusedNameChangesNothing)
{
    ASSERT_TRUE(session.start().ok());
    editor.type("notes en cours");
    for (const char* typed : {"../dehors", "mes patients/x", "/tmp/fiche", "a\\b", ".cache", "-2"}) {
        const RecordOutcome outcome = session.saveAs(typed);
        EXPECT_EQ(outcome.problem, RecordProblem::RefusedName) << typed;
        EXPECT_EQ(outcome.subject, typed);
        EXPECT_EQ(session.name(), "nouveau") << typed;
    }
    EXPECT_TRUE(editor.changed());
    EXPECT_TRUE(session.store().list().empty());
    EXPECT_FALSE(fs::exists(temp.path("dehors.RTF")));
    EXPECT_FALSE(fs::exists("/tmp/fiche.RTF"));
}

// A record that cannot be written stops the leaving: the changed record
// stays on screen, still changed, under its name, and is written once the
// folder can be written again.
TEST_F(RecordSession, RecordThatCannotBeWrittenIsNotLeft)
{
    ASSERT_TRUE(session.start().ok());
    ASSERT_TRUE(session.saveAs("dupont").ok());
    writeRecord("martin.rtf", {"Nom: Martin"});
    editor.type("ligne de Dupont");
    const fs::path goodFolder = dataFolder;
    dataFolder = unwritableFolder();

    const RecordOutcome left = session.leave();
    EXPECT_EQ(left.problem, RecordProblem::Unsaved);
    EXPECT_EQ(left.subject, (dataFolder / "dupont.rtf").string());
    EXPECT_EQ(session.select("martin.rtf").problem, RecordProblem::Unsaved);
    EXPECT_EQ(session.startBlank().problem, RecordProblem::Unsaved);
    EXPECT_EQ(session.name(), "dupont");
    EXPECT_TRUE(contains(editor.lines(), "ligne de Dupont"));
    EXPECT_TRUE(editor.changed());

    const RecordOutcome savedAs = session.saveAs("durand");
    EXPECT_EQ(savedAs.problem, RecordProblem::Unsaved);
    EXPECT_EQ(savedAs.subject, (dataFolder / "durand.RTF").string());
    EXPECT_EQ(session.name(), "durand") << "the record keeps the name it was given";
    EXPECT_TRUE(editor.changed());

    dataFolder = goodFolder;
    ASSERT_TRUE(session.leave().ok());
    EXPECT_TRUE(contains(recordLines("durand.rtf"), "ligne de Dupont"));
    EXPECT_FALSE(contains(recordLines("dupont.RTF"), "ligne de Dupont"));
}

TEST_F(RecordSession, ErasingKeepsTheErasedRecordAsideAndShowsABlankRecord)
{
    ASSERT_TRUE(session.start().ok());
    ASSERT_TRUE(session.saveAs("dupont").ok());
    editor.type("à garder");
    ASSERT_TRUE(session.saveAs("dupont").ok());

    const RecordOutcome absent = session.erase("absent.rtf");
    EXPECT_EQ(absent.problem, RecordProblem::NotErased);
    EXPECT_EQ(absent.subject, "absent.RTF");
    EXPECT_EQ(session.name(), "dupont");
    EXPECT_TRUE(contains(editor.lines(), "à garder"));

    ASSERT_TRUE(session.erase("dupont.RTF").ok());
    EXPECT_TRUE(session.store().list().empty());
    EXPECT_EQ(session.name(), "nouveau");
    EXPECT_EQ(editor.lines().front(), "Nom: ");
    EXPECT_FALSE(editor.changed());
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(dataFolder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("dupont.RTF.erased-", 0) == 0)
            kept = contains(recordLines(name), "à garder");
    }
    EXPECT_TRUE(kept);
}

// Without its template a blank record is empty: the record that was open
// must not stay on screen under the blank record's name.
TEST_F(RecordSession, BlankRecordWithoutItsTemplateIsEmpty)
{
    ASSERT_TRUE(session.start().ok());
    ASSERT_TRUE(session.saveAs("dupont").ok());
    writeRecord("martin.rtf", {"Nom: Martin"});
    editor.type("ligne de Dupont");
    fs::remove(dataFolder / "reference" / "patient.rtf");

    const RecordOutcome blank = session.startBlank();
    EXPECT_EQ(blank.problem, RecordProblem::MissingTemplate);
    EXPECT_EQ(editor.lines(), std::vector<std::string> {});
    EXPECT_FALSE(editor.changed());
    EXPECT_EQ(session.name(), "nouveau");
    EXPECT_TRUE(contains(recordLines("dupont.RTF"), "ligne de Dupont"));

    ASSERT_TRUE(session.select("martin.rtf").ok());
    editor.type("ligne de Martin");
    EXPECT_EQ(session.erase("martin.rtf").problem, RecordProblem::MissingTemplate);
    EXPECT_EQ(editor.lines(), std::vector<std::string> {});
    EXPECT_EQ(session.name(), "nouveau");
}

} // namespace
} // namespace tiravel
