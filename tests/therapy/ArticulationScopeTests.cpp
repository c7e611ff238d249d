/*
 * Checks ArticulationScope's trigger search, zoom steps, bounded moves, model copy and amplitude
 * axis, and the animation tables, against fixed values worked out by hand.
 */
#include "therapy/Animations.h"
#include "therapy/ArticulationScope.h"

#include <gtest/gtest.h>

#include <memory>

namespace tiravel {
namespace {

TEST(ArticulationScope, TriggersOnTheLastUpwardZeroCrossingOfTheFirst201Samples)
{
    auto sound = std::make_unique<SoundArray>();
    ArticulationScope scope;
    scope.startTake();
    // With every sample at 1.0 there is no crossing, so the window keeps its take start of 0 and
    // length 256.
    sound->fill(1.0); // no crossing: drawn from sample 0
    scope.findNiceOffset(*sound);
    EXPECT_EQ(scope.windowStart(), 0);
    EXPECT_EQ(scope.windowEnd(), 256);

    // Crossings at 40, 140 and 240: the last within 0..200 is taken.
    for (int i = 0; i < 400; ++i)
        (*sound)[i] = (i % 100) < 41 ? -1.0 : 1.0;
    // The signal rises from 40 to 41, 140 to 141 and 240 to 241; the start is the sample just
    // before the rise, and 240 lies beyond the first 201 samples.
    scope.findNiceOffset(*sound);
    EXPECT_EQ(scope.windowStart(), 140);
    EXPECT_EQ(scope.windowLength(), 256);

    (*sound)[200] = 0.0;
    (*sound)[201] = 0.5;
    scope.findNiceOffset(*sound);
    // Index 200 is the last candidate; 0.0 followed by 0.5 counts as an upward crossing.
    EXPECT_EQ(scope.windowStart(), 200) << "a crossing at the last index counted";
}

TEST(ArticulationScope, ZoomStepsAndLimits)
{
    ArticulationScope scope;
    scope.startTake();
    scope.zoomOut();
    EXPECT_EQ(scope.windowLength(), 320);
    scope.zoomOut();
    EXPECT_EQ(scope.windowLength(), 320) << "no longer below 300";

    // startTake restores the length of 256 before zooming in.
    scope.startTake();
    scope.zoomIn();
    // Each zoom in takes about two thirds: 256 gives 171, and 171 gives 114.
    EXPECT_EQ(scope.windowLength(), 171);
    scope.zoomIn();
    EXPECT_EQ(scope.windowLength(), 114);
    for (int i = 0; i < 20; ++i)
        scope.zoomIn();
    // Only the range 21 to 30 is checked, leaving the rounding of the last step open.
    EXPECT_GT(scope.windowLength(), 20);
    EXPECT_LE(scope.windowLength(), 30);
    const int smallest = scope.windowLength();
    scope.zoomIn();
    EXPECT_EQ(scope.windowLength(), smallest) << "30 samples or fewer are not reduced further";
}

TEST(ArticulationScope, MovesStayInsideTheSoundBuffer)
{
    ArticulationScope scope;
    scope.startTake();
    scope.moveBy(200);
    EXPECT_EQ(scope.windowStart(), 200);
    scope.moveBy(-200);
    scope.moveBy(-200);
    EXPECT_EQ(scope.windowStart(), 0) << "never before the first sample";
    // 3000 moves of 200 samples reach far past the buffer, so the window stops with its end on
    // kMaxSoundSamples.
    for (int i = 0; i < 3000; ++i)
        scope.moveBy(200);
    EXPECT_EQ(scope.windowEnd(), kMaxSoundSamples);
    scope.moveToStart();
    EXPECT_EQ(scope.windowStart(), 0);
    EXPECT_EQ(scope.windowLength(), 256);
}

TEST(ArticulationScope, ModelIsACopyOfTheTakeUntilCleared)
{
    auto sound = std::make_unique<SoundArray>();
    (*sound)[5] = 3.0;
    ArticulationScope scope;
    // The source is changed after keepModel to show that the model is a copy.
    scope.keepModel(*sound);
    (*sound)[5] = -1.0;
    EXPECT_EQ(scope.model()[5], 3.0);
    scope.clearModel();
    EXPECT_EQ(scope.model()[5], 0.0);
}

TEST(ArticulationScope, AmplitudeAxisFromTheTrackBar)
{
    ArticulationScope scope;
    scope.setAmplitudePosition(2);
    EXPECT_DOUBLE_EQ(scope.upper(), 6.25);
    const ScopeFrame f = ScopeFrame::of(630, 350); // plot 30..600 x 25..300
    // Zero lands 138 rows above the bottom of the 275-row plot, its middle, so the axis runs about
    // zero.
    EXPECT_EQ(scope.rowOf(0, f), 300 - 138);
    EXPECT_EQ(scope.rowOf(100, f), 25) << "clamped to the plot";
    EXPECT_EQ(scope.rowOf(-100, f), 300);
}

TEST(Animations, FilesCaptionsAndStepsPerSuccess)
{
    EXPECT_EQ(animationFile(0, 1199), "locomotive.AVI");
    EXPECT_EQ(animationFile(7, 1200), "charavoile_hd.AVI");
    // kNoBreathAnimation has no file: the name is empty.
    EXPECT_EQ(animationFile(kNoBreathAnimation, 800), "");
    EXPECT_STREQ(breathAnimationCaption(7).english, "Yachting");
    EXPECT_STREQ(articulationAnimationCaption(kNoArticulationAnimation).french, "(aucune)");
    const int expected[] = {20, 35, 38, 35, 40, 40, 70, 25};
    // The loop runs up to kNoArticulationAnimation itself, so that index has a steps value as
    // well.
    for (int i = 0; i <= kNoArticulationAnimation; ++i)
        EXPECT_EQ(stepsPerSuccess(i), expected[i]) << "animation " << i;
}

} // namespace
} // namespace tiravel
