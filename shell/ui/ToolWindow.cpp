/*
 * Builds the common frame of a tool window: a bold centred title, the body layout the tool fills,
 * and a right-aligned close button below it. FormCreate later fills the caption and the button's
 * text and hint in the current language.
 */
#include "ToolWindow.h"

#include "core/LanguageTexts.h"


#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tiravel {

namespace {

constexpr int kToolWidth = 800;
constexpr int kToolHeight = 600;

} // namespace

ToolWindow::ToolWindow(const WindowContext& context, const char* name, TriText caption)
    : TiravelWindow(context, name)
    , caption_(caption)
    , labelTitle_(new QLabel(this))
    , body_(new QVBoxLayout)
    , sbClose_(new QPushButton(this))
{
    labelTitle_->setObjectName("LabelTitle");
    labelTitle_->setAlignment(Qt::AlignCenter);
    QFont titleFont = labelTitle_->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    labelTitle_->setFont(titleFont);
    sbClose_->setObjectName("sbClose");
    // Without this, Enter in the dialog could press Close as the default button.
    sbClose_->setAutoDefault(false);
    connect(sbClose_, &QPushButton::clicked, this, &ToolWindow::sbCloseClick);

    auto* buttons = new QHBoxLayout;
    // The stretch pushes the close button to the right edge.
    buttons->addStretch();
    buttons->addWidget(sbClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labelTitle_);
    // Stretch factor 1 gives the body all the spare height, so the title and the button row keep
    // their own sizes.
    layout->addLayout(body_, 1);
    layout->addLayout(buttons);
    resize(kToolWidth, kToolHeight);
}

void ToolWindow::FormCreate()
{
    const QString caption = text3(caption_);
    setWindowTitle(caption);
    labelTitle_->setText(caption);
    sbClose_->setText(languageText(kTextClose));
    sbClose_->setToolTip(languageText(kTextCloseHint));
}

void ToolWindow::sbCloseClick()
{
    close();
}

} // namespace tiravel
