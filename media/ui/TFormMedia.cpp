/*
 * Builds the media library menu: a title, a main-menu button and eight picture entries in two rows
 * of four, each entry's click connected to one handler. The constructor only places the controls;
 * FormCreate later fills every caption and hint in the current language and then lays the controls
 * out. Each handler either opens another window modally through the navigator, opens the help page
 * or a document through the shell, or closes this menu.
 */
#include "TFormMedia.h"

#include "core/LanguageTexts.h"
#include "patient/BeforeAfterRecordings.h"
#include "platform/Shell.h"
#include "shell/DataFolders.h"
#include "shell/ProgramState.h"
#include "shell/ui/MenuPicture.h"
#include "shell/ui/Navigator.h"

#include <QLabel>
#include <QPushButton>

namespace tiravel {

TFormMedia::TFormMedia(const WindowContext& context)
    : PictureMenu(context, "FormMedia", QColor(0xf6, 0xf0, 0xfa), QColor(0xdc, 0xcc, 0xe8))
{
    // addText returns a reference; the pointer is kept so that FormCreate can set the title text
    // afterwards.
    labelTitle_ = &addText("LabelTitle", QRect(90, 90, 600, 60), 44, true);
    sbSommaire_ = &addButton("sbSommaire", QRect(805, 100, 120, 40));
    connect(sbSommaire_, &QPushButton::clicked, this, &TFormMedia::sbSommaireClick);
    // The entries sit on a grid of 200-pixel squares at x 90, 300, 510 and 725, with rows at y 165
    // and 375; each caption label is placed inside the lower part of its picture.
    connect(&addEntry("ImagePatient", MenuPictureKind::PatientRecord, QRect(90, 165, 200, 200), "LabelPatient",
                QPoint(105, 335)),
        &MenuPicture::clicked, this, &TFormMedia::ImagePatientClick);
    connect(&addEntry("ImageVideos", MenuPictureKind::Videos, QRect(300, 165, 200, 200), "LabelVideos",
                QPoint(315, 335)),
        &MenuPicture::clicked, this, &TFormMedia::ImageVideosClick);
    connect(&addEntry("ImageSons", MenuPictureKind::Sounds, QRect(510, 165, 200, 200), "LabelSons", QPoint(530, 335)),
        &MenuPicture::clicked, this, &TFormMedia::ImageSonsClick);
    connect(&addEntry("ImageHelp", MenuPictureKind::Help, QRect(725, 165, 200, 200), "LabelHelp", QPoint(740, 335)),
        &MenuPicture::clicked, this, &TFormMedia::ImageHelpClick);
    connect(&addEntry("ImageClose", MenuPictureKind::Quit, QRect(90, 375, 200, 200), "LabelClose", QPoint(105, 535)),
        &MenuPicture::clicked, this, &TFormMedia::ImageCloseClick);
    connect(&addEntry("ImageDataBase", MenuPictureKind::DataBase, QRect(300, 375, 200, 200), "LabelDataBase",
                QPoint(315, 535)),
        &MenuPicture::clicked, this, &TFormMedia::ImageDataBaseClick);
    connect(&addEntry("ImageStats", MenuPictureKind::BeforeAfter, QRect(510, 375, 200, 200), "LabelStats",
                QPoint(530, 535)),
        &MenuPicture::clicked, this, &TFormMedia::ImageStatsClick);
    connect(&addEntry("ImageAbout", MenuPictureKind::About, QRect(725, 375, 200, 200), "LabelAbout", QPoint(740, 535)),
        &MenuPicture::clicked, this, &TFormMedia::ImageAboutClick);
}

void TFormMedia::FormCreate()
{
    // The same library text gives both the window title and the title label, the label in upper
    // case.
    setWindowTitle(QStringLiteral("TIRAVEL - ") + languageText(kTextMediaLibrary));
    labelTitle_->setText(languageText(kTextMediaLibrary).toUpper());
    sbSommaire_->setText(text3("Sommaire", "Main menu", "Menú principal"));
    sbSommaire_->setToolTip(languageText(kTextCloseHint));
    // An empty second text leaves the entry without a hint; only Help and Close get one.
    setEntryTexts("ImagePatient", languageText(kTextPatient), QString());
    setEntryTexts("ImageVideos", text3("Vidéos", "Videos", "Vídeos"), QString());
    setEntryTexts("ImageSons", text3("Sons", "Sounds", "Sonidos"), QString());
    setEntryTexts("ImageDataBase", text3("Base de données", "Data Base", "Base de datos"), QString());
    setEntryTexts("ImageStats", text3("Avant/après", "Before/After", "Antes/Después "), QString());
    setEntryTexts("ImageHelp", languageText(kTextHelp), languageText(kTextHelpHint));
    setEntryTexts("ImageAbout", languageText(kTextAbout), QString());
    setEntryTexts("ImageClose", languageText(kTextClose), languageText(kTextCloseHint));
    // Called after every caption and hint is set.
    layoutControls();
}

void TFormMedia::ImagePatientClick()
{
    context().navigator.showModal(WindowId::Patient);
}

void TFormMedia::ImageVideosClick()
{
    context().navigator.showModal(WindowId::Videos);
}

void TFormMedia::ImageSonsClick()
{
    // Unlike the other windows, the sounds window is opened with the Options preparation.
    context().navigator.showModal(WindowId::SoundBiblio, Preparation::Options);
}

void TFormMedia::ImageHelpClick()
{
    context().folders.openHelp("mediatheque.htm");
}

void TFormMedia::ImageCloseClick()
{
    close();
}

void TFormMedia::ImageDataBaseClick()
{
    // The database entry opens the address held in the program state with the system's document
    // handler, not a window of the program.
    context().shell.openDocument(state().webPageUrl);
}

void TFormMedia::ImageStatsClick()
{
    // The before/after page is selected first, so that the patient window opens on it.
    context().beforeAfter.showBeforeAfterPage();
    context().navigator.showModal(WindowId::Patient);
}

void TFormMedia::ImageAboutClick()
{
    context().navigator.showModal(WindowId::About);
}

void TFormMedia::sbSommaireClick()
{
    // The main-menu button does the same as the Close entry: it closes this menu.
    close();
}

} // namespace tiravel
