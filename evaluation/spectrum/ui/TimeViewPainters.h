#pragma once

#include "InstantSpectrumPainter.h"
#include "PowerViewPainter.h"
#include "WaveformPainter.h"
#include "evaluation/spectrum/WaveformScale.h"

#include <QString>

#include <cstdint>

namespace tiravel {

// What the spectrum screen keeps for the time and frequency views of its
// bottom panel: their painters, their texts in the current language, the
// span the waveform shows and where a drag over the panel began.
struct TimeViewPainters {
    InstantSpectrumPainter spectrum;
    WaveformPainter waveform;
    InstantSpectrumTexts spectrumTexts;
    PowerViewTexts powerTexts;
    WaveformTexts waveformTexts;
    QString hoarse;
    WaveSpan waveSpan;
    bool dragging = false;
    std::int32_t dragStartX = 0;
};

} // namespace tiravel
