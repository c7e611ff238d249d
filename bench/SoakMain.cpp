// Hours of live capture, run by hand (scripts/soak.sh): the real-time
// spectrum screen on a virtual microphone (a private PulseAudio server with
// a pipe source) fed a synthetic voice at the live pace, one of the screen's
// display tools switched every minute. Each minute prints the blocks
// written into the pipe, the buffers the screen drew, the resident size and
// the open files of the process, so that a lost buffer, a growing memory or
// a leaking descriptor shows.
//
//   tiravel4-soak [--minutes N] [--switch-seconds S]
//
// Exits 1 when the buffers drawn fall behind the blocks written by more
// than the capture's own queue, 2 when no virtual microphone can be made.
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
#include "shell/ui/WindowPresenter.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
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
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tiravel {
namespace {

using namespace std::chrono_literals;
using SteadyTime = std::chrono::steady_clock;

constexpr std::size_t kBlockSamples = 1103; // 50 ms at 22050 Hz
constexpr long kQueueAllowance = 20;        // buffers the capture may still hold at a report

// Writes a sustained synthetic vowel into the pipe, one 50 ms block every
// 50 ms, until stopped; counts the blocks written.
class PacedVoice {
public:
    explicit PacedVoice(const std::filesystem::path& fifo)
    {
        VoiceSpec spec;
        spec.f0Hz = 180;
        spec.seconds = 10;
        spec.peakAmplitude = 8000;
        voice_ = synthesizeVoice(spec);
        thread_ = std::thread([this, fifo] { run(fifo); });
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
        for (std::size_t at = 0; !stop_; at = (at + kBlockSamples) % (voice_.size() - kBlockSamples)) {
            if (::write(fd, voice_.data() + at, kBlockSamples * 2) != static_cast<ssize_t>(kBlockSamples * 2)) {
                failed_ = true;
                break;
            }
            ++blocks_;
            next += 50ms;
            std::this_thread::sleep_until(next);
        }
        ::close(fd);
    }

    std::vector<std::int16_t> voice_;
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

class ShowingPresenter final : public WindowPresenter {
public:
    void showModal(QDialog& window) override { window.show(); }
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

int soak(const test::PrivateSoundServer& server, int minutes, int switchSeconds)
{
    ProgramState state;
    ShowingPresenter presenter;
    NoShell shell;
    QtAudioInputDevice microphone;
    ScriptedAudioInputDevice recorderInput;
    Program program(state, presenter, shell, microphone, recorderInput);
    program.createWindows();
    TFormSpectrumRT& window = program.spectrumRT();
    window.resize(1280, 860);
    program.openTool(WindowId::SpectrumRT, kModeSpectrumRT, Preparation::OptionsAndResize);
    CountingTools tools(window);
    program.analysisEngine().dispatcher().setTool(kModeSpectrumRT, tools);
    SpectrumButtonPanel& buttons = window.buttons();
    const std::vector<std::pair<const char*, std::function<void()>>> switches = {
        {"top panel", [&] { window.energyTopBtnClick(); }},
        {"bottom panel", [&] { window.energyBottomBtnClick(); }},
        {"formants", [&] { buttons.sbFormants->toggle(); window.sbFormantsClick(); }},
        {"white background", [&] { buttons.sbWhiteBG->toggle(); window.sbWhiteBGClick(); }},
    };

    PacedVoice voice(server.fifo());
    buttons.sbRecordOn->setChecked(true);
    window.sbRecordOnClick();
    const auto start = SteadyTime::now();
    const long residentAtStart = residentKilobytes();
    const long filesAtStart = openFiles();
    std::printf("minute  blocks written  buffers drawn  resident kB  open files  tool\n");
    std::printf("%6d  %14ld  %13ld  %11ld  %10ld  %s\n", 0, voice.blocks(), tools.buffers, residentAtStart,
        filesAtStart, "start");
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
            behind = behind || voice.blocks() - tools.buffers > kQueueAllowance;
            std::printf("%6d  %14ld  %13ld  %11ld  %10ld  %s\n", second / 60, voice.blocks(), tools.buffers,
                residentKilobytes(), openFiles(), tool);
            std::fflush(stdout);
        }
    }
    buttons.sbRecordOn->setChecked(false);
    window.sbRecordOnClick();
    program.analysisEngine().dispatcher().setTool(kModeSpectrumRT, window);
    if (voice.failed()) {
        std::fprintf(stderr, "the pipe of the virtual microphone could not be written\n");
        return 1;
    }
    std::printf("resident %+ld kB, open files %+ld since the start; buffers drawn %s the blocks written\n",
        residentKilobytes() - residentAtStart, openFiles() - filesAtStart, behind ? "FELL BEHIND" : "kept up with");
    return behind ? 1 : 0;
}

int usage()
{
    std::fprintf(stderr, "usage: tiravel4-soak [--minutes N] [--switch-seconds S]\n");
    return 64;
}

} // namespace
} // namespace tiravel

int main(int argc, char** argv)
{
    using namespace tiravel;
    int minutes = 10;
    int switchSeconds = 60;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--minutes" && i + 1 < argc)
            minutes = std::atoi(argv[++i]);
        else if (arg == "--switch-seconds" && i + 1 < argc)
            switchSeconds = std::atoi(argv[++i]);
        else
            return usage();
    }
    if (minutes < 1 || switchSeconds < 1)
        return usage();
    test::PrivateSoundServer server;
    if (!bench::startVirtualMicrophone(server))
        return 2;
    QApplication application(argc, argv);
    test::TempFolder folder;
    std::filesystem::current_path(folder.path(""));
    return soak(server, minutes, switchSeconds);
}
