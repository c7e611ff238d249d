// The spectrum screen's timed and live units without a display: the play
// cursor on a test clock, the live frame store and the start of live capture.
#include "evaluation/spectrum/LiveCapture.h"
#include "evaluation/spectrum/LiveFrameStore.h"
#include "evaluation/spectrum/LiveIndicators.h"
#include "evaluation/spectrum/PlayCursor.h"
#include "shell/LiveDispatcher.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace tiravel {
namespace {

TEST(PlayCursorTest, FollowsTheClockThenTurnsBlueAtTheEnd)
{
    test::ManualClock clock;
    clock.advance(5000); // the origin of the clock does not matter
    PlayCursor cursor(clock);
    EXPECT_FALSE(cursor.moving());
    cursor.start(100, 1000, 0.5);
    EXPECT_TRUE(cursor.moving());

    clock.advance(350);
    PlayCursor::Position at = cursor.advance();
    EXPECT_EQ(at.startX, 100);
    EXPECT_EQ(at.endX, 100 + 175);
    EXPECT_FALSE(at.ended);
    EXPECT_TRUE(cursor.moving());

    // Exactly at the duration it still plays; past it, it ends at the span's end.
    clock.advance(650);
    EXPECT_FALSE(cursor.advance().ended);
    clock.advance(400);
    at = cursor.advance();
    EXPECT_TRUE(at.ended);
    EXPECT_EQ(at.endX, 100 + 500);
    EXPECT_FALSE(cursor.moving());
}

// Stopped by hand, the bar ends where the sound was (to be drawn blue);
// stopping a cursor that is not moving gives nothing to draw.
TEST(PlayCursorTest, StopEndsTheBarWhereTheSoundWas)
{
    test::ManualClock clock;
    PlayCursor cursor(clock);
    EXPECT_FALSE(cursor.stop());
    cursor.start(40, 2000, 0.5);
    clock.advance(600);
    const std::optional<PlayCursor::Position> at = cursor.stop();
    ASSERT_TRUE(at);
    EXPECT_EQ(at->startX, 40);
    EXPECT_EQ(at->endX, 40 + 300);
    EXPECT_TRUE(at->ended);
    EXPECT_FALSE(cursor.moving());
    EXPECT_FALSE(cursor.stop());
}

class LiveStoreTest : public testing::Test {
protected:
    LiveStoreTest() { analysis().energyFrameCount = 0; }
    AnalysisState& analysis() { return fresh_.state; }

    test::FreshEngine fresh_;
    std::unique_ptr<SpectrumScreenState> screen_ = std::make_unique<SpectrumScreenState>();
    LiveFrameStore store_ {fresh_.state, *screen_};
};

TEST_F(LiveStoreTest, StoresFramesInOrderAndKeepsTheLastOneWhenFull)
{
    SpectrumRow row;
    row.fill(0);
    EXPECT_EQ(store_.previousRow()[5], 0);
    row[5] = 1;
    row[kSpectrumBins - 1] = 9; // bin 512 is not stored
    store_.store(row);
    EXPECT_EQ(analysis().energyFrameCount, 1);
    EXPECT_EQ(analysis().energyTable[1][5], 1);
    EXPECT_EQ(store_.previousRow()[5], 1);
    EXPECT_EQ(analysis().energyTable[1][kSpectrumBins - 1], 0);

    analysis().energyFrameCount = kMaxFrames;
    row[5] = 2;
    store_.store(row);
    EXPECT_EQ(analysis().energyFrameCount, kMaxFrames);
    EXPECT_NE(analysis().energyTable[kMaxFrames][5], 2);
}

// Past the right edge the panel and the store restart; on the top panel
// showing the gauges, bufferCounter restarts too.
TEST_F(LiveStoreTest, WrapsAtTheRightEdge)
{
    const struct {
        bool top;
        std::int32_t tab;
        bool restartsCounter;
    } cases[] = {{true, kTabIndicators, true}, {true, 0, false}, {false, kTabIndicators, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        screen_->scrollStep = 2;
        screen_->screenWrapCount = 0;
        screen_->traceContinues = true;
        analysis().energyFrameCount = 37;
        analysis().bufferCounter = 3;
        std::int32_t x = 96;
        EXPECT_FALSE(store_.advanceColumn(x, 100, c.top, c.tab));
        EXPECT_EQ(x, 100);
        EXPECT_EQ(analysis().energyFrameCount, 37);
        EXPECT_EQ(store_.advanceColumn(x, 100, c.top, c.tab), c.restartsCounter);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(analysis().energyFrameCount, 0);
        EXPECT_FALSE(screen_->traceContinues);
        EXPECT_EQ(screen_->screenWrapCount, c.top ? 1 : 0);
        EXPECT_EQ(analysis().bufferCounter, c.restartsCounter ? 0 : 3);
    }
}

TEST(LiveCaptureTest, StartResetsTheLiveSmoothingAndTheWaveWindow)
{
    test::FreshEngine fresh;
    AnalysisState& analysis = fresh.state;
    auto screen = std::make_unique<SpectrumScreenState>();
    analysis.levelJumpOffset = 2;
    analysis.f0SmoothCount = 3;
    analysis.bandEnergyMax = 4;
    analysis.energyFrameCount = 700;
    screen->pitchInstabilityLive[0] = 1.5;
    screen->traceContinues = true;
    resetLiveMeasures(analysis, *screen);
    EXPECT_EQ(analysis.levelJumpOffset, 5);
    EXPECT_EQ(analysis.f0SmoothCount, 25);
    EXPECT_EQ(analysis.bandEnergyMax, 0);
    EXPECT_EQ(screen->pitchInstabilityLive[0], 0);
    EXPECT_FALSE(screen->traceContinues);

    analysis.bufferCounter = 3;
    const std::int32_t windowEnds[] = {4096, 2048, 1024, 512, 256, 4096, 256};
    const int items[] = {0, 1, 2, 3, 4, -1, 9};
    for (std::size_t i = 0; i < std::size(items); ++i) {
        prepareLiveCapture(analysis, *screen, items[i]);
        EXPECT_EQ(screen->waveWindowEnd, windowEnds[i]) << items[i];
        EXPECT_EQ(screen->waveWindowLength, windowEnds[i]);
    }
    EXPECT_EQ(analysis.energyFrameCount, 0);
    EXPECT_EQ(analysis.toolMode, kModeSpectrumRT);
    // The figures refresh on every fifth buffer counted from the start.
    EXPECT_EQ(analysis.bufferCounter, 0);
}

} // namespace
} // namespace tiravel
