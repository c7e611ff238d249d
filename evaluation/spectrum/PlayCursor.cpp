/*
 * Tracks a play bar in pixels from the clock: start records the start time and pace, advance turns
 * elapsed milliseconds into an end x, and stop ends it early.
 */
#include "PlayCursor.h"

#include "core/Rounding.h"

namespace tiravel {

void PlayCursor::start(std::int32_t startX, double durationMs, double pixelsPerMs)
{
    startMs_ = clock_.nowMs();
    startX_ = startX;
    durationMs_ = durationMs;
    pixelsPerMs_ = pixelsPerMs;
    moving_ = true;
}

PlayCursor::Position PlayCursor::advance()
{
    const double elapsed = static_cast<double>(clock_.nowMs() - startMs_);
    Position position;
    // Past the duration the bar is pinned at its full length and moving_ clears, so a later stop
    // returns nothing.
    position.ended = elapsed > durationMs_;
    const double shownMs = position.ended ? durationMs_ : elapsed;
    position.startX = startX_;
    position.endX = startX_ + roundEven(shownMs * pixelsPerMs_);
    if (position.ended)
        moving_ = false;
    return position;
}

std::optional<PlayCursor::Position> PlayCursor::stop()
{
    if (!moving_)
        return std::nullopt;
    Position position = advance();
    position.ended = true;
    moving_ = false;
    return position;
}

} // namespace tiravel
