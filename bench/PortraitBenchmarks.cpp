// Speed of the phase portrait of the evaluation screen's "Indicateurs" tab
// in a 480 x 300 box: the portrait of 1000 rated frames (mode 2, target a
// median of 2 ms) and the vibrato spectrum of a sung vowel over the same
// frames (mode 4, one contour transform). Runs on the offscreen platform.
#include "SilentServices.h"
#include "evaluation/spectrum/LiveIndicators.h"
#include "evaluation/spectrum/PhasePortrait.h"
#include "evaluation/spectrum/ui/IndicatorPanel.h"
#include "evaluation/spectrum/ui/TFormSpectrumRT.h"
#include "shell/app/Program.h"
#include "shell/ProgramState.h"
#include "shell/ui/PaintBox.h"

#include <QTabBar>

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>

namespace {

using namespace tiravel;

constexpr int kBoxWidth = 480;
constexpr int kBoxHeight = 300;

// The program with its spectrum screen showing the gauges; the portrait box
// is then given the benchmark's size.
struct Screen : SilentProgram {
    Screen()
    {
        program.createWindows();
        window().resize(1280, 860);
        window().UpdateOptions();
        window().FormResize();
        window().TabIndicators().setCurrentIndex(kTabIndicators);
        window().indicatorPanel().PaintIndicator->setBoxSize(kBoxWidth, kBoxHeight);
    }
    TFormSpectrumRT& window() { return program.spectrumRT(); }

};

std::unique_ptr<Screen> theScreen;

// 1000 rated frames of a 10-second voice: a 5 Hz vibrato of 3 % around
// 200 Hz, every 50th frame unvoiced, so the points fall in every band.
void rateVibratoVoice(AnalysisState& a)
{
    a.soundLength = 220500;
    a.selectionLength = 1000;
    a.f0SmoothCount = 25;
    for (std::size_t i = 1; i <= 1000; ++i) {
        const double t = static_cast<double>(i) / 100;
        a.selectionF0[i] = i % 50 == 0 ? 0 : 200 * (1 + 0.03 * std::sin(2 * std::numbers::pi * 5 * t));
    }
}

// Argument: the mode (2 portrait, 4 vibrato spectrum).
void BM_DrawPhasePortraitThousandFrames(benchmark::State& run)
{
    Screen& s = *theScreen;
    if (s.window().indicatorPanel().PaintIndicator->image().size() != QSize(kBoxWidth, kBoxHeight)) {
        run.SkipWithError("the portrait box is not 480 x 300");
        return;
    }
    rateVibratoVoice(s.state.analysis());
    const auto mode = static_cast<std::int32_t>(run.range(0));
    for (auto _ : run) {
        s.window().DrawPhasePortrait(mode);
        benchmark::ClobberMemory();
    }
    run.counters["points"] = static_cast<double>(s.window().phasePortrait().pointCount());
}
BENCHMARK(BM_DrawPhasePortraitThousandFrames)
    ->Arg(kPortraitRatedSpan)
    ->Arg(kPortraitSinging)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv, [] {
        enterBenchmarkFolder("tiravel-portrait-bench");
        theScreen = std::make_unique<Screen>();
    }, [] { theScreen.reset(); });
}
