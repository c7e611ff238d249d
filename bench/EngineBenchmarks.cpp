// Speed of the analysis engine: one live buffer, one spectrum, the whole
// analysis of a 20-second voice file as the headless analyser runs it, the
// standard voice measures of a 20-second voice (each alone and all five),
// the set-up of a fresh analysis state, and one sinc interpolation.
#include "analysis/AnalysisEngine.h"
#include "analysis/BracketedMedian.h"
#include "analysis/CosineTransform.h"
#include "analysis/RealFourierPlan.h"
#include "analysis/SincInterpolation.h"
#include "analysis/VectorLog.h"
#include "analysis/VoiceMeasures.h"
#include "audio/SyntheticVoice.h"
#include "audio/WavWriter.h"
#include "evaluation/spectrum/HeadlessAnalysis.h"
#include "shell/LiveDispatcher.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

namespace {

using namespace tiravel;

struct Engine {
    Engine()
        : state(std::make_unique<AnalysisState>())
        , engine(*state)
    {
        engine.FormCreate();
    }
    std::unique_ptr<AnalysisState> state;
    AnalysisEngine engine;
};

std::vector<std::int16_t> voice(double seconds)
{
    VoiceSpec spec;
    spec.seconds = seconds;
    spec.vibratoHz = 5;
    spec.vibratoDepth = 0.01;
    spec.jitter = 0.003;
    spec.noiseLevel = 0.01;
    return synthesizeVoice(spec);
}

void BM_LiveBufferSpectrumMode(benchmark::State& run)
{
    Engine e;
    e.state->toolMode = kModeSpectrumRT;
    LiveDispatcher dispatcher(e.engine);
    const std::vector<std::int16_t> samples = voice(0.05);
    const auto bytes = static_cast<std::uint32_t>(2 * 1103);
    for (auto _ : run) {
        dispatcher.LiveAudioRecorder1Data(samples.data(), bytes);
        benchmark::DoNotOptimize(e.state->localF0);
    }
}
BENCHMARK(BM_LiveBufferSpectrumMode);

void BM_ComputeFFT(benchmark::State& run)
{
    Engine e;
    const std::vector<std::int16_t> samples = voice(0.1);
    for (std::size_t i = 0; i < samples.size(); ++i)
        e.state->soundBuffer[i] = samples[i] / 50.0;
    for (auto _ : run) {
        e.engine.ComputeFFT(0);
        benchmark::DoNotOptimize(e.state->energyTotal);
    }
}
BENCHMARK(BM_ComputeFFT);

// The 1000 frames of a 20-second voice one after the other, as a file's
// analysis reads them (time per frame).
void BM_ComputeFFTAcrossAVoice(benchmark::State& run)
{
    Engine e;
    const std::vector<std::int16_t> samples = voice(20.0);
    for (std::size_t i = 0; i < samples.size(); ++i)
        e.state->soundBuffer[i + 1] = samples[i] / 500.0;
    const auto step = static_cast<std::int32_t>(samples.size() / 1000);
    for (auto _ : run) {
        for (std::int32_t k = 1; k <= 1000; ++k)
            e.engine.ComputeFFT(k * step);
        benchmark::DoNotOptimize(e.state->energyTotal);
    }
    run.SetItemsProcessed(run.iterations() * 1000);
}
BENCHMARK(BM_ComputeFFTAcrossAVoice)->Unit(benchmark::kMillisecond);

void BM_AnalyseTwentySecondFile(benchmark::State& run)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "tiravel-bench-20s.wav";
    if (!writeWav16Mono(file.string(), voice(20.0), 22050)) {
        run.SkipWithError("cannot write the test file");
        return;
    }
    auto state = std::make_unique<AnalysisState>();
    StderrErrorReporter errors;
    for (auto _ : run) {
        FileAnalysis result = analyseSoundFile(*state, file.string(), false, errors);
        benchmark::DoNotOptimize(result.indicators.noiseSignalRatio);
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_AnalyseTwentySecondFile)->Unit(benchmark::kMillisecond);

std::vector<double> voiceSamples(double seconds)
{
    const std::vector<std::int16_t> samples = voice(seconds);
    return std::vector<double>(samples.begin(), samples.end());
}

// The five measures (meanF0, jitter and shimmer on the same pulses, hnr,
// cpps) of a 20-second voice, with buffers already grown by a first call,
// on one thread (argument 1) or with the cepstrum on a second (2). Time is
// the wall time, CPU that of the whole process, both threads included.
void BM_VoiceMeasuresTwentySeconds(benchmark::State& run)
{
    const std::vector<double> x = voiceSamples(20.0);
    VoiceMeasurer measurer(run.range(0) == 2 ? VoiceMeasurer::Threads::Two : VoiceMeasurer::Threads::One);
    const auto n = static_cast<std::int64_t>(x.size());
    measurer.measure(x.data(), n, 22050);
    for (auto _ : run) {
        VoiceMeasures m = measurer.measure(x.data(), n, 22050);
        benchmark::DoNotOptimize(m.cpps);
    }
}
BENCHMARK(BM_VoiceMeasuresTwentySeconds)->Arg(1)->Arg(2)->MeasureProcessCPUTime()->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Each part of the measures alone on the same voice: 0 the pitch (meanF0),
// 1 the pitch and the glottal pulses (jitter, shimmer), 2 the harmonicity,
// 3 the cepstral peak prominence, 4 the pitch and the harmonicity together
// on one pass of lagged products, as the measures run them.
void BM_VoiceMeasurePartTwentySeconds(benchmark::State& run)
{
    const std::vector<double> x = voiceSamples(20.0);
    const auto n = static_cast<std::int64_t>(x.size());
    CrossCorrelationPitch pitch;
    CrossCorrelationPitch harmonicity;
    GlottalPulses pulses;
    CepstralPeakProminence cepstrum;
    for (auto _ : run) {
        switch (run.range(0)) {
        case 0:
            pitch.analyse(x.data(), n, 22050, VoiceMeasurer::pitchSettings());
            benchmark::DoNotOptimize(pitch.meanF0());
            break;
        case 1:
            pitch.analyse(x.data(), n, 22050, VoiceMeasurer::pitchSettings());
            pulses.find(x.data(), n, 22050, pitch);
            benchmark::DoNotOptimize(jitterLocal(pulses.times(), PerturbationSettings{}));
            break;
        case 2:
            pitch.analyse(x.data(), n, 22050, VoiceMeasurer::harmonicitySettings(22050));
            benchmark::DoNotOptimize(pitch.best(0).strength);
            break;
        case 3:
            benchmark::DoNotOptimize(cepstrum.measure(x.data(), n, 22050));
            break;
        default:
            CrossCorrelationPitch::analyseTogether(pitch, VoiceMeasurer::pitchSettings(), harmonicity,
                VoiceMeasurer::harmonicitySettings(22050), x.data(), n, 22050);
            benchmark::DoNotOptimize(harmonicity.best(0).strength);
        }
    }
}
BENCHMARK(BM_VoiceMeasurePartTwentySeconds)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// A fresh analysis state, as each file of the analyser gets one.
void BM_FreshAnalysisState(benchmark::State& run)
{
    for (auto _ : run) {
        auto state = std::make_unique<AnalysisState>();
        benchmark::DoNotOptimize(state->soundBuffer.data());
    }
}
BENCHMARK(BM_FreshAnalysisState)->Unit(benchmark::kMicrosecond);

// One sinc interpolation of a correlation over lags -290..290, near lag
// 110, at the depth of the pitch's refinement (70) and of the
// harmonicity's (700, cut to the 180 lags the curve holds beyond x): the
// call that Brent's search makes for every candidate of every frame.
void BM_SincInterpolation(benchmark::State& run)
{
    std::vector<double> r(581);
    for (std::size_t i = 0; i < r.size(); ++i) {
        const double lag = static_cast<double>(i) - 290.0;
        r[i] = std::cos(0.0513 * lag) * std::exp(-0.002 * std::fabs(lag));
    }
    const auto depth = static_cast<int>(run.range(0));
    double x = 400.123;
    for (auto _ : run) {
        benchmark::DoNotOptimize(interpolateSinc(r.data(), 0, 580, x, depth));
        x = x < 401.0 ? x + 0.0137 : 400.123;
    }
}
BENCHMARK(BM_SincInterpolation)->Arg(70)->Arg(700)->Unit(benchmark::kNanosecond);

// The cepstral peak prominence's building blocks, each on data of the
// sizes it runs on: a 1024-point power spectrum of a windowed frame (10000
// per 20 s), a 512-point cosine transform, the logarithms of 513 values,
// the medians of 256 slopes drifting from frame to frame, and the
// anti-aliasing filter's 2^19-point transform and its inverse.
std::vector<double> frameOfVoice(std::size_t n)
{
    const std::vector<double> x = voiceSamples(0.2);
    return std::vector<double>(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
}

void BM_PowerSpectrum1024(benchmark::State& run)
{
    const std::vector<double> frame = frameOfVoice(1024);
    std::vector<double> power(513);
    RealFourierPlan plan;
    plan.prepare(1024);
    for (auto _ : run) {
        plan.powerSpectrum(frame.data(), power.data());
        benchmark::DoNotOptimize(power.data());
    }
}
BENCHMARK(BM_PowerSpectrum1024)->Unit(benchmark::kMicrosecond);

void BM_CosineTransform512(benchmark::State& run)
{
    const std::vector<double> spectrum = frameOfVoice(513);
    std::vector<double> y(513);
    CosineTransform cosine;
    cosine.prepare(512);
    for (auto _ : run) {
        cosine.transform(spectrum.data(), y.data());
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(BM_CosineTransform512)->Unit(benchmark::kMicrosecond);

void BM_NaturalLogs513(benchmark::State& run)
{
    std::vector<double> x = frameOfVoice(513);
    for (double& v : x)
        v = v * v + 1e-300;
    std::vector<double> y(513);
    for (auto _ : run) {
        naturalLogs(x.data(), y.data(), x.size());
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(BM_NaturalLogs513)->Unit(benchmark::kMicrosecond);

// 64 arrays of 256 values (a drifting centre plus a fixed spread), the
// median of each in turn, as the trend lines of successive frames ask.
void BM_BracketedMedian256(benchmark::State& run)
{
    constexpr std::size_t arrays = 64, count = 256;
    std::vector<double> values(arrays * count), work(count);
    for (std::size_t a = 0; a < arrays; ++a) {
        for (std::size_t i = 0; i < count; ++i) {
            const double spread = std::sin(static_cast<double>(i * 7919 % count) * 1.7) * 5.0;
            values[a * count + i] = 0.01 * static_cast<double>(a) + spread;
        }
    }
    BracketedMedian median;
    for (auto _ : run) {
        for (std::size_t a = 0; a < arrays; ++a) {
            std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(a * count), count, work.begin());
            benchmark::DoNotOptimize(median(work.data(), count));
        }
    }
    run.SetItemsProcessed(static_cast<std::int64_t>(run.iterations() * arrays));
}
BENCHMARK(BM_BracketedMedian256)->Unit(benchmark::kMicrosecond);

void BM_FilterTransform(benchmark::State& run)
{
    constexpr std::size_t n = std::size_t {1} << 19;
    const std::vector<double> x = voiceSamples(20.0);
    std::vector<double> buffer(n);
    RealFourierPlan plan;
    plan.prepare(n);
    for (auto _ : run) {
        std::copy_n(x.begin(), std::min(x.size(), n), buffer.begin());
        plan.forward(buffer.data());
        plan.inverse(buffer.data());
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_FilterTransform)->Unit(benchmark::kMillisecond);

// The lagged products of the pitch's frames over a 20-second voice: windows
// of 292 samples, lags 0..292, a window every 73 samples, as the pitch at a
// 75 Hz floor asks for them at 22050 Hz.
void BM_LaggedProductSumsTwentySeconds(benchmark::State& run)
{
    const std::vector<double> x = voiceSamples(20.0);
    const int length = 292, maxLag = 292;
    std::vector<std::int64_t> starts;
    for (std::int64_t s = 0; s + length + maxLag <= static_cast<std::int64_t>(x.size()); s += 73)
        starts.push_back(s);
    LaggedProductSums products;
    std::vector<double> sums(maxLag + 1);
    for (auto _ : run) {
        products.prepare(x.data(), length, maxLag, starts.data(), starts.size());
        for (std::int64_t start : starts)
            products.sumsAt(start, sums.data());
        benchmark::DoNotOptimize(sums.data());
    }
}
BENCHMARK(BM_LaggedProductSumsTwentySeconds)->Unit(benchmark::kMillisecond);

// One search for the maximum of the sinc interpolation at the curve's peak
// near lag 122 (BM_SincInterpolation's curve), at the pitch's depth (70)
// and the harmonicity's (700): each step of Brent's search waits for the
// one before, so this is the latency of the interpolation, not its
// throughput.
void BM_ImproveMaximumSinc(benchmark::State& run)
{
    std::vector<double> r(581);
    for (std::size_t i = 0; i < r.size(); ++i) {
        const double lag = static_cast<double>(i) - 290.0;
        r[i] = std::cos(0.0513 * lag) * std::exp(-0.002 * std::fabs(lag));
    }
    const auto depth = static_cast<int>(run.range(0));
    for (auto _ : run) {
        double x = 0;
        benchmark::DoNotOptimize(improveMaximumSinc(r.data(), 0, 580, 412, depth, x));
    }
}
BENCHMARK(BM_ImproveMaximumSinc)->Arg(70)->Arg(700)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
