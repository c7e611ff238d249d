/*
 * Builds the evaluation menu on PictureMenu: a title and eight picture entries placed on the
 * design grid, each picture's clicked signal tied to its own slot. FormCreate sets the texts in
 * the active language and lays the controls out again. The slots open windows through the
 * navigator, open the help through the data folders or close the menu. paintBackground draws seven
 * wavy bands over the base background.
 */
#include "TFormEvaluation.h"

#include "MenuPicture.h"
#include "core/LanguageTexts.h"
#include "shell/DataFolders.h"
#include "shell/LiveDispatcher.h"
#include "shell/ProgramState.h"
#include "shell/ui/Navigator.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tiravel {



TFormEvaluation::TFormEvaluation(const WindowContext& context)
    : PictureMenu(context, "FormEvaluation", QColor(0xfd, 0xf2, 0xe9), QColor(0xf6, 0xd5, 0xb8))
{
    labelTitle_ = &addText("LabelTitle", QRect(90, 90, 700, 60), 44, true);
    // addEntry returns the picture, so its signal is connected at once. Columns start at x 90,
    // 305, 510 and 725, rows at y 165 and 375, each picture 200 x 200; each label sits 170 below
    // its row top, as in 165 + 170 = 335.
    connect(&addEntry("ImagePatient", MenuPictureKind::PatientRecord, QRect(90, 165, 200, 200), "LabelPatient",
                QPoint(105, 335)),
        &MenuPicture::clicked, this, &TFormEvaluation::ImagePatientClick);
    connect(&addEntry("ImageSpectre", MenuPictureKind::Spectrum, QRect(305, 165, 200, 200), "LabelSpectre",
                QPoint(315, 335)),
        &MenuPicture::clicked, this, &TFormEvaluation::ImageSpectreClick);
    connect(&addEntry("ImagePhonetogram", MenuPictureKind::Phonetogram, QRect(510, 165, 200, 200),
                "LabelPhonetogram", QPoint(530, 335)),
        &MenuPicture::clicked, this, &TFormEvaluation::ImagePhonetogramClick);
    connect(&addEntry("ImageHelp", MenuPictureKind::Help, QRect(725, 165, 200, 200), "LabelHelp", QPoint(740, 335)),
        &MenuPicture::clicked, this, &TFormEvaluation::ImageHelpClick);
    connect(&addEntry("ImageQuit", MenuPictureKind::Quit, QRect(90, 375, 200, 200), "LabelQuit", QPoint(105, 535)),
        &MenuPicture::clicked, this, &TFormEvaluation::ImageQuitClick);
    connect(&addEntry("ImageTPM", MenuPictureKind::PhonationTime, QRect(305, 375, 200, 200), "LabelTPM",
                QPoint(315, 535)),
        &MenuPicture::clicked, this, &TFormEvaluation::ImageTPMClick);
    connect(&addEntry("ImageEtendue", MenuPictureKind::VocalRange, QRect(510, 375, 200, 200), "LabelEtendue",
                QPoint(530, 535)),
        &MenuPicture::clicked, this, &TFormEvaluation::ImageEtendueClick);
    connect(&addEntry("ImageAbout", MenuPictureKind::About, QRect(725, 375, 200, 200), "LabelAbout", QPoint(740, 535)),
        &MenuPicture::clicked, this, &TFormEvaluation::ImageAboutClick);
}

void TFormEvaluation::FormCreate()
{
    setWindowTitle(QStringLiteral("TIRAVEL - ") + languageText(kTextEvaluation));
    labelTitle_->setText(QStringLiteral("EVALUATION")); // the same word in every language
    // An empty QString means the entry has no hint.
    setEntryTexts("ImagePatient", languageText(kTextPatient), QString());
    setEntryTexts("ImageSpectre", text3("Spectre temps réel", "Real-Time Spectrum", "Espectro Tiempo Real"), QString());
    setEntryTexts("ImagePhonetogram", text3("Phonétogramme", "Phonetogram", "Fonetograma"), QString());
    setEntryTexts("ImageTPM", text3("Temps Phonatoire", "Phonation Time", "Tiempo de Fonación"), QString());
    setEntryTexts("ImageEtendue", text3("F0 étendue vocale", "F0 Range", "F0 + Rango Vocal"), QString());
    setEntryTexts("ImageHelp", languageText(kTextHelp), languageText(kTextHelpHint));
    setEntryTexts("ImageAbout", languageText(kTextAbout), QString());
    setEntryTexts("ImageQuit", languageText(kTextClose), languageText(kTextCloseHint));
    // The layout runs now so the new texts are fitted at once, without waiting for a resize.
    layoutControls();
}

void TFormEvaluation::ImagePatientClick()
{
    context().navigator.showModal(WindowId::Patient);
}

void TFormEvaluation::ImageSpectreClick()
{
    // The spectrum and the phonetogram ask for OptionsAndResize, while phonation time and vocal
    // range ask only for Options.
    context().navigator.openTool(WindowId::SpectrumRT, kModeSpectrumRT, Preparation::OptionsAndResize);
}

void TFormEvaluation::ImagePhonetogramClick()
{
    context().navigator.openTool(WindowId::Profil, kModeProfil, Preparation::OptionsAndResize);
}

void TFormEvaluation::ImageHelpClick()
{
    context().folders.openHelp();
}

void TFormEvaluation::ImageQuitClick()
{
    close();
}

void TFormEvaluation::ImageTPMClick()
{
    context().navigator.openTool(WindowId::TPM, kModeTPM, Preparation::Options);
}

void TFormEvaluation::ImageEtendueClick()
{
    context().navigator.openTool(WindowId::Reperes, kModeReperes, Preparation::Options);
}

void TFormEvaluation::ImageAboutClick()
{
    context().navigator.showModal(WindowId::About);
}

void TFormEvaluation::paintBackground(QPainter& painter)
{
    PictureMenu::paintBackground(painter);
    // save and restore keep the antialiasing hint and the pens from reaching whatever is painted
    // after the background.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    // Harmonic n runs at the height fraction 1 - n * f0 from the top, where f0 wobbles between
    // 0.065 and 0.105 along the width; at x = 0 and n = 1, f0 = 0.085 and the band sits at 0.915
    // h. Higher harmonics lie higher, thinner (pen h * 0.018 / n + 2) and fainter (alpha 60 - 6n,
    // from 54 down to 18).
    for (int harmonic = 1; harmonic <= 7; ++harmonic) {
        QPainterPath band;
        // x runs from 0 to 64 inclusive, so the 65 points end exactly at the right edge.
        for (int x = 0; x <= 64; ++x) {
            const double f0 = 0.085 + 0.02 * std::sin(x * 0.22);
            const QPointF point(w * x / 64, h * (1.0 - harmonic * f0));
            if (x == 0)
                band.moveTo(point);
            else
                band.lineTo(point);
        }
        painter.setPen(QPen(QColor(0xd3, 0x54, 0x00, 60 - 6 * harmonic), h * 0.018 / harmonic + 2));
        painter.drawPath(band);
    }
    painter.restore();
}

} // namespace tiravel
