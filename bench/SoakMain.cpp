// Hours of live capture, run by hand (scripts/soak.sh): the real-time
// spectrum screen on a virtual microphone (a private PulseAudio server with
// a pipe source) fed a synthetic voice at the live pace, one of the screen's
// display tools switched every minute. Each minute prints the blocks
// written into the pipe, the buffers captured and drawn, the breaks in the
// captured samples (a lost, repeated or reordered buffer), the resident
// size and the open files of the process.
//
//   tiravel4-soak [--minutes N] [--switch-seconds S]
//   tiravel4-soak --restarts N [--press-delay MS]
//
// With --restarts the sound server is killed during capture N times: each
// time the screen must show its error message and capture must resume once
// the server is back (MS later, default 1000) and the microphone is pressed
// again.
//
// Exits 1 when the buffers drawn fall behind the blocks written by more
// than the capture's own queue, when the captured samples break, or when a
// restart is not reported or not recovered; 2 when no virtual microphone can
// be made.
#include "CheckedMicrophone.h"
#include "VirtualMicrophone.h"
#include "support/PrivateSoundServer.h"

#include "audio/ScriptedAudioInputDevice.h"
#include "audio/SyntheticVoice.h"
#include "evaluation/spectrum/ui/SpectrumButtonPanel.h"
#include "evaluation/spectrum/ui/TFormSpectrumRT.h"
#include "platform/Shell.h"
#include "platform/qt/QtAudioInputDevice.h"
#include "shell/LiveDispatcher.h"
#include "shell/ProgramState.h"
#include "shell/app/Program.h"
#include "shell/ui/TFormError.h"
#include "shell/ui/WindowPresenter.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tiravel {
namespace {

using namespace std::chrono_literals;
using bench::CapturedStreamCheck;
using bench::CheckedMicrophone;
using SteadyTime = std::chrono::steady_clock;

constexpr std::size_t kBlockSamples = 1103; // 50 ms at 22050 Hz
constexpr std::size_t kLoopBlocks = 200;    // a loop of about 10 s
constexpr long kQueueAllowance = 20;        // buffers the capture may still hold at a report
constexpr long kResumedSamples = 22050;     // one second of voice captured after a press

// The voice fed to the pipe: a sustained vowel with a little jitter,
// shimmer and breath, so that any 64 samples have one place in the loop.
std::vector<std::int16_t> voiceLoop()
{
    VoiceSpec spec;
    spec.f0Hz = 180;
    spec.seconds = static_cast<double>(kBlockSamples * kLoopBlocks) / spec.sampleRate;
    spec.peakAmplitude = 8000;
    spec.jitter = 0.005;
    spec.shimmer = 0.03;
    spec.noiseLevel = 0.01;
    std::vector<std::int16_t> voice = synthesizeVoice(spec);
    voice.resize(kBlockSamples * kLoopBlocks);
    return voice;
}

// Writes the loop into the pipe over and over, one 50 ms block every
// 50 ms, until stopped or the server goes away; counts the blocks written.
class PacedVoice {
public:
    PacedVoice(const std::filesystem::path& fifo, const std::vector<std::int16_t>& loop)
        : loop_(loop)
        , thread_([this, fifo] { run(fifo); })
    {
    }
    ~PacedVoice()
    {
        stop_ = true;
        thread_.join();
    }
    PacedVoice(const PacedVoice&) = delete;
    PacedVoice& operator=(const PacedVoice&) = delete;

    long blocks() const { return blocks_; }
    bool failed() const { return failed_; }

private:
    void run(const std::filesystem::path& fifo)
    {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        if (fd < 0) {
            failed_ = true;
            return;
        }
        auto next = SteadyTime::now();
        for (std::size_t at = 0; !stop_; at = (at + kBlockSamples) % loop_.size()) {
            if (::write(fd, loop_.data() + at, kBlockSamples * 2) != static_cast<ssize_t>(kBlockSamples * 2)) {
                failed_ = true;
                break;
            }
            ++blocks_;
            next += 50ms;
            std::this_thread::sleep_until(next);
        }
        ::close(fd);
    }

    const std::vector<std::int16_t>& loop_;
    std::atomic<bool> stop_ {false};
    std::atomic<bool> failed_ {false};
    std::atomic<long> blocks_ {0};
    std::thread thread_;
};

// Counts the buffers the screen draws and passes them on.
class CountingTools final : public LiveTools {
public:
    explicit CountingTools(LiveTools& screen)
        : screen_(screen)
    {
    }
    void UpdateF0RealTime(double maxDb) override
    {
        ++buffers;
        screen_.UpdateF0RealTime(maxDb);
    }
    void DrawEnergyRealTime() override
    {
        ++buffers;
        screen_.DrawEnergyRealTime();
    }
    void DumpVoiceParams() override { screen_.DumpVoiceParams(); }

    long buffers = 0;

private:
    LiveTools& screen_;
};

// Shows windows without blocking and keeps the texts of the last one, so
// that the error window's message can be read after it appears.
class ShowingPresenter final : public WindowPresenter {
public:
    void showModal(QDialog& window) override
    {
        shown.clear();
        for (const QLabel* label : window.findChildren<QLabel*>())
            if (!label->text().isEmpty())
                shown += (shown.isEmpty() ? "" : " / ") + label->text();
        ++windowsShown;
        window.show();
    }

    QString shown;
    long windowsShown = 0;
};

class NoShell final : public Shell {
public:
    bool openDocument(const std::string& /*pathOrUrl*/) override { return false; }
};

// The resident size in kB, from the kernel's status of this process.
long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
    }
    return -1;
}

long openFiles()
{
    long count = 0;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", error);
         it != std::filesystem::directory_iterator(); it.increment(error))
        ++count;
    return count;
}

void runLoopFor(std::chrono::milliseconds span)
{
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
}

// The program with its spectrum screen open on the checked microphone,
// the screen's buffers counted.
class LiveScreen {
public:
    explicit LiveScreen(const std::vector<std::int16_t>& loop)
        : check(loop)
        , microphone_(qtMicrophone_, check)
        , program_(state_, presenter, shell_, microphone_, recorderInput_)
    {
        program_.createWindows();
        window().resize(1280, 860);
        program_.openTool(WindowId::SpectrumRT, kModeSpectrumRT, Preparation::OptionsAndResize);
        tools_.emplace(window());
        program_.analysisEngine().dispatcher().setTool(kModeSpectrumRT, *tools_);
    }
    ~LiveScreen()
    {
        if (buttons().sbRecordOn->isChecked())
            pressMicrophone();
        program_.analysisEngine().dispatcher().setTool(kModeSpectrumRT, window());
    }
    LiveScreen(const LiveScreen&) = delete;
    LiveScreen& operator=(const LiveScreen&) = delete;

    TFormSpectrumRT& window() { return program_.spectrumRT(); }
    SpectrumButtonPanel& buttons() { return window().buttons(); }
    // The click of the microphone button, as the therapist gives it.
    void pressMicrophone() { buttons().sbRecordOn->click(); }
    long buffersDrawn() const { return tools_->buffers; }
    void closeErrorWindow() { program_.error().close(); }

    ShowingPresenter presenter;
    CapturedStreamCheck check;

private:
    ProgramState state_;
    NoShell shell_;
    QtAudioInputDevice qtMicrophone_;
    CheckedMicrophone microphone_;
    ScriptedAudioInputDevice recorderInput_;
    Program program_;
    std::optional<CountingTools> tools_;
};

int soak(const test::PrivateSoundServer& server, int minutes, int switchSeconds)
{
    const std::vector<std::int16_t> loop = voiceLoop();
    LiveScreen screen(loop);
    SpectrumButtonPanel& buttons = screen.buttons();
    const std::vector<std::pair<const char*, std::function<void()>>> switches = {
        {"top panel", [&] { buttons.energyTopBtn->click(); }},
        {"bottom panel", [&] { buttons.energyBottomBtn->click(); }},
        {"formants", [&] { buttons.sbFormants->click(); }},
        {"white background", [&] { buttons.sbWhiteBG->click(); }},
    };

    PacedVoice voice(server.fifo(), loop);
    screen.pressMicrophone();
    const auto start = SteadyTime::now();
    const long residentAtStart = residentKilobytes();
    const long filesAtStart = openFiles();
    const CapturedStreamCheck& check = screen.check;
    std::printf("minute  blocks written  buffers captured  buffers drawn  samples checked  breaks  resident kB  "
                "open files  tool\n");
    const auto report = [&](int minute, const char* tool) {
        std::printf("%6d  %14ld  %16ld  %13ld  %15ld  %6ld  %11ld  %10ld  %s\n", minute, voice.blocks(), check.buffers,
            screen.buffersDrawn(), check.checkedSamples, check.breaks, residentKilobytes(), openFiles(), tool);
        std::fflush(stdout);
    };
    report(0, "start");
    bool behind = false;
    int switchCount = 0;
    for (int second = 1; second <= minutes * 60 && !voice.failed(); ++second) {
        runLoopFor(std::chrono::duration_cast<std::chrono::milliseconds>(start + second * 1s - SteadyTime::now()));
        const char* tool = "";
        if (second % switchSeconds == 0) {
            const auto& [name, press] = switches[static_cast<std::size_t>(switchCount++) % switches.size()];
            press();
            tool = name;
        }
        if (second % 60 == 0) {
            behind = behind || voice.blocks() - screen.buffersDrawn() > kQueueAllowance;
            report(second / 60, tool);
        }
    }
    if (voice.failed()) {
        std::fprintf(stderr, "the pipe of the virtual microphone could not be written\n");
        return 1;
    }
    std::printf("resident %+ld kB, open files %+ld since the start; buffers drawn %s the blocks written; "
                "%ld breaks and %ld samples never fed in %ld samples captured\n",
        residentKilobytes() - residentAtStart, openFiles() - filesAtStart, behind ? "FELL BEHIND" : "kept up with",
        check.breaks, check.unplacedSamples, check.checkedSamples);
    return behind || check.breaks > 0 || check.unplacedSamples > 0 ? 1 : 0;
}

// Runs the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto end = SteadyTime::now() + limit;
    while (!condition()) {
        if (SteadyTime::now() > end)
            return false;
        runLoopFor(50ms);
    }
    return true;
}

// Presses the microphone until the voice is captured again, as a therapist
// would after the sound server came back: the button, still down after the
// loss, is raised first, then pressed; a try ends when a second of voice is
// captured or a message shows; up to five tries. Returns the tries needed,
// 0 when capture never resumed.
int resumeCapture(LiveScreen& screen)
{
    for (int press = 1; press <= 5; ++press) {
        if (screen.buttons().sbRecordOn->isChecked()) {
            screen.pressMicrophone(); // raise it first: the next press starts again
            runLoopFor(300ms);        // a hand's time between two clicks
        }
        screen.pressMicrophone();
        const long before = screen.check.checkedSamples;
        const long shownBefore = screen.presenter.windowsShown;
        if (waitFor(
                [&] {
                    return screen.check.checkedSamples >= before + kResumedSamples
                        || screen.presenter.windowsShown > shownBefore;
                },
                10s)
            && screen.presenter.windowsShown == shownBefore)
            return press;
        runLoopFor(1s); // the message read
        screen.closeErrorWindow();
    }
    return 0;
}

int restartServer(test::PrivateSoundServer& server, int restarts, std::chrono::milliseconds pressDelay)
{
    const std::vector<std::int16_t> loop = voiceLoop();
    LiveScreen screen(loop);
    std::optional<PacedVoice> voice;
    voice.emplace(server.fifo(), loop);
    screen.pressMicrophone();
    int failures = 0;
    std::printf("restart  message shown                                       button after  tries  resumed in ms  "
                "breaks\n");
    for (int restart = 1; restart <= restarts; ++restart) {
        const long before = screen.check.buffers;
        if (!waitFor([&] { return screen.check.buffers >= before + 40; }, 10s)) {
            std::printf("%7d  capture is not running before the kill\n", restart);
            return 1;
        }
        const long shownBefore = screen.presenter.windowsShown;
        server.kill();
        voice.reset();
        const bool reported = waitFor([&] { return screen.presenter.windowsShown > shownBefore; }, 10s);
        const QString message = reported ? screen.presenter.shown : QStringLiteral("(no message)");
        screen.closeErrorWindow();
        if (!server.start()) {
            std::printf("%7d  the sound server did not start again\n", restart);
            return 1;
        }
        voice.emplace(server.fifo(), loop);
        runLoopFor(pressDelay);
        const long breaksBefore = screen.check.breaks;
        const bool buttonDown = screen.buttons().sbRecordOn->isChecked();
        const long shownBeforeResume = screen.presenter.windowsShown;
        const auto pressed = SteadyTime::now();
        const int presses = resumeCapture(screen);
        const auto resumedMs = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyTime::now() - pressed);
        failures += !reported || presses == 0;
        std::printf("%7d  %-50s  %11s  %7d  %13lld  %6ld", restart, message.toStdString().c_str(),
            buttonDown ? "down" : "up", presses, static_cast<long long>(resumedMs.count()),
            screen.check.breaks - breaksBefore);
        if (screen.presenter.windowsShown > shownBeforeResume)
            std::printf("  then: %s", screen.presenter.shown.toStdString().c_str());
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("%d of %d restarts reported and recovered\n", restarts - failures, restarts);
    return failures > 0 ? 1 : 0;
}

int usage()
{
    std::fprintf(stderr, "usage: tiravel4-soak [--minutes N] [--switch-seconds S] | --restarts N [--press-delay MS]\n");
    return 64;
}

} // namespace
} // namespace tiravel

int main(int argc, char** argv)
{
    using namespace tiravel;
    int minutes = 10;
    int switchSeconds = 60;
    int restarts = 0;
    int pressDelayMs = 1000;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--minutes" && i + 1 < argc)
            minutes = std::atoi(argv[++i]);
        else if (arg == "--switch-seconds" && i + 1 < argc)
            switchSeconds = std::atoi(argv[++i]);
        else if (arg == "--restarts" && i + 1 < argc)
            restarts = std::atoi(argv[++i]);
        else if (arg == "--press-delay" && i + 1 < argc)
            pressDelayMs = std::atoi(argv[++i]);
        else
            return usage();
    }
    if (minutes < 1 || switchSeconds < 1 || restarts < 0 || pressDelayMs < 0)
        return usage();
    test::PrivateSoundServer server;
    if (!bench::startVirtualMicrophone(server))
        return 2;
    QApplication application(argc, argv);
    test::TempFolder folder;
    std::filesystem::current_path(folder.path(""));
    return restarts > 0 ? restartServer(server, restarts, std::chrono::milliseconds(pressDelayMs))
                        : soak(server, minutes, switchSeconds);
}
