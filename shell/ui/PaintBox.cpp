/*
 * Shows a back-buffer image in a widget and turns left-button presses, releases and double-clicks,
 * plus every mouse move, into signals carrying integer widget coordinates. The image is replaced
 * only when the widget's size differs from it, and a replacement starts out filled with the fill
 * colour.
 */
#include "PaintBox.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace tiravel {

PaintBox::PaintBox(QWidget* parent, const char* name, QRgb fill)
    : QWidget(parent)
    , fill_(fill)
{
    setObjectName(QString::fromLatin1(name));
    // Without tracking, Qt reports moves only while a button is held; with it, mouseMoved also
    // follows a hovering pointer.
    setMouseTracking(true);
    // paintEvent covers every damaged pixel from the image, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool PaintBox::syncImageSize()
{
    // A zero-sized widget still gets a 1x1 image: a 0x40 box yields a 1x40 buffer, so the image is
    // never null.
    const QSize wanted(std::max(1, width()), std::max(1, height()));
    if (image_.size() == wanted)
        return false;
    image_ = QImage(wanted, QImage::Format_RGB32);
    image_.fill(fill_);
    return true;
}

void PaintBox::setBoxSize(int width, int height)
{
    setFixedSize(width, height);
    // Resizes the buffer at once, without waiting for the owner's next layout.
    syncImageSize();
}

void PaintBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Copies only the damaged rectangle, at the same coordinates in image and widget.
    painter.drawImage(event->rect(), image_, event->rect());
}

void PaintBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit mouseDown(event->position().toPoint().x(), event->position().toPoint().y());
}

void PaintBox::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved(event->position().toPoint().x(), event->position().toPoint().y());
}

void PaintBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit mouseUp(event->position().toPoint().x(), event->position().toPoint().y());
}

void PaintBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(event->position().toPoint().x(), event->position().toPoint().y());
}

} // namespace tiravel
