// The time and frequency views of the spectrum screen's bottom panel: the
// power view with its readouts and syllable rate, the subharmonic band, the
// waveform with its measurement drag, and the instantaneous spectrum.
#include "TFormSpectrumRT.h"

#include "IndicatorPanel.h"
#include "ScreenColors.h"
#include "SpectrumButtonPanel.h"
#include "TimeViewPainters.h"
#include "TimeViewTexts.h"
#include "core/NumberFormat.h"
#include "evaluation/spectrum/InstantSpectrum.h"
#include "evaluation/spectrum/LiveIndicators.h"
#include "evaluation/spectrum/PowerView.h"
#include "evaluation/spectrum/WaveformScale.h"
#include "shell/ProgramState.h"
#include "shell/ui/PaintBox.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <optional>
#include <string>

namespace tiravel {

namespace texts = time_view_texts;

namespace {

// Formats a number with fixedText, using the given width and decimals, as a QString for the dB
// readouts and the syllable rate.
QString fixed(double value, int width, int decimals)
{
    return QString::fromStdString(fixedText(value, width, decimals));
}

// Fill behind the syllable-rate text, as a BgrColor converted with toQColor when drawn.
constexpr BgrColor kRateBrush = 0x00FFFF;

} // namespace

// The draw methods below pass these stored strings rather than looking texts up, so this must run
// before they draw; otherwise they paint whatever was stored last, which is empty at first.
void TFormSpectrumRT::prepareTimeViewTexts()
{
    TimeViewPainters& views = *timeViews_;
    views.spectrumTexts = {text3(texts::kF0DetectionWindow), text3(texts::kF0DetectionLimit),
        text3(texts::kHarmonicsLimit)};
    views.powerTexts.title = text3(texts::kPowerTitle);
    // Indexes kPowerLevels by the size of powerTexts.levels, so the two arrays must keep the same
    // length.
    for (std::size_t i = 0; i < views.powerTexts.levels.size(); ++i)
        views.powerTexts.levels[i] = text3(texts::kPowerLevels[i]);
    // The saturation label comes from the shared numbered language table, hence languageText
    // rather than text3.
    views.waveformTexts = {languageText(texts::kTextSaturation), text3(texts::kWaveformTitle),
        text3(texts::kWaveformSubtitle)};
    views.hoarse = text3(texts::kHoarse);
}

void TFormSpectrumRT::DrawFFT(std::int32_t frame)
{
    // Draws nothing unless the frequency tab is showing and frame lies in [0, kMaxFrames).
    if (currentTab() != kTabFrequency || frame < 0 || frame >= kMaxFrames)
        return;
    AnalysisState& analysis = state().analysis();
    makeFrameCurrent(analysis, frame);
    // Carries the frame, the ComboFreq bin choice, the screen's formant setting and expert mode to
    // the painter.
    const InstantSpectrumOptions options {frame, buttons_->ComboFreq->currentIndex(), screen_.formants,
        state().expertMode};
    timeViews_->spectrum.draw(paintEnergyBottom_->image(), analysis, options, timeViews_->spectrumTexts, font());
    paintEnergyBottom_->update();
}

void TFormSpectrumRT::DrawPofT(std::int32_t x, std::int32_t fullRedraw)
{
    QImage& image = paintEnergyBottom_->image();
    // Nonzero fullRedraw repaints every stored frame; zero adds only the live column at x.
    if (fullRedraw != 0)
        PowerViewPainter::drawStoredFrames(image, state().analysis(), timeViews_->powerTexts, font());
    else
        PowerViewPainter::drawLiveColumn(image, state().analysis(), x, screen_.screenWrapCount % 2 == 1);
    paintEnergyBottom_->update();
}

void TFormSpectrumRT::ClearPOfT()
{
    // Zeroes every energy row before the full redraw, so the panel shows the emptied table.
    for (SpectrumRow& row : state().analysis().energyTable)
        row.fill(0);
    DrawPofT(0, 1);
}

void TFormSpectrumRT::DrawSubharms()
{
    PowerViewPainter::drawSubharmonics(paintEnergyBottom_->image(), state().analysis(), timeViews_->hoarse, font());
    paintEnergyBottom_->update();
}

void TFormSpectrumRT::DrawVOfT(std::int32_t mode)
{
    // Draws only on the time tab.
    if (currentTab() != kTabTime)
        return;
    AnalysisState& analysis = state().analysis();
    SpectrumSelection& selection = screen_.selection;
    // Mode 1 overwrites the user's selection with kLiveWaveSpan, so a later DrawVOfT(0) shows the
    // live span too; any other mode derives the span from the stored selection and soundLength.
    if (mode == 1) {
        selection.startSample = kLiveWaveSpan.first;
        selection.endSample = kLiveWaveSpan.last;
        timeViews_->waveSpan = kLiveWaveSpan;
    } else {
        timeViews_->waveSpan = waveformSpan(selection.startSample, selection.endSample, analysis.soundLength);
    }
    // Amplitude bounds and grid step come from view(); WaveformPainter::draw narrows the bounds
    // with usableBounds before drawing.
    const AmplitudeBounds bounds {view().amplitudeMin, view().amplitudeMax};
    timeViews_->waveform.draw(paintEnergyBottom_->image(), analysis.soundBuffer, timeViews_->waveSpan, bounds,
        view().amplitudeStep, analysis.sampleRate, timeViews_->waveformTexts, font());
    paintEnergyBottom_->update();
}

// After the selection changed, the waveform follows it.
void TFormSpectrumRT::refreshSelectionViews()
{
    // Skipped on other tabs and in full screen.
    if (currentTab() == kTabTime && !screen_.fullScreen)
        DrawVOfT(0);
}

// The bins shown and the formant zones follow the options at once; live,
// the next fifth buffer redraws the view.
void TFormSpectrumRT::refreshFrequencyView()
{
    // With the microphone on the view is left to the live path; here the frame under
    // markerFrames[1] is redrawn.
    if (currentTab() == kTabFrequency && !microphoneOn() && !screen_.fullScreen)
        DrawFFT(state().analysis().markerFrames[1]);
}

// The two levels of the frame under the pointer in the power view.
void TFormSpectrumRT::showPowerReadout(int x)
{
    const AnalysisState& analysis = state().analysis();
    // Maps the pointer x to a frame across the image width and energyFrameCount; framePower gives
    // nothing for frames without power, and then the label is hidden, as it is while the
    // microphone is on.
    const FrameIndex frame = powerFrameOfX(x, paintEnergyBottom_->image().width(), analysis.energyFrameCount);
    const std::optional<FramePower> power = framePower(analysis, frame);
    if (microphoneOn() || !power) {
        labelDbReadout_->hide();
        return;
    }
    labelDbReadout_->setText(text3(texts::kLowBandEnergy) + fixed(power->lowDb, 3, 0) + QStringLiteral(" dB\n")
        + text3(texts::kTotalEnergy) + fixed(power->totalDb, 3, 0) + QStringLiteral(" dB"));
    // adjustSize lets the label grow to the two lines just set.
    labelDbReadout_->adjustSize();
    labelDbReadout_->show();
}

void TFormSpectrumRT::finishBottomDrag(int x, int y)
{
    // Only a drag begun over the panel, which set dragging and dragStartX, ends here; clearing
    // dragging first makes each release act once.
    if (!timeViews_->dragging)
        return;
    timeViews_->dragging = false;
    // A release at the press x spans nothing, so it shows nothing; neither does a release while
    // the microphone is on.
    if (microphoneOn() || x == timeViews_->dragStartX)
        return;
    // On the power tab the rate needs expert mode; on other tabs a drag shows nothing.
    if (currentTab() == kTabPower && state().expertMode)
        showSyllableRate(x, y);
    else if (currentTab() == kTabTime)
        showWaveMeasurement(x, y);
}

// Expert mode: syllables per second between the frames under the press and
// the release, red on yellow near the pointer.
void TFormSpectrumRT::showSyllableRate(int x, int y)
{
    const AnalysisState& analysis = state().analysis();
    const std::int32_t width = paintEnergyBottom_->image().width();
    // Both ends map to frames with the same width and frame count; syllableRate may yield nothing,
    // and then nothing is drawn.
    const std::optional<double> rate = syllableRate(analysis,
        powerFrameOfX(timeViews_->dragStartX, width, analysis.energyFrameCount),
        powerFrameOfX(x, width, analysis.energyFrameCount));
    if (!rate)
        return;
    const QString text = text3(texts::kSyllableRate) + fixed(*rate, 3, 1) + QStringLiteral("/s");
    QImage& image = paintEnergyBottom_->image();
    // Paints straight into the panel image, so the next redraw of the power view erases the box.
    QPainter painter(&image);
    painter.setFont(font());
    // Text bounds widened by 3 px on each side and 2 px above and below.
    const QRect box = painter.fontMetrics().boundingRect(text).adjusted(-3, -2, 3, 2);
    // The box goes 8 px right of and 4 px above the pointer, clamped into the image; max(0, …)
    // keeps each clamp range valid when the box is larger than the image. Example: width 600, box
    // 90, x 560 gives 568, clamped to 510.
    const QRect placed(std::clamp(x + 8, 0, std::max(0, image.width() - box.width())),
        std::clamp(y - box.height() - 4, 0, std::max(0, image.height() - box.height())), box.width(), box.height());
    painter.fillRect(placed, toQColor(kRateBrush));
    painter.setPen(toQColor(kColorRed));
    painter.drawText(placed, Qt::AlignCenter, text);
    paintEnergyBottom_->update();
}

// The span between press and release in ms and as a frequency, over the
// waveform redrawn clean.
void TFormSpectrumRT::showWaveMeasurement(int x, int y)
{
    // Repainting first wipes any earlier measurement and sets waveSpan, which the geometry below
    // reads.
    DrawVOfT(0);
    QImage& image = paintEnergyBottom_->image();
    const WaveformGeometry geometry(timeViews_->waveSpan, {view().amplitudeMin, view().amplitudeMax}, image.width(),
        image.height());
    // The geometry turns press and release x into a sample count, and measurementText turns that
    // count and the sample rate into the shown text.
    const std::string text
        = measurementText(geometry.samplesBetween(timeViews_->dragStartX, x), state().analysis().sampleRate);
    // An empty text means nothing to show, so the clean waveform stays.
    if (text.empty())
        return;
    WaveformPainter::drawMeasurement(image, timeViews_->dragStartX, x, y, QString::fromStdString(text), font());
    paintEnergyBottom_->update();
}

} // namespace tiravel
