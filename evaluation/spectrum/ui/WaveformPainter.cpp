/*
 * Paints the waveform view into a QImage. draw fills the background, lays an amplitude grid, a
 * time grid through drawTimeGrid, the zero line and the two saturation lines, then ends its
 * painter so drawTrace can paint the samples with its own, and reopens it so the title sits above
 * the trace. WaveformGeometry maps sample indices to x and amplitudes to y for each of these
 * steps. drawTrace joins every sample with one polyline when there is at least half a pixel per
 * sample, and otherwise draws one vertical range per pixel column. drawMeasurement stands apart
 * and draws over whatever the image already holds.
 */
#include "WaveformPainter.h"

#include "ScreenColors.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"
#include "evaluation/spectrum/SpectrogramGeometry.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tiravel {

namespace {

constexpr BgrColor kWaveBackground = 0xBFDEFB;
constexpr BgrColor kGridColor = 0xD8D8D8;
// The red saturation lines sit at 90 % of the upper and of the lower axis bound.
constexpr double kSaturationShare = 0.9;
// An amplitude grid that would need more lines than this is left out.
constexpr std::int32_t kMostGridLines = 40;
constexpr std::int32_t kTextX = 10;
constexpr std::int32_t kTitleTop = 2;
constexpr std::int32_t kLabelMargin = 8;   // no grid label closer to the top or bottom edge
constexpr std::int32_t kShortSpanMs = 100; // a live buffer: time lines every 10 ms
constexpr std::int32_t kShortStepMs = 10;

void drawTextTopLeft(QPainter& painter, int x, int top, const QString& text)
{
    painter.drawText(x, top + painter.fontMetrics().ascent(), text);
}

// Clamps the index into 0..kMaxSoundSamples before reading, so an index past either end reads the
// sample at that bound.
double sampleAt(const SoundArray& sound, SampleIndex s)
{
    return sound[static_cast<std::size_t>(std::clamp(s, 0, kMaxSoundSamples))];
}

} // namespace

// Vertical lines at round times of the sound, labelled in seconds.
void WaveformPainter::drawTimeGrid(QPainter& painter, const WaveformGeometry& geometry, WaveSpan span,
    std::int32_t sampleRate, std::int32_t height)
{
    // A sample rate of zero or less draws no time grid, which also avoids dividing by zero.
    if (sampleRate <= 0)
        return;
    const double msPerSample = 1000.0 / sampleRate;
    const std::int32_t durationMs = roundEven(span.length() * msPerSample);
    // Spans under 100 ms get 10 ms lines with three decimals; e.g. 2205 samples at 44100 Hz give
    // 50 ms, so lines fall every 10 ms. Longer spans take their step from timeGridStepMs.
    const std::int32_t step = durationMs < kShortSpanMs ? kShortStepMs : timeGridStepMs(durationMs);
    const int decimals = step < kShortSpanMs ? 3 : 2;
    const double firstMs = span.first * msPerSample;
    // Starts at the first multiple of step at or after the span start: firstMs 23.4 and step 10
    // give ceil(2.34) = 3, so lines at 30, 40, 50 ms up to the span end.
    for (std::int32_t t = static_cast<std::int32_t>(std::ceil(firstMs / step)) * step; t <= firstMs + durationMs;
         t += step) {
        // Each time goes back to a sample index, rounded with roundEven, before the geometry gives
        // its x.
        const std::int32_t x = geometry.x(roundEven(t / msPerSample));
        painter.setPen(toQColor(kGridColor));
        painter.drawLine(x, 0, x, height);
        painter.setPen(toQColor(kColorGrey));
        drawTextTopLeft(painter, x + 2, height - kLabelMargin - 8, QString::fromStdString(fixedText(t / 1000.0, 1, decimals)));
    }
}

void WaveformPainter::draw(QImage& image, const SoundArray& sound, WaveSpan span, AmplitudeBounds bounds,
    double gridStep, std::int32_t sampleRate, const WaveformTexts& texts, const QFont& font)
{
    const std::int32_t width = image.width();
    const std::int32_t height = image.height();
    // The geometry and both grids use the narrowed bounds, not the ones passed in.
    const AmplitudeBounds axis = usableBounds(bounds);
    const WaveformGeometry geometry(span, axis, width, height);
    QPainter painter(&image);
    painter.fillRect(image.rect(), toQColor(kWaveBackground));
    painter.setFont(font);
    if (gridStep > 0 && (axis.upper - axis.lower) / gridStep <= kMostGridLines) {
        // Starts at the first multiple of gridStep at or above the lower bound: lower −1000 with
        // step 300 gives −900, −600, … up to the upper bound; labels within kLabelMargin of the
        // top or bottom edge are skipped.
        for (double a = std::ceil(axis.lower / gridStep) * gridStep; a <= axis.upper; a += gridStep) {
            const std::int32_t y = geometry.y(a);
            painter.setPen(toQColor(kGridColor));
            painter.drawLine(0, y, width, y);
            painter.setPen(toQColor(kColorGrey));
            if (y > kLabelMargin && y < height - kLabelMargin)
                drawTextTopLeft(painter, width - 40, y - 6, QString::fromStdString(fixedText(a, 4, 0)));
        }
    }
    drawTimeGrid(painter, geometry, span, sampleRate, height);
    painter.setPen(toQColor(kColorGrey));
    painter.drawLine(0, geometry.y(0), width, geometry.y(0));
    painter.setPen(toQColor(kColorRed));
    for (double level : {axis.upper * kSaturationShare, axis.lower * kSaturationShare}) {
        const std::int32_t y = geometry.y(level);
        painter.drawLine(0, y, width, y);
        // A positive level puts its label below the line and any other level puts it above, so
        // with an upper bound above zero and a lower one below, both labels sit between the two
        // lines.
        drawTextTopLeft(painter, width / 2, level > 0 ? y + 2 : y - painter.fontMetrics().height() - 1,
            texts.saturation);
    }
    // Qt lets only one painter work on a device at a time, so this painter ends before drawTrace
    // opens its own; begin resets the painter's state, hence the font is set again.
    painter.end();
    drawTrace(image, sound, geometry, span);
    painter.begin(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    drawTextTopLeft(painter, kTextX, kTitleTop, texts.title);
    drawTextTopLeft(painter, kTextX, kTitleTop + painter.fontMetrics().height(), texts.subtitle);
}

// Where several samples share a pixel column the column shows their range,
// so a whole sound draws as fast as one buffer and loses no peak.
void WaveformPainter::drawTrace(QImage& image, const SoundArray& sound, const WaveformGeometry& geometry,
    WaveSpan span)
{
    QPainter painter(&image);
    painter.setPen(Qt::blue);
    // first and last are both included, so a span of 0..99 has 100 samples.
    const std::size_t samples = static_cast<std::size_t>(span.length()) + 1;
    if (geometry.pixelsPerSample() >= 0.5) {
        // points_ only grows, so after the widest span has been drawn no further allocation is
        // needed.
        points_.resize(std::max(points_.size(), samples));
        for (SampleIndex s = span.first; s <= span.last; ++s)
            points_[static_cast<std::size_t>(s - span.first)] = QPoint(geometry.x(s), geometry.y(sampleAt(sound, s)));
        painter.drawPolyline(points_.data(), static_cast<int>(samples));
        return;
    }
    SampleIndex s = span.first;
    std::int32_t previousY = geometry.y(sampleAt(sound, s));
    while (s <= span.last) {
        const std::int32_t x = geometry.x(s);
        double lowest = sampleAt(sound, s);
        double highest = lowest;
        for (; s <= span.last && geometry.x(s) == x; ++s) {
            lowest = std::min(lowest, sampleAt(sound, s));
            highest = std::max(highest, sampleAt(sound, s));
        }
        // Each column also reaches previousY, the last sample of the column before, so
        // neighbouring columns join: a previous end at y 40 and a range of 60..80 draw from 40 to
        // 80.
        const std::int32_t top = std::min(geometry.y(highest), previousY);
        const std::int32_t bottom = std::max(geometry.y(lowest), previousY);
        painter.drawLine(x, top, x, bottom);
        // s − 1 is the last sample of the column just drawn, since the inner loop stopped at the
        // first sample of the next column.
        previousY = geometry.y(sampleAt(sound, s - 1));
    }
}

void WaveformPainter::drawMeasurement(QImage& image, std::int32_t x0, std::int32_t x1, std::int32_t y,
    const QString& text, const QFont& font)
{
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawLine(x0, 0, x0, image.height());
    painter.drawLine(x1, 0, x1, image.height());
    painter.drawLine(x0, y, x1, y);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QRect box = metrics.boundingRect(text).adjusted(-2, -1, 2, 1);
    // The text box goes 4 px right of x1 and 2 px above y, clamped into the image the same way as
    // the syllable-rate box.
    const std::int32_t left = std::clamp(x1 + 4, 0, std::max(0, image.width() - box.width()));
    const std::int32_t top = std::clamp(y - box.height() - 2, 0, std::max(0, image.height() - box.height()));
    painter.fillRect(QRect(left, top, box.width(), box.height()), Qt::white);
    painter.setPen(Qt::black);
    drawTextTopLeft(painter, left + 2, top + 1, text);
}

} // namespace tiravel
