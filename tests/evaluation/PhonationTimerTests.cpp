/*
 * Tests the phonation chronometer and the trial table it feeds. start() resets the clock. Each
 * chronoTick() turns the time elapsed into 100 ms ticks: the first six are swallowed as warm-up,
 * and later ones can be held back by the buffer energy set through setBufferEnergy().
 * stopAndRecord() files the counted time as a trial of one phoneme, keeping a running average and
 * three display cells. Free functions then turn these averages into judged pathology indexes,
 * ratios, chronometer text and energy-strip bars.
 */
#include "evaluation/PhonationTimer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tiravel {
namespace {

// Runs a trial of the given length in 100 ms ticks (warm-up included) and
// records it for the phoneme.
void runTrial(PhonationTimer& timer, Phoneme phoneme, std::int32_t ticks)
{
    // Any start time works, since only the gaps count: with kTickMs per step, a trial of 6 + n
    // ticks records n tenths of a second.
    std::int64_t now = 1000;
    timer.start(now);
    for (int i = 0; i < ticks; ++i) {
        now += PhonationTimer::kTickMs;
        timer.chronoTick(now, false);
    }
    timer.stopAndRecord(phoneme);
}

TEST(PhonationChronometer, SwallowsTheFirstSixTicksThenCountsTenthsOfASecond)
{
    PhonationTimer timer;
    timer.start(0);
    for (int i = 1; i <= 6; ++i)
        EXPECT_FALSE(timer.chronoTick(100 * i, false)) << "warm-up tick " << i;
    // The six warm-up ticks leave the shown time at zero; the seventh tick is the first one that
    // returns true and counts.
    EXPECT_EQ(timer.absTime(), 0);
    EXPECT_TRUE(timer.chronoTick(700, false));
    EXPECT_DOUBLE_EQ(timer.absTime(), 0.1);
    // A late timer loses no time: 2.35 s later, 23 more whole ticks.
    timer.chronoTick(3050, false);
    // The 23 ticks from the 2350 ms gap after 700 ms, plus the one counted at 700 ms, make 24; the
    // leftover 50 ms waits for the next call.
    EXPECT_EQ(timer.countedTicks(), 24);
    // A new start counts from zero again, warm-up included.
    timer.start(5000);
    // 600 ms after the new start is the sixth tick, still warm-up, so nothing from before the
    // restart is carried over.
    timer.chronoTick(5600, false);
    EXPECT_EQ(timer.countedTicks(), 0);
}

TEST(PhonationChronometer, CountsOnlySignificantEnergyWhenAsked)
{
    PhonationTimer timer;
    timer.start(0);
    timer.chronoTick(600, true); // warm-up, whatever the energy
    timer.setBufferEnergy(0.1499);
    // The four ticks from 600 to 1000 ms are dropped, not deferred: the count later reaches 3, not
    // 7.
    EXPECT_FALSE(timer.chronoTick(1000, true));
    EXPECT_EQ(timer.countedTicks(), 0) << "silence pauses the chronometer";
    EXPECT_TRUE(timer.chronoTick(1100, false)) << "without the option silence counts";
    // 0.1499 failed and 0.15 passes, so the energy test is inclusive. The two ticks up to 1300 ms
    // add to the one at 1100 ms.
    timer.setBufferEnergy(0.15);
    timer.chronoTick(1300, true);
    EXPECT_EQ(timer.countedTicks(), 3);
}

TEST(PhonationChronometer, ShowsSecondsThenMinutes)
{
    // Under a minute the text is seconds with one decimal. From 60 s on it becomes a two-wide,
    // space-padded minute field and two-digit seconds, e.g. 65.3 gives " 1:05.3".
    const std::pair<double, const char*> cases[] = {{0, "0.0"}, {5.3, "5.3"}, {9.5, "9.5"}, {12.5, "12.5"},
        {59.9, "59.9"}, {60, " 1:00.0"}, {65.3, " 1:05.3"}, {125.0, " 2:05.0"}, {671.2, "11:11.2"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(chronoText(seconds), text) << seconds;
}

TEST(PhonationTrials, KeepARunningAverageAndOverwriteTheThirdColumn)
{
    PhonationTimer timer;
    // The next trial goes to column 0, then 1, then stays on column 2, so the fourth trial
    // overwrites the third cell.
    const std::int32_t expectedColumns[] = {0, 1, 2, 2};
    const std::int32_t seconds[] = {10, 12, 14, 16};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(timer.liveColumn(Phoneme::A), expectedColumns[i]);
        runTrial(timer, Phoneme::A, 6 + 10 * seconds[i]);
        timer.roundAveragesToDisplay();
    }
    const auto& a = timer.trials(Phoneme::A);
    EXPECT_EQ(a.count, 4);
    // All four trials enter the average, (10 + 12 + 14 + 16) / 4 = 13, although only three cells
    // are shown.
    EXPECT_DOUBLE_EQ(a.average, 13.0);
    EXPECT_EQ(a.cells[0], "10.0");
    EXPECT_EQ(a.cells[1], "12.0");
    EXPECT_EQ(a.cells[2], "16.0");
    EXPECT_EQ(timer.trials(Phoneme::S).count, 0) << "other phonemes untouched";
}

TEST(PhonationTrials, ATrialStoppedDuringTheWarmUpRecordsZero)
{
    PhonationTimer timer;
    runTrial(timer, Phoneme::S, 6 + 100);
    // Four ticks never leave the warm-up, so this trial is 0 s and the average is (10 + 0) / 2.
    runTrial(timer, Phoneme::S, 4);
    EXPECT_EQ(timer.trials(Phoneme::S).cells[1], "0.0");
    EXPECT_DOUBLE_EQ(timer.average(Phoneme::S), 5.0) << "the zero trial enters the average";
}

TEST(PhonationTrials, ContinueFromTheirOneDecimalDisplay)
{
    PhonationTimer timer;
    runTrial(timer, Phoneme::Z, 6 + 101); // 10.1 s
    runTrial(timer, Phoneme::Z, 6 + 104); // 10.4 s: average 10.25, shown 10.2 (halves to even)
    timer.roundAveragesToDisplay();
    // After rounding, the stored average is the displayed 10.2, so later trials build on that
    // value rather than on 10.25.
    EXPECT_DOUBLE_EQ(timer.average(Phoneme::Z), 10.2);
}

TEST(PhonationTrials, ResetOnePhonemeOrClearEveryAverage)
{
    PhonationTimer timer;
    // 106 ticks give 10 s for A and 56 ticks give 5 s for S.
    runTrial(timer, Phoneme::A, 106);
    runTrial(timer, Phoneme::S, 56);
    timer.resetPhoneme(Phoneme::A);
    EXPECT_EQ(timer.trials(Phoneme::A).count, 0);
    EXPECT_EQ(timer.trials(Phoneme::A).cells[0], "");
    EXPECT_DOUBLE_EQ(timer.average(Phoneme::S), 5.0);
    timer.clearAverages();
    EXPECT_EQ(timer.average(Phoneme::S), 0);
    EXPECT_EQ(timer.trials(Phoneme::S).count, 0);
    EXPECT_EQ(timer.trials(Phoneme::S).cells[0], "");
}

TEST(PhonationTrials, ReadATypedAverageLikeANumberOfThePatientFile)
{
    struct Case {
        const char* text;
        double expected;
    };
    // The test expects leading blanks and a plus sign to be accepted, a negative number to become
    // 0, a non-number to give 10, 2000 to be capped at 1000, and empty text to keep the previous
    // 8.0.
    const Case cases[] = {{"12.5", 12.5}, {"  \t7", 7}, {"+3.5", 3.5}, {"-4", 0}, {"abc", 10}, {"2000", 1000},
        {"", 8.0}};
    for (const Case& c : cases) {
        PhonationTimer timer;
        timer.setAverage(Phoneme::A, 8.0);
        timer.readTypedAverage(Phoneme::A, c.text);
        EXPECT_DOUBLE_EQ(timer.average(Phoneme::A), c.expected) << '"' << c.text << '"';
    }
}

TEST(PhonationResults, IndexAgainstTheNormOfEachCategory)
{
    struct Case {
        std::int32_t category;
        double average;
        const char* text;
        Judgement judgement;
    };
    // For a man an index of 0.8 is 10 s and an index of 1 is 8 s.
    const Case cases[] = {
        {0, 8.0, "1.00", Judgement::Borderline},
        {0, 12.0, "0.67", Judgement::Good},
        {0, 7.9, "1.01", Judgement::Bad},
        {0, 10.0, "0.80", Judgement::Good},
        {0, 9.9, "0.81", Judgement::Borderline},
        {1, 7.0, "1.00", Judgement::Borderline},
        {1, 14.0, "0.50", Judgement::Good},
        {2, 6.0, "1.00", Judgement::Borderline},
        {2, 5.9, "1.02", Judgement::Bad},
        {0, 0.0, "---", Judgement::None},
    };
    for (const Case& c : cases) {
        PhonationTimer timer;
        timer.setAverage(Phoneme::A, c.average);
        // The index is the category's norm over the average: 8 / 12 = 0.67 for a man. It is Good
        // up to 0.80, Borderline above that up to 1.00 (9.9 s gives 0.81), and Bad beyond (7.9 s
        // gives 1.01). A zero average yields "---" and no judgement.
        const JudgedFigure f = judgeIndex(timer.pathologyIndex(Phoneme::A, phonationNormSeconds(c.category)));
        EXPECT_EQ(f.text, c.text) << c.average << " s, category " << c.category;
        EXPECT_EQ(f.judgement, c.judgement) << c.average << " s, category " << c.category;
    }
    EXPECT_EQ(phonationNormSeconds(3), 0) << "an unspecified category has no norm";
}

TEST(PhonationResults, IndexGaugeIsLogarithmic)
{
    // The gauge runs from 10 for small indexes to 0 for large ones and is clamped at both ends:
    // 0.01 stays at 10 and 1000 stays at 0.
    const std::pair<double, std::int32_t> cases[] = {{0.1, 10}, {1.0, 5}, {10.0, 1}, {0.01, 10}, {1000.0, 0}};
    for (const auto& [index, position] : cases)
        EXPECT_EQ(judgeIndex(index).gaugePosition, position) << index;
}

TEST(PhonationResults, RatiosAndTheirBands)
{
    struct Case {
        double s, z;
        const char* text;
        Judgement judgement;
        std::int32_t gauge;
    };
    const Case cases[] = {
        {20, 10, "2.00", Judgement::Bad, 0},
        {10, 10, "1.00", Judgement::Good, 5},
        {15, 10, "1.50", Judgement::Good, 2},
        {16, 10, "1.60", Judgement::Borderline, 2},
        {4, 10, "0.40", Judgement::Borderline, 8},
        {2.9, 10, "0.29", Judgement::Bad, 9},
        {10, 0, "---", Judgement::None, 5},
        {0, 10, "---", Judgement::None, 5},
    };
    // S and A get the same time, so the s/z and a/z ratios must judge alike. 1.0 and 1.5 are Good,
    // 1.6 and 0.40 Borderline, 2.0 and 0.29 Bad. A zero on either side gives "---" with the gauge
    // centred at 5.
    for (const Case& c : cases) {
        PhonationTimer timer;
        timer.setAverage(Phoneme::S, c.s);
        timer.setAverage(Phoneme::A, c.s);
        timer.setAverage(Phoneme::Z, c.z);
        for (double ratio : {timer.ratioSZ(), timer.ratioAZ()}) {
            const JudgedFigure f = judgeRatio(ratio);
            EXPECT_EQ(f.text, c.text) << c.s << "/" << c.z;
            EXPECT_EQ(f.judgement, c.judgement) << c.s << "/" << c.z;
            EXPECT_EQ(f.gaugePosition, c.gauge) << c.s << "/" << c.z;
        }
    }
}

TEST(PhonationEnergyStrip, BarsRunFromRedThroughYellowToGreenWithTheNorm)
{
    struct Case {
        std::int32_t x;
        double norm;
        int red, green;
    };
    // 12 x / (3 norm): with a 16 s norm column 1000 is 250 (yellow), 2000 is 500.
    const Case cases[] = {{0, 16, 250, 0}, {400, 16, 250, 100}, {1000, 16, 250, 250}, {1500, 16, 125, 250},
        {1200, 12, 100, 250}, {2000, 16, 0, 250}, {5000, 12, 0, 250}};
    for (const Case& c : cases) {
        // Green follows the value 4 x / norm up to 250; past 250, red falls as 500 minus that
        // value. For example, x = 1500 with norm 16 gives 375, so red is 125, and x = 2000 gives
        // 500, so red is 0.
        const EnergyBar bar = energyBar(c.x, c.norm, 1.0);
        EXPECT_EQ(bar.red, c.red) << c.x;
        EXPECT_EQ(bar.green, c.green) << c.x;
        EXPECT_EQ(bar.blue, 0);
    }
}

TEST(PhonationEnergyStrip, BarHeightFollowsTheLevelInDecibels)
{
    // Level 20 log10(E) + 90: E = 1 is 90 dB, half-height 15; silence keeps one pixel.
    EXPECT_EQ(energyBar(0, 14, 1.0).halfHeight, 15);
    EXPECT_EQ(energyBar(0, 14, 10.0).halfHeight, 25);
    EXPECT_EQ(energyBar(0, 14, 0.0).halfHeight, 1);
    EXPECT_EQ(energyBar(0, 14, std::pow(10.0, -23.0 / 20)).halfHeight, 3) << "7 dB above 60 truncates to 3";
    std::vector<double> samples(1024, 2.0);
    // A buffer of 1024 samples all equal to 2.0 gives 4.0, the square of that constant.
    EXPECT_DOUBLE_EQ(bufferEnergy(samples.data()), 4.0);
}

} // namespace
} // namespace tiravel
