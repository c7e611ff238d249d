/*
 * Maps a span of sound samples and an amplitude range onto waveform panel pixels, picks the axis
 * range and grid step from the sensitivity position, and formats the measurement of a drag. The
 * free functions choose the span and scale; WaveformGeometry then turns samples and amplitudes
 * into pixels for one panel size.
 */
#include "WaveformScale.h"

#include "core/NumberFormat.h"
#include "core/Rounding.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tiravel {

namespace {

constexpr std::int32_t kShortestSelection = 100;
// A loaded sound fills soundBuffer[1..soundLength]; index 0 is not part of it.
constexpr SampleIndex kFirstSoundSample = 1;
constexpr AmplitudeBounds kFallbackBounds {-10, 10};
constexpr double kStartRange = 25;
constexpr double kStartStep = 5;
constexpr std::array<double, 10> kRangeLadder {5, 10, 20, 40, 50, 100, 200, 400, 500, 1000};
constexpr double kLargestRange = 2000;
constexpr std::array<double, 8> kStepLadder {1, 2, 5, 10, 20, 50, 100, 200};
constexpr double kLargestStep = 500;

// Returns the first rung not below value, else largest; this relies on the ladder being ascending.
template <std::size_t N>
double roundUpTo(double value, const std::array<double, N>& ladder, double largest)
{
    for (double rung : ladder)
        if (value <= rung)
            return rung;
    return largest;
}

} // namespace

WaveSpan waveformSpan(SampleIndex selectionStart, SampleIndex selectionEnd, std::int32_t soundLength)
{
    // Example: a selection from 500 back to 450 is {450, 500}, length 50, under 100, so the whole
    // sound is used; with soundLength 80 that is 1..100.
    const WaveSpan selected {std::min(selectionStart, selectionEnd), std::max(selectionStart, selectionEnd)};
    if (selected.length() >= kShortestSelection)
        return selected;
    return WaveSpan {kFirstSoundSample, std::max(soundLength, kShortestSelection)};
}

AmplitudeBounds usableBounds(AmplitudeBounds bounds)
{
    // The comparison is also false for equal or NaN bounds, so y never divides by a zero range.
    return bounds.lower < bounds.upper ? bounds : kFallbackBounds;
}

double roundUpRange(double value)
{
    return roundUpTo(value, kRangeLadder, kLargestRange);
}

double roundUpStep(double value)
{
    return roundUpTo(value, kStepLadder, kLargestStep);
}

AmplitudeScale amplitudeScaleAt(std::int32_t gainPosition)
{
    // Example: position 1 gives 25/2 = 12.5, rounded to range 20, and 5/2 = 2.5, rounded to step
    // 5; position 0 gives range 40 and step 5.
    const double divisor = std::pow(2.0, gainPosition);
    return AmplitudeScale {roundUpRange(kStartRange / divisor), roundUpStep(kStartStep / divisor)};
}

WaveformGeometry::WaveformGeometry(WaveSpan span, AmplitudeBounds bounds, std::int32_t width, std::int32_t height)
    : span_(span)
    , bounds_(usableBounds(bounds))
    , height_(height)
    , pixelsPerSample_(static_cast<double>(width - 2) / std::max(1, span.length()))
{
}

std::int32_t WaveformGeometry::x(SampleIndex s) const
{
    return 1 + roundEven((s - span_.first) * pixelsPerSample_);
}

std::int32_t WaveformGeometry::y(double amplitude) const
{
    // The upper bound maps to row 0 and the lower bound to the last row.
    const double fraction = (bounds_.upper - amplitude) / (bounds_.upper - bounds_.lower);
    return std::clamp(roundEven(fraction * (height_ - 1)), 0, std::max(0, height_ - 1));
}

double WaveformGeometry::samplesBetween(std::int32_t x0, std::int32_t x1) const
{
    // The order of the two positions does not matter; the result is 0 when the scale is not
    // positive.
    return pixelsPerSample_ > 0 ? std::abs(x1 - x0) / pixelsPerSample_ : 0;
}

std::string measurementText(double samples, std::int32_t sampleRate)
{
    // The negated test also rejects a NaN count.
    if (!(samples > 0) || sampleRate <= 0)
        return {};
    const double ms = samples * 1000 / sampleRate;
    // Example: 441 samples at 44100 Hz give 10 ms and 100 Hz.
    return fixedText(ms, 4, 2) + " ms, " + fixedText(1000 / ms, 2, 0) + "Hz";
}

} // namespace tiravel
