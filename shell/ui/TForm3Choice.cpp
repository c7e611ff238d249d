/*
 * Builds the three-button choice window: each button's click stores its number (1, 2 or 3) as the
 * answer and accepts the window, and FormCreate gives the buttons their texts in the active
 * language.
 */
#include "TForm3Choice.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tiravel {

TForm3Choice::TForm3Choice(const WindowContext& context)
    : ToolWindow(context, "Form3Choice", {"Sélectionner une des trois options", "Select one of the three options", "Seleccione una de las tres opciones"})
    , sbF0_(new QPushButton(this))
    , sbRange_(new QPushButton(this))
    , sbBoth_(new QPushButton(this))
{
    sbF0_->setObjectName("sbF0");
    sbRange_->setObjectName("sbRange");
    sbBoth_->setObjectName("sbBoth");
    // The buttons stack in the body in the order F0, range, both, each at least 40 pixels tall.
    for (QPushButton* button : {sbF0_, sbRange_, sbBoth_}) {
        button->setMinimumHeight(40);
        body().addWidget(button);
    }
    connect(sbF0_, &QPushButton::clicked, this, &TForm3Choice::sbF0Click);
    connect(sbRange_, &QPushButton::clicked, this, &TForm3Choice::sbRangeClick);
    connect(sbBoth_, &QPushButton::clicked, this, &TForm3Choice::sbBothClick);
}

void TForm3Choice::FormCreate()
{
    ToolWindow::FormCreate();
    // Each text is given in French, English and Spanish, in that order, and text3 picks one of the
    // three.
    sbF0_->setText(text3("Calculer le F0 usuel de la voix seulement", "Compute Average voice F0 only",
        "Calcular solo F0 medio"));
    sbRange_->setText(text3("Calculer l'étendue vocale seulement", "Compute vocal range only",
        "Calcular solo rango vocal"));
    sbBoth_->setText(text3("Calculer le F0 usuel et l'étendue vocale de la voix", "Compute Average F0 and vocal range",
        "Calcular F0 medio y rango vocal"));
}

void TForm3Choice::choose(std::int32_t choice)
{
    // The answer is stored before accept() so that a caller reading choice() once the window has
    // closed sees the button that was pressed.
    choice_ = choice;
    accept();
}

} // namespace tiravel
