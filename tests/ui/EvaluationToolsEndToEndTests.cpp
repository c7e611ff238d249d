// The phonation-time tool and the phonetogram on a live voice, end to end:
// a private PulseAudio server with a pipe source stands in for the
// microphone and the whole program, with the real capture device, the real
// chronometer timer and the system clock, measures what is written into it.
// Each scenario runs in a child process with its own XDG_RUNTIME_DIR (see
// SpectrumLiveEndToEndTests.cpp).
#include "UiTestSupport.h"
#include "support/EventPump.h"
#include "support/PrivateSoundServer.h"

#include "audio/SyntheticVoice.h"
#include "evaluation/ui/TFormProfil.h"
#include "evaluation/ui/TFormTPM.h"
#include "platform/qt/QtAudioInputDevice.h"
#include "shell/LiveDispatcher.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace tiravel {
namespace {

using namespace std::chrono_literals;
using test::FifoWriter;
using test::PrivateSoundServer;
using test::programExists;
using test::pumpUntil;
using test::runIsolated;

constexpr double kVowelSeconds = 3.0;

// A sustained /a/ of kVowelSeconds between a second of silence before it
// and one and a half after.
std::vector<std::int16_t> sustainedVowel()
{
    VoiceSpec spec;
    spec.f0Hz = 140;
    spec.seconds = kVowelSeconds;
    spec.leadingSilenceSeconds = 1.0;
    spec.attackSeconds = 0;
    spec.peakAmplitude = 10000;
    std::vector<std::int16_t> samples = synthesizeVoice(spec);
    samples.resize(samples.size() + 33075, 0);
    return samples;
}

// A siren on [u] rising from 150 to 600 Hz and falling back, over four seconds.
std::vector<std::int16_t> siren()
{
    VoiceSpec spec;
    spec.f0Hz = 375;
    spec.vibratoHz = 0.25;
    spec.vibratoDepth = 0.6;
    spec.seconds = 4;
    spec.attackSeconds = 0;
    spec.peakAmplitude = 1500; // about 80 dB: inside the drawn levels at calibration 1
    spec.harmonicAmplitudes = {1.0, 0.3, 0.1};
    return synthesizeVoice(spec);
}

// The program on the real microphone; the private server's environment is
// in place before any audio object exists.
struct LiveProgram {
    explicit LiveProgram(const PrivateSoundServer& server)
        : serverInPlace((server.environment().applyToThisProcess(), true))
    {
        installation.makeCompleteDataFolder();
        program = std::make_unique<Program>(state, presenter, shell, microphone, recorderInput);
        program->createWindows();
    }
    bool serverInPlace;
    test::Installation installation;
    ProgramState state;
    test::RecordingPresenter presenter;
    test::RecordingShell shell;
    QtAudioInputDevice microphone;
    ScriptedAudioInputDevice recorderInput;
    std::unique_ptr<Program> program;
};

void timeASustainedVowel(const PrivateSoundServer& server)
{
    LiveProgram live(server);
    TFormTPM& tpm = live.program->tpm();
    live.program->openTool(WindowId::TPM, kModeTPM, Preparation::OptionsAndResize);
    tpm.CheckThreshold().setChecked(true);
    {
        // The pipe carries sound (a second of silence first) before the microphone opens.
        const std::vector<std::int16_t> vowel = sustainedVowel();
        FifoWriter writer(server.fifo(), vowel);
        tpm.sbStart().click();
        ASSERT_TRUE(tpm.chronoRunning());
        pumpUntil([] { return false; }, std::chrono::milliseconds(static_cast<int>(1000 * (kVowelSeconds + 2.3))));
    }
    tpm.sbStart().click();
    EXPECT_TRUE(pumpUntil([&] { return !live.program->analysisEngine().LiveAudioRecorder1.Active(); }, 5s));
    EXPECT_NEAR(tpm.timer().average(Phoneme::A), kVowelSeconds, 0.1 + 1e-9)
        << "within one chronometer tick; the chronometer showed " << tpm.LabelDecompte().text().toStdString() << " after "
        << tpm.sweepColumn() / 3 << " buffers";
}

void drawASiren(const PrivateSoundServer& server)
{
    LiveProgram live(server);
    TFormProfil& profil = live.program->profil();
    live.program->openTool(WindowId::Profil, kModeProfil, Preparation::OptionsAndResize);
    {
        const std::vector<std::int16_t> voice = siren();
        FifoWriter writer(server.fifo(), voice);
        profil.sbEnergyOn().click();
        pumpUntil([] { return false; }, 4300ms);
    }
    profil.sbEnergyOn().click();
    // Every pitch of the siren's band holds frames.
    const double bw = live.state.analysis().binWidth;
    int filledColumns = 0;
    int frames = 0;
    int drawnFrames = 0;
    for (int bin = VoiceProfile::binOf(160, bw); bin <= VoiceProfile::binOf(580, bw); ++bin) {
        int column = 0;
        for (int level = 0; level < VoiceProfile::kLevels; ++level) {
            column += profil.profile().count(bin, level, 1);
            drawnFrames += drawnCell(bin, level) ? profil.profile().count(bin, level, 1) : 0;
        }
        frames += column;
        filledColumns += column > 0;
    }
    const int columns = VoiceProfile::binOf(580, bw) - VoiceProfile::binOf(160, bw) + 1;
    EXPECT_GE(frames, 50);
    EXPECT_GE(drawnFrames, frames * 9 / 10) << "the band lies inside the drawn levels";
    EXPECT_GE(filledColumns, columns * 8 / 10) << filledColumns << " of " << columns << " pitch columns";
}

class EvaluationToolsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!programExists("pulseaudio") || !programExists("pactl"))
            GTEST_SKIP() << "pulseaudio and pactl are needed for a virtual microphone; not installed";
        ASSERT_TRUE(server.start()) << "the private sound server did not start";
    }
    PrivateSoundServer server;
};

TEST_F(EvaluationToolsEndToEnd, ASustainedVowelIsTimedWithinOneTick)
{
    runIsolated([&] { timeASustainedVowel(server); }, 40);
}

TEST_F(EvaluationToolsEndToEnd, ASirenFillsABandOfThePhonetogram)
{
    runIsolated([&] { drawASiren(server); }, 40);
}

} // namespace
} // namespace tiravel
