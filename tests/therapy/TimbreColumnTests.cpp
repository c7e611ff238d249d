/*
 * Checks TimbreColumn, which turns the analysed spectrum into a column of discs, one per FFT bin
 * from 1 to kBins. compute() stores the mean of the last five spectra in row 2 of energyTable. A
 * disc's radius grows with that mean and with the sensitivity, capped at a quarter of the height
 * less 20. Its colour comes from heatColor, its y from the bin's frequency over the display range,
 * and its x from the half of the box chosen by side. feedVoice prepares each frame with ComputeFFT
 * before calling compute(), mirroring the live display.
 */
#include "TherapyTestVoices.h"
#include "support/TestSupport.h"
#include "evaluation/spectrum/SpectrumColors.h"
#include "therapy/TimbreColumn.h"

#include <gtest/gtest.h>

namespace tiravel {
namespace {

// Five buffers of a voice through the analysis, each followed by a column,
// as the live timbre display smooths them.
void feedVoice(test::FreshEngine& fresh, TimbreColumn& column, const std::vector<double>& harmonics, int side,
    int sensitivity)
{
    // These are low-level buffers of a steady 200 Hz voice. Only the first 1024 samples, divided
    // by 50, are copied into the analysis buffer.
    const auto buffers = test::voiceBuffers(5, [](double) { return 200.0; }, harmonics, 300);
    for (const auto& buffer : buffers) {
        for (int i = 0; i < 1024; ++i)
            fresh.state.soundBuffer[i] = buffer[i] / 50.0;
        fresh.engine.ComputeFFT(0);
        column.compute(fresh.state, side, 800, 600, 1000, sensitivity, 2000);
    }
}

int largestDiscBin(const TimbreColumn& column)
{
    // The search starts at bin 1 and keeps the earlier bin on a tie; bin 0 is never chosen.
    int best = 1;
    for (int i = 1; i <= TimbreColumn::kBins; ++i)
        if (column.disc(i).radius > column.disc(best).radius)
            best = i;
    return best;
}

TEST(TimbreColumn, AStrongThirdHarmonicGivesTheLargestDiscAtItsHeight)
{
    test::FreshEngine fresh;
    TimbreColumn column;
    feedVoice(fresh, column, {0.4, 0.2, 1.0, 0.1}, 1, 0);

    // A bin is about 21.5 Hz wide, so the 600 Hz harmonic falls near bin 28.
    const double binHz = 22050.0 / 1024;
    const int third = largestDiscBin(column);
    EXPECT_NEAR(third * binHz, 600, binHz) << "the largest disc is the third harmonic";
    const int fundamental = static_cast<int>(std::nearbyint(200 / binHz));
    EXPECT_GT(column.disc(third).radius, column.disc(fundamental).radius);
    EXPECT_LT(column.disc(third).radius, 600 / 4 - 20) << "below the radius limit, so the sizes compare";
    // Height: 1000 Hz fills the 600 rows.
    const double pixelsPerBin = 600 / (1000 * 1024 / 22050.0);
    EXPECT_EQ(column.disc(third).y, 600 - static_cast<int>(std::nearbyint(third * pixelsPerBin)));
    // With side 1 the disc sits at three quarters of the 800-pixel width, x = 600.
    EXPECT_EQ(column.disc(third).x, 3 * (800 / 4)) << "the patient's half is on the right";
    EXPECT_NE(column.disc(third).color, kColorBlueBackground);
    EXPECT_DOUBLE_EQ(fresh.state.energyTable[2][third],
        (fresh.state.averageSpectrum[0][third] + fresh.state.averageSpectrum[1][third]
            + fresh.state.averageSpectrum[2][third] + fresh.state.averageSpectrum[3][third]
            + fresh.state.averageSpectrum[4][third]) / 5)
        << "the smoothed spectrum is kept in row 2 of the frame table";
}

TEST(TimbreColumn, SilenceDrawsNoDisc)
{
    test::FreshEngine fresh;
    TimbreColumn column;
    for (int frame = 0; frame < 5; ++frame) {
        fresh.engine.ComputeFFT(0);
        column.compute(fresh.state, 0, 800, 600, 5000, 2, 2000);
    }
    for (int i = 1; i <= TimbreColumn::kBins; ++i)
        ASSERT_EQ(column.disc(i).radius, 0) << "bin " << i;
    // With side 0 the centre is at a quarter of 800, column 200.
    EXPECT_EQ(column.centreColumn(), 200);
}

TEST(TimbreColumn, SensitivityScalesTheRadiusAndDividesTheColourAmplitude)
{
    // One bin of a small constant magnitude, so that no radius reaches the limit.
    struct Case {
        int sensitivity;
        int radius;
    };
    // The expected radii 5, 15 and 30 equal 5 × (sensitivity + 1). The colour is computed from the
    // magnitude divided by 2 × sensitivity + 1.
    for (const Case c : {Case {0, 5}, Case {2, 15}, Case {5, 30}}) {
        test::FreshEngine fresh;
        TimbreColumn column;
        for (int frame = 0; frame < 5; ++frame) {
            // The bin is rewritten before every frame, so the five-frame mean stays at exactly
            // 0.005.
            fresh.state.energyTable[0][10] = 0.005;
            column.compute(fresh.state, 0, 800, 600, 500, c.sensitivity, 2000);
        }
        EXPECT_EQ(column.disc(10).radius, c.radius) << "sensitivity " << c.sensitivity;
        EXPECT_EQ(column.disc(10).color, TimbreColumn::heatColor(0.005 / (2 * c.sensitivity + 1), 2000, kColorBlueBackground));
    }
    // The radius is limited to a quarter of the height less 20.
    test::FreshEngine fresh;
    TimbreColumn column;
    for (int frame = 0; frame < 5; ++frame) {
        fresh.state.energyTable[0][10] = 1.0;
        column.compute(fresh.state, 0, 800, 600, 500, 5, 2000);
    }
    // The cap is 600 / 4 − 20 = 130.
    EXPECT_EQ(column.disc(10).radius, 600 / 4 - 20);
}

TEST(TimbreColumn, HeatColourIsTheBackgroundBelowLevelOne)
{
    // A level of 0 returns the background colour that was passed in, unchanged.
    EXPECT_EQ(TimbreColumn::heatColor(0.0, 2000, 0x123456), 0x123456u);
    EXPECT_NE(TimbreColumn::heatColor(0.01, 2000, 0x123456), 0x123456u);
}

} // namespace
} // namespace tiravel
