#pragma once

#include "CepstralPeakProminence.h"
#include "CrossCorrelationPitch.h"
#include "GlottalPulses.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace tiravel {

// The standard acoustic voice measures of a sound or of a selection. A
// measure that cannot be computed (too short, silent, unvoiced, too few
// pulses) is NaN.
struct VoiceMeasures {
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    double meanF0 = kNone;         // Hz, mean over the voiced pitch frames (75-600 Hz)
    double jitterLocal = kNone;    // %, mean |period difference| / mean period
    double shimmerLocal = kNone;   // %, mean |amplitude difference| / mean amplitude
    double shimmerLocalDb = kNone; // dB, mean |20 log10 of consecutive amplitude ratios|
    double hnr = kNone;            // dB, mean harmonics-to-noise ratio of the non-silent frames
    double cpps = kNone;           // dB, smoothed cepstral peak prominence
};

// Computes the voice measures with the settings of the field's standard
// tool (Boersma and Weenink's Praat):
//  - meanF0: cross-correlation pitch (see CrossCorrelationPitch), floor
//    75 Hz, ceiling 600 Hz, with path finding;
//  - jitterLocal, shimmerLocal, shimmerLocalDb: on the glottal pulses found
//    by waveform matching on that pitch (GlottalPulses), periods from
//    0.1 ms to 20 ms, period factor 1.3, amplitude factor 1.6;
//  - hnr: harmonicity from the normalised cross-correlation (Boersma 1993),
//    10 ms step, 75 Hz floor, silence threshold 0.1, one period per
//    window: 10 log10(r / (1 - r)) of the best candidate, averaged over the
//    frames that are not silent;
//  - cpps: see CepstralPeakProminence.
// Holds every buffer; they grow with the longest sound and are then reused.
class VoiceMeasurer {
public:
    // With Two, a second thread starts on the cepstral peak prominence
    // while this one measures the pitch, the harmonicity and the pulses,
    // then both share the cepstrum's frames: the same values, sooner. One
    // is for callers that already keep every core busy (the batch
    // analyser's jobs).
    enum class Threads { One, Two };
    explicit VoiceMeasurer(Threads threads = Threads::Two)
        : threads_(threads)
    {
    }

    // samples[0..count-1] at sampleRate (Hz); any constant scale.
    VoiceMeasures measure(const double* samples, std::int64_t count, double sampleRate);

    static PitchSettings pitchSettings();
    static PitchSettings harmonicitySettings(double sampleRate);

private:
    double harmonicity() const;
    void measureVoicing(const double* samples, std::int64_t count, double sampleRate, VoiceMeasures& m);

    Threads threads_;
    CrossCorrelationPitch pitch_;
    CrossCorrelationPitch harmonicityPitch_;
    GlottalPulses pulses_;
    CepstralPeakProminence cepstrum_;
    std::vector<double> amplitudeTimes_;
    std::vector<double> amplitudes_;
};

} // namespace tiravel
