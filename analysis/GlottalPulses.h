#pragma once

#include "CrossCorrelationPitch.h"

#include <cstdint>
#include <vector>

namespace tiravel {

// Glottal pulses found by waveform matching on a pitch contour: in each
// voiced stretch, the first pulse is the absolute extremum of the period
// around its middle; then, backwards and forwards, each next pulse is where
// a window of one period best correlates with the window around the last
// pulse, between 0.8 and 1.25 periods away (the "cc" point process of
// Boersma's Praat manual, "Sound & Pitch: To PointProcess (cc)").
class GlottalPulses {
public:
    // samples[0..count-1] at `sampleRate`, the pitch contour of the same
    // samples. Pulse times are in s from the start of the sound.
    void find(const double* samples, std::int64_t count, double sampleRate, const CrossCorrelationPitch& pitch);

    const std::vector<double>& times() const { return times_; }

private:
    double findExtremum(double tmin, double tmax) const;
    double findMaximumCorrelation(double t1, double windowLength, double tmin2, double tmax2, double& peak,
        double& correlation) const;
    void add(double t);

    const double* x_ = nullptr;
    std::int64_t n_ = 0;
    double dx_ = 0;
    std::vector<double> times_;
};

// Perturbation measures over pulse times (s), periods kept between
// `shortestPeriod` and `longestPeriod` (s) and, for jitter, pairs of
// consecutive periods whose ratio is at most `maxPeriodFactor`.
// Each returns NaN when too few periods qualify.
struct PerturbationSettings {
    double shortestPeriod = 0.0001;  // s
    double longestPeriod = 0.02;     // s
    double maxPeriodFactor = 1.3;
    double maxAmplitudeFactor = 1.6;
};

// Local jitter (fraction, not %): mean absolute difference of consecutive
// periods divided by the mean period.
double jitterLocal(const std::vector<double>& pulses, const PerturbationSettings& settings);

// The amplitude of each pulse: the root mean square of the sound under a
// Hann window reaching 0.2 periods to each side (pulses whose two periods
// qualify). `amplitudes` receives (time, amplitude) pairs.
void pulseAmplitudes(const double* samples, std::int64_t count, double sampleRate, const std::vector<double>& pulses,
    const PerturbationSettings& settings, std::vector<double>& times, std::vector<double>& amplitudes);

// Local shimmer (fraction): mean absolute difference of consecutive pulse
// amplitudes divided by the mean amplitude; pairs whose amplitude ratio
// exceeds maxAmplitudeFactor are left out.
double shimmerLocal(const std::vector<double>& times, const std::vector<double>& amplitudes,
    const PerturbationSettings& settings);
// The same in dB: mean of |20 log10(a(i+1) / a(i))|.
double shimmerLocalDb(const std::vector<double>& times, const std::vector<double>& amplitudes,
    const PerturbationSettings& settings);

} // namespace tiravel
