#pragma once

#include "SpectrogramGeometry.h"
#include "SpectrumScreenState.h"
#include "analysis/AnalysisEngine.h"
#include "core/Indexes.h"
#include "platform/ErrorReporter.h"

#include <cstdint>
#include <optional>

namespace tiravel {

// What a mouse event or a span button asks the screen to show. The XOR
// rectangle and line are drawn twice to be erased, so the screen is told
// which one goes and which one comes.
struct SelectionUpdate {
    // The dotted rectangle shown between these x goes (drawn again in XOR).
    std::optional<std::pair<std::int32_t, std::int32_t>> eraseRect;
    // A dotted rectangle appears between these x.
    std::optional<std::pair<std::int32_t, std::int32_t>> drawRect;
    std::optional<std::int32_t> eraseLine; // the dotted line at this x goes
    std::optional<std::int32_t> drawLine;  // a dotted line appears at this x
    // A click: marked at the release point; the frequency under the press
    // goes into the boost box.
    std::optional<double> clickHz;
    // The duration shown: between these samples.
    std::optional<std::pair<SampleIndex, SampleIndex>> duration;
    bool attackMoved = false;         // the attack marker moved and its alteration was computed
    bool indicatorsComputed = false;  // the five indicators changed: show them
    // The frames the indicators were computed over, in the order given to
    // them (a right-to-left drag on the patient panel stays reversed).
    std::optional<std::pair<FrameIndex, FrameIndex>> ratedFrames;
    bool spanShown = false;           // a span of the top panel is outlined ("Zone sélectionnée")
    bool offerKeepSelection = false;  // the span is longer than 2 s: keeping only it is offered
};

// The dB and F0 shown under the mouse on the top spectrogram.
struct SelectionReadout {
    double frequencyHz = 0;
    std::optional<double> levelDb;     // no value outside the stored frames and bins
    std::optional<double> frameF0;
};

// The mouse selection on an analysed sound, on the top spectrogram or on the
// patient panel: press, drag and release, click versus span, the attack
// marker that follows the span's start, the "out.wav" of the span and its
// indicators, and the two span buttons. It works on the shared analysis
// state and the screen's selection; the screen draws what each step returns.
class SpectrogramSelection {
public:
    // A drag of fewer samples is a click.
    static constexpr SampleIndex kShortestSpan = 100;
    // Pixels the mouse may travel in x and y and still click.
    static constexpr std::int32_t kClickTravel = 2;

    SpectrogramSelection(AnalysisEngine& engine, SpectrumSelection& selection, ErrorReporter& errors);

    // Nothing selected, nothing drawn (a new sound, a redraw).
    void reset();
    // The sensitivity changed: the rectangle is gone, a drag is abandoned.
    void forget();
    // The top panel was redrawn: the rectangle is gone.
    void panelRedrawn()
    {
        selection_.selectionShown = false;
        outlineDrawn_ = false;
    }

    // --- The top spectrogram ------------------------------------------------------
    SelectionUpdate pressTop(std::int32_t x, std::int32_t y, const SpectrogramAxes& axes);
    SelectionUpdate dragTop(std::int32_t x, const SpectrogramAxes& axes);
    SelectionUpdate releaseTop(std::int32_t x, std::int32_t y, const SpectrogramAxes& axes);
    SelectionReadout readoutTop(std::int32_t x, std::int32_t y, const SpectrogramAxes& axes) const;

    // --- The patient panel (its spectrum tab): spans only, in drag order -----------
    void pressBottom(std::int32_t x, std::int32_t y, const SpectrogramAxes& axes);
    SelectionUpdate releaseBottom(std::int32_t x, std::int32_t y, const SpectrogramAxes& axes);
    // The F0 of the frame under x.
    double frameF0At(std::int32_t x, std::int32_t width) const;
    // The duration from the press to x while the button is held.
    std::optional<std::pair<SampleIndex, SampleIndex>> dragDuration(std::int32_t x, std::int32_t width) const;

    // --- Span buttons -------------------------------------------------------------------
    // "Son entier": the indicators of every frame.
    SelectionUpdate wholeSound();
    // "1 seconde": the second after the attack, between markers 1 and 2,
    // outlined on a top panel of the given width.
    SelectionUpdate oneSecond(std::int32_t width);

    // The outline shown: its x limits.
    std::int32_t rectX0() const { return rectX0_; }
    std::int32_t rectX1() const { return rectX1_; }
    // Where the play cursor of the selected sound starts: the left end of the
    // span (a click's own x), or of the second after the attack.
    std::int32_t playStartX() const { return playStartX_; }

private:
    void recordEnd(std::int32_t x, std::int32_t y, const SpectrogramAxes& axes);
    void eraseShownRect(SelectionUpdate& update);
    void outline(std::int32_t x0, std::int32_t x1, SelectionUpdate& update);
    void analyseClickedFrame(FrameIndex frame);
    // The five indicators of frames first..last.
    void rate(FrameIndex first, FrameIndex last, SelectionUpdate& update);
    void selectTopSpan(SampleIndex first, SampleIndex last, SelectionUpdate& update);
    bool writeSelectionSound(SampleIndex first, SampleIndex last);

    AnalysisEngine& engine_;
    AnalysisState& analysis_;
    SpectrumSelection& selection_;
    ErrorReporter& errors_;
    std::int32_t lineX_ = -1; // the dotted line while dragging, -1 for none
    std::int32_t rectX0_ = 0;
    std::int32_t rectX1_ = 0;
    // The dotted rectangle is on the panel (a click selects without one).
    bool outlineDrawn_ = false;
    std::int32_t playStartX_ = 0;
};

} // namespace tiravel
