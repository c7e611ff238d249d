/*
 * Paints the power view into a QImage, and the subharmonic band along its top rows. A full redraw
 * runs drawStoredFrames: drawBackground lays the flat fill and the level bands, each stored frame
 * adds its two bands, its total-level line and its voiced mark, and drawLabels goes last.
 * drawLiveColumn paints one frame over whatever is already there. Each step opens its own QPainter
 * on the image, so one painter must end before the next begins.
 */
#include "PowerViewPainter.h"

#include "ScreenColors.h"
#include "core/Rounding.h"
#include "evaluation/spectrum/PowerView.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace tiravel {

namespace {

constexpr BgrColor kPowerBackground = 0xBFDEFB;
constexpr BgrColor kLowBandColor = 0x808080;
constexpr BgrColor kHighBandColor = 0xE0E0E0;
constexpr BgrColor kLabelColor = 0xC0C0C0;
constexpr BgrColor kSubharmonicBand = 0xC0DCC0;
// Height in dB of each coloured band; for an axis of 30 to 120 dB the loop in drawBackground
// paints bands starting at 30, 39, …, 111, ten in all.
constexpr double kBandStepDb = 9;
constexpr std::array<double, 6> kLevelLabelsDb {35, 50, 65, 80, 95, 110};
constexpr std::int32_t kLabelX = 11;
constexpr std::int32_t kTitleY = 10;
constexpr std::int32_t kColumnHalfWidth = 2;
constexpr std::int32_t kVoicedMark = 4;
constexpr std::int32_t kSubharmonicBandHeight = 50;
constexpr std::int32_t kSubharmonicCentre = 25;

void drawTextTopLeft(QPainter& painter, int x, int top, const QString& text)
{
    // QPainter::drawText takes the baseline, so adding the font's ascent puts the text's top at
    // top.
    painter.drawText(x, top + painter.fontMetrics().ascent(), text);
}

// Light text with a dark shadow, readable on the pale bands as on the dark ones.
void drawShadowedText(QPainter& painter, int x, int top, const QString& text, BgrColor color)
{
    // The translucent black shadow goes first, one pixel down and right, so the coloured text
    // painted after it lies over it.
    painter.setPen(QColor(0, 0, 0, 140));
    drawTextTopLeft(painter, x + 1, top + 1, text);
    painter.setPen(toQColor(color));
    drawTextTopLeft(painter, x, top, text);
}

// The two bands of one frame between x0 and x1: low band from its level to
// the bottom, the rest up to the total level.
void fillFrame(QPainter& painter, std::int32_t x0, std::int32_t x1, std::int32_t height, const FramePower& power,
    BgrColor low, BgrColor high)
{
    const std::int32_t lowY = powerRow(power.lowDb, height);
    const std::int32_t totalY = powerRow(power.totalDb, height);
    // A QRect built from two points includes both corners, so the low band covers rows lowY
    // through height - 1.
    painter.fillRect(QRect(QPoint(x0, lowY), QPoint(x1, height - 1)), toQColor(low));
    // The high band is painted only when the total row lies above the low row, at a smaller y;
    // otherwise the frame shows the low band alone.
    if (totalY < lowY)
        painter.fillRect(QRect(QPoint(x0, totalY), QPoint(x1, lowY - 1)), toQColor(high));
}

void drawVoicedMark(QPainter& painter, std::int32_t x, std::int32_t height, const FramePower& power)
{
    const std::int32_t y = powerRow(power.totalDb, height);
    painter.fillRect(QRect(x - kVoicedMark / 2, y - kVoicedMark / 2, kVoicedMark, kVoicedMark), Qt::black);
}

} // namespace

void PowerViewPainter::drawBackground(QImage& image)
{
    const std::int32_t width = image.width();
    const std::int32_t height = image.height();
    QPainter painter(&image);
    painter.fillRect(image.rect(), toQColor(kPowerBackground));
    for (double level = kPowerAxisBottomDb; level < kPowerAxisTopDb; level += kBandStepDb) {
        const std::int32_t bottom = powerRow(level, height);
        const std::int32_t top = powerRow(level + kBandStepDb, height);
        // The palette index is the band's offset from the axis bottom: 0, 9, 18 and so on.
        const BgrColor color = darkPaletteColor(roundEven(level - kPowerAxisBottomDb));
        // Each band also covers its bottom row, which is the next band's top; the next, higher
        // band is painted afterwards and takes that shared row.
        painter.fillRect(QRect(0, top, width, bottom - top + 1), toQColor(color));
    }
}

// The reference labels and the title stay above the frames.
void PowerViewPainter::drawLabels(QImage& image, const PowerViewTexts& texts, const QFont& font)
{
    const std::int32_t height = image.height();
    QPainter painter(&image);
    painter.setFont(font);
    for (std::size_t i = 0; i < kLevelLabelsDb.size(); ++i)
        drawShadowedText(painter, kLabelX, powerRow(kLevelLabelsDb[i], height), texts.levels[i], kLabelColor);
    drawShadowedText(painter, kLabelX, kTitleY, texts.title, kColorWhite);
}

void PowerViewPainter::drawStoredFrames(QImage& image, const AnalysisState& state, const PowerViewTexts& texts,
    const QFont& font)
{
    drawBackground(image);
    const std::int32_t width = image.width();
    const std::int32_t height = image.height();
    // A negative count draws nothing, and a count over kMaxFrames is cut down to it.
    const std::int32_t frames = std::clamp(state.energyFrameCount, 0, kMaxFrames);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    std::optional<FramePower> previous;
    std::int32_t previousX = 0;
    for (FrameIndex f = 0; f < frames; ++f) {
        const std::int32_t x = powerFrameX(f, width, frames);
        const std::optional<FramePower> power = framePower(state, f);
        // Frame 0 has no left neighbour, so it gets no bands; from frame 1 on, each frame fills
        // from the previous frame's x to its own.
        if (power && f > 0) {
            fillFrame(painter, previousX, x, height, *power, kLowBandColor, kHighBandColor);
            // The total-level line joins two consecutive frames only when both have a power; a
            // frame without one breaks the line.
            if (previous)
                painter.drawLine(previousX, powerRow(previous->totalDb, height), x, powerRow(power->totalDb, height));
        }
        if (power && state.frameEnergy[static_cast<std::size_t>(f)] != 0)
            drawVoicedMark(painter, x, height, *power);
        // previousX moves on even past a frame with no power, so the next frame's bands start at
        // the skipped frame's x.
        previous = power;
        previousX = x;
    }
    // Ends this painter before drawLabels opens another one on the same image.
    painter.end();
    drawLabels(image, texts, font);
}

void PowerViewPainter::drawLiveColumn(QImage& image, const AnalysisState& state, std::int32_t x, bool alternate)
{
    // The live frame is frame 0 of the state; nothing is drawn when it has no power.
    const std::optional<FramePower> power = framePower(state, 0);
    if (!power)
        return;
    const std::int32_t height = image.height();
    QPainter painter(&image);
    fillFrame(painter, x - kColumnHalfWidth, x + kColumnHalfWidth - 1, height, *power,
        alternate ? kPowerBackground : kLowBandColor, alternate ? kColorYellow : kHighBandColor);
    if (liveFrameVoiced(state))
        drawVoicedMark(painter, x, height, *power);
}

void PowerViewPainter::drawSubharmonics(QImage& image, const AnalysisState& state, const QString& label,
    const QFont& font)
{
    const std::int32_t width = image.width();
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, width, kSubharmonicBandHeight), toQColor(kSubharmonicBand));
    painter.setPen(toQColor(kLabelColor));
    painter.drawLine(0, kSubharmonicCentre, width, kSubharmonicCentre);
    painter.setPen(toQColor(kColorGrey));
    // This grey line sits on row 50, just below the filled rows 0 to 49.
    painter.drawLine(0, kSubharmonicBandHeight, width, kSubharmonicBandHeight);
    for (FrameIndex i = 1; i <= std::min(state.energyFrameCount, kMaxFrames); ++i) {
        const std::optional<SubharmonicMark> mark = subharmonicMark(state, i, width);
        if (!mark)
            continue;
        const std::int32_t r = mark->radius;
        // A red square of side 2r + 1, with a yellow one inside it that is one pixel smaller on
        // each side, leaves a red outline; radius 3 gives a 7-pixel square with a 5-pixel core.
        painter.fillRect(QRect(QPoint(mark->x - r, kSubharmonicCentre - r), QPoint(mark->x + r, kSubharmonicCentre + r)),
            toQColor(kColorRed));
        painter.fillRect(QRect(QPoint(mark->x - r + 1, kSubharmonicCentre - r + 1),
                             QPoint(mark->x + r - 1, kSubharmonicCentre + r - 1)),
            toQColor(kColorYellow));
    }
    painter.setFont(font);
    painter.setPen(toQColor(kColorRed));
    drawTextTopLeft(painter, 0, 2, label);
}

} // namespace tiravel
