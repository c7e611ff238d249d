// Speed of the statistics over a folder of recordings: 200 twenty-second
// voices analysed into the statistics table and the long-term store, on
// one worker and on two (each file from a fresh analysis state, rows taken
// in folder order while the caller polls as the window does). Wall time
// counts, since the work runs on the workers.
#include "audio/SyntheticVoice.h"
#include "audio/WavWriter.h"
#include "media/DatabaseStatistics.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

using namespace tiravel;

constexpr int kFiles = 200;
constexpr int kDistinctVoices = 10;

// The folder of 200 voices, written once for every benchmark of the run.
class VoiceFolder {
public:
    VoiceFolder()
        : folder_(std::filesystem::temp_directory_path() / "tiravel-bench-statistics")
    {
        std::filesystem::create_directories(folder_);
        std::vector<std::vector<std::int16_t>> voices;
        for (int v = 0; v < kDistinctVoices; ++v) {
            VoiceSpec spec;
            spec.seconds = 20.0;
            spec.f0Hz = 100.0 + 25.0 * v;
            spec.jitter = 0.002 * v;
            spec.shimmer = 0.01 * v;
            spec.noiseLevel = 0.005 * v;
            spec.leadingSilenceSeconds = 0.2;
            spec.seed = static_cast<std::uint32_t>(v + 1);
            voices.push_back(synthesizeVoice(spec));
        }
        for (int i = 0; i < kFiles; ++i) {
            char name[40];
            std::snprintf(name, sizeof name, "BN%03d_%04d%c%02d.wav", i, 1100 + i % 12, i % 2 != 0 ? 'F' : 'H',
                20 + i % 60);
            const std::filesystem::path path = folder_ / name;
            ok_ = ok_ && writeWav16Mono(path.string(), voices[static_cast<std::size_t>(i % kDistinctVoices)], 22050);
            paths_.push_back(path.string());
        }
    }
    ~VoiceFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    bool ok() const { return ok_; }
    const std::vector<std::string>& paths() const { return paths_; }

private:
    std::filesystem::path folder_;
    std::vector<std::string> paths_;
    bool ok_ = true;
};

const VoiceFolder& voiceFolder()
{
    static const VoiceFolder folder;
    return folder;
}

void BM_StatisticsOfFolder(benchmark::State& run)
{
    const VoiceFolder& folder = voiceFolder();
    if (!folder.ok()) {
        run.SkipWithError("cannot write the voices");
        return;
    }
    auto store = std::make_unique<LongTermSpectra>();
    for (auto _ : run) {
        StatisticsTable table;
        table.reset(Language::French, std::vector<std::string>(folder.paths().size()));
        store->clear();
        FolderStatistics statistics(static_cast<int>(run.range(0)));
        statistics.start(folder.paths());
        while (statistics.running()) {
            statistics.takeFinished([&](int index, const RecordingAnalysis& r) {
                fillStatisticsRow(table.rows[static_cast<std::size_t>(index)], r.statistics);
                store->add(r.longTerm, false);
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        benchmark::DoNotOptimize(table.rows.back()[StatColumn::Noise]);
    }
    run.counters["files"] = kFiles;
}
BENCHMARK(BM_StatisticsOfFolder)->Arg(1)->Arg(2)->ArgName("jobs")->Iterations(1)->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
