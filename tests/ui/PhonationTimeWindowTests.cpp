/*
 * Drives the maximum phonation time window through the live audio dispatcher and a test clock, and
 * checks the chronometer, the drawn sound strip, the trial cells, the averages, the indices and
 * the S/Z and A/Z ratios. The helpers build on each other: buffer pushes one synthetic tone
 * buffer, phonate pairs each buffer with a 100 ms clock step and one ChronoTimer tick, and trial
 * wraps phonate between two clicks of the start button. Each test builds its own ProgramUnderTest
 * and opens the window through openTpm. openTpm fixes the strip at 600 by 80 and clears it, so the
 * pixel positions the tests check can be predicted.
 */
#include "UiTestSupport.h"
#include "evaluation/ui/JudgementColors.h"
#include "evaluation/ui/TFormTPM.h"
#include "patient/PatientSummary.h"
#include "patient/ui/TFormPatient.h"
#include "shell/LiveDispatcher.h"
#include "shell/ui/PaintBox.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace tiravel::test {
namespace {

// One 50 ms buffer of a 200 Hz tone of the given peak through the dispatcher.
void buffer(Program& program, double peak)
{
    // 1103 samples is 22050 Hz times 0.05 s (1102.5), rounded up.
    std::vector<std::int16_t> samples(1103);
    // 6.283185307179586 is 2π, so the phase advances 200 cycles per 22050 samples. lround keeps
    // each value an exact integer, which stays in int16 range while peak is at most 32767.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(peak * std::sin(6.283185307179586 * 200 * i / 22050)));
    // The length is given in bytes: two per int16 sample.
    program.analysisEngine().dispatcher().LiveAudioRecorder1Data(samples.data(), 1103 * 2);
}

// The chronometer ticks for a number of 100 ms periods, with a buffer of
// voice (or silence) before each tick.
void phonate(ProgramUnderTest& program, int ticks, double peak = 8000)
{
    TFormTPM& tpm = program->tpm();
    for (int i = 0; i < ticks; ++i) {
        // The buffer comes before the tick, so a tick that tests the level sees this period's
        // sound. The threshold test relies on this: a peak of 0 makes a silent period.
        buffer(*program, peak);
        program.clock.advance(100);
        tpm.ChronoTimer();
    }
}

// A whole trial of the selected phoneme: start, the warm-up and tenths seconds, stop.
void trial(ProgramUnderTest& program, int tenths)
{
    program->tpm().sbStart().click();
    // The warm-up ticks are not counted (the first test still reads 0.0s after six ticks), so they
    // are added. That way, tenths counted tenths follow them.
    phonate(program, PhonationTimer::kWarmUpTicks + tenths);
    // A second click on the same button stops the trial and stores it.
    program->tpm().sbStart().click();
}

QString cell(const TFormTPM& tpm, int row, int column)
{
    // item must exist for the row and column asked. In these tests, row 1 is /a/, row 2 is /s/ and
    // row 3 is /z/, and the column is the trial's position.
    return tpm.StringASZ().item(row, column)->text();
}

TFormTPM& openTpm(ProgramUnderTest& program)
{
    program->openTool(WindowId::TPM, kModeTPM, Preparation::OptionsAndResize);
    TFormTPM& tpm = program->tpm();
    // The fixed box size and the cleared strip make bar positions depend only on the number of
    // buffers drawn.
    tpm.PaintSound().setBoxSize(600, 80);
    tpm.ClearSound();
    return tpm;
}

TEST(PhonationTimeWindow, ALiveTrialIsTimedDrawnAndRecorded)
{
    ProgramUnderTest program;
    TFormTPM& tpm = openTpm(program);
    EXPECT_EQ(program.presenter.shown.back().name, "FormTPM");
    EXPECT_TRUE(tpm.LabelStart().isVisibleTo(&tpm));

    tpm.sbStart().click();
    EXPECT_EQ(program.analysis().toolMode, kModeTPM);
    EXPECT_TRUE(program.audioInput.isOpen());
    EXPECT_FALSE(tpm.LabelStart().isVisibleTo(&tpm));
    // Six ticks are the warm-up, so the count is still zero.
    phonate(program, 6);
    EXPECT_EQ(tpm.LabelDecompte().text(), "0.0s") << "the first 0.6 s are not counted";
    // 53 more ticks at 100 ms each read 5.3 s.
    phonate(program, 53);
    EXPECT_EQ(tpm.LabelDecompte().text(), "5.3s");
    EXPECT_EQ(cell(tpm, 1, 0), "5.3") << "the live value shows in the cell the trial will fill";
    // One 3-pixel bar per buffer, red at the start of the strip.
    EXPECT_EQ(tpm.sweepColumn(), 3 * 59);
    // So far 6 + 53 = 59 buffers have been drawn at 3 pixels each, so the sweep is at column 177.
    // Pixel 1 lies inside the first bar, and pixel 178 lies just past the last bar, on the grey
    // background.
    const int mid = tpm.PaintSound().image().height() / 2;
    EXPECT_EQ(tpm.PaintSound().image().pixel(1, mid), qRgb(250, 0, 0));
    EXPECT_EQ(tpm.PaintSound().image().pixel(3 * 59 + 1, mid), qRgb(0x80, 0x80, 0x80));
    // A relayout during the trial keeps the strip drawn so far.
    tpm.PaintSound().setFixedSize(600, 120);
    // The box grows to 120 high, so the check now uses the new middle row, 60.
    tpm.FormResize();
    EXPECT_EQ(tpm.PaintSound().image().height(), 120);
    EXPECT_EQ(tpm.PaintSound().image().pixel(1, 60), qRgb(250, 0, 0));

    // Stopping closes the capture and turns the live value into the stored first trial.
    tpm.sbStart().click();
    EXPECT_FALSE(program.audioInput.isCapturing());
    EXPECT_TRUE(tpm.LabelStart().isVisibleTo(&tpm));
    EXPECT_EQ(cell(tpm, 1, 0), "5.3");
    EXPECT_EQ(tpm.EditAverage(Phoneme::A).text(), "5.3");
    EXPECT_EQ(tpm.StringASZ().currentRow(), 1);
    EXPECT_EQ(tpm.StringASZ().currentColumn(), 1) << "focus on the next trial's cell";
    // Women's norm 14 s: 14 / (2 x 5.3) = 1.32, red.
    EXPECT_EQ(tpm.EditIndex(Phoneme::A).text(), "1.32");
    EXPECT_EQ(textColourOf(tpm.EditIndex(Phoneme::A)), QColor(255, 0, 0));
    EXPECT_EQ(tpm.EditSZ().text(), "---") << "no /z/ yet";
    EXPECT_EQ(tpm.TrackSZ().value(), 5);
}

TEST(PhonationTimeWindow, SilencePausesTheChronometerOnlyWhenAsked)
{
    ProgramUnderTest program;
    TFormTPM& tpm = openTpm(program);
    // With the threshold on, silent periods are not counted.
    tpm.CheckThreshold().setChecked(true);
    tpm.sbStart().click();
    // Six warm-up ticks and ten voiced ticks give 1.0 s.
    phonate(program, 6 + 10);
    // A peak of 0 makes twenty silent periods, and the count stays at 1.0 s.
    phonate(program, 20, 0);
    EXPECT_EQ(tpm.LabelDecompte().text(), "1.0s") << "two seconds of silence are not counted";
    phonate(program, 5);
    EXPECT_EQ(tpm.LabelDecompte().text(), "1.5s");
    // With the threshold off, silent ticks count again: 1.5 s plus 5 ticks gives 2.0 s.
    tpm.CheckThreshold().setChecked(false);
    phonate(program, 5, 0);
    EXPECT_EQ(tpm.LabelDecompte().text(), "2.0s");
}

TEST(PhonationTimeWindow, FourTrialsAndTheRatiosOfTheThreePhonemes)
{
    ProgramUnderTest program;
    TFormTPM& tpm = openTpm(program);
    tpm.Category().button(0)->click(); // man, norm 16 s
    // Trials of 100, 120, 140 and 160 tenths average (10 + 12 + 14 + 16) / 4 = 13.0 s. The index
    // against the man's norm is 16 / (2 × 13) = 0.615, shown as 0.62.
    for (int seconds : {10, 12, 14, 16})
        trial(program, 10 * seconds);
    EXPECT_EQ(tpm.EditAverage(Phoneme::A).text(), "13.0");
    EXPECT_EQ(cell(tpm, 1, 0), "10.0");
    EXPECT_EQ(cell(tpm, 1, 1), "12.0");
    EXPECT_EQ(cell(tpm, 1, 2), "16.0");
    EXPECT_EQ(tpm.EditIndex(Phoneme::A).text(), "0.62");

    // Button 1 selects /s/ and button 2 selects /z/. S/Z = 20 / 10 = 2.00 is shown red, and A/Z =
    // 13 / 10 = 1.30 is shown green.
    tpm.RadioTpm().button(1)->click();
    trial(program, 200);
    tpm.RadioTpm().button(2)->click();
    trial(program, 100);
    EXPECT_EQ(tpm.EditSZ().text(), "2.00");
    EXPECT_EQ(textColourOf(tpm.EditSZ()), QColor(255, 0, 0));
    EXPECT_EQ(tpm.TrackSZ().value(), 0);
    EXPECT_EQ(tpm.EditAZ().text(), "1.30");
    EXPECT_EQ(textColourOf(tpm.EditAZ()), QColor(0, 0x80, 0));

    // Reset clears the selected phoneme only.
    tpm.sbRazClick();
    EXPECT_EQ(tpm.EditAverage(Phoneme::Z).text(), "0.0");
    EXPECT_EQ(cell(tpm, 3, 0), "");
    EXPECT_EQ(tpm.EditSZ().text(), "---");
    EXPECT_EQ(tpm.EditAverage(Phoneme::S).text(), "20.0");
}

TEST(PhonationTimeWindow, ChangingTheCategoryWhileRunningStoresTheTrial)
{
    ProgramUnderTest program;
    TFormTPM& tpm = openTpm(program);
    // /s/ gets one stored trial of 3.0 s before a second trial runs live to 8.0 s.
    tpm.RadioTpm().button(1)->click();
    trial(program, 30);
    tpm.sbStart().click();
    phonate(program, 6 + 80);
    // Changing the category during a trial stops the capture. The /s/ row keeps only the 8.0 s
    // trial, in column 0, and it is judged as 12 / (2 × 8) = 0.75.
    tpm.Category().button(2)->click();
    EXPECT_FALSE(program.audioInput.isCapturing());
    EXPECT_EQ(program.analysis().voiceCategory, 2);
    EXPECT_EQ(tpm.timer().trials(Phoneme::S).count, 1) << "the phoneme was reset, then the trial stored";
    EXPECT_EQ(cell(tpm, 2, 0), "8.0");
    EXPECT_EQ(cell(tpm, 2, 1), "");
    EXPECT_EQ(tpm.EditIndex(Phoneme::S).text(), "0.75") << "judged against the child's 12 s";
}

TEST(PhonationTimeWindow, TypedAveragesAreReadLeniently)
{
    ProgramUnderTest program;
    TFormTPM& tpm = openTpm(program);
    tpm.Category().button(0)->click();
    // Against the man's norm of 16 s, "8" gives 16 / (2 × 8) = 1.00. Unreadable and empty text
    // give 0.80, the index of a 10 s average. A negative average gives no index.
    const std::pair<const char*, const char*> cases[] = {{"8", "1.00"}, {"abc", "0.80"}, {"", "0.80"}, {"-3", "---"}};
    for (const auto& [typed, index] : cases) {
        tpm.EditAverage(Phoneme::A).setText(typed);
        EXPECT_EQ(tpm.EditIndex(Phoneme::A).text(), index) << '"' << typed << '"';
    }
}

TEST(PhonationTimeWindow, ClosingDuringATrialRecordsNothing)
{
    ProgramUnderTest program;
    TFormTPM& tpm = openTpm(program);
    tpm.sbStart().click();
    // 30 ticks minus six warm-up ticks leave 2.4 s showing live.
    phonate(program, 30);
    // Closing stops the capture without storing the trial, so the count stays zero while the cell
    // keeps the live text.
    tpm.close();
    EXPECT_FALSE(program.audioInput.isCapturing());
    EXPECT_FALSE(tpm.chronoRunning());
    EXPECT_EQ(tpm.timer().trials(Phoneme::A).count, 0);
    EXPECT_EQ(cell(tpm, 1, 0), "2.4") << "only the live value was shown";
}

TEST(PhonationTimeWindow, ResultsReachThePatientRecordInEachLanguage)
{
    struct Case {
        Language language;
        const char* dateLine;
        const char* averageLine;
        const char* ratioLine;
    };
    // Each language's expected heading, /a/ average line and S/Z line of the block written to the
    // patient record.
    const Case cases[] = {
        {Language::French, "Date du calcul des moyennes et rapports et indices : ", ". moyenne du A :12.0s",
            ". Rapport S/Z: 1.00"},
        {Language::English, "Date of evaluation of Maximum Phonation Time : ", ". average of A :12.0s",
            ". Ratio S/Z: 1.00"},
        {Language::Spanish, "Fecha de la evaluación de Tiempo Máximo de Fonación : ", ". media A :12.0s",
            ". Ratio S/Z: 1.00"},
    };
    for (const Case& c : cases) {
        ProgramUnderTest program(c.language);
        TFormTPM& tpm = openTpm(program);
        // As a man (norm 16 s), /a/ at 12.0 s and both /s/ and /z/ at 9.0 s give S/Z 1.00 and A/Z
        // 12 / 9 = 1.33. The /a/ index 16 / (2 × 12) = 0.67 is looked for in block[5].
        tpm.Category().button(0)->click();
        trial(program, 120);
        tpm.RadioTpm().button(1)->click();
        trial(program, 90);
        tpm.RadioTpm().button(2)->click();
        trial(program, 90);
        tpm.sbPatientClick();
        EXPECT_EQ(program.presenter.shown.back().name, "FormPatient");

        TFormPatient& patient = program->patient();
        const std::vector<std::string> lines = patient.documentLines();
        ASSERT_GE(lines.size(), 10u);
        // The tool's results are the last ten lines of the patient document.
        const std::vector<std::string> block(lines.end() - 10, lines.end());
        EXPECT_EQ(block[0], " ");
        // rfind with position 0 matches only at the start, so this checks a prefix and leaves the
        // date that follows free.
        EXPECT_EQ(block[1].rfind(c.dateLine, 0), 0u) << block[1];
        EXPECT_EQ(block[2], c.averageLine);
        EXPECT_EQ(block[8], c.ratioLine);
        EXPECT_NE(block[5].find("0.67"), std::string::npos) << block[5];

        // The summary is rebuilt from the record's lines, so it shows the same averages and
        // ratios.
        patient.UpdateSummaryFromPatientFile();
        EXPECT_EQ(patient.summary().phonationTime, "12.0s");
        EXPECT_EQ(patient.summary().ratioSZ, "1.00");
        EXPECT_EQ(patient.summary().ratioAZ, "1.33");

        // Clearing the record's results clears the tool's averages too.
        patient.ClearMarkers();
        EXPECT_EQ(tpm.EditAverage(Phoneme::A).text(), "0.0");
        EXPECT_EQ(tpm.EditSZ().text(), "---");
        EXPECT_EQ(cell(tpm, 1, 0), "");
    }
}

TEST(PhonationTimeWindow, EachOpeningFromTheMenuStartsAfresh)
{
    ProgramUnderTest program;
    TFormTPM& tpm = openTpm(program);
    trial(program, 50);
    // Setting category 0 before reopening shows that opening takes the category from the analysis
    // state: button 0 is checked afterwards.
    program.analysis().voiceCategory = 0;
    // The same window object is reopened, so the tpm reference stays valid and shows the reset.
    openTpm(program);
    EXPECT_EQ(tpm.EditAverage(Phoneme::A).text(), "0.0");
    EXPECT_EQ(cell(tpm, 1, 0), "");
    EXPECT_EQ(tpm.LabelDecompte().text(), "0.0s");
    EXPECT_TRUE(tpm.Category().button(0)->isChecked());
    EXPECT_FALSE(tpm.LabelEnergy().isVisibleTo(&tpm)) << "the energy readout is for expert mode";
}

} // namespace
} // namespace tiravel::test
