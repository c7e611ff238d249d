/*
 * Keeps the live spectrogram's frames in energyTable, with energyFrameCount as the write cursor it
 * shares with the analysis. advanceColumn resets the cursor when the panel wraps, previousRow
 * reads the row written last, and store writes the row after it.
 */
#include "LiveFrameStore.h"

#include "LiveIndicators.h"

#include <algorithm>

namespace tiravel {

LiveFrameStore::LiveFrameStore(AnalysisState& analysis, SpectrumScreenState& screen)
    : analysis_(analysis)
    , screen_(screen)
{
    // The zero row returned while nothing is stored.
    emptyRow_.fill(0);
}

bool LiveFrameStore::advanceColumn(std::int32_t& x, std::int32_t width, bool targetIsTop, std::int32_t tab)
{
    // Each live buffer takes two columns.
    x += 2 * screen_.scrollStep;
    if (x <= width)
        return false;
    x = 0;
    analysis_.energyFrameCount = 0;
    screen_.traceContinues = false;
    if (!targetIsTop)
        return false;
    ++screen_.screenWrapCount;
    if (tab != kTabIndicators)
        return false;
    analysis_.bufferCounter = 0;
    return true;
}

const SpectrumRow& LiveFrameStore::previousRow() const
{
    const std::int32_t stored = analysis_.energyFrameCount;
    return stored >= 1 && stored <= kMaxFrames ? analysis_.energyTable[static_cast<std::size_t>(stored)] : emptyRow_;
}

void LiveFrameStore::store(const SpectrumRow& row)
{
    if (analysis_.energyFrameCount >= kMaxFrames)
        return;
    // The max with 0 makes a negative count restart at row 1.
    analysis_.energyFrameCount = std::max(analysis_.energyFrameCount, 0) + 1;
    auto& stored = analysis_.energyTable[static_cast<std::size_t>(analysis_.energyFrameCount)];
    std::copy(row.begin(), row.end() - 1, stored.begin());
}

} // namespace tiravel
