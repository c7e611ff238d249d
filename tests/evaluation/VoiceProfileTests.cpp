/*
 * Tests the voice profile, a grid of pitch bins against level cells counted separately in numbered
 * colour slots. AddToProfil() drops frames that are too quiet or outside 80 to 950 Hz, and counts
 * the rest in the current slot. summary() reads area, area factor and average level over all
 * slots. addRecording() feeds the voiced frames of an analysed sound through the same path. Free
 * functions cover slot selection after a clear, plot coordinates, cell colours, disc sizes and
 * reference contours.
 */
#include "evaluation/VoiceProfile.h"

#include "analysis/AnalysisState.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tiravel {
namespace {

// A 1024-point FFT at 22050 Hz gives bins about 21.5 Hz wide.
constexpr double kBinWidth = 22050.0 / 1024;
constexpr double kThreshold = 0.0028476563; // the shared track bars' default position

// The linear energy whose level in dB is db.
double energyAt(double db)
{
    // Inverts the level 20 log10(E) + 90 dB, so that 90 dB is energy 1.
    return std::pow(10.0, (db - 90) / 20);
}

TEST(VoiceProfile, PlacesAFrameByItsPitchAndItsLevel)
{
    struct Case {
        double f0, db;
        bool counted;
        std::int32_t bin, level;
    };
    // The bin is the rounded F0 over the bin width (100 Hz is 4.64, so bin 5). The level is 2 (dB
    // - 55), clamped to 1..70, so 70 dB gives 30.
    const Case cases[] = {
        {100, 70, true, 5, 30},
        {100, 50, true, 5, 1},     // at or below 55.5 dB: level 1
        {200, 90, true, 9, 70},    // the top level
        {200, 120, true, 9, 70},   // clamped
        {80, 70, true, 4, 30},
        {950, 70, true, 44, 30},
        {79, 70, false, 0, 0},
        {951, 70, false, 0, 0},
        {0, 70, false, 0, 0},      // unvoiced
        {NAN, 70, false, 0, 0},
    };
    for (const Case& c : cases) {
        VoiceProfile profile;
        EXPECT_EQ(profile.AddToProfil(energyAt(c.db), c.f0, kBinWidth, kThreshold), c.counted) << c.f0 << " Hz";
        if (!c.counted)
            continue;
        EXPECT_EQ(profile.lastCell().bin, c.bin) << c.f0 << " Hz";
        EXPECT_EQ(profile.lastCell().level, c.level) << c.db << " dB";
        EXPECT_EQ(profile.count(c.bin, c.level, 1), 1);
    }
}

TEST(VoiceProfile, IgnoresFramesAtOrBelowTheNoiseThreshold)
{
    VoiceProfile profile;
    // Energy exactly at the threshold is refused here, unlike the landmark measure, which accepts
    // it.
    EXPECT_FALSE(profile.AddToProfil(kThreshold, 200, kBinWidth, kThreshold));
    EXPECT_TRUE(profile.AddToProfil(kThreshold * 1.01, 200, kBinWidth, kThreshold));
    // A single frame gives no area, since a cell needs three frames to count.
    EXPECT_FALSE(profile.summary().area > 0);
}

TEST(VoiceProfile, FramesGoToTheCurrentSlotOnly)
{
    VoiceProfile profile;
    profile.setCurrentSlot(3);
    // Frames go only to the slot made current; the earlier tests show slot 1 is current by
    // default.
    profile.AddToProfil(energyAt(70), 100, kBinWidth, kThreshold);
    EXPECT_EQ(profile.count(5, 30, 3), 1);
    EXPECT_EQ(profile.count(5, 30, 1), 0);
    profile.setCurrentSlot(1);
    profile.AddToProfil(energyAt(70), 100, kBinWidth, kThreshold);
    profile.clearSlot(3);
    EXPECT_EQ(profile.count(5, 30, 3), 0);
    EXPECT_EQ(profile.count(5, 30, 1), 1) << "clearing one slot keeps the others";
}

TEST(VoiceProfile, AreaAndAverageCountEveryLevelUpToTheTop)
{
    VoiceProfile profile;
    // Twenty cells with three frames each: area 10.00 %, factor 1.0.
    for (int cell = 0; cell < 20; ++cell)
        for (int frame = 0; frame < 3; ++frame)
            profile.AddToProfil(energyAt(70), 100 + kBinWidth * cell, kBinWidth, kThreshold);
    VoiceProfile::Summary s = profile.summary();
    // Each cell holding at least three frames adds 0.5 %, so 20 cells give 10 %.
    EXPECT_DOUBLE_EQ(s.area, 10.0);
    EXPECT_DOUBLE_EQ(s.areaFactor, 1.0);
    // The test expects the average to be the mean level plus 20.
    EXPECT_DOUBLE_EQ(s.averageDb, 30 + 20);
    // Two frames are not enough for a cell of the area; level 70 counts.
    profile.setCurrentSlot(2);
    for (int frame = 0; frame < 3; ++frame)
        profile.AddToProfil(energyAt(100), 300, kBinWidth, kThreshold);
    profile.AddToProfil(energyAt(70), 500, kBinWidth, kThreshold);
    profile.AddToProfil(energyAt(70), 500, kBinWidth, kThreshold);
    s = profile.summary();
    // The three frames at level 70 make a new area cell (+0.5 %), but the two at 500 Hz do not.
    // All 65 frames still enter the average.
    EXPECT_DOUBLE_EQ(s.area, 10.5);
    EXPECT_DOUBLE_EQ(s.averageDb, (60 * 30 + 3 * 70 + 2 * 30) / 65.0 + 20);
    EXPECT_FALSE(drawnCell(14, 70)) << "the top level is counted but never drawn";
    EXPECT_TRUE(drawnCell(14, 69));
    EXPECT_FALSE(VoiceProfile().summary().hasAverage);
    EXPECT_EQ(VoiceProfile().summary().areaFactor, 0);
}

TEST(VoiceProfile, ARecordingAddsItsVoicedFramesWithTheirBandEnergy)
{
    auto state = std::make_unique<AnalysisState>();
    // Frames are read from index 1 up to energyFrameCount, so frames 1 to 3 are examined and frame
    // 4 is not.
    state->energyFrameCount = 3;
    // Frame 1: energy 2.0 spread over bins 10..11 (inside 80..1500 Hz), F0 200 Hz.
    state->energyTable[1][10] = 1.0;
    state->energyTable[1][11] = 1.0;
    state->energyTable[1][2] = 100.0; // below 80 Hz: not counted
    state->frameF0[1] = 200;
    // Frame 2: too weak (25 x threshold is about 0.07).
    state->energyTable[2][10] = 0.05;
    state->frameF0[2] = 200;
    // Frame 3: loud but unvoiced.
    state->energyTable[3][10] = 5.0;
    state->frameF0[3] = 0;
    // A frame beyond the count is never read.
    state->energyTable[4][10] = 5.0;
    state->frameF0[4] = 300;

    VoiceProfile profile;
    profile.addRecording(*state, kThreshold);
    const std::int32_t level = VoiceProfile::levelOf(1.0);
    EXPECT_EQ(profile.count(VoiceProfile::binOf(200, kBinWidth), level, 1), 1);
    EXPECT_EQ(profile.summary().averageDb, level + 20) << "one frame in all";
}

TEST(VoiceProfile, ClearingASlotMakesTheFirstFilledSlotCurrent)
{
    const std::string empty = "Couleur";
    // Names beginning with the empty label mark empty slots. The result is the first filled slot
    // counted from 1 (3 for the file at index 2); with none filled, the cleared slot is kept.
    EXPECT_EQ(slotAfterClearing({"Couleur 1", "Couleur 2", "sirene.wav", "Couleur 4", "Couleur 5"}, empty, 2), 3);
    EXPECT_EQ(slotAfterClearing({"a.wav", "Couleur 2", "b.wav", "Couleur 4", "Couleur 5"}, empty, 2), 1);
    EXPECT_EQ(slotAfterClearing({"Couleur 1", "Couleur 2", "Couleur 3", "Couleur 4", "Couleur 5"}, empty, 4), 4);
}

TEST(ProfilePlot, MapsHertzAndLevelsIntoTheFrame)
{
    // x is 80 plus one pixel per hertz. y runs from 450 at level -20 up to 30 at level 70, 420 /
    // 90 pixels per level, so level 25 falls at 240.
    const ProfilePlot plot(1130, 500); // 1000 pixels for 1000 Hz, 420 for 90 levels
    EXPECT_EQ(plot.x(0), 80);
    EXPECT_EQ(plot.x(500), 580);
    EXPECT_EQ(plot.x(1000), 1080);
    EXPECT_EQ(plot.y(-20), 450);
    EXPECT_EQ(plot.y(70), 30);
    EXPECT_EQ(plot.y(25), 240);
}

TEST(ProfileColours, CellsBrightenWithTheirCountAndDiscsGrow)
{
    EXPECT_EQ(cellColour(slotColour(1), 0), (Rgb {255, 0, 255}));
    EXPECT_EQ(cellColour(slotColour(2), 3), (Rgb {60, 188, 60}));
    // A count of 20 saturates any slot colour to white.
    EXPECT_EQ(cellColour(slotColour(5), 20), (Rgb {255, 255, 255}));
    EXPECT_EQ(cellColour(slotColour(3), 0.2), (Rgb {255, 4, 4}));
    EXPECT_EQ(discRadius(1, 800), 4);
    EXPECT_EQ(discRadius(4, 800), 8);
    // The disc radius grows with the count but is capped at a hundredth of the box size, 8 for
    // 800.
    EXPECT_EQ(discRadius(100, 800), 8) << "at most a hundredth of the box";
}

TEST(ProfileContours, TheThreeReferencesAndNone)
{
    EXPECT_EQ(referenceContour(0)[0].hz, 180);
    EXPECT_EQ(referenceContour(1)[7].maximum, 95);
    EXPECT_EQ(referenceContour(2)[7].hz, 900);
    // A zero frequency marks the end of a contour, and an unknown reference index gives an empty
    // one.
    EXPECT_EQ(referenceContour(0)[8].hz, 0) << "rows beyond the table end the contour";
    EXPECT_EQ(referenceContour(3)[0].hz, 0);
}

} // namespace
} // namespace tiravel
