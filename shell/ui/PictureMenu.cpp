/*
 * Builds a picture-menu window from picture entries with centred captions, free texts and buttons,
 * each stored with its rectangle in design coordinates. Adding a control only records it.
 * layoutControls later maps every rectangle through a MenuGrid built from the current window size
 * and scales font sizes by the grid's vertical factor. Entry captions all share one size, the
 * largest at which every caption fits its width. Free labels are each shrunk on their own, while
 * buttons only scale. The background is a vertical gradient between the two given colours.
 */
#include "PictureMenu.h"

#include "MenuGrid.h"
#include "MenuPicture.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace tiravel {

namespace {

// The caption rectangle's height in design units; the pixel sizes below are the font sizes at the
// design size.
constexpr int kLabelDesignHeight = 30;
constexpr int kLabelDesignPixelSize = 17;
constexpr int kButtonDesignPixelSize = 16;
// The floor for every font size: fitting stops here even when the text is still too wide.
constexpr int kSmallestPixelSize = 7;

} // namespace

PictureMenu::PictureMenu(const WindowContext& context, const char* name, QColor backgroundTop, QColor backgroundBottom)
    : TiravelWindow(context, name)
    , backgroundTop_(backgroundTop)
    , backgroundBottom_(backgroundBottom)
{
    // Starts at the design size, then asks to be maximized; layout always scales from the size the
    // window actually has.
    resize(MenuGrid::kDesignWidth, MenuGrid::kDesignHeight);
    setWindowState(Qt::WindowMaximized);
}

MenuPicture* PictureMenu::picture(const QString& name) const
{
    // Null when no picture has this object name.
    const Entry* e = entry(name);
    return e != nullptr ? e->picture : nullptr;
}

MenuPicture& PictureMenu::addEntry(
    const char* imageName, MenuPictureKind kind, QRect design, const char* labelName, QPoint labelAt)
{
    // Both widgets are parented to the window, so Qt deletes them with it; the entries keep raw
    // pointers.
    auto* image = new MenuPicture(kind, this);
    image->setObjectName(QString::fromLatin1(imageName));
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(labelName));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // Clicks on the label go to the picture under it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    // The caption is centred on the picture: picture left 100 and width 200 give centre 200, and a
    // caption at x 150 gets width 2*(200-150)=100, spanning 150..250. A caption starting right of
    // the centre gets width 0.
    const int labelWidth = std::max(0, 2 * (design.left() + design.width() / 2 - labelAt.x()));
    entries_.push_back({image, label, design, QRect(labelAt, QSize(labelWidth, kLabelDesignHeight))});
    return *image;
}

QLabel& PictureMenu::addText(const char* name, QRect design, int designPixelSize, bool bold)
{
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #1b264f; background: transparent;"));
    // Nothing is placed or sized until layoutControls runs.
    texts_.push_back({label, design, designPixelSize});
    return *label;
}

QPushButton& PictureMenu::addButton(const char* name, QRect design)
{
    auto* button = new QPushButton(this);
    button->setObjectName(QString::fromLatin1(name));
    // Keeps the button from becoming the default button when it gets focus.
    button->setAutoDefault(false);
    texts_.push_back({button, design, kButtonDesignPixelSize});
    return *button;
}

void PictureMenu::setEntryTexts(const char* imageName, const QString& label, const QString& hint)
{
    const Entry* e = entry(QString::fromLatin1(imageName));
    // An unknown picture name is ignored.
    if (e == nullptr)
        return;
    e->label->setText(label);
    e->picture->setToolTip(hint);
}

void PictureMenu::layoutControls()
{
    const MenuGrid grid(size());
    // The entry labels share one size: the largest at which all of them fit.
    int labelPixelSize = scaledPixelSize(kLabelDesignPixelSize);
    for (const Entry& e : entries_) {
        e.picture->setGeometry(grid.scale(e.design));
        // Geometry is set before fitting, because fittingPixelSize measures against the label's
        // current width.
        e.label->setGeometry(grid.scale(e.labelDesign));
        // Keeps each caption above every picture, including pictures added later whose rectangles
        // overlap it.
        e.label->raise();
        labelPixelSize = std::min(labelPixelSize, fittingPixelSize(*e.label, labelPixelSize));
    }
    // The second pass applies the common minimum only after every caption has been measured.
    for (const Entry& e : entries_)
        setPixelSize(*e.label, labelPixelSize);
    for (const Text& t : texts_) {
        t.widget->setGeometry(grid.scale(t.design));
        // Labels are also shrunk to fit their width; other widgets, the buttons, only scale.
        if (auto* label = qobject_cast<QLabel*>(t.widget)) {
            fitText(*label, scaledPixelSize(t.designPixelSize));
        } else {
            setPixelSize(*t.widget, scaledPixelSize(t.designPixelSize));
        }
    }
}

void PictureMenu::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    paintBackground(painter);
}

void PictureMenu::paintBackground(QPainter& painter)
{
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, backgroundTop_);
    gradient.setColorAt(1, backgroundBottom_);
    painter.fillRect(rect(), gradient);
}

const PictureMenu::Entry* PictureMenu::entry(const QString& name) const
{
    for (const Entry& e : entries_) {
        if (e.picture->objectName() == name)
            return &e;
    }
    return nullptr;
}

int PictureMenu::scaledPixelSize(int designPixelSize) const
{
    // Example: design size 17 at a vertical factor of 1.5 gives 25.5, which rounds to 26.
    return static_cast<int>(std::lround(designPixelSize * MenuGrid(size()).verticalFactor()));
}

// The largest font size up to pixelSize at which the label's text fits its
// width.
int PictureMenu::fittingPixelSize(const QLabel& label, int pixelSize)
{
    QFont font = label.font();
    // A request below the floor comes back as the floor, 7.
    int size = std::max(pixelSize, kSmallestPixelSize);
    // An unlaid-out label (width 0) keeps the starting size untested. Otherwise the size steps
    // down until the text fits, or it reaches 7, which is returned without being checked.
    for (; size > kSmallestPixelSize && label.width() > 0; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(label.text()) <= label.width())
            break;
    }
    return size;
}

void PictureMenu::fitText(QLabel& label, int pixelSize)
{
    setPixelSize(label, fittingPixelSize(label, pixelSize));
}

void PictureMenu::setPixelSize(QWidget& widget, int pixelSize)
{
    QFont font = widget.font();
    // Clamps again, so scaled sizes below the floor also become 7.
    font.setPixelSize(std::max(kSmallestPixelSize, pixelSize));
    widget.setFont(font);
}

} // namespace tiravel
