/*
 * Runs the one-time video check dialog, which has two visible states: a question with Yes and No,
 * then an instruction with OK after No. prepareOptions resets it to the question state each time
 * it opens, choosing the wording from state().videoCheckQuestion. Yes writes a confirmation and
 * closes; No switches to the instruction state. Both answers clear videoListMissing, the flag that
 * TFormVideos::RunVideo checks before opening this dialog.
 */
#include "TFormVideoOK.h"

#include "shell/DataFolders.h"
#include "shell/ProgramState.h"
#include "shell/VideoCheck.h"
#include "shell/ui/ShortDates.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tiravel {

TFormVideoOK::TFormVideoOK(const WindowContext& context)
    : TiravelWindow(context, "FormVideoOK")
    , labelQuestion_(new QLabel(this))
    , sbYes_(new QPushButton(this))
    , sbNo_(new QPushButton(this))
    , sbOk_(new QPushButton(this))
{
    labelQuestion_->setObjectName("LabelQuestion");
    labelQuestion_->setWordWrap(true);
    labelQuestion_->setAlignment(Qt::AlignCenter);
    QFont font = labelQuestion_->font();
    font.setPointSize(14);
    labelQuestion_->setFont(font);
    sbYes_->setObjectName("sbYes");
    sbNo_->setObjectName("sbNo");
    sbOk_->setObjectName("sbOk");
    // With autoDefault off, no button becomes the default when it gets focus, so pressing Enter
    // does not answer the question by accident.
    for (QPushButton* button : {sbYes_, sbNo_, sbOk_})
        button->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(sbYes_);
    buttons->addWidget(sbNo_);
    buttons->addWidget(sbOk_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    // Stretch factor 1 gives the question label all the spare height, keeping the buttons in a
    // compact row underneath.
    layout->addWidget(labelQuestion_, 1);
    layout->addLayout(buttons);
    resize(480, 200);

    connect(sbYes_, &QPushButton::clicked, this, &TFormVideoOK::sbYesClick);
    connect(sbNo_, &QPushButton::clicked, this, &TFormVideoOK::sbNoClick);
    connect(sbOk_, &QPushButton::clicked, this, &TFormVideoOK::sbOkClick);
}

void TFormVideoOK::FormCreate()
{
    // Creation goes through the same setup that runs on each opening.
    prepareOptions();
}

// The texts follow the language of the moment each time the dialog opens:
// it is not relabelled with the other windows.
void TFormVideoOK::prepareOptions()
{
    setWindowTitle(text3("Vérification de la vidéo et des animations", "Video & animation verification",
        "Verificación de Video y Animación"));
    sbYes_->setText(text3("Oui", "Yes", "Si"));
    sbNo_->setText(text3("Non", "No", "No"));
    sbOk_->setText("OK");
    if (state().videoCheckQuestion == VideoCheckQuestion::Video)
        labelQuestion_->setText(text3("Voyez-vous la vidéo correctement ?", "Do you see the video?",
            "¿Usted ve correctamente el video?"));
    else
        labelQuestion_->setText(text3("L'animation s'affiche-t-elle correctement ?", "Dou you see the animation?",
            "La animación se muestra correctamente?"));
    // The buttons are restored explicitly because a previous No left Yes and No hidden and OK
    // shown.
    sbYes_->show();
    sbNo_->show();
    sbOk_->hide();
}

void TFormVideoOK::sbYesClick()
{
    // Records today's short date in the reference folder, so the check can count as done on later
    // runs.
    writeVideoConfirmation(context().folders.path("reference"), shortDateToday());
    // Clearing the flag stops RunVideo from opening this dialog again during this run.
    state().referenceFiles.videoListMissing = false;
    close();
}

void TFormVideoOK::sbNoClick()
{
    labelQuestion_->setText(text3("Revenir au sommaire Morax et cliquer", "Go back to the Morax start menu and click",
                                "Volver a la pantalla inicial y haga clic")
        + " \"XVID\"");
    sbYes_->hide();
    sbNo_->hide();
    sbOk_->show();
    // No also ends the check for this run, but the dialog stays open until OK is pressed.
    state().referenceFiles.videoListMissing = false;
}

void TFormVideoOK::sbOkClick()
{
    close();
}

} // namespace tiravel
