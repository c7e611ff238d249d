#pragma once

#include "BracketedMedian.h"
#include "CosineTransform.h"
#include "RealFourierPlan.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace tiravel {

// Smoothed cepstral peak prominence, CPPS (Hillenbrand and Houde 1996,
// "Acoustic correlates of breathy vocal quality"; in the form of Maryn and
// Weenink 2015, "Objective dysphonia measures in the program Praat: smoothed
// cepstral peak prominence and acoustic voice quality index"):
//  1. the sound low-pass filtered at and resampled to 2 x 5000 Hz, then
//     pre-emphasised from 50 Hz;
//  2. a power cepstrogram: Gaussian windows of 0.1 s (3 periods of a 60 Hz
//     floor on each side) every 2 ms, each a 1024-point power spectrum whose
//     natural log is transformed back to a power cepstrum;
//  3. the cepstrogram averaged over 10 ms of time, then over 1 ms of
//     quefrency (moving averages, shortened at the edges);
//  4. per frame, in dB, the peak between 1/330 s and 1/60 s (parabolic
//     interpolation) above a straight trend line fitted robustly (Theil's
//     incomplete method) to the quefrencies from 1 ms to the end;
//  5. the mean over the frames, in dB.
// Buffers grow with the longest sound measured and are reused.
class CepstralPeakProminence {
public:
    // samples[0..count-1] at sampleRate (Hz). NaN when the sound is shorter
    // than one analysis window or silent.
    double measure(const double* samples, std::int64_t count, double sampleRate);

    // The same value from two threads. One calls prepare(), then
    // measureFrames(0); the other, once prepare() has returned true,
    // measureFrames(1); once both are done, result(). The frames go in
    // chunks to whichever thread is free, and each frame's prominence is
    // the same whoever computes it, so the value is measure()'s exactly.
    bool prepare(const double* samples, std::int64_t count, double sampleRate);
    void measureFrames(int worker);
    double result() const;

private:
    // Where the frames lie on the resampled sound.
    struct Frames {
        std::int64_t count = 0;
        double firstStart = 0;  // s, start of frame 0's window
        double soundStart = 0;  // s, time of the resampled sound's first sample
        int windowSamples = 0;
    };

    // One thread's buffers for a run of frames.
    class FrameWorker {
    public:
        void prepare();
        // The prominences of frames [from, to) into prominences[from..to-1];
        // the power cepstra of up to two frames on each side computed too.
        void run(const std::vector<double>& sound, const std::vector<double>& window, const Frames& frames,
            std::int64_t from, std::int64_t to, double* prominences);
        bool anySound = false;   // a frame of a run had a spectrum that was not all zero

    private:
        bool powerCepstrum(const std::vector<double>& sound, const std::vector<double>& window,
            std::int64_t first, int windowSamples, double* row);
        double* cepstrumRow(std::int64_t frame);
        double smoothedPeakProminence(std::int64_t frame, std::int64_t frames);
        double framePeakProminence(const double* powerCepstrum);

        RealFourierPlan fft_;             // 1024 points, the frames
        CosineTransform cosine_;          // their log power spectra back to quefrencies
        std::vector<double> cepstra_;     // the last 5 frames of the power cepstrogram, frame x quefrency
        std::vector<double> row_;         // one smoothed frame
        std::vector<double> smoothed_;    // the same after quefrency smoothing
        std::vector<double> pairs_;       // sums of neighbouring quefrencies, for that smoothing
        std::vector<double> decibels_;
        std::vector<double> work_;        // slopes and residuals of the line fit
        std::vector<double> candidates_;  // the interpolated maxima of the peak's range
        BracketedMedian slopeMedian_;     // of neighbouring frames, near each other
        BracketedMedian interceptMedian_;
        std::vector<double> fftBuffer_;
        std::vector<double> logPower_; // one frame's power spectrum, bins 0..512, then its log
    };

    void resample(const double* samples, std::int64_t count, double sampleRate);

    RealFourierPlan filterFft_;       // the whole sound, the anti-aliasing filter
    std::vector<double> filterBuffer_; // the sound padded, then low-passed (times its length)
    // Resampling weights of each phase of the output grid on the input grid
    // (phases x taps), when the ratio of the rates repeats after few samples.
    std::vector<double> phaseWeights_;
    std::vector<std::int64_t> phaseLeft_;  // input sample left of each phase's first output
    std::vector<double> sound_;       // resampled to 10000 Hz, pre-emphasised
    std::vector<double> window_;      // the Gaussian analysis window
    Frames frames_;
    bool prepared_ = false;
    std::vector<double> prominences_; // of every frame
    std::atomic<std::int64_t> nextChunk_{0};
    std::array<FrameWorker, 2> workers_;
};

} // namespace tiravel
