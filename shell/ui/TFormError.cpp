/*
 * Shows errors in a fixed-size window of two centred plain-text labels on a light red background,
 * with an OK button that closes it. DisplayError cuts each text to its byte limit, centres the
 * window on its screen and shows it modally through the presenter. Video errors go to
 * showVideoError, and plain messages are forwarded to the presenter's message box.
 */
#include "TFormError.h"
#include "VideoError.h"

#include "WindowPresenter.h"
#include "core/TextRules.h"
#include "core/Utf8.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tiravel {

namespace {

// The byte limit applied to each of the two texts before they are shown.
constexpr std::size_t kMaxTextLength = 250;
// $8080FF in the program's blue-green-red notation.
const QColor kErrorBackground(0xff, 0x80, 0x80);
constexpr int kWidth = 560;
constexpr int kHeight = 190;

QString limited(const std::string& text)
{
    // The prefix is copied into a std::string because fromStdString takes one; the bytes are read
    // as UTF-8.
    return QString::fromStdString(std::string(utf8Prefix(text, kMaxTextLength)));
}

} // namespace

TFormError::TFormError(const WindowContext& context)
    : TiravelWindow(context, "FormError")
    , labelError1_(new QLabel(this))
    , labelError2_(new QLabel(this))
    , buttonOk_(new QPushButton(QStringLiteral("OK"), this))
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kErrorBackground);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    // Without auto-fill the Window colour of the palette would not be painted behind the labels.
    setAutoFillBackground(true);
    labelError1_->setObjectName("LabelError1");
    labelError2_->setObjectName("LabelError2");
    buttonOk_->setObjectName("ButtonOk");
    for (QLabel* label : {labelError1_, labelError2_}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        // Plain text makes characters such as < and & show literally instead of being read as
        // markup.
        label->setTextFormat(Qt::PlainText);
    }
    QFont bold = labelError1_->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    labelError1_->setFont(bold);
    connect(buttonOk_, &QPushButton::clicked, this, &TFormError::ButtonOkClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(buttonOk_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    // Both labels get stretch 1, so they share the height left over after the button row equally.
    layout->addWidget(labelError1_, 1);
    layout->addWidget(labelError2_, 1);
    layout->addLayout(buttons);
    setFixedSize(kWidth, kHeight);
}

void TFormError::FormCreate()
{
    setWindowTitle(text3("Message d'erreur de TIRAVEL", "Error message from TIRAVEL", "Error TIRAVEL"));
}

void TFormError::DisplayError(const std::string& text1, const std::string& text2)
{
    labelError1_->setText(limited(text1));
    labelError2_->setText(limited(text2));
    // The window is centred before it is shown, so it never appears at its old place first.
    centreOnScreen();
    context().presenter.showModal(*this);
}

void TFormError::DisplayVideoError()
{
    showVideoError(*this, language());
}

void TFormError::ShowMessage(const std::string& text, const std::string& title)
{
    context().presenter.showMessage(QString::fromStdString(text), QString::fromStdString(title));
}

void TFormError::ButtonOkClick()
{
    close();
}

void TFormError::centreOnScreen()
{
    // screen() can be null, and then the window stays where it is. Otherwise the window's centre
    // lands on the centre of the available area; for 560 x 190 the rect centre is (279, 94), so an
    // area centred at (960, 520) gives the top-left corner (681, 426).
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace tiravel
