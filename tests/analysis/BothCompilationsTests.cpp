// Whole analyses on both compilations of the engine's vectorised loops: the
// AVX2 one the processor gets and the baseline one forced for the test. The
// voice measures (one and two threads, the cepstral peak prominence end to
// end) and the indicators' frame spectra must be the same bits.
#include "analysis/LoadedSoundAnalysis.h"
#include "analysis/VoiceMeasures.h"
#include "audio/SyntheticVoice.h"
#include "audio/VoiceSweep.h"
#include "support/BaselineInstructions.h"
#include "support/TestNames.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace tiravel {
namespace {

using test::BaselineInstructions;
using test::FreshEngine;
using test::sameBits;

// True when runVectorisedWide runs its AVX2 version on the calling thread.
bool wideVersionRuns()
{
    bool wide = false;
    // runVectorisedWide calls the lambda with a lanes argument whose type carries a constant
    // value, which is true only in the AVX2 version.
    runVectorisedWide([&](auto lanes) __attribute__((always_inline)) { wide = decltype(lanes)::value; });
    return wide;
}

TEST(BaselineInstructions, ForceTheBaselineOnEveryThreadUntilTheLastGuardEnds)
{
    // Kept so that, once the guards end, the choice is shown to be the processor's again, which is
    // false on a processor without AVX2.
    const bool processorChoice = wideVersionRuns();
    {
        const BaselineInstructions baseline;
        EXPECT_FALSE(wideVersionRuns());
        bool onAnotherThread = true;
        // The thread is joined before the check, so its result is already written.
        std::thread([&] { onAnotherThread = wideVersionRuns(); }).join();
        EXPECT_FALSE(onAnotherThread) << "a thread started under the guard";
        {
            const BaselineInstructions nested;
        }
        // The inner guard has ended, yet the outer one still forces the baseline.
        EXPECT_FALSE(wideVersionRuns()) << "after a nested guard";
    }
    EXPECT_EQ(wideVersionRuns(), processorChoice);
}

struct VoiceCase {
    std::string name;
    VoiceSpec spec;
    bool voiced; // every voice measure has a value
};

VoiceSpec voice(double f0Hz, double jitter, double shimmer, double snrDb)
{
    VoiceSpec spec;
    spec.f0Hz = f0Hz;
    // 1.5 seconds, starting with 0.3 seconds of silence.
    spec.seconds = 1.5;
    spec.leadingSilenceSeconds = 0.3;
    spec.jitter = jitter;
    spec.shimmer = shimmer;
    spec.harmonicAmplitudes.clear();
    // Harmonics with amplitude 1/h go up to 5000 Hz: 45 of them at 110 Hz (45 × 110 = 4950), 22 at
    // 220 Hz and 12 at 400 Hz.
    for (int h = 1; h * f0Hz <= 5000; ++h)
        spec.harmonicAmplitudes.push_back(1.0 / h);
    spec.noiseLevel = noiseLevelForSnr(spec.harmonicAmplitudes, snrDb);
    return spec;
}

VoiceSpec breathOnly()
{
    VoiceSpec spec;
    spec.seconds = 1.0;
    // With no harmonics only noise is left, which is why this case expects no measure to have a
    // value.
    spec.harmonicAmplitudes.clear();
    spec.noiseLevel = 0.2;
    return spec;
}

VoiceSpec withVibrato(VoiceSpec spec)
{
    spec.vibratoHz = 5.5;
    spec.vibratoDepth = 0.03;
    return spec;
}

std::vector<VoiceCase> voices()
{
    return {
        {"man110HzClean", voice(110, 0, 0, 60), true},
        {"woman220HzJitterShimmerAndNoise", voice(220, 0.02, 0.08, 20), true},
        {"child400HzVibratoAndNoise", withVibrato(voice(400, 0.005, 0.03, 10)), true},
        {"breathOnly", breathOnly(), false},
    };
}

class BothCompilations : public testing::TestWithParam<VoiceCase> {
protected:
    void SetUp() override
    {
        // Without AVX2 both runs would use the same version and prove nothing; the voice is built
        // once per case.
        if (!wideVersionRuns())
            GTEST_SKIP() << "the processor has no AVX2: the engine has one version only";
        samples_ = synthesizeVoice(GetParam().spec);
    }

    std::vector<std::int16_t> samples_;
};

void expectSameMeasures(const VoiceMeasures& got, const VoiceMeasures& expected, const char* run)
{
    EXPECT_TRUE(sameBits(got.meanF0, expected.meanF0)) << run << ": " << got.meanF0 << " " << expected.meanF0;
    EXPECT_TRUE(sameBits(got.jitterLocal, expected.jitterLocal)) << run;
    EXPECT_TRUE(sameBits(got.shimmerLocal, expected.shimmerLocal)) << run;
    EXPECT_TRUE(sameBits(got.shimmerLocalDb, expected.shimmerLocalDb)) << run;
    EXPECT_TRUE(sameBits(got.hnr, expected.hnr)) << run << ": " << got.hnr << " " << expected.hnr;
    EXPECT_TRUE(sameBits(got.cpps, expected.cpps)) << run << ": " << got.cpps << " " << expected.cpps;
}

VoiceMeasures measured(const std::vector<std::int16_t>& samples, VoiceMeasurer::Threads threads)
{
    const std::vector<double> x(samples.begin(), samples.end());
    VoiceMeasurer measurer(threads);
    return measurer.measure(x.data(), static_cast<std::int64_t>(x.size()), 22050);
}

TEST_P(BothCompilations, GiveTheSameVoiceMeasuresOnOneAndTwoThreads)
{
    // The AVX2 run on one thread is the reference for the three other runs.
    const VoiceMeasures avx2 = measured(samples_, VoiceMeasurer::Threads::One);
    if (GetParam().voiced) {
        for (const double value : {avx2.meanF0, avx2.jitterLocal, avx2.shimmerLocal, avx2.hnr, avx2.cpps})
            ASSERT_FALSE(std::isnan(value)) << "a voiced case must measure every value";
    }
    expectSameMeasures(measured(samples_, VoiceMeasurer::Threads::Two), avx2, "AVX2, two threads");
    // The guard lives to the end of the test, so both runs below use the baseline.
    const BaselineInstructions baseline;
    expectSameMeasures(measured(samples_, VoiceMeasurer::Threads::One), avx2, "baseline, one thread");
    expectSameMeasures(measured(samples_, VoiceMeasurer::Threads::Two), avx2, "baseline, two threads");
}

// The sound placed as a loaded file is, then analysed with its frame table.
void analyse(FreshEngine& e, const std::vector<std::int16_t>& samples)
{
    // The buffer starts at index 1 and samples are divided by 500, so a sample of 1000 becomes
    // 2.0.
    for (std::size_t i = 0; i < samples.size(); ++i)
        e.state.soundBuffer[i + 1] = samples[i] / 500.0;
    e.state.soundLength = static_cast<std::int32_t>(samples.size());
    NoProgress progress;
    analyseLoadedSound(e.engine, progress);
}

// The first bin where two spectra differ in any bit, or -1.
int firstDifference(const SpectrumRow& a, const SpectrumRow& b)
{
    for (int k = 0; k < kSpectrumBins; ++k) {
        if (!sameBits(a[k], b[k]))
            return k;
    }
    return -1;
}

TEST_P(BothCompilations, GiveTheSameIndicatorFramesAndIndicators)
{
    FreshEngine avx2;
    analyse(avx2, samples_);
    FreshEngine baseline;
    {
        const BaselineInstructions forced;
        analyse(baseline, samples_);
    }
    const AnalysisState& a = avx2.state;
    const AnalysisState& b = baseline.state;
    ASSERT_EQ(a.energyFrameCount, b.energyFrameCount);
    // Over 100 frames, so the comparison covers a real stretch of voice.
    ASSERT_GT(a.energyFrameCount, 100);
    // The energy table is compared from frame 0, while the per-frame indicators below start at
    // frame 1.
    for (int frame = 0; frame <= a.energyFrameCount; ++frame)
        ASSERT_EQ(firstDifference(a.energyTable[frame], b.energyTable[frame]), -1) << "frame " << frame;
    for (int frame = 1; frame <= a.energyFrameCount; ++frame) {
        ASSERT_TRUE(sameBits(a.frameF0[frame], b.frameF0[frame])) << "frame " << frame;
        ASSERT_TRUE(sameBits(a.frameNoiseRatio[frame], b.frameNoiseRatio[frame])) << "frame " << frame;
        ASSERT_TRUE(sameBits(a.frameHarmonicPoverty[frame], b.frameHarmonicPoverty[frame])) << "frame " << frame;
    }
    EXPECT_TRUE(sameBits(a.attackAlteration, b.attackAlteration));
    EXPECT_TRUE(sameBits(a.pitchInstability, b.pitchInstability));
    EXPECT_TRUE(sameBits(a.amplitudeInstability, b.amplitudeInstability));
    EXPECT_TRUE(sameBits(a.noiseSignalRatio, b.noiseSignalRatio));
    EXPECT_TRUE(sameBits(a.harmonicPoverty, b.harmonicPoverty));
}

// Each case is named after its name field.
INSTANTIATE_TEST_SUITE_P(Voices, BothCompilations, testing::ValuesIn(voices()),
    test::namedBy([](const VoiceCase& c) { return c.name; }));

} // namespace
} // namespace tiravel
