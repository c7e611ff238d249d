#pragma once

#include "core/Colors.h"

#include <QColor>
#include <QLineEdit>
#include <QPalette>

namespace tiravel {

// A program colour ($BBGGRR) as Qt's.
inline QColor qColorOf(BgrColor color)
{
    return QColor(redOf(color), greenOf(color), blueOf(color));
}

// Writes a figure into a box in the colour of its judgement.
inline void showInColour(QLineEdit& box, const QString& text, BgrColor color)
{
    QPalette palette = box.palette();
    palette.setColor(QPalette::Text, qColorOf(color));
    box.setPalette(palette);
    box.setText(text);
}

// The colour a box's text is shown in.
inline QColor textColourOf(const QLineEdit& box)
{
    return box.palette().color(QPalette::Text);
}

} // namespace tiravel
