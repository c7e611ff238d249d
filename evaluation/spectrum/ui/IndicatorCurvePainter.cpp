/*
 * Paints the bottom panel's indicator curves with Qt on a log scale whose middle row is the
 * threshold 1. drawCurve draws a whole analysed sound in one pass, with the legend and time axis,
 * and returns the curve's average. clearBand, drawTracePoint and drawLiveLegend build the live
 * trace column by column and keep the joining state in SpectrumScreenState between calls.
 */
#include "IndicatorCurvePainter.h"

#include "ScreenColors.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"
#include "evaluation/spectrum/SpectrogramGeometry.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace tiravel {

namespace {

const QColor kTraceLineColor(64, 64, 64);
constexpr int kMinimumJoinX = 11; // a live point this close to the left edge starts a new trace

void drawTextTopLeft(QPainter& painter, int x, int top, const QString& text)
{
    painter.drawText(x, top + painter.fontMetrics().ascent(), text);
}

// Legend texts sit on their line with the panel's colour behind them.
void drawLegendText(QPainter& painter, int x, int top, const QString& text)
{
    // The fill is two pixels wider than the text and one font height tall, so the grey legend line
    // does not run through the label.
    const QRect box = painter.fontMetrics().boundingRect(text);
    painter.fillRect(QRect(x, top, box.width() + 2, painter.fontMetrics().height()), toQColor(kColorIndicatorBand));
    drawTextTopLeft(painter, x, top, text);
}

QString legendValue(double v)
{
    return QString::fromStdString(fixedText(v, 4, 2));
}

} // namespace

void IndicatorCurvePainter::drawLegendLines(QPainter& painter, std::int32_t width, std::int32_t height)
{
    // Rows are computed from half the height, the row that indicatorTraceRow is given as the
    // middle of the scale.
    const std::int32_t half = height / 2;
    painter.setPen(toQColor(kColorGrey));
    for (double v : kIndicatorLegendValues) {
        const std::int32_t y = indicatorTraceRow(v, half);
        painter.drawLine(0, y, width, y);
    }
}

double IndicatorCurvePainter::drawCurve(QImage& image, const AnalysisState& state, IndicatorCurve curve,
    const IndicatorCurveTexts& texts)
{
    const std::int32_t width = image.width();
    const std::int32_t height = image.height();
    const std::int32_t half = height / 2;
    // At least 1, so the x computation never divides by zero.
    const std::int32_t frames = std::max(1, state.energyFrameCount);
    // The last f0SmoothCount + 5 frames are left off the curve; with too few frames last is
    // negative and no point is drawn.
    const std::int32_t last = state.energyFrameCount - state.f0SmoothCount - 5;
    QPainter painter(&image);
    painter.fillRect(image.rect(), toQColor(kColorIndicatorBand));
    drawLegendLines(painter, width, height);

    double sum = 0;
    bool joined = false;
    QPoint previous;
    for (std::int32_t w = 0; w <= last; ++w) {
        const double v = indicatorCurveValue(state, curve, w);
        const std::int32_t y = v > 0 ? indicatorTraceRow(v, half) : 0;
        // A non-positive value, or one above the panel, breaks the line, so the next point starts
        // a new segment.
        if (v <= 0 || y < 1) {
            joined = false;
            // Such values still count towards the sum used for the average.
            sum += v;
            continue;
        }
        sum += v;
        // Example: frame 50 on an 800-pixel panel with 400 frames lands at x 100.
        const QPoint point(roundEven(static_cast<double>(w) * width / frames), y);
        painter.fillRect(QRect(point.x() - 2, y - 2, 4, 4), toQColor(indicatorColor(v)));
        if (joined) {
            painter.setPen(kTraceLineColor);
            painter.drawLine(previous, point);
        }
        previous = point;
        // A point at frame 0 is never joined to the point after it.
        joined = w > 0;
    }
    // Gives 1.0 when last is below 1, so a short sound never divides by zero.
    const double average = last < 1 ? 1.0 : sum / last;

    // Legends are drawn after the curve so their labels stay on top of it.
    for (std::size_t i = 0; i < 5; ++i) {
        const double v = kIndicatorLegendValues[i];
        painter.setPen(toQColor(kIndicatorLegendColors[i]));
        drawLegendText(painter, 0, indicatorTraceRow(v, half) - 5, legendValue(v) + texts.legend[i]);
    }
    painter.setPen(Qt::black);
    drawTextTopLeft(painter, width - 100, 20, texts.averagePrefix + QString::fromStdString(fixedText(average, 4, 2)));
    drawTimeAxis(painter, state, width, height, texts.secondsCaption);
    return average;
}

void IndicatorCurvePainter::drawTimeAxis(QPainter& painter, const AnalysisState& state, std::int32_t width,
    std::int32_t height, const QString& secondsCaption)
{
    // Example: 88200 samples at 44100 Hz give 2000 ms.
    const std::int32_t durationMs = roundEven(static_cast<double>(state.soundLength) * 1000 / state.sampleRate);
    const std::int32_t step = timeGridStepMs(durationMs);
    const double pixelsPerMs = static_cast<double>(width) / std::max(1, durationMs);
    // Grid lines start at one step, so there is none at time 0; the labels are in seconds with one
    // decimal.
    for (std::int32_t t = step; t <= durationMs; t += step) {
        const std::int32_t x = roundEven(t * pixelsPerMs);
        painter.setPen(toQColor(kColorGrey));
        painter.drawLine(x, 0, x, height);
        painter.setPen(Qt::black);
        drawTextTopLeft(painter, x, height - 12, QString::fromStdString(fixedText(t / 1000.0, 3, 1)));
    }
    drawTextTopLeft(painter, width - 25, height - 12, secondsCaption);
}

void IndicatorCurvePainter::clearBand(QImage& image, std::int32_t x0, std::int32_t x2)
{
    // Clamps the band to the image; an empty or inverted band paints nothing.
    const std::int32_t left = std::max(x0, 0);
    const std::int32_t right = std::min(x2, image.width());
    const QRgb band = toRgb(kColorIndicatorBand);
    for (std::int32_t y = 0; y < image.height() && left < right; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line + left, line + right, band);
    }
}

void IndicatorCurvePainter::drawTracePoint(QPainter& painter, std::int32_t height, std::int32_t x0, double value,
    SpectrumScreenState& screen)
{
    const std::int32_t y = value > 0 ? indicatorTraceRow(value, height / 2) : 0;
    // A non-positive value, or one whose row is above the panel, draws nothing and breaks the
    // trace.
    if (y < 1) {
        screen.traceContinues = false;
        return;
    }
    painter.fillRect(QRect(x0 - 3, y - 3, 6, 6), toQColor(indicatorColor(value)));
    if (screen.traceContinues) {
        painter.setPen(kTraceLineColor);
        painter.drawLine(screen.previousTracePoint.x, screen.previousTracePoint.y, x0, y);
    }
    screen.previousTracePoint = {x0, y};
    // Near the left edge the live trace has just wrapped, so the next point does not join back to
    // the far right.
    screen.traceContinues = x0 >= kMinimumJoinX;
}

void IndicatorCurvePainter::drawLiveLegend(QPainter& painter, std::int32_t width, std::int32_t height,
    const std::array<QStaticText, 5>& labels)
{
    drawLegendLines(painter, width, height);
    const std::int32_t half = height / 2;
    for (std::size_t i = 0; i < 5; ++i) {
        painter.setPen(toQColor(kIndicatorLegendColors[i]));
        const std::int32_t top = indicatorTraceRow(kIndicatorLegendValues[i], half) - 5;
        // The label background is filled first, so the legend line does not show through the text.
        painter.fillRect(QRectF(QPointF(0, top), labels[i].size()), toQColor(kColorIndicatorBand));
        painter.drawStaticText(0, top, labels[i]);
    }
}

} // namespace tiravel
