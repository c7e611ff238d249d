#pragma once

#include "SyntheticVoice.h"

#include <string>
#include <vector>

namespace tiravel {

// One synthetic sustained vowel of the validation sweep, with the defect it
// was made with.
struct SweepVoice {
    std::string name;          // file name, e.g. "woman-210Hz-jitter2.0-shimmer0-snr99.wav"
    std::string group;         // "man", "woman", "child", or "none" for the voiceless files
    double f0Hz = 0;           // synthesized fundamental
    double jitterPercent = 0;  // standard deviation of the per-period F0 deviation, %
    double shimmerPercent = 0; // standard deviation of the per-period amplitude deviation, %
    double snrDb = 99;         // voice RMS over noise RMS, dB; 99 = no noise
    VoiceSpec spec;
};

// The sweep of sustained vowels on which the voice measures and indicators
// are validated: men (110 Hz), women (210 Hz) and children (320 Hz), each
// with jitter 0-5 %, shimmer 0-15 % and noise from 40 dB down to 6 dB
// signal-to-noise, one defect at a time; the F0 range ends (80 and 560 Hz);
// and three files without a voice (silence, noise, 10 ms of voice). The
// voices have harmonics up to 5000 Hz falling as 1/h, 1.2 s long at 22050 Hz.
std::vector<SweepVoice> voiceSweep();

// The white-noise level (relative to peakAmplitude) that gives a voice of
// these harmonics the signal-to-noise ratio snrDb.
double noiseLevelForSnr(const std::vector<double>& harmonicAmplitudes, double snrDb);

// Writes every voice of the sweep into `folder` as 16-bit mono WAV files, and
// a manifest "sweep.csv" (name, group, f0Hz, jitterPercent, shimmerPercent,
// snrDb). False when a file cannot be written.
bool writeVoiceSweep(const std::string& folder);

} // namespace tiravel
