// The live dispatcher: conversion of each captured buffer into soundBuffer
// and the analysis and drawing steps of the active tool; and the analysis
// window that feeds it from its recorder.
#include "audio/ScriptedAudioInputDevice.h"
#include "audio/SyntheticVoice.h"
#include "audio/CaptureErrors.h"
#include "shell/AnalysisWindow.h"
#include "shell/LiveDispatcher.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tiravel {
namespace {

// Remembers every tool operation the dispatcher calls, with its arguments.
class RecordingTools final : public LiveTools {
public:
    // Each override appends its own name to calls, so a test can compare the whole sequence of
    // tool operations, order included, with an expected list.
    void DrawEnergyRealTime() override { calls.push_back("DrawEnergyRealTime"); }
    void DumpVoiceParams() override { calls.push_back("DumpVoiceParams"); }
    void FindNiceOffset() override { calls.push_back("FindNiceOffset"); }
    void DrawSoundRealTime() override { calls.push_back("DrawSoundRealTime"); }
    // A test sets timerNop to choose what the dispatcher is told; the phonetogram test turns it on
    // for one buffer and off for the next.
    bool ProfilTimerNopEnabled() const override { return timerNop; }
    // Keeps the last energy and F0 handed over, so a test can compare them with the values the
    // dispatcher left in the analysis state.
    void AddToProfil(double myEnergy, double myF0) override
    {
        calls.push_back("AddToProfil");
        profilF0 = myF0;
        profilEnergy = myEnergy;
    }
    void DrawProfilRealTime() override { calls.push_back("DrawProfilRealTime"); }
    void DrawSound() override { calls.push_back("DrawSound"); }
    // Stores the address of the argument, not its value, so a test can check which double the
    // dispatcher passes by reference.
    void UpdateF0AndDraw(std::int32_t option, double& myAverageF0) override
    {
        calls.push_back("UpdateF0AndDraw");
        landmarkOption = option;
        landmarkAverage = &myAverageF0;
    }
    void UpdateF0RealTime(double maxDb) override
    {
        calls.push_back("UpdateF0RealTime");
        pitchMaxDb = maxDb;
    }
    void DrawTimbre() override { calls.push_back("DrawTimbre"); }
    void DrawSpectrumRealTime() override { calls.push_back("DrawSpectrumRealTime"); }

    std::vector<std::string> calls;
    bool timerNop = false;
    // The -1 and nullptr starting values mean "never called", so a recorded 0 or a real pointer
    // proves the operation ran with that argument.
    double profilF0 = -1;
    double profilEnergy = -1;
    double pitchMaxDb = -1;
    std::int32_t landmarkOption = -1;
    double* landmarkAverage = nullptr;
};

using Calls = std::vector<std::string>;

// The 16-bit little-endian bytes of samples.
std::vector<std::uint8_t> pcmBytes(const std::vector<std::int16_t>& samples)
{
    // Each sample becomes two bytes, low byte first; for example -2 (0xFFFE) gives 0xFE then 0xFF,
    // because the mask keeps only eight bits of the sign-extended shift.
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>(samples[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>((samples[i] >> 8) & 0xFF);
    }
    return bytes;
}

// One 50 ms capture buffer (1103 samples) of a 200 Hz voice.
std::vector<std::int16_t> voiceSamples()
{
    // The voice has no attack, so the first buffer already holds the steady 200 Hz tone; 1103
    // samples are about 50 ms at 22050 Hz (1102.5).
    VoiceSpec spec;
    spec.f0Hz = 200;
    spec.seconds = 0.2;
    spec.attackSeconds = 0;
    std::vector<std::int16_t> samples = synthesizeVoice(spec);
    samples.resize(1103);
    return samples;
}

class Dispatcher : public ::testing::Test {
protected:
    // The tools are wired in before any test feeds a buffer, so every operation the dispatcher
    // calls lands in tools.calls.
    Dispatcher() { dispatcher.setTools(&tools); }

    // The dispatcher takes raw PCM bytes and a byte count, so 1103 samples are passed as 2206
    // bytes.
    void feed(const std::vector<std::int16_t>& samples)
    {
        const std::vector<std::uint8_t> bytes = pcmBytes(samples);
        dispatcher.LiveAudioRecorder1Data(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
    // Writes a marker value into the first 2000 samples, so a test can tell which samples the
    // dispatcher overwrote and which it left alone.
    void fillSoundBuffer(double value)
    {
        for (int i = 0; i < 2000; ++i)
            state.soundBuffer[i] = value;
    }

    // Members are initialised in declaration order: fresh must exist before state refers into it
    // and before dispatcher takes its engine.
    test::FreshEngine fresh;
    AnalysisState& state = fresh.state;
    LiveDispatcher dispatcher {fresh.engine};
    RecordingTools tools;
};

struct ModeCase {
    std::uint8_t toolMode;
    // calls is the expected operation list for one buffer; spectrum and f0 say which analysis
    // steps are expected to have left results.
    Calls calls;       // on the first buffer
    bool spectrum;     // ComputeFFT ran
    bool f0;           // GetPeakFFT ran
};

TEST_F(Dispatcher, EachToolModeRunsItsStepsAndOperationsInOrder)
{
    // Each named mode has its own operations and analysis steps; the plain numbers are expected to
    // get conversion only, with no analysis and no tool call.
    const std::vector<ModeCase> cases = {
        {kModeSpectrumRT, {"DrawEnergyRealTime"}, true, true},
        {kModeArticulation, {"FindNiceOffset", "DrawSoundRealTime"}, false, false},
        {kModeProfil, {"AddToProfil", "DrawProfilRealTime"}, true, true},
        {kModeTPM, {"DrawSound"}, false, false},
        {kModeReperes, {"UpdateF0AndDraw"}, true, true},
        {kModeHauteurTonale, {"UpdateF0RealTime"}, true, true},
        {kModeTimbre, {"DrawTimbre"}, true, false},
        {kModeSouffle, {}, true, false},
        {0, {}, false, false},
        {3, {}, false, false},
        {5, {}, false, false},
        {12, {}, false, false},
        {255, {}, false, false},
    };
    const std::vector<std::int16_t> voice = voiceSamples();
    for (const ModeCase& c : cases) {
        SCOPED_TRACE("toolMode " + std::to_string(c.toolMode));
        // Each case builds its own engine, dispatcher and recorder, so buffer counters and
        // analysis results from one mode cannot carry over into the next.
        test::FreshEngine engine;
        LiveDispatcher live(engine.engine);
        RecordingTools recording;
        live.setTools(&recording);
        engine.state.toolMode = c.toolMode;
        const std::vector<std::uint8_t> bytes = pcmBytes(voice);
        live.LiveAudioRecorder1Data(bytes.data(), static_cast<std::uint32_t>(bytes.size()));

        EXPECT_EQ(recording.calls, c.calls);
        // soundLength is set from the whole buffer, 2206 bytes / 2 = 1103, in every mode, even one
        // that analyses nothing.
        EXPECT_EQ(engine.state.soundLength, 1103);
        EXPECT_NE(engine.state.soundBuffer[100], 0.0) << "every mode converts the buffer";
        // A positive spectrum[9] is taken as the sign that ComputeFFT ran. An F0 within 6 Hz of
        // 200 is taken as the sign that GetPeakFFT ran. On a fresh engine that skipped the F0
        // step, localF0 stays 0.
        EXPECT_EQ(engine.state.spectrum[9] > 0, c.spectrum);
        if (c.f0)
            EXPECT_NEAR(engine.state.localF0, 200, 6);
        else
            EXPECT_EQ(engine.state.localF0, 0);
    }
}

TEST_F(Dispatcher, SpectrumModeDumpsTheVoiceParametersOnEveryFifthBuffer)
{
    state.toolMode = kModeSpectrumRT;
    const std::vector<std::int16_t> voice = voiceSamples();
    for (int i = 0; i < 10; ++i)
        feed(voice);
    // Over ten buffers, every buffer draws the energy, and buffers 5 and 10 also dump the
    // parameters right after that draw; bufferCounter ends at 10.
    Calls expected;
    for (int buffer = 1; buffer <= 10; ++buffer) {
        expected.push_back("DrawEnergyRealTime");
        if (buffer % 5 == 0)
            expected.push_back("DumpVoiceParams");
    }
    EXPECT_EQ(tools.calls, expected);
    EXPECT_EQ(state.bufferCounter, 10);
}

TEST_F(Dispatcher, BreathDisplayIsRedrawnOnBuffersFiveTenFifteen)
{
    state.toolMode = kModeSouffle;
    std::vector<int> drawnOn;
    const std::vector<std::int16_t> voice = voiceSamples();
    for (int buffer = 1; buffer <= 16; ++buffer) {
        // Clearing before each feed isolates the operations of a single buffer; buffer 16 is fed
        // so that a redraw past 15 would show up too.
        tools.calls.clear();
        feed(voice);
        if (tools.calls == Calls {"DrawSpectrumRealTime"})
            drawnOn.push_back(buffer);
    }
    EXPECT_EQ(drawnOn, std::vector<int>({5, 10, 15}));
}

TEST_F(Dispatcher, TimbreDisplayIsRedrawnOnEverySecondBufferAndTheToggleCarriesOver)
{
    // Starting with the toggle true, the redraw comes on buffers 2 and 4. After four buffers, an
    // even count, the toggle is back to true, so its state is kept across calls.
    state.toolMode = kModeTimbre;
    state.timbreToggle = true;
    const std::vector<std::int16_t> voice = voiceSamples();
    std::vector<int> drawnOn;
    for (int buffer = 1; buffer <= 4; ++buffer) {
        tools.calls.clear();
        feed(voice);
        if (!tools.calls.empty())
            drawnOn.push_back(buffer);
    }
    EXPECT_EQ(drawnOn, std::vector<int>({2, 4}));
    EXPECT_TRUE(state.timbreToggle);
}

TEST_F(Dispatcher, PhonetogramIsSkippedBetweenMeasurementsAndFedOtherwise)
{
    state.toolMode = kModeProfil;
    // With TimerNop on, the buffer still counts an energy frame but gets no spectrum analysis and
    // no tool call. Once it is off, the next buffer hands AddToProfil the analysed F0 and
    // energyTable[0][0].
    tools.timerNop = true;
    const std::vector<std::int16_t> voice = voiceSamples();
    feed(voice);
    EXPECT_TRUE(tools.calls.empty());
    EXPECT_EQ(state.energyFrameCount, 1);
    EXPECT_EQ(state.spectrum[9], 0.0) << "no analysis while TimerNop is enabled";

    tools.timerNop = false;
    feed(voice);
    EXPECT_EQ(tools.calls, Calls({"AddToProfil", "DrawProfilRealTime"}));
    EXPECT_EQ(tools.profilF0, state.localF0);
    EXPECT_EQ(tools.profilEnergy, state.energyTable[0][0]);
    EXPECT_GT(tools.profilEnergy, 0);
    // The count of 2 shows that the skipped buffer was counted as well.
    EXPECT_EQ(state.energyFrameCount, 2);
}

TEST_F(Dispatcher, PitchToolGetsTheLinearEnergyOfTheF0Peak)
{
    state.toolMode = kModeHauteurTonale;
    feed(voiceSamples());
    // The value passed as maxDb must equal state.localEnergy and be positive.
    EXPECT_GT(tools.pitchMaxDb, 0);
    EXPECT_EQ(tools.pitchMaxDb, state.localEnergy);
}

TEST_F(Dispatcher, LandmarkToolGetsALiveOptionAndTheSharedAverageF0)
{
    state.toolMode = kModeReperes;
    feed(voiceSamples());
    // Option 0 marks a live buffer. The pointer check shows the dispatcher passes its own
    // myAverageF0 member, not a copy.
    EXPECT_EQ(tools.landmarkOption, 0) << "a live buffer, not a file frame";
    EXPECT_EQ(tools.landmarkAverage, &dispatcher.myAverageF0) << "the average the file analysis updates too";
}

TEST_F(Dispatcher, SilenceGivesZeroSamples)
{
    // The marker must be replaced by exact zeros in all kFrameLength samples, not just left
    // unchanged.
    fillSoundBuffer(7.5);
    feed(std::vector<std::int16_t>(1103, 0));
    for (int i = 0; i < kFrameLength; ++i)
        ASSERT_EQ(state.soundBuffer[i], 0.0) << "sample " << i;
}

TEST_F(Dispatcher, ConstantOffsetIsRemovedCompletely)
{
    // A constant 1000 must come out as exactly 0, so the mean of the frame is subtracted, not just
    // damped.
    feed(std::vector<std::int16_t>(1103, 1000));
    for (int i = 0; i < kFrameLength; ++i)
        ASSERT_EQ(state.soundBuffer[i], 0.0) << "sample " << i;

    std::vector<std::int16_t> voice = voiceSamples();
    feed(voice);
    std::vector<double> centred(state.soundBuffer.data(), state.soundBuffer.data() + kFrameLength);
    // Halving the voice and adding 3000 must give half of the centred voice, within 0.02 to allow
    // for the truncation of s / 2, and a sum of zero: the offset goes while the scaling stays
    // linear.
    for (std::int16_t& s : voice)
        s = static_cast<std::int16_t>(s / 2 + 3000);
    feed(voice);
    double sum = 0;
    for (int i = 0; i < kFrameLength; ++i) {
        sum += state.soundBuffer[i];
        ASSERT_NEAR(state.soundBuffer[i], centred[i] / 2, 0.02) << "sample " << i;
    }
    EXPECT_NEAR(sum, 0, 1e-6);
}

TEST_F(Dispatcher, SamplesAreScaledByCalibrationOverFifty)
{
    // Alternating ±1000 over 1024 samples has zero mean, so removing the offset changes nothing
    // and only scaling shows: 1000 × 1.0 / 50 = 20, × 2.5 / 50 = 50, × 0.5 / 50 = 10.
    std::vector<std::int16_t> square(1103);
    for (std::size_t i = 0; i < square.size(); ++i)
        square[i] = i % 2 == 0 ? 1000 : -1000;
    for (const auto& [calibration, expected] : std::vector<std::pair<double, double>> {{1.0, 20}, {2.5, 50}, {0.5, 10}}) {
        SCOPED_TRACE(calibration);
        state.calibration = calibration;
        feed(square);
        EXPECT_DOUBLE_EQ(state.soundBuffer[0], expected);
        EXPECT_DOUBLE_EQ(state.soundBuffer[1], -expected);
        // Sample 1023 is odd, so it is negative; it checks the last converted sample.
        EXPECT_DOUBLE_EQ(state.soundBuffer[1023], -expected);
    }
}

TEST_F(Dispatcher, PausedArticulationKeepsTheSamplesButUpdatesTheLength)
{
    state.toolMode = kModeArticulation;
    // Paused articulation still records the length but converts nothing and calls no tool.
    state.articulationPaused = true;
    fillSoundBuffer(7.5);
    const std::vector<std::uint8_t> bytes = pcmBytes(voiceSamples());
    // An odd byte count, 2205, gives 1102 samples, so a trailing half sample is dropped.
    dispatcher.LiveAudioRecorder1Data(bytes.data(), 2205);
    EXPECT_EQ(state.soundLength, 1102);
    EXPECT_EQ(state.soundBuffer[0], 7.5);
    EXPECT_EQ(state.soundBuffer[1023], 7.5);
    EXPECT_TRUE(tools.calls.empty());
}

// A buffer whose last byte is the last readable byte before an inaccessible
// page: reading past its end crashes the test.
class GuardedBuffer {
public:
    // length_ rounds the byte count up to whole pages and then adds one guard page; for example,
    // with 4096-byte pages, 2048 bytes give 4096 + 4096 = 8192.
    explicit GuardedBuffer(std::size_t bytes)
        : page_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)))
        , length_((bytes + page_ - 1) / page_ * page_ + page_)
    {
        void* mapped = mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::runtime_error("mmap failed");
        base_ = static_cast<std::uint8_t*>(mapped);
        // The last page is made inaccessible, and data_ is placed so the buffer ends exactly where
        // that page begins.
        mprotect(base_ + length_ - page_, page_, PROT_NONE);
        data_ = base_ + length_ - page_ - bytes;
    }
    ~GuardedBuffer() { munmap(base_, length_); }
    // Copying is deleted because two owners would unmap the same mapping twice.
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;
    std::uint8_t* data() { return data_; }

private:
    std::size_t page_;
    std::size_t length_;
    std::uint8_t* base_ = nullptr;
    std::uint8_t* data_ = nullptr;
};

TEST_F(Dispatcher, OnlyTheFirst1024SamplesAreRead)
{
    state.toolMode = kModeSpectrumRT;
    const std::vector<std::int16_t> voice = voiceSamples();
    // Exactly 1024 samples before the guard page: any read past sample 1023 would crash, even
    // though a live buffer normally holds 1103.
    GuardedBuffer exact(2 * kFrameLength);
    std::memcpy(exact.data(), pcmBytes(voice).data(), 2 * kFrameLength);
    fillSoundBuffer(7.5);
    dispatcher.LiveAudioRecorder1Data(exact.data(), 2 * kFrameLength);
    const std::vector<double> converted(state.soundBuffer.data(), state.soundBuffer.data() + kFrameLength);
    const double f0 = state.localF0;
    EXPECT_EQ(state.soundBuffer[kFrameLength], 7.5) << "nothing is written beyond sample 1023";

    // Extreme values after sample 1023 must change neither the converted samples nor the F0, so
    // samples beyond the frame take no part in conversion, offset removal or analysis.
    std::vector<std::int16_t> garbage = voice;
    for (std::size_t i = kFrameLength; i < garbage.size(); ++i)
        garbage[i] = static_cast<std::int16_t>(i % 2 == 0 ? 32767 : -32768);
    feed(garbage);
    EXPECT_EQ(std::vector<double>(state.soundBuffer.data(), state.soundBuffer.data() + kFrameLength), converted);
    EXPECT_EQ(state.localF0, f0);
    EXPECT_NEAR(f0, 200, 6);
}

TEST_F(Dispatcher, ABufferShorterThan1024SamplesIsNotAnalysed)
{
    state.toolMode = kModeSpectrumRT;
    fillSoundBuffer(7.5);
    // 1023 samples, one short of a frame: the length is recorded, but nothing is converted, no
    // tool runs and bufferCounter stays 0.
    const std::size_t bytes = 2 * (kFrameLength - 1);
    GuardedBuffer shortBuffer(bytes);
    std::memcpy(shortBuffer.data(), pcmBytes(voiceSamples()).data(), bytes);
    dispatcher.LiveAudioRecorder1Data(shortBuffer.data(), static_cast<std::uint32_t>(bytes));
    EXPECT_EQ(state.soundLength, kFrameLength - 1);
    EXPECT_EQ(state.soundBuffer[0], 7.5);
    EXPECT_TRUE(tools.calls.empty());
    EXPECT_EQ(state.bufferCounter, 0);
}

// ---------------------------------------------------------------------------
// The analysis window's recorder feeding the dispatcher

TEST(AnalysisWindow, RecorderIsSetForLiveAnalysis)
{
    test::FreshEngine fresh;
    ScriptedAudioInputDevice device;
    AnalysisWindow form(fresh.state, device);
    // The recorder captures 16-bit mono at 22050 Hz in buffers of 50, the length voiceSamples
    // models, and synchronously.
    EXPECT_EQ(form.LiveAudioRecorder1.PCMFormat(), Mono16bit22050Hz);
    EXPECT_EQ(form.LiveAudioRecorder1.BufferLength(), 50);
    EXPECT_FALSE(form.LiveAudioRecorder1.Async());
}

TEST(AnalysisWindow, CapturedBuffersReachTheActiveTool)
{
    test::FreshEngine fresh;
    ScriptedAudioInputDevice device;
    AnalysisWindow form(fresh.state, device);
    RecordingTools tools;
    form.dispatcher().setTools(&tools);
    fresh.state.toolMode = kModeTPM;

    // Activation, captured data and deactivation each reach the window only when the device pumps
    // its notifications, so every step is pumped before its result is checked.
    form.LiveAudioRecorderActivate();
    device.pumpNotifications();
    ASSERT_TRUE(device.pushData(pcmBytes(voiceSamples())));
    device.pumpNotifications();
    EXPECT_EQ(tools.calls, Calls({"DrawSound"}));
    EXPECT_EQ(fresh.state.soundLength, 1103);

    form.LiveAudioRecorderDeActivate();
    device.pumpNotifications();
    EXPECT_FALSE(form.LiveAudioRecorder1.Active());
    EXPECT_FALSE(device.isOpen());
}

// Capture errors reach the therapist in the language of the start, and
// never escape as exceptions.
TEST(AnalysisWindow, CaptureErrorsAreShownInTheLanguageAndNeverThrown)
{
    // For each language: the heading of the dialog, the text for no device at start, and the text
    // for a device lost during capture.
    const struct {
        Language language;
        const char* heading;
        const char* noDevice;
        const char* lost;
    } cases[] = {
        {Language::French, "Entrée audio", "Aucune entrée audio (microphone) n'est disponible",
            "L'entrée audio a été perdue pendant l'acquisition (microphone débranché ?)"},
        {Language::English, "Audio input", "No audio input device (microphone) is available",
            "The audio input device was lost during capture (microphone unplugged?)"},
        {Language::Spanish, "Entrada de audio", "No hay ninguna entrada de audio (micrófono) disponible",
            "Se perdió la entrada de audio durante la adquisición (¿micrófono desconectado?)"},
    };
    for (const auto& c : cases) {
        test::FreshEngine fresh;
        test::RecordingErrorReporter errors;
        {
            ScriptedAudioInputDevice noDevices(std::vector<ScriptedAudioInputDevice::Device> {});
            AnalysisWindow form(fresh.state, noDevices);
            form.setErrorReporter(errors);
            form.setLanguage(c.language);
            EXPECT_NO_THROW(form.LiveAudioRecorderActivate());
            EXPECT_FALSE(form.LiveAudioRecorder1.Active());
        }
        ScriptedAudioInputDevice device;
        AnalysisWindow form(fresh.state, device);
        form.setErrorReporter(errors);
        form.setLanguage(c.language);
        form.LiveAudioRecorderActivate();
        device.pumpNotifications();
        device.loseDevice();
        // Losing the device must be reported through the reporter while the notification is
        // delivered, never by an exception.
        EXPECT_NO_THROW(device.pumpNotifications());

        ASSERT_EQ(errors.errors.size(), 2u);
        EXPECT_EQ(errors.errors[0].text, c.noDevice);
        EXPECT_EQ(errors.errors[0].heading, c.heading);
        EXPECT_EQ(errors.errors[1].text, c.lost);
    }
}

// A failure the program has no words for keeps the device's own text.
TEST(CaptureErrors, UnknownFailuresKeepTheDevicesText)
{
    // A failure code with no translated text returns the device's own text unchanged, in any
    // language. A known code ignores the device text ("x") and gives the program's own wording.
    EXPECT_EQ(captureErrorText(kDeviceFailed, "ALSA: device busy", Language::Spanish), "ALSA: device busy");
    EXPECT_EQ(captureErrorText(kFormatRefused, "x", Language::English),
        "The audio input device does not accept the 22050 Hz, 16 bit, mono format");
}

} // namespace
} // namespace tiravel
