/*
 * Checks the live pitch display. PitchGeometry maps hertz to rows and seconds to columns.
 * PitchTrace moves its x by speed pixels for every whole 200 ms chronometer period, making up
 * periods a late timer missed. addPoint decides from maxDb against a threshold whether a frame is
 * voiced, smooths voiced rows with earlier rows and keeps the row through silence. A probe tool
 * receives the pitch from LiveDispatcher, the way the program's own tool does, and follows a
 * synthetic glide. Separate tests cover referenceShape segments and the lenient readers for the
 * combo texts.
 */
#include "TherapyTestVoices.h"
#include "shell/LiveDispatcher.h"
#include "support/TestSupport.h"
#include "therapy/PitchTrace.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tiravel {
namespace {

using test::ManualClock;

TEST(PitchGeometry, PlacesPitchesAndTimesOnTheGraduatedBackground)
{
    struct Case {
        int width, height, fullScale;
        double hz;
        int row;
    };
    // The full scale sits at row 70; 0 Hz lies 50 pixels below the bottom edge.
    const Case cases[] = {{450, 500, 500, 250, 310}, {450, 500, 500, 500, 70}, {450, 500, 1000, 0, 550},
        {450, 300, 250, 250, 70}};
    for (const Case& c : cases) {
        const PitchGeometry g(c.width, c.height, c.fullScale);
        EXPECT_EQ(g.rowOf(c.hz), c.row) << c.hz << " Hz, full scale " << c.fullScale;
    }
    // The time axis starts at column 40, and 2.5 s adds 25 pixels to reach 65.
    const PitchGeometry g(450, 500, 500); // one pixel per tenth of a second
    EXPECT_EQ(g.columnOf(0), 40);
    EXPECT_EQ(g.columnOf(2.5), 65);
}

TEST(PitchTrace, ChronometerMovesSpeedPixelsPerTwoHundredMilliseconds)
{
    // Speed 10 moves the trace 50 pixels per second, speed 1 moves it 5.
    for (const auto& [speed, pixels] : {std::pair {10, 50}, std::pair {1, 5}, std::pair {5, 25}}) {
        ManualClock clock;
        PitchTrace trace;
        trace.clear();
        trace.start(clock.nowMs());
        for (int i = 0; i < 20; ++i) {
            clock.advance(50);
            trace.chronoTick(clock.nowMs(), speed);
        }
        EXPECT_EQ(trace.currentX(), 60 + pixels) << "speed " << speed;
    }
}

TEST(PitchTrace, LateTimerMakesUpTheMissedPeriods)
{
    ManualClock clock;
    PitchTrace trace;
    trace.start(clock.nowMs());
    // 1100 ms holds five whole periods. The 100 ms left over is carried into the next tick, where
    // another 100 ms completes a sixth period, so x = 60 + 6 × 5 = 90.
    clock.advance(1100); // the timer was held up for 1.1 s
    EXPECT_EQ(trace.chronoTick(clock.nowMs(), 5), 5);
    clock.advance(100); // the period that was under way is finished
    EXPECT_EQ(trace.chronoTick(clock.nowMs(), 5), 1);
    EXPECT_EQ(trace.currentX(), 60 + 30);
}

TEST(PitchTrace, SilenceKeepsTheRowAndTheNextVoicedPointStartsAfresh)
{
    const PitchGeometry g(450, 500, 500);
    PitchTrace trace;
    trace.fillHistory(100);
    trace.start(0);
    // 400 ms is two periods at speed 5, which moves x from 60 to 70.
    trace.chronoTick(400, 5); // column 70
    const double threshold = 0.01;

    // A maxDb of 1.0 is above the 0.01 threshold, so the point is voiced, drawn with a half size
    // of 4 and placed at 250 Hz's unsmoothed row of 310.
    PitchPoint first = trace.addPoint(250, 1.0, threshold, g);
    EXPECT_EQ(first.y, 310) << "after a silence the first voiced point is not smoothed with older rows";
    EXPECT_FALSE(first.joined);
    EXPECT_TRUE(first.voiced);
    EXPECT_EQ(first.halfSize, 4);

    trace.chronoTick(600, 5);
    // The smoothed row is (3 × 310 + 2 × 70) / 5 = 214. The join starts from the previous point at
    // x 70 and y 310 − 4.
    PitchPoint second = trace.addPoint(500, 1.0, threshold, g);
    // Three previous rows (310) and the new row (70) counted twice.
    EXPECT_EQ(second.y, static_cast<int>(std::nearbyint((3 * 310 + 2 * 70) / 5.0)));
    EXPECT_TRUE(second.joined);
    EXPECT_EQ(second.fromX, 70);
    EXPECT_EQ(second.fromY, 310 - 4);

    trace.chronoTick(800, 5);
    // 0.001 is below the threshold, so the point is silent and small. It keeps row 70, the raw row
    // of the last voiced frame, not the smoothed 214.
    PitchPoint silent = trace.addPoint(400, 0.001, threshold, g);
    EXPECT_FALSE(silent.voiced);
    EXPECT_EQ(silent.halfSize, 2);
    EXPECT_EQ(silent.y, 70) << "silence never moves the trace: the row of the last voiced frame";
    EXPECT_FALSE(silent.joined);

    trace.chronoTick(1000, 5);
    PitchPoint again = trace.addPoint(125, 1.0, threshold, g);
    EXPECT_EQ(again.y, g.rowOf(125)) << "the first voiced point after a silence";
    EXPECT_FALSE(again.joined);
}

// The pitch tool fed by the live dispatcher, as in the program.
class PitchProbe final : public LiveTools {
public:
    // The probe reads the analysed localF0 from the shared state on each dispatch and records
    // every point, using the threshold for setting 5.
    PitchProbe(AnalysisState& state, PitchTrace& trace, const PitchGeometry& g)
        : state_(state), trace_(trace), g_(g) {}
    void UpdateF0RealTime(double maxDb) override
    {
        points.push_back(trace_.addPoint(state_.localF0, maxDb, noiseThresholdOf(5), g_));
    }
    std::vector<PitchPoint> points;

private:
    AnalysisState& state_;
    PitchTrace& trace_;
    const PitchGeometry& g_;
};

TEST(PitchTrace, FollowsASyntheticGlideWithinOnePixel)
{
    test::FreshEngine fresh;
    LiveDispatcher dispatcher(fresh.engine);
    const PitchGeometry g(1180, 500, 500);
    PitchTrace trace;
    trace.fillHistory(100);
    trace.start(0);
    PitchProbe probe(fresh.state, trace, g);
    dispatcher.setTool(kModeHauteurTonale, probe);
    fresh.state.toolMode = kModeHauteurTonale;

    // 180 Hz gliding up to 300 Hz in 6 s, a voice with decreasing harmonics.
    const auto pitchAt = [](double t) { return 180 + 20 * t; };
    // 120 buffers of 50 ms make 6 s, gliding from 180 Hz to 180 + 20 × 6 = 300 Hz.
    const auto buffers = test::voiceBuffers(120, pitchAt, {1.0, 0.5, 0.3, 0.2});
    for (const auto& buffer : buffers)
        dispatcher.LiveAudioRecorder1Data(buffer.data(), static_cast<std::uint32_t>(buffer.size() * 2));

    // One point per buffer shows that the dispatcher called the tool on every buffer.
    ASSERT_EQ(probe.points.size(), buffers.size());
    int worst = 0;
    // Starting at buffer 4 leaves at least three earlier analysed buffers for the smoothing sum.
    for (int b = 4; b < static_cast<int>(buffers.size()); ++b) {
        // The row the smoothing gives for the true pitch: three previous rows, the new one twice.
        double sum = 2 * g.rowOf(pitchAt(test::analysedMiddle(b)));
        for (int k = 1; k <= 3; ++k)
            sum += g.rowOf(pitchAt(test::analysedMiddle(b - k)));
        const int expected = static_cast<int>(std::nearbyint(sum / 5));
        ASSERT_TRUE(probe.points[b].voiced) << "buffer " << b;
        worst = std::max(worst, std::abs(probe.points[b].y - expected));
    }
    EXPECT_LE(worst, 1) << "rows off the glide by up to " << worst << " pixels";
}

TEST(ReferenceShape, DrawsEachShapeBetweenThePitchAndItsMultiple)
{
    const PitchGeometry g(450, 500, 500); // one pixel per tenth of a second, ~1 pixel per Hz
    const double p = 200;
    const int low = g.rowOf(p);

    // The flat shape is a single level at the pitch, running from column 0 for one period.
    const auto flat = referenceShape(ReferenceShape::Flat, p, 1.0, g);
    ASSERT_EQ(flat.size(), 1u);
    EXPECT_EQ(flat[0].x1, 0);
    EXPECT_EQ(flat[0].x2, g.columnOf(1.0));
    EXPECT_EQ(flat[0].y1, low);

    struct Case {
        ReferenceShape shape;
        double k;
    };
    // Each shape is paired with the multiple of the pitch its top level should reach.
    const Case cases[] = {{ReferenceShape::SquareS, 1.2}, {ReferenceShape::SquareXL, 2.0},
        {ReferenceShape::TriangleL, 1.75}, {ReferenceShape::StairsM, 1.4}, {ReferenceShape::StairsXL, 2.0}};
    for (const Case& c : cases) {
        const auto pieces = referenceShape(c.shape, p, 1.0, g);
        ASSERT_FALSE(pieces.empty());
        const int high = g.rowOf(c.k * p);
        EXPECT_EQ(pieces.front().x1, g.columnOf(0));
        EXPECT_EQ(pieces.front().y1, low) << "the first level or slope starts at the pitch";
        // top starts at the low row and bottom at the high row, so both checks fail unless the
        // segments really span the two rows.
        int rightmost = 0, top = low, bottom = high;
        for (const ShapeSegment& s : pieces) {
            rightmost = std::max({rightmost, s.x1, s.x2});
            top = std::min({top, s.y1, s.y2});
            bottom = std::max({bottom, s.y1, s.y2});
        }
        EXPECT_GE(rightmost, g.width) << "the shape reaches the right edge";
        EXPECT_EQ(top, high) << "it reaches k times the pitch";
        EXPECT_EQ(bottom, low) << "and never goes below the pitch";
    }
    const auto square = referenceShape(ReferenceShape::SquareM, p, 1.0, g);
    EXPECT_EQ(square[0].x2, g.columnOf(1.0)) << "each level lasts one period";
    // The third segment of SquareM sits at 1.4 times the pitch.
    EXPECT_EQ(square[2].y1, g.rowOf(1.4 * p));
}

TEST(ReferenceShape, ZeroPeriodDrawsOneLevelInsteadOfNeverReachingTheEdge)
{
    const PitchGeometry g(450, 500, 500);
    for (ReferenceShape shape : {ReferenceShape::SquareS, ReferenceShape::TriangleXL, ReferenceShape::StairsL}) {
        // A period of 0 gives one level at the pitch that reaches the box width.
        const auto pieces = referenceShape(shape, 250, 0.0, g);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0].y1, g.rowOf(250));
        EXPECT_EQ(pieces[0].x2, g.width);
    }
    EXPECT_TRUE(referenceShape(ReferenceShape::None, 250, 1.0, g).empty());
}

TEST(ReferenceShape, ComboTextsAreReadLeniently)
{
    // Empty text falls back to 170 Hz and 20 is raised to 80. For periods, "abc" falls back to 5
    // and 500 is capped at 100.
    EXPECT_EQ(readShapePitch("250"), 250);
    EXPECT_EQ(readShapePitch(""), 170);
    EXPECT_EQ(readShapePitch("20"), 80);
    EXPECT_EQ(readShapePeriod("1.0"), 1.0);
    EXPECT_EQ(readShapePeriod("abc"), 5);
    EXPECT_EQ(readShapePeriod("500"), 100);
    EXPECT_NEAR(noiseThresholdOf(5), 0.0028476563, 1e-9);
}

} // namespace
} // namespace tiravel
