#pragma once

#include <cstdint>
#include <string_view>

namespace tiravel {

// The timing of one take of the breath exercise: the animation is stepped
// 250 times at round(target x 1000 / 250) ms (target x 4 ms, a whole number,
// so the 250th step falls exactly on the target time). Steps are counted
// from the clock, not from timer events: a late timer makes up the steps it
// missed, so the animation still ends at the target time.
class BreathTake {
public:
    static constexpr std::int32_t kFramesPerTake = 250;
    static constexpr std::int32_t kMinTarget = 2;
    static constexpr std::int32_t kMaxTarget = 40;
    static constexpr std::int32_t kStartTarget = 12;

    // What one chronometer event did.
    struct Tick {
        std::int32_t steps = 0; // animation steps to take now (frames 2..250 of the file)
        bool finished = false;  // the 250th step was reached: the stop sound, the take ends
    };

    std::int32_t target() const { return target_; }
    // Up and down buttons: +1 up to 40, -1 down to 2.
    void targetUp();
    void targetDown();
    // EditSeconds: a number (lenient reader) becomes the target, rounded and
    // clamped to 2..40; anything else is ignored. True when the target was set.
    bool setTargetText(std::string_view text);

    // Timer interval of the chronometer, in ms.
    std::int32_t intervalMs() const { return target_ * 1000 / kFramesPerTake; }
    // Width of one spectrogram column: round(width / (5 x target)).
    std::int32_t columnWidth(std::int32_t spectrogramWidth) const;
    // Where the spectrogram of a take has reached at nowMs, in pixels of a
    // box spectrogramWidth wide: round(time x width / target), 0..width. A
    // column is drawn every fifth buffer, about every 250 ms, so columns of
    // a fixed width of one fifth of a second would reach only four fifths of
    // the box at the target time; placed by the clock they fill it exactly,
    // under the seconds grid, whatever the buffers' pace.
    std::int32_t sweepColumnAt(std::int64_t nowMs, std::int32_t spectrogramWidth) const;

    void start(std::int64_t nowMs);
    void stop() { running_ = false; }
    // One chronometer event at time nowMs.
    Tick tick(std::int64_t nowMs);

    bool running() const { return running_; }
    std::int32_t frameCounter() const { return frames_; }
    // Seconds of the take counted in steps: frames x interval.
    double elapsed() const { return frames_ * intervalMs() / 1000.0; }

private:
    std::int32_t target_ = kStartTarget;
    std::int64_t startMs_ = 0;
    std::int32_t frames_ = 0;
    bool running_ = false;
};

// Row of a frequency in the breath spectrogram (2000 Hz at the bottom edge,
// 9000 Hz at the top): height - round((f - 2000) x height / 7000).
std::int32_t breathRow(double hz, std::int32_t height);

} // namespace tiravel
