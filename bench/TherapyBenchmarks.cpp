// Speed of the breath and articulation exercises at a window of 1280 x 800:
// one live buffer of each (the dispatcher's analysis and the window's
// drawing), which must stay under 2 ms, and one step of an animation (the
// next picture decoded and drawn into its panel), under 10 ms. Runs on the
// offscreen platform; the animation is the one the build generated.
#include "SilentServices.h"
#include "platform/ffmpeg/FfmpegMediaPlayer.h"
#include "shell/LiveDispatcher.h"
#include "shell/app/Program.h"
#include "shell/ProgramState.h"
#include "shell/ui/PaintBox.h"
#include "therapy/ui/AnimationPanel.h"
#include "therapy/ui/TFormArticulation.h"
#include "therapy/ui/TFormSouffle.h"

#include <QDialog>
#include <QLayout>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace tiravel;

// The program with one exercise laid out at 1280 x 800.
struct Exercise : SilentProgram {
    explicit Exercise(std::uint8_t toolMode)
    {
        program.createWindows();
        state.analysis().toolMode = toolMode;
        // A fricative-like buffer: a 220 Hz voice with a noisy high band.
        std::uint32_t seed = 12345;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            const double noise = static_cast<double>(seed >> 16) / 32768.0 - 1.0;
            samples[i] = static_cast<std::int16_t>(std::lround(3000 * std::sin(6.2831853 * 220 * i / 22050) + 2000 * noise));
        }
    }
    void layOut(QWidget& window)
    {
        window.resize(1280, 800);
        window.layout()->activate();
    }
    void buffer() { program.analysisEngine().dispatcher().LiveAudioRecorder1Data(samples.data(), 1103 * 2); }

    std::vector<std::int16_t> samples = std::vector<std::int16_t>(1103);
};

// One spectrogram column of the breath exercise (the fifth buffer of each
// group of five, with its spectrum).
void BM_BreathLiveColumn(benchmark::State& bench)
{
    Exercise exercise(kModeSouffle);
    TFormSouffle& souffle = exercise.program.souffle();
    exercise.layOut(souffle);
    souffle.PaintSpectrum().syncImageSize();
    souffle.sbAllRazClick();
    int columns = 0;
    for (auto _ : bench) {
        exercise.state.analysis().bufferCounter = 4;
        exercise.buffer();
        if (++columns == 60) { // the sweep reached the right edge: start again
            bench.PauseTiming();
            souffle.sbAllRazClick();
            columns = 0;
            bench.ResumeTiming();
        }
    }
    bench.counters["width"] = souffle.PaintSpectrum().image().width();
    bench.counters["height"] = souffle.PaintSpectrum().image().height();
}
BENCHMARK(BM_BreathLiveColumn)->Unit(benchmark::kMicrosecond);

// One live buffer of the articulation oscilloscope: the trigger and the
// whole plot with the live trace and the model.
void BM_ArticulationLiveBuffer(benchmark::State& bench)
{
    Exercise exercise(kModeArticulation);
    TFormArticulation& window = exercise.program.articulation();
    exercise.layOut(window);
    window.Draw2d().syncImageSize();
    exercise.buffer();
    window.RadioSwitchClick(); // a model on screen too
    for (auto _ : bench)
        exercise.buffer();
    bench.counters["width"] = window.Draw2d().image().width();
    bench.counters["height"] = window.Draw2d().image().height();
}
BENCHMARK(BM_ArticulationLiveBuffer)->Unit(benchmark::kMicrosecond);

// One step of the large breath animation: the next picture decoded and drawn.
void BM_AnimationStep(benchmark::State& bench)
{
    const std::string file = std::string(TIRAVEL_DATA_FOLDER) + "/video/charavoile_hd.AVI";
    FfmpegMediaPlayer player;
    if (!player.open(file)) {
        bench.SkipWithError(("cannot open " + file + ": " + player.errorText()).c_str());
        return;
    }
    QWidget parent;
    PaintBox panel(&parent, "AnimateAvi");
    panel.setBoxSize(640, 364);
    for (auto _ : bench) {
        if (!player.step()) {
            bench.PauseTiming();
            player.open(file);
            bench.ResumeTiming();
            continue;
        }
        drawAnimationFrame(panel, player);
    }
    bench.counters["frame_width"] = player.frame().width;
}
BENCHMARK(BM_AnimationStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
