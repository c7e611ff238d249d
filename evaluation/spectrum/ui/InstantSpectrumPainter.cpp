/*
 * Draws the instantaneous spectrum of one analysed frame into an image.
 * InstantSpectrumPainter::draw builds an InstantSpectrumScale from the combo item, the image size
 * and the bin width, clears the image to white, and hands the painter, state and scale to a local
 * Frame whose methods each paint one layer. Layers go in a fixed order, each over the ones before:
 * formant zones, threshold lines, the expert reference curve, the blue spectrum, peak labels, the
 * F0 bar, the grid. The painter's point buffer for the spectrum polyline is the only state kept
 * between calls.
 */
#include "InstantSpectrumPainter.h"

#include "ScreenColors.h"
#include "analysis/F0Detection.h"
#include "analysis/PeakTools.h"
#include "core/NumberFormat.h"
#include "evaluation/spectrum/FormantZones.h"
#include "evaluation/spectrum/InstantSpectrum.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace tiravel {

namespace {

constexpr std::array<BgrColor, 4> kZoneColors {0xE8E8E8, 0xE0E0E0, 0xD8D8D8, 0xD4D4D4};
constexpr BgrColor kF0WindowColor = 0xD0F0F0;
constexpr BgrColor kLightGrey = 0xC0C0C0;
constexpr double kPeakThreshold = 0.002;
constexpr double kHarmonicShare = 60;
constexpr std::int32_t kTopMargin = 20;
constexpr std::int32_t kHarmonicMarkTop = 30;
constexpr std::int32_t kBarWidth = 4;
constexpr std::int32_t kBarTop = 30;
constexpr std::int32_t kGridTop = 40;
constexpr std::int32_t kLimitLabelInset = 250;
constexpr std::int32_t kLabelGap = 3;

// QPainter::drawText takes a baseline, so the font's ascent is added to put the text's top edge at
// top.
void drawTextTopLeft(QPainter& painter, int x, int top, const QString& text)
{
    painter.drawText(x, top + painter.fontMetrics().ascent(), text);
}

QString number(double value, int width, int decimals)
{
    return QString::fromStdString(fixedText(value, width, decimals));
}

// Holds references to the painter, state and scale of one draw call, so it must not outlive the
// QPainter made in draw.
class Frame {
public:
    Frame(QPainter& painter, const AnalysisState& state, const InstantSpectrumScale& scale, std::int32_t width,
        std::int32_t height)
        : painter_(painter)
        , state_(state)
        , scale_(scale)
        , width_(width)
        , height_(height)
    {
    }

    // The zones, then the F0 search window over them; the labels last, so
    // that the window leaves the names of the zones it covers readable.
    void zones(const InstantSpectrumTexts& texts)
    {
        // Zone bounds come in pairs: zone i spans zones[2i] to zones[2i+1] Hz, so the four colours
        // use eight entries.
        const FormantZonesHz zones = formantZonesHz(state_.voiceCategory);
        for (std::size_t i = 0; i < kZoneColors.size(); ++i) {
            const std::int32_t left = scale_.xOfHz(zones[2 * i]);
            const std::int32_t right = scale_.xOfHz(zones[2 * i + 1]);
            painter_.fillRect(QRect(left, 0, right - left, height_), toQColor(kZoneColors[i]));
        }
        const std::int32_t left = scale_.xOfHz(state_.f0MinHz);
        const std::int32_t right = scale_.xOfHz(state_.f0MaxHz);
        painter_.fillRect(QRect(left, 0, right - left, height_), toQColor(kF0WindowColor));
        painter_.setPen(Qt::black);
        // Zone names sit two text lines above the bottom, and the window's caption one line
        // higher, so the two rows never overlap.
        const std::int32_t labelTop = height_ - 2 * painter_.fontMetrics().height();
        for (std::size_t i = 0; i < kZoneColors.size(); ++i)
            drawTextTopLeft(painter_, scale_.xOfHz(zones[2 * i]) + 2, labelTop,
                QStringLiteral("F") + QString::number(i + 1));
        drawTextTopLeft(painter_, left + 2, labelTop - painter_.fontMetrics().height(), texts.f0Window);
    }

    void limits(const InstantSpectrumTexts& texts, bool expert)
    {
        // The red line sits at the fixed level kPeakThreshold, mapped to a row by the scale.
        const std::int32_t red = scale_.y(kPeakThreshold);
        painter_.setPen(toQColor(kColorRed));
        painter_.drawLine(0, red, width_, red);
        // Both line captions start 250 pixels left of the right edge; this one sits 20 pixels
        // above its line.
        drawTextTopLeft(painter_, width_ - kLimitLabelInset, red - 20, texts.f0Limit);
        // The grey line sits at the F0 band's peak energy divided by 60: a band peak of 0.3 puts
        // it at 0.005.
        const std::int32_t grey = scale_.y(GetPeakEnergyInF0Band(state_) / kHarmonicShare);
        painter_.setPen(toQColor(kColorGrey));
        painter_.drawLine(0, grey, width_, grey);
        if (expert)
            drawTextTopLeft(painter_, width_ - kLimitLabelInset, grey + 2, texts.harmonicsLimit);
    }

    // Red inside F1, green inside F2, light grey elsewhere.
    void reference()
    {
        const FormantZonesHz zones = formantZonesHz(state_.voiceCategory);
        // The curve starts at bin 1, so segments end at bins 2 through bins(), each coloured by
        // its end bin's frequency i * binWidth: with 20 Hz bins, bin 40 is 800 Hz and is red if
        // 800 lies in [zones[0], zones[1]).
        QPoint previous(scale_.xOfBin(1), scale_.y(referenceMagnitude(state_, 1)));
        for (BinIndex i = 2; i <= scale_.bins(); ++i) {
            const QPoint point(scale_.xOfBin(i), scale_.y(referenceMagnitude(state_, i)));
            const double hz = i * state_.binWidth;
            BgrColor color = kLightGrey;
            if (hz >= zones[0] && hz < zones[1])
                color = kColorRed;
            else if (hz >= zones[2] && hz < zones[3])
                color = kColorGreen;
            painter_.setPen(toQColor(color));
            painter_.drawLine(previous, point);
            previous = point;
        }
    }

    // points[k] holds bin k+1, so the polyline has bins() points from bin 1 on; scale_.bins() must
    // not exceed kSpectrumBins. With formants set, the values are formantSmoothed on frame 0
    // rather than energyTable[0].
    void spectrum(std::array<QPoint, kSpectrumBins>& points, bool formants)
    {
        for (BinIndex i = 1; i <= scale_.bins(); ++i) {
            const double value = formants ? formantSmoothed(state_, 0, i) : state_.energyTable[0][bin(i)];
            points[bin(i - 1)] = QPoint(scale_.xOfBin(i), scale_.y(value));
        }
        painter_.setPen(Qt::blue);
        painter_.drawPolyline(points.data(), scale_.bins());
    }

    // Each spectral peak: its frequency above, and below its height over the
    // noise around it. A label that would run into the previous one is left
    // out, so the strongest labels stay readable at 512 bins.
    void peaks(bool expert)
    {
        bool first = true;
        std::int32_t freeFromX = 0;
        const QFontMetrics metrics = painter_.fontMetrics();
        for (BinIndex i = 1; i <= std::min(scale_.bins(), kSpectrumBins - 2); ++i) {
            if (!isSpectralPeak(state_, i))
                continue;
            const std::int32_t x = scale_.xOfBin(i);
            // freeFromX is the first column past the last drawn label; a peak before it is skipped
            // with both its labels. Example: a label at left 103 whose wider text is 30 pixels
            // sets freeFromX to 135, so a peak at x 130 is skipped.
            if (x < freeFromX)
                continue;
            double energy = 0;
            // Only the first labelled peak carries the units "Hz" and "NHR=...dB"; later peaks
            // show bare numbers.
            const QString hz = number(refinePeak(state_, i, energy), 1, 0) + (first ? QStringLiteral("Hz") : QString());
            const QString noise = first ? QStringLiteral("NHR=") + number(peakNoiseRatioDb(state_, i), 1, 0)
                    + QStringLiteral("dB")
                                        : number(peakNoiseRatioDb(state_, i), 1, 0);
            // The label height comes from state_.spectrum at the bin: the frequency 15 pixels
            // above, kept below kTopMargin, the noise ratio 30 pixels below.
            const std::int32_t y = scale_.y(state_.spectrum[bin(i)]);
            const std::int32_t left = x + kLabelGap; // clear of the F0 bar on the fundamental
            painter_.setPen(Qt::black);
            drawTextTopLeft(painter_, left, std::max(kTopMargin, y - 15), hz);
            painter_.setPen(Qt::blue);
            drawTextTopLeft(painter_, left, y + 30, noise);
            // In expert mode a bin with positive harmonicLevel also gets a green "+level" mark, 30
            // pixels above the peak.
            if (expert && state_.harmonicLevel[bin(i)] > 0) {
                painter_.setPen(toQColor(kColorGreen));
                drawTextTopLeft(painter_, left, std::max(kTopMargin, y - kHarmonicMarkTop),
                    QStringLiteral("+") + number(state_.harmonicLevel[bin(i)], 1, 2));
            }
            freeFromX = left + std::max(metrics.horizontalAdvance(hz), metrics.horizontalAdvance(noise)) + 2;
            first = false;
        }
    }

    void f0Bar(FrameIndex frame)
    {
        const FrameF0 f0 = frameF0Of(state_, frame);
        // The negated test also rejects NaN, so a frame without a usable F0 draws no bar.
        if (!(f0.hz > 0))
            return;
        const std::int32_t x = scale_.xOfHz(f0.hz);
        // The bar's top is held at kBarTop or lower, so a strong F0 keeps the bar and its label
        // inside the image.
        const std::int32_t top = std::max(kBarTop, scale_.y(f0.energy));
        painter_.fillRect(QRect(x - kBarWidth / 2, top, kBarWidth, height_ - top), toQColor(kColorRed));
        painter_.setPen(toQColor(kColorRed));
        drawTextTopLeft(painter_, x - 10, top - painter_.fontMetrics().height(), number(f0.hz, 1, 0));
    }

    void grid()
    {
        // Lines start at n = 1, so none is drawn at 0 Hz; only the first label carries "Hz".
        const std::int32_t lines = scale_.gridLineCount(width_, state_.sampleRate);
        for (std::int32_t n = 1; n <= lines; ++n) {
            const std::int32_t hz = n * scale_.gridStepHz();
            const std::int32_t x = scale_.xOfHz(hz);
            painter_.setPen(toQColor(kLightGrey));
            painter_.drawLine(x, kGridTop, x, height_);
            painter_.setPen(Qt::black);
            drawTextTopLeft(painter_, x + 2, kTopMargin - painter_.fontMetrics().height(),
                QString::number(hz) + (n == 1 ? QStringLiteral("Hz") : QString()));
        }
    }

private:
    // Converts the index type to a size_t for the array subscripts.
    static std::size_t bin(BinIndex i) { return static_cast<std::size_t>(i); }

    QPainter& painter_;
    const AnalysisState& state_;
    const InstantSpectrumScale& scale_;
    std::int32_t width_;
    std::int32_t height_;
};

} // namespace

void InstantSpectrumPainter::draw(QImage& image, const AnalysisState& state, const InstantSpectrumOptions& options,
    const InstantSpectrumTexts& texts, const QFont& font)
{
    const std::int32_t width = image.width();
    const std::int32_t height = image.height();
    // The scale is rebuilt on each call from the image's size, so a resized image is rescaled at
    // once.
    const InstantSpectrumScale scale(options.comboItem, width, height, state.binWidth);
    QPainter painter(&image);
    painter.setFont(font);
    painter.fillRect(image.rect(), Qt::white);
    Frame frame(painter, state, scale, width, height);
    if (options.formants)
        frame.zones(texts);
    frame.limits(texts, options.expert);
    if (options.expert)
        frame.reference();
    frame.spectrum(points_, options.formants);
    // Peaks are labelled on every frame, but their harmonic marks need both expert mode and frame
    // 0.
    frame.peaks(options.expert && options.frame == 0);
    frame.f0Bar(options.frame);
    frame.grid();
    if (options.expert) {
        painter.setPen(Qt::black);
        // Expert mode shows which energy frame is drawn, in the top-left corner.
        drawTextTopLeft(painter, 20, 40, QStringLiteral("Energy[") + QString::number(options.frame) + QStringLiteral("]"));
    }
}

} // namespace tiravel
