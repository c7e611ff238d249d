#pragma once

#include "core/Indexes.h"

#include <cstdint>
#include <string>

namespace tiravel {

// The waveform view of the bottom panel: which samples it shows, its
// amplitude axis and the measurement drag.

// Samples first..last of soundBuffer, first <= last.
struct WaveSpan {
    SampleIndex first = 0;
    SampleIndex last = 0;
    std::int32_t length() const { return last - first; }
};

// Live: one buffer, samples 0..1024.
inline constexpr WaveSpan kLiveWaveSpan {0, 1024};

// The span of a selection between two samples (in either order); a
// selection of fewer than 100 samples gives the whole sound as the reader
// stores it, 1..soundLength, or 1..100 when the sound is shorter.
WaveSpan waveformSpan(SampleIndex selectionStart, SampleIndex selectionEnd, std::int32_t soundLength);

// The vertical axis, lower at the bottom, upper at the top.
struct AmplitudeBounds {
    double lower = -25;
    double upper = 25;
};

// The bounds to draw with: -10..10 when the given ones are not increasing.
AmplitudeBounds usableBounds(AmplitudeBounds bounds);

// The amplitude scales the colour-sensitivity step sets: its range (the
// upper bound; the lower one is its negative) and its grid step, the start
// values 25 and 5 divided by 2^position and rounded up to the next of their
// ladders: range 5, 10, 20, 40, 50, 100, 200, 400, 500, 1000, else 2000;
// step 1, 2, 5, 10, 20, 50, 100, 200, else 500.
struct AmplitudeScale {
    double range = 25;
    double step = 5;
};
AmplitudeScale amplitudeScaleAt(std::int32_t gainPosition);
double roundUpRange(double value);
double roundUpStep(double value);

// Pixel geometry of the waveform on a panel W x H.
class WaveformGeometry {
public:
    WaveformGeometry(WaveSpan span, AmplitudeBounds bounds, std::int32_t width, std::int32_t height);
    double pixelsPerSample() const { return pixelsPerSample_; }
    // x of sample s: 1 + round((s - first) x pixels per sample).
    std::int32_t x(SampleIndex s) const;
    // Row of an amplitude, clamped to the panel.
    std::int32_t y(double amplitude) const;
    // Samples between two x positions of the panel.
    double samplesBetween(std::int32_t x0, std::int32_t x1) const;

private:
    WaveSpan span_;
    AmplitudeBounds bounds_;
    std::int32_t height_;
    double pixelsPerSample_;
};

// The text of a measurement drag over a number of samples: the span in ms
// (width 4, 2 decimals) followed by " ms, " and its inverse in Hz (width 2,
// no decimals) followed by "Hz"; empty for an empty span.
std::string measurementText(double samples, std::int32_t sampleRate);

} // namespace tiravel
