// Speed of the real-time spectrum screen on a 1600 x 450 spectrogram: one
// live buffer (both columns, F0 mark, grid and the live indicator trace),
// which must stay far below the 46 ms of a buffer, the redraw of 1000
// stored frames, and one live instantaneous spectrum on a 1600 x 450 bottom
// panel (target: median at most 2 ms). Runs on the offscreen platform.
#include "SilentServices.h"
#include "evaluation/spectrum/LiveIndicators.h"
#include "evaluation/spectrum/ui/SpectrumButtonPanel.h"
#include "evaluation/spectrum/ui/TFormSpectrumRT.h"
#include "shell/app/Program.h"
#include "shell/ProgramState.h"
#include "shell/ui/PaintBox.h"

#include <QComboBox>
#include <QDialog>
#include <QTabBar>

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace {

using namespace tiravel;

// The top spectrogram that the benchmarks draw into, and a window about the
// size that lays it out so.
constexpr int kPanelWidth = 1600;
constexpr int kPanelHeight = 450;
constexpr int kWindowWidth = 1648;
constexpr int kWindowHeight = 1062;

// The program with its spectrum screen opened at the benchmark's size. The
// window's layout depends on the machine (its fonts size the controls), so
// the top spectrogram is then given its size directly.
struct Screen : SilentProgram {
    Screen()
    {
        program.createWindows();
        window().resize(kWindowWidth, kWindowHeight);
        window().UpdateOptions();
        window().FormResize();
        window().PaintEnergyTop().setBoxSize(kPanelWidth, kPanelHeight);
    }
    TFormSpectrumRT& window() { return program.spectrumRT(); }
    AnalysisState& analysis() { return state.analysis(); }
    bool panelIsBenchmarkSize() { return window().PaintEnergyTop().image().size() == QSize(kPanelWidth, kPanelHeight); }
    void setMaxFrequencyItem(int item)
    {
        window().buttons().ComboFreq->setCurrentIndex(item);
        window().ComboFreqChange();
    }
};

// A voiced spectrum: harmonics of 220 Hz falling off over a noise floor.
void fillVoiceSpectrum(FixedArray<double, kSpectrumBins>& row, double gain)
{
    for (int k = 0; k < kSpectrumBins; ++k) {
        const double hz = k * 22050.0 / 1024;
        const double harmonic = std::fmod(hz, 220.0);
        const double nearHarmonic = std::min(harmonic, 220.0 - harmonic) < 15 ? 1.0 : 0.0;
        row[static_cast<std::size_t>(k)] = gain * (0.0004 + nearHarmonic * 0.05 * std::exp(-hz / 1500));
    }
}

// Made in main, after the application object, and gone before it.
std::unique_ptr<Screen> theScreen;

Screen& screen()
{
    return *theScreen;
}

// Argument: the ComboFreq item (2 = 0..2500 Hz, 0 = 0..10000 Hz, about 465 bins).
void BM_DrawEnergyRealTime(benchmark::State& run)
{
    Screen& s = screen();
    if (!s.panelIsBenchmarkSize()) {
        run.SkipWithError("the top spectrogram is not 1600 x 450");
        return;
    }
    s.setMaxFrequencyItem(static_cast<int>(run.range(0)));
    s.window().TabIndicators().setCurrentIndex(kTabPitchCurve);
    AnalysisState& a = s.analysis();
    fillVoiceSpectrum(a.energyTable[0], 1.0);
    a.localF0 = 220;
    a.localDb = 70;
    a.oldDb = 68;
    a.bandEnergy = 0.1;
    a.localEnergy = 0.05;
    a.f0SmoothCount = 25;
    for (std::size_t i = 0; i < 25; ++i)
        a.oldF0s[i] = 218 + static_cast<double>(i % 5);
    for (auto _ : run) {
        s.window().DrawEnergyRealTime();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawEnergyRealTime)->Arg(2)->Arg(0)->Unit(benchmark::kMicrosecond);

// Argument: the ComboFreq item, as above.
void BM_DrawEnergyTableThousandFrames(benchmark::State& run)
{
    Screen& s = screen();
    if (!s.panelIsBenchmarkSize()) {
        run.SkipWithError("the top spectrogram is not 1600 x 450");
        return;
    }
    s.setMaxFrequencyItem(static_cast<int>(run.range(0)));
    s.window().TabIndicators().setCurrentIndex(0);
    AnalysisState& a = s.analysis();
    a.energyFrameCount = 1000;
    a.soundLength = 220500;
    a.markerFrames[0] = 100;
    a.markerFrames[1] = 130;
    a.markerFrames[2] = 230;
    for (int i = 0; i <= 1000; ++i)
        fillVoiceSpectrum(a.energyTable[static_cast<std::size_t>(i)], 0.5 + (i % 7) * 0.1);
    for (auto _ : run) {
        s.window().DrawEnergyTable(1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawEnergyTableThousandFrames)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);

// One live instantaneous spectrum (every fifth buffer on the "Frequentiel"
// tab): a voice's 512 bins with their peaks labelled, thresholds, F0 bar and
// grid. Argument: the ComboFreq item (0 = 512 bins, the most peaks; 2 = 128).
void BM_DrawFFTLive(benchmark::State& run)
{
    Screen& s = screen();
    s.setMaxFrequencyItem(static_cast<int>(run.range(0)));
    s.window().TabIndicators().setCurrentIndex(kTabFrequency);
    s.window().PaintEnergyBottom().setBoxSize(kPanelWidth, kPanelHeight);
    if (s.window().PaintEnergyBottom().image().size() != QSize(kPanelWidth, kPanelHeight)) {
        run.SkipWithError("the bottom panel is not 1600 x 450");
        return;
    }
    AnalysisState& a = s.analysis();
    fillVoiceSpectrum(a.energyTable[0], 1.0);
    for (std::size_t k = 0; k < kSpectrumBins; ++k)
        a.spectrum[k] = a.energyTable[0][k];
    a.localF0 = 220;
    a.localEnergy = 0.05;
    a.bandEnergy = 0.1;
    a.energyTotal = 2.0;
    for (auto _ : run) {
        s.window().DrawFFT(0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawFFTLive)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The program works in a folder of its own: the screen writes its files there.
    return runOffscreenBenchmarks(argc, argv, [] {
        enterBenchmarkFolder("tiravel-spectrum-bench");
        theScreen = std::make_unique<Screen>();
    }, [] { theScreen.reset(); });
}
