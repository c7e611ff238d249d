#pragma once

#include "platform/Clock.h"

#include <cstdint>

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
    void stop() { moving_ = false; }
    bool moving() const { return moving_; }

    // Where the bar is now: from startX to endX (at least one pixel wide);
    // ended once the duration is over, and the cursor then stops.
    struct Position {
        std::int32_t startX = 0;
        std::int32_t endX = 0;
        bool ended = false;
    };
    Position advance();

private:
    const Clock& clock_;
    std::int64_t startMs_ = 0;
    std::int32_t startX_ = 0;
    double durationMs_ = 0;
    double pixelsPerMs_ = 0;
    bool moving_ = false;
};

} // namespace tiravel
