/*
 * Tests the video window by building a program under test, writing the named video files into its
 * video folder and opening the videos window modally. Each test then calls the window's
 * list-change, button and timer handlers directly and advances the test clock by hand. The
 * assertions read the combo boxes, group boxes and memos, along with what the fake media player,
 * sound player and presenter recorded. The rule shared by most tests is that the three lists are
 * disabled while a video plays. They come back when the frame timer sees playback end, or when the
 * watchdog reaches ten seconds.
 */
#include "UiTestSupport.h"
#include "media/ui/TFormVideoOK.h"
#include "media/ui/TFormVideos.h"
#include "shell/ui/ShortDates.h"
#include "support/TestNames.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tiravel::test {
namespace {

// The video window opened from the media menu, the video check answered,
// with the library files the test names in the video folder.
struct VideoWindow {
    explicit VideoWindow(std::initializer_list<const char*> files, Language language = Language::French)
        : program(language)
        , videos(program->videos())
    {
        // With the flag cleared, the first play does not present the video check window; the last
        // test sets it back to true to reach that window.
        program.state.referenceFiles.videoListMissing = false;
        // The tests rely on each file's name and presence, not on its contents.
        for (const char* name : files)
            std::ofstream(program.installation.root() / "div_tiravel" / "video" / name) << "AVI";
        program->showModal(WindowId::Videos, Preparation::Options);
    }
    // This and listsDisabled are not each other's negation: when the lists are mixed, both return
    // false, so each test checks the state it means.
    bool listsEnabled() const
    {
        return videos.ComboNormal().isEnabled() && videos.ComboCine().isEnabled() && videos.ComboPatho().isEnabled();
    }
    bool listsDisabled() const
    {
        return !videos.ComboNormal().isEnabled() && !videos.ComboCine().isEnabled() && !videos.ComboPatho().isEnabled();
    }
    // Builds the same path the constructor wrote to, so it can be compared with the paths the fake
    // media player records as opened.
    std::string videoPath(const char* name) const
    {
        return (program.installation.root() / "div_tiravel" / "video" / name).string();
    }

    // Declared before videos, so program is built before the initializer for videos calls
    // program->videos(); swapping the two fields would break that order.
    ProgramUnderTest program;
    TFormVideos& videos;
};

// The expected texts are compared exactly, so the trailing space in the French last normal item is
// part of the expectation.
struct ListCase {
    Language language;
    const char* firstNormal;
    const char* lastNormal;
    const char* firstCine;
    const char* lastPatho;
};

class VideoLists : public testing::TestWithParam<ListCase> {};

TEST_P(VideoLists, ListTheVideosOfEachCategoryInTheLanguage)
{
    const ListCase& c = GetParam();
    VideoWindow window({}, c.language);
    TFormVideos& videos = window.videos;
    // Indices 18 and 19 below are the last items of lists holding 19 and 20 entries.
    ASSERT_EQ(videos.ComboNormal().count(), 19);
    ASSERT_EQ(videos.ComboCine().count(), 2);
    ASSERT_EQ(videos.ComboPatho().count(), 20);
    EXPECT_EQ(videos.ComboNormal().itemText(0), QString::fromUtf8(c.firstNormal));
    EXPECT_EQ(videos.ComboNormal().itemText(18), QString::fromUtf8(c.lastNormal));
    EXPECT_EQ(videos.ComboCine().itemText(0), QString::fromUtf8(c.firstCine));
    EXPECT_EQ(videos.ComboPatho().itemText(19), QString::fromUtf8(c.lastPatho));
    // Every list starts on its first item, so a button click without a selection plays item 0.
    for (const QComboBox* list : {&videos.ComboNormal(), &videos.ComboCine(), &videos.ComboPatho()})
        EXPECT_EQ(list->currentIndex(), 0);
}

// Each instance is named by its language, so a failure names the language that broke.
INSTANTIATE_TEST_SUITE_P(Languages, VideoLists,
    testing::Values(ListCase {Language::French, "Phonation", "Vibrateur ", "Déglutition de profil", "Presbyphonie"},
        ListCase {Language::English, "Phonation", "Vibrator", "Swallowing profile", "Presbyphonia"},
        ListCase {Language::Spanish, "Fonación", "Vibrador", "Deglución de perfil", "Presbifonía"}),
    namedBy([](const ListCase& c) { return languageName(c.language); }));

TEST(VideoWindow, ANormalVideoPlaysWithItsCommentaryUntilItEnds)
{
    VideoWindow window({"CVnormal_1.AVI"});
    TFormVideos& videos = window.videos;
    videos.ComboNormal().setCurrentIndex(1);
    // The handler is called by hand after the index is set; item 1 of the normal list maps to the
    // file CVnormal_1.AVI.
    videos.ComboNormalChange();
    ASSERT_EQ(window.program.mediaPlayer.opened, std::vector<std::string> {window.videoPath("CVnormal_1.AVI")});
    EXPECT_TRUE(window.program.mediaPlayer.playing());
    EXPECT_EQ(videos.MemoPatho().toPlainText(),
        QString::fromUtf8("Gamme ascendante sur /i/ : les cordes s'allongent et s'amincissent quand la hauteur monte.\n"
                          "La vibration s'accélère avec chaque note."));
    // A normal video uses only the first memo group, with no title, and hides the other four; the
    // pathology test below shows all five.
    EXPECT_TRUE(videos.GroupBox(0).title().isEmpty());
    for (int memo = 1; memo < 5; ++memo)
        EXPECT_TRUE(videos.GroupBox(memo).isHidden()) << memo;
    EXPECT_TRUE(window.listsDisabled());
    EXPECT_TRUE(videos.TimerWatchdog().isActive());

    // Four seconds in, the player is still playing, so the frame tick leaves the lists disabled.
    window.program.clock.advance(4000);
    videos.TimerFrameTimer();
    EXPECT_TRUE(window.listsDisabled());
    // Stopping the fake player stands for reaching the end of the video; the next frame tick then
    // closes the player, stops the watchdog and re-enables the lists.
    window.program.mediaPlayer.stop(); // the last picture
    videos.TimerFrameTimer();
    EXPECT_TRUE(window.listsEnabled());
    EXPECT_FALSE(window.program.mediaPlayer.isOpen());
    EXPECT_FALSE(videos.TimerWatchdog().isActive());
}

TEST(VideoWindow, TheVideosSoundTrackPlaysWithItUntilTheWindowCloses)
{
    VideoWindow window({"CVpatho_3.AVI"});
    TFormVideos& videos = window.videos;
    // This makes one second of sound track: 22050 samples of constant value 1200 at 22050 Hz.
    window.program.mediaPlayer.track.sampleRate = 22050;
    window.program.mediaPlayer.track.samples.assign(22050, 1200);
    videos.ComboPatho().setCurrentIndex(3);
    videos.ComboPathoChange();
    ASSERT_EQ(window.program.soundPlayer.played.size(), 1u);
    // The track is played from a file that must exist while playing and be gone after the window
    // closes.
    const std::filesystem::path track = window.program.soundPlayer.played[0];
    EXPECT_TRUE(std::filesystem::is_regular_file(track));
    window.program.clock.advance(2000);
    videos.TimerFrameTimer();
    EXPECT_TRUE(window.program.soundPlayer.playing());

    videos.show();
    // Closing stops the sound exactly once and plays nothing more, so played still holds a single
    // entry.
    videos.close();
    EXPECT_FALSE(window.program.soundPlayer.playing());
    EXPECT_EQ(window.program.soundPlayer.stops, 1);
    EXPECT_FALSE(std::filesystem::exists(track)) << "nothing is left in the temporary folder";
    EXPECT_EQ(window.program.soundPlayer.played.size(), 1u);
}

TEST(VideoWindow, TheWatchdogGivesTheListsBackAfterTenSeconds)
{
    VideoWindow window({"CVvr_0.AVI"});
    TFormVideos& videos = window.videos;
    // Item 0 of the cine list maps to CVvr_0.AVI.
    videos.sbVideo2Click();
    ASSERT_TRUE(videos.playback().playing());
    // At 9990 ms the limit is not yet reached; the extra 10 ms makes exactly 10000 ms, and the
    // lists return at that point.
    window.program.clock.advance(9990);
    videos.TimerWatchdogTimer();
    EXPECT_TRUE(window.listsDisabled()) << "not yet ten seconds";
    window.program.clock.advance(10);
    videos.TimerWatchdogTimer();
    EXPECT_TRUE(window.listsEnabled());
    EXPECT_FALSE(videos.playback().playing());
    EXPECT_FALSE(window.program.mediaPlayer.isOpen());
}

TEST(VideoWindow, ASecondVideoWhileOnePlaysDoesNothing)
{
    VideoWindow window({"CVnormal_0.AVI", "CVpatho_0.AVI"});
    TFormVideos& videos = window.videos;
    videos.sbVideo1Click();
    const QString commentary = videos.MemoPatho().toPlainText();
    // Because a video is already playing, this click opens nothing, leaves the commentary as it
    // was and keeps group 1 hidden.
    videos.sbVideo3Click();
    EXPECT_EQ(window.program.mediaPlayer.opened.size(), 1u);
    EXPECT_EQ(videos.MemoPatho().toPlainText(), commentary);
    EXPECT_TRUE(videos.GroupBox(1).isHidden());

    // Once the watchdog has freed the lists, the same click opens the pathology video at its
    // default index 0.
    window.program.clock.advance(10000);
    videos.TimerWatchdogTimer();
    videos.sbVideo3Click();
    EXPECT_EQ(window.program.mediaPlayer.opened.back(), window.videoPath("CVpatho_0.AVI"));
}

TEST(VideoWindow, APathologyShowsItsFiveMemosUnderTheirGroups)
{
    VideoWindow window({"CVpatho_5.AVI"}, Language::English);
    TFormVideos& videos = window.videos;
    // Item 5 of the pathology list maps to CVpatho_5.AVI.
    videos.ComboPatho().setCurrentIndex(5);
    videos.ComboPathoChange();
    EXPECT_EQ(videos.GroupBox(0).title(), "Pathology");
    for (int memo = 0; memo < 5; ++memo)
        EXPECT_FALSE(videos.GroupBox(memo).isHidden()) << memo;
    EXPECT_EQ(videos.MemoPatho().toPlainText(), "One fold stays still halfway out; the other vibrates alone.");
    EXPECT_FALSE(videos.MemoAxis().toPlainText().isEmpty());
    EXPECT_TRUE(window.program.mediaPlayer.playing());
}

struct MissingCase {
    Language language;
    const char* line;
};

class VideoWindowMissingPathology : public testing::TestWithParam<MissingCase> {};

TEST_P(VideoWindowMissingPathology, ShowsOnlyTheNotFoundLine)
{
    // No files are written, so item 4 looks for CVpatho_4.AVI and does not find it.
    VideoWindow window({}, GetParam().language);
    TFormVideos& videos = window.videos;
    videos.ComboPatho().setCurrentIndex(4);
    videos.sbVideo3Click();
    EXPECT_EQ(videos.MemoPatho().toPlainText(), QString::fromUtf8(GetParam().line));
    for (const QPlainTextEdit* memo :
        {&videos.MemoOrigine(), &videos.MemoConsequences(), &videos.MemoTreatment(), &videos.MemoAxis()})
        EXPECT_TRUE(memo->toPlainText().isEmpty());
    EXPECT_TRUE(window.program.mediaPlayer.opened.empty());
    // Nothing started playing, so the lists never became disabled.
    EXPECT_TRUE(window.listsEnabled());
}

INSTANTIATE_TEST_SUITE_P(Languages, VideoWindowMissingPathology,
    testing::Values(MissingCase {Language::French, "Fichier \"CVpatho_4.AVI\" non trouvé"},
        MissingCase {Language::English, "File \"CVpatho_4.AVI\" not found"},
        MissingCase {Language::Spanish, "Archivo \"CVpatho_4.AVI\" no encontrado"}),
    namedBy([](const MissingCase& c) { return languageName(c.language); }));

TEST(VideoWindow, AMissingNormalVideoKeepsItsCommentaryAndAddsTheFrenchLine)
{
    // The commentary is in English, but the appended not-found line stays in French.
    VideoWindow window({}, Language::English);
    window.videos.sbVideo1Click();
    EXPECT_EQ(window.videos.MemoPatho().toPlainText(),
        "/i/ sung in mechanism 1 = thick folds; the whole mass vibrates.\n"
        "Complete glottal closure at each cycle, symmetric mucosal wave.\n"
        "Fichier \"CVnormal_0.AVI\" non trouvé");
}

TEST(VideoWindow, AMissingVideoFolderIsReportedAndNothingChanges)
{
    VideoWindow window({});
    window.videos.sbVideo1Click();
    const QString commentary = window.videos.MemoPatho().toPlainText();
    // The folder is removed after the first play, and the presenter's record is cleared so that
    // only the report from the next click is counted.
    window.program.installation.removeFolder("div_tiravel/video");
    window.program.presenter.shown.clear();
    window.videos.ComboCine().setCurrentIndex(1);
    window.videos.sbVideo2Click();
    ASSERT_EQ(window.program.presenter.shown.size(), 1u);
    EXPECT_EQ(window.program.presenter.shown[0].line1,
        QString::fromUtf8("\"div_tiravel/video\" sous-répertoire non trouvé"));
    // The missing folder is reported through the presenter, and the commentary still holds the
    // text from the earlier play.
    EXPECT_EQ(window.videos.MemoPatho().toPlainText(), commentary);
    EXPECT_TRUE(window.program.mediaPlayer.opened.empty());
}

TEST(VideoWindow, AVideoThePlayerCannotOpenShowsTheVideoErrorAndTheWatchdogFreesTheLists)
{
    VideoWindow window({"CVnormal_0.AVI"});
    // When the player fails to open, the lists stay disabled until the watchdog frees them 10000
    // ms later.
    window.program.mediaPlayer.failOpen = true;
    window.videos.sbVideo1Click();
    ASSERT_FALSE(window.program.presenter.shown.empty());
    EXPECT_EQ(window.program.presenter.shown.back().line1, QString::fromUtf8("Erreur de lecture de vidéo MPEG"));
    EXPECT_TRUE(window.listsDisabled());
    window.program.clock.advance(10000);
    window.videos.TimerWatchdogTimer();
    EXPECT_TRUE(window.listsEnabled());
}

TEST(VideoWindow, TheVideoCheckIsAskedOnceAndYesWritesVideoTxt)
{
    VideoWindow window({"CVnormal_0.AVI", "CVnormal_2.AVI"});
    // With the flag set, the first play presents FormVideoOK; answering Yes writes today's short
    // date as the first line of reference/video.txt.
    window.program.state.referenceFiles.videoListMissing = true;
    window.videos.sbVideo1Click();
    ASSERT_EQ(window.program.presenter.shown.back().name, "FormVideoOK");
    TFormVideoOK& check = window.program->videoOK();
    EXPECT_EQ(check.LabelQuestion().text(), "Voyez-vous la vidéo correctement ?");
    check.sbYes().click();
    std::ifstream file(window.program.installation.root() / "div_tiravel" / "reference" / "video.txt");
    std::string date;
    ASSERT_TRUE(std::getline(file, date));
    EXPECT_EQ(date, shortDateToday());

    const auto asked = window.program.presenter.shown.size();
    window.program.clock.advance(10000);
    window.videos.TimerWatchdogTimer();
    window.videos.ComboNormal().setCurrentIndex(2);
    window.videos.ComboNormalChange();
    // A count of 2 shows that the first click also opened its video, and that the second play,
    // CVnormal_2.AVI, did not present the check again.
    EXPECT_EQ(window.program.mediaPlayer.opened.size(), 2u);
    EXPECT_EQ(window.program.presenter.shown.size(), asked) << "not asked again";
}

} // namespace
} // namespace tiravel::test
