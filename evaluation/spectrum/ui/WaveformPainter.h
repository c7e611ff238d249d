#pragma once

#include "analysis/AnalysisState.h"
#include "evaluation/spectrum/WaveformScale.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

class QPainter;

#include <cstdint>
#include <vector>

namespace tiravel {

// The texts of the waveform view in the current language.
struct WaveformTexts {
    QString saturation;
    QString title;    // first line
    QString subtitle; // second line
};

// The waveform view ("Temporel") of the bottom panel: the samples of a span
// of soundBuffer joined across the width on the amplitude axis, with a
// centre line, an amplitude and a time grid, the two red "Saturation" lines at 90 % of
// the axis (a trace beyond them leaves the scale) and the two-line title.
class WaveformPainter {
public:
    void draw(QImage& image, const SoundArray& sound, WaveSpan span, AmplitudeBounds bounds, double gridStep,
        std::int32_t sampleRate, const WaveformTexts& texts, const QFont& font);
    // The measurement drag: the two ends as dotted lines and the text near
    // the pointer (x1, y).
    static void drawMeasurement(QImage& image, std::int32_t x0, std::int32_t x1, std::int32_t y, const QString& text,
        const QFont& font);

private:
    void drawTrace(QImage& image, const SoundArray& sound, const WaveformGeometry& geometry, WaveSpan span);
    static void drawTimeGrid(QPainter& painter, const WaveformGeometry& geometry, WaveSpan span,
        std::int32_t sampleRate, std::int32_t height);

    std::vector<QPoint> points_; // grows with the widest panel drawn, then is reused
};

} // namespace tiravel
