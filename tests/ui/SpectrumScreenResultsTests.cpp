// The results of the spectrum screen: the patient button's pictures and
// report lines, the expert dumps and the mail of the spectrogram.
#include "UiTestSupport.h"
#include "support/TestNames.h"

#include "audio/SyntheticVoice.h"
#include "evaluation/spectrum/SoundFileState.h"
#include "evaluation/spectrum/ui/IndicatorPanel.h"
#include "evaluation/spectrum/ui/SoundFileChooser.h"
#include "evaluation/spectrum/ui/SpectrumButtonPanel.h"
#include "evaluation/spectrum/ui/TFormSpectrumRT.h"
#include "patient/PatientSummary.h"
#include "patient/ui/TFormPatient.h"
#include "platform/MailClient.h"
#include "shell/DataFolders.h"
#include "shell/ui/PaintBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace tiravel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSoundName = "patient_apres_a-chant.wav";

// Remembers the mail instead of sending it.
class ScriptedMailClient final : public MailClient {
public:
    MailResult send(const MailServer& server, const MailMessage& message) override
    {
        servers.push_back(server);
        messages.push_back(message);
        // Reports success with an empty second field, so the window takes its sent-message path
        // and writes "Message sent to :" in the memo.
        return {true, {}};
    }
    std::vector<MailServer> servers;
    std::vector<MailMessage> messages;
};

// Splits on '\n' and drops empty pieces, so a trailing newline or a blank line adds no entry;
// tests compare the memo line by line against exact lists.
std::vector<std::string> linesOf(const QPlainTextEdit& memo)
{
    std::vector<std::string> lines;
    for (const QString& line : memo.toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines.push_back(line.toStdString());
    return lines;
}

// Reads in binary so that "\r\n" line ends reach the caller unchanged. A missing file gives an
// empty string, so a later starts_with check fails instead of throwing.
std::string textOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SpectrumResults : public testing::Test {
protected:
    // Expert mode is set before UpdateOptions, which is called next. The window is sized to 1280 x
    // 860 before FormResize, so the paint boxes and the saved pictures take that size. The chooser
    // and the mail client are installed before any test clicks a button.
    explicit SpectrumResults(bool expert = false, Language language = Language::French)
        : program(language)
    {
        program.state.expertMode = expert;
        window().resize(1280, 860);
        window().UpdateOptions();
        window().FormResize();
        window().setSoundFileChooser(chooser);
        window().setMailClient(mail);
        // "Bilan" is the summary name that the saved pictures carry, as in
        // "image-Spectre-Bilan--1.bmp".
        summaryName().setText(QStringLiteral("Bilan"));
        fs::create_directories(folder);
        VoiceSpec sound;
        sound.f0Hz = 220;
        sound.seconds = 1.0;
        // A one-second synthesized voice at 220 Hz, written as a WAV under the name every test
        // expects.
        test::writeFile(folder / kSoundName, test::wavBytes(synthesizeVoice(sound)));
    }

    TFormSpectrumRT& window() { return program->spectrumRT(); }
    SpectrumButtonPanel& buttons() { return window().buttons(); }
    QPlainTextEdit& memo() { return *window().indicatorPanel().MemoExpert; }
    QLineEdit& summaryName() { return *program->patient().findChild<QLineEdit*>(QStringLiteral("EditSummaryName")); }
    // The folder the pictures are saved in, and the one the report's "Répertoire de travail" line
    // names.
    fs::path patients() { return program->folders().patientsFolder(); }

    // The ASSERT_EQ only ends this helper on failure; the calling test goes on unless it checks
    // for fatal failures itself.
    void loadSound()
    {
        chooser.path = (folder / kSoundName).string();
        window().sbLoadClick();
        ASSERT_EQ(program->soundFiles().currentSoundPath, (folder / kSoundName).string());
    }

    // The report lines from the first one that starts with first.
    std::vector<std::string> reportFrom(const std::string& first)
    {
        // Counts the RichEdit blocks but reads each line through patientLine(i). If the RichEdit
        // is absent, the loop never runs and the result is empty.
        const auto* report = program->patient().findChild<QTextEdit*>(QStringLiteral("RichEdit"));
        std::vector<std::string> lines;
        for (int i = 0; report != nullptr && i < report->document()->blockCount(); ++i) {
            std::string line = program->patient().patientLine(i);
            // Once one line has matched, lines is no longer empty, so every later line is kept as
            // well: the result runs to the end of the report, not just to the end of one block.
            if (!lines.empty() || line.starts_with(first))
                lines.push_back(std::move(line));
        }
        return lines;
    }

    // With two decimals most values print exactly. 0.125 is a tie and is expected as "0.12", so
    // the tests also pin how a tie is rounded.
    void setIndicators()
    {
        AnalysisState& a = program.analysis();
        a.attackAlteration = 0.5;
        a.pitchInstability = 1.25;
        a.amplitudeInstability = 2;
        a.noiseSignalRatio = 0.125;
        a.harmonicPoverty = 10;
    }

    // program is declared first, so it is built before folder, whose initializer reads
    // program.installation.
    test::ProgramUnderTest program;
    fs::path folder = program.installation.root() / "voices";
    test::FixedSoundChooser chooser;
    ScriptedMailClient mail;
};

class ExpertResults : public SpectrumResults {
protected:
    // The same fixture in expert mode, still in French.
    ExpertResults() : SpectrumResults(true) {}
};

TEST_F(SpectrumResults, PatientButtonAppendsTheBlockAndSavesBothPictures)
{
    loadSound();
    setIndicators();
    window().sbPatientClick();

    const std::string folderLine = "Répertoire de travail: " + patients().string();
    const std::string paste = "Ouvrir un éditeur de texte et taper CTRL+V pour coller l'image";
    // Thirteen lines: three for each of the two pictures, then the file line, the recording date
    // and the five indicators.
    const std::vector<std::string> lines = reportFrom("Spectre sauvegardé");
    ASSERT_EQ(lines.size(), 13u);
    // The counter numbers the pictures 1 and 2 in save order. Outside expert mode nothing stands
    // between "Bilan-" and "-1", hence the double dash.
    EXPECT_EQ(lines[0], "Spectre sauvegardé dans \"image-Spectre-Bilan--1.bmp\"");
    EXPECT_EQ(lines[1], folderLine);
    EXPECT_EQ(lines[2], paste);
    EXPECT_EQ(lines[3], "Puissance sauvegardé dans \"image-Puissance-Bilan--2.bmp\"");
    EXPECT_EQ(lines[4], folderLine);
    EXPECT_EQ(lines[5], paste);
    EXPECT_EQ(lines[6], "Calcul des indicateurs qualité de voix du fichier : \"patient_apres_a-chant.wav\"");
    // Only the label is fixed; the size check makes sure a date actually follows it.
    EXPECT_TRUE(lines[7].starts_with("Date d'enregistrement du fichier : ")) << lines[7];
    EXPECT_GT(lines[7].size(), std::string("Date d'enregistrement du fichier : ").size());
    EXPECT_EQ(lines[8], " 1) Altération attaque: 0.50");
    EXPECT_EQ(lines[9], " 2) Instabilité hauteur: 1.25");
    EXPECT_EQ(lines[10], " 3) Instabilité amplitude: 2.00");
    EXPECT_EQ(lines[11], " 4) Rapport signal/bruit: 0.12");
    EXPECT_EQ(lines[12], " 5) Pauvreté harmonique: 10.00");

    const fs::path spectrum = patients() / "image-Spectre-Bilan--1.bmp";
    const fs::path power = patients() / "image-Puissance-Bilan--2.bmp";
    EXPECT_EQ(program.state.pictures.spectrogram, spectrum.string());
    EXPECT_EQ(program.state.pictures.power, power.string());
    // Each saved picture advances the counter by one.
    EXPECT_EQ(program.state.imageCounter, 2);
    // Both files must start with the BMP signature "BM".
    for (const fs::path& picture : {spectrum, power}) {
        const std::vector<std::uint8_t> bytes = test::readFile(picture);
        ASSERT_GT(bytes.size(), 2u) << picture;
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
    }
    // The saved spectrum has the size of the top paint box's image.
    EXPECT_EQ(QImage(QString::fromStdString(spectrum.string())).size(), window().PaintEnergyTop().image().size());
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
    ASSERT_FALSE(program.presenter.shown.empty());
    // The click ends by bringing the patient window up.
    EXPECT_EQ(program.presenter.shown.back().name, QStringLiteral("FormPatient"));
    EXPECT_TRUE(window().screenState().redrawPending);
}

// The block reads back into the patient summary as the record's own lines
// do: the indicators the reading rules know, the after recording, and both
// pictures on the summary page.
TEST_F(SpectrumResults, SavedBlockIsReadBackByThePatientWindow)
{
    loadSound();
    setIndicators();
    window().sbPatientClick();
    TFormPatient& patient = program->patient();
    // Rereads the report that the click appended, the same way the patient window reads a record.
    patient.UpdateSummaryFromPatientFile();
    const PatientSummary& summary = patient.summary();
    EXPECT_EQ(summary.attackAlteration, "0.50");
    EXPECT_EQ(summary.pitchInstability, "1.25");
    EXPECT_EQ(summary.amplitudeInstability, ""); // the French amplitude line matches no reading rule
    EXPECT_EQ(summary.noiseSignal, "0.12");
    EXPECT_EQ(summary.harmonicPoverty, "10.00");
    const auto* after = patient.findChild<QLabel*>("LabelFileApres");
    ASSERT_NE(after, nullptr);
    // The after-recording label starts with the file name; what follows the " (" is not pinned.
    EXPECT_TRUE(after->text().startsWith("patient_apres_a-chant.wav (")) << after->text().toStdString();
    for (const char* name : {"ImageSpectrum", "ImagePower"}) {
        const auto* image = patient.findChild<QLabel*>(name);
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(image->pixmap().isNull()) << name;
    }
    // Only the spectrum and power pictures come from this click, so the range image stays empty.
    EXPECT_TRUE(patient.findChild<QLabel*>("ImageRange")->pixmap().isNull());
}

TEST_F(SpectrumResults, WithoutASoundTheBlockHasNoFileAndTodaysDate)
{
    // No sound was loaded, so the block header names no file and the date line is the date of the
    // calculation.
    window().sbPatientClick();
    const std::vector<std::string> lines = reportFrom("Calcul des indicateurs");
    // Seven lines: the header, the date and the five indicators. The picture lines come before the
    // header, so reportFrom leaves them out.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Calcul des indicateurs qualité de voix :");
    EXPECT_TRUE(lines[1].starts_with("Date du calcul: ")) << lines[1];
}

// A picture that cannot be written is shown to the user and leaves the
// report and the saved paths as they were.
TEST_F(SpectrumResults, PictureThatCannotBeSavedIsReported)
{
    // A stale path that must survive the failed save.
    program.state.pictures.spectrogram = "previous.bmp";
    fs::remove_all(patients());
    // A plain file at the folder's path makes both picture saves fail.
    test::writeFile(patients(), std::vector<std::uint8_t> {'x'}); // a file where the folder should be
    window().sbPatientClick();
    EXPECT_TRUE(reportFrom("Spectre sauvegardé").empty());
    EXPECT_EQ(program.state.pictures.spectrogram, "previous.bmp");
    bool reported = false;
    // The error may be followed by other windows, so every shown message is searched, not just the
    // last.
    for (const auto& shown : program.presenter.shown)
        reported = reported || shown.line1.startsWith(QStringLiteral("Impossible de créer le fichier"));
    EXPECT_TRUE(reported);
}

TEST_F(SpectrumResults, ExpertControlsAreHidden)
{
    EXPECT_FALSE(buttons().sbPatient->isHidden());
    // Outside expert mode, only the patient button of these five controls is visible.
    for (QWidget* control : std::initializer_list<QWidget*> {buttons().sbDumpFFT, buttons().sbDumpF0,
             buttons().sbEmail, buttons().EditEmail})
        EXPECT_TRUE(control->isHidden()) << control->objectName().toStdString();
    loadSound();
    // The handlers are called directly, so the checks below show the dumps are refused even
    // without the hidden buttons.
    window().sbDumpClick();
    window().sbDumpF0Click();
    EXPECT_FALSE(fs::exists(fs::current_path() / "dump_fft.txt"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "patien_dump_f0.txt"));
}

TEST_F(ExpertResults, PictureCarriesTheDateStamp)
{
    loadSound();
    window().sbPatientClick();
    const std::vector<std::string> lines = reportFrom("Spectre sauvegardé");
    ASSERT_FALSE(lines.empty());
    const std::string& saved = lines[0];
    // In expert mode a stamp stands between "Bilan-" and the counter, so the double dash of the
    // plain mode must be gone.
    EXPECT_TRUE(saved.starts_with("Spectre sauvegardé dans \"image-Spectre-Bilan-")) << saved;
    EXPECT_TRUE(saved.ends_with("-1.bmp\"")) << saved;
    EXPECT_EQ(saved.find("Bilan--"), std::string::npos) << "the stamp is missing: " << saved;
    // Loaded from the stored path, which also proves the path names a readable image.
    const QImage picture(QString::fromStdString(program.state.pictures.spectrogram));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixelColor(25, 35), QColor(Qt::blue));
}

TEST_F(ExpertResults, DumpsAreWrittenInTheCurrentFolder)
{
    loadSound();
    window().sbDumpClick();
    window().sbDumpF0Click();
    // The dumps go to the process's current folder, not to the patients folder.
    const std::string fft = textOf(fs::current_path() / "dump_fft.txt");
    const std::string f0 = textOf(fs::current_path() / "patien_dump_f0.txt");
    // Tab-separated headers ending in "\r\n", kept intact because textOf reads in binary.
    EXPECT_TRUE(fft.starts_with("Index\tTime(s)\tFreq(Hz)\tEnergy(dB)\r\n"));
    EXPECT_TRUE(f0.starts_with("Time(s)\tF0(Hz)\tPower(dB)\r\n"));
    // One memo line for the load and one for each dump, in click order.
    EXPECT_EQ(linesOf(memo()), (std::vector<std::string> {"Read patient_apres_a-chant.wav",
                                   "Dump instant FFT in \"dump_fft.txt\"", "Dump F0 in \"patien_dump_f0.txt\""}));
}

TEST_F(ExpertResults, MailWithoutASoundSaysSo)
{
    buttons().EditEmail->setText(QStringLiteral("patient@example.org"));
    window().sbEmailClick();
    // Without a sound, the memo holds only this line and no message reaches the client.
    EXPECT_EQ(linesOf(memo()), std::vector<std::string> {"No WAV file loaded"});
    EXPECT_TRUE(mail.messages.empty());
}

TEST_F(ExpertResults, MailWithoutSettingsSaysWhichLinesToAdd)
{
    loadSound();
    buttons().EditEmail->setText(QStringLiteral("patient@example.org"));
    window().sbEmailClick();
    // The memo ends with the missing-settings line, and the message box names the "mail-server"
    // key to add.
    EXPECT_EQ(linesOf(memo()).back(), "Mail settings missing in tiravel4.ini");
    ASSERT_FALSE(program.presenter.shown.empty());
    EXPECT_TRUE(program.presenter.shown.back().line1.contains(QStringLiteral("mail-server")));
    EXPECT_TRUE(mail.messages.empty());
}

TEST_F(ExpertResults, MailSendsTheSavedSpectrogram)
{
    // The first four lines are the usual settings lines; the three "mail-" lines supply the
    // server, the sender and the signature.
    program.installation.writeSettings({"TIRAVEL 4", "http://www.example.org/", "1.0", "FR",
        "mail-server = smtp.example.org", "mail-sender = cabinet@example.org", "mail-signature = Dr Dupont"});
    loadSound();
    buttons().EditEmail->setText(QStringLiteral("patient@example.org"));
    window().sbEmailClick();
    ASSERT_EQ(mail.messages.size(), 1u);
    EXPECT_EQ(mail.servers[0].host, "smtp.example.org");
    // The settings give no port, yet 25 is used.
    EXPECT_EQ(mail.servers[0].port, 25);
    EXPECT_EQ(mail.messages[0].to, std::vector<std::string> {"patient@example.org"});
    // The attachment is the spectrogram path the click stored in the program state, and that file
    // exists on disk.
    EXPECT_EQ(mail.messages[0].attachmentPath, program.state.pictures.spectrogram);
    EXPECT_TRUE(fs::exists(mail.messages[0].attachmentPath));
    // The mailed picture is named "Spectrogramme", unlike the "Spectre" picture of the patient
    // button.
    EXPECT_TRUE(fs::path(mail.messages[0].attachmentPath).filename().string().starts_with("image-Spectrogramme-Bilan-"));
    EXPECT_TRUE(mail.messages[0].body.ends_with("Bien cordialement. Dr Dupont"));
    // The memo traces the steps in order: load, picture, connection, then the recipients.
    EXPECT_EQ(linesOf(memo()), (std::vector<std::string> {"Read patient_apres_a-chant.wav", "Generate bitmap",
                                   "Connect to smtp.example.org", "Message sent to :", "patient@example.org"}));
}

// The new controls fit the panel at the design size, in every language.
class ResultsLayout : public testing::TestWithParam<Language> {};

TEST_P(ResultsLayout, ControlsFitWithoutElision)
{
    // Each language builds its own program in expert mode, so all five controls are laid out.
    test::ProgramUnderTest program(GetParam());
    program.state.expertMode = true;
    TFormSpectrumRT& window = program->spectrumRT();
    window.resize(1280, 860);
    window.UpdateOptions();
    window.FormResize();
    SpectrumButtonPanel& b = window.buttons();
    // Activating the layout sets the geometries without showing the window or running an event
    // loop.
    b.layout()->activate();
    for (QWidget* control : std::initializer_list<QWidget*> {b.sbPatient, b.sbDumpFFT, b.sbDumpF0, b.sbEmail,
             b.EditEmail}) {
        SCOPED_TRACE(control->objectName().toStdString());
        // A width of at least the size hint means the text is not elided; the next two checks keep
        // the control inside the panel.
        EXPECT_GE(control->width(), control->sizeHint().width());
        EXPECT_LE(control->geometry().right(), b.width());
        EXPECT_LE(control->geometry().bottom(), b.height());
    }
}

// One instance per language, each named by test::languageName.
INSTANTIATE_TEST_SUITE_P(Languages, ResultsLayout,
    testing::Values(Language::French, Language::English, Language::Spanish), test::namedBy(test::languageName));

} // namespace
} // namespace tiravel
