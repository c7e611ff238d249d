// Speed of the reference sounds of the media library: all of them, as the
// build makes them (without writing the files), the recordings of the
// demonstration database, and one second of a sustained vowel through the
// voice synthesizer.
#include "media/DemoDatabase.h"
#include "media/ReferenceSounds.h"
#include "media/VoiceSynthesizer.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tiravel;

void AllReferenceSounds(benchmark::State& state)
{
    std::size_t samples = 0;
    for (auto _ : state) {
        for (const std::string& file : referenceSoundFiles())
            samples += makeReferenceSound(file).size();
    }
    state.counters["seconds of sound"] = benchmark::Counter(static_cast<double>(samples) / kSynthesisRate,
        benchmark::Counter::kAvgIterations);
}
BENCHMARK(AllReferenceSounds)->Unit(benchmark::kMillisecond);

void AllDemoRecordings(benchmark::State& state)
{
    std::size_t samples = 0;
    for (auto _ : state) {
        for (const DemoRecording& recording : demoRecordings())
            samples += synthesize(demoTake(recording)).size();
    }
    state.counters["seconds of sound"] = benchmark::Counter(static_cast<double>(samples) / kSynthesisRate,
        benchmark::Counter::kAvgIterations);
}
BENCHMARK(AllDemoRecordings)->Unit(benchmark::kMillisecond);

void OneSecondOfVowel(benchmark::State& state)
{
    Take take;
    take.speaker = speakerPreset(SpeakerKind::Man);
    take.phones = {Phone {"a", 1.0}};
    take.voice.breath = 0.2;
    for (auto _ : state)
        benchmark::DoNotOptimize(synthesize(take));
}
BENCHMARK(OneSecondOfVowel)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
