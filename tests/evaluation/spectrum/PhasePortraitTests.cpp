// The phase portrait of the evaluation screen without a display: the span
// and its mean, the points and their colour bands, the zoom and ordering
// gestures, the siren's range on the 32 notes, and the contour spectra of a
// sung vowel and a syllable repetition through the engine's transform.
#include "evaluation/spectrum/PhasePortrait.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace tiravel {
namespace {

// The box is 400 by 300 pixels, so its centre, where a point at the mean lands, is (200, 150).
constexpr int kWidth = 400;
constexpr int kHeight = 300;

// Builds the 32 note frequencies in Hz, lowest first; the siren cases refer to these notes by
// their index.
NoteTable noteTable()
{
    constexpr std::int32_t notes[] = {65, 73, 82, 87, 98, 110, 123, 131, 147, 165, 175, 196, 220, 250, 262, 295, 330,
        350, 392, 440, 500, 524, 588, 660, 698, 784, 880, 998, 1048, 1176, 1320, 1396};
    NoteTable table;
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = notes[i];
    return table;
}

// Fixture whose AnalysisState lives on the heap; the selection arrays are read from index 1, index
// 0 being left unused.
class PortraitTest : public testing::Test {
protected:
    // A rated span of n frames all at f0, with the window N.
    void rate(std::int32_t n, std::int32_t window, double f0)
    {
        // The point count depends on both n and N, which is why rate sets them together.
        analysis().selectionLength = n;
        analysis().f0SmoothCount = window;
        for (std::int32_t i = 1; i <= n; ++i)
            analysis().selectionF0[static_cast<std::size_t>(i)] = f0;
    }
    AnalysisState& analysis() { return *state_; }
    std::unique_ptr<AnalysisState> state_ = std::make_unique<AnalysisState>();
    PhasePortrait portrait;
};

TEST_F(PortraitTest, SteadyVoicePutsEveryPointGreenOnTheCentre)
{
    // With n = 100 and N = 10 each point pairs frame i with frame i + N, for i = 1 .. 89.
    rate(100, 10, 220);
    portrait.plotSpan(ratedSpan(analysis()), kSoundOrdinary, kWidth, kHeight);
    // Every frame equals the mean, so every offset is zero and every point sits on the centre.
    EXPECT_DOUBLE_EQ(portrait.meanF0(), 220);
    // Frames 1 .. n - N - 1.
    ASSERT_EQ(portrait.pointCount(), 89u);
    EXPECT_EQ(portrait.missingCount(), 0);
    for (std::size_t i = 0; i < portrait.pointCount(); ++i) {
        EXPECT_EQ(portrait.point(i).x, kWidth / 2);
        EXPECT_EQ(portrait.point(i).y, kHeight / 2);
        EXPECT_EQ(portrait.point(i).band, PortraitBand::Green);
    }
}

// Frame 20 is unvoiced: the pairs (10, 20) and (20, 30) give no point.
TEST_F(PortraitTest, PairWithAnUnvoicedFrameDrawsNothing)
{
    rate(100, 10, 220);
    // Missing pairs take no slot: 89 - 2 = 87 points remain.
    analysis().selectionF0[20] = 0;
    portrait.plotSpan(ratedSpan(analysis()), kSoundOrdinary, kWidth, kHeight);
    EXPECT_EQ(portrait.missingCount(), 2);
    EXPECT_EQ(portrait.pointCount(), 87u);
}

TEST_F(PortraitTest, SpanWithoutVoiceCentresOn160Hz)
{
    rate(100, 10, 0);
    analysis().selectionF0[95] = 300; // only ever the later frame of a pair, never in the mean
    portrait.plotSpan(ratedSpan(analysis()), kSoundOrdinary, kWidth, kHeight);
    EXPECT_FALSE(portrait.voiced());
    // With no voiced frame in the mean the centre falls back to 160 Hz, and all 89 pairs are
    // counted as missing.
    EXPECT_DOUBLE_EQ(portrait.meanF0(), 160);
    EXPECT_EQ(portrait.pointCount(), 0u);
    EXPECT_EQ(portrait.missingCount(), 89);
}

// The zoom spreads the points and the circles, never the colour thresholds:
// a point 20 pixels out stays yellow at scale 2, drawn 40 pixels out.
TEST_F(PortraitTest, ScaleTwoDoublesRadiiAndOffsetsButNotTheColourThresholds)
{
    // With N = 1 the pairs are (i, i + 1) for i = 1 .. 38, so point k is the pair (k + 1, k + 2).
    rate(40, 1, 200);
    analysis().selectionF0[10] = 203; // 3 Hz above the mean: u = round(2.92 x 7) = 20
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        portrait.setPortraitScale(scale);
        // plotSpan is called again on the same portrait at each scale, so the points are rebuilt
        // from the span each time.
        portrait.plotSpan(ratedSpan(analysis()), kSoundOrdinary, kWidth, kHeight);
        const PortraitPoint& raised = portrait.point(9); // the pair (10, 11)
        // The x offset follows the earlier frame: 20 pixels at scale 1, 40 at scale 2.
        EXPECT_EQ(raised.x - kWidth / 2, static_cast<int>(20 * scale));
        EXPECT_EQ(raised.band, PortraitBand::Yellow);
        // The first pair, both frames near 200 Hz, stays close to the centre and green.
        EXPECT_EQ(portrait.point(0).band, PortraitBand::Green);
    }
    // Read after the loop, so at scale 2: the radii 20 and 50 at scale 1 doubled, matching the
    // thresholds of distanceBand.
    EXPECT_EQ(portrait.greenRadius(), 40);
    EXPECT_EQ(portrait.redRadius(), 100);
    // The bands use the unscaled distance: under 20 green, 20 to 49 yellow, 50 and above red.
    EXPECT_EQ(distanceBand(19), PortraitBand::Green);
    EXPECT_EQ(distanceBand(20), PortraitBand::Yellow);
    EXPECT_EQ(distanceBand(49), PortraitBand::Yellow);
    EXPECT_EQ(distanceBand(50), PortraitBand::Red);
}

// Points far out are pinned to the box's edge instead of leaving it.
TEST_F(PortraitTest, PointsStayInsideTheBox)
{
    rate(40, 1, 200);
    analysis().selectionF0[5] = 900;
    portrait.plotSpan(ratedSpan(analysis()), kSoundOrdinary, kWidth, kHeight);
    // Point 4 is the pair (5, 6): its earlier frame, 900 Hz, sets x, pinned to the last column.
    const PortraitPoint& far = portrait.point(4);
    EXPECT_EQ(far.x, kWidth - 1);
    EXPECT_EQ(far.band, PortraitBand::Red);
    // Point 3 is the pair (4, 5): its later frame sets y, and a higher F0 moves up, so the point
    // is pinned to row 0.
    EXPECT_EQ(portrait.point(3).y, 0);
}

// A siren uses 0.35 pixels per hertz and draws blue; a sung vowel's points
// are blue and joined in time order, broken by an unvoiced pair.
TEST_F(PortraitTest, SirenAndSungVowelPointsAreBlue)
{
    rate(40, 1, 200);
    analysis().selectionF0[10] = 300;
    portrait.plotSpan(ratedSpan(analysis()), kSoundSiren, kWidth, kHeight);
    // The mean is read back from the portrait because frame 10 raises it slightly above 200 Hz.
    const double mean = portrait.meanF0();
    EXPECT_EQ(portrait.point(9).x, kWidth / 2 + static_cast<int>(std::nearbyint((300 - mean) * 0.35)));
    EXPECT_EQ(portrait.point(9).band, PortraitBand::Blue);

    // Frame 20 removes the pairs (19, 20) and (20, 21), so points 0 .. 17 are the pairs (1, 2) ..
    // (18, 19) and point 18 is (21, 22).
    analysis().selectionF0[20] = 0;
    portrait.plotSpan(ratedSpan(analysis()), kSoundSinging, kWidth, kHeight);
    // The first point of the span and the first after a gap are not joined to the one before.
    EXPECT_FALSE(portrait.point(0).joined);
    EXPECT_TRUE(portrait.point(1).joined);
    EXPECT_EQ(portrait.point(18).band, PortraitBand::Blue);
    EXPECT_FALSE(portrait.point(18).joined); // the pair (21, 22) follows the gap
}

// Mode 3 reads the frames of the selection itself, first to last - N - 1,
// whatever the selection copies hold.
TEST_F(PortraitTest, SelectedSpanReadsTheSelectedFrames)
{
    analysis().f0SmoothCount = 10;
    for (std::size_t i = 200; i <= 300; ++i)
        analysis().frameF0[i] = 180;
    analysis().selectionLength = 500;
    for (std::size_t i = 1; i <= 500; ++i)
        analysis().selectionF0[i] = 400;
    // The ends are given as 300 and 200, yet the span starts at 200 and ends at 300 - 10 - 1 =
    // 289.
    const PortraitSpan span = selectedSpan(analysis(), 300, 200);
    EXPECT_EQ(span.first, 200);
    EXPECT_EQ(span.last, 289);
    portrait.plotSpan(span, kSoundOrdinary, kWidth, kHeight);
    // The mean is 180 Hz from frameF0, not 400 from the selection copy; frames 200 .. 289 give 90
    // points, their partners 210 .. 299 all voiced.
    EXPECT_DOUBLE_EQ(portrait.meanF0(), 180);
    EXPECT_EQ(portrait.pointCount(), 90u);
    EXPECT_EQ(portrait.missingCount(), 0);
}

TEST(PortraitLivePoint, RelativeToTheLiveMeanUnscaled)
{
    // The first F0 sets x and the second sets y, at one pixel per hertz: 230 - 220 gives x + 10,
    // and 210 - 220 gives y + 10, since y grows downwards.
    const std::optional<PortraitPoint> p = PhasePortrait::livePoint(230, 210, 220, kWidth, kHeight);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, kWidth / 2 + 10);
    EXPECT_EQ(p->y, kHeight / 2 + 10);
    EXPECT_EQ(p->band, PortraitBand::Green); // d = round(14.1)
    // An offset of 70 pixels along x alone is past 50, so red.
    EXPECT_EQ(PhasePortrait::livePoint(290, 220, 220, kWidth, kHeight)->band, PortraitBand::Red);
    // A zero in either frame or in the mean gives no point at all.
    EXPECT_FALSE(PhasePortrait::livePoint(230, 0, 220, kWidth, kHeight));
    EXPECT_FALSE(PhasePortrait::livePoint(0, 230, 220, kWidth, kHeight));
    EXPECT_FALSE(PhasePortrait::livePoint(230, 210, 0, kWidth, kHeight));
}

// --- Gestures -------------------------------------------------------------------------------

struct GestureCase {
    const char* name;
    int releaseX, releaseY; // the press is at (200, 200)
    bool changed;
    double scale;
    std::array<PortraitBand, 4> ordering;
};

using B = PortraitBand;
// The band ordering before any sideways drag.
constexpr std::array<B, 4> kStartOrder {B::Green, B::Yellow, B::Red, B::Blue};

class GestureTest : public testing::TestWithParam<GestureCase> {};

TEST_P(GestureTest, ChangesScaleOrOrdering)
{
    const GestureCase& c = GetParam();
    PhasePortrait portrait;
    portrait.press(200, 200);
    // release reports whether the drag changed the scale or the ordering.
    EXPECT_EQ(portrait.release(c.releaseX, c.releaseY), c.changed);
    EXPECT_DOUBLE_EQ(portrait.portraitScale(), c.scale);
    EXPECT_EQ(portrait.ordering(), c.ordering);
}

// Vertical drags of more than 50 pixels zoom by a factor of 1.4, up in and down out; a drag that
// is as much sideways as vertical, or a click, changes nothing; 60 pixels left moves the first
// band to the end, and 60 right moves the last band to the front.
INSTANTIATE_TEST_SUITE_P(Drags, GestureTest,
    testing::Values(GestureCase {"UpwardsZoomsIn", 205, 100, true, 1.4, kStartOrder},
        GestureCase {"DownwardsZoomsOut", 195, 300, true, 1 / 1.4, kStartOrder},
        GestureCase {"ExactlyFiftyUpIsNoGesture", 200, 150, false, 1.0, kStartOrder},
        GestureCase {"DiagonalIsNoGesture", 170, 100, false, 1.0, kStartOrder},
        GestureCase {"LeftwardsRotatesOneWay", 140, 210, true, 1.0, {B::Yellow, B::Red, B::Blue, B::Green}},
        GestureCase {"RightwardsRotatesTheOtherWay", 260, 190, true, 1.0, {B::Blue, B::Green, B::Yellow, B::Red}},
        GestureCase {"ClickIsNoGesture", 200, 200, false, 1.0, kStartOrder}),
    test::namedBy([](const GestureCase& c) { return c.name; }));

// --- Modes ----------------------------------------------------------------------------------------

TEST(PortraitModes, WholeSoundAndViewFollowTheSoundKind)
{
    // Ordinary sounds and sirens share the rated-span mode; an unknown kind such as 4 gives a
    // false result.
    EXPECT_EQ(wholeSoundPortraitMode(kSoundOrdinary), kPortraitRatedSpan);
    EXPECT_EQ(wholeSoundPortraitMode(kSoundSiren), kPortraitRatedSpan);
    EXPECT_EQ(wholeSoundPortraitMode(kSoundRepetition), kPortraitRepetition);
    EXPECT_EQ(wholeSoundPortraitMode(kSoundSinging), kPortraitSinging);
    EXPECT_FALSE(wholeSoundPortraitMode(4));

    // The sound kind picks the view for the span modes, the explicit singing and repetition modes
    // pick their own view, and the clear mode or an unknown kind gives the plain portrait.
    EXPECT_EQ(portraitView(kPortraitRatedSpan, kSoundSinging), PortraitView::Singing);
    EXPECT_EQ(portraitView(kPortraitSelectedSpan, kSoundSiren), PortraitView::Siren);
    EXPECT_EQ(portraitView(kPortraitSelectedSpan, kSoundRepetition), PortraitView::Repetition);
    EXPECT_EQ(portraitView(kPortraitSinging, kSoundOrdinary), PortraitView::Singing);
    EXPECT_EQ(portraitView(kPortraitRepetition, kSoundOrdinary), PortraitView::Repetition);
    EXPECT_EQ(portraitView(kPortraitRatedSpan, 4), PortraitView::Portrait);
    EXPECT_EQ(portraitView(kPortraitClear, kSoundSiren), PortraitView::Portrait);
}

// --- Siren ------------------------------------------------------------------------------------------

struct SirenCase {
    const char* name;
    double lowest, highest;
    // green and red are indices into the note table, or -1 when no note fits; notes is the
    // expected count.
    std::int32_t green, red, notes;
};

class SirenKeysTest : public testing::TestWithParam<SirenCase> {};

TEST_P(SirenKeysTest, KeysAndNoteCount)
{
    const SirenCase& c = GetParam();
    const SirenRange range = sirenKeys(c.lowest, c.highest, noteTable());
    EXPECT_EQ(range.greenKey, c.green);
    EXPECT_EQ(range.redKey, c.red);
    EXPECT_EQ(range.noteCount, c.notes);
}

// Keys are the first notes above each end: for 100 .. 300 Hz, 110 Hz is note 5 and 330 Hz is note
// 16, so 16 - 5 = 11 notes; past the last note the red key is -1 and the count runs to 32.
INSTANTIATE_TEST_SUITE_P(Ranges, SirenKeysTest,
    testing::Values(SirenCase {"Octave", 100, 300, 5, 16, 11}, // 110 .. 295 Hz
        SirenCase {"LowestOnANoteStartsAbove", 110, 300, 6, 16, 10},
        SirenCase {"PastTheLastNote", 300, 2000, 16, -1, 16},
        SirenCase {"AboveEveryNote", 1500, 2000, -1, -1, 0},
        SirenCase {"WithinOneNote", 221, 240, 13, 13, 0}),
    test::namedBy([](const SirenCase& c) { return c.name; }));

TEST(SirenRangeTest, GlideIgnoresAStrayOctaveJump)
{
    auto state = std::make_unique<AnalysisState>();
    state->f0SmoothCount = 5;
    state->selectionLength = 200;
    for (std::size_t i = 1; i <= 200; ++i)
        state->selectionF0[i] = i % 7 == 0 ? 0 : 150 + 1.5 * static_cast<double>(i);
    // A single frame far above the glide must leave the range near the glide's own ends.
    state->selectionF0[100] = 1200;
    const std::optional<SirenRange> range = sirenRange(ratedSpan(*state), noteTable());
    ASSERT_TRUE(range);
    EXPECT_NEAR(range->lowestF0, 155, 5);
    EXPECT_NEAR(range->highestF0, 445, 5);

    for (std::size_t i = 1; i <= 200; ++i)
        state->selectionF0[i] = 0;
    // With no voiced frame there is no range at all.
    EXPECT_FALSE(sirenRange(ratedSpan(*state), noteTable()));
}

struct SirenTextCase {
    Language language;
    const char* text;
};

class SirenTextTest : public testing::TestWithParam<SirenTextCase> {};

TEST_P(SirenTextTest, RangeInTheLanguage)
{
    // The first note above 95.4 Hz is 98 Hz, note 4, and the first above 300 Hz is note 16, so 12
    // notes; the lowest F0 is expected rounded and padded to three places.
    EXPECT_EQ(sirenRangeText(sirenKeys(95.4, 300, noteTable()), GetParam().language), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Languages, SirenTextTest,
    testing::Values(SirenTextCase {Language::French, "F0 varie de  95 à 300 Hz soit 12 notes"},
        SirenTextCase {Language::English, "F0 varies from  95 to 300 Hz that is 12 notes"},
        SirenTextCase {Language::Spanish, "F0 varia de  95 a 300 Hz equivalente a 12 notas"}),
    test::namedBy([](const SirenTextCase& c) { return test::languageName(c.language); }));

// --- Contour spectrum ---------------------------------------------------------------------------

TEST(ContourPeaksTest, StrongestFromBin20AndOtherPeaksAboveAFifth)
{
    ContourSpectrum spectrum;
    spectrum.fill(0);
    // An all-zero spectrum gives bin 0 and no other peak.
    EXPECT_EQ(contourPeaks(spectrum).strongest, 0);
    EXPECT_EQ(contourPeaks(spectrum).otherCount, 0u);
    spectrum[5] = 2.0;  // below bin 20: labelled, never the strongest
    spectrum[30] = 1.0;
    spectrum[60] = 0.5;
    spectrum[61] = 0.4; // the shoulder of 60 is no peak
    spectrum[90] = 0.1; // under a fifth of the strongest
    const ContourPeaks peaks = contourPeaks(spectrum);
    // Bin 30 is the largest value from bin 20 upwards; bin 5 has more energy but lies below 20.
    EXPECT_EQ(peaks.strongest, 30);
    ASSERT_EQ(peaks.otherCount, 2u);
    // The others are listed in bin order; bin 60 is kept because 0.5 is at least a fifth of 1.0.
    EXPECT_EQ(peaks.others[0], 5);
    EXPECT_EQ(peaks.others[1], 60);
}

// An 8-second sound: 1000 frames of 176 samples, so a bin is
// 22050 / (176 x 1024) = 0.1223 Hz (not 1/8 Hz: the contour's 1000 values
// go through a 1024-point transform).
class ContourSpectrumTest : public testing::Test {
protected:
    ContourSpectrumTest()
    {
        // FormCreate runs before the state is filled, and ComputeFFT(300) then leaves results
        // whose snapshots are kept below.
        engine.FormCreate();
        state().soundLength = 8 * 22050;
        state().selectionLength = 1000;
        for (std::size_t i = 0; i < 1100; ++i)
            state().soundBuffer[i] = 0.001 * static_cast<double>(i % 97) - 0.03;
        engine.ComputeFFT(300);
        // Copies of the energy row, the spectrum and the total let the tests check that the
        // contour transform leaves them as they were.
        row = state().energyTable[0];
        spectrum = state().spectrum;
        total = state().energyTotal;
    }
    AnalysisState& state() { return *state_; }
    // About 125.3 frames a second, used to place the test rhythms in frame units.
    double frameRate() { return 22050.0 / 176; }

    std::unique_ptr<AnalysisState> state_ = std::make_unique<AnalysisState>();
    AnalysisEngine engine {*state_};
    std::unique_ptr<SoundArray> backup = std::make_unique<SoundArray>();
    SpectrumRow row;
    FixedArray<double, 1025> spectrum;
    double total = 0;
    PhasePortrait portrait;
};

TEST_F(ContourSpectrumTest, FindsTheVibratoRateAndRestoresTheSound)
{
    // A vibrato of plus or minus 4 Hz around 220 Hz at 5.5 cycles a second.
    for (std::size_t i = 1; i <= 1000; ++i)
        state().selectionF0[i] = 220 + 4 * std::sin(2 * std::numbers::pi * 5.5 * static_cast<double>(i) / frameRate());
    const ContourSpectrum& contour
        = portrait.computeContourSpectrum(engine, state().selectionF0, state().selectionLength, *backup);
    const double hzPerBin = contourHzPerBin(state());
    EXPECT_NEAR(hzPerBin, 0.1223, 0.0001);
    const ContourPeaks peaks = contourPeaks(contour);
    // 5.5 Hz is about 45 bins of 0.1223 Hz, and half a bin is allowed either way.
    EXPECT_NEAR(peaks.strongest * hzPerBin, 5.5, hzPerBin / 2);

    // The first 1100 samples must be back exactly as the fixture wrote them.
    for (std::size_t i = 0; i < 1100; ++i)
        ASSERT_DOUBLE_EQ(state().soundBuffer[i], 0.001 * static_cast<double>(i % 97) - 0.03) << i;
    EXPECT_TRUE(std::equal(row.begin(), row.end(), state().energyTable[0].begin()));
    EXPECT_TRUE(std::equal(spectrum.begin(), spectrum.end(), state().spectrum.begin()));
    EXPECT_DOUBLE_EQ(state().energyTotal, total);
}

// Four syllables a second in the level contour; values past the selection's
// length are not part of it.
TEST_F(ContourSpectrumTest, FindsTheSyllableRateOfTheSelectionOnly)
{
    // Only the first 600 values belong to the selection; the 5.0 after them must not reach the
    // spectrum.
    state().selectionLength = 600;
    for (std::size_t i = 1; i <= 1000; ++i) {
        const double phase = std::sin(2 * std::numbers::pi * 4 * static_cast<double>(i) / frameRate());
        state().selectionEnergy[i] = i <= 600 ? (phase > 0 ? 0.08 * phase : 0) : 5.0;
    }
    const ContourSpectrum& contour
        = portrait.computeContourSpectrum(engine, state().selectionEnergy, state().selectionLength, *backup);
    const double hzPerBin = contourHzPerBin(state());
    // 4 Hz is about 32.7 bins of 0.1223 Hz.
    EXPECT_NEAR(contourPeaks(contour).strongest * hzPerBin, 4, hzPerBin / 2);
}

} // namespace
} // namespace tiravel
