/*
 * Checks the articulation window end to end without a real device. ArticulationExercise opens the
 * tool in a 900 × 500 plot and creates the named animation files. speak() pushes sine buffers
 * through the live dispatcher, and topRowOf() finds how high a colour reaches in the painted
 * image. The tests cover the model trace kept across a speaker switch, pausing and resuming the
 * scope, reward animation steps, disabled clicks, a failing or missing video, zoom and amplitude,
 * and cleanup on close.
 */
#include "UiTestSupport.h"
#include "shell/LiveDispatcher.h"
#include "shell/ui/PaintBox.h"
#include "therapy/ui/TFormArticulation.h"
#include "evaluation/spectrum/ui/TFormSpectrumRT.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace tiravel::test {
namespace {

// Middle row of the plot of a 900 x 500 box (rows 25..450).
constexpr int kMiddle = (25 + 450) / 2;

// The articulation window opened from the therapy menu in a 900 x 500 box,
// the video check answered, with the animation files the test names.
struct ArticulationExercise {
    explicit ArticulationExercise(std::initializer_list<const char*> animationFiles = {"locomotive.AVI"},
        Language language = Language::French)
        : program(language)
        , window(program->articulation())
    {
        // The video check is answered before the tool opens; while it is pending, a success click
        // does nothing.
        program.state.referenceFiles.videoListMissing = false;
        for (const char* name : animationFiles)
            std::ofstream(program.installation.root() / "div_tiravel" / "video" / name) << "AVI";
        program->openTool(WindowId::Articulation, kModeArticulation, Preparation::None);
        window.resize(1000, 750);
        // A 500-row box gives the plot rows 25..450 that kMiddle and the expected rows assume.
        window.Draw2d().setBoxSize(900, 500);
        window.FormActivate();
    }

    // Buffers of 1103 samples of a sine of the given peak through the dispatcher.
    void speak(double hz, double peak, int buffers = 3)
    {
        std::vector<std::int16_t> samples(1103);
        for (int b = 0; b < buffers; ++b) {
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<std::int16_t>(std::lround(peak * std::sin(6.283185307179586 * hz * (i + 7) / 22050)));
            program->analysisEngine().dispatcher().LiveAudioRecorder1Data(samples.data(), 1103 * 2);
        }
    }

    // The highest row of the plot holding a pixel of that colour; -1 when none.
    int topRowOf(QRgb colour) const
    {
        // The scan skips 31 pixels at each side, leaving the margins out of the search.
        const QImage& image = window.Draw2d().image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 31; x < image.width() - 31; ++x)
                if (image.pixel(x, y) == colour)
                    return y;
        return -1;
    }

    ProgramUnderTest program;
    TFormArticulation& window;
};

// Guards against losing the model: the child imitates a trace that must
// stay on screen, in the other speaker's colour, while the child speaks.
TEST(ArticulationWindow, ModelStaysOnScreenFiftyPixelsHigherAfterASpeakerSwitch)
{
    ArticulationExercise exercise;
    TFormArticulation& window = exercise.window;
    window.sbRecordOn().click();
    EXPECT_TRUE(exercise.program.audioInput.isOpen());
    EXPECT_EQ(exercise.program.analysis().toolMode, kModeArticulation);
    // 3 mV peaks on the -6.25..6.25 mV axis of a 25..450 plot: the top at row 135.
    exercise.speak(220, 150);
    const int therapistTop = exercise.topRowOf(TFormArticulation::kTherapistColour);
    EXPECT_NEAR(therapistTop, 135, 2) << "the therapist's live trace in red";
    // kMiddle − 50 = 187, the raised position of a flat model.
    EXPECT_NEAR(exercise.topRowOf(TFormArticulation::kPatientColour), kMiddle - 50, 2) << "no model yet: a flat line";

    window.RadioSwitch().button(1)->click();
    // 2 mV rises 68 rows above the middle, to row 169.
    exercise.speak(440, 100, 5); // 2 mV: the top at row 169
    EXPECT_NEAR(exercise.topRowOf(TFormArticulation::kTherapistColour), therapistTop - 50, 2)
        << "the therapist's take stays as the model, 50 pixels higher";
    EXPECT_NEAR(exercise.topRowOf(TFormArticulation::kPatientColour), 169, 2) << "the patient's live trace in blue";

    // Button 0 gives the turn back to the therapist, and the patient's take becomes the raised
    // model.
    window.RadioSwitch().button(0)->click();
    exercise.speak(220, 150);
    EXPECT_NEAR(exercise.topRowOf(TFormArticulation::kPatientColour), 169 - 50, 2)
        << "switching back keeps the patient's take as the model, in blue";
    EXPECT_NEAR(exercise.topRowOf(TFormArticulation::kTherapistColour), therapistTop, 2);

    window.sbClearSpaceClick();
    EXPECT_NEAR(exercise.topRowOf(TFormArticulation::kPatientColour), kMiddle - 50, 2) << "cleared: a flat model";
}

// Guards against an oscilloscope that never draws again after the first pause.
TEST(ArticulationWindow, ReleasedMicrophonePausesTheScopeAndTheNextTakeDrawsAgain)
{
    ArticulationExercise exercise;
    TFormArticulation& window = exercise.window;
    window.sbRecordOn().click();
    // The second click releases the microphone, which pauses the scope and stops capture.
    window.sbRecordOn().click();
    EXPECT_TRUE(exercise.program.analysis().articulationPaused);
    EXPECT_FALSE(exercise.program.audioInput.isCapturing());
    exercise.speak(220, 150);
    // Forcing a redraw while paused must still leave only the flat line.
    window.DrawSoundRealTime(1);
    EXPECT_NEAR(exercise.topRowOf(TFormArticulation::kTherapistColour), kMiddle, 2) << "paused: no voice drawn";

    window.sbRecordOn().click();
    EXPECT_FALSE(exercise.program.analysis().articulationPaused);
    // Resuming resets the scope window to 256 samples.
    EXPECT_EQ(window.scope().windowLength(), 256);
    exercise.speak(220, 150);
    EXPECT_NEAR(exercise.topRowOf(TFormArticulation::kTherapistColour), 135, 2);
    EXPECT_GT(window.scope().windowStart(), 100) << "triggered on the last upward zero crossing";
}

TEST(ArticulationWindow, EachSuccessStepsTheRewardAnimationBySeveralFrames)
{
    struct Case {
        int animation;
        const char* file;
        int steps;
    };
    // Animation 0 advances 20 frames per success and animation 6 advances 70.
    const Case cases[] = {{0, "locomotive.AVI", 20}, {6, "cheval.AVI", 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ArticulationExercise exercise({c.file});
        TFormArticulation& window = exercise.window;
        window.RadioPhonemes().button(c.animation)->click();
        ASSERT_TRUE(exercise.program.mediaPlayer.isOpen());
        window.MemoInfoClick();
        window.MemoInfoClick();
        EXPECT_EQ(window.successCount(), 2);
        EXPECT_TRUE(window.RewardSteps().isActive());
        EXPECT_EQ(window.RewardSteps().interval(), 40);
        // The timer is drained by calling its handler directly. Two successes then give 2 × steps
        // calls and one more frame shown, the first one.
        while (window.RewardSteps().isActive())
            window.RewardTimer();
        EXPECT_EQ(exercise.program.mediaPlayer.stepCalls, 2 * c.steps);
        EXPECT_EQ(exercise.program.mediaPlayer.framesShown(), 1 + 2 * c.steps);
    }
}

TEST(ArticulationWindow, WithoutAnimationOrWhileTheVideoCheckIsPendingClicksDoNothing)
{
    ArticulationExercise exercise;
    TFormArticulation& window = exercise.window;
    // With the video check pending, a success click is ignored.
    exercise.program.state.referenceFiles.videoListMissing = true;
    window.MemoInfoClick();
    EXPECT_EQ(window.successCount(), 0);
    exercise.program.state.referenceFiles.videoListMissing = false;

    // Choosing "(aucune)" disables the success memo, so no success or step follows.
    window.RadioPhonemes().button(7)->click();
    EXPECT_EQ(window.RadioPhonemes().button(7)->text(), "(aucune)");
    EXPECT_FALSE(window.MemoInfo().isEnabled());
    window.MemoInfoClick();
    EXPECT_EQ(window.successCount(), 0);
    EXPECT_EQ(exercise.program.mediaPlayer.stepCalls, 0);
}

TEST(ArticulationWindow, BrokenAnimationIsToldOnceAndTheScopeKeepsWorking)
{
    ArticulationExercise exercise;
    TFormArticulation& window = exercise.window;
    // Step calls after the fifth fail, so the sixth call reports the error. Later clicks start no
    // timer and repeat no message.
    exercise.program.mediaPlayer.failAfterSteps = 5;
    window.sbRecordOn().click();
    window.MemoInfoClick();
    while (window.RewardSteps().isActive())
        window.RewardTimer();
    window.MemoInfoClick();
    EXPECT_FALSE(window.RewardSteps().isActive());
    int videoErrors = 0;
    for (const auto& shown : exercise.program.presenter.shown)
        videoErrors += shown.line1 == "Erreur de lecture de vidéo MPEG" ? 1 : 0;
    EXPECT_EQ(videoErrors, 1);
    EXPECT_EQ(exercise.program.mediaPlayer.stepCalls, 6);
    exercise.speak(220, 150);
    EXPECT_NEAR(exercise.topRowOf(TFormArticulation::kTherapistColour), 135, 2) << "the scope still draws";
}

TEST(ArticulationWindow, MissingAnimationIsReportedWithItsLargeNameOnAWideWindow)
{
    ArticulationExercise exercise({}, Language::English);
    TFormArticulation& window = exercise.window;
    // At 1280 × 800 the window asks for the large "_hd" animation.
    window.resize(1280, 800);
    window.ShowFirstScene();
    ASSERT_FALSE(exercise.program.presenter.shown.empty());
    EXPECT_EQ(exercise.program.presenter.shown.back().line1, "file \"locomotive_hd.AVI\" not found");
    window.FormResize();
    const std::size_t reported = exercise.program.presenter.shown.size();
    window.FormResize();
    EXPECT_EQ(exercise.program.presenter.shown.size(), reported) << "a relayout does not report it again";
    EXPECT_EQ(window.MemoInfo().text(), "Click here to increment the animation when the child pronounces correctly");
}

TEST(ArticulationWindow, ZoomButtonsAndAmplitudeScale)
{
    ArticulationExercise exercise;
    TFormArticulation& window = exercise.window;
    window.sbRecordOn().click();
    // Zooming in stops at 320 samples; one zoom out then gives 214.
    window.SBtimeInClick();
    EXPECT_EQ(window.scope().windowLength(), 320);
    window.SBtimeInClick();
    EXPECT_EQ(window.scope().windowLength(), 320);
    window.SBTimeOutClick();
    EXPECT_EQ(window.scope().windowLength(), 214);

    exercise.speak(220, 150);
    const int top2 = exercise.topRowOf(TFormArticulation::kTherapistColour);
    // Moving the slider is saved to the program state straight away.
    window.TrackBarAmpl().setValue(3);
    EXPECT_EQ(exercise.program.state.trackBars.amplitudePosition, 3);
    const int top3 = exercise.topRowOf(TFormArticulation::kTherapistColour);
    EXPECT_LT(top3, top2) << "a larger scale draws the same voice taller";

    // Confirming the real-time spectrum window resets the amplitude slider to 2.
    exercise.program->openTool(WindowId::SpectrumRT, kModeSpectrumRT, Preparation::OptionsAndResize);
    exercise.program->spectrumRT().sbOkClick();
    EXPECT_EQ(window.TrackBarAmpl().value(), 2) << "leaving the evaluation screen resets it";
}

TEST(ArticulationWindow, ClosingStopsTheMicrophoneTheToolAndTheAnimation)
{
    ArticulationExercise exercise;
    TFormArticulation& window = exercise.window;
    window.sbRecordOn().click();
    window.MemoInfoClick();
    window.close();
    // Closing resets the tool mode to 0, stops capture, stops the reward timer and closes the
    // media player.
    EXPECT_EQ(exercise.program.analysis().toolMode, 0);
    EXPECT_FALSE(exercise.program.audioInput.isCapturing());
    EXPECT_FALSE(window.RewardSteps().isActive());
    EXPECT_FALSE(exercise.program.mediaPlayer.isOpen());
}

} // namespace
} // namespace tiravel::test
