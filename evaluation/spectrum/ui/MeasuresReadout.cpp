/*
 * A fixed-width, boxed label in its parent's top-left corner that shows the selection's voice
 * measures as text and resizes to fit them; it starts hidden, showing default measures.
 */
#include "MeasuresReadout.h"

#include "evaluation/spectrum/SelectionMeasures.h"

#include <QFontDatabase>

namespace tiravel {

MeasuresReadout::MeasuresReadout(QWidget* parent)
    : QLabel(parent)
{
    setObjectName("MeasuresReadout");
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);
    setMargin(3);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    move(4, 4);
    showMeasures(VoiceMeasures{});
    hide();
}

void MeasuresReadout::showMeasures(const VoiceMeasures& measures)
{
    setText(QString::fromStdString(measuresReadoutText(measures)));
    adjustSize();
}

} // namespace tiravel
