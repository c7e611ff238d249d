#include "CrossCorrelationPitch.h"

#include "LaneLoops.h"
#include "Lanes.h"
#include "SincInterpolation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tiravel {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool isVoicedFrequency(double f, double ceiling)
{
    return f > 0.0 && f < ceiling;
}

} // namespace

bool CrossCorrelationPitch::analyse(const double* x, std::int64_t n, double sampleRate, const PitchSettings& s)
{
    if (!setUp(x, n, sampleRate, s))
        return false;
    analyseFrames(x);
    return true;
}

void CrossCorrelationPitch::analyseFrames(const double* x)
{
    products_.prepare(x, windowSamples_, maximumLag_, starts_.data(), starts_.size());
    for (std::int64_t f = 0; f < frameCount_; ++f)
        analyseFrame(f, x, products_);
    findPath();
}

std::array<bool, 2> CrossCorrelationPitch::analyseTogether(CrossCorrelationPitch& a, const PitchSettings& settingsA,
    CrossCorrelationPitch& b, const PitchSettings& settingsB, const double* x, std::int64_t n, double sampleRate)
{
    const bool analysedA = a.setUp(x, n, sampleRate, settingsA);
    const bool analysedB = b.setUp(x, n, sampleRate, settingsB);
    if (!analysedA || !analysedB || a.windowSamples_ != b.windowSamples_ || a.maximumLag_ != b.maximumLag_) {
        if (analysedA)
            a.analyseFrames(x);
        if (analysedB)
            b.analyseFrames(x);
        return {analysedA, analysedB};
    }
    // One series of windows, both analyses' in rising order, on a's sums;
    // the frames then run in the order of their windows.
    const std::size_t countA = a.starts_.size();
    a.starts_.insert(a.starts_.end(), b.starts_.begin(), b.starts_.end());
    std::inplace_merge(a.starts_.begin(), a.starts_.begin() + static_cast<std::ptrdiff_t>(countA), a.starts_.end());
    a.products_.prepare(x, a.windowSamples_, a.maximumLag_, a.starts_.data(), a.starts_.size());
    std::int64_t fa = 0, fb = 0;
    while (fa < a.frameCount_ || fb < b.frameCount_) {
        if (fb == b.frameCount_ || (fa < a.frameCount_ && a.correlationStart(fa) <= b.correlationStart(fb)))
            a.analyseFrame(fa++, x, a.products_);
        else
            b.analyseFrame(fb++, x, a.products_);
    }
    a.findPath();
    b.findPath();
    return {true, true};
}

// Settings, frames and the windows of the lagged products; false when the
// sound is too short or silent (every frame unvoiced then).
bool CrossCorrelationPitch::setUp(const double* x, std::int64_t n, double sampleRate, const PitchSettings& s)
{
    settings_ = s;
    count_ = n;
    rate_ = sampleRate;
    dx_ = 1.0 / sampleRate;
    duration_ = static_cast<double>(n) * dx_;
    frameCount_ = 0;
    ceiling_ = std::min(s.ceilingHz, 0.5 * sampleRate);
    brentDepth_ = s.veryAccurate ? 700 : 70;
    // One period of the floor per window; the correlation looks one more
    // period ahead, so a frame spans two floor periods.
    const double periodsPerWindow = 1.0;
    const double windowSeconds = periodsPerWindow / s.floorHz;
    dt_ = s.timeStep > 0 ? s.timeStep : periodsPerWindow / s.floorHz / 4.0;
    periodSamples_ = static_cast<int>(std::floor(sampleRate / s.floorHz));
    halfPeriodSamples_ = periodSamples_ / 2 + 1;
    halfWindowSamples_ = static_cast<int>(std::floor(windowSeconds / dx_)) / 2 - 1;
    windowSamples_ = 2 * halfWindowSamples_;
    minimumLag_ = std::max(2, static_cast<int>(std::floor(sampleRate / ceiling_)));
    maximumLag_ = std::min(windowSamples_, static_cast<int>(std::floor(windowSamples_ / periodsPerWindow)) + 2);
    brentMaxLag_ = windowSamples_;  // interpolation depth of one window for the cross-correlation
    const double frameSpan = 1.0 / s.floorHz + windowSeconds;
    if (halfWindowSamples_ < 2 || s.floorHz < periodsPerWindow / duration_ || frameSpan > duration_)
        return false;

    // Frames centred on the sound, dt apart.
    frameCount_ = static_cast<std::int64_t>(std::floor((duration_ - frameSpan) / dt_)) + 1;
    t1_ = 0.5 * duration_ - 0.5 * static_cast<double>(frameCount_) * dt_ + 0.5 * dt_;
    if (static_cast<std::int64_t>(frames_.size()) < frameCount_)
        frames_.resize(static_cast<std::size_t>(frameCount_));
    correlation_.assign(2 * static_cast<std::size_t>(windowSamples_) + 1, 0.0);
    energies_.resize(static_cast<std::size_t>(windowSamples_) + 1);

    const double mean = sumOf(x, n) / static_cast<double>(n);
    globalPeak_ = largestDeviation(x, n, mean);
    for (std::int64_t f = 0; f < frameCount_; ++f) {
        frames_[f].count = 1;
        frames_[f].candidates[0] = {};
        frames_[f].intensity = 0;
    }
    if (globalPeak_ == 0.0)
        return false;
    starts_.clear();
    for (std::int64_t f = 0; f < frameCount_; ++f) {
        const std::int64_t start = correlationStart(f);
        if (hasWholeSpan(start))
            starts_.push_back(start);
    }
    return true;
}

void CrossCorrelationPitch::analyseFrame(std::int64_t frameIndex, const double* x, LaggedProductSums& products)
{
    Frame& frame = frames_[frameIndex];
    const double t = t1_ + static_cast<double>(frameIndex) * dt_;
    const double x1 = 0.5 * dx_;
    const auto leftSample = static_cast<std::int64_t>(std::floor((t - x1) / dx_));
    const std::int64_t rightSample = leftSample + 1;

    // Local mean over one floor period on each side, and the local peak of
    // the window around it, for the silence decision.
    double localMean = 0;
    {
        const std::int64_t from = std::max<std::int64_t>(0, rightSample - periodSamples_);
        const std::int64_t to = std::min<std::int64_t>(count_ - 1, leftSample + periodSamples_);
        localMean = sumOf(x + from, to - from + 1) / (2.0 * periodSamples_);
    }
    double localPeak = 0;
    {
        const std::int64_t windowStart = rightSample - halfWindowSamples_;
        const std::int64_t from = std::max<std::int64_t>(
            {0, halfWindowSamples_ - halfPeriodSamples_, -windowStart});
        const std::int64_t to = std::min<std::int64_t>(
            {windowSamples_ - 1, halfWindowSamples_ + halfPeriodSamples_ - 1, count_ - 1 - windowStart});
        localPeak = largestDeviation(x + windowStart + from, to - from + 1, localMean);
    }
    frame.intensity = localPeak > globalPeak_ ? 1.0 : localPeak / globalPeak_;
    frame.count = 1;
    frame.candidates[0] = {0.0, 0.0};
    if (localPeak == 0.0)
        return;

    // Forward cross-correlation: the window at the frame's start against the
    // same length `lag` samples later, each normalised by both energies.
    double* r = correlation_.data() + windowSamples_;  // r[-W..W]
    const std::int64_t start = correlationStart(frameIndex);
    const double* amp = x + start;
    const bool wholeSpan = hasWholeSpan(start);
    const std::int64_t localMaximumLag = wholeSpan ? maximumLag_ : count_ - start - windowSamples_;
    if (wholeSpan)
        products.sumsAt(start, r);
    else
        correlateDirectly(amp, localMaximumLag, r);
    // The energy of the window `lag` samples on, updated sample by sample.
    const double sumx2 = r[0];
    double sumy2 = sumx2;
    r[0] = 1.0;
    double* energies = energies_.data();
    for (std::int64_t lag = 1; lag <= localMaximumLag; ++lag) {
        const double y0 = amp[lag - 1];
        const double yZ = amp[lag - 1 + windowSamples_];
        sumy2 += yZ * yZ - y0 * y0;
        energies[lag] = sumy2;
    }
    normaliseByEnergies(r + 1, energies + 1, sumx2, localMaximumLag);
    for (std::int64_t lag = 1; lag <= localMaximumLag; ++lag)
        r[-lag] = r[lag];

    // The strongest maxima of the correlation become candidates: frequency
    // from a parabola, strength from sinc interpolation of depth 30.
    const std::int64_t first = -brentMaxLag_;
    const std::int64_t last = brentMaxLag_;
    const double* rBase = r;  // lags first..last
    const double minimumPitch = settings_.floorHz;
    const double octaveCost = settings_.octaveCost;
    const int lagEnd = std::min(maximumLag_, brentMaxLag_);
    const double smallestPeak = 0.5 * settings_.voicingThreshold;
    for (int i = 2; i < lagEnd; ++i) {
        if (!(r[i] > smallestPeak && r[i] > r[i - 1] && r[i] >= r[i + 1]))
            continue;
        const double dr = 0.5 * (r[i + 1] - r[i - 1]);
        const double d2r = 2.0 * r[i] - r[i - 1] - r[i + 1];
        const double frequency = rate_ / (i + dr / d2r);
        double strength = interpolateSinc(rBase, first, last, rate_ / frequency, 30);
        if (strength > 1.0)
            strength = 1.0 / strength;
        int place = -1;
        if (frame.count < settings_.maxCandidates) {
            place = frame.count++;
        } else {
            // Replace the weakest candidate, counting the octave cost that
            // favours high frequencies, if this one is stronger.
            double weakest = 2.0;
            for (int k = 1; k < settings_.maxCandidates; ++k) {
                const double local = frame.candidates[k].strength
                    - octaveCost * std::log2(minimumPitch / frame.candidates[k].frequency);
                if (local < weakest) {
                    weakest = local;
                    place = k;
                }
            }
            if (strength - octaveCost * std::log2(minimumPitch / frequency) <= weakest)
                place = -1;
        }
        if (place >= 0) {
            frame.candidates[place] = {frequency, strength};
            frame.lagIndex[place] = i;
        }
    }
    // Precise frequency and strength: the maximum of the sinc interpolation.
    for (int k = 1; k < frame.count; ++k) {
        const int depth = frame.candidates[k].frequency > 0.3 * rate_ ? 700 : brentDepth_;
        double lag = 0;
        double value = improveMaximumSinc(rBase, first, last, frame.lagIndex[k], depth, lag);
        if (value > 1.0)
            value = 1.0 / value;
        frame.candidates[k] = {rate_ / lag, value};
    }
}

// The frame spans one floor period before its centre and one after; its
// correlation window starts there, or at the sound's start.
std::int64_t CrossCorrelationPitch::correlationStart(std::int64_t frameIndex) const
{
    const double t = t1_ + static_cast<double>(frameIndex) * dt_;
    const double startTime = t - 1.0 / settings_.floorHz;
    const auto start = static_cast<std::int64_t>(std::floor((startTime - 0.5 * dx_) / dx_));
    return std::max<std::int64_t>(0, start);
}

// True when the window and every lag up to maximumLag_ lie in the sound.
bool CrossCorrelationPitch::hasWholeSpan(std::int64_t start) const
{
    return start + maximumLag_ + windowSamples_ <= count_;
}

// The sums of lagged products of a window near the sound's end, window by
// window, for the lags 0..localMaximumLag that the sound still holds; the
// longer lags keep the previous frame's values.
void CrossCorrelationPitch::correlateDirectly(const double* amp, std::int64_t localMaximumLag, double* r) const
{
    for (std::int64_t lag = 0; lag <= localMaximumLag; ++lag)
        r[lag] = dotProduct(amp, amp + lag, windowSamples_);
}

// Viterbi through the candidates. Scores: a voiced candidate scores its
// strength minus the octave cost from the ceiling; the unvoiced candidate
// scores the voicing threshold plus a term that grows as the frame's peak
// falls below the silence threshold. Transitions cost the octave jumps and
// voicing changes, scaled to a 10 ms time step.
void CrossCorrelationPitch::findPath()
{
    const int width = kMaxCandidates;
    delta_.resize(static_cast<std::size_t>(frameCount_) * width);
    psi_.resize(static_cast<std::size_t>(frameCount_) * width);
    const double timeStepCorrection = 0.01 / dt_;
    const double octaveJumpCost = settings_.octaveJumpCost * timeStepCorrection;
    const double voicedUnvoicedCost = settings_.voicedUnvoicedCost * timeStepCorrection;
    const double silence = settings_.silenceThreshold;
    const double voicing = settings_.voicingThreshold;
    for (std::int64_t f = 0; f < frameCount_; ++f) {
        const Frame& frame = frames_[f];
        double unvoicedStrength = silence <= 0 ? 0 : 2.0 - frame.intensity / (silence / (1.0 + voicing));
        unvoicedStrength = voicing + std::max(0.0, unvoicedStrength);
        double* d = &delta_[static_cast<std::size_t>(f) * width];
        for (int k = 0; k < frame.count; ++k) {
            const PitchCandidate& c = frame.candidates[k];
            d[k] = !isVoicedFrequency(c.frequency, ceiling_)
                ? unvoicedStrength
                : c.strength - settings_.octaveCost * std::log2(ceiling_ / c.frequency);
        }
    }
    for (std::int64_t f = 1; f < frameCount_; ++f) {
        const Frame& previous = frames_[f - 1];
        const Frame& current = frames_[f];
        const double* previousDelta = &delta_[static_cast<std::size_t>(f - 1) * width];
        double* currentDelta = &delta_[static_cast<std::size_t>(f) * width];
        std::int8_t* back = &psi_[static_cast<std::size_t>(f) * width];
        for (int k2 = 0; k2 < current.count; ++k2) {
            const double f2 = current.candidates[k2].frequency;
            const bool currentVoiceless = !isVoicedFrequency(f2, ceiling_);
            double maximum = -1e30;
            int place = 0;
            for (int k1 = 0; k1 < previous.count; ++k1) {
                const double f1 = previous.candidates[k1].frequency;
                const bool previousVoiceless = !isVoicedFrequency(f1, ceiling_);
                double transition;
                if (currentVoiceless)
                    transition = previousVoiceless ? 0.0 : voicedUnvoicedCost;
                else if (previousVoiceless)
                    transition = voicedUnvoicedCost;
                else
                    transition = octaveJumpCost * std::fabs(std::log2(f1 / f2));
                const double value = previousDelta[k1] - transition + currentDelta[k2];
                if (value > maximum) {
                    maximum = value;
                    place = k1;
                }
            }
            currentDelta[k2] = maximum;
            back[k2] = static_cast<std::int8_t>(place);
        }
    }
    // The best end, then back along the path, moving each frame's chosen
    // candidate to the front.
    const std::int64_t lastFrame = frameCount_ - 1;
    const double* lastDelta = &delta_[static_cast<std::size_t>(lastFrame) * width];
    int place = 0;
    double maximum = lastDelta[0];
    for (int k = 1; k < frames_[lastFrame].count; ++k) {
        if (lastDelta[k] > maximum) {
            maximum = lastDelta[k];
            place = k;
        }
    }
    for (std::int64_t f = lastFrame; f >= 0; --f) {
        Frame& frame = frames_[f];
        std::swap(frame.candidates[0], frame.candidates[place]);
        std::swap(frame.lagIndex[0], frame.lagIndex[place]);
        place = psi_[static_cast<std::size_t>(f) * width + place];
    }
}

bool CrossCorrelationPitch::isVoiced(std::int64_t frame) const
{
    return isVoicedFrequency(frames_[frame].candidates[0].frequency, ceiling_);
}

double CrossCorrelationPitch::valueAt(double t) const
{
    if (frameCount_ == 0 || t < 0.0 || t > duration_)
        return kNaN;
    const double real = (t - t1_) / dt_;  // 0-based frame index
    const auto left = static_cast<std::int64_t>(std::floor(real));
    double phase = real - static_cast<double>(left);
    std::int64_t nearIndex, farIndex;
    if (phase < 0.5) {
        nearIndex = left;
        farIndex = left + 1;
    } else {
        farIndex = left;
        nearIndex = left + 1;
        phase = 1.0 - phase;
    }
    if (nearIndex < 0 || nearIndex >= frameCount_ || !isVoiced(nearIndex))
        return kNaN;
    const double nearValue = best(nearIndex).frequency;
    if (farIndex < 0 || farIndex >= frameCount_ || !isVoiced(farIndex))
        return nearValue;
    return nearValue + phase * (best(farIndex).frequency - nearValue);
}

bool CrossCorrelationPitch::voicedIntervalAfter(double after, double& left, double& right) const
{
    std::int64_t first = static_cast<std::int64_t>(std::ceil((after - t1_) / dt_));
    if (first >= frameCount_)
        return false;
    first = std::max<std::int64_t>(first, 0);
    while (first < frameCount_ && !isVoiced(first))
        ++first;
    if (first >= frameCount_)
        return false;
    std::int64_t last = first;
    while (last + 1 < frameCount_ && isVoiced(last + 1))
        ++last;
    left = t1_ + static_cast<double>(first) * dt_ - 0.5 * dt_;
    right = t1_ + static_cast<double>(last) * dt_ + 0.5 * dt_;
    if (left >= duration_ - 0.5 * dt_)
        return false;
    left = std::max(left, 0.0);
    right = std::min(right, duration_);
    return true;
}

double CrossCorrelationPitch::meanF0() const
{
    double sum = 0;
    std::int64_t voiced = 0;
    for (std::int64_t f = 0; f < frameCount_; ++f) {
        if (isVoiced(f)) {
            sum += best(f).frequency;
            ++voiced;
        }
    }
    return voiced > 0 ? sum / static_cast<double>(voiced) : kNaN;
}

} // namespace tiravel
