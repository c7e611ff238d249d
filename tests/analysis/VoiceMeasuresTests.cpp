// The standard voice measures on synthetic signals whose answer is known:
// the transforms against a plain DFT, the pitch of harmonic voices, jitter
// and shimmer of constructed pulse trains, harmonicity against the noise
// mixed in, and the voiceless cases that must give no value.
#include "analysis/CosineTransform.h"
#include "analysis/GlottalPulses.h"
#include "analysis/RealFourierPlan.h"
#include "analysis/SincInterpolation.h"
#include "analysis/VoiceMeasures.h"
#include "audio/SyntheticVoice.h"
#include "audio/VoiceSweep.h"
#include "support/BaselineInstructions.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <utility>

namespace tiravel {
namespace {

// Converts each 16-bit sample to a double of the same value, with no scaling, so the measures see
// the synthesizer's integer range.
std::vector<double> toDouble(const std::vector<std::int16_t>& samples)
{
    return std::vector<double>(samples.begin(), samples.end());
}

// Builds a harmonic voice at f0Hz. Harmonic h gets amplitude 1/h for every h with h × f0 at most
// 5000 Hz: 62 harmonics at 80 Hz, 8 at 560 Hz. An snrDb of 99 or more, the default, adds no noise
// at all.
std::vector<double> voice(double f0Hz, double seconds, double jitter = 0, double shimmer = 0, double snrDb = 99,
    std::uint32_t seed = 7)
{
    VoiceSpec spec;
    spec.f0Hz = f0Hz;
    spec.seconds = seconds;
    spec.jitter = jitter;
    spec.shimmer = shimmer;
    // Cleared first, so the list holds only the 1/h series built below, whatever VoiceSpec starts
    // with.
    spec.harmonicAmplitudes.clear();
    for (int h = 1; h * f0Hz <= 5000; ++h)
        spec.harmonicAmplitudes.push_back(1.0 / h);
    // At 99 dB or more the noise level is set to 0 outright, rather than asking noiseLevelForSnr
    // for a tiny level.
    spec.noiseLevel = snrDb >= 99 ? 0 : noiseLevelForSnr(spec.harmonicAmplitudes, snrDb);
    spec.seed = seed;
    return toDouble(synthesizeVoice(spec));
}

TEST(RealFourierPlan, MatchesAPlainDftAndInvertsForEachLength)
{
    RealFourierPlan fft;
    std::mt19937 random(3);
    std::uniform_real_distribution<double> uniform(-1, 1);
    // A longer length first: the plan is then prepared again for each.
    for (std::size_t n : {2048u, 4u, 8u, 64u, 1024u}) {
        fft.prepare(n);
        std::vector<double> x(n);
        for (double& v : x)
            v = uniform(random);
        std::vector<double> packed = x;
        fft.forward(packed.data());
        for (std::size_t k = 0; k <= n / 2; ++k) {
            double re = 0, im = 0;
            for (std::size_t j = 0; j < n; ++j) {
                // The reference is a direct O(n²) DFT. j × k is formed as an integer before the
                // conversion, so the angle has no accumulated rounding from earlier bins.
                const double angle = -2 * std::numbers::pi * static_cast<double>(j * k) / static_cast<double>(n);
                re += x[j] * std::cos(angle);
                im += x[j] * std::sin(angle);
            }
            // The packed layout read here puts bin 0 at [0], the real bin n/2 at [1], and bins 1
            // to n/2 - 1 as real and imaginary pairs from index 2. For n = 4 that is [X0, X2, Re
            // X1, Im X1], so both end bins have a zero imaginary part.
            const double gotRe = k == 0 ? packed[0] : k == n / 2 ? packed[1] : packed[2 * k];
            const double gotIm = k == 0 || k == n / 2 ? 0.0 : packed[2 * k + 1];
            EXPECT_NEAR(gotRe, re, 1e-9) << "n " << n << " bin " << k;
            EXPECT_NEAR(gotIm, im, 1e-9) << "n " << n << " bin " << k;
        }
        // The inverse is not normalised: forward then inverse gives n times the input, hence the
        // division by n below.
        fft.inverse(packed.data());
        for (std::size_t j = 0; j < n; ++j)
            EXPECT_NEAR(packed[j] / static_cast<double>(n), x[j], 1e-12) << "n " << n << " sample " << j;
    }
}

// The distinct half of an even spectrum through the cosine transform,
// against the whole spectrum through the full inverse transform.
TEST(CosineTransform, GivesTheFullInverseOfAnEvenSpectrumForEachLengthInBothVersions)
{
    RealFourierPlan full;
    CosineTransform cosine;
    std::mt19937 random(6);
    std::uniform_real_distribution<double> logPower(-700, 20);  // as log(power + 1e-300) spans
    for (std::size_t m : {512u, 4u, 8u, 64u}) {
        cosine.prepare(m);
        std::vector<double> half(m + 1);
        for (double& v : half)
            v = logPower(random);
        // Packs the spectrum of an even sequence of length 2m, which has only real bins. Bin 0
        // goes to [0], the Nyquist bin m to [1], and bin k to [2k], with every imaginary slot left
        // at zero.
        std::vector<double> packed(2 * m, 0.0);
        packed[0] = half[0];
        packed[1] = half[m];
        for (std::size_t k = 1; k < m; ++k)
            packed[2 * k] = half[k];
        full.prepare(2 * m);
        // After the inverse, packed[0..m] holds the unnormalised values that the cosine transform
        // of the half spectrum must reproduce.
        full.inverse(packed.data());
        std::vector<double> got(m + 1), baseline(m + 1);
        cosine.transform(half.data(), got.data());
        test::onBaseline([&] { cosine.transform(half.data(), baseline.data()); });
        for (std::size_t q = 0; q <= m; ++q) {
            // The tolerance grows with the largest magnitude, 700, and the length 2m. For m = 512
            // it is 1e-13 × 700 × 1024, about 7.2e-8.
            EXPECT_NEAR(got[q], packed[q], 1e-13 * 700 * static_cast<double>(2 * m)) << "m " << m << ", q " << q;
            // The baseline version must match bit for bit, not just within the tolerance.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(got[q]), std::bit_cast<std::uint64_t>(baseline[q]))
                << "the baseline's bits, m " << m << ", q " << q;
        }
    }
}

// A cosine of 0.05 cycles per sample, with its peak placed between samples at 200.3, is
// band-limited, so sinc interpolation can rebuild it between samples.
TEST(SincInterpolation, ReproducesABandLimitedSignalAndItsMaximum)
{
    std::vector<double> y(400);
    for (std::size_t i = 0; i < y.size(); ++i)
        y[i] = std::cos(2 * std::numbers::pi * 0.05 * (static_cast<double>(i) - 200.3));
    // At a whole-number position the interpolation must give back the stored sample exactly.
    EXPECT_EQ(interpolateSinc(y.data(), 0, 399, 17.0, 70), y[17]);
    EXPECT_NEAR(interpolateSinc(y.data(), 0, 399, 123.37, 70),
        std::cos(2 * std::numbers::pi * 0.05 * (123.37 - 200.3)), 1e-3);
    EXPECT_EQ(interpolateSinc(y.data(), 0, 399, -5.0, 70), y[0]) << "outside the data: the end value";
    double where = 0;
    // Starts from sample 200, returns the interpolated peak value and writes its position into
    // where.
    const double top = improveMaximumSinc(y.data(), 0, 399, 200, 70, where);
    EXPECT_NEAR(where, 200.3, 1e-3);
    EXPECT_NEAR(top, 1.0, 1e-3);
}

struct PitchCase {
    double f0Hz;
};

class PitchOfHarmonicVoices : public testing::TestWithParam<PitchCase> {};

TEST_P(PitchOfHarmonicVoices, MeanF0WithinATenthOfAPercent)
{
    const double f0 = GetParam().f0Hz;
    const std::vector<double> x = voice(f0, 0.8);
    VoiceMeasurer measurer;
    const VoiceMeasures m = measurer.measure(x.data(), static_cast<std::int64_t>(x.size()), 22050);
    // 0.1 % of f0 is 0.08 Hz at 80 Hz and 0.56 Hz at 560 Hz.
    EXPECT_NEAR(m.meanF0, f0, 0.001 * f0);
    EXPECT_LT(m.jitterLocal, 0.05) << "a steady voice has no jitter (%)";
    EXPECT_LT(m.shimmerLocal, 1.0) << "nor shimmer (%), but for the 20 ms fade-in";
    EXPECT_GT(m.hnr, 40.0) << "nor noise (dB)";
}

INSTANTIATE_TEST_SUITE_P(FloorToCeiling, PitchOfHarmonicVoices,
    testing::Values(PitchCase{80}, PitchCase{120}, PitchCase{230}, PitchCase{400}, PitchCase{560}),
    test::namedBy([](const PitchCase& c) { return test::caseName(c.f0Hz) + "Hz"; }));

struct TogetherCase {
    std::string name;
    double seconds;
    double floorB;  // Hz, the second analysis' floor; 75 shares the windows
};

class PitchAnalysedTogether : public testing::TestWithParam<TogetherCase> {};

// The pitch and harmonicity settings analysed in one pass over a sound of
// non-integer samples, against each analysed alone: the same frames, the
// same choices, strengths equal to rounding, and frequencies to 1e-7 (the
// place of a flat maximum moves by about the square root of the rounding).
TEST_P(PitchAnalysedTogether, GivesWhatEachGivesAlone)
{
    const TogetherCase& c = GetParam();
    // A 180 Hz voice with 1 % jitter, 5 % shimmer and 20 dB noise. Multiplying by 1/3 then makes
    // its integer samples non-integer.
    std::vector<double> x = voice(180, c.seconds, 0.01, 0.05, 20);
    for (double& v : x)
        v *= 1.0 / 3.0;
    const auto n = static_cast<std::int64_t>(x.size());
    // Analysis B takes the harmonicity settings with only the floor changed, so a floor of 75
    // matches analysis A's windows, as the field comment says.
    PitchSettings settingsB = VoiceMeasurer::harmonicitySettings(22050);
    settingsB.floorHz = c.floorB;
    CrossCorrelationPitch aloneA, aloneB, togetherA, togetherB;
    const bool analysedA = aloneA.analyse(x.data(), n, 22050, VoiceMeasurer::pitchSettings());
    const bool analysedB = aloneB.analyse(x.data(), n, 22050, settingsB);
    // analyseTogether returns the success flags in the order A, B, each compared with its lone
    // analysis.
    const auto both = CrossCorrelationPitch::analyseTogether(
        togetherA, VoiceMeasurer::pitchSettings(), togetherB, settingsB, x.data(), n, 22050);
    EXPECT_EQ(both[0], analysedA);
    EXPECT_EQ(both[1], analysedB);
    // Each lone analysis is paired with its counterpart. ASSERT stops the test if the frame counts
    // differ, before frames are indexed past the shorter one.
    for (const auto& [alone, together] : {std::pair{&aloneA, &togetherA}, std::pair{&aloneB, &togetherB}}) {
        ASSERT_EQ(together->frameCount(), alone->frameCount());
        for (std::int64_t f = 0; f < alone->frameCount(); ++f) {
            EXPECT_NEAR(together->best(f).frequency, alone->best(f).frequency, 1e-7 * alone->best(f).frequency)
                << "frame " << f;
            EXPECT_NEAR(together->best(f).strength, alone->best(f).strength, 1e-12) << "frame " << f;
        }
    }
}

// 0.02 s at 22050 Hz is 441 samples. Two periods are 588 samples at 75 Hz but only 294 at 150 Hz,
// so just analysis B has room.
INSTANTIATE_TEST_SUITE_P(Sounds, PitchAnalysedTogether,
    testing::Values(TogetherCase{"SameFloorSharesTheWindows", 1.2, 75},
        TogetherCase{"OtherFloorAnalysedApart", 1.2, 120},
        // Too short for two periods of 75 Hz, long enough at 150 Hz.
        TogetherCase{"TooShortForOneOfThem", 0.02, 150}),
    test::namedBy([](const TogetherCase& c) { return c.name; }));

TEST(VoiceMeasures, NoValueWithoutAVoice)
{
    VoiceMeasurer measurer;
    const std::vector<double> silence(22050, 0.0);
    const VoiceMeasures quiet = measurer.measure(silence.data(), 22050, 22050);
    // Silence must leave every measure NaN, cepstral peak prominence included.
    for (double v : {quiet.meanF0, quiet.jitterLocal, quiet.shimmerLocal, quiet.shimmerLocalDb, quiet.hnr, quiet.cpps})
        EXPECT_TRUE(std::isnan(v)) << "silence";

    std::mt19937 random(5);
    // Gaussian noise with a standard deviation of 1000 has no period, so no pitch is expected. HNR
    // is still computed and must come out negative.
    std::normal_distribution<double> gauss(0, 1000);
    std::vector<double> noise(22050);
    for (double& v : noise)
        v = gauss(random);
    const VoiceMeasures hiss = measurer.measure(noise.data(), 22050, 22050);
    EXPECT_TRUE(std::isnan(hiss.meanF0)) << hiss.meanF0;
    EXPECT_TRUE(std::isnan(hiss.jitterLocal));
    EXPECT_LT(hiss.hnr, 0.0) << "white noise has more noise than harmonics";

    // 20 ms is 441 samples at 22050 Hz.
    const std::vector<double> brief = voice(200, 0.02);
    const VoiceMeasures shortOne = measurer.measure(brief.data(), static_cast<std::int64_t>(brief.size()), 22050);
    EXPECT_TRUE(std::isnan(shortOne.meanF0)) << "20 ms is shorter than two periods of the 75 Hz floor";
    EXPECT_TRUE(std::isnan(shortOne.cpps)) << "and than the 0.1 s cepstral window";
}

// The cepstrum on a thread of its own changes nothing, sound after sound on
// the same measurer (buffers grown, then shrunk), voiced or not.
TEST(VoiceMeasures, TwoThreadsGiveTheValuesOfOne)
{
    VoiceMeasurer one(VoiceMeasurer::Threads::One);
    VoiceMeasurer two(VoiceMeasurer::Threads::Two);
    const std::vector<std::vector<double>> sounds = {voice(120, 2.0, 0.01, 0.04, 20), voice(300, 0.5),
        std::vector<double>(22050, 0.0), voice(200, 0.02), voice(90, 1.2, 0, 0, 8)};
    // Both measurers see the sounds in the same order: 2.0 s, then shorter ones. Their reused
    // buffers are therefore grown first and shrunk later.
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const auto n = static_cast<std::int64_t>(sounds[i].size());
        const VoiceMeasures a = one.measure(sounds[i].data(), n, 22050);
        const VoiceMeasures b = two.measure(sounds[i].data(), n, 22050);
        const std::pair<double, double> pairs[] = {{a.meanF0, b.meanF0}, {a.jitterLocal, b.jitterLocal},
            {a.shimmerLocal, b.shimmerLocal}, {a.shimmerLocalDb, b.shimmerLocalDb}, {a.hnr, b.hnr},
            {a.cpps, b.cpps}};
        // NaNs are compared with isnan, because NaN never equals itself. Every other value must be
        // equal exactly.
        for (const auto& [fromOne, fromTwo] : pairs) {
            if (std::isnan(fromOne))
                EXPECT_TRUE(std::isnan(fromTwo)) << "sound " << i;
            else
                EXPECT_EQ(fromOne, fromTwo) << "sound " << i;
        }
    }
}

TEST(VoiceMeasures, HarmonicityFollowsTheNoiseMixedIn)
{
    VoiceMeasurer measurer;
    for (double snr : {10.0, 20.0, 30.0}) {
        const std::vector<double> x = voice(180, 1.0, 0, 0, snr);
        const VoiceMeasures m = measurer.measure(x.data(), static_cast<std::int64_t>(x.size()), 22050);
        // The measured HNR must lie within 1 dB of the signal-to-noise ratio used to build the
        // voice.
        EXPECT_NEAR(m.hnr, snr, 1.0) << "signal-to-noise " << snr << " dB";
    }
}

TEST(VoiceMeasures, EachMeasureRisesOrFallsWithItsDefect)
{
    VoiceMeasurer measurer;
    const auto measure = [&](const std::vector<double>& x) {
        return measurer.measure(x.data(), static_cast<std::int64_t>(x.size()), 22050);
    };
    const VoiceMeasures clean = measure(voice(150, 1.0));
    const VoiceMeasures jittery = measure(voice(150, 1.0, 0.02));
    const VoiceMeasures shimmery = measure(voice(150, 1.0, 0, 0.08));
    const VoiceMeasures noisy = measure(voice(150, 1.0, 0, 0, 12));
    // Two independent period deviations, each with a standard deviation of 2 %, differ with a
    // standard deviation of 2√2 %. Its mean absolute value is 2√2 × √(2/π) = 4/√π, about 2.26 %.
    EXPECT_NEAR(jittery.jitterLocal, 2.0 * 2 / std::sqrt(std::numbers::pi), 0.6)
        << "normal period deviations of 2 %: mean |difference| 2 x 2 / sqrt(pi) %";
    EXPECT_GT(shimmery.shimmerLocal, 5 * clean.shimmerLocal);
    EXPECT_GT(shimmery.shimmerLocalDb, 5 * clean.shimmerLocalDb);
    // Noise at 12 dB must lower the cepstral peak prominence by more than 5 dB, and 2 % jitter by
    // more than 2 dB.
    EXPECT_LT(noisy.cpps, clean.cpps - 5.0);
    EXPECT_LT(jittery.cpps, clean.cpps - 2.0);
}

TEST(VoiceMeasures, ASelectionIsMeasuredLikeASoundOfItsOwn)
{
    std::vector<double> x = voice(250, 1.0);
    const std::vector<double> tail = voice(120, 1.0, 0.03, 0.1, 10, 9);
    x.insert(x.end(), tail.begin(), tail.end());
    VoiceMeasurer measurer;
    // At 22050 Hz the first 22050 samples are the whole 250 Hz voice, and the offset 22050 starts
    // the 120 Hz tail.
    const VoiceMeasures first = measurer.measure(x.data(), 22050, 22050);
    const VoiceMeasures second = measurer.measure(x.data() + 22050, 22050, 22050);
    const std::vector<double> alone = voice(120, 1.0, 0.03, 0.1, 10, 9);
    // A new measurer is run on a copy built with the same arguments and seed 9. The second
    // selection must give the same values exactly.
    const VoiceMeasures fresh = VoiceMeasurer().measure(alone.data(), 22050, 22050);
    EXPECT_NEAR(first.meanF0, 250, 0.5);
    EXPECT_EQ(second.meanF0, fresh.meanF0) << "no state carried from the first selection";
    EXPECT_EQ(second.jitterLocal, fresh.jitterLocal);
    EXPECT_EQ(second.hnr, fresh.hnr);
    EXPECT_EQ(second.cpps, fresh.cpps);
}

TEST(Perturbation, JitterAndShimmerOfConstructedPulses)
{
    // Periods alternate 10 ms and 10.4 ms: every consecutive difference is
    // 0.4 ms, the mean period 10.2 ms.
    std::vector<double> pulses{0.0};
    // 41 pulse times make 40 periods and 39 pairs of consecutive periods.
    for (int i = 0; i < 40; ++i)
        pulses.push_back(pulses.back() + (i % 2 == 0 ? 0.010 : 0.0104));
    const PerturbationSettings settings;
    // 0.0004 / 0.0102 is about 0.0392.
    EXPECT_NEAR(jitterLocal(pulses, settings), 0.0004 / 0.0102, 1e-9);

    // A pulse 40 ms late makes two periods out of range and out of ratio:
    // they are left out, not averaged in.
    std::vector<double> gap = pulses;
    // Shifting pulse 20 and every later one by 40 ms lengthens only the period ending at pulse 20,
    // to 50.4 ms. The rest stay as they were.
    for (std::size_t i = 20; i < gap.size(); ++i)
        gap[i] += 0.040;
    EXPECT_NEAR(jitterLocal(gap, settings), 0.0004 / 0.0102, 2e-4);
    // Two pulses make one period, so there is nothing to compare.
    EXPECT_TRUE(std::isnan(jitterLocal({0.0, 0.01}, settings))) << "two pulses make no pair of periods";

    // Amplitudes alternate 1 and 1.2: |difference| 0.2 over a mean of 1.1;
    // in dB, 20 log10(1.2) per pair.
    std::vector<double> times, amplitudes;
    // Twenty pulses 10 ms apart, amplitudes 1 at even indices and 1.2 at odd: 19 pairs, each
    // differing by 0.2.
    for (int i = 0; i < 20; ++i) {
        times.push_back(0.01 * i);
        amplitudes.push_back(i % 2 == 0 ? 1.0 : 1.2);
    }
    EXPECT_NEAR(shimmerLocal(times, amplitudes, settings), 0.2 / 1.1, 1e-12);
    EXPECT_NEAR(shimmerLocalDb(times, amplitudes, settings), 20 * std::log10(1.2), 1e-12);
    amplitudes[10] = 5.0;  // more than the amplitude factor 1.6 from both neighbours
    const double withOutlier = shimmerLocal(times, amplitudes, settings);
    // With the outlier, the amplitudes sum to 9 × 1 + 5 + 10 × 1.2 = 26, a mean of 1.3 over 20.
    // The other 17 pairs still differ by 0.2 each.
    EXPECT_NEAR(withOutlier, 0.2 / 1.3, 1e-12) << "its two pairs leave the numerator, its amplitude stays in the mean";
}

} // namespace
} // namespace tiravel
