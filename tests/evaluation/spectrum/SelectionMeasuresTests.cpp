// The expert readouts' engine side: which samples a selection of frames
// covers, that a selection is measured on its own samples, and the text.
#include "analysis/VoiceMeasures.h"
#include "audio/SyntheticVoice.h"
#include "evaluation/spectrum/SelectionMeasures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tiravel {
namespace {

// Two vowels one after the other in soundBuffer[1..], as a loaded file is.
std::unique_ptr<AnalysisState> twoVowels()
{
    auto state = std::make_unique<AnalysisState>();
    VoiceSpec first;
    first.f0Hz = 150;
    first.seconds = 2.0;
    VoiceSpec second = first;
    second.f0Hz = 300;
    std::vector<std::int16_t> samples = synthesizeVoice(first);
    const std::vector<std::int16_t> tail = synthesizeVoice(second);
    samples.insert(samples.end(), tail.begin(), tail.end());
    // Index 0 is left alone because samples start at 1. Dividing by 500 turns 16-bit values into
    // sound units.
    for (std::size_t i = 0; i < samples.size(); ++i)
        state->soundBuffer[i + 1] = samples[i] / 500.0;
    state->soundLength = static_cast<std::int32_t>(samples.size());
    return state;
}

TEST(SelectionMeasures, FramesCoverTheirSamples)
{
    // Frame k starts at sample 88·k and covers a window of 1024 samples, as the expectations below
    // trace.
    auto state = twoVowels();  // 88200 samples: frames every 88 samples
    // Frame 1000 would end at 88000 + 1024 = 89024, past sample 88200, so the span runs from 88 to
    // the last sample.
    const SampleSpan all = samplesOfFrames(*state, 1, 1000);
    EXPECT_EQ(all.first, 88);
    EXPECT_EQ(all.count, 88200 - 88 + 1) << "the last frame's window is cut at the end of the sound";
    // Frames 500..600 run from 44000 to the end of frame 600's window at 600·88 + 1024, which is
    // 100·88 + 1024 samples.
    const SampleSpan some = samplesOfFrames(*state, 600, 500);
    EXPECT_EQ(some.first, 500 * 88) << "frames in either order";
    EXPECT_EQ(some.count, 100 * 88 + 1024);
    state->soundLength = 0;
    EXPECT_EQ(samplesOfFrames(*state, 1, 10).count, 0);
}

TEST(SelectionMeasures, EachHalfIsMeasuredOnItsOwnSamples)
{
    auto state = twoVowels();
    VoiceMeasurer measurer;
    // Frame 480 ends by 480·88 + 1024 = 43264 and frame 520 starts at 45760, so each selection
    // lies inside one 44100-sample vowel.
    const VoiceMeasures low = measureSelection(*state, measurer, 10, 480);
    const VoiceMeasures high = measureSelection(*state, measurer, 520, 980);
    EXPECT_NEAR(low.meanF0, 150, 0.5);
    EXPECT_NEAR(high.meanF0, 300, 1.0);
    EXPECT_LT(high.jitterLocal, 0.1);
    state->soundLength = 0;
    // With no samples no pitch is found, and meanF0 comes back as NaN.
    EXPECT_TRUE(std::isnan(measureSelection(*state, measurer, 10, 480).meanF0));
}

TEST(SelectionMeasures, ReadoutNamesEachMeasureWithItsUnit)
{
    VoiceMeasures m;
    m.meanF0 = 210.04;
    m.jitterLocal = 0.523;
    m.shimmerLocal = 3.1;
    m.shimmerLocalDb = 0.271;
    m.hnr = 20.06;
    // meanF0 and hnr show one decimal, jitter and shimmer show two, shimmer's dB value follows in
    // brackets, and a measure left unset reads ---.
    EXPECT_EQ(measuresReadoutText(m),
        "meanF0 210.0 Hz\njitterLocal 0.52 %\nshimmerLocal 3.10 % (0.27 dB)\nhnr 20.1 dB\ncpps --- dB");
    EXPECT_EQ(measuresReadoutText(VoiceMeasures{}),
        "meanF0 --- Hz\njitterLocal --- %\nshimmerLocal --- %\nhnr --- dB\ncpps --- dB");
}

} // namespace
} // namespace tiravel
