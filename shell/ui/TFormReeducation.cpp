/*
 * Builds the therapy menu on PictureMenu: a title, a help button and eight picture entries on the
 * same design grid as the evaluation menu, each picture's click tied to its own slot. FormCreate
 * sets every text in the active language and lays the controls out again so the new texts are
 * fitted. The slots open the therapy exercises through the navigator with the preparation each one
 * needs, open help pages or close the menu.
 */
#include "TFormReeducation.h"

#include "MenuPicture.h"
#include "core/LanguageTexts.h"
#include "shell/DataFolders.h"
#include "shell/LiveDispatcher.h"
#include "shell/ui/Navigator.h"

#include <QLabel>
#include <QPushButton>

namespace tiravel {



TFormReeducation::TFormReeducation(const WindowContext& context)
    : PictureMenu(context, "FormReeducation", QColor(0xee, 0xf8, 0xf0), QColor(0xc8, 0xe8, 0xd0))
{
    // The title is 600 wide so it ends before the help button, which spans x 805 to 925 on the
    // design grid.
    labelTitle_ = &addText("LabelTitle", QRect(90, 90, 600, 60), 44, true);
    sbHelp_ = &addButton("sbHelp", QRect(805, 100, 120, 40));
    connect(sbHelp_, &QPushButton::clicked, this, &TFormReeducation::sbHelpClick);
    // Columns at x 90, 305, 510 and 725, rows at y 165 and 375, with each label 170 below its row
    // top.
    connect(&addEntry("ImagePatient", MenuPictureKind::PatientRecord, QRect(90, 165, 200, 200), "LabelPatient",
                QPoint(105, 335)),
        &MenuPicture::clicked, this, &TFormReeducation::ImagePatientClick);
    connect(&addEntry("ImageSouffle", MenuPictureKind::Breath, QRect(305, 165, 200, 200), "LabelSouffle",
                QPoint(315, 335)),
        &MenuPicture::clicked, this, &TFormReeducation::ImageSouffleClick);
    connect(&addEntry("ImageTimbre", MenuPictureKind::Timbre, QRect(510, 165, 200, 200), "LabelTimbre",
                QPoint(530, 335)),
        &MenuPicture::clicked, this, &TFormReeducation::ImageTimbreClick);
    connect(&addEntry("ImageHelp", MenuPictureKind::Help, QRect(725, 165, 200, 200), "LabelHelp", QPoint(740, 335)),
        &MenuPicture::clicked, this, &TFormReeducation::ImageHelpClick);
    connect(&addEntry("ImageClose", MenuPictureKind::Quit, QRect(90, 375, 200, 200), "LabelClose", QPoint(105, 535)),
        &MenuPicture::clicked, this, &TFormReeducation::ImageCloseClick);
    connect(&addEntry("ImageArticulation", MenuPictureKind::Articulation, QRect(305, 375, 200, 200),
                "LabelArticulation", QPoint(315, 535)),
        &MenuPicture::clicked, this, &TFormReeducation::ImageArticulationClick);
    connect(&addEntry("ImageHauteurTonale", MenuPictureKind::Pitch, QRect(510, 375, 200, 200), "LabelHauteurTonale",
                QPoint(530, 535)),
        &MenuPicture::clicked, this, &TFormReeducation::ImageHauteurTonaleClick);
    connect(&addEntry("ImageAbout", MenuPictureKind::About, QRect(725, 375, 200, 200), "LabelAbout", QPoint(740, 535)),
        &MenuPicture::clicked, this, &TFormReeducation::ImageAboutClick);
}

void TFormReeducation::FormCreate()
{
    setWindowTitle(QStringLiteral("TIRAVEL - ") + languageText(kTextTherapy));
    // Unlike the evaluation menu, the title is the translated therapy word in capitals.
    labelTitle_->setText(languageText(kTextTherapy).toUpper());
    sbHelp_->setText(languageText(kTextHelp));
    sbHelp_->setToolTip(languageText(kTextHelpHint));
    setEntryTexts("ImagePatient", languageText(kTextPatient), QString());
    setEntryTexts("ImageSouffle", text3("Souffle", "Breath", "Soplo"), QString());
    // The English label for the timbre exercise is "Richness", not "Timbre".
    setEntryTexts("ImageTimbre", text3("Timbre", "Richness", "Timbre"), QString());
    setEntryTexts("ImageArticulation", text3("Articulation", "Articulation", "Articulación"), QString());
    setEntryTexts("ImageHauteurTonale", text3("Hauteur tonale", "Pitch", "Altura tonal"), QString());
    setEntryTexts("ImageHelp", languageText(kTextHelp), languageText(kTextHelpHint));
    setEntryTexts("ImageAbout", languageText(kTextAbout), QString());
    setEntryTexts("ImageClose", languageText(kTextClose), languageText(kTextCloseHint));
    // Run after every text change so the labels are fitted to their places straight away.
    layoutControls();
}

void TFormReeducation::ImagePatientClick()
{
    context().navigator.showModal(WindowId::Patient);
}

void TFormReeducation::ImageSouffleClick()
{
    context().navigator.openTool(WindowId::Souffle, kModeSouffle, Preparation::Options);
}

void TFormReeducation::ImageTimbreClick()
{
    context().navigator.openTool(WindowId::Timbre, kModeTimbre, Preparation::Options);
}

void TFormReeducation::ImageHelpClick()
{
    // The help picture opens the therapy page, while the help button opens the help without naming
    // a page.
    context().folders.openHelp("reeducation.htm");
}

void TFormReeducation::ImageCloseClick()
{
    close();
}

// The articulation window prepares itself each time it is shown.
void TFormReeducation::ImageArticulationClick()
{
    context().navigator.openTool(WindowId::Articulation, kModeArticulation, Preparation::None);
}

void TFormReeducation::ImageHauteurTonaleClick()
{
    context().navigator.openTool(WindowId::HauteurTonale, kModeHauteurTonale, Preparation::Options);
}

void TFormReeducation::ImageAboutClick()
{
    context().navigator.showModal(WindowId::About);
}

void TFormReeducation::sbHelpClick()
{
    context().folders.openHelp();
}

} // namespace tiravel
