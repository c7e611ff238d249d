#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace tiravel::test {

// Live buffers of 1103 samples (50 ms at 22050 Hz) of a harmonic voice
// whose pitch follows pitchAt(seconds); the phase runs on between buffers.
// harmonics are relative amplitudes from the fundamental up.
inline std::vector<std::vector<std::int16_t>> voiceBuffers(int count, const std::function<double(double)>& pitchAt,
    const std::vector<double>& harmonics, double peak = 8000)
{
    constexpr double kRate = 22050;
    constexpr double kTwoPi = 6.283185307179586;
    std::vector<std::vector<std::int16_t>> buffers(count, std::vector<std::int16_t>(1103));
    double phase = 0;
    double sum = 0;
    for (double a : harmonics)
        sum += a;
    for (int b = 0; b < count; ++b)
        for (int i = 0; i < 1103; ++i) {
            const double t = (b * 1103 + i) / kRate;
            phase += kTwoPi * pitchAt(t) / kRate;
            double v = 0;
            for (std::size_t h = 0; h < harmonics.size(); ++h)
                v += harmonics[h] * std::sin((h + 1) * phase);
            buffers[b][i] = static_cast<std::int16_t>(std::lround(peak * v / sum));
        }
    return buffers;
}

// Seconds at the middle of the analysed part (its first 1024 samples) of buffer b.
inline double analysedMiddle(int b)
{
    return (b * 1103 + 512) / 22050.0;
}

} // namespace tiravel::test
