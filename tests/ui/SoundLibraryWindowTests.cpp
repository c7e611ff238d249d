// The sound library window: its buttons play the files of the media folder,
// the altered and pathological voices show their comments in the language,
// and "sbSpectre" opens the last played sound on the real-time spectrum
// screen.
#include "UiTestSupport.h"
#include "audio/SyntheticVoice.h"
#include "audio/WavWriter.h"
#include "evaluation/spectrum/LiveIndicators.h"
#include "evaluation/spectrum/ui/SoundFileControls.h"
#include "evaluation/spectrum/ui/TFormSpectrumRT.h"
#include "media/SoundLibrary.h"
#include "media/ui/DatabasePage.h"
#include "media/ui/TFormSoundBiblio.h"
#include "shell/LiveDispatcher.h"
#include "support/TestNames.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace tiravel::test {
namespace {

namespace fs = std::filesystem;

// The library opened from the media menu, with the sound files the test
// writes into the media folder.
struct SoundLibrary {
    // Defaults to French, the language whose captions most tests compare. The member initialisers
    // build program before window because program is declared first; window is bound to
    // program->soundBiblio(), so swapping the two fields would bind it to a program not yet built.
    explicit SoundLibrary(Language language = Language::French)
        : program(language)
        , window(program->soundBiblio())
    {
        // Opens the library modally with its options prepared, so each test starts from a window
        // as the program would show it.
        program->showModal(WindowId::SoundBiblio, Preparation::Options);
    }

    // The same folder that played paths are compared against and that
    // AMissingMediaFolderIsAnInstallationProblem removes.
    fs::path mediaFolder() const { return program.installation.root() / "div_tiravel" / "mediatheque"; }

    // A short sustained vowel under that name.
    void writeSound(const std::string& file, double seconds = 0.3)
    {
        VoiceSpec voice;
        voice.seconds = seconds;
        // The leading silence comes before the voiced part, so even a 0.1 s sound has a quiet
        // start in its file.
        voice.leadingSilenceSeconds = 0.2;
        // Written as 16-bit mono at 22050 Hz. A failing ASSERT_TRUE here returns only from
        // writeSound, as gtest fatal assertions do, so the caller carries on and its own checks
        // then fail.
        ASSERT_TRUE(writeWav16Mono((mediaFolder() / file).string(), synthesizeVoice(voice), 22050));
    }

    // Returned by value, so each call reflects the player's list at that moment, and later clicks
    // do not change a vector already taken.
    std::vector<std::string> played() const { return program.soundPlayer.played; }

    ProgramUnderTest program;
    TFormSoundBiblio& window;
};

// Keeps only the file name, so checks do not depend on where the test installation root lies.
std::string fileOf(const std::string& path)
{
    return fs::path(path).filename().string();
}

TEST(SoundLibraryWindow, EveryButtonPlaysItsFileFromTheMediaFolder)
{
    SoundLibrary library;
    // Every file is written before any click, so each button finds its file whatever the order of
    // the table.
    for (const SoundButton& b : soundButtons())
        library.writeSound(b.file, 0.1);
    for (const SoundButton& b : soundButtons()) {
        QPushButton* button = library.window.button(b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption.french)) << b.name;
        // The button's tab enum is used as a page index, and isAncestorOf checks that the button
        // lies inside that page.
        EXPECT_TRUE(library.window.PageControl().widget(static_cast<int>(b.tab))->isAncestorOf(button))
            << b.name << " sits on its tab";
        button->click();
        ASSERT_FALSE(library.played().empty()) << b.name;
        EXPECT_EQ(fs::path(library.played().back()), library.mediaFolder() / b.file) << b.name;
        EXPECT_EQ(library.window.lastPlayedFile(), b.file);
    }
    // One entry per button: each click asked the player for exactly one file and no more.
    EXPECT_EQ(library.played().size(), soundButtons().size());
    EXPECT_EQ(fs::current_path(), library.mediaFolder()) << "playing makes the media folder current";
}

// A few buttons through their named handlers, with their captions and
// files as the library's tables give them.
struct NamedButtonCase {
    const char* name;
    // Built from a member function pointer such as &TFormSoundBiblio::sbAHommeClick, called with
    // the window as its object.
    std::function<void(TFormSoundBiblio&)> click;
    const char* french;
    const char* english;
    const char* file;
};

class SoundLibraryNamedButton : public testing::TestWithParam<NamedButtonCase> {};

TEST_P(SoundLibraryNamedButton, PlaysItsFileUnderItsCaption)
{
    const NamedButtonCase& c = GetParam();
    SoundLibrary library;
    library.writeSound(c.file);
    c.click(library.window);
    // Exactly one play, so the handler plays its file once and nothing else.
    ASSERT_EQ(library.played().size(), 1u);
    EXPECT_EQ(fileOf(library.played()[0]), c.file);
    EXPECT_EQ(library.window.button(c.name)->text(), QString::fromUtf8(c.french));
    library.program.state.setLanguage(Language::English);
    // FormCreate is run again after the language change so the captions are read again, this time
    // in English.
    library.window.FormCreate();
    EXPECT_EQ(library.window.button(c.name)->text(), QString::fromUtf8(c.english));
}

// The cases take one button from several tables. sb100dB keeps the same caption in both languages,
// and sbAlter9 plays a file whose name differs from its caption.
INSTANTIATE_TEST_SUITE_P(SoundLibraryWindow, SoundLibraryNamedButton,
    testing::Values(NamedButtonCase {"sbAHomme", &TFormSoundBiblio::sbAHommeClick, "Homme", "Man", "a_homme.WAV"},
        NamedButtonCase {"soundAlto", &TFormSoundBiblio::soundAltoClick, "Alto", "Alto", "vocaliseAlto.WAV"},
        NamedButtonCase {"sbFlute", &TFormSoundBiblio::sbFluteClick, "Flûte", "Flute", "flutepan.WAV"},
        NamedButtonCase {"sb100dB", &TFormSoundBiblio::sb100dBClick, "/a/ 100 dB", "/a/ 100 dB", "a_100dB.WAV"},
        NamedButtonCase {"sbVoyelleHomme", &TFormSoundBiblio::sbVoyelleHommeClick, "Homme", "Man",
            "voyelles_homme.WAV"},
        NamedButtonCase {"sbAlter9", &TFormSoundBiblio::sbAlter9Click, "Femme voix instable", "Woman, unstable voice",
            "Voix_instable2.WAV"}),
    namedBy([](const NamedButtonCase& c) { return c.name; }));

// The comment lines of a button in a language, in the memo of its tab.
struct CommentCase {
    const char* name;
    Language language;
    const char* button;
    const char* memo; // "MemoAlter" or "MemoPatho"
    // Always three lines, so a one-line comment ends with two empty lines.
    QString text;     // the memo's three lines
};

class SoundLibraryComment : public testing::TestWithParam<CommentCase> {};

TEST_P(SoundLibraryComment, ReplacesTheMemoOfItsTab)
{
    const CommentCase& c = GetParam();
    // The window is built in the case's language, because the comment is chosen from it at click
    // time.
    SoundLibrary library(c.language);
    // Both memos are seeded first so the test can tell which one the click replaced and which one
    // it left untouched.
    library.window.MemoAlter().setPlainText("earlier comment");
    library.window.MemoPatho().setPlainText("earlier comment");
    library.window.soundClick(c.button);
    QPlainTextEdit& memo = std::string(c.memo) == "MemoAlter" ? library.window.MemoAlter() : library.window.MemoPatho();
    // The other memo is found by comparing addresses with MemoAlter.
    QPlainTextEdit& other
        = &memo == &library.window.MemoAlter() ? library.window.MemoPatho() : library.window.MemoAlter();
    EXPECT_EQ(memo.toPlainText(), c.text);
    EXPECT_EQ(other.toPlainText(), "earlier comment") << "the other tab's memo is left alone";
}

// Spanish has no comments of its own. sbAlter1 falls back to French and sbAlter13 to English, so
// the fallback depends on the button. sbAlter15 writes to MemoPatho despite its name, and the two
// Parkinson buttons give different second lines.
INSTANTIATE_TEST_SUITE_P(SoundLibraryWindow, SoundLibraryComment,
    testing::Values(CommentCase {"AlteredInFrench", Language::French, "sbAlter1", "MemoAlter",
                        QString::fromUtf8("Durée très limitée\nPrésence importante de souffle (traces apériodiques)\n"
                                          "Sonorisation courte et difficile")},
        CommentCase {"AlteredInEnglish", Language::English, "sbAlter1", "MemoAlter",
            "Very limited duration.\nImportant presence of breath, aperiodic traces.\nShort and poor sound"},
        CommentCase {"AlteredInSpanishIsFrench", Language::Spanish, "sbAlter1", "MemoAlter",
            QString::fromUtf8("Durée très limitée\nPrésence importante de souffle (traces apériodiques)\n"
                              "Sonorisation courte et difficile")},
        CommentCase {"NasalVoiceInSpanishIsEnglish", Language::Spanish, "sbAlter13", "MemoAlter",
            "Hoarse attack\nPitch instability\nNasal speech"},
        CommentCase {"OneLineKeepsTwoEmptyLines", Language::French, "sbPatho2", "MemoPatho",
            QString::fromUtf8("Serrages intermittent visibles sur le spectre\n\n")},
        CommentCase {"ParalysisOnThePathologicalTab", Language::English, "sbAlter15", "MemoPatho",
            "Very small duration\nStrong noise\nOnly 2 harmonics"},
        CommentCase {"ParkinsonAsAnAlteredVoice", Language::French, "sbAlter8", "MemoAlter",
            QString::fromUtf8("Instabilité en hauteur et en intensité\n"
                              "Dégradation spectrale importante, bruit autour de 1000 Hz\n"
                              "Traces erratiques responsable du caractère légèrement éraillé")},
        CommentCase {"ParkinsonAsAPathologicalVoice", Language::French, "sbPatho6", "MemoPatho",
            QString::fromUtf8("Instabilité en hauteur et en intensité\nLégère dégradation spectrale\n"
                              "Traces erratiques responsable du caractère légèrement éraillé")}),
    namedBy([](const CommentCase& c) { return c.name; }));

TEST(SoundLibraryWindow, BothParkinsonButtonsPlayTheSameFile)
{
    SoundLibrary library;
    library.writeSound("parkinson.WAV");
    // Clicked in turn on one window, with the same file behind both buttons.
    library.window.sbAlter8Click();
    library.window.sbPatho6Click();
    ASSERT_EQ(library.played().size(), 2u);
    // The full paths are equal, not just their file names.
    EXPECT_EQ(library.played()[0], library.played()[1]);
    EXPECT_EQ(fileOf(library.played()[0]), "parkinson.WAV");
}

// The second of two quick clicks replaces the first sound: only it plays on.
TEST(SoundLibraryWindow, TwoQuickClicksPlayOnlyTheSecondSound)
{
    SoundLibrary library;
    library.writeSound("a_homme.WAV");
    library.writeSound("a_femme.WAV");
    library.window.sbAHommeClick();
    // The second click comes while the first sound is still playing.
    library.window.sbAFemmeClick();
    EXPECT_EQ(fileOf(library.played().back()), "a_femme.WAV");
    // The player is still playing after the second click, so the replacement did not stop the
    // sound as a whole.
    EXPECT_TRUE(library.program.soundPlayer.playing());
    EXPECT_EQ(library.window.lastPlayedFile(), "a_femme.WAV");
}

// The platform's behaviour for a missing file is not relied upon: nothing
// is asked to play, and the sound playing stops.
TEST(SoundLibraryWindow, AMissingFilePlaysNothing)
{
    SoundLibrary library;
    library.writeSound("a_homme.WAV");
    library.window.sbAHommeClick();
    // toux.WAV is never written, so this click finds no file.
    library.window.sbTouxClick();
    // Still one play, so the missing file was never handed to the player.
    EXPECT_EQ(library.played().size(), 1u);
    EXPECT_FALSE(library.program.soundPlayer.playing());
    // The name is recorded even though nothing played, which is why sbSpectre can still name a
    // missing file.
    EXPECT_EQ(library.window.lastPlayedFile(), "toux.WAV");
}

TEST(SoundLibraryWindow, AMissingMediaFolderIsAnInstallationProblem)
{
    SoundLibrary library;
    // Only this folder is removed; the rest of the installation stays.
    library.program.installation.removeFolder("div_tiravel/mediatheque");
    // Cleared so that only what the click shows is counted.
    library.program.presenter.shown.clear();
    library.window.sbPianoClick();
    EXPECT_TRUE(library.played().empty());
    ASSERT_EQ(library.program.presenter.shown.size(), 1u);
    EXPECT_EQ(library.program.presenter.shown[0].name, "FormError");
    // The error text is in French, the default language of the fixture.
    EXPECT_EQ(library.program.presenter.shown[0].line1,
        QString::fromUtf8("\"div_tiravel/mediatheque\" sous-répertoire non trouvé"));
    EXPECT_EQ(library.program.presenter.shown[0].line2, QString::fromUtf8("Attention - problème d'installation"));
}

// sbSpectre: the last played sound on the spectrum screen, the indicator
// panel on the waveform from "Sons et Bruits", on the indicators otherwise.
struct SpectreCase {
    const char* name;
    // An empty name means nothing is played before sbSpectre, and the screen then loads
    // "unknown.WAV".
    const char* button; // played first; none: nothing played
    SoundTab tabShown;  // the library's tab when sbSpectre is pressed
    int indicatorTab;
    const char* file; // what the screen loads
};

class SoundLibrarySpectre : public testing::TestWithParam<SpectreCase> {};

TEST_P(SoundLibrarySpectre, OpensTheLastPlayedSoundOnTheSpectrumScreen)
{
    const SpectreCase& c = GetParam();
    SoundLibrary library;
    // A case with no button name writes and plays nothing.
    if (*c.button)
        library.writeSound(c.file, 1.0);
    // Shown so the test can check that sbSpectre hides it.
    library.window.show();
    if (*c.button)
        library.window.soundClick(c.button);
    // The tab is set after the click: the tab shown when sbSpectre is pressed picks the indicator
    // panel, not the tab of the button played. That is why TheTabShownDecides plays sbSonPur yet
    // gets the indicators.
    library.window.PageControl().setCurrentIndex(static_cast<int>(c.tabShown));
    // Cleared so only the screens opened by sbSpectre are recorded.
    library.program.presenter.shown.clear();

    library.window.sbSpectreClick();

    TFormSpectrumRT& screen = library.program->spectrumRT();
    EXPECT_FALSE(library.program.soundPlayer.playing()) << "the sound is stopped";
    EXPECT_FALSE(library.window.isVisible()) << "the library closes";
    // Exactly one screen is shown, the spectrum screen, and nothing else.
    ASSERT_EQ(library.program.shownNames(), std::vector<QString> {"FormSpectrumRT"});
    EXPECT_EQ(library.program.presenter.shown[0].toolMode, kModeSpectrumRT);
    EXPECT_EQ(screen.TabIndicators().currentIndex(), c.indicatorTab);
    // The window title names the loaded file, which tells which sound the screen took.
    EXPECT_TRUE(screen.windowTitle().contains(c.file)) << screen.windowTitle().toStdString();
}

INSTANTIATE_TEST_SUITE_P(SoundLibraryWindow, SoundLibrarySpectre,
    testing::Values(SpectreCase {"NothingPlayed", "", SoundTab::Normal, kTabIndicators, "unknown.WAV"},
        SpectreCase {"NormalVoice", "sbAFemme", SoundTab::Normal, kTabIndicators, "a_femme.WAV"},
        SpectreCase {"PureToneOnSoundsAndNoises", "sbSonPur", SoundTab::SoundsNoises, kTabTime, "la.WAV"},
        SpectreCase {"PathologicalVoice", "sbPatho5", SoundTab::Pathological, kTabIndicators, "voixbitonale.WAV"},
        SpectreCase {"TheTabShownDecides", "sbSonPur", SoundTab::Altered, kTabIndicators, "la.WAV"}),
    namedBy([](const SpectreCase& c) { return c.name; }));

// The last two tabs are the database and statistics pages: opening the
// database lists its recordings, and the recording chosen there is what
// sbSpectre opens.
TEST(SoundLibraryWindow, TheDatabaseTabListsItsRecordingsAndSpectreOpensTheChosenOne)
{
    SoundLibrary library;
    // The database folder sits beside the media folder under div_tiravel and is created by the
    // test.
    const fs::path database = library.program.installation.root() / "div_tiravel" / "database";
    fs::create_directories(database);
    VoiceSpec voice;
    voice.seconds = 1.0;
    voice.leadingSilenceSeconds = 0.2;
    ASSERT_TRUE(writeWav16Mono((database / "DU001_0000F45.wav").string(), synthesizeVoice(voice), 22050));
    library.window.show();
    // The list is checked right after switching to this tab, which is when the test expects the
    // database to have been read.
    library.window.PageControl().setCurrentIndex(static_cast<int>(SoundTab::Database));
    ASSERT_EQ(library.window.TabDataBase().FileListBoxDB().count(), 1);

    // The row chosen here, not the last played sound, is what sbSpectre opens.
    library.window.TabDataBase().FileListBoxDB().setCurrentRow(0);
    library.window.sbSpectreClick();

    EXPECT_EQ(fs::path(library.program->soundFiles().currentSoundPath), database / "DU001_0000F45.wav");
}

TEST(SoundLibraryWindow, ThePlayedSoundIsAnalysedWhollySelected)
{
    SoundLibrary library;
    // 1.5 s gives the analysis enough voiced frames for a mean F0.
    library.writeSound("a_homme.WAV", 1.5);
    library.window.sbAHommeClick();
    library.window.sbSpectreClick();
    TFormSpectrumRT& screen = library.program->spectrumRT();
    EXPECT_EQ(fs::path(library.program->soundFiles().currentSoundPath), library.mediaFolder() / "a_homme.WAV");
    // The whole sound is selected and filtering is enabled, so the analysis covers the selection
    // rather than nothing.
    EXPECT_TRUE(screen.selectionEnabled());
    EXPECT_TRUE(screen.fileControls().sbFilter->isEnabled());
    EXPECT_GT(library.program.analysis().selectionMeanF0, 150);
}

TEST(SoundLibraryWindow, QuitStopsTheSoundAndCloses)
{
    SoundLibrary library;
    library.writeSound("la.WAV");
    library.window.show();
    library.window.sbSonPurClick();
    // Quit comes while the pure tone is still playing.
    library.window.sbQuitClick();
    EXPECT_FALSE(library.program.soundPlayer.playing());
    EXPECT_FALSE(library.window.isVisible());
}

TEST(SoundLibraryWindow, TheWaitLabelBlinksRedAndYellow)
{
    SoundLibrary library;
    // The blink is read from the label palette's Window colour.
    const auto colour = [&] { return library.window.LabelWait().palette().color(QPalette::Window); };
    library.window.TimerWaitTimer();
    const QColor first = colour();
    library.window.TimerWaitTimer();
    const QColor second = colour();
    // The third tick brings back the first colour, so the label alternates red, yellow, red with a
    // period of two ticks.
    library.window.TimerWaitTimer();
    EXPECT_EQ(first, QColor(Qt::red));
    EXPECT_EQ(second, QColor(Qt::yellow));
    EXPECT_EQ(colour(), first);
}

struct TextsCase {
    Language language;
    const char* title;
    const char* firstTab;
    const char* lastTab;
};

class SoundLibraryTexts : public testing::TestWithParam<TextsCase> {};

TEST_P(SoundLibraryTexts, FollowTheLanguage)
{
    const TextsCase& c = GetParam();
    SoundLibrary library(c.language);
    EXPECT_EQ(library.window.windowTitle(), QString::fromUtf8(c.title));
    // Eight tabs, so index 7 is the last one, the statistics page.
    EXPECT_EQ(library.window.PageControl().count(), 8);
    EXPECT_EQ(library.window.PageControl().tabText(0), QString::fromUtf8(c.firstTab));
    EXPECT_EQ(library.window.PageControl().tabText(7), QString::fromUtf8(c.lastTab));
    // Found by object name; the check needs only that the text mentions TIRAVEL.
    const QLabel* synthetic = library.window.findChild<QLabel*>("LabelSynthetic");
    ASSERT_NE(synthetic, nullptr);
    EXPECT_TRUE(synthetic->text().contains("TIRAVEL")) << "the window says its sounds are synthetic";
}

// Each case is named after its language, so failures show which translation differs.
INSTANTIATE_TEST_SUITE_P(SoundLibraryWindow, SoundLibraryTexts,
    testing::Values(TextsCase {Language::French, "Sons de la médiathèque", "Voix normales", "Statistiques"},
        TextsCase {Language::English, "Media library sounds", "Normal voices", "Statistics"},
        TextsCase {Language::Spanish, "Sonidos de la mediateca", "Voces normales", "Estadísticas"}),
    namedBy([](const TextsCase& c) { return languageName(c.language); }));

} // namespace
} // namespace tiravel::test
