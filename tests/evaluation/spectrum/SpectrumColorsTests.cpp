// The colours of the spectrum screen and the scales of its indicator views:
// heat palettes, level and indicator colours, formant backgrounds and
// smoothing, gauge levels and thresholds, the indicator curves' values.
#include "evaluation/spectrum/IndicatorScale.h"
#include "evaluation/spectrum/SpectrogramGeometry.h"
#include "evaluation/spectrum/SpectrumColors.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace tiravel {
namespace {

struct Rgb {
    int r, g, b;
};

void expectColor(BgrColor color, Rgb rgb)
{
    EXPECT_EQ(redOf(color), rgb.r);
    EXPECT_EQ(greenOf(color), rgb.g);
    EXPECT_EQ(blueOf(color), rgb.b);
}

struct PaletteCase {
    int level;
    Rgb dark;
    Rgb light;
    Rgb indicator;
};

// Both ends of every band of the three palettes, and levels out of range.
const PaletteCase kPaletteCases[] = {
    {-5, {0, 0, 250}, {250, 250, 250}, {75, 200, 75}},
    {0, {0, 0, 250}, {250, 250, 250}, {75, 200, 75}},
    {24, {0, 240, 10}, {10, 250, 10}, {3, 200, 3}},
    {25, {0, 250, 0}, {0, 250, 0}, {0, 200, 0}},
    {49, {240, 10, 0}, {240, 10, 0}, {192, 200, 0}},
    {50, {250, 0, 0}, {250, 0, 0}, {200, 200, 0}},
    {74, {250, 240, 0}, {250, 240, 0}, {200, 8, 0}},
    {75, {250, 250, 0}, {250, 250, 0}, {200, 0, 250}},
    {100, {250, 250, 250}, {0, 0, 0}, {0, 0, 0}},
    {130, {250, 250, 250}, {0, 0, 0}, {0, 0, 0}},
};

// The case table includes levels below 0 and above 100, and they give the same colours as 0 and
// 100, so out-of-range levels are held at the ends of every palette.
TEST(SpectrumPalettes, BandEdges)
{
    for (const PaletteCase& c : kPaletteCases) {
        // SCOPED_TRACE adds the level to any failure inside the loop, so a wrong channel can be
        // traced to its row of the table.
        SCOPED_TRACE(c.level);
        expectColor(darkPaletteColor(c.level), c.dark);
        expectColor(lightPaletteColor(c.level), c.light);
        expectColor(indicatorPaletteColor(c.level), c.indicator);
    }
}

TEST(SpectrumPalettes, ColoursAreBlueGreenRedFromTheHighByte)
{
    // The red argument lands in the low byte and blue in the high byte, so 0x11, 0x22, 0x33 packs
    // to 0x332211.
    EXPECT_EQ(bgrColor(0x11, 0x22, 0x33), 0x332211u);
    // Level 0 of the dark palette is blue 250 (0xFA), which sits in the high byte.
    EXPECT_EQ(darkPaletteColor(0), 0xFA0000u);
    // The index weights red by 729 (27 squared), green by 27 and blue by 1. The expectations fit
    // each channel being cut to tens, so 255 gives 25 in every place.
    EXPECT_EQ(colorToDbIndex(0xFFFFFF), 25u * 729 + 25 * 27 + 25);
    EXPECT_EQ(colorToDbIndex(kColorRed), 25u * 729);
    // A worked case: red 19, green 20 and blue 9 give digits 1, 2 and 0, so the index is 1 * 729 +
    // 2 * 27.
    EXPECT_EQ(colorToDbIndex(bgrColor(19, 20, 9)), 1u * 729 + 2 * 27 + 0);
    // Even the largest index, white, must fit inside the lookup table that the index is used with.
    EXPECT_LT(colorToDbIndex(0xFFFFFF), kColorToDbSize);
}

struct LevelCase {
    double gain;
    double x;
    int level;
};

// Gain positions 0 (500) and 5 (16000); 20 ln(g x) below 0.5 is level 0.
const LevelCase kLevelCases[] = {
    {500, 0.0, 0},
    {500, 0.001, 0},
    {500, 1.0 / 500, 0},
    {500, std::exp(0.49 / 20) / 500, 0},
    {500, std::exp(0.51 / 20) / 500, 1},
    {500, 0.01, 32},
    {500, 1.0, 100},
    {16000, 0.0, 0},
    {16000, 0.001, 55},
    {16000, 0.00001, 0},
    {16000, 0.0001, 9},
    {2000, 0.01, 60},
};

TEST(SpectrumLevels, LevelOfAMagnitudeAtEachGain)
{
    for (const LevelCase& c : kLevelCases) {
        SCOPED_TRACE(testing::Message() << "gain " << c.gain << " x " << c.x);
        EXPECT_EQ(spectrogramLevel(c.gain, c.x), c.level);
    }
}

// The look-up table must give the rounded logarithm's level for every
// magnitude, including those next to a level boundary.
TEST(SpectrumLevels, LevelScaleAgreesWithTheLogarithmEverywhere)
{
    for (double gain : {500.0, 1000.0, 2000.0, 4000.0, 8000.0, 16000.0}) {
        SCOPED_TRACE(gain);
        const LevelScale scale(gain);
        // The sweep grows x by 0.07 % per step from 1e-7 to 10, which is tens of thousands of
        // magnitudes at each gain.
        for (double x = 1e-7; x < 10; x *= 1.0007)
            ASSERT_EQ(scale.level(x), spectrogramLevel(gain, x)) << x;
        for (int level = 1; level <= 100; ++level) {
            // This is the magnitude where 20 ln(gain * x) equals level - 0.5, the point where the
            // rounded level changes from one value to the next.
            const double boundary = std::exp((level - 0.5) / 20) / gain;
            // The check starts one representable double below the boundary and steps up one double
            // at a time, six times. Both sides of the rounding point are compared with the direct
            // logarithm.
            for (double x = std::nextafter(boundary, 0.0), n = 0; n < 6; x = std::nextafter(x, 1.0), ++n)
                ASSERT_EQ(scale.level(x), spectrogramLevel(gain, x)) << x;
        }
        // Zero, negative and very large magnitudes must not fall outside the table: they give 0, 0
        // and 100.
        EXPECT_EQ(scale.level(0.0), 0);
        EXPECT_EQ(scale.level(-1.0), 0);
        EXPECT_EQ(scale.level(1e9), 100);
    }
    // A default-constructed scale is expected to give level 0 even for a magnitude of 1.
    EXPECT_EQ(LevelScale().level(1.0), 0);
}

TEST(SpectrumLevels, LevelZeroTakesTheBackgroundOtherwiseThePalette)
{
    const BgrColor background = 0x123456;
    // At gain 500, 500 * 0.001 = 0.5 has a negative logarithm, so the level is 0 and the given
    // background wins whatever the first flag is.
    EXPECT_EQ(levelColor(false, 0.001, 500, background), background);
    EXPECT_EQ(levelColor(true, 0.001, 500, background), background);
    // At gain 16000 the same magnitude is level 55. The first flag then picks the light palette
    // when true and the dark one when false.
    EXPECT_EQ(levelColor(false, 0.001, 16000, background), darkPaletteColor(55));
    EXPECT_EQ(levelColor(true, 0.001, 16000, background), lightPaletteColor(55));
    // 5 * 16000 is far past level 100, so the colour is the top of the palette.
    EXPECT_EQ(levelColor(false, 5.0, 16000, background), darkPaletteColor(100));
}

TEST(SpectrumLevels, IndicatorColourPutsTheThresholdAtLevelFifty)
{
    const struct {
        double x;
        int level;
    } cases[] = {{0.0, 0}, {0.0099, 0}, {0.01, 0}, {std::exp(-1.0), 30}, {1.0, 50}, {std::exp(1.0), 70}, {10.0, 96},
        {100.0, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // The levels fit 50 + 20 ln x, held to 0..100. x = e gives 70, x = 10 gives about 96, and
        // x = 0.01 falls far below 0, giving 0.
        EXPECT_EQ(indicatorLevel(c.x), c.level);
        EXPECT_EQ(indicatorColor(c.x), indicatorPaletteColor(c.level));
    }
    // At the threshold value 1 the indicator colour is the band-50 yellow.
    expectColor(indicatorColor(1.0), {200, 200, 0});
}

TEST(FormantBackground, ZonesByRowWithStrictLimits)
{
    // F1 rows 400..300, F2 300..200, F3 200..150, F4 150..100 (low limit first).
    const FormantZoneRows rows = {400, 300, 300, 200, 200, 150, 150, 100};
    const struct {
        int y;
        BgrColor color;
    } cases[] = {{401, 0xFF0000}, {400, 0xFF0000}, {399, 0xE00000}, {301, 0xE00000}, {300, 0xFF0000},
        {250, 0xD00000}, {175, 0xE02020}, {120, 0xD04040}, {100, 0xFF0000}, {20, 0xFF0000}};
    // A row equal to a zone limit is outside that zone. Row 300 closes F1 and opens F2, so it
    // takes neither zone colour and gets the plain 0xFF0000.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(formantBackground(c.y, rows), c.color);
        // With the second flag false every row gets the blue background, and with the first flag
        // true every row gets the white one, whatever the zone rows say.
        EXPECT_EQ(levelZeroColor(false, true, c.y, rows), c.color);
        EXPECT_EQ(levelZeroColor(false, false, c.y, rows), kColorBlueBackground);
        EXPECT_EQ(levelZeroColor(true, true, c.y, rows), kColorWhiteBackground);
    }
}

TEST(FormantSmoothing, SumsTwentyBinsClampedToTheSpectrum)
{
    test::FreshEngine fresh;
    // Row 3 of the energy table is filled so that bin k holds k, which makes every window sum easy
    // to work out by hand.
    auto& row = fresh.state.energyTable[3];
    for (std::size_t k = 0; k < kSpectrumBins; ++k)
        row[k] = static_cast<double>(k);
    // Bins 91..110; at the bottom bins -9..1 all read bin 1; at the top
    // 512..522 all read bin 512.
    EXPECT_DOUBLE_EQ(formantSmoothed(fresh.state, 3, 100), 2.0 * 2010 / 10);
    EXPECT_DOUBLE_EQ(formantSmoothed(fresh.state, 3, 0), 2.0 * (11 + 54) / 10);
    EXPECT_DOUBLE_EQ(formantSmoothed(fresh.state, 3, 512), 2.0 * (9 * 507 + 11 * 512) / 10);

    FixedArray<double, kSpectrumBins> smoothed;
    // The whole-row version must agree bin by bin with the single-bin version, clamped edges
    // included.
    formantSmoothedRow(row, smoothed);
    for (std::int32_t bin = 0; bin < kSpectrumBins; ++bin)
        ASSERT_DOUBLE_EQ(smoothed[static_cast<std::size_t>(bin)], formantSmoothed(fresh.state, 3, bin)) << bin;
}

TEST(IndicatorGauges, LevelsAndBarTops)
{
    const struct {
        double value;
        int level;
        int barTop; // in a 130-pixel gauge
    } cases[] = {{0.0, 0, 120}, {0.05, 0, 120}, {0.1, 0, 120}, {1.0, 5, 70}, {10.0, 9, 22}, {1000.0, 18, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Values up to 0.1 share level 0 and the lowest bar top, 120 in a gauge of 130 pixels.
        // Larger values give higher levels and smaller bar tops, down to 10 at a value of 1000.
        EXPECT_EQ(gaugeLevel(c.value), c.level);
        EXPECT_EQ(gaugeBarTop(c.value, 130), c.barTop);
    }
}

TEST(IndicatorGauges, ThresholdsRiseWithAgeOnlyWhenAskedAndAboveSixtyFive)
{
    const struct {
        bool adjusted;
        int age;
        double low, high;
    } cases[] = {{false, 70, 0.8, 1.5}, {true, 70, 0.9, 1.6}, {true, 65, 0.8, 1.5}, {true, 40, 0.8, 1.5},
        {true, 0, 0.8, 1.5}, {true, 90, 1.3, 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.adjusted << " age " << c.age);
        // The adjusted cases fit a rise of 0.02 per year above 65: age 70 adds 0.1 and age 90 adds
        // 0.5. Age 65 itself, and any age when the adjustment is off, keeps 0.8 and 1.5.
        const GaugeThresholds t = gaugeThresholds(c.adjusted, c.age);
        // Adding 0.1 to 0.8 is not exact in floating point, so the thresholds are compared with a
        // tolerance.
        EXPECT_NEAR(t.low, c.low, 1e-12);
        EXPECT_NEAR(t.high, c.high, 1e-12);
    }
}

TEST(IndicatorGauges, JudgementColourAgainstThresholds)
{
    const GaugeThresholds standard = gaugeThresholds(false, 0);
    const GaugeThresholds aged = gaugeThresholds(true, 70);
    const struct {
        double value;
        BgrColor standardColor, agedColor;
    } cases[] = {{0.0, kColorGreen, kColorGreen}, {0.8, kColorGreen, kColorGreen}, {0.85, kColorOrange, kColorGreen},
        {1.5, kColorOrange, kColorOrange}, {1.55, kColorRed, kColorOrange}, {1.7, kColorRed, kColorRed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // A value equal to a threshold takes the lower colour: 0.8 is green and 1.5 orange under
        // the standard thresholds. With the aged thresholds (0.9, 1.6) the values 0.85 and 1.55
        // each drop one colour.
        EXPECT_EQ(gaugeColor(c.value, standard), c.standardColor);
        EXPECT_EQ(gaugeColor(c.value, aged), c.agedColor);
    }
}

TEST(IndicatorCurves, RowsOnTheLogScale)
{
    // The rows fit base - 20 ln v. 10 gives 100 - 46 = 54, 0.01 gives 100 + 92 = 192, and 1000
    // gives a row above the top of the view.
    EXPECT_EQ(indicatorTraceRow(1.0, 100), 100);
    EXPECT_EQ(indicatorTraceRow(10.0, 100), 54);
    EXPECT_EQ(indicatorTraceRow(0.01, 100), 192);
    EXPECT_LT(indicatorTraceRow(1000.0, 100), 1);
}

class IndicatorCurveValues : public testing::Test {
protected:
    IndicatorCurveValues()
    {
        state.energyFrameCount = 200;
        state.f0SmoothCount = 25;
        // Frames 1..200 hold a steady voice at 200 Hz with energy 4. The noise ratio cycles 0.3,
        // 0.6, 0.0 with k % 3, and the harmonic poverty stays at 2.5. f0SmoothCount is the N of
        // the 30-frame (N + 5) window.
        for (std::size_t k = 1; k <= 200; ++k) {
            state.frameF0[k] = 200;
            state.frameEnergy[k] = 4;
            state.frameNoiseRatio[k] = 0.3 * static_cast<double>(k % 3);
            state.frameHarmonicPoverty[k] = 2.5;
        }
    }
    test::FreshEngine fresh;
    AnalysisState& state = fresh.state;
};

TEST_F(IndicatorCurveValues, ASteadyVoiceHasNoPitchOrAmplitudeInstability)
{
    EXPECT_EQ(indicatorCurveValue(state, IndicatorCurve::PitchInstability, 10), 0.0);
    EXPECT_EQ(indicatorCurveValue(state, IndicatorCurve::AmplitudeInstability, 10), 0.0);
}

TEST_F(IndicatorCurveValues, PitchDistanceFromTheLocalMean)
{
    // Frames 10..39 alternate 190 and 210 Hz around a mean of 200 (30 frames
    // = N + 5): every distance is sqrt(10^2 + 10^2).
    for (std::size_t k = 10; k < 40; ++k)
        state.frameF0[k] = k % 2 == 0 ? 190 : 210;
    EXPECT_NEAR(indicatorCurveValue(state, IndicatorCurve::PitchInstability, 10), 0.35 * std::sqrt(200.0), 1e-9);
    // An unvoiced frame inside the window gives no value.
    state.frameF0[30] = 0;
    // Frame 30 lies inside the 30-frame window starting at frame 10.
    EXPECT_EQ(indicatorCurveValue(state, IndicatorCurve::PitchInstability, 10), 0.0);
    // Nor does a window reaching the last frame.
    EXPECT_EQ(indicatorCurveValue(state, IndicatorCurve::PitchInstability, 170), 0.0);
}

TEST_F(IndicatorCurveValues, AmplitudeAddsTheLevelJumpOfTheSelectionCopy)
{
    // Only the copy used for the selection gets a jump. The per-frame energies stay at 4, which is
    // what the jump is divided by.
    state.selectionEnergy[20] = 6;
    state.selectionEnergy[21] = 5;
    // A steady level: only the jump |6 - 5| / 4, counted five times.
    EXPECT_NEAR(indicatorCurveValue(state, IndicatorCurve::AmplitudeInstability, 20), 9.0 / 5 * 5 * 0.25, 1e-12);
}

TEST_F(IndicatorCurveValues, NoiseAndHarmonicsAreMeansOfThreeVoicedFrames)
{
    // The window starting at frame 4 reads frames 4, 5 and 6. Their noise ratios are 0.3, 0.6 and
    // 0.0 by k % 3.
    EXPECT_NEAR(indicatorCurveValue(state, IndicatorCurve::NoiseSignal, 4), (0.3 + 0.6 + 0.0) / 3, 1e-12);
    EXPECT_DOUBLE_EQ(indicatorCurveValue(state, IndicatorCurve::HarmonicPoverty, 4), 2.5);
    // Frame 6 is made unvoiced, which voids the windows starting at 4 and 5. The window starting
    // at 7 reads frames 7..9 and is voiced again.
    state.frameF0[6] = 0;
    EXPECT_EQ(indicatorCurveValue(state, IndicatorCurve::NoiseSignal, 4), 0.0);
    EXPECT_EQ(indicatorCurveValue(state, IndicatorCurve::HarmonicPoverty, 5), 0.0);
    EXPECT_DOUBLE_EQ(indicatorCurveValue(state, IndicatorCurve::HarmonicPoverty, 7), 2.5);
}

TEST(SpectrumGeometry, GridStepsAndFixedWidthNumbers)
{
    const struct {
        int maxHz, step;
    } grids[] = {{500, 100}, {1000, 100}, {1001, 500}, {2500, 500}, {5000, 500}, {5001, 1000}, {10000, 1000}};
    for (const auto& g : grids)
        EXPECT_EQ(gridStepHz(g.maxHz), g.step) << g.maxHz;
    const struct {
        int ms, step;
    } times[] = {{0, 100}, {999, 100}, {1000, 250}, {1999, 250}, {2000, 500}, {4999, 500}, {5000, 1000}};
    for (const auto& t : times)
        EXPECT_EQ(timeGridStepMs(t.ms), t.step) << t.ms;
}

TEST(SpectrumGeometry, MousePositionsOnAStoredSpectrogram)
{
    const SpectrogramAxes axes {1000, 400, 0, 2500, 22050};
    // Frames fit x * count / width, held to 1..count. x = 500 of 1000 over 500 frames gives 250,
    // an x past the width gives the last frame, and an empty table still gives frame 1.
    EXPECT_EQ(frameOfX(0, 1000, 500), 1);
    EXPECT_EQ(frameOfX(500, 1000, 500), 250);
    EXPECT_EQ(frameOfX(1200, 1000, 500), 500);
    EXPECT_EQ(frameOfX(10, 1000, 0), 1);
    // Row 400, the box height, is the lowest frequency, and row 0 is the highest.
    EXPECT_DOUBLE_EQ(frequencyOfY(400, axes), 0.0);
    EXPECT_DOUBLE_EQ(frequencyOfY(0, axes), 2500.0);
    EXPECT_EQ(binOfY(200, axes), 58); // 1250 Hz / 21.53 Hz
    // Samples scale the same way: a quarter of the width of 44100 samples is 11025.
    EXPECT_EQ(sampleOfX(250, 1000, 44100), 11025);
    // xOfFrame is the inverse of frameOfX: frame 250 of 500 maps to x 500 of 1000.
    EXPECT_EQ(xOfFrame(250, 1000, 500), 500);
    // 0..10000 Hz at 22050 Hz covers about 465 bins of the box.
    const SpectrogramAxes wide {1000, 465, 0, 10000, 22050};
    // The expectation is height * sample rate / (maxHz * 1024), which is pixels per bin for bins
    // of sample rate / 1024 Hz each.
    EXPECT_NEAR(wide.livePixelsPerBin(), 465.0 * 22050 / (10000.0 * 1024), 1e-12);
}

} // namespace
} // namespace tiravel
