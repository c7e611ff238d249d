/*
 * Draws a spectrogram panel into a QImage with the colours and axes of a SpectrogramLook. Live
 * columns, stored frames and the background are written directly into the image's scanlines
 * through fillSpan. The frequency and time grids and their labels go through a QPainter that the
 * caller supplies. The painter keeps references to the image and the look, so both must outlive
 * it. Its width and height are read once at construction, so the image must keep its size while
 * the painter is in use.
 */
#include "SpectrogramPainter.h"

#include "ScreenColors.h"
#include "analysis/PeakTools.h"
#include "analysis/Spectrum.h"
#include "core/NumberFormat.h"
#include "evaluation/spectrum/SpectrogramGeometry.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>

namespace tiravel {

namespace {

// Stored bins at or below this magnitude are not drawn, so they keep whatever the image already
// holds; calling clear first gives them the level-zero background.
constexpr double kStoredFloor = 0.0002;   // quieter stored bins are left in the background
constexpr std::int32_t kMarkerWidth = 2;
// Entry m colours the marker of markerFrames[m], so the first frame named is black, the second
// green and the third red.
constexpr BgrColor kMarkerColors[3] = {kColorBlack, kColorGreen, kColorRed};
constexpr int kPaletteHeight = 150;
constexpr int kPaletteWidth = 30;

// QPainter::drawText takes a baseline, so adding the font's ascent makes `top` the upper edge of
// the text.
void drawTextTopLeft(QPainter& painter, int x, int top, const QString& text)
{
    painter.drawText(x, top + painter.fontMetrics().ascent(), text);
}

} // namespace

// Only references are kept: drawing reads the look and writes the image as they are at the time of
// each call.
SpectrogramPainter::SpectrogramPainter(QImage& image, const SpectrogramLook& look)
    : image_(image)
    , look_(look)
    , width_(image.width())
    , height_(image.height())
{
}

// The span [x0, x1) x [yTop, yBottom), at least one row high, clipped to
// the image.
void SpectrogramPainter::fillSpan(std::int32_t x0, std::int32_t x1, std::int32_t yTop, std::int32_t yBottom, QRgb rgb)
{
    // The span is forced to be at least one row high, then clipped on every side. For example, x0
    // = -3 and x1 = 5 on a 4-pixel-wide image fill columns 0..3, and an empty or fully outside
    // span returns without drawing.
    yBottom = std::max(yBottom, yTop + 1);
    const std::int32_t left = std::max(x0, 0);
    const std::int32_t right = std::min(x1, width_);
    const std::int32_t top = std::max(yTop, 0);
    const std::int32_t bottom = std::min(yBottom, height_);
    if (left >= right || top >= bottom)
        return;
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (std::int32_t y = top; y < bottom; ++y) {
        // Each scanline is filled as QRgb words, so the image must hold 32 bits per pixel.
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(line + left, line + right, rgb);
    }
}

void SpectrogramPainter::drawLiveColumn(std::int32_t x0, std::int32_t x1, const SpectrumRow& current,
    const SpectrumRow* previous, ColorToDbTable& colorToDb)
{
    // Bin k lies between rows round(H - (k + 1) ppb) and round(H - k ppb). With H = 200 and ppb =
    // 1, bin 1 fills only row 198. Once the upper edge goes negative, every higher bin is above
    // the panel, so the loop stops.
    const double pixelsPerBin = look_.axes.livePixelsPerBin();
    for (std::int32_t k = 1; k <= kSpectrumBins - 1; ++k) {
        const std::int32_t yk1 = roundEven(height_ - (k + 1) * pixelsPerBin);
        if (yk1 < 0)
            break;
        const std::int32_t yk = roundEven(height_ - k * pixelsPerBin);
        const auto bin = static_cast<std::size_t>(k);
        const double v = previous != nullptr ? (current[bin] + (*previous)[bin]) / 2 : current[bin];
        // The colour is chosen at the bin's lower row, because the level-zero colour can change
        // with the row when formant zones are shown.
        const BgrColor color = look_.colorOf(v, yk);
        fillSpan(x0, x1, yk1, yk, toRgb(color));
        // The table is indexed by colour. A later bin drawn in the same colour overwrites the
        // entry with its own rounded dB.
        colorToDb[colorToDbIndex(color)] = roundEven(toDecibel(v));
    }
}

void SpectrogramPainter::drawF0Mark(std::int32_t x0, std::int32_t x1, double f0Hz)
{
    // The mark covers five rows, y - 2 .. y + 2. With H = 400, 0.1 px/Hz and f0Hz = 200, y = 380
    // and rows 378..382 turn black.
    const std::int32_t y = height_ - roundEven(f0Hz * look_.axes.livePixelsPerHz());
    fillSpan(x0, x1, y - 2, y + 3, toRgb(kColorBlack));
}

void SpectrogramPainter::drawLiveGridLines(std::int32_t x0, std::int32_t x2, std::int32_t stepHz)
{
    const double pixelsPerHz = look_.axes.livePixelsPerHz();
    const QRgb grey = toRgb(kColorGrey);
    // Lines start one step above displayMinHz. The stepHz > 0 test keeps a zero or negative step
    // from looping. With a range of 0..5000 and a step of 1000, lines fall at 1000 to 5000.
    for (std::int32_t f = look_.axes.displayMinHz + stepHz; stepHz > 0 && f <= look_.axes.displayMaxHz; f += stepHz)
        {
        const std::int32_t y = height_ - roundEven(f * pixelsPerHz);
        fillSpan(x0, x2, y, y + 1, grey);
    }
}

void SpectrogramPainter::clear()
{
    // The background is filled row by row because the level-zero colour depends on the row.
    for (std::int32_t y = 0; y < height_; ++y)
        fillSpan(0, width_, y, y + 1, toRgb(look_.levelZero(y)));
}

void SpectrogramPainter::drawStoredFrames(const AnalysisState& state, const FixedArray<std::int32_t, 3>& markerFrames)
{
    // Rows of the bin limits: bin j spans rows[j + 1] .. rows[j].
    std::array<std::int32_t, kSpectrumBins> rows {};
    for (std::int32_t j = 1; j < kSpectrumBins; ++j)
        rows[static_cast<std::size_t>(j)] = look_.axes.rowOfHz(j * state.binWidth);
    // The count is clamped to 0..kMaxFrames + 1. max(1, …) prevents division by zero when there
    // are no frames. With 800 columns and 400 frames, frame i covers [2i, 2i + 2).
    const std::int32_t frameCount = std::clamp(state.energyFrameCount, 0, kMaxFrames + 1);
    const double pixelsPerFrame = static_cast<double>(width_) / std::max(1, frameCount);
    SpectrumRow smoothed;
    for (std::int32_t i = 0; i < frameCount; ++i) {
        const std::int32_t xa = roundEven(i * pixelsPerFrame);
        const std::int32_t xb = roundEven((i + 1) * pixelsPerFrame);
        const auto& row = state.energyTable[static_cast<std::size_t>(i)];
        if (look_.formants)
            formantSmoothedRow(row, smoothed);
        const SpectrumRow& values = look_.formants ? smoothed : row;
        // The loop stops at kSpectrumBins - 2 so that rows[j + 1] stays inside the array. A lower
        // edge at or above row 0 means this bin and all higher ones are off the top.
        for (std::size_t j = 1; j <= kSpectrumBins - 2; ++j) {
            const std::int32_t yj = rows[j];
            if (yj <= 0)
                break;
            const double v = values[j];
            if (v > kStoredFloor)
                fillSpan(xa, xb, std::max(rows[j + 1], 0), yj, toRgb(look_.colorOf(v, yj)));
        }
        // Markers are drawn after the frame's bins so they lie on top of them. Frame 0 never gets
        // a marker.
        for (std::size_t m = 0; m < 3; ++m)
            if (i > 0 && i == markerFrames[m])
                fillSpan(xa, xa + kMarkerWidth, 0, height_, toRgb(kMarkerColors[m]));
    }
}

void SpectrogramPainter::drawFrequencyGrid(QPainter& painter, std::int32_t stepHz) const
{
    const bool blueBackground = !look_.whiteBackground;
    for (std::int32_t f = look_.axes.displayMinHz + stepHz; stepHz > 0 && f <= look_.axes.displayMaxHz; f += stepHz) {
        const std::int32_t y = look_.axes.rowOfHz(f);
        painter.setPen(toQColor(kColorGrey));
        painter.drawLine(0, y, width_, y);
        painter.setPen(toQColor(blueBackground ? kColorYellow : kColorGrey));
        drawTextTopLeft(painter, 0, y - 5, QString::number(f));
    }
}

void SpectrogramPainter::drawTimeGrid(QPainter& painter, std::int32_t durationMs) const
{
    const std::int32_t step = timeGridStepMs(durationMs);
    const double pixelsPerMs = static_cast<double>(width_) / std::max(1, durationMs);
    // A step of 500 ms or more labels seconds with one decimal, and a smaller step uses two. Each
    // label sits 2 pixels right of its line, one font height plus one pixel above the bottom edge.
    const int decimals = step >= 500 ? 1 : 2;
    for (std::int32_t t = step; t <= durationMs; t += step) {
        const std::int32_t x = roundEven(t * pixelsPerMs);
        painter.setPen(toQColor(kColorGrey));
        painter.drawLine(x, 0, x, height_);
        painter.setPen(toQColor(look_.whiteBackground ? kColorGrey : kColorYellow));
        const QString label = QString::fromStdString(fixedText(t / 1000.0, 3, decimals));
        drawTextTopLeft(painter, x + 2, height_ - painter.fontMetrics().height() - 1, label);
    }
}

void SpectrogramPainter::drawPalette(QImage& image, bool whiteBackground, FixedArray<BgrColor, 101>& paletteColors)
{
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::white);
    // Bands are about 1.5 rows each, starting at row 150 for level 0. Band i's top is band i + 1's
    // bottom, so consecutive bands leave no gap. paletteColors[i] receives level i's colour.
    for (int i = 0; i <= 100; ++i) {
        const BgrColor color = paletteColor(whiteBackground, i);
        const int top = kPaletteHeight - roundEven((i + 1) * 1.5);
        const int bottom = kPaletteHeight - roundEven(i * 1.5);
        painter.fillRect(QRect(0, top, kPaletteWidth, bottom - top), toQColor(color));
        paletteColors[static_cast<std::size_t>(i)] = color;
    }
}

} // namespace tiravel
