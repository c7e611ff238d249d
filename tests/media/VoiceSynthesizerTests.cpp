// The voice synthesizer: the shape of a take, the phoneme text, the band
// limit and harmonic count it promises, and, measured by the program's own
// analysis, that each defect it is given moves its voice indicator.
#include "audio/WavWriter.h"
#include "evaluation/spectrum/HeadlessAnalysis.h"
#include "media/VoiceSynthesizer.h"
#include "support/TestNames.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace tiravel {
namespace {

// Every field other than the speaker and the single phone "a" keeps its default.
Take sustainedVowel(SpeakerKind kind, double seconds = 2.5)
{
    Take take;
    take.speaker = speakerPreset(kind);
    take.phones = {Phone {"a", seconds}};
    return take;
}

// The take written as a WAV file and analysed as the evaluation screen does.
FileAnalysis analyse(const Take& take, bool withFrames = false)
{
    // One analysis state, built on first use, serves every call in the test program.
    static const std::unique_ptr<AnalysisState> state = std::make_unique<AnalysisState>();
    test::TempFolder folder;
    const std::string path = folder.path("take.wav").string();
    // A failed write is recorded as a test failure, but the analysis still runs.
    EXPECT_TRUE(writeWav16Mono(path, synthesize(take), kSynthesisRate));
    // Errors from the analysis are collected here and not checked.
    test::RecordingErrorReporter errors;
    return analyseSoundFile(*state, path, withFrames, errors);
}

// The power of the samples at one frequency (Goertzel), over [first, last).
double powerAt(const std::vector<std::int16_t>& s, double hz, std::size_t first, std::size_t last)
{
    // The frequency as an angle per sample at the synthesis rate.
    const double w = 2 * std::numbers::pi * hz / kSynthesisRate;
    double s1 = 0, s2 = 0;
    for (std::size_t i = first; i < last; ++i) {
        // A Hann window keeps the strong harmonics from leaking far.
        const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * (i - first) / (last - first));
        // The Goertzel recurrence: each windowed sample feeds a second-order resonator tuned to w.
        const double s0 = s[i] * hann + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // The squared magnitude of the resonator's state, which is the power at hz.
    return s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
}

TEST(VoiceSynthesizer, ATakeIsItsSilencesAroundItsPhonesAtItsPeak)
{
    Take take = sustainedVowel(SpeakerKind::Woman, 1.0);
    take.leadingSilence = 0.3;
    take.trailingSilence = 0.1;
    take.peak = 0.5;
    const std::vector<std::int16_t> samples = synthesize(take);
    // These counts imply a rate of 22050 Hz: 0.3 s is 6615 samples, 1.0 s is 22050 and 0.1 s is
    // 2205.
    const std::size_t lead = 6615, voice = 22050, tail = 2205;
    ASSERT_EQ(samples.size(), lead + voice + tail);
    int peak = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (i < lead || i >= lead + voice) {
            ASSERT_EQ(samples[i], 0) << "silence at sample " << i;
        }
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    // The loudest sample is scaled to the peak fraction of full scale: 0.5 × 32767 is about
    // 16383.5, within one step.
    EXPECT_NEAR(peak, 0.5 * 32767, 1);
}

TEST(VoiceSynthesizer, TheSameSeedGivesTheSameTakeAndAnotherSeedAnother)
{
    Take take = sustainedVowel(SpeakerKind::Man, 0.5);
    // Jitter and breath bring in randomness, so the seed has something to change.
    take.voice.jitter = 0.02;
    take.voice.breath = 0.3;
    const auto first = synthesize(take);
    EXPECT_EQ(synthesize(take), first);
    take.seed = 2;
    EXPECT_NE(synthesize(take), first);
}

TEST(VoiceSynthesizer, SpeaksAPhonemeTextWithItsPitchLineAndRefusesAnUnknownPhoneme)
{
    // Pitch factors run from 1.2 at the first phone to 0.8 at the last.
    const std::vector<Phone> phones = speak("b on j ou r _ ch a", 1.2, 0.8);
    ASSERT_EQ(phones.size(), 8u);
    EXPECT_EQ(phones[1].phoneme, "on");
    EXPECT_EQ(phones[5].phoneme, "_");
    // The pause "_" lasts 0.25 s.
    EXPECT_DOUBLE_EQ(phones[5].seconds, 0.25);
    EXPECT_DOUBLE_EQ(phones.front().pitchStart, 1.2);
    EXPECT_NEAR(phones.back().pitchEnd, 0.8, 1e-12);
    for (std::size_t i = 1; i < phones.size(); ++i)
        EXPECT_DOUBLE_EQ(phones[i].pitchStart, phones[i - 1].pitchEnd) << "the pitch line is continuous";
    // speak refuses an unknown phoneme in its text, and synthesize refuses one in a hand-built
    // take.
    EXPECT_THROW(speak("b x a"), std::invalid_argument);
    Take unknown;
    unknown.phones = {Phone {"th", 0.1}};
    EXPECT_THROW(synthesize(unknown), std::invalid_argument);
}

TEST(VoiceSynthesizer, ABandLimitLeavesNothingAboveItVoiceAndBreathAlike)
{
    Take take = sustainedVowel(SpeakerKind::Man, 1.5);
    take.voice.bandLimitHz = 1500;
    take.voice.breath = 0.3;
    const auto samples = synthesize(take);
    // At 22050 Hz these bounds are 0.4 s and 1.4 s.
    const std::size_t first = 8820, last = 30870; // the middle second of the voice
    double below = 0, above = 0;
    // Probing stops at 1450 Hz below the limit and starts at 1700 Hz above it, leaving the band
    // near 1500 Hz for the filter's slope.
    for (double hz = 100; hz < 1450; hz += 25)
        below = std::max(below, powerAt(samples, hz, first, last));
    for (double hz = 1700; hz < 5000; hz += 25)
        above = std::max(above, powerAt(samples, hz, first, last));
    // The strongest component above must be at least 50 dB under the strongest below.
    EXPECT_LT(10 * std::log10(above / below), -50) << "dB above 1700 Hz, relative to the strongest harmonic";
}

TEST(VoiceSynthesizer, AHarmonicCountKeepsOnlyThoseHarmonics)
{
    Take take = sustainedVowel(SpeakerKind::Woman, 1.5);
    take.voice.maxHarmonics = 2;
    // With no breath noise and no jitter, energy found at a higher harmonic can only come from the
    // harmonic itself.
    take.voice.breath = 0;
    take.voice.jitter = 0;
    const auto samples = synthesize(take);
    const double f0 = take.speaker.f0Hz;
    const std::size_t first = 8820, last = 30870;
    // The second harmonic is the loudest one allowed, so it serves as the reference.
    const double second = powerAt(samples, 2 * f0, first, last);
    for (int h = 3; h <= 8; ++h)
        EXPECT_LT(10 * std::log10(powerAt(samples, h * f0, first, last) / second), -40) << "harmonic " << h;
}

TEST(VoiceSynthesizer, SpeakersHaveTheirUsualPitchAndAHealthyVoiceIsNormal)
{
    for (const auto& [kind, hz] : {std::pair {SpeakerKind::Man, 110.0}, std::pair {SpeakerKind::Woman, 210.0},
             std::pair {SpeakerKind::Child, 300.0}}) {
        const FileAnalysis a = analyse(sustainedVowel(kind));
        // The mean pitch must fall within 3% of the speaker's usual pitch.
        EXPECT_NEAR(a.selectionMeanF0, hz, 0.03 * hz);
        for (double value : a.indicators.inOrder())
            EXPECT_LT(value, 1.0) << "a healthy voice of " << hz << " Hz reads as normal";
    }
}

// The synthesizer as ground truth: a defect of known size, mild then
// strong, raises its indicator step by step above the healthy voice's, to
// the pathological side (above 1) when strong.
struct DefectCase {
    const char* name;
    std::function<void(VoiceQuality&, double)> apply;
    double mild, strong;
    // A pointer to the member of IndicatorValues that this defect is expected to raise.
    double IndicatorValues::*indicator;
};

class DefectMovesItsIndicator : public testing::TestWithParam<DefectCase> {};

TEST_P(DefectMovesItsIndicator, MildThenStrong)
{
    const DefectCase& c = GetParam();
    // The healthy baseline uses the same speaker and length as the takes with a defect.
    const double healthy = analyse(sustainedVowel(SpeakerKind::Woman)).indicators.*c.indicator;
    double previous = healthy;
    for (double size : {c.mild, c.strong}) {
        Take take = sustainedVowel(SpeakerKind::Woman);
        c.apply(take.voice, size);
        const double value = analyse(take).indicators.*c.indicator;
        // Each size must raise the indicator by more than 20% over the size before it, starting
        // from the healthy value.
        EXPECT_GT(value, previous * 1.2) << c.name << " " << size << " (healthy " << healthy << ")";
        previous = value;
    }
    EXPECT_GT(previous, 1.0) << c.name << " strong reads as pathological";
}

INSTANTIATE_TEST_SUITE_P(VoiceSynthesizer, DefectMovesItsIndicator,
    testing::Values(DefectCase {"Jitter", [](VoiceQuality& v, double x) { v.jitter = x; }, 0.01, 0.03,
                        &IndicatorValues::pitchInstability},
        DefectCase {"Shimmer", [](VoiceQuality& v, double x) { v.shimmer = x; }, 0.1, 0.3,
            &IndicatorValues::amplitudeInstability},
        DefectCase {"BreathNoise", [](VoiceQuality& v, double x) { v.breath = x; }, 0.2, 0.8,
            &IndicatorValues::noiseSignalRatio},
        DefectCase {"PoorTimbre", [](VoiceQuality& v, double x) { v.tilt = x; }, 6, 15,
            &IndicatorValues::harmonicPoverty}),
    test::namedBy([](const DefectCase& c) { return c.name; }));

// The fifth indicator judges the attack: breath before the voice alters it.
TEST(VoiceSynthesizer, ABreathyOnsetAltersTheAttack)
{
    // The default onset reads as a normal attack, below 1.
    const double soft = analyse(sustainedVowel(SpeakerKind::Woman)).indicators.attackAlteration;
    Take take = sustainedVowel(SpeakerKind::Woman);
    take.voice.onset = Onset::Breathy;
    const double breathy = analyse(take).indicators.attackAlteration;
    EXPECT_LT(soft, 1.0);
    EXPECT_GT(breathy, 1.0);
}

} // namespace
} // namespace tiravel
