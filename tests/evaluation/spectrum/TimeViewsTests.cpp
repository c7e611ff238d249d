// The numbers behind the power, waveform and instantaneous-spectrum views
// of the spectrum screen's bottom panel, without a display.
#include "analysis/PeakTools.h"
#include "evaluation/spectrum/InstantSpectrum.h"
#include "evaluation/spectrum/PowerView.h"
#include "evaluation/spectrum/WaveformScale.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tiravel {
namespace {

using test::namedBy;

// One energy above the syllable threshold and one below it, as the cases below require.
constexpr double kLoud = 0.05;
constexpr double kQuiet = 0.001;

// --- Syllable count ---------------------------------------------------------------------

struct SyllableCase {
    const char* name;
    std::vector<double> energies; // frameEnergy[1..]
    // Counting starts at start and stops before end. frameCount is the number of stored frames,
    // and no frame past it is read.
    FrameIndex start;
    FrameIndex end;
    std::int32_t frameCount;
    std::int32_t expected;
};

class SyllableCountTest : public testing::TestWithParam<SyllableCase> {};

TEST_P(SyllableCountTest, CountsOneForEachLoudRunAndItsPause)
{
    const SyllableCase& c = GetParam();
    // The state holds whole frame tables, so it is allocated instead of placed on the stack.
    auto state = std::make_unique<AnalysisState>();
    // Energies are stored from frame 1 on; frame 0 is left at zero.
    for (std::size_t i = 0; i < c.energies.size(); ++i)
        state->frameEnergy[i + 1] = c.energies[i];
    EXPECT_EQ(syllableCount(state->frameEnergy, c.start, c.end, c.frameCount), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Spans, SyllableCountTest,
    testing::Values(
        SyllableCase {"TwoLoudRunsFromALoudFrame", {kLoud, kLoud, kQuiet, kQuiet, kLoud, kLoud, kQuiet}, 1, 8, 7, 2},
        // A span that starts quiet counts one more than its loud runs.
        SyllableCase {"StartsInAQuietFrame", {kQuiet, kLoud, kLoud, kQuiet, kLoud}, 1, 6, 5, 3},
        SyllableCase {"AllQuietCountsOne", {kQuiet, kQuiet, kQuiet}, 1, 4, 3, 1},
        // A frame exactly at the threshold is quiet, and the count ends.
        SyllableCase {"ThresholdFrameIsQuiet", {kSyllableEnergy, kLoud, kSyllableEnergy, kLoud}, 1, 5, 4, 3},
        SyllableCase {"EndFrameIsNotCounted", {kLoud, kQuiet, kLoud}, 1, 3, 3, 1},
        // Frames past the stored ones are never read.
        SyllableCase {"StopsAtTheStoredFrames", {kLoud, kQuiet, kLoud, kQuiet, kLoud}, 1, 50, 3, 2},
        SyllableCase {"EmptySpan", {kLoud, kQuiet}, 2, 2, 2, 0}),
    namedBy([](const SyllableCase& c) { return std::string(c.name); }));

TEST(SyllableRateTest, DividesTheCountByTheSpanDurationInEitherDirection)
{
    auto state = std::make_unique<AnalysisState>();
    // 22050 samples over 1000 frames puts frames 22 samples apart once the 22.05 is cut down.
    state->soundLength = 22050; // frames 22 samples apart
    state->energyFrameCount = 1000;
    for (std::size_t i = 1; i <= 1000; ++i)
        state->frameEnergy[i] = (i / 100) % 2 == 0 ? kLoud : kQuiet; // 100 loud, 100 quiet, ...
    const auto rate = syllableRate(*state, 100, 500);
    ASSERT_TRUE(rate);
    // Frames 100..499: loud from 200, 400; quiet at the start: 1 + 2 runs.
    EXPECT_DOUBLE_EQ(*rate, 3 / (400.0 * 22 / 22050));
    const auto reversed = syllableRate(*state, 500, 100);
    ASSERT_TRUE(reversed);
    EXPECT_DOUBLE_EQ(*reversed, *rate);
    // An empty span has no duration, so no rate is given.
    EXPECT_FALSE(syllableRate(*state, 300, 300));
}

TEST(SyllableRateTest, LiveFramesAreOneBufferLong)
{
    auto state = std::make_unique<AnalysisState>();
    state->soundLength = 0;
    state->energyFrameCount = 100;
    // A sound length of 0 means live input, where every frame is a 1024-sample buffer.
    EXPECT_EQ(samplesPerFrame(*state), 1024);
    state->soundLength = 5000; // a very short sound: the shortest frame step
    EXPECT_EQ(samplesPerFrame(*state), 10);
}

// --- Power levels --------------------------------------------------------------------------

struct PowerCase {
    const char* name;
    std::int32_t highLimitBin;
    std::vector<std::pair<int, double>> bins;
    bool hasLevels;
    double lowMagnitude;
    double totalMagnitude;
};

class FramePowerTest : public testing::TestWithParam<PowerCase> {};

TEST_P(FramePowerTest, SplitsTheRowAtTheHighLimitBin)
{
    const PowerCase& c = GetParam();
    auto state = std::make_unique<AnalysisState>();
    // Bins below the limit form the low band. Bin 59 counts as low and bin 60 does not. The total
    // covers every bin from 1 up.
    state->highLimitBin = c.highLimitBin;
    const FrameIndex row = 7;
    for (const auto& [bin, value] : c.bins)
        state->energyTable[row][static_cast<std::size_t>(bin)] = value;
    // Bin 0 is set to 99; since neither expected sum includes 99, neither band may read it.
    state->energyTable[row][0] = 99; // the frame's energyTotal, not a bin
    const std::optional<FramePower> power = framePower(*state, row);
    // No levels are given when the low band sums to zero, even if the high band has energy.
    ASSERT_EQ(power.has_value(), c.hasLevels);
    if (!power)
        return;
    EXPECT_DOUBLE_EQ(power->lowDb, toDecibel(c.lowMagnitude));
    EXPECT_DOUBLE_EQ(power->totalDb, toDecibel(c.totalMagnitude));
}

INSTANTIATE_TEST_SUITE_P(Rows, FramePowerTest,
    testing::Values(PowerCase {"BothBands", 60, {{10, 0.5}, {100, 0.25}, {512, 0.25}}, true, 0.5, 1.0},
        PowerCase {"LastLowBin", 60, {{59, 0.1}, {60, 0.3}}, true, 0.1, 0.4},
        PowerCase {"OnlyHighBandHasNoLevels", 60, {{60, 0.3}, {200, 0.3}}, false, 0, 0},
        PowerCase {"HigherLimitMovesTheSplit", 100, {{60, 0.3}, {100, 0.1}}, true, 0.3, 0.4},
        PowerCase {"SilentRow", 60, {}, false, 0, 0}),
    namedBy([](const PowerCase& c) { return std::string(c.name); }));

TEST(PowerAxisTest, RunsFrom30DbAtTheBottomTo120AtTheTop)
{
    // With a 92-row panel there is one decibel per row: the row is 1 + (120 - dB), so 75 dB lands
    // on row 46.
    EXPECT_EQ(powerRow(30, 92), 91);
    EXPECT_EQ(powerRow(120, 92), 1);
    EXPECT_EQ(powerRow(75, 92), 46);
    // Frames over the width, and back from a pointer position.
    EXPECT_EQ(powerFrameX(0, 402, 100), 0);
    EXPECT_EQ(powerFrameX(50, 402, 100), 200);
    EXPECT_EQ(powerFrameOfX(200, 402, 100), 50);
    EXPECT_EQ(powerFrameOfX(-30, 402, 100), 0);
    EXPECT_EQ(powerFrameOfX(5000, 402, 100), 99);
    EXPECT_EQ(powerFrameOfX(10, 402, 0), 0);
}

TEST(SubharmonicMarkTest, GrowsWithTheIndexUpToTwentyPixels)
{
    auto state = std::make_unique<AnalysisState>();
    state->energyFrameCount = 100;
    state->frameSubharmonic[10] = 0.1;
    state->frameSubharmonic[20] = 3.0;
    state->frameSubharmonic[30] = 0.01; // not above the floor
    state->frameSubharmonic[200] = 0.5; // past the stored frames
    const auto small = subharmonicMark(*state, 10, 500);
    ASSERT_TRUE(small);
    // The mark's x is frame * width / count: 10 * 500 / 100 = 50.
    EXPECT_EQ(small->x, 50);
    EXPECT_EQ(small->radius, 6);
    const auto large = subharmonicMark(*state, 20, 500);
    ASSERT_TRUE(large);
    // A large index is held to a radius of 20 pixels.
    EXPECT_EQ(large->radius, 20);
    EXPECT_FALSE(subharmonicMark(*state, 30, 500));
    // Frames past energyFrameCount, and frame 0, give no mark.
    EXPECT_FALSE(subharmonicMark(*state, 200, 500));
    EXPECT_FALSE(subharmonicMark(*state, 0, 500));
}

// --- Waveform -----------------------------------------------------------------------------

struct SpanCase {
    const char* name;
    SampleIndex start;
    SampleIndex end;
    std::int32_t soundLength;
    WaveSpan expected;
};

class WaveformSpanTest : public testing::TestWithParam<SpanCase> {};

TEST_P(WaveformSpanTest, ShowsTheSelectionOrTheWholeSound)
{
    const SpanCase& c = GetParam();
    // The ends are put in order. A span of at least 100 samples is kept as it is; a shorter one,
    // or none, shows the whole sound. A sound shorter than 100 samples is still shown as samples
    // 1..100.
    const WaveSpan span = waveformSpan(c.start, c.end, c.soundLength);
    EXPECT_EQ(span.first, c.expected.first);
    EXPECT_EQ(span.last, c.expected.last);
}

INSTANTIATE_TEST_SUITE_P(Selections, WaveformSpanTest,
    testing::Values(SpanCase {"Ordered", 100, 5000, 22050, {100, 5000}},
        SpanCase {"DraggedLeftwards", 5000, 100, 22050, {100, 5000}},
        SpanCase {"HundredSamplesAreKept", 300, 400, 22050, {300, 400}},
        SpanCase {"FewerThanHundredGiveTheWholeSound", 300, 399, 22050, {1, 22050}},
        SpanCase {"NoSelection", 0, 0, 22050, {1, 22050}},
        SpanCase {"ShortSoundGivesHundredSamples", 10, 20, 40, {1, 100}}),
    namedBy([](const SpanCase& c) { return std::string(c.name); }));

TEST(WaveformBoundsTest, BoundsNotIncreasingFallBackToTenEitherSide)
{
    const AmplitudeBounds kept = usableBounds({-5, 5});
    EXPECT_EQ(kept.lower, -5);
    EXPECT_EQ(kept.upper, 5);
    for (const AmplitudeBounds wrong : {AmplitudeBounds {5, -5}, AmplitudeBounds {3, 3}}) {
        const AmplitudeBounds used = usableBounds(wrong);
        EXPECT_EQ(used.lower, -10);
        EXPECT_EQ(used.upper, 10);
    }
    // The geometry draws with the usable bounds: 0 is in the middle row.
    const WaveformGeometry geometry({0, 1000}, {4, -4}, 1002, 101);
    EXPECT_EQ(geometry.y(0), 50);
    EXPECT_EQ(geometry.y(10), 0);
    EXPECT_EQ(geometry.y(-400), 100); // clamped to the panel
    EXPECT_EQ(geometry.x(500), 501);
    EXPECT_DOUBLE_EQ(geometry.samplesBetween(300, 100), 200);
}

struct ScaleCase {
    std::int32_t position;
    double range;
    double step;
};

class AmplitudeScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(AmplitudeScaleTest, SensitivityDividesTheStartScalesAndRoundsThemUp)
{
    const AmplitudeScale scale = amplitudeScaleAt(GetParam().position);
    EXPECT_EQ(scale.range, GetParam().range);
    EXPECT_EQ(scale.step, GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(Positions, AmplitudeScaleTest,
    testing::Values(ScaleCase {0, 40, 5}, ScaleCase {1, 20, 5}, ScaleCase {2, 10, 2}, ScaleCase {3, 5, 1},
        ScaleCase {5, 5, 1}),
    namedBy([](const ScaleCase& c) { return "Position" + std::to_string(c.position); }));

TEST(AmplitudeScaleTest, LaddersEndAtTheirLargestRung)
{
    // A value already on a rung is kept, and anything above it moves to the next rung: 1000.5
    // becomes 2000 and 41 becomes 50.
    EXPECT_EQ(roundUpRange(1000), 1000);
    EXPECT_EQ(roundUpRange(1000.5), 2000);
    EXPECT_EQ(roundUpRange(41), 50);
    EXPECT_EQ(roundUpStep(200), 200);
    EXPECT_EQ(roundUpStep(201), 500);
    EXPECT_EQ(roundUpStep(3), 5);
}

TEST(WaveformMeasurementTest, GivesTheSpanInMsAndItsInverse)
{
    // 220.5 samples at 22050 Hz is 10 ms, whose inverse is 100 Hz. A 1 Hz result is padded with a
    // space to keep the width. A zero span gives an empty text.
    EXPECT_EQ(measurementText(220.5, 22050), "10.00 ms, 100Hz");
    EXPECT_EQ(measurementText(22050, 22050), "1000.00 ms,  1Hz");
    EXPECT_EQ(measurementText(0, 22050), "");
}

// --- Instantaneous spectrum ----------------------------------------------------------------

struct FftScaleCase {
    std::int32_t item;
    std::int32_t bins;
    std::int32_t gridHz;
    std::int32_t gridLines; // on a 640-pixel panel
};

class InstantSpectrumScaleTest : public testing::TestWithParam<FftScaleCase> {};

TEST_P(InstantSpectrumScaleTest, BinsAndGridFollowTheMaximumFrequency)
{
    const FftScaleCase& c = GetParam();
    const double binWidth = 22050.0 / 1024;
    const InstantSpectrumScale scale(c.item, 640, 240, binWidth);
    EXPECT_EQ(scale.bins(), c.bins);
    EXPECT_EQ(scale.gridStepHz(), c.gridHz);
    EXPECT_EQ(scale.xOfBin(c.bins), 640);
    // Item 0 covers 512 bins of 21.53 Hz, that is 11025 Hz, giving 11 lines at 1000 Hz. Each later
    // item halves the bins, so item 3 covers about 1378 Hz and gets 6 lines at 200 Hz.
    EXPECT_EQ(scale.gridLineCount(640, 22050), c.gridLines);
}

INSTANTIATE_TEST_SUITE_P(ComboItems, InstantSpectrumScaleTest,
    testing::Values(
        // 0..11025 Hz: the last line is below half the sample rate.
        FftScaleCase {0, 512, 1000, 11}, FftScaleCase {1, 256, 1000, 5}, FftScaleCase {2, 128, 500, 5},
        FftScaleCase {3, 64, 200, 6}, FftScaleCase {4, 32, 100, 6}),
    namedBy([](const FftScaleCase& c) { return "Item" + std::to_string(c.item); }));

TEST(InstantSpectrumScaleTest, LevelsAreLogarithmicOver120Units)
{
    const InstantSpectrumScale scale(0, 512, 120, 22050.0 / 1024);
    // Rows fit -10 ln v on a panel of 120: a magnitude of 1 is row 0, and e^-6 is row 60.
    EXPECT_EQ(scale.y(1.0), 0);
    EXPECT_EQ(scale.y(std::exp(-6.0)), 60);   // 10 ln v = -60
    EXPECT_EQ(scale.y(std::exp(-11.0)), 110);
    // Zero and tiny magnitudes sit on the floor of 0.00001, never below it.
    EXPECT_EQ(scale.y(0), scale.y(0.00001));
    EXPECT_EQ(scale.y(-1), scale.y(0.00001));
    // 10 ln 0.00001 is about -115, so the floor sits on row 115. Zero and negative magnitudes are
    // raised to that floor.
    EXPECT_EQ(scale.y(0.00001), 120 - 5);
}

TEST(InstantSpectrumFrameTest, AStoredFrameBecomesTheCurrentOne)
{
    auto state = std::make_unique<AnalysisState>();
    state->energyTable[0][0] = 42; // the current frame's energyTotal stays
    for (std::size_t k = 1; k <= 512; ++k) {
        state->energyTable[12][k] = 0.001 * static_cast<double>(k);
        state->energyTable[0][k] = 9;
        state->spectrum[k] = 9;
    }
    // Bins 1..512 of stored row 12 are copied into row 0 and into the spectrum. Bin 0, the current
    // energyTotal, stays as it was.
    makeFrameCurrent(*state, 12);
    for (std::size_t k : {1u, 50u, 512u}) {
        EXPECT_EQ(state->energyTable[0][k], 0.001 * static_cast<double>(k));
        EXPECT_EQ(state->spectrum[k], 0.001 * static_cast<double>(k));
    }
    EXPECT_EQ(state->energyTable[0][0], 42);

    // The live frame is already current; frames past the table are ignored.
    state->energyTable[0][5] = 7;
    makeFrameCurrent(*state, 0);
    // Frame 0 is already the current one, and 1001 is past the table, so neither call changes row
    // 0.
    makeFrameCurrent(*state, 1001);
    EXPECT_EQ(state->energyTable[0][5], 7);
}

TEST(InstantSpectrumFrameTest, TheLiveFrameShowsItsF0OnlyWhenVoiced)
{
    auto state = std::make_unique<AnalysisState>();
    state->frameF0[3] = 180;
    state->frameEnergy[3] = 0.4;
    // A stored frame reports its own F0 and energy.
    EXPECT_EQ(frameF0Of(*state, 3).hz, 180);
    EXPECT_EQ(frameF0Of(*state, 3).energy, 0.4);
    state->localF0 = 150; // what the search gives without a peak
    state->localEnergy = 0;
    state->bandEnergy = 0;
    state->energyTotal = 0.3;
    // With local and band energy both zero, the live frame reports 0 Hz even though localF0 holds
    // 150.
    EXPECT_EQ(frameF0Of(*state, 0).hz, 0);
    state->localF0 = 220;
    state->localEnergy = 0.05;
    state->bandEnergy = 0.1;
    EXPECT_EQ(frameF0Of(*state, 0).hz, 220);
    // Once voiced, the live frame reports localF0 together with energyTotal as its energy.
    EXPECT_EQ(frameF0Of(*state, 0).energy, 0.3);
}

TEST(InstantSpectrumPeakTest, NoiseRatioIsTheLowestNeighbourAgainstThePeak)
{
    auto state = std::make_unique<AnalysisState>();
    for (std::size_t k = 0; k < 513; ++k)
        state->spectrum[k] = 0.1;
    state->spectrum[50] = 1.0;
    state->spectrum[47] = 0.01; // within three bins
    state->spectrum[46] = 0.0001; // beyond them
    // The lowest neighbour within three bins of bin 50 is 0.01 at bin 47, and 20 log10(0.01 / 1)
    // is -40 dB. Bin 46, four bins away, is not read.
    EXPECT_NEAR(peakNoiseRatioDb(*state, 50), -40, 1e-9);
    // At the ends of the spectrum only bins 1..512 are read.
    state->spectrum[512] = 0.2;
    // At bin 512 only lower neighbours exist, so the lowest of them, 0.1, is set against the peak
    // of 0.2.
    EXPECT_NEAR(peakNoiseRatioDb(*state, 512), 20 * std::log10(0.1 / 0.2), 1e-9);
    state->spectrum[1] = 0;
    // A peak of zero gives 0 dB.
    EXPECT_EQ(peakNoiseRatioDb(*state, 1), 0);
}

TEST(InstantSpectrumPeakTest, ReferenceSumsTwentyBinsClampedToTheSpectrum)
{
    auto state = std::make_unique<AnalysisState>();
    // Only the average spectrum in the current slot, 2, is read.
    state->averageSlot = 2;
    for (std::size_t k = 0; k < 513; ++k)
        state->averageSpectrum[2][k] = static_cast<double>(k);
    // Bins 91..110 hold 91..110, which add up to 2010, or 20 * 100.5.
    EXPECT_DOUBLE_EQ(referenceMagnitude(*state, 100), 20 * 100.5); // bins 91..110
    // Bins below 1 repeat bin 1: 9 bins 1..9 stand for -8..0, then 1..11.
    EXPECT_DOUBLE_EQ(referenceMagnitude(*state, 1), 9 * 1 + (11 * 12) / 2.0);
}

} // namespace
} // namespace tiravel
