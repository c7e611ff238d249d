/*
 * Drives the landmark window through a ProgramUnderTest: live voice buffers go straight to the
 * dispatcher's data callback, sound files are loaded through a file chooser and a three-way choice
 * that the fixture answers from its own fields, and the tests read back the average F0, the range
 * limits, the note count and the pixels of the histogram picture. The fixture opens and sizes the
 * window first, so the histogram image exists before any column is read. Further tests cover the
 * noise threshold shared with the pitch exercise, piano keys and letters, the patient report,
 * loading from the spectrum screen, the tessitura pictures, the expert pathology factor, tab
 * changes and the three-choice window in each language.
 */
#include "UiTestSupport.h"
#include "audio/SyntheticVoice.h"
#include "evaluation/spectrum/ui/TFormSpectrumRT.h"
#include "evaluation/ui/TFormReperes.h"
#include "evaluation/ui/TessituraPicture.h"
#include "patient/ui/TFormPatient.h"
#include "shell/LiveDispatcher.h"
#include "shell/ui/PaintBox.h"
#include "shell/ui/TForm3Choice.h"
#include "therapy/ui/TFormHauteurTonale.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace tiravel::test {
namespace {

namespace fs = std::filesystem;

const QRgb kBlue = qRgb(0, 0, 255);

// Buffers of 1103 samples of a steady voice at f0 through the dispatcher.
void speak(Program& program, double f0, int buffers)
{
    // One buffer of 1103 samples; at 22050 Hz that is about 50 ms, so 20 buffers make about one
    // second of voice.
    std::vector<std::int16_t> samples(1103);
    // The phase is static: it carries over between calls, also across tests in the same process,
    // so each new buffer or pitch continues the wave without a jump.
    static double phase = 0;
    for (int b = 0; b < buffers; ++b) {
        for (auto& s : samples) {
            phase += 2 * 3.141592653589793 * f0 / 22050;
            // A fundamental plus second and third harmonics at 0.5 and 0.3 of its amplitude; the
            // peak is at most 6000 × 1.8 = 10800, inside the int16 range.
            s = static_cast<std::int16_t>(std::lround(6000 * (std::sin(phase) + 0.5 * std::sin(2 * phase)
                + 0.3 * std::sin(3 * phase))));
        }
        // The second argument is a byte count: two bytes per int16 sample.
        program.analysisEngine().dispatcher().LiveAudioRecorder1Data(samples.data(), 1103 * 2);
    }
}

// True when a column of one half of the histogram box holds a bar colour
// (neither the blue background nor the axis' grey and white).
bool barInColumn(const QImage& image, int x, bool top)
{
    // The top half ends two rows above the middle and the bottom half starts two rows below it, so
    // the axis drawn between them is never read.
    const int from = top ? 0 : image.height() / 2 + 2;
    const int to = top ? image.height() / 2 - 2 : image.height();
    for (int y = from; y < to; ++y) {
        const QColor c = image.pixelColor(x, y);
        // A bar pixel has red and blue both at 208; the first one found answers true, and a column
        // with none gives false.
        if (c.red() == 208 && c.blue() == 208)
            return true;
    }
    return false;
}

class Landmarks : public testing::Test {
protected:
    // Opening with OptionsAndResize, then the fixed 1000 × 760 size, FormResize and one repaint,
    // gives the histogram image its final size before columnOf or barInColumn are used.
    explicit Landmarks(Language language = Language::French)
        : program(language)
    {
        program->openTool(WindowId::Reperes, kModeReperes, Preparation::OptionsAndResize);
        window().resize(1000, 760);
        window().FormResize();
        window().TimerRepaintTimer();
        // Both hooks read the fixture fields when called, not when set, so a test changes chosen
        // or choice just before clicking load.
        window().setFileChooser([this] { return chosen; });
        window().setChoiceAsker([this] { return choice; });
    }

    TFormReperes& window() { return program->reperes(); }
    // Pending open and close notifications of the audio input are delivered first, so isOpen
    // reflects the last click.
    bool recording()
    {
        program.audioInput.pumpNotifications();
        return program.audioInput.isOpen();
    }
    const VocalLandmarks& landmarks() { return window().landmarks(); }
    // The bin index of hz times the bar width gives the left pixel column of that bin's bar.
    int columnOf(double hz) { return landmarks().axis().binOf(hz) * landmarks().axis().barWidth(); }

    fs::path writeVoice(const std::string& name, double f0, double seconds = 2.0)
    {
        VoiceSpec spec;
        spec.f0Hz = f0;
        spec.seconds = seconds;
        const fs::path path = program.installation.root() / name;
        writeFile(path, wavBytes(synthesizeVoice(spec)));
        return path;
    }

    // The record's lines from the first one that starts with first.
    std::vector<std::string> reportFrom(const std::string& first)
    {
        std::vector<std::string> lines;
        for (const std::string& line : program->patient().documentLines()) {
            // Once the first matching line is kept, every later line is kept whatever it starts
            // with; if no line matches, the result is empty.
            if (!lines.empty() || line.starts_with(first))
                lines.push_back(line);
        }
        return lines;
    }

    ProgramUnderTest program;
    // Empty stands for a cancelled file dialog.
    std::optional<std::string> chosen;
    // The choice window's answer: 0 none, 1 average F0, 2 range, 3 both, as the three-choice test
    // checks; both by default.
    std::int32_t choice = 3;
};

TEST_F(Landmarks, LiveSpeechGivesTheAverageAndItsHistogramThenTheProsody)
{
    // The first click starts recording; 20 buffers at 220 Hz must bring the average within 2 %,
    // between 215.6 and 224.4 Hz, and draw a bar only in the top half.
    window().sbF0().click();
    EXPECT_TRUE(recording());
    speak(*program, 220, 20);
    EXPECT_NEAR(program->analysisEngine().dispatcher().myAverageF0, 220, 220 * 0.02);
    EXPECT_TRUE(window().EditF0().text().endsWith(" Hz")) << window().EditF0().text().toStdString();
    EXPECT_TRUE(barInColumn(window().PaintF0().image(), columnOf(220), true)) << "the top half's bar at 220 Hz";
    EXPECT_FALSE(barInColumn(window().PaintF0().image(), columnOf(220), false)) << "no range measure";

    // The second click stops recording, and the average shown must survive a repaint.
    window().sbF0().click();
    EXPECT_FALSE(recording());
    const QString average = window().EditF0().text();
    window().TimerRepaintTimer();
    EXPECT_EQ(window().EditF0().text(), average) << "a repaint keeps the measured average";
}

TEST_F(Landmarks, LiveSirenSetsTheRangeOnlyWhereTheVoiceStayed)
{
    // About 0.4 s at each end: the range reads 150 to 600 Hz, two octaves shown as 14 notes, while
    // the F0 edit keeps its unset text because only the range measure ran.
    window().sbRange().click();
    speak(*program, 150, 8);
    speak(*program, 600, 8);
    window().sbRange().click();
    EXPECT_FALSE(recording());
    EXPECT_NEAR(landmarks().low(), 150, 150 * 0.03);
    EXPECT_NEAR(landmarks().high(), 600, 600 * 0.03);
    EXPECT_EQ(landmarks().notes(), 14);
    EXPECT_EQ(window().LabelNotes().text(), QStringLiteral("soit 14 notes"));
    EXPECT_TRUE(barInColumn(window().PaintF0().image(), columnOf(600), false));
    EXPECT_EQ(window().EditF0().text(), QStringLiteral("---")) << "the speech measure was not on";
}

TEST_F(Landmarks, ALoadedFileIsAnalysedForTheChosenMeasureAndSelectsTheSpeakersTab)
{
    // "H" before two digits in the file name selects tab 0 and voice category 0; choice 2 measures
    // only the range, so the range title takes the file name and the F0 title stays empty.
    const fs::path path = writeVoice("lectureH45.wav", 180);
    chosen = path.string();
    choice = 2;
    window().sbLoadClick();
    EXPECT_EQ(window().PageSelect().currentIndex(), 0) << "H before two digits: the men's tab";
    EXPECT_EQ(program.analysis().voiceCategory, 0);
    EXPECT_EQ(window().rangeTitle(), QStringLiteral("lectureH45.wav"));
    EXPECT_TRUE(window().f0Title().isEmpty());
    EXPECT_FALSE(landmarks().rangeUnset());
    // A steady voice: both limits near its pitch, within the spread of the
    // frame-by-frame F0.
    EXPECT_NEAR(landmarks().low(), 180, 180 * 0.08);
    EXPECT_NEAR(landmarks().high(), 180, 180 * 0.08);
    EXPECT_LE(landmarks().notes(), 2);
    EXPECT_EQ(window().EditF0().text(), QStringLiteral("---")) << "range only";
    EXPECT_TRUE(window().sbPlay().isVisibleTo(&window()));
    EXPECT_EQ(window().ProgressLoad().value(), 100);

    // Loading again with choice 1 adds the average F0 and keeps the range of the first load;
    // sbPlay then plays the loaded file's path.
    choice = 1;
    window().sbLoadClick();
    EXPECT_NEAR(program->analysisEngine().dispatcher().myAverageF0, 180, 180 * 0.03);
    EXPECT_FALSE(landmarks().f0Unset());
    EXPECT_FALSE(landmarks().rangeUnset()) << "the range part is kept";
    EXPECT_FALSE(window().LabelProsody().text().isEmpty() && landmarks().prosody() > 0);
    window().sbPlayClick();
    ASSERT_FALSE(program.soundPlayer.played.empty());
    EXPECT_EQ(program.soundPlayer.played.back(), path.string());
}

TEST_F(Landmarks, ACancelledDialogOrChoiceAndAnUnreadableFileLeaveTheHistogramsAlone)
{
    // A first load with the default choice 3 sets the reference values; a cancelled dialog, choice
    // 0 and a four-byte file holding only "RIFF" must each leave them unchanged.
    const fs::path path = writeVoice("voix.wav", 200);
    chosen = path.string();
    window().sbLoadClick();
    const double average = program->analysisEngine().dispatcher().myAverageF0;
    const double low = landmarks().low();

    chosen = std::nullopt;
    window().sbLoadClick();
    chosen = writeVoice("autre.wav", 400).string();
    choice = 0; // the choice window closed without a choice
    window().sbLoadClick();
    const fs::path broken = program.installation.root() / "broken.wav";
    writeFile(broken, {'R', 'I', 'F', 'F'});
    chosen = broken.string();
    choice = 3;
    window().sbLoadClick();

    EXPECT_EQ(program->analysisEngine().dispatcher().myAverageF0, average);
    EXPECT_EQ(landmarks().low(), low);
    EXPECT_FALSE(landmarks().f0Unset());
}

TEST_F(Landmarks, TypedLimitsRecountTheNotesAndANonNumberIsIgnored)
{
    // Typed limits of 100 and 400 Hz give 14 notes once the notes label is clicked.
    window().EditLow().setText("100");
    window().EditHigh().setText("400");
    window().LabelNotesClick();
    EXPECT_EQ(window().LabelNotes().text(), QStringLiteral("soit 14 notes"));
    // A non-number keeps the previous low limit, and the edit is rewritten as "100 Hz".
    window().EditLow().setText("cent");
    window().LabelNotesClick();
    EXPECT_EQ(landmarks().low(), 100);
    EXPECT_EQ(window().EditLow().text(), QStringLiteral("100 Hz"));
}

TEST_F(Landmarks, TheNoiseThresholdMovesTheOtherPitchToolsTrackBars)
{
    // The value goes into the shared state, where the pitch exercise reads it when it opens.
    window().TrackBarReperes().setValue(8);
    EXPECT_EQ(program.state.trackBars.noisePosition, 8);
    program->openTool(WindowId::HauteurTonale, kModeHauteurTonale, Preparation::Options);
    bool found = false;
    // Any slider with maximum 10 and value 8 counts as the pitch exercise's track bar.
    for (const QSlider* slider : program->hauteurTonale().findChildren<QSlider*>())
        found = found || (slider->maximum() == 10 && slider->value() == 8);
    EXPECT_TRUE(found) << "the pitch exercise's TrackBarHT";

    // A voice too quiet for the raised threshold is not counted.
    program->openTool(WindowId::Reperes, kModeReperes, Preparation::Options);
    // The window is reopened with Options only; with the threshold at 10, one buffer of a 200 Hz
    // sine at amplitude 60 goes in.
    window().TrackBarReperes().setValue(10);
    window().sbF0().click();
    std::vector<std::int16_t> quiet(1103);
    for (std::size_t i = 0; i < quiet.size(); ++i)
        quiet[i] = static_cast<std::int16_t>(std::lround(60 * std::sin(2 * 3.141592653589793 * 200 * i / 22050)));
    program->analysisEngine().dispatcher().LiveAudioRecorder1Data(quiet.data(), 1103 * 2);
    EXPECT_EQ(landmarks().f0Count(), 1);
}

TEST_F(Landmarks, PianoKeysAndLettersPlayTheirNotes)
{
    // Key 33 plays PianoLa3.WAV from the piano folder and is labelled La 3 at 440 Hz.
    window().pianoKey(33).click();
    ASSERT_EQ(program.soundPlayer.played.size(), 1u);
    EXPECT_EQ(fs::path(program.soundPlayer.played.back()).filename(), "PianoLa3.WAV");
    EXPECT_EQ(fs::path(program.soundPlayer.played.back()).parent_path().filename(), "piano");
    EXPECT_EQ(window().pianoKey(33).toolTip(), QStringLiteral("La 3 (440Hz)"));
    const char* expected[] = {"PianoDo3.WAV", "PianoRe3.WAV", "PianoMi3.WAV", "PianoFa3.WAV", "PianoSol3.WAV"};
    const Qt::Key keys[] = {Qt::Key_H, Qt::Key_J, Qt::Key_K, Qt::Key_L, Qt::Key_M};
    for (int i = 0; i < 5; ++i) {
        // The event carries both the key code and its letter; sendEvent delivers it synchronously,
        // so the played list is already updated when it is read.
        QKeyEvent press(QEvent::KeyPress, keys[i], Qt::NoModifier, QString(QChar::fromLatin1("hjklm"[i])));
        QCoreApplication::sendEvent(&window(), &press);
        EXPECT_EQ(fs::path(program.soundPlayer.played.back()).filename(), expected[i]);
    }
}

TEST(LandmarksPiano, AMissingPianoFolderGivesTheInstallationMessageAndNoSound)
{
    ProgramUnderTest program;
    program.installation.removeFolder("div_tiravel/piano");
    program->openTool(WindowId::Reperes, kModeReperes, Preparation::Options);
    program->reperes().pianoKey(0).click();
    EXPECT_TRUE(program.soundPlayer.played.empty());
    ASSERT_FALSE(program.presenter.shown.empty());
    const auto& shown = program.presenter.shown.back();
    // The installation-problem text is searched for in the caption and both lines together, so
    // either kind of window passes.
    EXPECT_TRUE((shown.caption + shown.line1 + shown.line2).contains(QStringLiteral("problème d'installation")))
        << shown.caption.toStdString() << " / " << shown.line1.toStdString() << " / " << shown.line2.toStdString();
}

TEST_F(Landmarks, PatientButtonSavesThePictureAndAppendsTheResultLines)
{
    window().EditLow().setText("100");
    window().EditHigh().setText("400");
    window().LabelNotesClick();
    window().sbPatientClick();
    // The report from the line starting with "Date de calcul : " holds four numbered results: the
    // unmeasured F0 as "---", prosody 0.0, then the typed range and its 14 notes.
    const std::vector<std::string> lines = reportFrom("Date de calcul : ");
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1], "1) F0 moyen:---");
    EXPECT_EQ(lines[2], "2) Prosodie:0.0");
    EXPECT_EQ(lines[3], "3) Etendue vocale de :100 Hz à 400 Hz");
    EXPECT_EQ(lines[4], "4) Etendue en notes :14");
    // The saved picture's path is kept in the state, and the file read back must have the
    // histogram image's size.
    ASSERT_FALSE(program.state.pictures.vocalRange.empty());
    EXPECT_EQ(QImage(QString::fromStdString(program.state.pictures.vocalRange)).size(), window().PaintF0().image().size());
    EXPECT_EQ(program.presenter.shown.back().name, QStringLiteral("FormPatient"));
}

TEST_F(Landmarks, TheEvaluationScreenRebuildsTheUsualPitchFromTheSoundItLoads)
{
    const fs::path path = writeVoice("voix-lue.wav", 160);
    // Loading through the spectrum screen also feeds the landmark window: its F0 title, the
    // average and the histogram bin at 160 Hz.
    TFormSpectrumRT& screen = program->spectrumRT();
    FixedSoundChooser chooser;
    chooser.path = path.string();
    screen.setSoundFileChooser(chooser);
    screen.sbLoadClick();
    EXPECT_EQ(window().f0Title(), QStringLiteral("voix-lue.wav"));
    EXPECT_FALSE(landmarks().f0Unset());
    EXPECT_NEAR(program->analysisEngine().dispatcher().myAverageF0, 160, 160 * 0.03);
    EXPECT_GT(landmarks().f0Bin(landmarks().axis().binOf(160)), 0);
}

TEST(Tessitura, EachCategoryHasAPictureDrawnByTheProgram)
{
    std::set<std::vector<QRgb>> pictures;
    // Each of the three categories is painted at 810 × 272 and sampled every third pixel both
    // ways, 270 × 91 = 24570 samples; each needs more than five colours, and three distinct sample
    // vectors mean no two categories paint the same picture.
    for (int category = 0; category < 3; ++category) {
        QImage picture(810, 272, QImage::Format_RGB32);
        paintTessitura(picture, category, Language::French);
        std::set<QRgb> colours;
        std::vector<QRgb> row;
        for (int y = 0; y < picture.height(); y += 3)
            for (int x = 0; x < picture.width(); x += 3) {
                colours.insert(picture.pixel(x, y));
                row.push_back(picture.pixel(x, y));
            }
        EXPECT_GT(colours.size(), 5u) << "category " << category;
        pictures.insert(row);
    }
    EXPECT_EQ(pictures.size(), 3u) << "men, women and children differ";
}

TEST_F(Landmarks, ClearsStopTheMeasuresAndBlankTheValues)
{
    window().sbF0().click();
    speak(*program, 220, 5);
    // Clearing F0 unchecks the button, stops recording, resets the edit to "---" and erases the
    // top-half bar.
    window().sbClearF0Click();
    EXPECT_FALSE(window().sbF0().isChecked());
    EXPECT_FALSE(recording());
    EXPECT_EQ(window().EditF0().text(), QStringLiteral("---"));
    EXPECT_FALSE(barInColumn(window().PaintF0().image(), columnOf(220), true));
}

TEST(LandmarksExpert, ThePathologyFactorOfTheRangeIsShownInItsColour)
{
    ProgramUnderTest program;
    // Expert mode set before opening shows the pathology field; 196 to 262 Hz gives 2.33 in red,
    // and 100 to 400 Hz gives 0.50 in green.
    program.state.expertMode = true;
    program->openTool(WindowId::Reperes, kModeReperes, Preparation::OptionsAndResize);
    TFormReperes& window = program->reperes();
    EXPECT_TRUE(window.EditRangePatho().isVisibleTo(&window));
    EXPECT_EQ(window.LabelStdDev().text(), QStringLiteral("Indice pathol."));
    window.EditLow().setText("196");
    window.EditHigh().setText("262");
    window.LabelNotesClick();
    EXPECT_EQ(window.EditRangePatho().text(), QStringLiteral("2.33"));
    EXPECT_EQ(window.EditRangePatho().palette().color(QPalette::Text), QColor(255, 0, 0));
    window.EditLow().setText("100");
    window.EditHigh().setText("400");
    window.LabelNotesClick();
    EXPECT_EQ(window.EditRangePatho().text(), QStringLiteral("0.50"));
    EXPECT_EQ(window.EditRangePatho().palette().color(QPalette::Text), QColor(0, 128, 0));

    program.state.expertMode = false;
    // UpdateOptions reads expert mode again and hides the field.
    window.UpdateOptions();
    EXPECT_FALSE(window.EditRangePatho().isVisibleTo(&window)) << "expert mode only";
}

TEST_F(Landmarks, ChangingTabStopsTheMeasuresAndSetsTheCategory)
{
    window().sbF0().click();
    window().sbRange().click();
    // Moving to tab 2 unchecks both measures, stops recording and sets category 2: the tab index
    // and the category match, as with tab 0 in the file-loading test.
    window().PageSelect().setCurrentIndex(2);
    EXPECT_FALSE(window().sbF0().isChecked());
    EXPECT_FALSE(window().sbRange().isChecked());
    EXPECT_FALSE(recording());
    EXPECT_EQ(program.analysis().voiceCategory, 2);
}

// The expected window title and both-button text for one language, as UTF-8.
struct ChoiceCase {
    Language language;
    const char* title;
    const char* both;
};

TEST(ThreeChoice, EachButtonGivesItsChoiceInTheLanguage)
{
    const ChoiceCase cases[] = {
        {Language::French, "Sélectionner une des trois options", "Calculer le F0 usuel et l'étendue vocale de la voix"},
        {Language::English, "Select one of the three options", "Compute Average F0 and vocal range"},
        {Language::Spanish, "Seleccione una de las tres opciones", "Calcular F0 medio y rango vocal"},
    };
    for (const ChoiceCase& c : cases) {
        // A fresh program for each language; reset brings the choice to 0, then each button sets
        // its own value.
        ProgramUnderTest program(c.language);
        TForm3Choice& chooser = program->threeChoice();
        EXPECT_EQ(chooser.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(chooser.sbBoth().text(), QString::fromUtf8(c.both));
        chooser.reset();
        EXPECT_EQ(chooser.choice(), 0);
        chooser.sbF0().click();
        EXPECT_EQ(chooser.choice(), 1);
        chooser.sbRange().click();
        EXPECT_EQ(chooser.choice(), 2);
        chooser.sbBoth().click();
        EXPECT_EQ(chooser.choice(), 3);
    }
}

} // namespace
} // namespace tiravel::test
