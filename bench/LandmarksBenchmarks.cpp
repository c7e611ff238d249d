// Speed of the landmark tool: one live buffer through the dispatcher with
// both measures on (spectrum, F0, the two histograms and their squares),
// which must stay far below the 46 ms of a buffer, and the analysis of a
// 20-second voice file for the usual F0 and the range. Runs on the
// offscreen platform.
#include "SilentServices.h"
#include "audio/SyntheticVoice.h"
#include "audio/WavWriter.h"
#include "evaluation/spectrum/SoundFileState.h"
#include "evaluation/ui/TFormReperes.h"
#include "shell/app/Program.h"
#include "shell/LiveDispatcher.h"
#include "shell/ProgramState.h"

#include <QDialog>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace tiravel;

// The program with the landmark tool opened at its design size.
struct Landmarks : SilentProgram {
    Landmarks()
    {
        program.createWindows();
        program.openTool(WindowId::Reperes, kModeReperes, Preparation::Options);
        window().resize(1280, 800);
        window().FormResize();
        window().TimerRepaintTimer();
    }
    TFormReperes& window() { return program.reperes(); }

};

std::unique_ptr<Landmarks> theTool;

// One 50 ms buffer (1103 samples) of a 220 Hz voice, both measures on.
void BM_LandmarkLiveBuffer(benchmark::State& run)
{
    Landmarks& tool = *theTool;
    tool.window().sbAllRazClick();
    tool.window().sbF0().setChecked(true);
    tool.window().sbRange().setChecked(true);
    std::vector<std::int16_t> samples(1103);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double phase = 2 * 3.141592653589793 * 220 * static_cast<double>(i) / 22050;
        samples[i] = static_cast<std::int16_t>(std::lround(6000 * (std::sin(phase) + 0.5 * std::sin(2 * phase))));
    }
    LiveDispatcher& dispatcher = tool.program.analysisEngine().dispatcher();
    for (auto _ : run) {
        dispatcher.LiveAudioRecorder1Data(samples.data(), 1103 * 2);
        benchmark::ClobberMemory();
    }
    tool.window().sbF0().setChecked(false);
    tool.window().sbRange().setChecked(false);
}
BENCHMARK(BM_LandmarkLiveBuffer)->Unit(benchmark::kMicrosecond);

// A 20-second voice read from its file and analysed for both measures.
void BM_LandmarkFileAnalysis(benchmark::State& run)
{
    Landmarks& tool = *theTool;
    VoiceSpec spec;
    spec.f0Hz = 180;
    spec.seconds = 20;
    spec.vibratoHz = 4;
    spec.vibratoDepth = 0.03;
    const std::filesystem::path file = std::filesystem::current_path() / "voix-20s.wav";
    if (!writeWav16Mono(file.string(), synthesizeVoice(spec), 22050)) {
        run.SkipWithError("the voice file cannot be written");
        return;
    }
    tool.program.soundFiles().currentSoundPath = file.string();
    for (auto _ : run) {
        tool.window().UpdateF0AndHistoFromFile(3);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LandmarkFileAnalysis)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv, [] {
        enterBenchmarkFolder("tiravel-landmarks-bench");
        theTool = std::make_unique<Landmarks>();
    }, [] { theTool.reset(); });
}
