/*
 * Drives the pitch and timbre therapy windows and the spectrum window's exit through a whole
 * ProgramUnderTest, with no real audio or timer. The tests feed synthetic voice through the
 * program's live dispatcher and call the window timer handlers themselves after advancing the
 * manual clock. They then read the results back from drawn pixels, trace positions, label texts,
 * enabled states and the scripted microphone's open or capturing state.
 */
#include "UiTestSupport.h"
#include "shell/LiveDispatcher.h"
#include "shell/ui/PaintBox.h"
#include "therapy/ui/TFormHauteurTonale.h"
#include "therapy/ui/TFormTimbre.h"
#include "evaluation/spectrum/ui/TFormSpectrumRT.h"
#include <QSlider>

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace tiravel::test {
namespace {

// Buffers of 1103 samples of a steady voice through the program's dispatcher.
void speak(Program& program, double f0, const std::vector<double>& harmonics, int buffers, double peak = 8000)
{
    // At 22050 Hz, 1103 samples are about 50 ms, so four buffers cover one 200 ms clock step.
    std::vector<std::int16_t> samples(1103);
    // The phase is static, so each buffer and each later call continues the wave where the last
    // one stopped, with no jump at buffer edges.
    static double phase = 0;
    // Dividing by the sum of the amplitudes keeps every sample within ±peak. For {1.0, 0.5, 0.3}
    // the sum is 1.8, so the largest possible v of 1.8 maps to 8000.
    double sum = 0;
    for (double a : harmonics)
        sum += a;
    for (int b = 0; b < buffers; ++b) {
        for (auto& s : samples) {
            // The phase step is 2π·f0/22050 per sample, about 0.0712 rad at 250 Hz. Harmonic h+1
            // then runs at (h+1) times that phase.
            phase += 6.283185307179586 * f0 / 22050;
            double v = 0;
            for (std::size_t h = 0; h < harmonics.size(); ++h)
                v += harmonics[h] * std::sin((h + 1) * phase);
            s = static_cast<std::int16_t>(std::lround(peak * v / sum));
        }
        // The dispatcher is given a byte count, two bytes per 16-bit sample.
        program.analysisEngine().dispatcher().LiveAudioRecorder1Data(samples.data(), 1103 * 2);
    }
}

TEST(PitchTherapyWindow, StartedExerciseDrawsTheVoiceAtItsPitchInTheSpeakersColour)
{
    ProgramUnderTest program;
    TFormHauteurTonale& pitch = program->hauteurTonale();
    program->openTool(WindowId::HauteurTonale, kModeHauteurTonale, Preparation::OptionsAndResize);
    pitch.resize(1000, 700);
    pitch.PaintHauteur().setBoxSize(950, 500);
    pitch.ClearSpace();
    pitch.sbStart().click();
    EXPECT_EQ(program.analysis().toolMode, kModeHauteurTonale);
    EXPECT_TRUE(program.audioInput.isOpen());

    // Each pass advances 200 ms of clock, runs one timer tick and feeds four buffers. The test
    // expects the trace to move 5 pixels per tick from x = 60, ending at 110.
    for (int i = 0; i < 10; ++i) { // two seconds of a 250 Hz voice
        program.clock.advance(200);
        pitch.ChronoTimer();
        speak(*program, 250, {1.0, 0.5, 0.3}, 4);
    }
    EXPECT_EQ(pitch.trace().currentX(), 60 + 10 * 5);
    EXPECT_TRUE(pitch.LabelF0().text().startsWith("F0= 2")) << pitch.LabelF0().text().toStdString();
    // The row is taken from the window's own frequency geometry, so the pixel check follows any
    // change in the vertical scale.
    const int row = pitch.geometry().rowOf(250);
    EXPECT_EQ(pitch.PaintHauteur().image().pixel(pitch.trace().currentX(), row), qRgb(255, 0, 0))
        << "the therapist's red disc at 250 Hz";

    // Choosing the second radio button switches to the patient, and the trace restarts at the left
    // edge.
    pitch.RadioSelect().button(1)->click();
    EXPECT_EQ(pitch.trace().currentX(), 60) << "the patient's trace starts at the left";
    program.clock.advance(1000);
    pitch.ChronoTimer();
    speak(*program, 250, {1.0, 0.5, 0.3}, 6);
    EXPECT_EQ(pitch.PaintHauteur().image().pixel(85, row), qRgb(255, 255, 0)) << "the patient's yellow";

    // A second click on the start button stops capture.
    pitch.sbStart().click();
    EXPECT_FALSE(program.audioInput.isCapturing());
}

TEST(PitchTherapyWindow, ShapeControlsAreEnabledOnlyForARepeatingShape)
{
    // The stairs texts are indexed by the Language value, so their order must follow the enum's
    // order: French, English, Spanish.
    for (Language language : {Language::French, Language::English, Language::Spanish}) {
        ProgramUnderTest program(language);
        TFormHauteurTonale& pitch = program->hauteurTonale();
        EXPECT_FALSE(pitch.ComboPitch().isEnabled());
        EXPECT_EQ(pitch.ComboPitch().currentText(), "250");
        // The shape combo's index is taken from the ReferenceShape value, and ComboShapeChange is
        // called directly to apply it.
        pitch.ComboShape().setCurrentIndex(static_cast<int>(ReferenceShape::StairsM));
        pitch.ComboShapeChange();
        EXPECT_TRUE(pitch.ComboPitch().isEnabled());
        EXPECT_TRUE(pitch.EditDuration().isEnabled());
        const char* stairs[] = {"Escalier M", "Stairs M", "Escalera M"};
        EXPECT_EQ(pitch.ComboShape().currentText(), QString::fromUtf8(stairs[static_cast<int>(language)]));
    }
}

TEST(TimbreTherapyWindow, ThirdHarmonicDrawsTheLargestDiscOnThePatientsSide)
{
    ProgramUnderTest program;
    TFormTimbre& timbre = program->timbre();
    program->openTool(WindowId::Timbre, 0, Preparation::OptionsAndResize);
    timbre.PaintTimbre().setBoxSize(800, 500);
    timbre.ComboFreq().setCurrentIndex(3); // 1000 Hz
    timbre.ComboFreqChange();
    timbre.RadioSwitch().button(1)->click();
    timbre.sbEnergyOn().click();
    EXPECT_EQ(program.analysis().toolMode, kModeTimbre);
    // A 200 Hz voice whose third harmonic is loudest (1.0) puts its strongest energy at 600 Hz.
    // The peak of 300 keeps the signal quiet.
    speak(*program, 200, {0.4, 0.2, 1.0, 0.1}, 10, 300);

    const QImage& image = timbre.PaintTimbre().image();
    // With bins of 22050/1024 ≈ 21.53 Hz, 600 Hz falls at 27.86, which rounds to bin 28.
    const int bin600 = static_cast<int>(std::nearbyint(600 / (22050.0 / 1024)));
    const TimbreDisc& third = timbre.column().disc(bin600);
    EXPECT_EQ(third.x, 600);
    ASSERT_GT(third.radius, 3);
    // Discs are drawn only on the patient's side of the picture; the therapist's half keeps its
    // dark blue background.
    EXPECT_NE(image.pixel(third.x, third.y), qRgb(0, 0x40, 0xC0)) << "a disc at 600 Hz";
    EXPECT_EQ(image.pixel(200, third.y), qRgb(0, 0, 0x80)) << "the therapist's half is left as it was";

    // Going back to the first side is expected to uncheck the microphone button and stop capture.
    timbre.RadioSwitch().button(0)->click();
    EXPECT_FALSE(timbre.sbEnergyOn().isChecked()) << "switching side stops the microphone";
    EXPECT_FALSE(program.audioInput.isCapturing());
    EXPECT_EQ(timbre.LabelMessage().text(), "Cliquer l'icône microphone pour démarrer");
}

} // namespace
} // namespace tiravel::test

namespace tiravel::test {
namespace {

// The timbre sensitivity slider and state.trackBars.gainPosition stay in step. Closing the
// spectrum window with OK puts both back to 2.
TEST(EvaluationScreenExit, LeavingTheEvaluationScreenResetsTheTimbreSensitivity)
{
    ProgramUnderTest program;
    program->timbre().TrackBarTimbre().setValue(5);
    EXPECT_EQ(program.state.trackBars.gainPosition, 5);
    program->openTool(WindowId::SpectrumRT, kModeSpectrumRT, Preparation::OptionsAndResize);
    program->spectrumRT().sbOkClick();
    EXPECT_EQ(program->timbre().TrackBarTimbre().value(), 2);
    EXPECT_EQ(program.state.trackBars.gainPosition, 2);
}

} // namespace
} // namespace tiravel::test
