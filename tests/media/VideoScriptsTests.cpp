/*
 * Checks the generated video scripts. Every script of every category must yield exactly
 * kVideoSeconds of sound at kVideoSampleRate, neither silent nor clipped. For chosen items, the
 * pitch ratio between two moments is measured from the track and compared with the ratio of
 * foldPose's f0Hz. foldPose is also checked for open, still folds in breathing and closed,
 * vibrating folds in phonation. For spasmodic dysphonia, each cut in the vibration must match a
 * tight closure and a drop in the track's level. pitchAt and rms measure the track without any of
 * the program's own analysis.
 */
#include "media/VideoScripts.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace tiravel {
namespace {

// The pitch of 60 ms of the track around a moment, by autocorrelation (60..1000 Hz).
double pitchAt(const std::vector<std::int16_t>& track, double seconds)
{
    // Converts the moment to a sample index, truncating toward zero.
    const auto centre = static_cast<std::size_t>(seconds * kVideoSampleRate);
    const std::size_t span = kVideoSampleRate * 60 / 1000;
    // The moment must lie at least 30 ms from the start, and 30 ms plus the longest lag from the
    // end, because the window and its lagged copy are indexed with no bounds check.
    const std::size_t first = centre - span / 2;
    double best = 0;
    int bestLag = 0;
    // Lags run from a thousandth to a sixtieth of a second of samples, so the candidate pitches
    // run from 1000 Hz down to 60 Hz.
    for (int lag = kVideoSampleRate / 1000; lag <= kVideoSampleRate / 60; ++lag) {
        double sum = 0, energy = 0;
        for (std::size_t n = first; n < first + span; ++n) {
            sum += double(track[n]) * track[n + static_cast<std::size_t>(lag)];
            energy += double(track[n + static_cast<std::size_t>(lag)]) * track[n + static_cast<std::size_t>(lag)];
        }
        // Dividing by the lagged window's energy keeps a louder stretch from winning only because
        // it is loud.
        const double score = energy > 0 ? sum / std::sqrt(energy) : 0;
        // A longer lag must beat the best score by 2% to replace it, so a multiple of the true
        // period, which scores about the same, does not halve the pitch found.
        if (score > best * 1.02) {
            best = score;
            bestLag = lag;
        }
    }
    // Returns 0 when no lag scored above zero.
    return bestLag > 0 ? double(kVideoSampleRate) / bestLag : 0;
}

double rms(const std::vector<std::int16_t>& track, double from, double to)
{
    double sum = 0;
    const auto a = static_cast<std::size_t>(from * kVideoSampleRate);
    const auto b = static_cast<std::size_t>(to * kVideoSampleRate);
    for (std::size_t n = a; n < b; ++n)
        sum += double(track[n]) * track[n];
    // The range must satisfy to > from, or the division is by zero.
    return std::sqrt(sum / double(b - a));
}

TEST(VideoSoundTrack, EveryVideoHasEightSecondsOfSoundThatIsNeverClipped)
{
    for (const VideoCategory category : kVideoCategories)
        for (std::int32_t i = 0; i < videoCount(category); ++i) {
            const std::vector<std::int16_t> track = videoSoundTrack(videoScript(category, i));
            // The exact length, so every video lasts the same time.
            ASSERT_EQ(track.size(), static_cast<std::size_t>(kVideoSeconds * kVideoSampleRate));
            // The comparator orders samples by magnitude, so the peak is the largest absolute
            // value whatever its sign.
            const auto peak = std::abs(*std::max_element(track.begin(), track.end(),
                [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); }));
            EXPECT_GT(peak, 3000) << videoFileName(category, i) << " is silent";
            EXPECT_LT(peak, 32000) << videoFileName(category, i) << " is clipped";
        }
}

// Items of the normal larynx whose pitch moves in a known way.
struct PitchCase {
    const char* name;
    std::int32_t normalIndex;
    double early;     // seconds
    double late;
    double ratio;     // pitch late / pitch early
};

class VideoTaskPitch : public testing::TestWithParam<PitchCase> {};

TEST_P(VideoTaskPitch, TheVoiceTrackSingsTheTask)
{
    const PitchCase& c = GetParam();
    const VideoScript& script = videoScript(VideoCategory::Normal, c.normalIndex);
    const std::vector<std::int16_t> track = videoSoundTrack(script);
    const double early = pitchAt(track, c.early);
    const double late = pitchAt(track, c.late);
    // The tolerance is 6% of the expected ratio, in either direction.
    EXPECT_NEAR(late / early, c.ratio, 0.06 * c.ratio) << early << " Hz, then " << late << " Hz";
    EXPECT_NEAR(foldPose(script, c.late).f0Hz / foldPose(script, c.early).f0Hz, c.ratio, 0.06 * c.ratio)
        << "the picture follows the same pitch";
}

INSTANTIATE_TEST_SUITE_P(Tasks, VideoTaskPitch,
    testing::Values(PitchCase {"PhonationHoldsItsPitch", 0, 2.0, 6.0, 1.0},
        PitchCase {"AscendingScaleRisesAnOctave", 1, 1.0, 6.9, 2.0},
        // The siren's top, 1.6 s after it starts, is 1.6 octaves over its foot.
        PitchCase {"SirenGlidesUpAndBack", 17, 1.0, 2.4, 2.9}, PitchCase {"SirenComesBackDown", 17, 2.4, 4.0, 1 / 2.9}),
    test::namedBy([](const PitchCase& c) { return c.name; }));

TEST(VideoFoldPose, BreathingOpensTheGlottisWithoutVibrationAndPhonationClosesIt)
{
    const VideoScript& breathing = videoScript(VideoCategory::Normal, 4);
    const VideoScript& phonation = videoScript(VideoCategory::Normal, 0);
    // The breathing item is sampled every 0.25 s over the whole video.
    for (double t = 0; t < kVideoSeconds; t += 0.25) {
        EXPECT_EQ(foldPose(breathing, t).vibration, 0) << t;
        EXPECT_GT(foldPose(breathing, t).abduction, 0.2) << t;
    }
    EXPECT_LT(foldPose(phonation, 4.0).abduction, 0.01);
    EXPECT_GT(foldPose(phonation, 4.0).vibration, 0.5);
    // Phonation starts from an open glottis and is closed and vibrating by 4 s.
    EXPECT_GT(foldPose(phonation, 0.5).abduction, 0.4) << "open before the sound";
}

TEST(VideoFoldPose, SpasmodicDysphoniaCutsTheVoiceWithTightClosures)
{
    const VideoScript& spasms = videoScript(VideoCategory::Pathology, 8);
    const std::vector<std::int16_t> track = videoSoundTrack(spasms);
    // The reference level is the voice's RMS over most of the video.
    const double voiceLevel = rms(track, 1.2, 6.8);
    int cuts = 0;
    bool wasCut = false;
    for (double t = 1.2; t < 6.6; t += 0.01) {
        // The loop steps in 10 ms and counts each change from vibrating to not vibrating as one
        // cut.
        const bool cut = foldPose(spasms, t).vibration == 0;
        if (cut && !wasCut) {
            ++cuts;
            // 5 ms into a cut, the folds must be squeezed shut rather than open.
            EXPECT_GT(foldPose(spasms, t + 0.005).squeeze, 0.5) << t;
            // The level is measured from 30 to 90 ms after the cut begins and must be under a
            // fifth of the voice's level.
            EXPECT_LT(rms(track, t + 0.03, t + 0.09), 0.2 * voiceLevel) << "the voice stops at " << t;
        }
        wasCut = cut;
    }
    EXPECT_GE(cuts, 3);
}

} // namespace
} // namespace tiravel
