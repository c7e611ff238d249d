// The landmark tool on a live siren, end to end: a private PulseAudio server
// with a pipe source stands in for the microphone, a siren from 150 to 600 Hz
// is written into it at the live pace, and the whole program, with the real
// capture device, measures the range. The scenario runs in a child process
// with its own XDG_RUNTIME_DIR (Qt's audio backend never reconnects).
#include "UiTestSupport.h"
#include "support/EventPump.h"
#include "support/PrivateSoundServer.h"

#include "evaluation/ui/TFormReperes.h"
#include "platform/qt/QtAudioInputDevice.h"
#include "shell/LiveDispatcher.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace tiravel {
namespace {

using namespace std::chrono_literals;

// A second at 150 Hz, a rise of two octaves over six seconds, a second at
// 600 Hz; three harmonics.
std::vector<std::int16_t> siren()
{
    constexpr double kRate = 22050;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(8 * kRate));
    double phase = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 150 * std::pow(4.0, std::clamp((t - 1.0) / 6.0, 0.0, 1.0));
        phase += 2 * 3.141592653589793 * hz / kRate;
        samples[i] = static_cast<std::int16_t>(
            std::lround(7000 * (std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.3 * std::sin(3 * phase)) / 1.8));
    }
    return samples;
}

void sirenIntoTheMicrophone(const test::PrivateSoundServer& server)
{
    server.environment().applyToThisProcess();
    test::Installation installation;
    installation.makeCompleteDataFolder();
    ProgramState state;
    test::RecordingPresenter presenter;
    test::RecordingShell shell;
    QtAudioInputDevice microphone;
    ScriptedAudioInputDevice recorderInput;
    Program program(state, presenter, shell, microphone, recorderInput);
    program.createWindows();
    TFormReperes& window = program.reperes();
    program.openTool(window, kModeReperes, Program::Preparation::OptionsAndResize);
    window.resize(1000, 760);
    window.FormResize();
    window.TimerRepaintTimer();
    const std::vector<std::int16_t> voice = siren(); // the writer reads it while it runs
    test::FifoWriter writer(server.fifo(), voice);

    window.sbRange().setChecked(true);
    window.sbRangeClick();
    const VocalLandmarks& landmarks = window.landmarks();
    const bool reached = test::pumpUntil([&] { return landmarks.high() > 570; }, 25s);
    // The voice holds 600 Hz for a second: let it finish.
    test::pumpUntil([] { return false; }, 800ms);
    window.sbRange().setChecked(false);
    window.sbRangeClick();
    EXPECT_TRUE(test::pumpUntil([&] { return !program.analysisEngine().LiveAudioRecorder1.Active(); }, 5s));

    ASSERT_TRUE(reached) << "the range reached only " << landmarks.high() << " Hz";
    EXPECT_NEAR(landmarks.low(), 150, 150 * 0.05);
    EXPECT_NEAR(landmarks.high(), 600, 600 * 0.05);
    EXPECT_NEAR(landmarks.notes(), 14, 1) << "two octaves: about 14 natural notes";
}

TEST(LandmarksEndToEnd, ALiveSirenGivesARangeOfTwoOctaves)
{
    if (!test::programExists("pulseaudio") || !test::programExists("pactl"))
        GTEST_SKIP() << "pulseaudio and pactl are needed for a virtual microphone; not installed";
    test::PrivateSoundServer server;
    ASSERT_TRUE(server.start()) << "the private sound server did not start";
    test::runIsolated([&] { sirenIntoTheMicrophone(server); }, 60);
}

} // namespace
} // namespace tiravel
