#pragma once

#include "analysis/VoiceMeasures.h"

#include <QLabel>

namespace tiravel {

// The expert readouts of the evaluation screen: the standard voice measures
// of the current selection (meanF0, jitterLocal, shimmerLocal, hnr, cpps,
// named as the analyser's keys), in a small box over the top-left corner of
// the phase portrait, beside the gauges. Shown in expert mode only.
class MeasuresReadout final : public QLabel {
public:
    explicit MeasuresReadout(QWidget* parent);

    void showMeasures(const VoiceMeasures& measures);
};

} // namespace tiravel
