/*
 * Builds the start window and runs the program's start-up from it. The constructor places the two
 * title labels and seven picture entries; each entry's click opens another window modally through
 * the navigator, opens the help, or closes this window. FormCreate sets the language from the
 * settings file, loads the shared texts and reference files in that language, fixes the
 * installation and data folders, prepares the options and puts the analysis at 22050 Hz. Closing
 * the window or pressing Escape ends the program through the navigator.
 */
#include "TFormStart.h"

#include "MenuPicture.h"
#include "core/LanguageTexts.h"
#include "platform/ErrorReporter.h"
#include "shell/AnalysisWindow.h"
#include "shell/DataFolders.h"
#include "shell/ProgramState.h"
#include "shell/ProgramVersion.h"
#include "shell/ui/Navigator.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>

#include <filesystem>

namespace tiravel {

namespace {

constexpr std::uint16_t kStartSampleRate = 22050;

} // namespace

TFormStart::TFormStart(const WindowContext& context)
    : PictureMenu(context, "FormStart", QColor(0xf4, 0xf8, 0xfb), QColor(0xc9, 0xdc, 0xea))
{
    labelMorax_ = &addText("LabelMorax", QRect(90, 30, 600, 40), 24, false);
    labelVersion_ = &addText("LabelVersion", QRect(90, 100, 600, 56), 44, true);
    connect(&addEntry("ImagePatient", MenuPictureKind::PatientRecord, QRect(90, 165, 200, 200), "LabelPatient",
                QPoint(105, 335)),
        &MenuPicture::clicked, this, &TFormStart::ImagePatientClick);
    connect(&addEntry("ImageEvaluation", MenuPictureKind::Evaluation, QRect(300, 165, 420, 200), "LabelEvaluation",
                QPoint(315, 335)),
        &MenuPicture::clicked, this, &TFormStart::ImageEvaluationClick);
    connect(&addEntry("ImageHelp", MenuPictureKind::Help, QRect(725, 165, 200, 200), "LabelHelp", QPoint(740, 335)),
        &MenuPicture::clicked, this, &TFormStart::ImageHelpClick);
    connect(&addEntry("ImageQuit", MenuPictureKind::Quit, QRect(90, 375, 200, 200), "LabelQuit", QPoint(105, 535)),
        &MenuPicture::clicked, this, &TFormStart::ImageQuitClick);
    connect(&addEntry("ImageReeducation", MenuPictureKind::Therapy, QRect(300, 375, 200, 200), "LabelReeducation",
                QPoint(315, 535)),
        &MenuPicture::clicked, this, &TFormStart::ImageReeducationClick);
    connect(&addEntry("ImageMediatheque", MenuPictureKind::MediaLibrary, QRect(520, 375, 200, 200),
                "LabelMediatheque", QPoint(530, 535)),
        &MenuPicture::clicked, this, &TFormStart::ImageMediathequeClick);
    connect(&addEntry("ImageAbout", MenuPictureKind::About, QRect(725, 375, 200, 200), "LabelAbout", QPoint(740, 535)),
        &MenuPicture::clicked, this, &TFormStart::ImageAboutClick);
}

void TFormStart::FormCreate()
{
    // French is set first; readSettings then sets whatever language the settings file gives, so
    // the texts and reference files below must be loaded after it.
    state().setLanguage(Language::French);
    readSettings();
    UpdateReferenceTexts();
    UpdateReferenceFiles();
    // The installation folder is the working directory at start, and it must reach the folders
    // before they enter the data folder.
    state().installDir = std::filesystem::current_path();
    context().folders.setInstallDir(state().installDir);
    // A missing data folder is told at once; the program goes on without it.
    context().folders.enterDataFolder();
    // This runs prepareOptions, which reads the shared frequency caption, so it must come after
    // UpdateReferenceTexts has filled the shared texts.
    UpdateOptions();
    // The state and the engine are both given 22050 Hz, so the stored rate and the rate the engine
    // works at agree from the start.
    state().analysis().sampleRate = kStartSampleRate;
    context().analysis.engine().AdjustSampleRate(kStartSampleRate);
    // The label keeps the product name; the build's version shows on hovering it.
    labelVersion_->setText(QStringLiteral("TIRAVEL 4"));
    labelVersion_->setToolTip(QString::fromLatin1(programVersion()));
    // The labels' texts have just changed, so the controls are placed again.
    layoutControls();
}

void TFormStart::readSettings()
{
    // The path is relative, so it is resolved against the working directory; a read problem goes
    // to the error reporter.
    const std::filesystem::path file = std::filesystem::path("div_tiravel") / kSettingsFileName;
    const StartupSettings settings = readSettingsFile(file, context().errors);
    state().webPageUrl = settings.webPageUrl;
    state().analysis().calibration = settings.calibration;
    state().setLanguage(settings.language);
}

void TFormStart::UpdateReferenceTexts()
{
    // The shared texts are refreshed first because every languageText call below, and in
    // setHelpAndQuitTexts, reads them.
    state().languageTexts.update(language());
    setWindowTitle(text3("Bienvenue dans TIRAVEL 4", "Main menu of TIRAVEL", "TIRAVEL Menú Principal"));
    labelMorax_->setText(text3("Morax présente", "Morax presents", "Morax presenta"));
    setEntryTexts("ImagePatient", languageText(kTextPatient),
        text3("Accès aux informations du patient", "Parameters of the patient", "Acceda historia clínica del paciente"));
    setEntryTexts("ImageEvaluation", languageText(kTextEvaluation),
        text3("Accès aux outils d'évaluation", "Access to evaluation tools", "Acceso a las herramientas de evaluación"));
    setEntryTexts("ImageReeducation", languageText(kTextTherapy),
        text3("Accès aux outils de rééducation", "Access to therapy tools", "Acceso a las herramientas de terapia"));
    setEntryTexts("ImageMediatheque", languageText(kTextMediaLibrary),
        text3("Accès aux sons et vidéos de la médiathèque", "Access to sound and video library",
            "Acceso al sonido y videoteca"));
    setEntryTexts("ImageAbout", languageText(kTextAbout),
        text3("Accès aux informations de version et références", "Access to author information",
            "Acceso a la información sobre los autores"));
    setHelpAndQuitTexts();
    // Laid out again because the new texts can differ in length between languages.
    layoutControls();
}

// The help and quit pictures have designed French hints; the other
// languages take the shared help and close texts.
void TFormStart::setHelpAndQuitTexts()
{
    const bool french = language() == Language::French;
    setEntryTexts("ImageHelp", languageText(kTextHelp),
        french ? QString::fromUtf8("Aide en ligne de TIRAVEL 4") : languageText(kTextHelpHint));
    setEntryTexts("ImageQuit", languageText(kTextClose),
        french ? QString::fromUtf8("Quitter le logiciel et revenir à Windows") : languageText(kTextCloseHint));
}

void TFormStart::UpdateReferenceFiles()
{
    // The files are read from the same relative folder in the current language, so a language
    // change needs this call again.
    state().referenceFiles = loadReferenceFiles("div_tiravel", language(), context().errors);
}

void TFormStart::prepareOptions()
{
    AnalysisState& analysis = state().analysis();
    analysis.soundLength = 0;
    analysis.energyFrameCount = 1;
    // Resetting the view to its defaults also resets its caption, which is why the caption is set
    // only afterwards.
    state().spectrumView = SpectrumViewDefaults{};
    state().spectrumView.frequencyCaption = state().languageTexts[kTextFrequency];
}

void TFormStart::ImagePatientClick()
{
    context().navigator.showModal(WindowId::Patient);
}

void TFormStart::ImageEvaluationClick()
{
    context().navigator.showModal(WindowId::Evaluation);
}

void TFormStart::ImageReeducationClick()
{
    context().navigator.showModal(WindowId::Reeducation);
}

void TFormStart::ImageMediathequeClick()
{
    context().navigator.showModal(WindowId::Media);
}

void TFormStart::ImageHelpClick()
{
    context().folders.openHelp();
}

void TFormStart::ImageAboutClick()
{
    context().navigator.showModal(WindowId::About);
}

void TFormStart::ImageQuitClick()
{
    // Closing goes through closeEvent, which ends the program.
    close();
}

void TFormStart::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape)
        context().navigator.terminate();
}

void TFormStart::FormClose()
{
    // Events already queued are handled before the navigator ends the program.
    QCoreApplication::processEvents();
    context().navigator.terminate();
}

void TFormStart::keyPressEvent(QKeyEvent* event)
{
    FormKeyDown(event->key());
    // Escape is kept from the base handler, so the dialog's own Escape handling does not also run
    // after terminate.
    if (event->key() != Qt::Key_Escape)
        PictureMenu::keyPressEvent(event);
}

void TFormStart::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

} // namespace tiravel
