// Missing data folders, as the user sees them: the error window with the
// text and title of the current language, or a message box for the data
// folder itself.
#include "UiTestSupport.h"
#include "support/TestNames.h"

#include "shell/DataFolders.h"
#include "shell/ui/MenuPicture.h"
#include "shell/ui/TFormEvaluation.h"

#include <gtest/gtest.h>

namespace tiravel {
namespace {

// One row of the table: the language the program starts in, the folder-entering method to call,
// the folder removed, and the window, first line, second line and caption the user should see.
struct FolderErrorCase {
    Language language;
    // A pointer to a DataFolders member function, called on the program's folders in the test
    // body, so one body covers every folder method in the table.
    bool (DataFolders::*enter)();
    std::string folder; // removed below the installation folder
    QString window;     // "FormError" or "QMessageBox"
    QString text;
    QString title;
    QString caption;    // of the window shown
};

// Google Test prints a parameter through PrintTo in failure output; the language code plus the
// folder tells which row failed.
void PrintTo(const FolderErrorCase& c, std::ostream* out)
{
    *out << test::languageCode(c.language) << " " << c.folder;
}

class FolderError : public testing::TestWithParam<FolderErrorCase> {};

TEST_P(FolderError, IsShownInTheLanguageOfTheMoment)
{
    const FolderErrorCase& c = GetParam();
    test::ProgramUnderTest program(c.language);
    program.installation.removeFolder(c.folder);
    // Clears whatever was shown while the program started, so the size check below counts only the
    // window raised by the enter call.
    program.presenter.shown.clear();

    // Entering a removed folder returns false and must show exactly one window.
    EXPECT_FALSE((program->folders().*c.enter)());
    ASSERT_EQ(program.presenter.shown.size(), 1u);
    const auto& shown = program.presenter.shown[0];
    EXPECT_EQ(shown.name, c.window);
    EXPECT_EQ(shown.line1, c.text);
    // Only the error window has a second line to compare; the message-box rows leave title empty
    // and carry that text as their caption instead.
    if (c.window == "FormError") {
        EXPECT_EQ(shown.line2, c.title);
    }
    EXPECT_EQ(shown.caption, c.caption);
    // After the failure the working directory must still be the installation root.
    EXPECT_EQ(std::filesystem::current_path(), program.installation.root());
}

const QString kFrenchTitle = QString::fromUtf8("Attention - problème d'installation");
const QString kFrenchError = "Message d'erreur de TIRAVEL";

// Seven rows: five go through the error window, and two, for the data folder itself, through a
// message box; each test name joins the language name with the folder's case name.
INSTANTIATE_TEST_SUITE_P(Folders, FolderError,
    testing::Values(
        FolderErrorCase{Language::French, &DataFolders::enterVideoFolder, "div_tiravel/video", "FormError",
            QString::fromUtf8("\"div_tiravel/video\" sous-répertoire non trouvé"), kFrenchTitle, kFrenchError},
        FolderErrorCase{Language::English, &DataFolders::enterPianoFolder, "div_tiravel/piano", "FormError",
            "\"div_tiravel/piano\" Sub dir not found", "Warning - Software installation problem",
            "Error message from TIRAVEL"},
        FolderErrorCase{Language::Spanish, &DataFolders::enterPatientsFolder, "div_tiravel/mis pacientes",
            "FormError", "\"div_tiravel/mis pacientes\" Sub-directorio no encontrado",
            QString::fromUtf8("Advertencia - problema de instalación"), "Error TIRAVEL"},
        FolderErrorCase{Language::French, &DataFolders::enterHelpFolder, "div_tiravel/html", "FormError",
            "\"div_tiravel/html\" Subdir not found", kFrenchTitle, kFrenchError},
        FolderErrorCase{Language::English, &DataFolders::enterHelpFolder, "div_tiravel/html_en", "FormError",
            "\"div_tiravel/html_en\" Sub dir not found", "Warning - Software installation problem",
            "Error message from TIRAVEL"},
        FolderErrorCase{Language::French, &DataFolders::enterDataFolder, "div_tiravel", "QMessageBox",
            QString::fromUtf8("\"div_tiravel\" sous-répertoire non trouvé"), "", kFrenchTitle},
        FolderErrorCase{Language::Spanish, &DataFolders::enterDataFolder, "div_tiravel", "QMessageBox",
            "\"div_tiravel\" Sub-directorio no encontrado", "",
            QString::fromUtf8("Advertencia - problema de instalación")}),
    test::namedBy([](const FolderErrorCase& c) { return test::languageName(c.language) + "_" + test::caseName(c.folder); }));

// The error window keeps its start caption, but the message follows the
// language chosen since.
TEST(FolderError, FollowsALanguageSwitch)
{
    // Built without a language, the program's error window carries the French caption, as the last
    // check shows; the state switches to English only after the windows exist.
    test::ProgramUnderTest program;
    program.state.setLanguage(Language::English);
    program.installation.removeFolder("div_tiravel/mediatheque");
    program->folders().enterMediaLibraryFolder();
    ASSERT_EQ(program.presenter.shown.size(), 1u);
    EXPECT_EQ(program.presenter.shown[0].line1, "\"div_tiravel/mediatheque\" Sub dir not found");
    EXPECT_EQ(program.presenter.shown[0].caption, "Message d'erreur de TIRAVEL");
}

TEST(FolderError, HelpWithoutItsFolderOpensNothing)
{
    test::ProgramUnderTest program;
    program.installation.removeFolder("div_tiravel/html");
    // Clicking the help picture enters the help folder first, and its failure keeps the shell from
    // opening anything.
    program->evaluation().picture("ImageHelp")->click();
    EXPECT_TRUE(program.shell.opened.empty());
    ASSERT_EQ(program.presenter.shown.size(), 1u);
    EXPECT_EQ(program.presenter.shown[0].name, "FormError");
    EXPECT_EQ(program.presenter.shown[0].line1, "\"div_tiravel/html\" Subdir not found");
}

} // namespace
} // namespace tiravel
