/*
 * Paints the spectrum screen's button icons at run time instead of loading image files. Each
 * function draws on a fresh transparent 32×32 pixmap with antialiasing and wraps it in a QIcon. A
 * new icon is built on every call, so showing the microphone's other state means calling
 * microphone again and setting the result on the button.
 */
#include "SpectrumIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tiravel {

namespace {

constexpr int kIconSize = 32;

// A transparent fill lets the button's own background show around the drawing.
QPixmap blankPixmap()
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QIcon SpectrumIcons::microphone(bool on)
{
    QPixmap pixmap = blankPixmap();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The on state draws the body in red, the off state in grey-blue.
    const QColor body = on ? QColor(210, 30, 30) : QColor(70, 70, 80);
    // The head: a rounded capsule with grille lines.
    painter.setPen(QPen(body.darker(130), 1.5));
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(11, 2, 10, 17), 5, 5);
    painter.setPen(QPen(QColor(255, 255, 255, 140), 1));
    // Three grille lines, at y = 7, 10 and 13.
    for (int y = 7; y <= 14; y += 3)
        painter.drawLine(QPointF(13, y), QPointF(19, y));
    // The holder, stand and base.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(body.darker(130), 2.2, Qt::SolidLine, Qt::RoundCap));
    QPainterPath holder;
    holder.moveTo(7, 12);
    // The holder is a U-shaped curve under the capsule, then come the stand and the base line.
    holder.cubicTo(7, 25, 25, 25, 25, 12);
    painter.drawPath(holder);
    painter.drawLine(QPointF(16, 22), QPointF(16, 28));
    painter.drawLine(QPointF(10, 29), QPointF(22, 29));
    // When on, a red dot in the top-right corner marks capture.
    if (on) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 60, 60));
        painter.drawEllipse(QPointF(27, 5), 3.5, 3.5);
    }
    return QIcon(pixmap);
}

QIcon SpectrumIcons::zoom()
{
    QPixmap pixmap = blankPixmap();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 60, 110), 3, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(QColor(200, 225, 255));
    // The lens is a filled circle, and the handle runs from its lower right toward the corner.
    painter.drawEllipse(QPointF(13, 13), 8.5, 8.5);
    painter.drawLine(QPointF(19.5, 19.5), QPointF(28, 28));
    painter.setPen(QPen(QColor(40, 60, 110), 2));
    // A plus sign inside the lens.
    painter.drawLine(QPointF(9, 13), QPointF(17, 13));
    painter.drawLine(QPointF(13, 9), QPointF(13, 17));
    return QIcon(pixmap);
}

QIcon SpectrumIcons::eraser()
{
    QPixmap pixmap = blankPixmap();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The eraser is drawn around the icon's centre, tilted 35 degrees.
    painter.translate(16, 16);
    painter.rotate(-35);
    painter.setPen(QPen(QColor(90, 60, 60), 1.5));
    painter.setBrush(QColor(240, 120, 130));
    painter.drawRoundedRect(QRectF(-12, -6, 14, 12), 2, 2);
    painter.setBrush(QColor(230, 230, 240));
    painter.drawRoundedRect(QRectF(2, -6, 10, 12), 2, 2);
    // The transform is reset so the floor line under the eraser is drawn level.
    painter.resetTransform();
    painter.setPen(QPen(QColor(120, 120, 120), 1.5));
    painter.drawLine(QPointF(4, 29), QPointF(28, 29));
    return QIcon(pixmap);
}

} // namespace tiravel
