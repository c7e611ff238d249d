/*
 * Tests the breath exercise window and the video check window on a ProgramUnderTest whose clock,
 * media player, sound player and presenter record what they are asked to do. BreathExercise builds
 * the window ready to record: it puts the named animation files in the video folder, clears the
 * pending video check, opens the tool and sizes the form and its 600-pixel spectrum box. Tests set
 * a target in seconds, click record and drive the take by advancing the program's clock and
 * calling ChronoTimer by hand. blow feeds noise buffers to the dispatcher so the spectrogram
 * fills. Assertions read back frames stepped, sounds played, error windows shown and pixels of the
 * spectrum and scene images.
 */
#include "UiTestSupport.h"
#include "media/ui/TFormVideoOK.h"
#include "shell/LiveDispatcher.h"
#include "shell/ui/PaintBox.h"
#include "therapy/ui/TFormSouffle.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>

namespace tiravel::test {
namespace {

// The tests treat this colour as an empty spot of the spectrum box: a pixel still equal to it has
// not been painted by a column or a grid line.
constexpr QRgb kBlue = qRgb(0, 0, 0xD0);

// The breath window opened from the therapy menu, the video check already
// answered, with the animation files the test names in the video folder.
struct BreathExercise {
    explicit BreathExercise(std::initializer_list<const char*> animationFiles = {"charavoile.AVI"},
        Language language = Language::French)
        : program(language)
        , souffle(program->souffle())
    {
        // Clearing this flag keeps the video check window from opening. The check test sets it
        // back to true to get that window.
        program.state.referenceFiles.videoListMissing = false;
        for (const char* name : animationFiles)
            std::ofstream(program.installation.root() / "div_tiravel" / "video" / name) << "AVI";
        // The window must be open before its size and the spectrum box are set, and FormActivate
        // runs last so that it sees those sizes.
        program->openTool(WindowId::Souffle, kModeSouffle, Preparation::Options);
        souffle.resize(1000, 700);
        // The grid and column tests rely on this 600-pixel width: a 12 s target gives 50 pixels
        // per second.
        souffle.PaintSpectrum().setBoxSize(600, 300);
        souffle.FormActivate();
    }

    void setTarget(const char* seconds)
    {
        souffle.EditSeconds().setText(seconds);
        // The change handler is called right after the text is set, so the target takes effect as
        // it would when typed.
        souffle.EditSecondsChange();
    }

    // Chronometer events every periodMs until the take stops (or maxMs).
    void runTake(int periodMs, int maxMs = 60000)
    {
        // t counts time from this call, not the clock's absolute time. The loop stops as soon as
        // the take turns the chronometer off, or once maxMs of events have run.
        for (int t = 0; t < maxMs && souffle.Chrono().isActive(); t += periodMs) {
            program.clock.advance(periodMs);
            souffle.ChronoTimer();
        }
    }

    // Picks, from every window the presenter recorded, only the ones named FormError, in the order
    // they were shown.
    std::vector<RecordingPresenter::Shown> errorWindows() const
    {
        std::vector<RecordingPresenter::Shown> errors;
        for (const auto& shown : program.presenter.shown)
            if (shown.name == "FormError")
                errors.push_back(shown);
        return errors;
    }

    ProgramUnderTest program;
    TFormSouffle& souffle;
};

// One 1103-sample buffer of loud white noise through the dispatcher: a fricative.
void blow(Program& program, int buffers)
{
    // The generator is static with a fixed seed, so it goes on from call to call and gives the
    // same noise on every run of the test binary.
    static std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-12000, 12000);
    std::vector<std::int16_t> samples(1103);
    for (int b = 0; b < buffers; ++b) {
        for (auto& s : samples)
            s = static_cast<std::int16_t>(noise(random));
        // The length is passed in bytes: 1103 samples of two bytes each.
        program.analysisEngine().dispatcher().LiveAudioRecorder1Data(samples.data(), 1103 * 2);
    }
}

// Guards against an animation that ends before or after the target time,
// whether the chronometer fires on time or late.
TEST(BreathWindow, TenSecondTargetStepsExactly250FramesAndEndsWithTheStopSound)
{
    // A 40 ms period matches the chronometer interval. 130 ms stands for a chronometer that fires
    // late, so one event must cover several frames.
    for (int period : {40, 130}) {
        SCOPED_TRACE(period);
        BreathExercise exercise;
        TFormSouffle& souffle = exercise.souffle;
        ProgramUnderTest& program = exercise.program;
        ASSERT_FALSE(program.mediaPlayer.opened.empty());
        EXPECT_TRUE(program.mediaPlayer.opened.back().ends_with("video/charavoile.AVI"));
        exercise.setTarget("10");
        EXPECT_EQ(souffle.LabelConsigne().text(), "Produire un [f,s,ch..] pendant 10s");

        souffle.sbRecordOn().click();
        EXPECT_EQ(program.analysis().toolMode, kModeSouffle);
        EXPECT_TRUE(program.audioInput.isOpen());
        EXPECT_EQ(souffle.Chrono().interval(), 40);
        EXPECT_TRUE(souffle.LabelStart().isHidden());

        // The last event stays just below 10 s. With 40, 9999/40*40 = 9960 gives 249 events ending
        // at 9960 ms. With 130, 9999/130*130 = 9880 gives 76 events ending at 9880 ms.
        exercise.runTake(period, 9999 / period * period);
        EXPECT_TRUE(souffle.take().running()) << "still running before 10 s";
        EXPECT_TRUE(program.soundPlayer.played.empty());

        exercise.runTake(period);
        // With 40 the stop comes at 10039/40*40 = 10000 ms. With 130 it comes at 10129/130*130 =
        // 10010 ms, the first event at or past 10 s.
        EXPECT_EQ(program.clock.nowMs(), (10000 + period - 1) / period * period) << "the first event from 10 s on";
        // 250 frames is 10000 ms at one frame per 40 ms. The test requires this count for both
        // periods, so frames follow elapsed time rather than the number of events.
        EXPECT_EQ(program.mediaPlayer.framesShown(), 250);
        EXPECT_EQ(program.mediaPlayer.stepCalls, 249) << "the first picture is shown when the take starts";
        ASSERT_EQ(program.soundPlayer.played.size(), 1u);
        EXPECT_TRUE(program.soundPlayer.played[0].ends_with("mediatheque/stop_kangourou.WAV"));
        EXPECT_EQ(souffle.sbDecompte().text(), "10.0s");
        EXPECT_FALSE(souffle.sbRecordOn().isChecked());
        EXPECT_FALSE(souffle.Chrono().isActive());
        EXPECT_FALSE(program.audioInput.isCapturing());
        EXPECT_FALSE(souffle.LabelStart().isHidden());
    }
}

// Guards against a take that dies with its animation: the therapist still
// gets the chronometer, the spectrogram and the stop sound.
TEST(BreathWindow, MissingAnimationFileGivesItsMessageWhileTheTakeStillRuns)
{
    struct Case {
        Language language;
        int formWidth;
        const char* message;
    };
    // The English case uses a 1280-wide form, so the file the window looks for, and names in its
    // message, is the _hd one.
    const Case cases[] = {
        {Language::French, 1000, "fichier \"charavoile.AVI\" non trouvé"},
        {Language::English, 1280, "file \"charavoile_hd.AVI\" not found"},
        {Language::Spanish, 1000, "archivo \"charavoile.AVI\" no encontrado"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // An empty list leaves the video folder without any animation file.
        BreathExercise exercise({}, c.language);
        TFormSouffle& souffle = exercise.souffle;
        souffle.resize(c.formWidth, 800);
        souffle.ShowFirstScene();
        auto errors = exercise.errorWindows();
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back().line1, QString::fromUtf8(c.message));
        EXPECT_EQ(exercise.program.mediaPlayer.isOpen(), false);

        exercise.setTarget("10");
        souffle.sbRecordOn().click();
        ASSERT_TRUE(souffle.Chrono().isActive()) << "the take runs without its animation";
        // A single event at 5000 ms must show half of the 10 s target on the countdown.
        exercise.program.clock.advance(5000);
        souffle.ChronoTimer();
        EXPECT_EQ(souffle.sbDecompte().text(), "5.0s");
        exercise.program.analysis().bufferCounter = 0;
        blow(*exercise.program, 5);
        // Column 5 lies at the left of the box, where the first analysed buffers are drawn.
        EXPECT_NE(souffle.PaintSpectrum().image().pixel(5, 150), kBlue) << "the spectrogram fills";
        exercise.runTake(40);
        EXPECT_EQ(exercise.program.soundPlayer.played.size(), 1u);
        // No file is open, so the player is never stepped during the take.
        EXPECT_EQ(exercise.program.mediaPlayer.stepCalls, 0);
    }
}

// Guards against an error window for every step of a broken file (250
// modal windows) and against a player stepped after it failed.
TEST(BreathWindow, MediaErrorShowsTheVideoErrorOnceAndLeavesTheAnimationStopped)
{
    struct Case {
        const char* name;
        bool failOpen;
        int failAfterSteps;
        int stepCalls;
    };
    // With a failed open nothing is stepped. With failAfterSteps 20, steps 1 to 20 succeed and the
    // 21st fails, so there are 21 calls and none after the failure.
    const Case cases[] = {{"a file the player cannot open", true, -1, 0}, {"a picture broken after 20 steps", false, 20, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BreathExercise exercise;
        ProgramUnderTest& program = exercise.program;
        program.mediaPlayer.failOpen = c.failOpen;
        program.mediaPlayer.failAfterSteps = c.failAfterSteps;
        exercise.setTarget("10");
        exercise.souffle.sbRecordOn().click();
        exercise.runTake(40);

        const auto errors = exercise.errorWindows();
        // Exactly one error window for the whole take, whichever way the player failed.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].line1, "Erreur de lecture de vidéo MPEG");
        EXPECT_EQ(program.mediaPlayer.stepCalls, c.stepCalls);
        EXPECT_FALSE(program.mediaPlayer.isOpen());
        EXPECT_EQ(program.soundPlayer.played.size(), 1u) << "the take still ends at its time";
    }
}

// Guards against a relayout in the middle of a take restarting the
// animation, which would then stop halfway at the target time.
TEST(BreathWindow, WideningTheWindowDuringATakeBringsTheLargePictureToTheTakesStep)
{
    BreathExercise exercise({"charavoile.AVI", "charavoile_hd.AVI"});
    TFormSouffle& souffle = exercise.souffle;
    ScriptedMediaPlayer& player = exercise.program.mediaPlayer;
    exercise.setTarget("10");
    souffle.sbRecordOn().click();
    // Events at 0, 40 … 4960 ms make 125 steps and leave the clock at 5000 ms. With the first
    // picture shown at the start, that gives 126 frames.
    exercise.runTake(40, 5000);
    EXPECT_EQ(player.framesShown(), 126);

    souffle.resize(1280, 800);
    // The repaint timer is what applies the new width. At 1280 it switches to the _hd file.
    souffle.TimerRepaintTimer();
    EXPECT_TRUE(player.opened.back().ends_with("/charavoile_hd.AVI"));
    EXPECT_EQ(player.framesShown(), 126) << "the large picture at the take's step";
    exercise.runTake(40);
    // The new file carries on from frame 126 and stops at 250, the same count as a take without a
    // relayout.
    EXPECT_EQ(player.framesShown(), 250);
    EXPECT_EQ(exercise.program.soundPlayer.played.size(), 1u);
    EXPECT_EQ(exercise.program.clock.nowMs(), 10000);
}

TEST(BreathWindow, WithoutAnimationTheChronometerDoesNotRunAndNoStopSoundPlays)
{
    BreathExercise exercise;
    TFormSouffle& souffle = exercise.souffle;
    // Button 8 is the choice with no animation. Choosing it closes the player, and the chronometer
    // then never starts.
    souffle.RadioPhonemes().button(8)->click();
    EXPECT_EQ(souffle.RadioPhonemes().button(8)->text(), "(aucune)");
    EXPECT_FALSE(exercise.program.mediaPlayer.isOpen());
    souffle.sbRecordOn().click();
    EXPECT_FALSE(souffle.Chrono().isActive());
    // ChronoTimer is called directly for 20 s of clock time, even though the chronometer is off.
    // The countdown must stay at zero and no stop sound may play.
    for (int i = 0; i < 100; ++i) {
        exercise.program.clock.advance(200);
        souffle.ChronoTimer();
    }
    EXPECT_EQ(souffle.sbDecompte().text(), "0.0s");
    EXPECT_TRUE(exercise.program.soundPlayer.played.empty());
    EXPECT_TRUE(exercise.errorWindows().empty());
}

TEST(BreathWindow, NineAnimationsWithTheirFilesAndTheLargePicturesOnWideWindows)
{
    BreathExercise exercise({"locomotive.AVI", "locomotive_hd.AVI", "cheval_hd.AVI"}, Language::English);
    TFormSouffle& souffle = exercise.souffle;
    // The first seven buttons are checked one by one below. Only locomotive has both sizes, and
    // cheval has only its _hd file.
    ASSERT_EQ(souffle.RadioPhonemes().buttons().size(), 9);
    EXPECT_EQ(souffle.RadioPhonemes().button(7)->text(), "Yachting");
    EXPECT_EQ(souffle.RadioPhonemes().checkedId(), 7);
    auto& opened = exercise.program.mediaPlayer.opened;
    souffle.RadioPhonemes().button(0)->click();
    EXPECT_TRUE(opened.back().ends_with("/locomotive.AVI"));
    // At width 1000 the plain file is opened. At 1200 the same choice opens the _hd file.
    souffle.resize(1200, 800);
    souffle.RadioPhonemes().button(0)->click();
    EXPECT_TRUE(opened.back().ends_with("/locomotive_hd.AVI"));
    souffle.RadioPhonemes().button(6)->click();
    EXPECT_TRUE(opened.back().ends_with("/cheval_hd.AVI"));
    const QImage& scene = souffle.AnimateAvi().image();
    EXPECT_EQ(scene.pixel(0, 0), qRgb(0xD0, 0x80, 0x68)) << "the scene's colour around the picture";
    EXPECT_EQ(scene.pixel(scene.width() / 2, scene.height() / 2), 0xFF204080u) << "the picture in the middle";
}

TEST(BreathWindow, TypedTargetSetsTheMethodAndTheGridWhileANonNumberIsIgnored)
{
    BreathExercise exercise;
    TFormSouffle& souffle = exercise.souffle;
    const std::pair<const char*, const char*> typed[] = {
        {"25", "25"}, {"abc", "25"}, {"55", "40"}, {"1", "2"}, {"7.6", "8"}};
    for (const auto& [text, target] : typed) {
        exercise.setTarget(text);
        EXPECT_EQ(souffle.EditSeconds().text(), target) << text;
        EXPECT_EQ(souffle.LabelConsigne().text(), QString("Produire un [f,s,ch..] pendant ") + target + "s") << text;
    }
    // Target 12 on 600 pixels: a second every 50 pixels.
    exercise.setTarget("12");
    const QImage& grid = souffle.PaintSpectrum().image();
    // The line is at x = 50, one second's width. Column 25 lies between lines, so it must still be
    // the empty colour.
    EXPECT_NE(grid.pixel(50, 100), kBlue) << "the grey line of the first second";
    EXPECT_EQ(grid.pixel(25, 100), kBlue);
}

// Guards against a spectrogram that lags its seconds grid: each column ends
// where the take's time has reached, the last one at the right edge.
TEST(BreathWindow, SpectrogramColumnsFollowTheTakesTimeUnderTheSecondsGrid)
{
    BreathExercise exercise;
    TFormSouffle& souffle = exercise.souffle;
    ProgramUnderTest& program = exercise.program;
    exercise.setTarget("12");
    souffle.sbRecordOn().click();
    // The buffer count is reset so that the next buffers count from the start of the take.
    program.analysis().bufferCounter = 0;
    const QImage& image = souffle.PaintSpectrum().image();
    program.clock.advance(250);
    blow(*program, 5);
    EXPECT_NE(image.pixel(11, 150), kBlue);
    // 250 ms of a 12 s target on 600 pixels is 0.25 × 50 = 12.5 pixels. Column 11 is filled,
    // column 13 is not.
    EXPECT_EQ(image.pixel(13, 150), kBlue) << "a quarter of a second: 12.5 pixels";
    program.clock.advance(750);
    blow(*program, 5);
    EXPECT_NE(image.pixel(48, 150), kBlue);
    // After 1000 ms the columns reach x = 50. Column 50 itself carries the grid line, so 48 and 51
    // are checked around it.
    EXPECT_EQ(image.pixel(51, 150), kBlue) << "one second: up to the first grid line";
    program.clock.advance(11000);
    blow(*program, 5);
    // At 12000 ms the take reaches its target, so the last column, 599, is filled.
    EXPECT_NE(image.pixel(599, 150), kBlue) << "the target time: the right edge";
}

TEST(VideoCheckWindow, AnimationQuestionAnsweredYesWritesTheDateAndEndsTheCheck)
{
    BreathExercise exercise;
    ProgramUnderTest& program = exercise.program;
    // Setting the flag again makes ShowFirstScene raise the check window before the animation
    // plays.
    program.state.referenceFiles.videoListMissing = true;
    exercise.souffle.ShowFirstScene();
    ASSERT_EQ(program.presenter.shown.back().name, "FormVideoOK");
    EXPECT_EQ(program.presenter.shown.back().caption, "Vérification de la vidéo et des animations");
    TFormVideoOK& check = program->videoOK();
    EXPECT_EQ(check.LabelQuestion().text(), "L'animation s'affiche-t-elle correctement ?");

    exercise.souffle.sbRecordOn().click();
    program.clock.advance(2000);
    exercise.souffle.ChronoTimer();
    // Record is on and a chronometer event has passed, but the player is not stepped until the
    // question is answered.
    EXPECT_EQ(program.mediaPlayer.stepCalls, 0) << "no step while the check is pending";

    check.sbYes().click();
    EXPECT_FALSE(program.state.referenceFiles.videoListMissing);
    // Answering yes writes a first line to reference/video.txt. The test requires only that this
    // line is not empty.
    std::ifstream file(program.installation.root() / "div_tiravel" / "reference" / "video.txt");
    std::string date;
    ASSERT_TRUE(std::getline(file, date));
    EXPECT_FALSE(date.empty());
    // Once the check is answered, the next chronometer event steps the player.
    exercise.souffle.ChronoTimer();
    EXPECT_GT(program.mediaPlayer.stepCalls, 0);
}

TEST(VideoCheckWindow, AnswerNoTellsWhereToInstallTheDecoderInEachLanguage)
{
    const std::pair<Language, const char*> cases[] = {
        {Language::French, "Revenir au sommaire Morax et cliquer \"XVID\""},
        {Language::English, "Go back to the Morax start menu and click \"XVID\""},
        {Language::Spanish, "Volver a la pantalla inicial y haga clic \"XVID\""},
    };
    for (const auto& [language, answer] : cases) {
        ProgramUnderTest program(language);
        // The video question is asked here rather than the animation question the breath window
        // asks.
        program.state.videoCheckQuestion = VideoCheckQuestion::Video;
        program->showModal(WindowId::VideoOK, Preparation::Options);
        TFormVideoOK& check = program->videoOK();
        // The array is indexed by the Language value, so its order must follow the order of that
        // enum.
        const char* questions[] = {"Voyez-vous la vidéo correctement ?", "Do you see the video?",
            "¿Usted ve correctamente el video?"};
        EXPECT_EQ(check.LabelQuestion().text(), QString::fromUtf8(questions[static_cast<int>(language)]));
        check.sbNo().click();
        EXPECT_EQ(check.LabelQuestion().text(), QString::fromUtf8(answer));
        EXPECT_TRUE(check.sbYes().isHidden());
        EXPECT_TRUE(check.sbNo().isHidden());
        EXPECT_FALSE(check.sbOk().isHidden());
        // Answering no sets no flag and writes no video.txt file. Only the wording and the buttons
        // change.
        EXPECT_FALSE(program.state.referenceFiles.videoListMissing);
        EXPECT_FALSE(std::filesystem::exists(program.installation.root() / "div_tiravel" / "reference" / "video.txt"));
    }
}

} // namespace
} // namespace tiravel::test
