// The breath and articulation exercises on a live voice, end to end: a
// private PulseAudio server with a pipe source stands in for the
// microphone, a fricative or a sung vowel is written into it at the live
// pace, and the whole program, with the real capture device and the real
// clock, runs the exercise. Each scenario runs in a child process with its
// own XDG_RUNTIME_DIR (Qt's audio backend never changes server).
#include "UiTestSupport.h"
#include "support/EventPump.h"
#include "support/PrivateSoundServer.h"

#include "audio/SyntheticVoice.h"
#include "platform/qt/QtAudioInputDevice.h"
#include "shell/LiveDispatcher.h"
#include "shell/ui/PaintBox.h"
#include "therapy/ui/TFormArticulation.h"
#include "therapy/ui/TFormSouffle.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <vector>

namespace tiravel {
namespace {

using namespace std::chrono_literals;
using test::FifoWriter;
using test::PrivateSoundServer;
using test::programExists;
using test::pumpUntil;
using test::runIsolated;

// The whole program on the virtual microphone, its media player scripted so
// that the steps are counted, the video check answered.
struct LiveProgram {
    explicit LiveProgram(const PrivateSoundServer& server)
        : serverChosen((server.environment().applyToThisProcess(), true))
    {
        installation.makeCompleteDataFolder();
        program = std::make_unique<Program>(state, presenter, shell, microphone, recorderInput);
        program->setSoundPlayer(soundPlayer);
        program->setMediaPlayer(mediaPlayer);
        program->createWindows();
        state.referenceFiles.videoListMissing = false;
    }
    void addAnimation(const char* name)
    {
        std::ofstream(installation.root() / "div_tiravel" / "video" / name) << "AVI";
    }
    bool capturing() { return program->analysisEngine().LiveAudioRecorder1.Active(); }

    // The private server is chosen before any audio object exists.
    bool serverChosen;
    test::Installation installation;
    ProgramState state;
    test::RecordingPresenter presenter;
    test::RecordingShell shell;
    test::RecordingSoundPlayer soundPlayer;
    test::ScriptedMediaPlayer mediaPlayer;
    QtAudioInputDevice microphone;
    ScriptedAudioInputDevice recorderInput;
    std::unique_ptr<Program> program;
};

// Four seconds of a loud [s]: white noise.
std::vector<std::int16_t> fricative()
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> noise(-14000, 14000);
    std::vector<std::int16_t> samples(4 * 22050);
    for (auto& s : samples)
        s = static_cast<std::int16_t>(noise(random));
    return samples;
}

void blowATwoSecondTake(const PrivateSoundServer& server)
{
    LiveProgram live(server);
    live.addAnimation("charavoile.AVI");
    TFormSouffle& souffle = live.program->souffle();
    live.program->openTool(WindowId::Souffle, kModeSouffle, Preparation::Options);
    souffle.resize(1000, 700);
    souffle.PaintSpectrum().setBoxSize(600, 300);
    souffle.FormActivate();
    souffle.EditSeconds().setText("2");
    souffle.EditSecondsChange();
    const auto samples = fricative();
    FifoWriter writer(server.fifo(), samples);

    // Timed from before the click, so that the take's own start is never
    // earlier than ours.
    const auto started = std::chrono::steady_clock::now();
    souffle.sbRecordOn().click();
    ASSERT_TRUE(souffle.take().running());
    const bool ended = pumpUntil([&] { return !souffle.sbRecordOn().isChecked(); }, 15s);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    EXPECT_TRUE(pumpUntil([&] { return !live.capturing(); }, 5s));

    ASSERT_TRUE(ended) << "the take did not end";
    EXPECT_GE(took.count(), 2000) << "the stop sound came before the target time";
    EXPECT_LT(took.count(), 3000);
    EXPECT_EQ(live.mediaPlayer.framesShown(), 250);
    ASSERT_EQ(live.soundPlayer.played.size(), 1u);
    EXPECT_TRUE(live.soundPlayer.played[0].ends_with("stop_kangourou.WAV"));
    EXPECT_EQ(souffle.sbDecompte().text(), "2.0s");
    const QImage& spectrogram = souffle.PaintSpectrum().image();
    int coloured = 0;
    for (int x = 0; x < 600; ++x)
        coloured += spectrogram.pixel(x, 150) != qRgb(0, 0, 0xD0) ? 1 : 0;
    // A column every fifth buffer of about 50 ms, 60 pixels wide: at least
    // four of them at 5500 Hz show the noise.
    EXPECT_GE(coloured, 4 * 60) << "the fricative's columns from the left";
}

TEST(BreathLiveEndToEnd, AFricativeFillsTheSpectrogramAndTheTakeEndsWithTheStopSound)
{
    if (!programExists("pulseaudio") || !programExists("pactl"))
        GTEST_SKIP() << "pulseaudio and pactl are needed for a virtual microphone; not installed";
    PrivateSoundServer server;
    ASSERT_TRUE(server.start()) << "the private sound server did not start";
    runIsolated([&] { blowATwoSecondTake(server); }, 40);
}

// The highest row of the plot holding a pixel of that colour; -1 when none.
int topRowOf(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 31; x < image.width() - 31; ++x)
            if (image.pixel(x, y) == colour)
                return y;
    return -1;
}

std::vector<std::int16_t> vowel(double f0Hz)
{
    VoiceSpec spec;
    spec.f0Hz = f0Hz;
    spec.seconds = 6;
    spec.attackSeconds = 0;
    spec.noiseLevel = 0.002;
    return synthesizeVoice(spec);
}

void imitateTheTherapist(const PrivateSoundServer& server)
{
    LiveProgram live(server);
    live.addAnimation("locomotive.AVI");
    TFormArticulation& window = live.program->articulation();
    live.program->openTool(WindowId::Articulation, kModeArticulation, Preparation::None);
    window.resize(1000, 750);
    window.Draw2d().setBoxSize(900, 500);
    window.FormActivate();
    const int middle = (25 + 450) / 2;
    const auto samples = vowel(200);
    FifoWriter writer(server.fifo(), samples);

    window.sbRecordOn().click();
    const QImage& image = window.Draw2d().image();
    const bool therapistDrawn = pumpUntil(
        [&] { return topRowOf(image, TFormArticulation::kTherapistColour) < middle - 20; }, 15s);
    window.RadioSwitch().button(1)->click();
    const int modelTop = topRowOf(image, TFormArticulation::kTherapistColour);
    const bool patientDrawn
        = pumpUntil([&] { return topRowOf(image, TFormArticulation::kPatientColour) < middle - 20; }, 15s);
    window.sbRecordOn().click();
    EXPECT_TRUE(pumpUntil([&] { return !live.capturing(); }, 5s));

    ASSERT_TRUE(therapistDrawn) << "the voice never showed in red";
    ASSERT_TRUE(patientDrawn) << "the voice never showed in blue after the switch";
    EXPECT_EQ(topRowOf(image, TFormArticulation::kTherapistColour), modelTop) << "the model stays while the patient speaks";
    EXPECT_LT(modelTop, middle - 50) << "the model is raised";
}

TEST(ArticulationLiveEndToEnd, TheTherapistsTakeStaysAsTheModelWhileThePatientSpeaks)
{
    if (!programExists("pulseaudio") || !programExists("pactl"))
        GTEST_SKIP() << "pulseaudio and pactl are needed for a virtual microphone; not installed";
    PrivateSoundServer server;
    ASSERT_TRUE(server.start()) << "the private sound server did not start";
    runIsolated([&] { imitateTheTherapist(server); }, 50);
}

} // namespace
} // namespace tiravel
