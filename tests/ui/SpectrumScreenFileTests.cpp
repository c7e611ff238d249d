// The spectrum screen on sound files: opening and analysing a WAV file, the
// filters and gain changes that rewrite it, the formant bands and playback.
#include "UiTestSupport.h"

#include "audio/SyntheticVoice.h"
#include "evaluation/spectrum/HeadlessAnalysis.h"
#include "evaluation/spectrum/SoundFileState.h"
#include "evaluation/spectrum/ui/IndicatorPanel.h"
#include "evaluation/spectrum/ui/SoundFileChooser.h"
#include "evaluation/spectrum/ui/SoundFileControls.h"
#include "evaluation/spectrum/ui/SpectrumButtonPanel.h"
#include "evaluation/spectrum/ui/TFormSpectrumRT.h"
#include "patient/ui/TFormPatient.h"
#include "shell/ui/PaintBox.h"
#include "shell/ui/TFormAbout.h"

#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tiravel {
namespace {

namespace fs = std::filesystem;

// Answers the open dialog with a fixed path, or cancels it.
VoiceSpec voice(double seconds = 2.0)
{
    // Builds the voice most tests write to disk. It has a 220 Hz fundamental with some jitter,
    // shimmer and noise, so the pitch and amplitude indicators come out nonzero. The 0.2 s of
    // leading silence adds to the requested length: the default 2 s voice lasts 2.2 s, or 48510
    // samples at 22050 per second, as the duration and progress checks expect.
    VoiceSpec spec;
    spec.f0Hz = 220;
    spec.seconds = seconds;
    spec.leadingSilenceSeconds = 0.2;
    spec.jitter = 0.01;
    spec.shimmer = 0.05;
    spec.noiseLevel = 0.01;
    return spec;
}

// The reader starts 10 bytes into the sound data: soundBuffer[1] holds the
// file's sample 5.
constexpr std::size_t kSkippedSamples = 5;

// The 16-bit samples of a canonical WAV file written by the program.
std::vector<std::int16_t> samplesOf(const fs::path& path)
{
    // Skips the 44-byte canonical header and reads each following byte pair as a little-endian
    // signed 16-bit sample. The at + 1 bound drops a trailing odd byte, and a file no longer than
    // the header gives an empty vector.
    const std::vector<std::uint8_t> bytes = test::readFile(path);
    std::vector<std::int16_t> samples;
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2)
        samples.push_back(static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8));
    return samples;
}

// Ties the spectrum window to a program under test and to a chooser that answers its open dialog.
// Tests write synthetic voices under the installation root and load them through the same button a
// user clicks.
class SpectrumFiles : public testing::Test {
protected:
    // The window is sized, its options applied and its layout computed before the chooser is
    // installed, so every test starts from a laid-out screen. French is the default, and it is the
    // language the expected captions are written in.
    explicit SpectrumFiles(Language language = Language::French)
        : program(language)
    {
        window().resize(1280, 860);
        window().UpdateOptions();
        window().FormResize();
        window().setSoundFileChooser(chooser);
    }

    TFormSpectrumRT& window() { return program->spectrumRT(); }
    SoundFileControls& files() { return window().fileControls(); }
    AnalysisState& analysis() { return program.analysis(); }
    std::string title() { return window().windowTitle().toStdString(); }

    // Writing again under the same name replaces the file, so a test that reuses "voice.wav"
    // always starts from freshly synthesised content.
    fs::path writeVoice(const std::string& name, const VoiceSpec& spec = voice())
    {
        const fs::path path = program.installation.root() / name;
        test::writeFile(path, test::wavBytes(synthesizeVoice(spec)));
        return path;
    }

    // Goes through the dialog path rather than DoLoadFile: the chooser is given its answer first,
    // then the load button is clicked. This path is the one that gives the "Fichier son" caption
    // instead of the reload caption.
    void open(const fs::path& path)
    {
        chooser.path = path.string();
        window().sbLoadClick();
    }

    // Declared before program, so it is constructed before the program that is handed it and
    // destroyed after it.
    test::FixedSoundChooser chooser;
    test::ProgramUnderTest program;
};

// The screen's analysis must equal, field by field and exactly rather than nearly, a separate
// headless analysis of the same file. The test then checks the captions, the play tooltip, the
// duration and the enabled gain button.
TEST_F(SpectrumFiles, OpenedVoiceGivesTheAnalysersIndicators)
{
    const fs::path path = writeVoice("voice.wav");
    open(path);

    // A separate state, so the reference run cannot touch the state the screen shows.
    auto headless = std::make_unique<AnalysisState>();
    test::RecordingErrorReporter errors;
    const FileAnalysis expected = analyseSoundFile(*headless, path.string(), false, errors);
    ASSERT_TRUE(expected.loaded);
    const AnalysisState& shown = analysis();
    EXPECT_EQ(shown.energyFrameCount, expected.energyFrameCount);
    EXPECT_EQ(shown.selectionMeanF0, expected.selectionMeanF0);
    EXPECT_EQ(shown.attackAlteration, expected.indicators.attackAlteration);
    EXPECT_EQ(shown.pitchInstability, expected.indicators.pitchInstability);
    EXPECT_EQ(shown.amplitudeInstability, expected.indicators.amplitudeInstability);
    EXPECT_EQ(shown.noiseSignalRatio, expected.indicators.noiseSignalRatio);
    EXPECT_EQ(shown.harmonicPoverty, expected.indicators.harmonicPoverty);
    // Guards against a trivial match of zero against zero: the jittered voice must give some pitch
    // instability.
    EXPECT_GT(shown.pitchInstability, 0);

    EXPECT_EQ(program->soundFiles().currentSoundPath, path.string());
    EXPECT_GT(window().currentSoundDate(), 0);
    EXPECT_EQ(files().LabelSoundFile->text().toStdString(), "Fichier son : voice.wav");
    EXPECT_EQ(files().sbPlay->toolTip().toStdString(), "Entendre le fichier de son \"voice.wav\"");
    EXPECT_EQ(title(), "Spectrogramme de Fichier son : voice.wav");
    // 2.20 s is the 2 s voice plus its 0.2 s of leading silence.
    EXPECT_EQ(window().buttons().LabelDuration->text().toStdString(), "Durée:  2.20 s");
    EXPECT_TRUE(window().selectionEnabled());
    EXPECT_TRUE(files().sbPlus3dB->isEnabled());
    EXPECT_FALSE(window().loadingSound());
}

// A direct DoLoadFile, without the dialog, gives the other caption form, which quotes the sound's
// name.
TEST_F(SpectrumFiles, ReloadCaptionNamesTheSound)
{
    const fs::path path = writeVoice("voice.wav");
    window().DoLoadFile(path.string());
    EXPECT_EQ(title(), "Spectrogramme du son \"voice.wav\"");
}

TEST_F(SpectrumFiles, ProgressBarMovesThroughTheLoadingSteps)
{
    const fs::path path = writeVoice("voice.wav");
    std::vector<int> steps;
    // Connected before the load, so every value the bar takes during it is recorded in order.
    QObject::connect(files().ProgressLoad, &QProgressBar::valueChanged, [&steps](int value) { steps.push_back(value); });
    window().DoLoadFile(path.string());
    // 48510 samples: the reader reports four times 10000 of them.
    EXPECT_EQ(steps, (std::vector<int> {1, 2, 3, 4, 5, 10, 50, 80, 90, 100}));
}

// No path was set, so the chooser is asked once and nothing is loaded. The gain buttons stay
// disabled, but a redraw is still queued.
TEST_F(SpectrumFiles, CancelledDialogLoadsNothing)
{
    window().sbLoadClick();
    EXPECT_EQ(chooser.asked, 1);
    EXPECT_TRUE(program->soundFiles().currentSoundPath.empty());
    EXPECT_FALSE(files().sbPlus3dB->isEnabled());
    EXPECT_TRUE(window().screenState().redrawPending);
}

// After a good load, a load that fails must leave the per-frame arrays, the indicators and the
// current path as they were. Only the title reports the error, and the progress bar still ends at
// 100.
TEST_F(SpectrumFiles, ReadErrorKeepsThePreviousAnalysis)
{
    const fs::path path = writeVoice("voice.wav");
    open(path);
    const std::int32_t frames = analysis().energyFrameCount;
    // A frame from the middle of the array, so that any overwrite of the per-frame F0 would show.
    const double f0 = analysis().frameF0[frames / 2];
    const double pitch = analysis().pitchInstability;

    window().DoLoadFile((program.installation.root() / "missing.wav").string());
    // The reader's error code and the file name are shown as they are in the title.
    EXPECT_EQ(title(), "Spectre temps réel du son - Erreur -2 lecture \"missing.wav\"");
    EXPECT_EQ(analysis().energyFrameCount, frames);
    EXPECT_EQ(analysis().frameF0[frames / 2], f0);
    EXPECT_EQ(analysis().pitchInstability, pitch);
    EXPECT_EQ(program->soundFiles().currentSoundPath, path.string());
    EXPECT_EQ(files().ProgressLoad->value(), 100);
}

// The same fixture and setup, built with English texts.
class SpectrumFilesInEnglish : public SpectrumFiles {
protected:
    SpectrumFilesInEnglish() : SpectrumFiles(Language::English) {}
};

// The error caption is checked before any sound is loaded, then the caption and tooltip after a
// successful dialog load.
TEST_F(SpectrumFilesInEnglish, CaptionsAreTranslated)
{
    window().DoLoadFile((program.installation.root() / "missing.wav").string());
    EXPECT_EQ(title(), "Real time spectrum - Error -2 while reading \"missing.wav\"");
    open(writeVoice("voice.wav"));
    EXPECT_EQ(title(), "Spectrogram of Sound file : voice.wav");
    EXPECT_EQ(files().sbPlay->toolTip().toStdString(), "Hear sound file \"voice.wav\"");
}

// The filter first copies the original bytes to a backup with the extension ".~WA", then rewrites
// the file and reloads it. After the reload, the loaded length is the rewritten sample count less
// the 5 skipped samples.
TEST_F(SpectrumFiles, FilterRewritesTheFileHighPassedAndReloadsIt)
{
    const fs::path path = writeVoice("voice.wav");
    open(path);
    const std::vector<std::uint8_t> before = test::readFile(path);

    window().sbFilterClick();
    fs::path backup = path;
    backup.replace_extension(".~WA");
    EXPECT_EQ(test::readFile(backup), before);
    const std::vector<std::int16_t> after = samplesOf(path);
    // The buffer index k + 1 holds the file sample k + 5, and the buffer holds each sample divided
    // by 500. For example, soundBuffer[1001] must equal after[1005] / 500.
    ASSERT_EQ(after.size() - kSkippedSamples, static_cast<std::size_t>(analysis().soundLength));
    EXPECT_NE(test::readFile(path), before);
    // The reloaded sound is the file's new content.
    for (std::size_t k : {1000U, 10000U, 30000U})
        EXPECT_EQ(analysis().soundBuffer[k + 1], after[k + kSkippedSamples] / 500.0) << k;
}

// A constant offset is removed by the high-pass filter.
// After "F", a double click on the spectrogram picks the F0 search floor:
// the floor changes and the indicators can be recomputed with it.
TEST_F(SpectrumFiles, DoubleClickOnTheSpectrogramSetsTheF0SearchFloor)
{
    // "F" means the filter is applied first. The press, release and double click all land on one
    // point, in the order a real double click delivers them.
    open(writeVoice("voice.wav"));
    window().sbFilterClick();
    const int y = window().PaintEnergyTop().height() * 19 / 20; // a few hundred hertz
    window().PaintEnergyTopMouseDown(200, y);
    window().PaintEnergyTopMouseUp(200, y);
    window().PaintEnergyTopDblClick(200, y);
    const std::string typed = window().buttons().EditFilter->text().trimmed().toStdString();
    ASSERT_FALSE(typed.empty());
    // The edit box and the analysis must agree on the floor the double click chose.
    EXPECT_EQ(std::to_string(analysis().f0MinHz), typed);
    EXPECT_TRUE(window().buttons().sbEqualize->isVisibleTo(&window()));
    EXPECT_EQ(window().buttons().sbEqualize->text().toStdString(), "Recalculer les indicateurs");
}

TEST_F(SpectrumFiles, LanguageSwitchKeepsTheIndicatorValues)
{
    // This name gives age 45 and opens the gauge tab, so the indicator edits are filled on load.
    open(writeVoice("voixF45.wav")); // an age: the gauges are shown
    IndicatorPanel& panel = window().indicatorPanel();
    std::vector<QString> shown;
    for (QLineEdit* edit : panel.edits)
        shown.push_back(edit->text());
    // "0.0" is the text an edit shows before any value is written to it, so this proves the load
    // wrote one.
    ASSERT_NE(shown[1], "0.0");
    // The language switch retranslates the screen. The values already shown must survive it
    // unchanged.
    program->about().RadioLanguageClick(1);
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(panel.edits[i]->text(), shown[i]) << i;
}

// Reopening the screen: no rewriting of a file until one is loaded again,
// and the play hint names the last sound.
TEST_F(SpectrumFiles, ReopeningDisablesTheTuningsAndNamesTheLastSound)
{
    open(writeVoice("voice.wav"));
    // The kind is forced to 2 so the test can check that UpdateOptions resets it to 0.
    program->soundFiles().soundKind = 2;
    ASSERT_TRUE(files().sbPlus3dB->isEnabled());
    window().UpdateOptions();
    for (const QPushButton* button : {files().sbMinus3dB, files().sbPlus3dB, files().sbFilter})
        EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(files().sbPlay->toolTip().toStdString(), "Entendre le fichier de son \"voice.wav\"");
    EXPECT_EQ(program->soundFiles().soundKind, 0);
}

// Each sample is halved and 8000 is added, which stays inside the 16-bit range (at most 16383 +
// 8000 = 24383). After filtering, the mean of the second half must be under 200 in size, against
// the 8000 added before.
TEST_F(SpectrumFiles, FilterRemovesAnOffset)
{
    std::vector<std::int16_t> samples = synthesizeVoice(voice());
    for (std::int16_t& s : samples)
        s = static_cast<std::int16_t>(s / 2 + 8000);
    const fs::path path = program.installation.root() / "offset.wav";
    test::writeFile(path, test::wavBytes(samples));
    open(path);
    window().sbFilterClick();
    const std::vector<std::int16_t> after = samplesOf(path);
    double mean = 0;
    // The first half is left out, so only the later part of the rewritten file is judged.
    for (std::size_t k = after.size() / 2; k < after.size(); ++k)
        mean += after[k];
    mean /= static_cast<double>(after.size() - after.size() / 2);
    EXPECT_LT(std::abs(mean), 200);
}

// "+" must multiply by about 1.5 and "-" by about 0.66, each to within one unit of a sample.
TEST_F(SpectrumFiles, GainButtonsScaleTheWholeFile)
{
    const struct {
        const char* button;
        double factor;
    } cases[] = {{"+", 1.5}, {"-", 0.66}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The file is rewritten for each case, so the "-" case scales the original voice and not
        // the result of "+".
        const fs::path path = writeVoice("voice.wav");
        open(path);
        const std::vector<std::int16_t> before = samplesOf(path);
        if (c.factor > 1)
            window().sbPlus3dBClick();
        else
            window().sbMinus3dBClick();
        const std::vector<std::int16_t> after = samplesOf(path);
        // The file holds the loaded samples, the first written as 0.
        ASSERT_EQ(after.size(), before.size() - kSkippedSamples);
        EXPECT_EQ(after[0], 0);
        for (std::size_t k : {5000U, 20000U, 40000U})
            EXPECT_NEAR(after[k], before[k + kSkippedSamples - 1] * c.factor, 1.0) << k;
    }
}

TEST_F(SpectrumFiles, ShortFileIsNeverRewritten)
{
    // The 0.2 s voice plus 0.2 s of silence is 0.4 s × 22050 = 8820 samples, below the 10000 the
    // assertion requires. At that length neither the gain nor the filter touches the file, and no
    // backup is made.
    const fs::path path = writeVoice("short.wav", voice(0.2)); // 8820 samples
    open(path);
    ASSERT_LT(analysis().soundLength, 10000);
    const std::vector<std::uint8_t> before = test::readFile(path);
    window().sbPlus3dBClick();
    window().sbFilterClick();
    EXPECT_EQ(test::readFile(path), before);
    EXPECT_FALSE(fs::exists(fs::path(path).replace_extension(".~WA")));
}

// Hearing F1 plays one file, filter.wav, which is as long as the loaded sound. The loaded buffer
// must stay unchanged, so the band is written apart from it.
TEST_F(SpectrumFiles, FormantButtonPlaysTheBandItWrote)
{
    open(writeVoice("voixF45.wav"));
    const double loaded = analysis().soundBuffer[20000];
    window().sbHearF1Click();
    ASSERT_EQ(program.soundPlayer.played.size(), 1U);
    const fs::path played = program.soundPlayer.played.back();
    EXPECT_EQ(played.filename(), "filter.wav");
    ASSERT_TRUE(fs::exists(played));
    EXPECT_EQ(static_cast<std::int32_t>(samplesOf(played).size()), analysis().soundLength);
    // The loaded sound itself is unchanged.
    EXPECT_EQ(analysis().soundBuffer[20000], loaded);
}

// Each file name sets the voice category, the age, the tab, the age button and the patient line.
// 72 is above 65, so its age button shows; 45 is not, so its button stays hidden. A name with no
// age gives category 3, tab 0 and an empty line.
TEST_F(SpectrumFiles, SpeakerComesFromTheFileName)
{
    const struct {
        const char* name;
        int category;
        int age;
        int tab;
        bool ageButton;
        const char* patientLine;
    } cases[] = {
        {"voixF45.wav", 1, 45, 2, false, "45 ans, femme"},
        {"voixH72.wav", 0, 72, 2, true, "72 ans, homme"},
        {"voice-sans.wav", 3, 0, 0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The category, the tab and the age are reset before each case, so no case can pass on
        // values left by the previous one.
        analysis().voiceCategory = 3;
        window().TabIndicators().setCurrentIndex(0);
        window().setPatientAge(0);
        open(writeVoice(c.name));
        EXPECT_EQ(analysis().voiceCategory, c.category);
        EXPECT_EQ(window().screenState().patientAge, c.age);
        EXPECT_EQ(window().TabIndicators().currentIndex(), c.tab);
        EXPECT_EQ(!window().indicatorPanel().sbAge->isHidden(), c.ageButton);
        EXPECT_EQ(files().LabelPatient->text().toStdString(), c.patientLine);
    }
}

// A file whose name has no age takes the open record's age, and never keeps
// the previous file's age with its age button.
TEST_F(SpectrumFiles, AgeWithoutOneInTheNameComesFromThePatientRecord)
{
    // An aged file shows the age button first. Then a file with no age in its name must reset the
    // age to 0 and hide the button.
    open(writeVoice("voixH72.wav"));
    ASSERT_FALSE(window().indicatorPanel().sbAge->isHidden());
    open(writeVoice("voice-sans.wav"));
    EXPECT_EQ(window().screenState().patientAge, 0);
    EXPECT_TRUE(window().indicatorPanel().sbAge->isHidden());

    // With a birth line in the open patient record, the age becomes the current year less the
    // birth year. That is above 65, so the button shows.
    program->patient().appendPatientLine("Date de naissance : 12/03/1940");
    window().TabIndicators().setCurrentIndex(2);
    open(writeVoice("voice-sans.wav"));
    EXPECT_EQ(window().screenState().patientAge, QDate::currentDate().year() - 1940);
    EXPECT_FALSE(window().indicatorPanel().sbAge->isHidden());
}

// A loaded sound whose name says before or after therapy becomes the
// patient's recording on the before/after page at once.
TEST_F(SpectrumFiles, LoadedSoundNamedBeforeOrAfterReachesThePatientRecord)
{
    // Reads a label's text on the patient form, found by its object name.
    const auto shown = [this](const char* label) {
        return program->patient().findChild<QLabel*>(label)->text().toStdString();
    };
    open(writeVoice("plain-voice.wav"));
    EXPECT_EQ(shown("LabelFileAvant"), "");
    EXPECT_EQ(shown("LabelFileApres"), "");
    open(writeVoice("dupont-apres-a.wav"));
    // rfind(prefix, 0) == 0 is a starts-with test: only the file name and the opening parenthesis
    // are fixed, not what follows.
    EXPECT_EQ(shown("LabelFileApres").rfind("dupont-apres-a.wav (", 0), 0u) << shown("LabelFileApres");
    EXPECT_EQ(shown("LabelFileAvant"), "");
    // A later "avant" file fills its own label, and the earlier "apres" entry stays where it was.
    open(writeVoice("dupont-avant-a.wav"));
    EXPECT_EQ(shown("LabelFileAvant").rfind("dupont-avant-a.wav (", 0), 0u) << shown("LabelFileAvant");
    EXPECT_EQ(shown("LabelFileApres").rfind("dupont-apres-a.wav (", 0), 0u);
}

TEST_F(SpectrumFiles, SoundKindComesFromTheFileName)
{
    // This name gives kind 2. A plain name gives 0, so a previous kind never carries over to the
    // next file.
    open(writeVoice("patient-a-chant-diado.wav"));
    EXPECT_EQ(program->soundFiles().soundKind, 2);
    open(writeVoice("plain-voice.wav"));
    EXPECT_EQ(program->soundFiles().soundKind, 0);
}

// A voice with a peak of 600 and no noise is offered an "Amplifier de … dB" button in the Amplify
// role. Loading the default, louder voice hides the button again.
TEST_F(SpectrumFiles, QuietFileIsOfferedAnAmplification)
{
    VoiceSpec quiet = voice();
    quiet.peakAmplitude = 600;
    quiet.noiseLevel = 0;
    open(writeVoice("quiet.wav", quiet));
    QPushButton& equalize = *window().buttons().sbEqualize;
    EXPECT_FALSE(equalize.isHidden());
    EXPECT_TRUE(equalize.text().startsWith(QStringLiteral("Amplifier de ")));
    EXPECT_TRUE(equalize.text().endsWith(QStringLiteral(" dB")));
    EXPECT_EQ(window().equalizeRole(), TFormSpectrumRT::EqualizeRole::Amplify);

    open(writeVoice("loud.wav"));
    EXPECT_TRUE(equalize.isHidden());
}

// Outside expert mode, the Amplify click leaves the file's bytes as they were. In expert mode it
// rewrites the file, and the reloaded band energy maximum must more than double.
TEST_F(SpectrumFiles, AmplifyRoleRewritesOnlyInExpertMode)
{
    VoiceSpec quiet = voice();
    quiet.peakAmplitude = 600;
    quiet.noiseLevel = 0;
    const fs::path path = writeVoice("quiet.wav", quiet);
    open(path);
    ASSERT_EQ(window().equalizeRole(), TFormSpectrumRT::EqualizeRole::Amplify);
    const std::vector<std::uint8_t> before = test::readFile(path);
    window().sbEqualizeClick();
    EXPECT_EQ(test::readFile(path), before);

    program.state.expertMode = true;
    const double bandMax = analysis().bandEnergyMax;
    window().sbEqualizeClick();
    EXPECT_NE(test::readFile(path), before);
    EXPECT_GT(analysis().bandEnergyMax, 2 * bandMax);
}

// "120" sets the floor and offers a recompute. "abc" keeps the last accepted floor of 120 but
// withdraws the offer and clears the pending recompute.
TEST_F(SpectrumFiles, FilterEditSetsTheSearchFloorAndOffersARecompute)
{
    QLineEdit& edit = *window().buttons().EditFilter;
    QPushButton& equalize = *window().buttons().sbEqualize;
    edit.setText(QStringLiteral("120"));
    window().EditFilterChange();
    EXPECT_EQ(analysis().f0MinHz, 120);
    EXPECT_FALSE(equalize.isHidden());
    EXPECT_EQ(equalize.text().toStdString(), "Recalculer les indicateurs");
    EXPECT_TRUE(window().recomputePending());

    edit.setText(QStringLiteral("abc"));
    window().EditFilterChange();
    EXPECT_EQ(analysis().f0MinHz, 120);
    EXPECT_TRUE(equalize.isHidden());
    EXPECT_FALSE(window().recomputePending());
}

// With a 10 Hz bin width, 2000 Hz maps to bin 2000 / 10 = 200. "20000" is not taken, and the limit
// stays at the last accepted 2000.
TEST_F(SpectrumFiles, HighLowEditSetsTheLimit)
{
    analysis().binWidth = 10.0;
    files().EditHFBF->setText(QStringLiteral("2000"));
    window().EditHFBFChange();
    EXPECT_EQ(analysis().highLimitHz, 2000);
    EXPECT_EQ(analysis().highLimitBin, 200);
    files().EditHFBF->setText(QStringLiteral("20000"));
    window().EditHFBFChange();
    EXPECT_EQ(analysis().highLimitHz, 2000);
}

TEST_F(SpectrumFiles, MicrophoneDisablesTheTunings)
{
    open(writeVoice("voice.wav"));
    ASSERT_TRUE(files().sbFilter->isEnabled());
    // The handler is called directly rather than through a click, so the button is checked first
    // to give the state a real click would give.
    window().buttons().sbRecordOn->setChecked(true);
    window().sbRecordOnClick();
    EXPECT_FALSE(files().sbFilter->isEnabled());
    EXPECT_FALSE(files().sbPlus3dB->isEnabled());
    EXPECT_FALSE(files().sbMinus3dB->isEnabled());
}

// Play starts the player on the current file. Advancing the fake clock by 350 ms and running the
// timer by hand draws the red cursor near the left edge but not the right. A second click stops
// play, with exactly one stop.
TEST_F(SpectrumFiles, PlayDrawsAMovingCursorUntilStopped)
{
    const fs::path path = writeVoice("voice.wav");
    open(path);
    window().sbPlayClick();
    ASSERT_EQ(program.soundPlayer.played, (std::vector<std::string> {path.string()}));
    EXPECT_TRUE(window().playingSound());
    // The clock is a test clock, so the cursor's place depends only on this advance.
    program.clock.advance(350);
    window().TimerPlayTimer();
    const QImage& top = window().PaintEnergyTop().image();
    EXPECT_EQ(top.pixel(1, 2), qRgb(255, 0, 0));
    EXPECT_NE(top.pixel(top.width() - 2, 2), qRgb(255, 0, 0));

    window().sbPlayClick();
    EXPECT_FALSE(window().playingSound());
    EXPECT_EQ(program.soundPlayer.stops, 1);
}

// After a span, a plain click keeps a selection: "Écouter" plays the
// selection's sound, its bar from the click; stopped by hand, the bar turns
// blue as far as it went.
TEST_F(SpectrumFiles, ClickPlaysTheSelectionFromItsStartAndAStopLeavesABlueBar)
{
    // Dragging from 300 to 500 writes the selection to out.wav in the working directory. The plain
    // click at 600 that follows keeps the selection and sets where the play bar starts.
    open(writeVoice("voice.wav"));
    const int y = 100;
    window().PaintEnergyTopMouseDown(300, y);
    window().PaintEnergyTopMouseMove(500, y);
    window().PaintEnergyTopMouseUp(500, y);
    ASSERT_TRUE(fs::exists("out.wav"));
    window().PaintEnergyTopMouseDown(600, y);
    window().PaintEnergyTopMouseUp(600, y);

    window().sbPlayClick();
    ASSERT_EQ(program.soundPlayer.played, (std::vector<std::string> {"out.wav"}));
    program.clock.advance(300);
    window().TimerPlayTimer();
    const QImage& top = window().PaintEnergyTop().image();
    EXPECT_EQ(top.pixel(601, 2), qRgb(255, 0, 0));
    EXPECT_NE(top.pixel(598, 2), qRgb(255, 0, 0));

    window().sbPlayClick();
    EXPECT_EQ(program.soundPlayer.stops, 1);
    // top is a reference to the live image, so it shows the blue the stop just drew.
    EXPECT_EQ(top.pixel(601, 2), qRgb(0, 0, 255));
}

// A right-to-left span plays from its left end, where its sound begins.
TEST_F(SpectrumFiles, SpanPlaysFromItsLeftEnd)
{
    // Dragged right to left, from 700 to 400. After 200 ms the bar must start at 401, and nothing
    // red is drawn at 701.
    open(writeVoice("voice.wav"));
    window().PaintEnergyTopMouseDown(700, 100);
    window().PaintEnergyTopMouseUp(400, 100);
    window().sbPlayClick();
    ASSERT_EQ(program.soundPlayer.played, (std::vector<std::string> {"out.wav"}));
    program.clock.advance(200);
    window().TimerPlayTimer();
    const QImage& top = window().PaintEnergyTop().image();
    EXPECT_EQ(top.pixel(401, 2), qRgb(255, 0, 0));
    EXPECT_NE(top.pixel(701, 2), qRgb(255, 0, 0));
}

TEST_F(SpectrumFiles, NoFileOrAMissingFilePlaysNothing)
{
    // The first click comes with nothing loaded, the second after the loaded file is deleted.
    // Neither reaches the player.
    window().sbPlayClick();
    open(writeVoice("voice.wav"));
    fs::remove(program->soundFiles().currentSoundPath);
    window().sbPlayClick();
    EXPECT_TRUE(program.soundPlayer.played.empty());
    EXPECT_FALSE(window().playingSound());
}

TEST_F(SpectrumFiles, LeavingTheScreenSilencesTheSound)
{
    // Leaving with OK plays "silence.WAV", which replaces whatever was sounding.
    window().sbOkClick();
    EXPECT_EQ(program.soundPlayer.played, (std::vector<std::string> {"silence.WAV"}));
}

TEST_F(SpectrumFiles, RecorderWithoutANewSoundLoadsNothing)
{
    // The recorder opens FormRecord through the presenter. With no new recording, no sound path is
    // set.
    window().sbRecorderClick();
    ASSERT_FALSE(program.presenter.shown.empty());
    EXPECT_EQ(program.presenter.shown.back().name, QStringLiteral("FormRecord"));
    EXPECT_TRUE(program->soundFiles().currentSoundPath.empty());
}

} // namespace
} // namespace tiravel
