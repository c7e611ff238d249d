// The spectrum screen's results without a display: picture names and their
// lines in the record, the indicator block with the before/after rule, and
// files that cannot be written.
#include "evaluation/spectrum/SpectrumResults.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tiravel {
namespace {

namespace fs = std::filesystem;

// Appended lines are kept in order and their style is ignored. patientLine gives "" for an index
// out of range. The fixed summary name "Bilan" is the one that shows up in picture file names.
class ListDocument final : public PatientDocument {
public:
    void appendPatientLine(const std::string& text, const LineStyle&) override { lines.push_back(text); }
    std::string patientLine(int index) const override
    {
        return index >= 0 && index < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(index)] : "";
    }
    std::vector<std::string> documentLines() const override { return lines; }
    std::string recordName() const override { return "Dupont"; }
    std::string summaryName() const override { return "Bilan"; }
    std::vector<std::string> lines;
};

// Every file name handed over as the recording before or after therapy is kept, so a test can
// count them.
class RecordedMoments final : public BeforeAfterRecordings {
public:
    void UpdateAAvant(const std::string& fileName) override { before.push_back(fileName); }
    void UpdateAApres(const std::string& fileName) override { after.push_back(fileName); }
    void showBeforeAfterPage() override {}
    std::vector<std::string> before, after;
};

class ResultsTest : public testing::Test {
protected:
    ResultsTest()
        : saved_(fs::current_path())
    {
        // The "div_tiravel" folder is created inside the temporary installation before DataFolders
        // is used.
        fs::create_directories(installation_.path("div_tiravel"));
    }
    // One test changes the working directory, so it is put back here for the tests that follow.
    ~ResultsTest() override { fs::current_path(saved_); }

    fs::path patients() { return folders_.patientsFolder(); }

    test::TempFolder installation_;
    fs::path saved_;
    ProgramState state_;
    test::RecordingErrorReporter errors_;
    test::RecordingShell shell_;
    DataFolders folders_ {installation_.path(""), [this] { return state_.language(); }, errors_, shell_};
    ListDocument document_;
    RecordedMoments moments_;
    // Members are constructed in declaration order, so every collaborator passed here already
    // exists when results_ is built.
    SpectrumResults results_ {state_, document_, moments_, folders_, errors_};
};

TEST_F(ResultsTest, PictureIsWrittenUnderItsNameWithItsThreeLines)
{
    fs::path written;
    std::string stamped = "unset";
    // The writer records the path and stamp it was given, then writes a two-byte file and reports
    // success.
    const auto writer = [&](const fs::path& path, const std::string& stamp) {
        written = path;
        stamped = stamp;
        test::writeFile(path, {'B', 'M'});
        return true;
    };
    // Outside expert mode the date part of the name is left empty, which gives "Bilan--1". The
    // trailing number is the picture counter, which this call raises to 1.
    const std::string path = results_.AddNameAndSave("Spectre", "12/03/2024", writer);
    EXPECT_EQ(path, (patients() / "image-Spectre-Bilan--1.bmp").string());
    EXPECT_EQ(written, fs::path(path));
    EXPECT_EQ(stamped, ""); // outside expert mode nothing is stamped
    EXPECT_EQ(state_.imageCounter, 1);
    ASSERT_EQ(document_.lines.size(), 3u);
    EXPECT_EQ(document_.lines[0], "Spectre sauvegardé dans \"image-Spectre-Bilan--1.bmp\"");
    EXPECT_EQ(document_.lines[1], "Répertoire de travail: " + patients().string());

    // In expert mode the date goes into the name with "/" changed to "_", and the stamp is built
    // from the document's first two lines plus that date.
    state_.expertMode = true;
    document_.lines = {"Nom : Dupont", "Prénom : Jean"};
    EXPECT_EQ(fs::path(results_.AddNameAndSave("Spectre", "12/03/2024", writer)).filename(),
        "image-Spectre-Bilan-12_03_2024-2.bmp");
    EXPECT_EQ(stamped, "Nom : Dupont, date : Prénom : Jean 12_03_2024");
}

TEST_F(ResultsTest, PictureThatCannotBeWrittenIsReportedAndAddsNoLine)
{
    // A writer that reports failure must leave the document unchanged and the picture counter
    // untouched in its path, with exactly one error reported.
    const std::string path = results_.AddNameAndSave("Spectre", "", [](const fs::path&, const std::string&) {
        return false;
    });
    EXPECT_TRUE(path.empty());
    EXPECT_TRUE(document_.lines.empty());
    ASSERT_EQ(errors_.errors.size(), 1u);
    EXPECT_EQ(errors_.errors[0].heading, "Erreur de fichier");
    EXPECT_TRUE(errors_.errors[0].text.starts_with("Impossible de créer le fichier \"")) << errors_.errors[0].text;
}

// The block's sound becomes the recording before or after therapy when its
// name says so, and neither otherwise.
TEST_F(ResultsTest, IndicatorBlockFollowsTheRecordingMomentOfItsName)
{
    const IndicatorValues values {0.5, 1.25, 2, 0.125, 10};
    const struct {
        const char* path;
        std::size_t before, after;
    } cases[] = {{"/x/patient_apres_a.wav", 0, 1}, {"/x/patient_avant_a.wav", 1, 1}, {"/x/voix.wav", 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        document_.lines.clear();
        results_.appendIndicatorBlock(c.path, 0, "01/02/2024", values);
        ASSERT_EQ(document_.lines.size(), 7u);
        EXPECT_EQ(document_.lines[1], "Date du calcul: 01/02/2024");
        // The first indicator value, 0.5, is written with two decimals.
        EXPECT_EQ(document_.lines[2], " 1) Altération attaque: 0.50");
        EXPECT_EQ(moments_.before.size(), c.before);
        EXPECT_EQ(moments_.after.size(), c.after);
    }
    // Only the file name is stored, without its folder.
    EXPECT_EQ(moments_.after[0], "patient_apres_a.wav");
}

TEST_F(ResultsTest, DumpThatCannotBeWrittenIsReported)
{
    // writeDump is given a relative name, so the file lands in the working directory set here.
    fs::current_path(installation_.path(""));
    EXPECT_TRUE(results_.writeDump("dump.txt", "1 2 3\n"));
    EXPECT_TRUE(fs::exists(installation_.path("dump.txt")));
    // A directory with the dump's name makes the file impossible to create: the call returns false
    // and reports one error.
    fs::create_directory(installation_.path("taken.txt"));
    EXPECT_FALSE(results_.writeDump("taken.txt", "x"));
    EXPECT_EQ(errors_.errors.size(), 1u);
}

} // namespace
} // namespace tiravel
