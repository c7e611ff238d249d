// The error window: its two lines, its look, the video error by language
// and the message boxes it shows.
#include "UiTestSupport.h"
#include "support/TestNames.h"

#include "shell/ui/TFormError.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tiravel {
namespace {

TEST(ErrorWindow, ShowsBothLinesModally)
{
    test::ProgramUnderTest program;
    // The presenter records the window with its two lines instead of running it modally.
    program->error().DisplayError("\"div_tiravel/video\" sous-répertoire non trouvé", "Attention");
    ASSERT_EQ(program.presenter.shown.size(), 1u);
    EXPECT_EQ(program.presenter.shown[0].name, "FormError");
    EXPECT_EQ(program.presenter.shown[0].line1, QString::fromUtf8("\"div_tiravel/video\" sous-répertoire non trouvé"));
    EXPECT_EQ(program.presenter.shown[0].line2, "Attention");
}

TEST(ErrorWindow, CutsEachLineTo250BytesWithoutSplittingALetter)
{
    test::ProgramUnderTest program;
    const std::string text = std::string(249, 'x') + "é and more";
    program->error().DisplayError(text, std::string(300, 'y'));
    EXPECT_EQ(program.presenter.shown[0].line1, QString(249, 'x'));
    EXPECT_EQ(program.presenter.shown[0].line2, QString(250, 'y'));
}

TEST(ErrorWindow, IsLightRedWithAFixedSizeAndAnOkButton)
{
    test::ProgramUnderTest program;
    const TFormError& error = program->error();
    EXPECT_EQ(error.palette().color(QPalette::Window), QColor(0xff, 0x80, 0x80));
    // Equal minimum and maximum sizes are how a fixed size shows up.
    EXPECT_EQ(error.minimumSize(), error.maximumSize());
    EXPECT_EQ(error.findChild<QPushButton*>("ButtonOk")->text(), "OK");
}

TEST(ErrorWindow, OkClosesIt)
{
    test::ProgramUnderTest program;
    TFormError& error = program->error();
    // The window is shown directly rather than through the presenter, so its visibility can be
    // read after the click.
    error.show();
    error.findChild<QPushButton*>("ButtonOk")->click();
    EXPECT_FALSE(error.isVisible());
}

// One language with the two lines the video error must show in it.
struct VideoErrorCase {
    Language language;
    QString line1;
    QString line2;
};

class VideoError : public testing::TestWithParam<VideoErrorCase> {};

TEST_P(VideoError, NamesTheRemedyInTheCurrentLanguage)
{
    const VideoErrorCase& c = GetParam();
    test::ProgramUnderTest program;
    // The language is changed after the program is built, so the message must follow the current
    // language when it is shown.
    program.state.setLanguage(c.language);
    program->error().DisplayVideoError();
    ASSERT_EQ(program.presenter.shown.size(), 1u);
    EXPECT_EQ(program.presenter.shown[0].line1, c.line1);
    EXPECT_EQ(program.presenter.shown[0].line2, c.line2);
}

// Each case is named after its language.
INSTANTIATE_TEST_SUITE_P(Languages, VideoError,
    testing::Values(VideoErrorCase{Language::French, QString::fromUtf8("Erreur de lecture de vidéo MPEG"),
                        "Suggestion: installer le driver XVID depuis le sommaire Morax"},
        VideoErrorCase{Language::English, "Error playing MPEG video",
            "Suggestion: install the XVID driver from the Morax main menu"},
        VideoErrorCase{Language::Spanish, QString::fromUtf8("Error reproducción de vídeo MPEG"),
            QString::fromUtf8("Sugerencia: instalar el controlador XVID en el menú principal Morax")}),
    test::namedBy([](const VideoErrorCase& c) { return test::languageName(c.language); }));

TEST(ErrorWindow, ShowsMessageBoxesWithTheirTitle)
{
    test::ProgramUnderTest program;
    // A plain message box, not the error window: its second argument becomes the title.
    program->error().ShowMessage("La nomenclature des troubles de la voix introuvable", "Attention");
    ASSERT_EQ(program.presenter.shown.size(), 1u);
    EXPECT_EQ(program.presenter.shown[0].name, "QMessageBox");
    EXPECT_EQ(program.presenter.shown[0].line1, "La nomenclature des troubles de la voix introuvable");
    EXPECT_EQ(program.presenter.shown[0].caption, "Attention");
}

} // namespace
} // namespace tiravel
