/*
 * Draws each analysed buffer on the live spectrogram and, on the indicator tabs, the live trace of
 * the bottom panel. drawFrame moves the target's column through the frame store, then paints two
 * columns of scrollStep pixels: the first blended with the row stored last, the second from this
 * frame alone. The frame is stored between them, so the next buffer blends with it. Grid labels
 * and legend texts are prepared as QStaticText beforehand and only drawn per buffer; the returned
 * BottomWork tells the caller which bottom views to redraw itself.
 */
#include "LiveSpectrogram.h"

#include "IndicatorCurvePainter.h"
#include "ScreenColors.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"
#include "evaluation/spectrum/LiveIndicators.h"
#include "evaluation/spectrum/SpectrogramGeometry.h"
#include "shell/ui/PaintBox.h"

#include <QPainter>

#include <algorithm>

namespace tiravel {

namespace {

constexpr double kF0MarkBandEnergy = 0.02; // the F0 mark needs this much energy in the F0 band

} // namespace

LiveSpectrogram::LiveSpectrogram(AnalysisState& analysis, SpectrumScreenState& screen)
    : analysis_(analysis)
    , screen_(screen)
    , store_(analysis, screen)
{
    // Zeros until the first frame is copied or smoothed into it.
    current_.fill(0);
}

void LiveSpectrogram::prepareGridLabels(std::int32_t displayMinHz, std::int32_t displayMaxHz, std::int32_t stepHz)
{
    gridStepHz_ = stepHz;
    gridLabelCount_ = 0;
    gridLabelWidth_ = 0;
    // Labels run from one step above the minimum up to the maximum, at most 128; a step of 0 or
    // less yields none. Example: 0..2000 Hz in steps of 500 gives 500, 1000, 1500 and 2000.
    for (std::int32_t f = displayMinHz + stepHz; stepHz > 0 && f <= displayMaxHz && gridLabelCount_ < kMaxGridLabels;
         f += stepHz) {
        QStaticText& label = gridLabels_[gridLabelCount_];
        label.setText(QString::fromStdString(fixedText(f, 4, 0)));
        label.prepare(QTransform(), font_);
        // The widest label plus 2 pixels, later used to widen the area updated to the right of the
        // columns.
        gridLabelWidth_ = std::max(gridLabelWidth_, static_cast<std::int32_t>(label.size().width()) + 2);
        gridLabelHz_[gridLabelCount_++] = f;
    }
}

void LiveSpectrogram::prepareLegend(const std::array<QString, 5>& labels)
{
    for (std::size_t i = 0; i < labels.size(); ++i) {
        legend_[i].setText(labels[i]);
        legend_[i].prepare(QTransform(), font_);
    }
}

LiveSpectrogram::BottomWork LiveSpectrogram::drawFrame(const Frame& frame)
{
    QImage& image = frame.target.image();
    const std::int32_t width = image.width();
    const std::int32_t height = image.height();
    // A reference, so advanceColumn moves the target panel's own position; the top and bottom
    // panels keep separate columns.
    std::int32_t& x = frame.targetIsTop ? screen_.topColumnX : screen_.bottomColumnX;
    wrappedWithGauges_ = store_.advanceColumn(x, width, frame.targetIsTop, frame.tab);
    const std::int32_t x0 = x;
    const std::int32_t x1 = x + screen_.scrollStep;
    const std::int32_t x2 = x + 2 * screen_.scrollStep;

    if (frame.look.formants)
        formantSmoothedRow(analysis_.energyTable[0], current_);
    else
        current_ = analysis_.energyTable[0];
    // Must be read before store_.store below replaces it with this frame.
    const SpectrumRow& previous = store_.previousRow();

    SpectrogramPainter painter(image, frame.look);
    painter.drawLiveColumn(x0, x1, current_, &previous, screen_.colorToDb);
    if (analysis_.bandEnergy > kF0MarkBandEnergy)
        painter.drawF0Mark(x0, x1, analysis_.localF0);
    store_.store(current_);
    painter.drawLiveColumn(x1, x2, current_, nullptr, screen_.colorToDb);
    painter.drawLiveGridLines(x0, x2, gridStepHz_);
    drawGridLabels(image, frame.look, x2);
    // The updated area covers both columns and the grid labels drawn to their right.
    frame.target.update(x0, 0, x2 - x0 + 1 + gridLabelWidth_, height);

    if (frame.tab >= kTabPower)
        drawIndicatorViews(frame, x0, x2);
    return bottomWork(frame, x1);
}

LiveSpectrogram::BottomWork LiveSpectrogram::bottomWork(const Frame& frame, std::int32_t x1) const
{
    BottomWork work;
    if (!frame.targetIsTop)
        return work;
    if (frame.tab == kTabPower)
        work.powerX = x1;
    // bufferCounter thins the redraws: the waveform on every third buffer, the spectrum on every
    // fifth.
    work.waveform = frame.tab == kTabTime && analysis_.bufferCounter % 3 == 0;
    work.spectrum = frame.tab == kTabFrequency && analysis_.bufferCounter % 5 == 0;
    return work;
}

void LiveSpectrogram::drawGridLabels(QImage& image, const SpectrogramLook& look, std::int32_t x2)
{
    const std::int32_t height = image.height();
    const double pixelsPerHz = look.axes.livePixelsPerHz();
    QPainter painter(&image);
    painter.setFont(font_);
    painter.setPen(toQColor(kColorGridText));
    const QColor brush = toQColor(kColorBlueBackground);
    for (std::size_t i = 0; i < gridLabelCount_; ++i) {
        const QStaticText& label = gridLabels_[i];
        // Rows count up from the bottom: a label's top sits 5 pixels above its frequency's row,
        // over a filled background so it stays readable on the columns.
        const std::int32_t y = height - roundEven(gridLabelHz_[i] * pixelsPerHz);
        const QPointF topLeft(x2 + 1, y - 5);
        painter.fillRect(QRectF(topLeft, label.size()), brush);
        painter.drawStaticText(topLeft, label);
    }
}

void LiveSpectrogram::drawIndicatorViews(const Frame& frame, std::int32_t x0, std::int32_t x2)
{
    const bool curve = isIndicatorCurveTab(frame.tab);
    QImage& bottom = frame.bottom.image();
    // On curve tabs the band is cleared first; updateLiveIndicators runs on every indicator tab,
    // even those that draw no curve.
    if (curve)
        IndicatorCurvePainter::clearBand(bottom, x0, x2);
    const LiveIndicatorResult result = updateLiveIndicators(analysis_, screen_, frame.tab);
    if (!curve)
        return;
    QPainter painter(&bottom);
    painter.setFont(font_);
    if (!result.silent)
        IndicatorCurvePainter::drawTracePoint(painter, bottom.height(), x0, result.traceValue, screen_);
    IndicatorCurvePainter::drawLiveLegend(painter, bottom.width(), bottom.height(), legend_);
    frame.bottom.update();
}

} // namespace tiravel
