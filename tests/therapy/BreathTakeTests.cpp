/*
 * Checks how BreathTake turns a typed target in seconds into a take of 250 steps, and how it paces
 * those steps against a clock. A target is parsed, clamped to 2..40 and defaults to 12, and the
 * step interval is target × 1000 / 250 ms. After start(), each tick(now) returns the steps that
 * are due and whether the take has finished, including steps a late timer missed. Once the take
 * ends, ticks return nothing. The last tests map take time and frequency onto spectrogram columns
 * and rows.
 */
#include "support/TestSupport.h"
#include "therapy/BreathTake.h"

#include <gtest/gtest.h>

namespace tiravel {
namespace {

TEST(BreathTake, IntervalMakesTwoHundredFiftyStepsLastTheTarget)
{
    struct Case {
        const char* text;
        int target, intervalMs;
    };
    // Each interval is target × 1000 / 250: for "12" that is 12000 / 250 = 48 ms, and for "2" it
    // is 8 ms.
    for (const Case c : {Case {"12", 12, 48}, Case {"40", 40, 160}, Case {"2", 2, 8}, Case {"10", 10, 40}}) {
        BreathTake take;
        ASSERT_TRUE(take.setTargetText(c.text));
        EXPECT_EQ(take.target(), c.target);
        EXPECT_EQ(take.intervalMs(), c.intervalMs);
        // Whatever the case, interval × kFramesPerTake must give back the whole target in
        // milliseconds, so no time is lost to rounding.
        EXPECT_EQ(take.intervalMs() * BreathTake::kFramesPerTake, c.target * 1000);
    }
}

TEST(BreathTake, TypedTargetsAreClampedAndNonNumbersIgnored)
{
    struct Case {
        const char* text;
        bool taken;
        int target;
    };
    // "50" is clamped down to 40, "1" and "-3" up to 2, and "7.6" rounds to 8. Rejected text
    // returns false and leaves the default of 12.
    const Case cases[] = {{"50", true, 40}, {"1", true, 2}, {"-3", true, 2}, {"7.6", true, 8}, {"abc", false, 12},
        {"", false, 12}, {"20", true, 20}};
    for (const Case& c : cases) {
        BreathTake take;
        EXPECT_EQ(take.setTargetText(c.text), c.taken) << '"' << c.text << '"';
        EXPECT_EQ(take.target(), c.target) << '"' << c.text << '"';
    }
    BreathTake take;
    // Forty presses from 12 stop at the upper bound of 40, and the forty presses down then stop at
    // the lower bound of 2.
    for (int i = 0; i < 40; ++i)
        take.targetUp();
    EXPECT_EQ(take.target(), 40);
    for (int i = 0; i < 40; ++i)
        take.targetDown();
    EXPECT_EQ(take.target(), 2);
}

TEST(BreathTake, TenSecondTargetEndsOnTheTwoHundredFiftiethStepAtTenSeconds)
{
    test::ManualClock clock;
    BreathTake take;
    take.setTargetText("10");
    take.start(clock.nowMs());
    int steps = 0;
    bool finished = false;
    std::int64_t finishedAt = -1;
    // The 12000 ms bound stops the loop if the take never finishes. Each pass advances exactly one
    // interval of 40 ms, so each tick should bring one step.
    while (clock.nowMs() < 12000 && !finished) {
        clock.advance(take.intervalMs());
        const BreathTake::Tick tick = take.tick(clock.nowMs());
        steps += tick.steps;
        if (tick.finished) {
            finished = true;
            finishedAt = clock.nowMs();
        }
    }
    EXPECT_TRUE(finished);
    EXPECT_EQ(finishedAt, 10000);
    // 10000 / 40 gives 250 frames, but the first is shown by start(), so the ticks add up to only
    // 249.
    EXPECT_EQ(steps, 249) << "the first frame is shown at the start: 250 frames in all";
    EXPECT_EQ(take.frameCounter(), 250);
    EXPECT_DOUBLE_EQ(take.elapsed(), 10.0);
    EXPECT_FALSE(take.running());
    // Even a second past the end, a finished take reports no further steps.
    EXPECT_EQ(take.tick(clock.nowMs() + 1000).steps, 0) << "nothing after the end";
}

TEST(BreathTake, ALateTimerMakesUpItsStepsAndStillEndsOnTime)
{
    test::ManualClock clock;
    BreathTake take; // 12 s, 48 ms
    take.start(clock.nowMs());
    // 500 / 48 is about 10.4, so a single late tick makes up 10 whole steps and the fraction waits
    // for later.
    clock.advance(500); // held up: ten steps due
    EXPECT_EQ(take.tick(clock.nowMs()).steps, 10);
    // 500 + 11499 = 11999 ms, one millisecond short of the 12000 ms target.
    clock.advance(11499);
    BreathTake::Tick tick = take.tick(clock.nowMs());
    EXPECT_FALSE(tick.finished) << "one millisecond before the target";
    clock.advance(1);
    tick = take.tick(clock.nowMs());
    EXPECT_TRUE(tick.finished);
    EXPECT_EQ(take.frameCounter(), 250);
}

TEST(BreathTake, SpectrogramColumnsAndRows)
{
    BreathTake take; // 12 s
    // For the default 12 s take, a 600-pixel box gives columns 10 pixels wide.
    EXPECT_EQ(take.columnWidth(600), 10);
    // 2000 maps to the bottom row 350 and 9000 to the top row 0. 5500 lies halfway, so 350 − 350 ×
    // 3500 / 7000 = 175.
    EXPECT_EQ(breathRow(2000, 350), 350);
    EXPECT_EQ(breathRow(9000, 350), 0);
    EXPECT_EQ(breathRow(5500, 350), 175);
}

// Guards against a spectrogram that lags its seconds grid and stops short
// of the right edge when the take ends.
TEST(BreathTake, SweepFollowsTheTakesTimeToTheRightEdgeAtTheTarget)
{
    BreathTake take;
    take.setTargetText("10");
    take.start(5000);
    // A 10 s take on 600 columns gives 60 columns per second from the start at 5000. So 5250 gives
    // 15, 6000 gives 60 and 10000 gives 300. At 15000 the sweep reaches the right edge at 600 and
    // stays there, and times before the start give 0.
    const std::pair<std::int64_t, std::int32_t> cases[] = {
        {5000, 0}, {5250, 15}, {6000, 60}, {10000, 300}, {15000, 600}, {16000, 600}, {4000, 0}};
    for (const auto& [now, column] : cases)
        EXPECT_EQ(take.sweepColumnAt(now, 600), column) << now;
}

} // namespace
} // namespace tiravel
