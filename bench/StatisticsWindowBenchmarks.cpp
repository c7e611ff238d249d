// "Calculer tout" through the media library window: 200 synthetic voices of
// 2 to 20 seconds analysed by the statistics page as a therapist runs it
// (the library shown on the offscreen platform, its "Statistiques" tab
// opened, the button clicked, the event loop run until the caption comes
// back), against the same folder analysed by the engine alone. Reported:
// wall time, the CPU time of the whole process and of the interface thread,
// the largest gap between two turns of the event loop (the longest wait of a
// 10 ms timer: how long the window could not answer), the most work the
// interface thread did within one such wait, and the progress captions seen,
// which must rise to the end. On a machine shared with other work the wall
// time and the gaps follow the scheduler; the CPU times compare the window
// with the engine whatever the load.
#include "SilentServices.h"
#include "audio/WavWriter.h"
#include "media/DatabaseStatistics.h"
#include "media/DemoDatabase.h"
#include "media/SoundLibrary.h"
#include "media/StatisticsTable.h"
#include "media/ui/StatisticsPage.h"
#include "media/ui/TFormSoundBiblio.h"
#include "shell/app/Program.h"
#include "shell/ProgramState.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tiravel;
namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

constexpr int kFiles = 200;
constexpr double kShortestSeconds = 2;
constexpr double kLongestSeconds = 20;
constexpr int kProbeMs = 10;
constexpr auto kRunLimit = std::chrono::minutes(10);
// The statistics tabs shown during a run.
constexpr int kTabTable = 0;
constexpr int kTabIndicators = 3;

double seconds(SteadyClock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double cpuSeconds(clockid_t clock)
{
    timespec t {};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The installation: a data folder whose "stats" folder holds 200 voices of
// the demonstration database, each stretched to its own length between 2
// and 20 seconds and named by the recording convention. The voices take
// minutes to make on a busy machine, so they are kept in the temporary
// folder and made again only when a file is missing; delete the folder to
// make them afresh.
class Installation {
public:
    Installation()
        : root_(fs::temp_directory_path() / "tiravel-statistics-window-bench")
    {
        const std::vector<DemoRecording>& demo = demoRecordings();
        for (int i = 0; i < kFiles; ++i) {
            recordings_.push_back(demo[static_cast<std::size_t>(i) % demo.size()]);
            recordings_.back().number = i + 1;
            paths_.push_back((statsFolder() / demoFileName(recordings_.back())).string());
        }
        for (const char* sub : {"html", "html_en", "html_sp", "video", "piano", "mediatheque", "mes patients",
                 "my patients", "mis pacientes", "reference", "stats", "database"})
            fs::create_directories(root_ / "div_tiravel" / sub);
        if (!complete())
            makeVoices();
        for (const std::string& path : paths_) {
            std::error_code error;
            const auto bytes = fs::file_size(path, error);
            ok_ = ok_ && !error;
            if (!error)
                audioSeconds_ += static_cast<double>(bytes - 44) / 2 / kSynthesisRate;
        }
    }
    const fs::path& root() const { return root_; }
    fs::path statsFolder() const { return root_ / "div_tiravel" / "stats"; }
    // In folder order.
    const std::vector<std::string>& paths() const { return paths_; }
    bool ok() const { return ok_; }
    double audioSeconds() const { return audioSeconds_; }
    // 0 when the voices of an earlier run were taken.
    double synthesisSeconds() const { return synthesisSeconds_; }

private:
    // Exactly the 200 voices, and the mark written once they all were.
    bool complete() const
    {
        std::error_code error;
        if (!fs::exists(root_ / kCompleteMark, error))
            return false;
        std::size_t wavs = 0;
        for (const auto& entry : fs::directory_iterator(statsFolder(), error))
            wavs += entry.path().extension() == ".wav" ? 1 : 0;
        return wavs == paths_.size()
            && std::all_of(paths_.begin(), paths_.end(), [](const std::string& path) { return fs::exists(path); });
    }

    // On every core: they are more than two thousand seconds of sound.
    void makeVoices()
    {
        const auto started = SteadyClock::now();
        fs::remove(root_ / kCompleteMark);
        for (const auto& entry : fs::directory_iterator(statsFolder()))
            fs::remove(entry.path());
        std::vector<char> written(kFiles);
        std::atomic<int> next {0};
        const auto make = [&] {
            for (int i = next++; i < kFiles; i = next++) {
                const auto k = static_cast<std::size_t>(i);
                written[k] = writeWav16Mono(paths_[k], synthesize(stretched(recordings_[k], i)), kSynthesisRate);
            }
        };
        std::vector<std::thread> workers;
        for (int j = 0; j < FolderStatistics::defaultJobs(); ++j)
            workers.emplace_back(make);
        for (std::thread& worker : workers)
            worker.join();
        if (std::all_of(written.begin(), written.end(), [](char ok) { return ok != 0; }))
            std::ofstream(root_ / kCompleteMark) << kFiles << " voices\n";
        synthesisSeconds_ = seconds(SteadyClock::now() - started);
    }

    // The recording's take, its voice held for its own length: lengths
    // spread evenly over 2..20 s, in a scattered order.
    static Take stretched(const DemoRecording& recording, int i)
    {
        const double length = kShortestSeconds + (kLongestSeconds - kShortestSeconds) * ((i * 7) % kFiles) / (kFiles - 1);
        Take take = demoTake(recording);
        const double stretch = length / phonesSeconds(take.phones);
        for (Phone& phone : take.phones)
            phone.seconds *= stretch;
        return take;
    }

    static constexpr const char* kCompleteMark = "voices-complete.txt";
    fs::path root_;
    std::vector<DemoRecording> recordings_;
    std::vector<std::string> paths_;
    double audioSeconds_ = 0;
    double synthesisSeconds_ = 0;
    bool ok_ = true;
};

// The program started in the installation folder, its sound library shown
// as the media menu shows it.
struct Library : SilentProgram {
    Library()
    {
        program.createWindows();
        program.showModal(WindowId::SoundBiblio, Preparation::Options);
        window().show();
    }
    TFormSoundBiblio& window() { return program.soundBiblio(); }
    StatisticsPage& page() { return window().TabStatistics(); }
};

// Made in main, after the application object, and gone before it.
std::unique_ptr<Installation> theInstallation;
std::unique_ptr<Library> theLibrary;

// The engine alone on the folder, for the comparison.
double engineWallSeconds = 0;
double engineCpuSeconds = 0;

// True when the captions seen are "n %" with n rising, then the resting caption.
bool progressRises(const std::vector<std::string>& captions, const std::string& resting, int& steps, int& highest)
{
    steps = 0;
    highest = -1;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        if (captions[i] == resting)
            return i + 1 == captions.size() && steps > 0;
        int percent = -1;
        char unit = 0;
        if (std::sscanf(captions[i].c_str(), "%d %c", &percent, &unit) != 2 || unit != '%' || percent <= highest)
            return false;
        highest = percent;
        ++steps;
    }
    return false;
}

// The statistics of the folder by the engine alone, polled as the engine's
// own benchmark does, on the window's number of workers.
void BM_EngineOnFolder(benchmark::State& run)
{
    const Installation& installation = *theInstallation;
    if (!installation.ok()) {
        run.SkipWithError("cannot write the voices");
        return;
    }
    auto store = std::make_unique<LongTermSpectra>();
    for (auto _ : run) {
        const auto started = SteadyClock::now();
        const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        StatisticsTable table;
        table.reset(Language::French, std::vector<std::string>(installation.paths().size()));
        store->clear();
        FolderStatistics statistics;
        statistics.start(installation.paths());
        while (statistics.running()) {
            statistics.takeFinished([&](int index, const RecordingAnalysis& r) {
                fillStatisticsRow(table.rows[static_cast<std::size_t>(index)], r.statistics);
                store->add(r.longTerm, false);
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        engineWallSeconds = seconds(SteadyClock::now() - started);
        engineCpuSeconds = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu;
        benchmark::DoNotOptimize(table.rows.back()[StatColumn::Noise]);
    }
    run.counters["files"] = kFiles;
    run.counters["audio_s"] = installation.audioSeconds();
    run.counters["jobs"] = FolderStatistics::defaultJobs();
}

// What a run through the window measured.
struct WindowRun {
    double wallSeconds = 0;
    double processCpuSeconds = 0;
    double interfaceCpuSeconds = 0;
    double largestGapMs = 0;
    double largestGapAtSeconds = 0; // when it ended, from the click
    // The most CPU time the interface thread spent between two ticks: the
    // window's own work, whatever else the machine is doing.
    double largestBusyMs = 0;
    std::vector<std::string> captions;
    bool finished = false;
};

// Clicks "Calculer tout" and turns the event loop until the run ends, a
// 10 ms timer noting the gaps between its ticks and the button's caption.
WindowRun computeAllThroughTheWindow(StatisticsPage& page)
{
    WindowRun result;
    QEventLoop loop;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(kProbeMs);
    const auto started = SteadyClock::now();
    auto lastTick = started;
    double lastTickCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double interfaceCpu = lastTickCpu;
    const double processCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    QObject::connect(&probe, &QTimer::timeout, &loop, [&] {
        const auto now = SteadyClock::now();
        const double gapMs = seconds(now - lastTick) * 1000;
        if (gapMs > result.largestGapMs) {
            result.largestGapMs = gapMs;
            result.largestGapAtSeconds = seconds(now - started);
        }
        lastTick = now;
        const double cpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        result.largestBusyMs = std::max(result.largestBusyMs, (cpu - lastTickCpu) * 1000);
        lastTickCpu = cpu;
        const std::string caption = page.sbComputeAll().text().toStdString();
        if (result.captions.empty() || result.captions.back() != caption)
            result.captions.push_back(caption);
        result.finished = !page.computing();
        if (result.finished || now - started > kRunLimit)
            loop.quit();
    });
    probe.start();
    page.sbComputeAll().click();
    loop.exec();
    result.wallSeconds = seconds(SteadyClock::now() - started);
    result.interfaceCpuSeconds = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - interfaceCpu;
    result.processCpuSeconds = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processCpu;
    return result;
}

// Every row of the table, in folder order, with its indicators computed.
bool everyRowInFolderOrder(StatisticsPage& page)
{
    const StatisticsTable& table = page.table();
    if (static_cast<int>(table.rows.size()) != kFiles || page.FileListBoxStats().count() != kFiles)
        return false;
    for (int i = 0; i < kFiles; ++i) {
        const StatisticsRow& row = table.rows[static_cast<std::size_t>(i)];
        if (row[StatColumn::File] != page.FileListBoxStats().item(i)->text().toStdString()
            || row[StatColumn::Attack].empty())
            return false;
    }
    return true;
}

// Argument: the statistics tab shown during the run (0 the table, 3 the
// indicator statistics, which are redrawn as the rows come in).
void BM_ComputeAllThroughWindow(benchmark::State& run)
{
    if (!theInstallation->ok()) {
        run.SkipWithError("cannot write the voices");
        return;
    }
    Library& library = *theLibrary;
    StatisticsPage& page = library.page();
    library.window().PageControl().setCurrentIndex(static_cast<int>(SoundTab::Statistics));
    page.PageStats().setCurrentIndex(static_cast<int>(run.range(0)));
    const std::string resting = page.sbComputeAll().text().toStdString();
    WindowRun last;
    for (auto _ : run) {
        run.PauseTiming();
        page.UpdateFileListBoxStats(); // an empty table each time
        QCoreApplication::processEvents();
        run.ResumeTiming();
        last = computeAllThroughTheWindow(page);
    }
    int steps = 0;
    int highest = -1;
    if (!last.finished)
        run.SkipWithError("the run did not end within the limit");
    else if (!everyRowInFolderOrder(page))
        run.SkipWithError("a row is missing, misplaced or empty");
    else if (!progressRises(last.captions, resting, steps, highest))
        run.SkipWithError("the progress caption did not rise to the end");
    run.counters["files"] = kFiles;
    run.counters["ui_cpu_s"] = last.interfaceCpuSeconds;
    run.counters["max_gap_ms"] = last.largestGapMs;
    run.counters["max_gap_at_s"] = last.largestGapAtSeconds;
    run.counters["max_busy_ms"] = last.largestBusyMs;
    run.counters["progress_steps"] = steps;
    run.counters["last_percent"] = highest;
    if (engineWallSeconds > 0) {
        run.counters["vs_engine_wall_%"] = (last.wallSeconds / engineWallSeconds - 1) * 100;
        run.counters["vs_engine_cpu_%"] = (last.processCpuSeconds / engineCpuSeconds - 1) * 100;
    }
}

BENCHMARK(BM_EngineOnFolder)->Iterations(1)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeAllThroughWindow)
    ->Arg(kTabTable)
    ->Arg(kTabIndicators)
    ->ArgName("tab")
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv, [] {
        theInstallation = std::make_unique<Installation>();
        std::printf("%d voices, %.0f s of sound (synthesized in %.1f s; 0: those of an earlier run)\n", kFiles,
            theInstallation->audioSeconds(), theInstallation->synthesisSeconds());
        // The program starts in its installation folder, which holds div_tiravel.
        fs::current_path(theInstallation->root());
        theLibrary = std::make_unique<Library>();
    }, [] { theLibrary.reset(); });
}
