/*
 * Paints the phase portrait box in one of its views: the portrait with its circles, the siren
 * keyboard, or the contour spectrum of a sung vowel or a syllable repetition. draw picks by mode
 * either a clean empty portrait or a rated or selected span; drawPortrait then has the
 * PhasePortrait member plot the span and paints the background, the time-order joins, the points
 * band by band straight into the pixels, and lastly the axes and title or the contour curve. The
 * member keeps the points, the band ordering and the contour spectrum between these steps, so
 * plotSpan must run before anything reads them.
 */
#include "PhasePortraitPainter.h"

#include "ScreenColors.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace tiravel {

namespace {

constexpr BgrColor kColorCircleGreen = 0x00FF00;
constexpr BgrColor kColorJoin = 0xE0E0E0;
constexpr BgrColor kColorTitleBand = 0xC0DCC0;
constexpr BgrColor kColorLightGrey = 0xE0E0E0;
constexpr BgrColor kColorDarkGrey = 0x404040;
constexpr BgrColor kColorOutsideBlackKey = 0xA0A0A0;

// A point's disc covers rows -3 to +3 around its centre, which is why kDiscHalfWidth has seven
// entries.
constexpr int kHalfPoint = 3;         // points are 6 x 6 pixels
constexpr int kTitleBandHeight = 22;
constexpr int kTitlePointSize = 12;
constexpr int kMeanLabelTop = 40;

// The siren keyboard: its top and height above the range text at the bottom.
constexpr int kKeyboardBottomGap = 28;
constexpr int kKeyboardHeight = 46;
constexpr int kNotesPerOctave = 7;

// Contour spectra: singing spans 0..15 Hz across the box, a repetition bins
// 0..250; curves sit 25 pixels above the bottom.
constexpr double kSingingTopHz = 15;
constexpr double kRepetitionBins = 250;
constexpr int kContourBaseline = 25;
constexpr int kHertzStripHeight = 20;
constexpr int kContourBands = 10;
constexpr int kNormalLevel = 40;
constexpr int kLevelStep = 3;
constexpr double kSlowVibratoHz = 4.5;
constexpr double kFastVibratoHz = 7;
constexpr double kRepetitionFloor = 0.0005;

// Half-widths of the rows of a point's disc, from 3 pixels above its centre
// to 3 below: the 6 x 6 ellipse of a point.
constexpr std::array<int, 2 * kHalfPoint + 1> kDiscHalfWidth {1, 2, 3, 3, 3, 2, 1};

// A point written straight into the box's pixels, clipped at its edges: a
// thousand of them take a fraction of a millisecond.
void stampPoint(QImage& image, const PortraitPoint& p)
{
    // The pixels are written through scanLine as QRgb, so the image must use a 32-bit pixel
    // format.
    const QRgb color = toRgb(portraitBandColor(p.band));
    for (int dy = -kHalfPoint; dy <= kHalfPoint; ++dy) {
        const int row = p.y + dy;
        if (row < 0 || row >= image.height())
            continue;
        const int half = kDiscHalfWidth[static_cast<std::size_t>(dy + kHalfPoint)];
        // Columns are clipped to the image; the max in the fill keeps the range empty for a point
        // wholly off an edge. Example: x = -10 gives from 0 and to -7, so nothing is filled.
        const int from = std::max(0, p.x - half);
        const int to = std::min(image.width() - 1, p.x + half);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        std::fill(line + from, line + std::max(from, to + 1), color);
    }
}

void drawTextTopLeft(QPainter& painter, int x, int top, const QString& text)
{
    painter.drawText(x, top + painter.fontMetrics().ascent(), text);
}

// The sound kind passed to plotSpan; the plain portrait view falls through to the ordinary kind.
std::uint8_t kindOf(PortraitView view)
{
    switch (view) {
    case PortraitView::Siren: return kSoundSiren;
    case PortraitView::Singing: return kSoundSinging;
    case PortraitView::Repetition: return kSoundRepetition;
    case PortraitView::Portrait: break;
    }
    return kSoundOrdinary;
}

QString hertzLabel(double hz)
{
    return QString::fromStdString(fixedText(hz, 3, 1)) + QStringLiteral("Hz");
}

ContourScale contourScale(
    PortraitView view, const AnalysisState& analysis, double meanF0, double scale, int width, int boxHeight)
{
    ContourScale s;
    s.hzPerBin = contourHzPerBin(analysis);
    s.baseline = boxHeight - kContourBaseline;
    if (view == PortraitView::Singing) {
        // The singing view spreads 0..15 Hz over the width: with width 300 and 0.5 Hz per bin,
        // each bin is 10 pixels wide.
        s.pixelsPerBin = s.hzPerBin * width / kSingingTopHz;
        // The gain falls with the mean F0 above 50 Hz: box 200, scale 1 and F0 200 Hz give 6400;
        // at 50 Hz or below it is 40 times the box height times the scale.
        s.gain = meanF0 > 50 ? boxHeight * 6400.0 * scale / meanF0 : 40.0 * boxHeight * scale;
    } else {
        // The repetition view spreads bins 0..250 over the width, at a gain of 1000 times the box
        // height times the scale.
        s.pixelsPerBin = width / kRepetitionBins;
        s.gain = 1000.0 * boxHeight * scale;
    }
    return s;
}

// Slow vibrato to 4.5 Hz and fast beyond 7 Hz get warmer colours the
// further they are from the normal 4.5..7 Hz band.
void drawSingingBackground(QPainter& painter, int width, int height)
{
    const double pixelsPerHz = width / kSingingTopHz;
    const auto column = [&](double fromHz, double toHz, int level) {
        const int x0 = roundEven(fromHz * pixelsPerHz);
        const int x1 = roundEven(toHz * pixelsPerHz);
        painter.fillRect(QRect(x0, 0, std::max(1, x1 - x0), height), toQColor(indicatorPaletteColor(level)));
    };
    // The slow band 0..4.5 Hz is split into ten 0.45 Hz columns with levels 67 down to 40, the
    // fast band 7..15 Hz into ten 0.8 Hz columns with levels 43 up to 70; the max of 1 keeps each
    // column at least one pixel wide.
    const double slowStep = kSlowVibratoHz / kContourBands;
    const double fastStep = (kSingingTopHz - kFastVibratoHz) / kContourBands;
    for (int w = 1; w <= kContourBands; ++w) {
        column((w - 1) * slowStep, w * slowStep, 70 - kLevelStep * w);
        column(kFastVibratoHz + (w - 1) * fastStep, kFastVibratoHz + w * fastStep, kNormalLevel + kLevelStep * w);
    }
    // Painted after the loop, the normal band is the last colour laid between 4.5 and 7 Hz.
    column(kSlowVibratoHz, kFastVibratoHz, kNormalLevel);
    painter.fillRect(QRect(0, height - kHertzStripHeight, width, kHertzStripHeight), toQColor(kColorLightGrey));
    painter.setPen(Qt::black);
    // Labels 1.0 to 15.0 are centred on ticks 2 pixels tall at the top of the grey strip.
    for (int hz = 1; hz <= static_cast<int>(kSingingTopHz); ++hz) {
        const QString label = QString::number(hz) + QStringLiteral(".0");
        const int labelWidth = painter.fontMetrics().horizontalAdvance(label);
        const int x = roundEven(hz * pixelsPerHz) - labelWidth / 2;
        // The last label is left out where it would not fit whole.
        if (x + labelWidth < width)
            drawTextTopLeft(painter, x, height - kHertzStripHeight + 2, label);
        painter.drawLine(roundEven(hz * pixelsPerHz), height - kHertzStripHeight, roundEven(hz * pixelsPerHz),
            height - kHertzStripHeight + 2);
    }
}

// A regular rhythm shows above the floor line; below it ten bands warm up
// towards the bottom.
void drawRepetitionBackground(QPainter& painter, int width, int height, int boxHeight, const ContourScale& scale)
{
    // The floor sits 0.0005 times the gain above the box bottom, clamped into the image: a gain of
    // 198000 in a 198-pixel box puts it at row 99.
    const int floorY = std::clamp(boxHeight - roundEven(kRepetitionFloor * scale.gain), 0, height);
    painter.fillRect(QRect(0, 0, width, floorY), toQColor(indicatorPaletteColor(kNormalLevel)));
    const double bandHeight = static_cast<double>(height - floorY) / kContourBands;
    for (int w = 1; w <= kContourBands; ++w) {
        const int y0 = floorY + roundEven((w - 1) * bandHeight);
        const int y1 = floorY + roundEven(w * bandHeight);
        painter.fillRect(QRect(0, y0, width, std::max(1, y1 - y0)),
            toQColor(indicatorPaletteColor(kNormalLevel + kLevelStep * w)));
    }
}

} // namespace

void PhasePortraitPainter::draw(QImage& image, std::int32_t mode, const PortraitInputs& in)
{
    // A null image draws nothing.
    if (image.isNull())
        return;
    AnalysisState& analysis = in.engine.state();
    switch (mode) {
    case kPortraitClear: {
        QPainter painter(&image);
        painter.setFont(font_);
        // Before any mean F0 exists, the label shows kPortraitDefaultMeanF0.
        drawClean(painter, image, PortraitView::Portrait, analysis.f0Mean > 0 ? analysis.f0Mean : kPortraitDefaultMeanF0);
        drawAxesAndTitle(painter, image, in.title);
        return;
    }
    case kPortraitRatedSpan:
    case kPortraitSinging:
    case kPortraitRepetition:
        // These three modes share the rated span and differ only in the view portraitView derives
        // from the mode and sound kind.
        drawPortrait(image, ratedSpan(analysis), portraitView(mode, in.soundKind), in);
        return;
    case kPortraitSelectedSpan:
        drawPortrait(image, selectedSpan(analysis, in.selectedFrames.first, in.selectedFrames.second),
            portraitView(mode, in.soundKind), in);
        return;
    // Any other mode leaves the image as it is.
    default:
        return;
    }
}

void PhasePortraitPainter::drawLivePoint(QImage& image, double a, double b, double f0Mean)
{
    const std::optional<PortraitPoint> p = PhasePortrait::livePoint(a, b, f0Mean, image.width(), image.height());
    // livePoint may return no point; then nothing is drawn.
    if (!p)
        return;
    stampPoint(image, *p);
}

void PhasePortraitPainter::drawPortrait(
    QImage& image, const PortraitSpan& span, PortraitView view, const PortraitInputs& in)
{
    AnalysisState& analysis = in.engine.state();
    // The portrait's mean stays its own: the sound's mean F0, which the
    // readouts and the results report, does not depend on a view drawn.
    portrait_.plotSpan(span, kindOf(view), image.width(), image.height());
    const bool contour = view == PortraitView::Singing || view == PortraitView::Repetition;
    ContourScale scale;
    if (contour) {
        // The sung vowel takes the selection's F0 contour, the repetition its energy contour; both
        // views use the image height minus 2 as the box height, as drawContourBackground does.
        portrait_.computeContourSpectrum(in.engine,
            view == PortraitView::Singing ? analysis.selectionF0 : analysis.selectionEnergy, analysis.selectionLength,
            in.backup);
        scale = contourScale(
            view, analysis, portrait_.meanF0(), portrait_.portraitScale(), image.width(), image.height() - 2);
    }
    {
        // Background and joins are painted, and this painter ended, before the points are written
        // into the pixels, so the points cover both.
        QPainter painter(&image);
        painter.setFont(font_);
        if (contour)
            drawContourBackground(painter, image, view, scale);
        else
            drawClean(painter, image, view, portrait_.meanF0());
        drawJoins(painter);
    }
    // Band by band in the ordering table's order: the last band lies on top.
    for (const PortraitBand band : portrait_.ordering())
        for (std::size_t i = 0; i < portrait_.pointCount(); ++i)
            if (portrait_.point(i).band == band)
                stampPoint(image, portrait_.point(i));
    QPainter painter(&image);
    painter.setFont(font_);
    // Contour views get their own title from drawContourCurve and no axes or keyboard.
    if (contour) {
        drawContourCurve(painter, image, view, scale, in);
        return;
    }
    drawAxesAndTitle(painter, image, in.title);
    if (view == PortraitView::Siren)
        drawSiren(painter, image, span, in);
}

void PhasePortraitPainter::drawClean(QPainter& painter, QImage& image, PortraitView view, double meanF0)
{
    // The red and green circles, centred in the box, are drawn only for the plain portrait view;
    // the F0 label appears twice, near the top centre and at the left beside the horizontal axis.
    painter.fillRect(image.rect(), Qt::white);
    const int cx = image.width() / 2;
    const int cy = image.height() / 2;
    painter.setBrush(Qt::NoBrush);
    if (view == PortraitView::Portrait) {
        const int red = portrait_.redRadius();
        const int green = portrait_.greenRadius();
        painter.setPen(toQColor(kColorRed));
        painter.drawEllipse(QPoint(cx, cy), red, red);
        painter.setPen(toQColor(kColorCircleGreen));
        painter.drawEllipse(QPoint(cx, cy), green, green);
    }
    const QString label = QStringLiteral("F0=") + QString::fromStdString(fixedText(meanF0, 3, 0)) + QStringLiteral("Hz");
    painter.setPen(toQColor(kColorGrey));
    drawTextTopLeft(painter, cx - 20, kMeanLabelTop, label);
    drawTextTopLeft(painter, 5, cy - 15, label);
}

// A sung vowel's points are joined in time order, under the points.
void PhasePortraitPainter::drawJoins(QPainter& painter)
{
    painter.setPen(toQColor(kColorJoin));
    for (std::size_t i = 1; i < portrait_.pointCount(); ++i) {
        const PortraitPoint& p = portrait_.point(i);
        if (p.joined) {
            const PortraitPoint& previous = portrait_.point(i - 1);
            painter.drawLine(previous.x, previous.y, p.x, p.y);
        }
    }
}

void PhasePortraitPainter::drawAxesAndTitle(QPainter& painter, const QImage& image, const QString& title)
{
    const int cx = image.width() / 2;
    const int cy = image.height() / 2;
    painter.setPen(toQColor(kColorGrey));
    // Axes cross at the box centre; the title band then covers the top 22 pixels, and the title's
    // 12-point font is reset afterwards.
    painter.drawLine(cx, 0, cx, image.height());
    painter.drawLine(0, cy, image.width(), cy);
    painter.fillRect(QRect(0, 0, image.width(), kTitleBandHeight), toQColor(kColorTitleBand));
    QFont titleFont = font_;
    titleFont.setPointSize(kTitlePointSize);
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    drawTextTopLeft(painter, 20, 1, title);
    painter.setFont(font_);
}

// The 32 notes as white keys under the portrait: green the first above the
// glide's lowest F0, red the first above its highest, dark grey between.
void PhasePortraitPainter::drawSiren(
    QPainter& painter, const QImage& image, const PortraitSpan& span, const PortraitInputs& in)
{
    // Without a range every key stays light grey, every black key gets the outside colour and no
    // range text is drawn.
    const std::optional<SirenRange> range = sirenRange(span, in.notes);
    const int width = image.width();
    const int top = image.height() - kKeyboardBottomGap - kKeyboardHeight;
    // The keyboard and its text lie over the portrait's lower part and axes.
    painter.fillRect(QRect(0, top, width, image.height() - top), Qt::white);
    // Key edges are rounded from a fractional width so the keys tile the whole width: 32 notes
    // over 320 pixels give 10-pixel keys.
    const double keyWidth = width / static_cast<double>(SpectrumScreenState::kNoteCount);
    const auto keyX = [&](int key) { return roundEven(key * keyWidth); };
    for (int key = 0; key < SpectrumScreenState::kNoteCount; ++key) {
        BgrColor color = kColorLightGrey;
        if (range && key == range->greenKey)
            color = kColorGreen;
        else if (range && key == range->redKey)
            color = kColorRed;
        else if (range && range->inside(key))
            color = kColorDarkGrey;
        const QRect rect(QPoint(keyX(key), top), QPoint(keyX(key + 1) - 1, top + kKeyboardHeight));
        painter.fillRect(rect, toQColor(color));
        painter.setPen(Qt::black);
        painter.drawRect(rect);
    }
    const int blackWidth = std::max(2, roundEven(keyWidth * 0.6));
    for (int key = 1; key < SpectrumScreenState::kNoteCount; ++key) {
        // A black key sits on each key boundary except where key % 7 is 0 or 3, five per seven
        // white keys, centred on the boundary, 60% of a key wide (at least 2 pixels) and three
        // fifths of the keyboard's height.
        const int position = key % kNotesPerOctave;
        if (position == 0 || position == 3)
            continue;
        // A black key is inside when the white key to its left is at or above the green key and,
        // if there is a red key, it lies below it.
        const bool inside = range && range->greenKey >= 0 && key - 1 >= range->greenKey
            && (range->redKey < 0 || key < range->redKey);
        painter.fillRect(QRect(keyX(key) - blackWidth / 2, top, blackWidth, kKeyboardHeight * 3 / 5),
            toQColor(inside ? kColorBlack : kColorOutsideBlackKey));
    }
    if (!range)
        return;
    painter.setPen(Qt::black);
    drawTextTopLeft(painter, 5, image.height() - kKeyboardBottomGap + 6,
        QString::fromStdString(sirenRangeText(*range, in.language)));
}

void PhasePortraitPainter::drawContourBackground(
    QPainter& painter, const QImage& image, PortraitView view, const ContourScale& scale)
{
    painter.fillRect(image.rect(), Qt::white);
    if (view == PortraitView::Singing)
        drawSingingBackground(painter, image.width(), image.height());
    else
        drawRepetitionBackground(painter, image.width(), image.height(), image.height() - 2, scale);
}

// The spectrum of the F0 contour (sung vowel) or of the level contour
// (syllable repetition) of the span last rated, its peaks labelled.
void PhasePortraitPainter::drawContourCurve(
    QPainter& painter, const QImage& image, PortraitView view, const ContourScale& scale, const PortraitInputs& in)
{
    const ContourSpectrum& spectrum = portrait_.contourSpectrum();
    const bool singing = view == PortraitView::Singing;
    const int width = image.width();
    const int height = image.height();
    const int boxHeight = height - 2;
    painter.setPen(Qt::white);
    // The curve joins bins 1 through 250 in white; bin 0 is not drawn.
    for (BinIndex q = 2; q <= static_cast<BinIndex>(kRepetitionBins); ++q)
        painter.drawLine(scale.x(q - 1), scale.y(spectrum[static_cast<std::size_t>(q - 1)]), scale.x(q),
            scale.y(spectrum[static_cast<std::size_t>(q)]));
    const ContourPeaks peaks = contourPeaks(spectrum);
    const auto label = [&](BinIndex q) {
        // Labels stay between 20 pixels below the title band and 40 pixels above the bottom,
        // whatever the peak's height.
        const int y = std::clamp(scale.y(spectrum[static_cast<std::size_t>(q)]) - 15, kTitleBandHeight + 20, height - 40);
        drawTextTopLeft(painter, scale.x(q), y, hertzLabel(q * scale.hzPerBin));
    };
    painter.setPen(Qt::black);
    for (std::size_t i = 0; i < peaks.otherCount; ++i)
        label(peaks.others[i]);
    // The strongest peak is labelled last, in red, so it lies over any other label it meets.
    if (peaks.strongest > 0) {
        painter.setPen(toQColor(kColorRed));
        label(peaks.strongest);
    }

    // The axis caption stays whole in the box, above the hertz strip.
    const QString caption = in.frequencyWord + QStringLiteral(" (Hz)");
    painter.setPen(Qt::black);
    // In the singing view the caption moves up by the hertz strip's height.
    const int captionTop = boxHeight - 20 - (singing ? kHertzStripHeight : 0);
    painter.drawText(QRect(0, captionTop, width - 4, painter.fontMetrics().height()), Qt::AlignRight | Qt::AlignTop,
        caption);
    QFont titleFont = font_;
    titleFont.setPointSize(kTitlePointSize);
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    // The view's title comes from the text table in the current language, in the 12-point title
    // font.
    drawTextTopLeft(painter, 20, 20,
        QString::fromUtf8((singing ? portrait_texts::kSingingTitle : portrait_texts::kRepetitionTitle).in(in.language)));
    painter.setFont(font_);
}

} // namespace tiravel
