#pragma once

#include "platform/Clock.h"

#include <cstdint>
#include <optional>

namespace tiravel {

// The bar that follows a sound being played along the top of the
// spectrogram: from the start of the played span, at the sound's pace, red
// while it plays and blue once the span's duration is over.
class PlayCursor {
public:
    explicit PlayCursor(const Clock& clock)
        : clock_(clock)
    {
    }

    // Playing starts now: durationMs of sound from x = startX, at
    // pixelsPerMs pixels a millisecond.
    void start(std::int32_t startX, double durationMs, double pixelsPerMs);
    bool moving() const { return moving_; }

    // Where the bar is now: from startX to endX (at least one pixel wide);
    // ended once the duration is over, and the cursor then stops.
    struct Position {
        std::int32_t startX = 0;
        std::int32_t endX = 0;
        bool ended = false;
    };
    Position advance();
    // The playing is stopped now: the bar as far as it went, ended (to be
    // drawn blue); nothing when the cursor was not moving.
    std::optional<Position> stop();

private:
    const Clock& clock_;
    std::int64_t startMs_ = 0;
    std::int32_t startX_ = 0;
    double durationMs_ = 0;
    double pixelsPerMs_ = 0;
    bool moving_ = false;
};

} // namespace tiravel
