/*
 * Turns mouse presses, drags and releases on the two spectrogram panels, and the two span buttons,
 * into changes of the shared selection and analysis state. Each step also returns a
 * SelectionUpdate telling the screen what to erase and draw. On the top panel a gesture goes
 * press, drags, release, and the release decides between a click, which reruns the F0 search on
 * one frame, and a span, which is outlined, written to the selection WAV and rated. Drags and
 * releases do nothing unless the selecting flag shows that a press was seen. The outline's x
 * limits, and whether it is on screen, are kept here so that the XOR drawing can be undone.
 */
#include "SpectrogramSelection.h"

#include "SelectionWav.h"
#include "analysis/PeakTools.h"
#include "analysis/SoundAnalysis.h"
#include "core/Rounding.h"

#include <algorithm>
#include <cstdlib>

namespace tiravel {

SpectrogramSelection::SpectrogramSelection(AnalysisEngine& engine, SpectrumSelection& selection, ErrorReporter& errors)
    : engine_(engine)
    , analysis_(engine.state())
    , selection_(selection)
    , errors_(errors)
{
}

void SpectrogramSelection::reset()
{
    // Unlike forget, this also clears every recorded position and restarts the play cursor at x 0.
    selection_ = SpectrumSelection {};
    lineX_ = -1;
    outlineDrawn_ = false;
    playStartX_ = 0;
}

void SpectrogramSelection::forget()
{
    selection_.selectionShown = false;
    selection_.selecting = false;
    lineX_ = -1;
    outlineDrawn_ = false;
}

void SpectrogramSelection::eraseShownRect(SelectionUpdate& update)
{
    // An erase is requested only if this object drew the outline; after a redraw or a click there
    // is nothing to XOR away.
    if (outlineDrawn_)
        update.eraseRect = std::pair {rectX0_, rectX1_};
    outlineDrawn_ = false;
    selection_.selectionShown = false;
}

void SpectrogramSelection::outline(std::int32_t x0, std::int32_t x1, SelectionUpdate& update)
{
    rectX0_ = x0;
    rectX1_ = x1;
    update.drawRect = std::pair {x0, x1};
    outlineDrawn_ = true;
    selection_.selectionShown = true;
}

void SpectrogramSelection::rate(FrameIndex first, FrameIndex last, SelectionUpdate& update)
{
    // ComputeIndicators receives first and last exactly as given, unsorted.
    ComputeIndicators(analysis_, first, last);
    update.indicatorsComputed = true;
    update.ratedFrames = std::pair {first, last};
}

// --- The top spectrogram ----------------------------------------------------------------

SelectionUpdate SpectrogramSelection::pressTop(std::int32_t x, std::int32_t y, const SpectrogramAxes& axes)
{
    SelectionUpdate update;
    // The previous outline is erased at once, before the new press is recorded.
    eraseShownRect(update);
    selection_.startX = x;
    selection_.startY = y;
    selection_.startFrame = frameOfX(x, axes.width, analysis_.energyFrameCount);
    selection_.startBin = binOfY(y, axes);
    selection_.startSample = sampleOfX(x, axes.width, analysis_.soundLength);
    selection_.selecting = true;
    // A press selects, a plain click included: "Écouter" then plays the
    // selection's sound from here.
    selection_.selectionShown = true;
    playStartX_ = x;
    lineX_ = -1;
    return update;
}

SelectionUpdate SpectrogramSelection::dragTop(std::int32_t x, const SpectrogramAxes& axes)
{
    SelectionUpdate update;
    if (!selection_.selecting)
        return update;
    update.duration = dragDuration(x, axes.width);
    // The first drag after a press has no line to erase, because the press set lineX_ to -1.
    if (lineX_ >= 0)
        update.eraseLine = lineX_;
    update.drawLine = x;
    lineX_ = x;
    return update;
}

SelectionReadout SpectrogramSelection::readoutTop(std::int32_t x, std::int32_t y, const SpectrogramAxes& axes) const
{
    SelectionReadout readout;
    readout.frequencyHz = frequencyOfY(y, axes);
    const FrameIndex frame = frameOfX(x, axes.width, analysis_.energyFrameCount);
    const BinIndex bin = binOfY(y, axes);
    // Frame 0, frames at or beyond kMaxFrames, bin 0 and the last bin give no level or F0; the
    // level is floored at -20 dB.
    if (frame >= 1 && frame < kMaxFrames && bin >= 1 && bin < kSpectrumBins - 1) {
        const auto row = static_cast<std::size_t>(frame);
        readout.levelDb = std::max(toDecibel(analysis_.energyTable[row][static_cast<std::size_t>(bin)]), -20.0);
        readout.frameF0 = analysis_.frameF0[row];
    }
    return readout;
}

SelectionUpdate SpectrogramSelection::releaseTop(std::int32_t x, std::int32_t y, const SpectrogramAxes& axes)
{
    SelectionUpdate update;
    if (!selection_.selecting)
        return update;
    recordEnd(x, y, axes);
    playStartX_ = std::min(selection_.startX, selection_.endX);
    if (lineX_ >= 0)
        update.eraseLine = lineX_;
    lineX_ = -1;
    // A click needs both moves under 2 pixels: a press at (100, 50) released at (101, 51) is a
    // click, but a release at (102, 50) is not.
    if (std::abs(x - selection_.startX) < kClickTravel && std::abs(y - selection_.startY) < kClickTravel)
        update.clickHz = frequencyOfY(selection_.startY, axes);
    // The attack marker moves to the start of the span, a click included.
    const FrameIndex firstFrame = std::min(selection_.startFrame, selection_.endFrame);
    // markerFrames[0] is set before the alteration is computed from it.
    analysis_.markerFrames[0] = firstFrame;
    ComputeAttackAlteration(analysis_, firstFrame);
    update.attackMoved = true;
    const SampleIndex first = std::min(selection_.startSample, selection_.endSample);
    const SampleIndex last = std::max(selection_.startSample, selection_.endSample);
    update.duration = std::pair {first, last};
    // Spans under 100 samples count as a click even when the mouse moved farther than the click
    // travel.
    if (last - first < kShortestSpan)
        analyseClickedFrame(selection_.endFrame);
    else
        selectTopSpan(first, last, update);
    return update;
}

void SpectrogramSelection::recordEnd(std::int32_t x, std::int32_t y, const SpectrogramAxes& axes)
{
    selection_.endX = x;
    selection_.endY = y;
    selection_.endFrame = frameOfX(x, axes.width, analysis_.energyFrameCount);
    selection_.endBin = binOfY(y, axes);
    selection_.endSample = sampleOfX(x, axes.width, analysis_.soundLength);
    selection_.selecting = false;
}

// A click: the F0 search runs again on the clicked frame's spectrum.
void SpectrogramSelection::analyseClickedFrame(FrameIndex frame)
{
    // Bin 0 of the spectrum is left as it was, and the peak outputs maxCn and energy are not used
    // here.
    for (std::size_t k = 1; k < kSpectrumBins; ++k)
        analysis_.spectrum[k] = analysis_.energyTable[static_cast<std::size_t>(frame)][k];
    std::int32_t maxCn = 0;
    double energy = 0;
    engine_.GetPeakFFT(maxCn, energy);
}

// A span of the top spectrogram: outlined, written to "out.wav", and its
// indicators computed. Without the file nothing more is done.
void SpectrogramSelection::selectTopSpan(SampleIndex first, SampleIndex last, SelectionUpdate& update)
{
    // The outline is drawn before the WAV is written, so it stays on screen even when writing
    // fails and no indicators are computed.
    outline(selection_.startX, selection_.endX, update);
    update.spanShown = true;
    if (!writeSelectionSound(first, last))
        return;
    rate(std::min(selection_.startFrame, selection_.endFrame), std::max(selection_.startFrame, selection_.endFrame),
        update);
    // Offered only past twice the sample rate: at 22050 Hz, a span of more than 44100 samples.
    update.offerKeepSelection = last - first > 2 * analysis_.sampleRate;
}

bool SpectrogramSelection::writeSelectionSound(SampleIndex first, SampleIndex last)
{
    if (!writeSelectionWav(analysis_, first, last, kSelectionWavName, errors_))
        return false;
    // Example at 22050 Hz: samples 0..22051 give 22050 x 1000 / 22050 = 1000 ms.
    selection_.selectionDurationMs = roundEven((last - first - 1) * 1000.0 / analysis_.sampleRate);
    return true;
}

// --- The patient panel -----------------------------------------------------------------------

void SpectrogramSelection::pressBottom(std::int32_t x, std::int32_t y, const SpectrogramAxes& axes)
{
    // No outline is erased and no bin is recorded, because the patient panel draws no rectangle.
    selection_.startX = x;
    selection_.startY = y;
    selection_.startFrame = frameOfX(x, axes.width, analysis_.energyFrameCount);
    selection_.startSample = sampleOfX(x, axes.width, analysis_.soundLength);
    selection_.selecting = true;
}

SelectionUpdate SpectrogramSelection::releaseBottom(std::int32_t x, std::int32_t y, const SpectrogramAxes& axes)
{
    SelectionUpdate update;
    if (!selection_.selecting)
        return update;
    recordEnd(x, y, axes);
    const SampleIndex first = std::min(selection_.startSample, selection_.endSample);
    const SampleIndex last = std::max(selection_.startSample, selection_.endSample);
    update.duration = std::pair {first, last};
    if (last - first < kShortestSpan || !writeSelectionSound(first, last))
        return update;
    // In drag order: a right-to-left drag gives an empty span and computes nothing.
    rate(selection_.startFrame, selection_.endFrame, update);
    return update;
}

double SpectrogramSelection::frameF0At(std::int32_t x, std::int32_t width) const
{
    const FrameIndex frame = frameOfX(x, width, analysis_.energyFrameCount);
    return analysis_.frameF0[static_cast<std::size_t>(std::clamp(frame, 0, kMaxFrames))];
}

std::optional<std::pair<SampleIndex, SampleIndex>> SpectrogramSelection::dragDuration(
    std::int32_t x, std::int32_t width) const
{
    if (!selection_.selecting)
        return std::nullopt;
    // The pair follows the press order, so a leftward drag gives a first sample larger than the
    // second.
    return std::pair {selection_.startSample, sampleOfX(x, width, analysis_.soundLength)};
}

// --- Span buttons -----------------------------------------------------------------------------

SelectionUpdate SpectrogramSelection::wholeSound()
{
    SelectionUpdate update;
    eraseShownRect(update);
    // Every stored frame from 1 is rated, and no outline is drawn.
    rate(1, analysis_.energyFrameCount, update);
    return update;
}

SelectionUpdate SpectrogramSelection::oneSecond(std::int32_t width)
{
    SelectionUpdate update;
    eraseShownRect(update);
    // Markers 1 and 2 are converted to x on the given width, and the play cursor then starts at
    // the smaller of the two.
    outline(xOfFrame(analysis_.markerFrames[1], width, analysis_.energyFrameCount),
        xOfFrame(analysis_.markerFrames[2], width, analysis_.energyFrameCount), update);
    playStartX_ = std::min(rectX0_, rectX1_);
    rate(analysis_.markerFrames[1], analysis_.markerFrames[2], update);
    return update;
}

} // namespace tiravel
