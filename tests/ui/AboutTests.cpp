// The About window: its texts in each language, its links through the
// platform shell, and its close button.
#include "UiTestSupport.h"
#include "support/TestNames.h"

#include "platform/qt/QtShell.h"
#include "shell/ui/TFormAbout.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tiravel {
namespace {

// Emitting linkActivated directly acts like a click on each link. The recording shell keeps the
// opened texts in order.
TEST(About, LinksOpenTheWebPageAndTheMailProgram)
{
    test::ProgramUnderTest program;
    TFormAbout& about = program->about();
    emit about.findChild<QLabel*>("LabelWeb")->linkActivated(TFormAbout::kWebPage);
    emit about.findChild<QLabel*>("LabelMail")->linkActivated(TFormAbout::kMailAddress);
    EXPECT_EQ(program.shell.opened, (std::vector<std::string>{TFormAbout::kWebPage, TFormAbout::kMailAddress}));
    // Both links must also pass the shell's address test, or the shell would treat them as files.
    EXPECT_TRUE(QtShell::isAddress(TFormAbout::kWebPage));
    EXPECT_TRUE(QtShell::isAddress(TFormAbout::kMailAddress));
}

TEST(About, QuitClosesIt)
{
    test::ProgramUnderTest program;
    TFormAbout& about = program->about();
    about.show();
    // The window must be shown first so that the test can see the button hide it.
    about.findChild<QPushButton*>("sbQuit")->click();
    EXPECT_FALSE(about.isVisible());
}

struct AboutCase {
    Language language;
    const char* descriptionWord;
    const char* bibliographyTitle;
    const char* quit;
};

// One run of the language test per AboutCase.
class AboutTexts : public testing::TestWithParam<AboutCase> {};

TEST_P(AboutTexts, AreWrittenInTheLanguageOfTheMoment)
{
    const AboutCase& c = GetParam();
    test::ProgramUnderTest program;
    // The language is switched through the window's own radio handler, using the enum's integer
    // value.
    program->about().RadioLanguageClick(static_cast<int>(c.language));
    const TFormAbout& about = program->about();
    EXPECT_TRUE(about.findChild<QLabel*>("LabelDescription")->text().contains(QString::fromUtf8(c.descriptionWord)));
    EXPECT_TRUE(about.findChild<QLabel*>("LabelBibliography")->text().contains(QString::fromUtf8(c.bibliographyTitle)));
    // For these sections the text is only required to be non-empty, not matched against a word.
    for (const char* section : {"LabelRoles", "LabelThanks", "LabelWeb", "LabelMail"})
        EXPECT_FALSE(about.findChild<QLabel*>(section)->text().isEmpty()) << section;
    EXPECT_EQ(about.findChild<QPushButton*>("sbQuit")->text(), QString::fromUtf8(c.quit));
}

INSTANTIATE_TEST_SUITE_P(Languages, AboutTexts,
    testing::Values(AboutCase{Language::French, "orthophonistes", "Bibliographie", "Quitter"},
        AboutCase{Language::English, "speech therapists", "Bibliography", "Close"},
        AboutCase{Language::Spanish, "logopedas", "Bibliografía", "Salir"}),
    test::namedBy([](const AboutCase& c) { return test::languageName(c.language); }));

struct AddressCase {
    std::string text;
    bool address;
};

class ShellAddress : public testing::TestWithParam<AddressCase> {};

// A file path opened as a web address, or the reverse, opens nothing.
TEST_P(ShellAddress, TellsWebAndMailAddressesFromFiles)
{
    // The cases show that "http", "https" in any case and "mailto:" count as addresses. Paths,
    // "http.htm" and empty text do not.
    EXPECT_EQ(QtShell::isAddress(GetParam().text), GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(Texts, ShellAddress,
    testing::Values(AddressCase{"http://www.tiravel.example/", true}, AddressCase{"HTTPS://example.org", true},
        AddressCase{"mailto:contact@tiravel.example", true}, AddressCase{"/opt/tiravel/div_tiravel/html/index.htm", false},
        AddressCase{"http.htm", false}, AddressCase{"", false}),
    test::namedBy([](const AddressCase& c) { return test::caseName(c.text); }));

} // namespace
} // namespace tiravel
