// Voice-to-screen latency of the live screens, measured by hand through a
// virtual microphone: a private PulseAudio server with a pipe source, the
// whole program with the real capture device, and a writer that puts sound
// into the pipe at the live pace (one 50 ms block every 50 ms).
//
// Each run is a stretch of near-silence followed by a sung A3. The latency
// of a run goes from the moment the block holding the tone's onset has been
// written into the pipe to the first paint of the panel after the window
// drew the tone:
//   - pitch exercise: the first voiced point of the trace (a disc in the
//     speaker's colour at the tone's pitch);
//   - real-time spectrum screen: the first spectrogram column that differs
//     from the columns drawn for silence.
// The onset moves inside the written block from run to run, so the runs
// cover every position of the onset against the capture buffers.
//
//   tiravel4-latency [--runs N] [--screen pitch|spectrum|both]
//
// Prints each run and the median and worst per screen; exits 1 when a run
// was missed or drawn before its onset, 2 when no virtual microphone can be
// made. Run it with scripts/latency.sh (offscreen platform).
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
#include "shell/ui/PaintBox.h"
#include "shell/ui/WindowPresenter.h"
#include "therapy/ui/TFormHauteurTonale.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tiravel {
namespace {

using namespace std::chrono_literals;
using SteadyTime = std::chrono::steady_clock;

constexpr std::size_t kBlockSamples = 1103;  // 50 ms at 22050 Hz
constexpr double kToneHz = 220;
constexpr double kLeadInSeconds = 2.0;       // the capture settles
constexpr double kGapSeconds = 1.5;          // silence before each onset
constexpr double kToneSeconds = 0.5;
constexpr double kArmBeforeOnsetSeconds = 0.6;
constexpr int kMaxRuns = 200;

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyTime::now().time_since_epoch()).count();
}

// What goes into the pipe, and where its runs' onsets fall.
struct Script {
    std::vector<std::int16_t> samples;
    std::vector<std::size_t> onsets;  // sample index of each run's onset
    std::vector<std::size_t> arms;    // from this sample on, the run's silence has been written
};

// A quiet room (a few units of noise) with runs of a sung vowel; run i's
// onset lies at a different place of its 50 ms block each time.
Script makeScript(int runs)
{
    Script script;
    std::mt19937 noise(7);
    std::uniform_int_distribution<int> hiss(-3, 3);
    auto addSilence = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            script.samples.push_back(static_cast<std::int16_t>(hiss(noise)));
    };
    VoiceSpec spec;
    spec.f0Hz = kToneHz;
    spec.seconds = kToneSeconds;
    spec.attackSeconds = 0;
    spec.peakAmplitude = 10000;
    const std::vector<std::int16_t> tone = synthesizeVoice(spec);
    addSilence(static_cast<std::size_t>(kLeadInSeconds * 22050));
    for (int run = 0; run < runs; ++run) {
        const std::size_t gapStart = script.samples.size();
        std::size_t onset = gapStart + static_cast<std::size_t>(kGapSeconds * 22050);
        // Move the onset to its place in the block: steps of 397 samples visit every place.
        const std::size_t wanted = (static_cast<std::size_t>(run) * 397) % kBlockSamples;
        onset += (wanted + kBlockSamples - onset % kBlockSamples) % kBlockSamples;
        addSilence(onset - gapStart);
        script.onsets.push_back(onset);
        script.arms.push_back(onset - static_cast<std::size_t>(kArmBeforeOnsetSeconds * 22050));
        script.samples.insert(script.samples.end(), tone.begin(), tone.end());
    }
    addSilence(static_cast<std::size_t>(kGapSeconds * 22050));
    return script;
}

// Writes the script into the pipe at the live pace and notes, for each run,
// when its silence was written (the screen may look for the tone) and when
// the block holding the onset was written.
class PacedWriter {
public:
    PacedWriter(const std::filesystem::path& fifo, const Script& script)
        : script_(script)
    {
        for (auto& t : onsetNs_)
            t = 0;
        for (auto& t : armNs_)
            t = 0;
        thread_ = std::thread([this, fifo] { run(fifo); });
    }
    ~PacedWriter()
    {
        stop_ = true;
        thread_.join();
    }
    PacedWriter(const PacedWriter&) = delete;
    PacedWriter& operator=(const PacedWriter&) = delete;

    std::int64_t onsetNs(int run) const { return onsetNs_[static_cast<std::size_t>(run)]; }
    std::int64_t armNs(int run) const { return armNs_[static_cast<std::size_t>(run)]; }
    bool finished() const { return finished_; }
    bool failed() const { return failed_; }

private:
    void run(const std::filesystem::path& fifo)
    {
        const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0) {
            failed_ = true;
            finished_ = true;
            return;
        }
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        auto next = SteadyTime::now();
        const std::vector<std::int16_t>& samples = script_.samples;
        for (std::size_t at = 0; at + kBlockSamples <= samples.size() && !stop_; at += kBlockSamples) {
            if (write(fd, samples.data() + at, kBlockSamples * 2) != static_cast<ssize_t>(kBlockSamples * 2)) {
                failed_ = true;
                break;
            }
            const std::int64_t written = nowNs();
            for (std::size_t r = 0; r < script_.onsets.size(); ++r) {
                if (script_.onsets[r] >= at && script_.onsets[r] < at + kBlockSamples)
                    onsetNs_[r] = written;
                if (script_.arms[r] >= at && script_.arms[r] < at + kBlockSamples)
                    armNs_[r] = written;
            }
            next += 50ms;
            std::this_thread::sleep_until(next);
        }
        ::close(fd);
        finished_ = true;
    }

    const Script& script_;
    std::array<std::atomic<std::int64_t>, kMaxRuns> onsetNs_;
    std::array<std::atomic<std::int64_t>, kMaxRuns> armNs_;
    std::atomic<bool> stop_ {false};
    std::atomic<bool> finished_ {false};
    std::atomic<bool> failed_ {false};
    std::thread thread_;
};

// The windows are shown without a modal loop of their own: the measurement
// runs the event loop.
class ShowingPresenter final : public WindowPresenter {
public:
    void showModal(QDialog& window) override { window.show(); }
};

class NoShell final : public Shell {
public:
    bool openDocument(const std::string& /*pathOrUrl*/) override { return false; }
};

// One run's outcome, in milliseconds from the onset's write.
struct RunResult {
    std::optional<double> drawnMs;    // drawn into the panel's picture
    std::optional<double> paintedMs;  // the panel painted afterwards
    bool early = false;               // drawn before the onset was written
};

// Follows the runs from the screen's side. The screen reports each drawn
// buffer with tone() telling whether it shows the tone; a run is armed once
// its silence has been written and a silent buffer has been drawn since.
class RunTracker : public QObject {
public:
    RunTracker(const PacedWriter& writer, int runs, QWidget& panel)
        : writer_(writer)
        , results_(static_cast<std::size_t>(runs))
    {
        panel.installEventFilter(this);
    }

    // Called after the window drew one buffer.
    void drawn(bool tone)
    {
        const std::size_t run = current_;
        if (run >= results_.size())
            return;
        if (!armed_) {
            if (writer_.armNs(static_cast<int>(run)) != 0 && !tone) {
                armed_ = true;
                if (onArm)
                    onArm();
            }
            return;
        }
        if (!tone)
            return;
        const std::int64_t now = nowNs();
        const std::int64_t onset = writer_.onsetNs(static_cast<int>(run));
        RunResult& result = results_[run];
        result.early = onset == 0;
        result.drawnMs = onset == 0 ? 0.0 : (now - onset) / 1e6;
        awaitingPaint_ = true;
        armed_ = false;
        ++current_;
    }

    const std::vector<RunResult>& results() const { return results_; }
    std::function<void()> onArm;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && awaitingPaint_) {
            awaitingPaint_ = false;
            RunResult& result = results_[current_ - 1];
            const std::int64_t onset = writer_.onsetNs(static_cast<int>(current_ - 1));
            if (onset != 0)
                result.paintedMs = (nowNs() - onset) / 1e6;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const PacedWriter& writer_;
    std::vector<RunResult> results_;
    std::size_t current_ = 0;
    bool armed_ = false;
    bool awaitingPaint_ = false;
};

// Passes each buffer to the screen and tells the tracker what it drew.
class WatchingTools final : public LiveTools {
public:
    WatchingTools(LiveTools& screen, RunTracker& tracker)
        : screen_(screen)
        , tracker_(tracker)
    {
    }
    std::function<void()> before;
    std::function<bool()> showsTone;

    void UpdateF0RealTime(double maxDb) override
    {
        before();
        screen_.UpdateF0RealTime(maxDb);
        tracker_.drawn(showsTone());
    }
    void DrawEnergyRealTime() override
    {
        before();
        screen_.DrawEnergyRealTime();
        tracker_.drawn(showsTone());
    }
    void DumpVoiceParams() override { screen_.DumpVoiceParams(); }

private:
    LiveTools& screen_;
    RunTracker& tracker_;
};

int redPixels(const QImage& image, int x0, int x1)
{
    int count = 0;
    for (int x = std::max(x0, 0); x <= std::min(x1, image.width() - 1); ++x)
        for (int y = 0; y < image.height(); ++y) {
            const QRgb c = image.pixel(x, y);
            count += qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
        }
    return count;
}

std::vector<QRgb> columnOf(const QImage& image, int x)
{
    std::vector<QRgb> column(static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y)
        column[static_cast<std::size_t>(y)] = x >= 0 && x < image.width() ? image.pixel(x, y) : 0;
    return column;
}

int differingPixels(const std::vector<QRgb>& a, const std::vector<QRgb>& b)
{
    int count = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        const int d = std::abs(qRed(a[i]) - qRed(b[i])) + std::abs(qGreen(a[i]) - qGreen(b[i]))
            + std::abs(qBlue(a[i]) - qBlue(b[i]));
        count += d > 90;
    }
    return count;
}

// The program on the virtual microphone, one screen open and capturing.
struct LiveProgram {
    LiveProgram()
        : program(state, presenter, shell, microphone, recorderInput)
    {
        program.createWindows();
    }
    ProgramState state;
    ShowingPresenter presenter;
    NoShell shell;
    QtAudioInputDevice microphone;
    ScriptedAudioInputDevice recorderInput;
    Program program;
};

void runLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    QEventLoop loop;
    QTimer poll;
    const auto end = SteadyTime::now() + limit;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || SteadyTime::now() > end)
            loop.quit();
    });
    poll.start(20);
    loop.exec();
}

std::vector<RunResult> measurePitch(const test::PrivateSoundServer& server, int runs)
{
    LiveProgram live;
    TFormHauteurTonale& window = live.program.hauteurTonale();
    window.resize(1280, 800);
    live.program.openTool(WindowId::HauteurTonale, kModeHauteurTonale, Preparation::OptionsAndResize);
    const Script script = makeScript(runs);
    PacedWriter writer(server.fifo(), script);
    RunTracker tracker(writer, runs, window.PaintHauteur());
    WatchingTools tools(window, tracker);
    // A voiced point is a disc in the therapist's red around the column of the trace.
    int redBefore = 0;
    auto pointBox = [&] { return std::pair {window.trace().currentX() - 5, window.trace().currentX() + 5}; };
    tools.before = [&] {
        const auto [x0, x1] = pointBox();
        redBefore = redPixels(window.PaintHauteur().image(), x0, x1);
    };
    tools.showsTone = [&] {
        const auto [x0, x1] = pointBox();
        return redPixels(window.PaintHauteur().image(), x0, x1) > redBefore + 10;
    };
    tracker.onArm = [&] { window.ClearSpace(); };
    live.program.analysisEngine().dispatcher().setTool(kModeHauteurTonale, tools);

    window.sbStart().setChecked(true);
    window.sbStartClick();
    runLoopUntil([&] { return writer.finished(); }, std::chrono::seconds(30 + 3 * runs));
    window.sbStart().setChecked(false);
    window.sbStartClick();
    runLoopUntil([&] { return !live.program.analysisEngine().LiveAudioRecorder1.Active(); }, 5s);
    live.program.analysisEngine().dispatcher().setTool(kModeHauteurTonale, window);
    if (writer.failed())
        std::fprintf(stderr, "the pipe of the virtual microphone could not be written\n");
    return tracker.results();
}

std::vector<RunResult> measureSpectrum(const test::PrivateSoundServer& server, int runs)
{
    LiveProgram live;
    TFormSpectrumRT& window = live.program.spectrumRT();
    window.resize(1280, 860);
    live.program.openTool(WindowId::SpectrumRT, kModeSpectrumRT, Preparation::OptionsAndResize);
    const Script script = makeScript(runs);
    PacedWriter writer(server.fifo(), script);
    PaintBox& panel = window.PaintEnergyTop();
    RunTracker tracker(writer, runs, panel);
    WatchingTools tools(window, tracker);
    // The second column of each buffer is drawn from that buffer alone;
    // silence draws it the same every time.
    std::vector<QRgb> silence;
    bool toneNow = false;
    tools.before = [] {};
    tools.showsTone = [&] {
        const SpectrumScreenState& screen = window.screenState();
        // At the right edge the columns fall outside the picture: nothing is shown.
        const int second = screen.topColumnX + screen.scrollStep;
        const int x = second < panel.image().width() ? second : screen.topColumnX;
        if (x >= panel.image().width())
            return false;
        const std::vector<QRgb> column = columnOf(panel.image(), x);
        if (silence.empty())
            silence = column;
        toneNow = differingPixels(column, silence) >= 8;
        return toneNow;
    };
    live.program.analysisEngine().dispatcher().setTool(kModeSpectrumRT, tools);

    window.buttons().sbRecordOn->setChecked(true);
    window.sbRecordOnClick();
    runLoopUntil([&] { return writer.finished(); }, std::chrono::seconds(30 + 3 * runs));
    window.buttons().sbRecordOn->setChecked(false);
    window.sbRecordOnClick();
    runLoopUntil([&] { return !live.program.analysisEngine().LiveAudioRecorder1.Active(); }, 5s);
    live.program.analysisEngine().dispatcher().setTool(kModeSpectrumRT, window);
    if (writer.failed())
        std::fprintf(stderr, "the pipe of the virtual microphone could not be written\n");
    return tracker.results();
}

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Prints the runs and the summary; false when a run went wrong.
bool report(const char* screen, const std::vector<RunResult>& results, double targetMs)
{
    std::vector<double> drawn;
    std::vector<double> painted;
    bool ok = true;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const RunResult& r = results[i];
        if (r.early) {
            std::printf("%-8s run %2zu  drawn before the onset was written\n", screen, i + 1);
            ok = false;
        } else if (!r.drawnMs || !r.paintedMs) {
            std::printf("%-8s run %2zu  never shown\n", screen, i + 1);
            ok = false;
        } else {
            std::printf("%-8s run %2zu  drawn %6.1f ms  painted %6.1f ms\n", screen, i + 1, *r.drawnMs, *r.paintedMs);
            drawn.push_back(*r.drawnMs);
            painted.push_back(*r.paintedMs);
        }
    }
    if (painted.empty()) {
        std::printf("%-8s no run was shown\n", screen);
        return false;
    }
    const double worst = *std::max_element(painted.begin(), painted.end());
    std::printf("%-8s %zu runs  painted: median %.1f ms, worst %.1f ms (drawn: median %.1f, worst %.1f)  target %.0f ms: %s\n",
        screen, painted.size(), medianOf(painted), worst, medianOf(drawn),
        *std::max_element(drawn.begin(), drawn.end()), targetMs, worst <= targetMs ? "met" : "MISSED");
    return ok;
}

int usage()
{
    std::fprintf(stderr, "usage: tiravel4-latency [--runs N (1..%d)] [--screen pitch|spectrum|both]\n", kMaxRuns);
    return 64;
}

} // namespace
} // namespace tiravel

int main(int argc, char** argv)
{
    using namespace tiravel;
    int runs = 20;
    std::string screen = "both";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (arg == "--screen" && i + 1 < argc)
            screen = argv[++i];
        else
            return usage();
    }
    if (runs < 1 || runs > kMaxRuns || (screen != "pitch" && screen != "spectrum" && screen != "both"))
        return usage();
    test::PrivateSoundServer server;
    if (!bench::startVirtualMicrophone(server))
        return 2;
    QApplication application(argc, argv);
    test::TempFolder folder;
    std::filesystem::current_path(folder.path(""));

    constexpr double kTargetMs = 120;
    bool ok = true;
    if (screen != "spectrum")
        ok = report("pitch", measurePitch(server, runs), kTargetMs) && ok;
    if (screen != "pitch")
        ok = report("spectrum", measureSpectrum(server, runs), kTargetMs) && ok;
    return ok ? 0 : 1;
}
