// The recorder window driven through its own scripted input device: its
// captions, its preparation, recording and the automatic stop, the level
// and its saturation, saving under a suggested name, closing, and capture
// errors.
#include "UiTestSupport.h"
#include "support/TestNames.h"

#include "audio/ui/SaveNameDialog.h"
#include "audio/ui/TFormRecord.h"

#include <QApplication>
#include <QDate>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tiravel {
namespace {

// The five step labels in step order. boldStep reads them by index, so the order gives each label
// its step number.
constexpr const char* kStepNames[] = {"LabelGiveInstruction", "LabelStartRecord", "LabelStopRecord", "LabelStore",
    "LabelQuit"};

// 1103 samples (one 50 ms buffer) of +raw, -raw, ...
std::vector<std::uint8_t> alternating(std::int16_t raw)
{
    // Each sample is written low byte first, so 1000 (0x03E8) becomes E8 03 and -1000 (0xFC18)
    // becomes 18 FC. Alternating signs keep the mean at zero, so the level depends on raw alone.
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 1103; ++i) {
        const auto sample = static_cast<std::int16_t>(i % 2 == 0 ? raw : -raw);
        bytes.push_back(static_cast<std::uint8_t>(sample & 0xff));
        bytes.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xff));
    }
    return bytes;
}

// Answers the save question as a test says, remembering what it was offered.
class ScriptedSaveName final : public SaveNameDialog {
public:
    // Each suggestion is kept, and the scripted answer is returned. Without an answer the empty
    // optional acts as a cancelled dialog, which several tests rely on.
    std::optional<std::string> ask(const std::string& suggested) override
    {
        offered.push_back(suggested);
        return answer;
    }
    std::optional<std::string> answer;
    std::vector<std::string> offered;
};

std::string todayInNames()
{
    // The current locale's short date with slashes turned into dashes, as the suggested names are
    // expected to carry it. The result depends on the locale of the machine.
    return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).replace('/', '-').toStdString();
}

class RecorderWindow : public testing::Test {
protected:
    // French is the default because most expected texts below are French. The scripted dialog is
    // installed before the window is shown.
    explicit RecorderWindow(Language language = Language::French)
        : program(language)
    {
        record().setSaveNameDialog(saveName);
        record().show();
    }

    TFormRecord& record() { return program->record(); }
    ScriptedAudioInputDevice& device() { return program.recorderInput; }
    template <typename Widget = QLabel>
    Widget& control(const char* name)
    {
        // The widget is looked up by object name. A missing one throws with that name instead of
        // being dereferenced.
        auto* widget = record().findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr)
            throw std::logic_error(name);
        return *widget;
    }
    QString text(const char* name) { return control(name).text(); }
    bool shown(const char* name) { return !control(name).isHidden(); }
    QPushButton& button(const char* name) { return control<QPushButton>(name); }
    int boldStep()
    {
        int bold = 0;
        // Each bold label adds its step number as one more decimal digit: step 2 alone gives 2,
        // steps 2 and 4 would give 24, and none gives 0. A single-digit expectation therefore also
        // shows that only one step is bold.
        for (int i = 0; i < 5; ++i)
            bold = control(kStepNames[i]).font().bold() ? bold * 10 + i + 1 : bold;
        return bold;
    }

    // The menu's preparation, with the device opened.
    void open()
    {
        // UpdateOptions is the menu's preparation. Pumping delivers the device's pending
        // notifications, so the opening has taken effect before the test checks it.
        record().UpdateOptions();
        device().pumpNotifications();
    }
    void feed(const std::vector<std::uint8_t>& bytes)
    {
        // A failed ASSERT here returns only from this helper, and the calling test carries on.
        ASSERT_TRUE(device().pushData(bytes));
        device().pumpNotifications();
    }
    // Opens, records count buffers and stops with the record button.
    void recordBuffers(int count, std::int16_t raw = 1000)
    {
        open();
        // The first click starts recording, and the second one, after the buffers, stops it. The
        // final pump delivers the stop's notifications.
        button("sbRecord").click();
        for (int b = 0; b < count; ++b)
            feed(alternating(raw));
        button("sbRecord").click();
        device().pumpNotifications();
    }
    std::vector<QString> messageBoxes() const
    {
        std::vector<QString> boxes;
        // Only message boxes are kept, as "caption | line1", the form the failed-save cases
        // compare with.
        for (const auto& shown : program.presenter.shown) {
            if (shown.name == "QMessageBox")
                boxes.push_back(shown.caption + " | " + shown.line1);
        }
        return boxes;
    }

    test::ProgramUnderTest program;
    ScriptedSaveName saveName;
};

struct CaptionCase {
    Language language;
    const char* caption;
    const char* frequency;
    const char* duration;
    const char* level;
    const char* strong;
    const char* step1;
    const char* step2;
    const char* step4;
    const char* step5;
    const char* last;
};

class RecorderCaptions : public testing::TestWithParam<CaptionCase> {};

TEST_P(RecorderCaptions, AreThoseOfTheLanguage)
{
    const CaptionCase& c = GetParam();
    test::ProgramUnderTest program(c.language);
    const TFormRecord& record = program->record();
    // The label must exist: a missing one would be a null pointer here.
    const auto label = [&record](const char* name) { return record.findChild<QLabel*>(name)->text(); };
    EXPECT_EQ(record.windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(label("LabelFreq"), QString::fromUtf8(c.frequency));
    EXPECT_EQ(label("LabelDuration"), QString::fromUtf8(c.duration));
    EXPECT_EQ(record.findChild<QGroupBox*>("GroupLevel")->title(), QString::fromUtf8(c.level));
    EXPECT_EQ(label("LabelStrong"), QString::fromUtf8(c.strong));
    EXPECT_EQ(label("LabelGiveInstruction"), QString::fromUtf8(c.step1));
    EXPECT_EQ(label("LabelStartRecord"), QString::fromUtf8(c.step2));
    EXPECT_EQ(label("LabelStore"), QString::fromUtf8(c.step4));
    EXPECT_EQ(label("LabelQuit"), QString::fromUtf8(c.step5));
    EXPECT_EQ(label("LabelLast"), QString::fromUtf8(c.last));
}

// Each instance is named after its language.
INSTANTIATE_TEST_SUITE_P(Languages, RecorderCaptions,
    testing::Values(
        CaptionCase{Language::French, "Enregistrer un son", "Fréquence d'échantillonnage 22050 , résolution 16 bit, mono",
            "Temps maximum d'enregistrement: 20 secondes", "Niveau", "Fort", "1. Donner la consigne",
            "2. Cliquer l'icône microphone pour démarrer l'enregistrement",
            "4. Cliquer l'icône clé USB pour sauvegarder l'enregistrement", "5. Cliquer l'icône quitter",
            "Dernier son enregistré: "},
        CaptionCase{Language::English, "Record a sound", "Sampling Frequency 22050 Hz,  16 bit resolution, mono",
            "Maximum record length : 20 seconds", "Level", "Strong", "1. Give instructions",
            "2. Click the microphone to start recording", "4. Click the USB key icon to save the sound", "5. Quit",
            "Last sound recorded:"},
        CaptionCase{Language::Spanish, "Grabar un sonido", "Frecuencia de muestreo :22050 Hz,  resolución :16 bit , mono",
            "Longitud máxima de registro : 20 segundos", "Nivel", "Alto", "1. Dar instrucciones",
            "2. Pulse el icono micrófono para iniciar la grabación",
            "4. Clic en el icono de la llave USB para guardar el sonido", "5. Salir", "Última sonido grabado:"}),
    test::namedBy([](const CaptionCase& c) { return test::languageName(c.language); }));

TEST_F(RecorderWindow, OpeningMonitorsTheLevelWithItsOwnDeviceAtStepTwo)
{
    // A recording is made first, so this opening is a reopening. It starts a fresh session
    // ("inconnu.wav", nothing recorded) with empty bars and step 2 bold.
    recordBuffers(3);
    open();
    EXPECT_EQ(std::filesystem::current_path(), program.installation.root() / "div_tiravel");
    EXPECT_TRUE(record().recorder().Active());
    EXPECT_TRUE(device().isCapturing());
    // The recorder opens its own device at 22050 Hz, and the program's shared input stays closed.
    EXPECT_EQ(device().openFormat().samplesPerSec, 22050u);
    EXPECT_FALSE(program.audioInput.isOpen());
    EXPECT_TRUE(record().session().nothingRecordedYet());
    EXPECT_EQ(record().session().lastSoundName(), "inconnu.wav");
    EXPECT_FALSE(button("sbRecord").isChecked());
    EXPECT_EQ(boldStep(), 2);
    EXPECT_FALSE(shown("LabelRecorded"));
    EXPECT_EQ(control<QProgressBar>("ProgressRecord").value(), 0);
    EXPECT_EQ(control<QProgressBar>("ProgressLevel").value(), 0);
}

TEST_F(RecorderWindow, OneBufferRecordsATenthOfASecond)
{
    // Opening alone starts monitoring. Clicking record moves the bold step from 2 to 3.
    open();
    button("sbRecord").click();
    EXPECT_EQ(boldStep(), 3);
    feed(alternating(1000));
    button("sbRecord").click();
    // One buffer is 1103 samples, 1103 / 22050 ≈ 0.05 s, which is shown to one decimal as 0.1 s.
    EXPECT_EQ(program.analysis().soundLength, 1103);
    EXPECT_TRUE(shown("LabelRecorded"));
    EXPECT_EQ(text("LabelRecorded"), QString::fromUtf8("Durée de l'enregistrement : 0.1 secondes"));
    EXPECT_EQ(boldStep(), 4);
    EXPECT_FALSE(device().isCapturing());
    EXPECT_FALSE(record().session().nothingRecordedYet());
    // The energy table of the recording: one frame every 10 samples.
    EXPECT_EQ(program.analysis().energyFrameCount, 110);
}

// Monitoring buffers after a recording began never touch it.
TEST_F(RecorderWindow, MonitoringLeavesTheRecordingLength)
{
    // A preset length and a marker at index 1028 make any write by monitoring visible.
    program.analysis().soundLength = 4321;
    program.analysis().soundBuffer[1028] = -7.0;
    open();
    for (int b = 0; b < 12; ++b)
        feed(alternating(500));
    EXPECT_EQ(program.analysis().soundLength, 4321);
    EXPECT_DOUBLE_EQ(program.analysis().soundBuffer[1027], -10.0);
    EXPECT_DOUBLE_EQ(program.analysis().soundBuffer[1028], -7.0);
}

struct SaturationCase {
    std::int16_t raw;  // variance (raw / 50)^2
    int level;
    bool saturated;
};

// The fixture is combined with a parameter, so each case gets its own opened window.
class RecorderSaturation : public RecorderWindow, public testing::WithParamInterface<SaturationCase> {};

// Shown on the 10th buffer: 1256 gives 20 log10(631.0) = 56.0, 1185 gives
// 54.99; 5 gives -10, below the bar.
TEST_P(RecorderSaturation, IsShownAboveLevel85)
{
    open();
    // After nine buffers the bar still reads 0. The level first appears on the tenth.
    for (int b = 0; b < 9; ++b)
        feed(alternating(GetParam().raw));
    EXPECT_EQ(control<QProgressBar>("ProgressLevel").value(), 0);
    feed(alternating(GetParam().raw));
    EXPECT_EQ(control<QProgressBar>("ProgressLevel").value(), GetParam().level);
    EXPECT_EQ(shown("LabelSaturation"), GetParam().saturated);
}

INSTANTIATE_TEST_SUITE_P(Levels, RecorderSaturation,
    testing::Values(SaturationCase{1256, 86, true}, SaturationCase{1185, 85, false}, SaturationCase{5, 0, false}),
    test::namedBy([](const SaturationCase& c) { return "Raw" + std::to_string(c.raw); }));

TEST_F(RecorderWindow, StopsByItselfBeforeTheBufferOverflows)
{
    open();
    button("sbRecord").click();
    // After 451 buffers the bar reads 99 and recording goes on. The 452nd buffer stops it and is
    // not stored, so the length stays 451 × 1103 = 497453 samples. That is 497453 / 22050 ≈ 22.56
    // s, shown as 22.6.
    for (int b = 0; b < 451; ++b)
        feed(alternating(1000));
    EXPECT_TRUE(button("sbRecord").isChecked());
    EXPECT_EQ(control<QProgressBar>("ProgressRecord").value(), 99);
    feed(alternating(1000));
    EXPECT_FALSE(button("sbRecord").isChecked());
    EXPECT_FALSE(device().isCapturing());
    EXPECT_EQ(program.analysis().soundLength, 451 * 1103);
    EXPECT_EQ(text("LabelRecorded"), QString::fromUtf8("Durée de l'enregistrement :22.6 secondes"));
    EXPECT_EQ(boldStep(), 4);
    // A further pump lets the device finish closing after the automatic stop.
    device().pumpNotifications();
    EXPECT_FALSE(device().isOpen());
    EXPECT_DOUBLE_EQ(program.analysis().soundBuffer[0], 20.0);
}

TEST_F(RecorderWindow, SaveBeforeAnyRecordingStartsOne)
{
    open();
    // Save before any recording starts one instead: step 3 is bold, the window stays shown and no
    // name is asked for.
    button("sbSave").click();
    EXPECT_TRUE(button("sbRecord").isChecked());
    EXPECT_TRUE(record().session().recording());
    EXPECT_EQ(boldStep(), 3);
    EXPECT_TRUE(record().isVisible());
    EXPECT_TRUE(saveName.offered.empty());
    feed(alternating(1000));
    EXPECT_EQ(program.analysis().soundLength, 1103);
}

TEST_F(RecorderWindow, SavesUnderTheNameChosenFromTheSuggestion)
{
    // A tool mode is set beforehand to show that a completed save clears it to 0.
    program.analysis().toolMode = 1;
    recordBuffers(1);
    saveName.answer = (program.installation.root() / "essai.wav").string();
    button("sbSave").click();
    // With no patient, the suggestion is "nouveau_" followed by the date and the save counter, 1
    // here.
    ASSERT_EQ(saveName.offered, std::vector<std::string>{"nouveau_" + todayInNames() + "_1.wav"});
    // The file is written with an upper-case WAV extension, and "essai.wav" becomes "essai.WAV".
    const auto file = program.installation.root() / "essai.WAV";
    ASSERT_TRUE(std::filesystem::exists(file));
    // A 44-byte header plus 2 bytes for each of the 1103 samples gives 2250 bytes.
    EXPECT_EQ(std::filesystem::file_size(file), 44u + 2 * 1103);
    EXPECT_EQ(test::readFile(file)[44], 0);
    EXPECT_EQ(record().session().lastSoundName(), file.string());
    EXPECT_EQ(text("LabelLast"),
        QString::fromStdString("Dernier enregistrement : \"" + file.string() + " (551 échantillons)"));
    // After a save, step 5 is bold, the window is hidden and the tool mode is reset.
    EXPECT_EQ(boldStep(), 5);
    EXPECT_FALSE(record().isVisible());
    EXPECT_EQ(program.analysis().toolMode, 0);
}

TEST_F(RecorderWindow, SuggestionsNameThePatientAndCountEverySave)
{
    recordBuffers(1);
    button("sbSave").click();
    // Both dialogs are cancelled (no answer), yet the counter goes from 1 to 2. The second
    // suggestion takes the patient's name.
    program.state.currentPatientName = "Martin";
    record().show();
    recordBuffers(1);
    button("sbSave").click();
    EXPECT_EQ(saveName.offered, (std::vector<std::string>{"nouveau_" + todayInNames() + "_1.wav",
                                    "Martin_" + todayInNames() + "_2.wav"}));
}

TEST_F(RecorderWindow, CancellingTheSaveStillCloses)
{
    recordBuffers(1);
    // With no answer the save is cancelled: the window closes, the last name stays "inconnu.wav",
    // the counter shows the attempt and the recording is kept.
    button("sbSave").click();
    EXPECT_EQ(saveName.offered.size(), 1u);
    EXPECT_FALSE(record().isVisible());
    EXPECT_EQ(record().session().lastSoundName(), "inconnu.wav");
    EXPECT_EQ(record().session().saveCounter(), 1);
    EXPECT_EQ(program.analysis().soundLength, 1103);
}

// Saving while recording stops the recording first.
TEST_F(RecorderWindow, SaveDuringARecordingStopsItThenSaves)
{
    open();
    button("sbRecord").click();
    feed(alternating(1000));
    feed(alternating(1000));
    // The answer has no extension, so ".WAV" is added. Two buffers give 44 + 2 × 2 × 1103 bytes
    // and 2206 / 22050 ≈ 0.1 s.
    saveName.answer = (program.installation.root() / "deux").string();
    button("sbSave").click();
    EXPECT_FALSE(device().isCapturing());
    EXPECT_EQ(text("LabelRecorded"), QString::fromUtf8("Durée de l'enregistrement : 0.1 secondes"));
    EXPECT_EQ(std::filesystem::file_size(program.installation.root() / "deux.WAV"), 44u + 4 * 1103);
}

TEST(RecorderSaveDialog, IsAFileDialogShownByThePresenter)
{
    test::ProgramUnderTest plain;
    TFormRecord& record = plain->record();
    record.UpdateOptions();
    plain.recorderInput.pumpNotifications();
    record.sbRecordClick(); // not down: a stop, as after an empty recording
    record.sbSaveClick();
    // Only the file dialog reaches the presenter, with the French save caption.
    ASSERT_EQ(plain.shownNames(), std::vector<QString>{"OpenSave"});
    EXPECT_EQ(plain.presenter.shown[0].caption, "Sauvegarder le son");
}

struct FailedSaveCase {
    Language language;
    const char* shown;
};

class RecorderFailedSave : public RecorderWindow, public testing::WithParamInterface<FailedSaveCase> {
protected:
    // GetParam is available while the fixture is being built, so the case's language reaches the
    // base window.
    RecorderFailedSave()
        : RecorderWindow(GetParam().language)
    {
    }
};

TEST_P(RecorderFailedSave, SaysSoInTheLanguageAndKeepsTheRecording)
{
    recordBuffers(1);
    const double sample = program.analysis().soundBuffer[5];
    // The folder "missing" does not exist, so writing the file fails.
    saveName.answer = (program.installation.root() / "missing" / "essai.wav").string();
    button("sbSave").click();
    // Exactly one message box appears, in the case's language, and the recording and its samples
    // stay as they were.
    EXPECT_EQ(messageBoxes(), std::vector<QString>{QString::fromUtf8(GetParam().shown)});
    EXPECT_EQ(program.analysis().soundLength, 1103);
    EXPECT_DOUBLE_EQ(program.analysis().soundBuffer[5], sample);
    EXPECT_FALSE(record().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Languages, RecorderFailedSave,
    testing::Values(FailedSaveCase{Language::French, "Erreur | Un problème est survenu lors de la sauvegarde du fichier WAV"},
        FailedSaveCase{Language::English, "Error | An error occured when saving WAV file"},
        FailedSaveCase{Language::Spanish, "Error | Se produjo un error al guardar el archivo WAV"}),
    test::namedBy([](const FailedSaveCase& c) { return test::languageName(c.language); }));

// However it closes, the recorder stops and no tool takes live input.
TEST_F(RecorderWindow, ClosingByAnyMeansStopsTheRecorder)
{
    // The close button, Escape and a direct close are each tried on a window that is recording.
    const std::vector<std::function<void()>> closers = {
        [this] { button("sbClose").click(); },
        [this] {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&record(), &escape);
        },
        [this] { record().close(); },
    };
    for (std::size_t i = 0; i < closers.size(); ++i) {
        record().show();
        // A non-zero tool mode before each close shows that every way of closing resets it to 0.
        // The one buffer fed stays recorded.
        program.analysis().toolMode = 8;
        open();
        button("sbRecord").click();
        feed(alternating(1000));
        closers[i]();
        EXPECT_FALSE(record().isVisible()) << i;
        EXPECT_FALSE(device().isCapturing()) << i;
        EXPECT_FALSE(button("sbRecord").isChecked()) << i;
        EXPECT_EQ(program.analysis().toolMode, 0) << i;
        EXPECT_EQ(program.analysis().soundLength, 1103) << i;
        // The pump delivers the stop before the next round opens the device again.
        device().pumpNotifications();
    }
}

TEST_F(RecorderWindow, AnyKeyShowsTheLastSound)
{
    EXPECT_FALSE(shown("LabelLast"));
    // A key press that carries text, here "a", reveals the last-sound label without closing the
    // window.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&record(), &key);
    EXPECT_TRUE(shown("LabelLast"));
    EXPECT_TRUE(record().isVisible());
}

TEST_F(RecorderWindow, ACaptureErrorGoesToTheErrorWindow)
{
    // The scripted device fails its next open with kDeviceFailed. The error window shows the
    // default text for that code with "Entrée audio", and the recorder stays inactive.
    device().failNext(ScriptedAudioInputDevice::Call::Open, kDeviceFailed);
    open();
    ASSERT_EQ(program.shownNames(), std::vector<QString>{"FormError"});
    EXPECT_EQ(program.presenter.shown[0].line1, QString::fromUtf8(defaultDeviceErrorText(kDeviceFailed)));
    EXPECT_EQ(program.presenter.shown[0].line2, QString::fromUtf8("Entrée audio"));
    EXPECT_FALSE(record().recorder().Active());
}

TEST_F(RecorderWindow, ALostDeviceDuringARecordingKeepsWhatWasRecorded)
{
    open();
    button("sbRecord").click();
    feed(alternating(1000));
    // The device is lost during the recording. The error window says so, and a later stop keeps
    // the 1103 samples already taken, with step 4 bold.
    device().loseDevice();
    device().pumpNotifications();
    ASSERT_EQ(program.shownNames(), std::vector<QString>{"FormError"});
    EXPECT_EQ(program.presenter.shown[0].line1,
        QString::fromUtf8("L'entrée audio a été perdue pendant l'acquisition (microphone débranché ?)"));
    button("sbRecord").click();
    device().pumpNotifications();
    EXPECT_EQ(program.analysis().soundLength, 1103);
    EXPECT_EQ(boldStep(), 4);
    // The next opening captures again.
    open();
    EXPECT_TRUE(device().isCapturing());
}

} // namespace
} // namespace tiravel
