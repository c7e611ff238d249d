/*
 * Keeps the oscilloscope's shown window as a start and an end index into the sound buffer, and
 * changes it for a new take, the trigger, zoom and scrolling. Most actions keep the window's
 * length and move its start, but zoomIn and zoomOut change only its end. rowOf maps a sample value
 * to a pixel row of the plot frame. A heap-held copy of a whole sound serves as the model trace.
 */
#include "ArticulationScope.h"

#include "core/Rounding.h"

#include <algorithm>
#include <cmath>

namespace tiravel {

ArticulationScope::ArticulationScope()
    : model_(std::make_unique<SoundArray>())
{
}

void ArticulationScope::startTake()
{
    start_ = 0;
    end_ = kTakeLength;
}

void ArticulationScope::findNiceOffset(const SoundArray& sound)
{
    const std::int32_t length = windowLength();
    std::int32_t trigger = 0;
    // Reads up to sound[201]; later crossings overwrite earlier ones, so with upward crossings at
    // 40 and 140 the window starts at 140.
    for (std::int32_t i = 0; i <= kTriggerSpan; ++i)
        if (sound[i] <= 0 && sound[i + 1] > 0)
            trigger = i;
    start_ = trigger;
    end_ = trigger + length;
}

void ArticulationScope::zoomIn()
{
    // Example: a window 0..256 loses 85 samples and becomes 0..171; a length of 31 loses 10, and
    // at 30 or below nothing changes.
    if (windowLength() > 30)
        end_ -= (end_ - start_) / 3;
}

void ArticulationScope::zoomOut()
{
    const std::int32_t length = windowLength();
    // Example: length 256 grows by 64 to 320, so one click can carry the length past 300; after
    // that the window stops growing.
    if (length < 300)
        end_ += length / 4;
}

void ArticulationScope::moveToStart()
{
    const std::int32_t length = windowLength();
    start_ = 0;
    end_ = length;
}

void ArticulationScope::moveBy(std::int32_t samples)
{
    const std::int32_t length = windowLength();
    // The window stays inside the sound buffer.
    start_ = std::clamp(start_ + samples, 0, kMaxSoundSamples - length);
    end_ = start_ + length;
}

void ArticulationScope::repairEmptyWindow()
{
    if (start_ >= end_) {
        start_ = 0;
        end_ = 1;
    }
}

void ArticulationScope::setAmplitudePosition(std::int32_t p)
{
    p = std::clamp(p, 1, 5);
    // Example: p = 2 gives -6.25..6.25, the initial range of the members; p = 5 gives
    // -0.78125..0.78125.
    upper_ = 25.0 / std::pow(2.0, p);
    lower_ = -upper_;
}

std::int32_t ArticulationScope::rowOf(double s, const ScopeFrame& f) const
{
    // If the axis is not increasing, a fallback range of -5..5 is used instead.
    const double span = upper_ > lower_ ? upper_ - lower_ : 10.0;
    const double low = upper_ > lower_ ? lower_ : -5.0;
    // With the range -6.25..6.25, top 25 and bottom 250, a sample of 6.25 lands on row 25, -6.25
    // on row 250, and anything beyond is clamped to the frame.
    const double y = f.bottom - std::nearbyint((s - low) * (f.bottom - f.top) / span);
    return static_cast<std::int32_t>(std::clamp<double>(y, f.top, f.bottom));
}

void ArticulationScope::keepModel(const SoundArray& sound)
{
    *model_ = sound;
}

void ArticulationScope::clearModel()
{
    // Zeroes every element of the model buffer, so the model trace is drawn as a flat line.
    model_->fill(0.0);
}

} // namespace tiravel
