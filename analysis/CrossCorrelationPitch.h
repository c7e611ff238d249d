#pragma once

#include "LaggedProducts.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tiravel {

// Settings of the cross-correlation pitch analysis (Boersma 1993, "Accurate
// short-term analysis of the fundamental frequency and the
// harmonics-to-noise ratio of a sampled sound", with the forward
// cross-correlation of the lag window instead of the windowed
// autocorrelation). The defaults are the pitch settings of the voice
// measures: floor 75 Hz, ceiling 600 Hz.
struct PitchSettings {
    double timeStep = 0.0;            // s; 0 = a quarter of the floor's period
    double floorHz = 75.0;            // lowest F0; the window holds one period of it
    double ceilingHz = 600.0;         // highest F0; candidates at or above it are unvoiced
    int maxCandidates = 15;           // per frame, the unvoiced candidate included
    bool veryAccurate = false;        // sinc interpolation of depth 700 instead of 70
    double silenceThreshold = 0.03;   // of the sound's absolute peak
    double voicingThreshold = 0.45;   // normalised correlation
    double octaveCost = 0.01;         // per octave, favours high candidates
    double octaveJumpCost = 0.35;     // per octave of F0 change between frames (at 10 ms)
    double voicedUnvoicedCost = 0.14; // per voicing change between frames (at 10 ms)
};

struct PitchCandidate {
    double frequency = 0.0; // Hz; 0 = unvoiced
    double strength = 0.0;  // normalised correlation at that period, reflected below 1
};

// The pitch contour of a sound: candidates per frame, then the best path
// through them (Viterbi on strengths minus octave, octave-jump and
// voicing-change costs). Buffers grow with the longest sound analysed and
// are reused; the per-frame work allocates nothing.
class CrossCorrelationPitch {
public:
    static constexpr int kMaxCandidates = 15;

    // Analyses samples[0..count-1] (sample i at time (i + 0.5) / rate s).
    // Returns false when the sound is shorter than the analysis window, or
    // silent; then every frame is unvoiced.
    bool analyse(const double* samples, std::int64_t count, double sampleRate, const PitchSettings& settings);

    // Two analyses of the same samples, as analyse gives each (its result
    // first for a, then for b). When their windows have the same length and
    // lags (the same floor), the lagged products of both come from one pass
    // over the sound.
    static std::array<bool, 2> analyseTogether(CrossCorrelationPitch& a, const PitchSettings& settingsA,
        CrossCorrelationPitch& b, const PitchSettings& settingsB, const double* samples, std::int64_t count,
        double sampleRate);

    std::int64_t frameCount() const { return frameCount_; }
    double timeStep() const { return dt_; }
    double firstTime() const { return t1_; }   // s, centre of frame 0
    double duration() const { return duration_; }
    double ceiling() const { return ceiling_; }
    // The chosen candidate of a frame.
    const PitchCandidate& best(std::int64_t frame) const { return frames_[frame].candidates[0]; }
    bool isVoiced(std::int64_t frame) const;

    // F0 (Hz) at time t by linear interpolation between the two nearest
    // frames; NaN outside the sound or when the nearer frame is unvoiced.
    double valueAt(double t) const;
    // The first stretch of voiced frames that ends after `after` (s), from
    // the start of its first frame to the end of its last; false when none.
    bool voicedIntervalAfter(double after, double& left, double& right) const;
    // Mean F0 over the voiced frames (Hz), NaN when none.
    double meanF0() const;

private:
    struct Frame {
        double intensity = 0.0;
        int count = 0;
        std::array<PitchCandidate, kMaxCandidates> candidates;
        std::array<std::int32_t, kMaxCandidates> lagIndex;
    };
    bool setUp(const double* samples, std::int64_t count, double sampleRate, const PitchSettings& settings);
    void analyseFrames(const double* samples);
    void analyseFrame(std::int64_t frame, const double* samples, LaggedProductSums& products);
    std::int64_t correlationStart(std::int64_t frame) const;
    bool hasWholeSpan(std::int64_t start) const;
    void correlateDirectly(const double* amp, std::int64_t localMaximumLag, double* r) const;
    void findPath();

    PitchSettings settings_;
    double rate_ = 0, dx_ = 0, dt_ = 0, t1_ = 0, duration_ = 0, ceiling_ = 0, globalPeak_ = 0;
    std::int64_t count_ = 0, frameCount_ = 0;
    int periodSamples_ = 0, halfPeriodSamples_ = 0, windowSamples_ = 0, halfWindowSamples_ = 0;
    int minimumLag_ = 0, maximumLag_ = 0, brentMaxLag_ = 0, brentDepth_ = 70;
    std::vector<double> correlation_;  // lags -windowSamples_..windowSamples_, kept between frames
    std::vector<double> energies_;     // of the window at each lag 0..windowSamples_
    std::vector<std::int64_t> starts_; // correlation windows of the frames whose lags all lie in the sound
    LaggedProductSums products_;
    std::vector<Frame> frames_;
    std::vector<double> delta_;        // path scores, frame x candidate
    std::vector<std::int8_t> psi_;     // best previous candidate
};

} // namespace tiravel
