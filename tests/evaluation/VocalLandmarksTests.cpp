/*
 * Tests the vocal landmarks built from a stream of per-frame F0 and energy values. addValue()
 * checks each value against the noise threshold and the frequency windows. It then counts the
 * value in the speech histogram, which also moves the caller's running average, and/or in the
 * range histogram, which moves the low and high limits. The choice depends on which measures the
 * LandmarkInput enables. From these the class derives the note count, a range pathology factor and
 * the prosody spread. Free functions format the results in three languages, write patient-file
 * lines, read speaker categories from file names and run frame-by-frame analysis of a loaded
 * sound.
 */
#include "evaluation/VocalLandmarks.h"
#include "patient/PatientSummary.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tiravel {
namespace {

constexpr double kLoud = 1.0; // an F0 peak well above any noise threshold

LandmarkInput liveSpeech()
{
    // Only the speech measure is on, with the noise threshold at the default slider position 5.
    LandmarkInput input;
    input.speechDown = true;
    input.noiseThreshold = landmarkNoiseThreshold(5);
    return input;
}

LandmarkInput liveRange()
{
    LandmarkInput input;
    input.rangeDown = true;
    input.noiseThreshold = landmarkNoiseThreshold(5);
    return input;
}

// A landmark set whose range was measured from low to high by a siren that
// stayed long enough at both ends.
VocalLandmarks rangeOf(double low, double high)
{
    // The average starts at kClearedAverageF0, as it does after a clear.
    VocalLandmarks landmarks;
    double average = kClearedAverageF0;
    // Six values at each end are enough, since a limit moves on the fifth hit of a bin. Low goes
    // first so that it sets both limits before high extends them.
    for (double hz : {low, high})
        for (int i = 0; i < 6; ++i)
            landmarks.addValue(hz, kLoud, liveRange(), average);
    return landmarks;
}

TEST(LandmarkAxis, MapsTheLogarithmicAxisOntoTheBoxAndItsBars)
{
    const LandmarkAxis design {580};
    // The axis is logarithmic from 60 to 1300 Hz across the box width. Bars are width / 116 pixels
    // wide, so the bin of a frequency does not depend on the box width.
    EXPECT_EQ(design.columnOf(60), 0);
    EXPECT_EQ(design.columnOf(1300), 580);
    EXPECT_EQ(design.columnOf(std::sqrt(60.0 * 1300.0)), 290) << "the geometric middle is the box's middle";
    EXPECT_EQ(design.barWidth(), 5);
    EXPECT_EQ(design.binOf(1300), 116);
    EXPECT_EQ(design.binOf(5000), kLandmarkLastBin) << "above the axis: the last bin, counted nowhere";
    EXPECT_EQ(design.binOf(40), -1) << "below the axis";
    EXPECT_EQ(LandmarkAxis {1160}.barWidth(), 10) << "bars widen with the box";
    EXPECT_EQ(LandmarkAxis {1160}.binOf(440), design.binOf(440));
}

TEST(LandmarkBars, HeightAndColourFollowTheCount)
{
    // A zero count gives no bar. Otherwise the height follows 10 ln(2 count), as the two examples
    // show.
    EXPECT_EQ(landmarkBarHeight(0), 0);
    EXPECT_EQ(landmarkBarHeight(1), 7);   // 10 ln 2
    EXPECT_EQ(landmarkBarHeight(50), 46); // 10 ln 100
    // Count 1 at the default gain 2000: k = round(30 ln 2) = 21, green 52.5 rounded to even.
    EXPECT_EQ(landmarkCountColor(1, 2000), bgrColor(208, 52, 208));
    EXPECT_EQ(landmarkCountColor(1000, 2000), bgrColor(208, 250, 208)) << "frequent bins saturate at pale green";
    EXPECT_EQ(landmarkCountColor(1, 1), bgrColor(208, 0, 208)) << "a negative k stays purple";
}

TEST(LandmarkNoiseThreshold, DefaultPositionGivesTheReferenceValue)
{
    // The slider raises the threshold as its position grows, and 5 gives the value the other tests
    // and the voice profile use.
    EXPECT_NEAR(landmarkNoiseThreshold(5), 0.0028476563, 1e-10);
    EXPECT_LT(landmarkNoiseThreshold(0), landmarkNoiseThreshold(10));
}

TEST(SpeechMeasure, RunningAverageAndHistogramOfTheAcceptedValues)
{
    VocalLandmarks landmarks;
    double average = kClearedAverageF0;
    for (double hz : {200.0, 220.0, 240.0})
        landmarks.addValue(hz, kLoud, liveSpeech(), average);
    // The running average of 200, 220 and 240 Hz is 220 Hz.
    EXPECT_DOUBLE_EQ(average, 220.0);
    // The count starts at 1, not 0, as clearF0 leaves it, so three values give 4.
    EXPECT_EQ(landmarks.f0Count(), 4) << "one more than the values, as after a clear";
    EXPECT_EQ(landmarks.f0Bin(landmarks.axis().binOf(220)), 1);
    EXPECT_EQ(landmarks.rangeBin(landmarks.axis().binOf(220)), 0) << "the range measure was not on";
}

struct RejectCase {
    double hz;
    double energy;
    bool counted;
    const char* why;
};

TEST(SpeechMeasure, RejectsValuesAtTheSearchFloorQuietFramesAndVoicesOutsideTheWindow)
{
    const double threshold = landmarkNoiseThreshold(5);
    const RejectCase cases[] = {
        {82, kLoud, false, "80..85 Hz lies in the speech window but at or below f0MinHz"},
        {85, kLoud, false, "exactly f0MinHz"},
        {86, kLoud, true, "just above f0MinHz"},
        {200, threshold * 0.99, false, "below the noise threshold"},
        {200, threshold, true, "at the noise threshold"},
        {960, kLoud, false, "above the speech window of 950 Hz"},
    };
    for (const RejectCase& c : cases) {
        VocalLandmarks landmarks;
        double average = kClearedAverageF0;
        const LandmarkUpdate update = landmarks.addValue(c.hz, c.energy, liveSpeech(), average);
        EXPECT_EQ(update.speechCounted, c.counted) << c.why;
        EXPECT_EQ(average, c.counted ? c.hz : kClearedAverageF0) << c.why;
    }
}

TEST(SpeechMeasure, AValueOutsideTheAxisIsCountedInNoHistogram)
{
    VocalLandmarks landmarks;
    double average = kClearedAverageF0;
    LandmarkInput both;
    // With option 3 both measures take values, as the frame analysis test also relies on. 2500 Hz
    // lies above the axis, so neither histogram changes.
    both.option = 3;
    const LandmarkUpdate update = landmarks.addValue(2500, kLoud, both, average);
    EXPECT_FALSE(update.speechCounted);
    EXPECT_FALSE(update.rangeCounted);
    for (int bin = 0; bin < kLandmarkBins; ++bin) {
        EXPECT_EQ(landmarks.f0Bin(bin), 0);
        EXPECT_EQ(landmarks.rangeBin(bin), 0);
    }
}

TEST(RangeMeasure, ALimitMovesOnlyToAFrequencyReachedMoreThanThreeTimes)
{
    VocalLandmarks landmarks;
    double average = kClearedAverageF0;
    const int bin = landmarks.axis().binOf(300);
    for (int value = 1; value <= 4; ++value) {
        // Each of the first four values is counted in the range bin, but the limits stay unset.
        const LandmarkUpdate update = landmarks.addValue(300, kLoud, liveRange(), average);
        EXPECT_FALSE(update.rangeStarted) << "value " << value;
        EXPECT_TRUE(landmarks.rangeUnset());
    }
    EXPECT_EQ(landmarks.rangeBin(bin), 4);
    EXPECT_TRUE(landmarks.addValue(300, kLoud, liveRange(), average).rangeStarted) << "the fifth value";
    // The first limit is set on both sides at once.
    EXPECT_EQ(landmarks.low(), 300);
    EXPECT_EQ(landmarks.high(), 300);

    for (int value = 1; value <= 4; ++value)
        landmarks.addValue(600, kLoud, liveRange(), average);
    EXPECT_EQ(landmarks.high(), 300) << "600 Hz reached four times is not yet a limit";
    landmarks.addValue(600, kLoud, liveRange(), average);
    EXPECT_EQ(landmarks.high(), 600);
    for (int value = 1; value <= 5; ++value)
        landmarks.addValue(1100, kLoud, liveRange(), average);
    // However often it is reached, 1100 Hz does not become a limit because limits stay below 1000
    // Hz.
    EXPECT_EQ(landmarks.high(), 600) << "a limit never reaches 1000 Hz";
    EXPECT_EQ(average, kClearedAverageF0) << "the range measure leaves the average alone";
}

struct NotesCase {
    double low;
    double high;
    int notes;
    double factor;
    BgrColor colour;
};

TEST(RangeMeasure, CountsTheTableNotesOfTheRangeAndJudgesIt)
{
    // The factor is 7 divided by the note count: 14 notes give 0.5 and 3 notes give 7/3. Factors
    // up to 0.7 are green, 0.875 is orange and 7/3 is red; a zero factor is grey.
    const NotesCase cases[] = {
        {100, 400, 14, 0.5, kColorGreen},
        {196, 262, 3, 7.0 / 3, kColorRed},
        {196, 880, 15, 7.0 / 15, kColorGreen},
        {150, 400, 10, 0.7, kColorGreen},
        {150, 330, 8, 0.875, kColorOrange},
    };
    for (const NotesCase& c : cases) {
        const VocalLandmarks landmarks = rangeOf(c.low, c.high);
        EXPECT_EQ(landmarks.notes(), c.notes) << c.low << ".." << c.high;
        EXPECT_NEAR(landmarks.rangePathology(), c.factor, 1e-12) << c.low << ".." << c.high;
        EXPECT_EQ(rangePathologyColor(landmarks.rangePathology()), c.colour) << c.low << ".." << c.high;
    }
    EXPECT_EQ(rangePathologyColor(0), kColorGrey);
}

TEST(RangeMeasure, TypedLimitsAreTakenOnlyWhenTheyAreNumbers)
{
    VocalLandmarks landmarks = rangeOf(196, 262);
    // Typed limits replace the measured ones, and the note count is worked out again, 14 for 100
    // to 400 Hz.
    landmarks.setTypedLimits("100", "400");
    EXPECT_EQ(landmarks.notes(), 14);
    landmarks.setTypedLimits("abc", "");
    EXPECT_EQ(landmarks.low(), 100) << "a text that is not a number leaves the limit";
    EXPECT_EQ(landmarks.high(), 400);
    EXPECT_EQ(landmarks.notes(), 14);
    // Each limit is checked on its own: the bad low text is refused while the high one is still
    // applied.
    landmarks.setTypedLimits("5000", "400");
    EXPECT_EQ(landmarks.low(), 100) << "a number out of 1..1000 is not taken either";
}

TEST(Prosody, SpreadOfTheF0Histogram)
{
    VocalLandmarks landmarks;
    double average = kClearedAverageF0;
    // An empty histogram gives 0, with no division by its empty total.
    EXPECT_EQ(landmarks.computeProsody(), 0) << "an empty histogram";
    for (int i = 0; i < 10; ++i)
        landmarks.addValue(200, kLoud, liveSpeech(), average);
    EXPECT_NEAR(landmarks.computeProsody(), 0, 1e-9) << "one bin: no spread";
    EXPECT_EQ(prosodyLabelText(landmarks.prosody(), Language::French), "");

    // Half the values one bin apart: the standard deviation is half a bin.
    const int bin = landmarks.axis().binOf(200);
    // This finds the first whole hertz above 200 that falls in the next bin, so the two groups of
    // ten sit in adjacent bins.
    double higher = 200;
    while (landmarks.axis().binOf(higher) == bin)
        higher += 1;
    for (int i = 0; i < 10; ++i)
        landmarks.addValue(higher, kLoud, liveSpeech(), average);
    // The spread is the standard deviation in bins, here 0.5, times 100 / 120.
    EXPECT_NEAR(landmarks.computeProsody(), 100.0 * 0.5 / 120, 1e-9);
    EXPECT_EQ(prosodyLabelText(landmarks.prosody(), Language::French), "Prosodie 1 note(s)");
}

TEST(Clears, EachPartGoesBackToItsStartingValues)
{
    VocalLandmarks landmarks = rangeOf(100, 400);
    double average = 210;
    landmarks.addValue(210, kLoud, liveSpeech(), average);
    // clearF0 resets the caller's average to the sentinel and the count to 1, and it leaves the
    // range histogram and limits as they were.
    landmarks.clearF0(average);
    EXPECT_EQ(average, kClearedAverageF0);
    EXPECT_EQ(landmarks.f0Count(), 1);
    EXPECT_TRUE(landmarks.f0Unset());
    EXPECT_FALSE(landmarks.rangeUnset()) << "the range part is kept";
    EXPECT_EQ(landmarks.notes(), 14);
    landmarks.clearRange(average);
    EXPECT_TRUE(landmarks.rangeUnset());
    // After clearRange the low limit holds the same sentinel value used for the average.
    EXPECT_EQ(landmarks.low(), kClearedAverageF0);
    EXPECT_EQ(landmarks.rangeBin(landmarks.axis().binOf(400)), 0);
}

TEST(LandmarkTexts, NotesAverageAndHertzInTheThreeLanguages)
{
    EXPECT_EQ(notesLabelText(14, false, Language::French), "soit 14 notes");
    EXPECT_EQ(notesLabelText(14, false, Language::English), "equiv. to 14 notes");
    EXPECT_EQ(notesLabelText(14, false, Language::Spanish), "equiv. a 14 notas");
    // With the flag set, the label shows 0 notes whatever count is passed, just as hertzText shows
    // "---".
    EXPECT_EQ(notesLabelText(14, true, Language::Spanish), "0 notas");
    EXPECT_EQ(fileAverageText(212.4, 2.54, Language::French), "FUM= 212Hz, prosodie 2.5 notes");
    EXPECT_EQ(fileAverageText(212.4, 2.54, Language::English), "AvF0= 212Hz, prosody 2.5 notes");
    EXPECT_EQ(fileAverageText(212.4, 2.54, Language::Spanish), "FUM= 212Hz, prosodia 2.5 notas");
    EXPECT_EQ(hertzText(212.5, false), "212 Hz");
    EXPECT_EQ(hertzText(212.5, true), "---");
}

TEST(LandmarkPatientLines, TheRecordReadsTheRangeBack)
{
    LandmarkReport report {true, "12/03/2026 10:15", "212 Hz", 2.54, "100 Hz", "400 Hz", 14};
    // The report fields are, in order: file loaded, date, F0 text, prosody, low, high and note
    // count. The prosody 2.54 is written as 2.5.
    const auto french = landmarkPatientLines(report, Language::French);
    EXPECT_EQ(french[0], "Date d'enregistrement du fichier : 12/03/2026 10:15");
    EXPECT_EQ(french[1], "1) F0 moyen:212 Hz");
    EXPECT_EQ(french[2], "2) Prosodie:2.5");
    EXPECT_EQ(french[3], "3) Etendue vocale de :100 Hz à 400 Hz");
    EXPECT_EQ(french[4], "4) Etendue en notes :14");
    report.fileLoaded = false;
    const auto english = landmarkPatientLines(report, Language::English);
    EXPECT_EQ(english[0], "Date of evaluation : 12/03/2026 10:15");
    EXPECT_EQ(english[3], "3) Vocal range from :100 Hz to 400 Hz");
    // English and Spanish add the unit word to the note count; French does not.
    EXPECT_EQ(english[4], "4) Range in notes :14 notes");
    const auto spanish = landmarkPatientLines(report, Language::Spanish);
    EXPECT_EQ(spanish[3], "3) Rango vocal de :100 Hz a 400 Hz");
    EXPECT_EQ(spanish[4], "4) Rango en notas :14 notas");

    for (Language language : {Language::French, Language::Spanish}) {
        const auto lines = landmarkPatientLines(report, language);
        PatientSummary summary;
        // The written lines are parsed back by the patient summary reader, so their wording must
        // stay in step with that reader. The Spanish note count keeps its unit when read back.
        readSummaryLines({lines.begin(), lines.end()}, language, summary, {});
        EXPECT_EQ(summary.vocalRange, language == Language::French ? "100 Hz à 400 Hz" : "100 Hz a 400 Hz");
        EXPECT_EQ(summary.rangeNotes, language == Language::French ? "14" : "14 notas");
    }
}

TEST(LandmarkFileNames, SpeakerCategoryAndWhatARecordingIsAnalysedFor)
{
    // The category is taken from the letter before the two digits ending the name's stem: F gives
    // 1, h gives 0 and E gives 2. Any other letter, or digits that are not two, give -1.
    EXPECT_EQ(categoryOfLandmarkFileName("lectureF32.wav"), 1);
    EXPECT_EQ(categoryOfLandmarkFileName("lectureh45.WAV"), 0);
    EXPECT_EQ(categoryOfLandmarkFileName("lectureE09.wav"), 2);
    EXPECT_EQ(categoryOfLandmarkFileName("lectureX32.wav"), -1) << "not a category letter";
    EXPECT_EQ(categoryOfLandmarkFileName("lectureF3a.wav"), -1) << "not two digits";
    EXPECT_EQ(categoryOfLandmarkFileName("F32.wav"), 1) << "seven characters are enough";
    EXPECT_EQ(categoryOfLandmarkFileName("32.wav"), -1);
    // Both names of at least 10 characters give choice 2. A 9-character name gives 3 even though
    // it begins the same way.
    EXPECT_EQ(recordedSoundChoice("sirène-patient.wav"), 2);
    EXPECT_EQ(recordedSoundChoice("SIREN-01.wav"), 2);
    EXPECT_EQ(recordedSoundChoice("siren.wav"), 3) << "a name shorter than 10 characters";
    EXPECT_EQ(recordedSoundChoice("lecture-texte.wav"), 3);
}

TEST(LandmarkFileAnalysis, FindsTheAverageOfASustainedVoiceFrameByFrame)
{
    test::FreshEngine fresh;
    AnalysisState& state = fresh.state;
    const int length = 22050; // one second
    for (int i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / 22050;
        // A 220 Hz tone with harmonics at 440 and 660 Hz makes a steady synthetic voice.
        state.soundBuffer[static_cast<std::size_t>(i)] = 40 * (std::sin(2 * std::numbers::pi * 220 * t)
            + 0.5 * std::sin(2 * std::numbers::pi * 440 * t) + 0.3 * std::sin(2 * std::numbers::pi * 660 * t));
    }
    state.soundLength = length;
    VocalLandmarks landmarks;
    double average = kClearedAverageF0;
    LandmarkInput both;
    both.option = 3;
    both.noiseThreshold = landmarkNoiseThreshold(5);
    int values = 0;
    int lastFrame = -1;
    // The first callback runs once per F0 value found and feeds it to addValue. The second reports
    // each frame index together with the total.
    analyseLandmarkFrames(
        fresh.engine, landmarks,
        [&] {
            ++values;
            landmarks.addValue(state.localF0, state.localEnergy, both, average);
        },
        [&](int frame, int frames) {
            EXPECT_EQ(frame, lastFrame + 1);
            lastFrame = frame;
            EXPECT_EQ(frames, 1000);
        });
    // Frames 0 through 1000 are reported, which is 1001 calls, while the total passed is 1000.
    EXPECT_EQ(lastFrame, 1000) << "frames 0..1000";
    EXPECT_GT(values, 900);
    EXPECT_NEAR(average, 220, 220 * 0.02);
    EXPECT_NEAR(landmarks.frameF0(500), 220, 220 * 0.02);
    // With option 3 the range measure also ran: the steady pitch hit one bin often enough to set
    // both limits there.
    EXPECT_FALSE(landmarks.rangeUnset());
    EXPECT_LE(landmarks.notes(), 1) << "a steady voice spans no range";
}

} // namespace
} // namespace tiravel
