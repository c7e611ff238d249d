/*
 * Times one take of the breath exercise. The target duration, set by the buttons or as text and
 * kept within 2..40 s, fixes the chronometer interval, the spectrogram column width and the sweep
 * position. start records the clock, and each tick works out from the elapsed time how many
 * animation steps are due. Before start, and once a take has finished, tick returns no steps.
 */
#include "BreathTake.h"

#include "core/Rounding.h"
#include "core/TextRules.h"

#include <algorithm>
#include <limits>

namespace tiravel {

void BreathTake::targetUp()
{
    target_ = std::min(target_ + 1, kMaxTarget);
}

void BreathTake::targetDown()
{
    target_ = std::max(target_ - 1, kMinTarget);
}

bool BreathTake::setTargetText(std::string_view text)
{
    // Read without a range first, so a number out of range is told apart
    // from a text that is no number at all.
    const double huge = std::numeric_limits<double>::max();
    const LenientNumber read = readLenientNumber(text, 5, huge, -huge);
    if (!read.ok)
        return false;
    // The inner clamp keeps the value within int32 range before rounding. Example: 7.6 becomes 8,
    // 100 becomes 40, and -3 becomes 2.
    target_ = std::clamp(roundEven(std::clamp(read.value, -1e6, 1e6)), kMinTarget, kMaxTarget);
    return true;
}

std::int32_t BreathTake::columnWidth(std::int32_t spectrogramWidth) const
{
    // Example: target 12 s in a spectrogram 600 wide gives columns 600 / 60 = 10 pixels wide.
    return roundEven(spectrogramWidth / (5.0 * target_));
}

std::int32_t BreathTake::sweepColumnAt(std::int64_t nowMs, std::int32_t spectrogramWidth) const
{
    const double seconds = static_cast<double>(nowMs - startMs_) / 1000.0;
    // Example: with target 12 s and width 600, 3 s into the take the sweep is at column 150.
    const std::int32_t column = roundEven(seconds * spectrogramWidth / target_);
    return std::clamp(column, 0, std::max(0, spectrogramWidth));
}

void BreathTake::start(std::int64_t nowMs)
{
    startMs_ = nowMs;
    frames_ = 0;
    running_ = true;
}

BreathTake::Tick BreathTake::tick(std::int64_t nowMs)
{
    Tick result;
    if (!running_)
        return result;
    // Example: target 12 gives an interval of 48 ms, so 1000 ms after start 20 frames are due; the
    // count is capped at 250.
    const std::int64_t due = std::min<std::int64_t>(kFramesPerTake, (nowMs - startMs_) / intervalMs());
    // Repeated ticks within one interval find no new frame and report nothing.
    if (due <= frames_)
        return result;
    const auto reached = static_cast<std::int32_t>(due);
    // Steps 1..249 move the animation; the 250th ends the take.
    result.steps = std::min(reached, kFramesPerTake - 1) - std::min(frames_, kFramesPerTake - 1);
    frames_ = reached;
    if (frames_ >= kFramesPerTake) {
        result.finished = true;
        running_ = false;
    }
    return result;
}

std::int32_t breathRow(double hz, std::int32_t height)
{
    // Example: height 350 and 5500 Hz give row 175. Frequencies outside 2000..9000 Hz fall outside
    // 0..height, because nothing clamps them.
    return height - roundEven((hz - 2000) * height / 7000);
}

} // namespace tiravel
