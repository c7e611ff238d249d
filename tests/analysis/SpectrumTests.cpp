// The short-time spectrum: bin limits, the transform against a direct DFT,
// the low-frequency attenuation and the energy sums.
#include "analysis/Spectrum.h"
#include "support/BaselineInstructions.h"
#include "support/TestNames.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <ostream>
#include <random>

namespace tiravel {
namespace {

using test::FreshEngine;

// Magnitudes 0.02 |X[k]| of the windowed frame by a direct DFT.
std::vector<double> directMagnitudes(const AnalysisState& state, int offset)
{
    // Bins 0 through 512 of a 1024-point real transform, 513 values in all.
    std::vector<double> out(513);
    for (int k = 0; k <= 512; ++k) {
        std::complex<double> sum;
        for (int n = 0; n < 1024; ++n) {
            // The index is clamped at kMaxSoundSamples, so a frame running past the end repeats
            // the last stored sample, which the end-of-sound test below relies on. Each sample is
            // divided by 1024 and then windowed.
            const double x = state.soundBuffer[std::min(n + offset, kMaxSoundSamples)] / 1024 * state.fftWindow[n];
            sum += x * std::polar(1.0, -2 * std::numbers::pi * k * n / 1024);
        }
        // The 0.02 scale makes these values directly comparable with the engine's spectrum.
        out[k] = 0.02 * std::abs(sum);
    }
    return out;
}

TEST(Spectrum, BinLimitsAt22050Hz)
{
    FreshEngine e;
    EXPECT_EQ(e.state.sampleRate, 22050);
    // The bin width is 22050 / 1024 = 21.533203125 Hz.
    EXPECT_DOUBLE_EQ(e.state.binWidth, 21.533203125);
    EXPECT_EQ(e.state.energyLowBin, 4);
    EXPECT_EQ(e.state.energyBandHighBin, 42);
    // At that width, 50 Hz falls 2.32 bins up, and this is expected as bin 2.
    EXPECT_EQ(e.state.bin50Hz, 2);
    EXPECT_EQ(e.state.highLimitBin, 60);
}

TEST(Spectrum, WindowIsBlackmanWithZeroExtraPoint)
{
    FreshEngine e;
    for (int i : {0, 100, 512, 900, 1023}) {
        const double expected = 0.42 - 0.5 * std::cos(2 * std::numbers::pi * i / 1024)
            + 0.08 * std::cos(4 * std::numbers::pi * i / 1024);
        EXPECT_NEAR(e.state.fftWindow[i], expected, 1e-12) << i;
    }
    // The window holds 1025 points, and the point past the 1024-sample frame is zero.
    EXPECT_EQ(e.state.fftWindow[1024], 0.0);
}

TEST(Spectrum, MatchesDirectTransformWithLowBinsAttenuated)
{
    FreshEngine e;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-50, 50);
    for (int i = 0; i < 3000; ++i)
        e.state.soundBuffer[i] = noise(random);
    e.engine.ComputeFFT(500);
    const std::vector<double> direct = directMagnitudes(e.state, 500);
    // Bin 0 is expected to be exactly zero, whatever the frame's mean.
    EXPECT_EQ(e.state.spectrum[0], 0.0);
    for (int k = 1; k <= 512; ++k) {
        // Bins up to 4 are scaled by (k/4)^4. Bin 1 keeps 1/256 of its value, bin 2 keeps 1/16,
        // bin 3 keeps 81/256, and bin 4 is unchanged.
        const double attenuation = k <= 4 ? std::pow(k / 4.0, 4) : 1.0;
        ASSERT_NEAR(e.state.spectrum[k], direct[k] * attenuation, 1e-12 + 1e-9 * direct[k]) << "bin " << k;
        // Row 0 of the energy table must hold the same values as the spectrum, bit for bit.
        ASSERT_EQ(e.state.energyTable[0][k], e.state.spectrum[k]);
    }
}

// Frames that each lean on one part of the transform: the even and odd
// samples' split (an impulse on an odd sample), bin 512 (alternating signs),
// bin 256 (its own mirror), many small bins between harmonics, noise.
struct FrameCase {
    const char* name;
    int offset;
    std::function<double(int)> sample;  // the sound at index i
};

void PrintTo(const FrameCase& c, std::ostream* out)
{
    *out << c.name;
}

class SpectrumAgainstDirectTransform : public testing::TestWithParam<FrameCase> {};

TEST_P(SpectrumAgainstDirectTransform, EveryBinToOnePartInABillion)
{
    const FrameCase& c = GetParam();
    FreshEngine e;
    for (int i = 0; i < 1024; ++i)
        e.state.soundBuffer[i + c.offset] = c.sample(i + c.offset);
    e.engine.ComputeFFT(c.offset);
    const std::vector<double> direct = directMagnitudes(e.state, c.offset);
    const double largest = *std::max_element(direct.begin(), direct.end());
    // A silent frame would make the absolute floor below zero, so the test first requires some
    // energy.
    ASSERT_GT(largest, 0.0);
    for (int k = 1; k <= 512; ++k) {
        const double expected = direct[k] * (k <= 4 ? std::pow(k / 4.0, 4) : 1.0);
        // The tolerance is relative, plus a floor of 1e-13 of the largest bin. The floor keeps
        // near-empty bins from being held to a relative accuracy they cannot reach.
        ASSERT_NEAR(e.state.spectrum[k], expected, 1e-9 * expected + 1e-13 * largest) << "bin " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, SpectrumAgainstDirectTransform,
    testing::Values(
        FrameCase{"impulseOnAnOddSample", 0, [](int i) { return i == 301 ? 40.0 : 0.0; }},
        FrameCase{"alternatingSigns", 7, [](int i) { return i % 2 == 0 ? 25.0 : -25.0; }},
        FrameCase{"quarterOfTheRate", 0, [](int i) { return 30 * std::cos(std::numbers::pi * i / 2 + 0.3); }},
        FrameCase{"harmonicVoiceWithOffset", 22050,
            [](int i) {
                double v = 3.0;
                for (int h = 1; h <= 20; ++h)
                    v += 40.0 / h * std::sin(2 * std::numbers::pi * 180 * h * i / 22050.0 + h);
                return v;
            }},
        FrameCase{"noise", 123457,
            [](int i) { return 50 * std::sin(i * 12.9898 + 78.233 * std::sin(i * 0.37)); }}),
    test::namedBy([](const FrameCase& c) { return c.name; }));

TEST(Spectrum, EveryInstructionSetGivesTheSameBits)
{
    FreshEngine e;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> noise(-60, 60);
    // The noise is shaped by sin(i * 0.001), so the frames at different offsets have different
    // levels.
    for (int i = 0; i < 40000; ++i)
        e.state.soundBuffer[i] = noise(random) * std::sin(i * 0.001);
    Spectrum spectrum(e.state);
    for (int offset : {0, 1, 777, 20000, 38000}) {
        spectrum.ComputeFFT(offset);
        // The results of the processor's instructions are copied out before the same frame is
        // computed again.
        const auto fastSpectrum = e.state.spectrum;
        const SpectrumRow fastRow0 = e.state.energyTable[0];
        const double fastTotal = e.state.energyTotal;
        const double fastBand = e.state.bandEnergy;
        {
            // The baseline instructions hold only inside this block, and the comparisons after it
            // demand exact equality.
            const test::BaselineInstructions baseline;
            spectrum.ComputeFFT(offset);
        }
        for (int k = 0; k <= 512; ++k) {
            ASSERT_EQ(e.state.spectrum[k], fastSpectrum[k]) << "offset " << offset << " bin " << k;
            ASSERT_EQ(e.state.energyTable[0][k], fastRow0[k]) << "offset " << offset << " bin " << k;
        }
        EXPECT_EQ(e.state.energyTotal, fastTotal);
        EXPECT_EQ(e.state.bandEnergy, fastBand);
    }
}

TEST(Spectrum, EnergySumsAndRowZero)
{
    FreshEngine e;
    for (int i = 0; i < 1024; ++i)
        e.state.soundBuffer[i] = 30 * std::sin(2 * std::numbers::pi * 300 * i / 22050.0);
    e.engine.ComputeFFT(0);
    double total = 0, band = 0;
    // The total covers bins 4 to 512, and the band covers bins 4 to 41. These limits match
    // energyLowBin and energyBandHighBin checked above.
    for (int k = 4; k <= 512; ++k) {
        total += e.state.spectrum[k];
        if (k < 42)
            band += e.state.spectrum[k];
    }
    EXPECT_NEAR(e.state.energyTotal, total, 1e-12);
    EXPECT_NEAR(e.state.bandEnergy, band, 1e-12);
    // Row 0, bin 0, carries the total energy.
    EXPECT_EQ(e.state.energyTable[0][0], e.state.energyTotal);
}

TEST(Spectrum, SilenceGivesZeroSpectrumAndEnergies)
{
    FreshEngine e;
    // No samples are written, and the test expects the untouched buffer to give all zeros.
    e.engine.ComputeFFT(0);
    for (int k = 0; k <= 512; ++k)
        ASSERT_EQ(e.state.spectrum[k], 0.0);
    EXPECT_EQ(e.state.energyTotal, 0.0);
    EXPECT_EQ(e.state.bandEnergy, 0.0);
}

TEST(Spectrum, FullScaleSineOnABinPeaksNearTwoPointSevenFive)
{
    FreshEngine e;
    const int bin = 20;
    // The amplitude is 32767 / 50 = 655.34, and the sine completes exactly 20 cycles in the frame.
    for (int i = 0; i < 1024; ++i)
        e.state.soundBuffer[i] = 32767.0 / 50 * std::sin(2 * std::numbers::pi * bin * i / 1024);
    e.engine.ComputeFFT(0);
    // The expected value follows from the window's mean of 0.42 and the division by 1024, which
    // leave |X| = 655.34 * 0.42 / 2. Scaled by 0.02, that gives about 2.752.
    EXPECT_NEAR(e.state.spectrum[bin], 0.02 * 655.34 * 0.42 / 2, 0.01);
}

TEST(Spectrum, FrameNearTheEndRepeatsTheLastSample)
{
    FreshEngine e;
    e.state.soundBuffer[kMaxSoundSamples] = 10.0;
    e.state.soundBuffer[kMaxSoundSamples - 1] = 10.0;
    // Only the first two positions lie inside the buffer. Every later one clamps to
    // kMaxSoundSamples, so the whole frame reads 10.0.
    e.engine.ComputeFFT(kMaxSoundSamples - 1);
    // Every position reads 10.0: the frame is a constant, whose spectrum
    // is the window's own low-frequency shape.
    for (int i = 0; i < 1024; ++i)
        e.state.soundBuffer[i] = 10.0;
    const std::vector<double> constant = directMagnitudes(e.state, 0);
    // Comparison starts at bin 5, above the attenuated bins.
    for (int k = 5; k <= 512; ++k)
        ASSERT_NEAR(e.state.spectrum[k], constant[k], 1e-12) << k;
    EXPECT_GT(e.state.spectrum[4], 0.0);
}

} // namespace
} // namespace tiravel
