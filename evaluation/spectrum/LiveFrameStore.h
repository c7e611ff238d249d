#pragma once

#include "SpectrumScreenState.h"
#include "analysis/AnalysisState.h"

#include <cstdint>

namespace tiravel {

// The frames of the live spectrogram kept in the frame table as they are
// drawn, so that a stopped screen can be redrawn, selected and analysed like
// a loaded sound. Each live buffer takes two columns; at the panel's right
// edge the panel and the store start again.
class LiveFrameStore {
public:
    LiveFrameStore(AnalysisState& analysis, SpectrumScreenState& screen);

    // Moves the panel's next column x (pixels) on by one column pair; past
    // the width the panel wraps: x back to 0, the next frame stored in row 1,
    // the live trace starting afresh. On the top panel the wraps are counted;
    // a wrap there while the gauges are shown (tab) restarts bufferCounter and
    // returns true.
    bool advanceColumn(std::int32_t& x, std::int32_t width, bool targetIsTop, std::int32_t tab);

    // The frame stored last, which the first column of a buffer averages
    // with; an empty row before any frame is stored.
    const SpectrumRow& previousRow() const;

    // Stores a frame, bins 0..511 as drawn, into the next row; the store
    // holds 1000 frames and then keeps the last one written.
    void store(const SpectrumRow& row);

private:
    AnalysisState& analysis_;
    SpectrumScreenState& screen_;
    SpectrumRow emptyRow_;
};

} // namespace tiravel
