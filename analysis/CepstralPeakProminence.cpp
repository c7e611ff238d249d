#include "CepstralPeakProminence.h"

#include "Lanes.h"
#include "SincInterpolation.h"
#include "VectorLog.h"
#include "Vectorised.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>


namespace tiravel {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kRate = 10000.0;          // Hz, twice the highest analysed frequency
constexpr double kPreEmphasisHz = 50.0;
constexpr double kWindowSeconds = 0.1;     // 2 x 3 periods of the 60 Hz floor
constexpr double kTimeStep = 0.002;        // s
constexpr int kFftSize = 1024;             // next power of two above the window's 1000 samples
constexpr int kQuefrencies = kFftSize / 2 + 1;  // 0 .. 51.2 ms, 0.1 ms apart
constexpr double kQuefrencyStep = 1.0 / kRate;  // s
constexpr int kTimeSmoothingFrames = 5;    // 10 ms / 2 ms
constexpr int kQuefrencySmoothingBins = 10; // 1 ms / 0.1 ms
constexpr double kPeakLowestHz = 60.0, kPeakHighestHz = 330.0;

// The sum of a[i] b[i], i < n (of a[i] alone without Products), in sixteen
// interleaved partial sums, four vectors of four, so that the additions do
// not wait for each other; then four at a time into the first vector.
template <bool Products>
[[gnu::always_inline]] inline double sixteenSum(const double* a, const double* b, int n)
{
    // Four named sums rather than an array: the compiler keeps an array's
    // sums in memory, each addition then waiting on the store before it.
    const auto term = [&](int i) __attribute__((always_inline)) {
        return Products ? loadLanes(a + i) * loadLanes(b + i) : loadLanes(a + i);
    };
    Lanes p0 = {}, p1 = {}, p2 = {}, p3 = {};
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        p0 += term(i);
        p1 += term(i + 4);
        p2 += term(i + 8);
        p3 += term(i + 12);
    }
    for (; i + 4 <= n; i += 4)
        p0 += term(i);
    const Lanes total = (p0 + p1) + (p2 + p3);
    double sum = (total[0] + total[1]) + (total[2] + total[3]);
    for (; i < n; ++i)
        sum += Products ? a[i] * b[i] : a[i];
    return sum;
}

[[gnu::always_inline]] inline double sixteenSum(const double* v, int n)
{
    return sixteenSum<false>(v, nullptr, n);
}

[[gnu::always_inline]] inline double sixteenDotProduct(const double* a, const double* b, int n)
{
    return sixteenSum<true>(a, b, n);
}

// Moving average of Window points centred on each point (one more on the
// left for an even window), over the points that exist, times `scale`. The
// points with the whole window add up sums of neighbouring pairs (`pairs`,
// n values of work), all the window in one pass, and multiply by the
// inverse of the count instead of dividing (rounding apart, the same).
template <int Window>
[[gnu::always_inline]] inline void movingAverage(const double* __restrict in, double* __restrict out,
    double* __restrict pairs, int n, double scale)
{
    constexpr int before = Window / 2;
    constexpr int after = Window % 2 == 0 ? before - 1 : before;
    const auto clipped = [&](int i) {
        const int from = std::max(i - before, 0);
        const int to = std::min(i + after, n - 1);
        double sum = 0;
        for (int j = from; j <= to; ++j)
            sum += in[j];
        out[i] = sum / (to - from + 1) * scale;
    };
    const int whole = std::min(before, n);
    const int end = std::max(n - after, whole);
    for (int i = 0; i < whole; ++i)
        clipped(i);
    for (int i = 0; i + 1 < n; ++i)
        pairs[i] = in[i] + in[i + 1];
    const double wholeScale = scale / Window;
    for (int i = whole; i < end; ++i) {
        double sum = Window % 2 == 1 ? in[i + after] : 0.0;
        // Unrolled: left as a loop, it runs a counted loop of its own for
        // the few additions of every four points.
#pragma GCC unroll 16
        for (int j = 0; j < Window / 2; ++j)
            sum += pairs[i - before + 2 * j];
        out[i] = sum * wholeScale;
    }
    for (int i = end; i < n; ++i)
        clipped(i);
}

} // namespace

// Low-pass at 5000 Hz by zeroing the spectrum above it (with 1000 zero
// samples on each side against wrap-around), then band-limited
// interpolation (sinc of depth 50) at 10000 Hz; pre-emphasis last.
void CepstralPeakProminence::resample(const double* x, std::int64_t n, double sampleRate)
{
    const double duration = static_cast<double>(n) / sampleRate;
    const auto outCount = static_cast<std::int64_t>(std::llround(duration * kRate));
    sound_.resize(static_cast<std::size_t>(outCount));
    const double* source = x;
    // The filtered sound comes out of the inverse transform times its
    // length, a power of two: the interpolated values are scaled instead,
    // which gives the same bits (a power of two moves the exponent alone)
    // without a pass over the whole sound.
    double scale = 1.0;
    if (sampleRate > kRate) {
        constexpr std::int64_t guard = 1000;
        std::size_t fftSize = 1;
        while (fftSize < static_cast<std::size_t>(n + 2 * guard))
            fftSize *= 2;
        filterBuffer_.resize(fftSize);
        std::fill(filterBuffer_.begin(), filterBuffer_.begin() + guard, 0.0);
        std::copy(x, x + n, filterBuffer_.begin() + guard);
        std::fill(filterBuffer_.begin() + guard + n, filterBuffer_.end(), 0.0);
        filterFft_.prepare(fftSize);
        filterFft_.forward(filterBuffer_.data());
        const double upFactor = kRate / sampleRate;
        const auto firstZero = static_cast<std::size_t>(std::floor(upFactor * static_cast<double>(fftSize))) - 1;
        for (std::size_t i = firstZero; i < fftSize; ++i)
            filterBuffer_[i] = 0.0;
        filterBuffer_[1] = 0.0;
        filterFft_.inverse(filterBuffer_.data());
        scale = 1.0 / static_cast<double>(fftSize);
        source = filterBuffer_.data() + guard;
    }
    const double dx = 1.0 / sampleRate;
    const double x1 = 0.5 * dx;
    const double dy = 1.0 / kRate;
    const double y1 = 0.5 * (duration - static_cast<double>(outCount - 1) * dy);
    const auto position = [&](std::int64_t j) { return (y1 + static_cast<double>(j) * dy - x1) / dx; };
    // The output grid falls on the input grid with the same fractions every
    // `period` outputs (200 outputs per 441 inputs from 22050 Hz): the sinc
    // weights of each fraction are computed once.
    constexpr int depth = 50;
    const double ratio = sampleRate / kRate;
    int period = 0;
    for (int p = 1; p <= 1000 && period == 0; ++p) {
        if (std::fabs(p * ratio - std::round(p * ratio)) < 1e-9)
            period = p;
    }
    if (period > 0) {
        const std::int64_t advance = std::llround(period * ratio);
        phaseWeights_.resize(static_cast<std::size_t>(period) * 2 * depth);
        phaseLeft_.resize(static_cast<std::size_t>(period));
        for (int ph = 0; ph < period; ++ph) {
            const double r = position(ph);
            const auto left = static_cast<std::int64_t>(std::floor(r));
            phaseLeft_[static_cast<std::size_t>(ph)] = left;
            double* w = &phaseWeights_[static_cast<std::size_t>(ph) * 2 * depth];
            if (r == static_cast<double>(left)) {
                std::fill(w, w + 2 * depth, 0.0);
                w[depth - 1] = 1.0;
            } else {
                sincWeights(r - static_cast<double>(left), depth, w);
            }
        }
        runVectorised([&]() __attribute__((always_inline)) {
            // The phase and the whole periods so far, counted rather than
            // divided out of j.
            std::size_t ph = 0;
            std::int64_t periodStart = 0;
            for (std::int64_t j = 0; j < outCount; ++j, ++ph) {
                if (ph == static_cast<std::size_t>(period)) {
                    ph = 0;
                    periodStart += advance;
                }
                const std::int64_t left = phaseLeft_[ph] + periodStart;
                double value;
                if (left - depth + 1 >= 0 && left + depth <= n - 1)
                    value = sixteenDotProduct(source + (left - depth + 1), &phaseWeights_[ph * 2 * depth], 2 * depth);
                else
                    value = interpolateSinc(source, 0, n - 1, position(j), depth);
                sound_[static_cast<std::size_t>(j)] = value * scale;
            }
        });
    } else {
        for (std::int64_t j = 0; j < outCount; ++j)
            sound_[static_cast<std::size_t>(j)] = interpolateSinc(source, 0, n - 1, position(j), depth) * scale;
    }
    const double alpha = std::exp(-2.0 * std::numbers::pi * kPreEmphasisHz * dy);
    for (std::int64_t j = outCount - 1; j >= 1; --j)
        sound_[static_cast<std::size_t>(j)] -= alpha * sound_[static_cast<std::size_t>(j - 1)];
}

double CepstralPeakProminence::measure(const double* x, std::int64_t n, double sampleRate)
{
    if (!prepare(x, n, sampleRate))
        return kNaN;
    workers_[0].run(sound_, window_, frames_, 0, frames_.count, prominences_.data());
    return result();
}

bool CepstralPeakProminence::prepare(const double* x, std::int64_t n, double sampleRate)
{
    prepared_ = false;
    if (n <= 0)
        return false;
    resample(x, n, sampleRate);
    const auto m = static_cast<std::int64_t>(sound_.size());
    const double duration = static_cast<double>(m) / kRate;
    const int windowSamples = static_cast<int>(std::lround(kWindowSeconds * kRate));
    if (duration < kWindowSeconds)
        return false;
    frames_.count = static_cast<std::int64_t>(std::floor((duration - kWindowSeconds) / kTimeStep)) + 1;
    frames_.soundStart = 0.5 * (static_cast<double>(n) / sampleRate - static_cast<double>(m - 1) / kRate);
    const double middle = frames_.soundStart - 0.5 / kRate + 0.5 * duration;
    const double t1 = middle - 0.5 * static_cast<double>(frames_.count) * kTimeStep + 0.5 * kTimeStep;
    frames_.firstStart = t1 - 0.5 * kWindowSeconds;
    frames_.windowSamples = windowSamples;

    if (window_.size() != static_cast<std::size_t>(windowSamples)) {
        window_.resize(static_cast<std::size_t>(windowSamples));
        const double mid = 0.5 * (windowSamples + 1);
        const double edge = std::exp(-12.0);
        const double span = static_cast<double>(windowSamples + 1);
        for (int i = 1; i <= windowSamples; ++i)
            window_[static_cast<std::size_t>(i - 1)] =
                (std::exp(-48.0 * (i - mid) * (i - mid) / (span * span)) - edge) / (1.0 - edge);
    }
    prominences_.resize(static_cast<std::size_t>(frames_.count));
    for (FrameWorker& worker : workers_)
        worker.prepare();
    nextChunk_.store(0);
    prepared_ = true;
    return true;
}

// About 0.5 s of frames a chunk: each chunk computes the cepstra of two
// frames more on each side (1.6 % more work), and 40 chunks of a 20-second
// voice leave little for one thread to wait at the end.
constexpr std::int64_t kChunkFrames = 256;

void CepstralPeakProminence::measureFrames(int worker)
{
    for (std::int64_t chunk; (chunk = nextChunk_.fetch_add(1)) * kChunkFrames < frames_.count;) {
        const std::int64_t from = chunk * kChunkFrames;
        workers_[static_cast<std::size_t>(worker)].run(
            sound_, window_, frames_, from, std::min(from + kChunkFrames, frames_.count), prominences_.data());
    }
}

// The mean of the frames' prominences, summed in the order of the frames.
double CepstralPeakProminence::result() const
{
    if (!prepared_ || !(workers_[0].anySound || workers_[1].anySound))
        return kNaN;
    double sum = 0;
    for (std::int64_t g = 0; g < frames_.count; ++g)
        sum += prominences_[static_cast<std::size_t>(g)];
    return sum / static_cast<double>(frames_.count);
}

void CepstralPeakProminence::FrameWorker::prepare()
{
    cepstra_.resize(static_cast<std::size_t>(kTimeSmoothingFrames) * kQuefrencies);
    fftBuffer_.resize(kFftSize);
    fft_.prepare(kFftSize);
    cosine_.prepare(kFftSize / 2);
    logPower_.resize(kQuefrencies);
    row_.resize(kQuefrencies);
    smoothed_.resize(kQuefrencies);
    pairs_.resize(kQuefrencies);
    decibels_.resize(kQuefrencies);
    work_.resize(kQuefrencies - 1);
    candidates_.resize(kQuefrencies);
    anySound = false;
}

// A ring of the last kTimeSmoothingFrames power cepstra: frame g is
// smoothed as soon as frame g + 2 is in, the last two frames at the end.
void CepstralPeakProminence::FrameWorker::run(const std::vector<double>& sound, const std::vector<double>& window,
    const Frames& frames, std::int64_t from, std::int64_t to, double* prominences)
{
    constexpr int reach = kTimeSmoothingFrames / 2;
    const std::int64_t firstRow = std::max<std::int64_t>(from - reach, 0);
    const std::int64_t lastRow = std::min<std::int64_t>(to - 1 + reach, frames.count - 1);
    for (std::int64_t f = firstRow; f <= lastRow; ++f) {
        const double start = frames.firstStart + static_cast<double>(f) * kTimeStep;
        const auto first = static_cast<std::int64_t>(std::floor((start - frames.soundStart) * kRate + 0.5));
        anySound = powerCepstrum(sound, window, first, frames.windowSamples, cepstrumRow(f)) || anySound;
        const std::int64_t g = f - reach;
        if (g >= from)
            prominences[g] = smoothedPeakProminence(g, frames.count);
    }
    for (std::int64_t g = std::max(lastRow - reach + 1, from); g < to; ++g)
        prominences[g] = smoothedPeakProminence(g, frames.count);
}

double* CepstralPeakProminence::FrameWorker::cepstrumRow(std::int64_t frame)
{
    return &cepstra_[static_cast<std::size_t>(frame % kTimeSmoothingFrames) * kQuefrencies];
}

// The power cepstrum of the window of the resampled sound from sample
// `first` (zero outside the sound), mean removed, Gaussian-weighted; false
// when its spectrum is all zero.
bool CepstralPeakProminence::FrameWorker::powerCepstrum(const std::vector<double>& sound,
    const std::vector<double>& windowValues, std::int64_t first, int windowSamples, double* row)
{
    const auto m = static_cast<std::int64_t>(sound.size());
    double* __restrict buffer = fftBuffer_.data();
    const double* __restrict window = windowValues.data();
    // The samples inside the sound, zeros outside (which add nothing to the
    // mean), read where they are.
    const auto inFrom = static_cast<int>(std::clamp<std::int64_t>(-first, 0, windowSamples));
    const auto inTo = static_cast<int>(std::clamp<std::int64_t>(m - first, inFrom, windowSamples));
    const double* __restrict inside = sound.data() + std::min(first + inFrom, m);
    runVectorised([&]() __attribute__((always_inline)) {
        const double mean = sixteenSum(inside, inTo - inFrom) / windowSamples;
        for (int i = 0; i < inFrom; ++i)
            buffer[i] = -mean * window[i];
        for (int i = inFrom; i < inTo; ++i)
            buffer[i] = (inside[i - inFrom] - mean) * window[i];
        for (int i = inTo; i < windowSamples; ++i)
            buffer[i] = -mean * window[i];
        std::fill(buffer + windowSamples, buffer + kFftSize, 0.0);
    });
    double* __restrict power = logPower_.data();
    fft_.powerSpectrum(buffer, power);
    // Natural log of the power spectrum, a real, even sequence: back to
    // quefrencies by the cosine transform of its distinct half.
    bool anySound = false;
    runVectorised([&]() __attribute__((always_inline)) {
        anySound = sixteenSum(power, kQuefrencies) > 0;
        for (int k = 0; k < kQuefrencies; ++k)
            power[k] += 1e-300;
    });
    naturalLogs(power, power, kQuefrencies);
    cosine_.transform(power, buffer);
    runVectorised([&]() __attribute__((always_inline)) {
        for (int q = 0; q < kQuefrencies; ++q) {
            const double c = buffer[q] / kFftSize;
            row[q] = c * c;
        }
    });
    return anySound;
}

// Frame g's cepstrum averaged with its neighbours within 10 ms (those that
// exist), then over 1 ms of quefrency; its peak prominence.
double CepstralPeakProminence::FrameWorker::smoothedPeakProminence(std::int64_t g, std::int64_t frames)
{
    constexpr int reach = kTimeSmoothingFrames / 2;
    const std::int64_t from = std::max<std::int64_t>(g - reach, 0);
    const std::int64_t to = std::min<std::int64_t>(g + reach, frames - 1);
    double* __restrict row = row_.data();
    double* __restrict smoothed = smoothed_.data();
    double* __restrict pairs = pairs_.data();
    const double* __restrict firstRow = cepstrumRow(from);
    const std::int64_t count = to - from + 1;
    runVectorised([&]() __attribute__((always_inline)) {
        if (count == kTimeSmoothingFrames) {
            const double* __restrict r0 = cepstrumRow(from);
            const double* __restrict r1 = cepstrumRow(from + 1);
            const double* __restrict r2 = cepstrumRow(from + 2);
            const double* __restrict r3 = cepstrumRow(from + 3);
            const double* __restrict r4 = cepstrumRow(from + 4);
            for (int q = 0; q < kQuefrencies; ++q)
                row[q] = r0[q] + r1[q] + r2[q] + r3[q] + r4[q];
        } else {
            std::copy(firstRow, firstRow + kQuefrencies, row);
            for (std::int64_t h = from + 1; h <= to; ++h) {
                const double* __restrict source = cepstrumRow(h);
                for (int q = 0; q < kQuefrencies; ++q)
                    row[q] += source[q];
            }
        }
        // The sum over the frames, averaged with the quefrencies.
        const double frameScale = 1.0 / static_cast<double>(count);
        movingAverage<kQuefrencySmoothingBins>(row, smoothed, pairs, kQuefrencies, frameScale);
    });
    return framePeakProminence(smoothed_.data());
}

// The peak (dB) between 1/330 s and 1/60 s above the trend line at its
// quefrency.
double CepstralPeakProminence::FrameWorker::framePeakProminence(const double* power)
{
    // 10 log10(p) as (10 / ln 10) ln p.
    constexpr double decibelsPerNeper = 10.0 / std::numbers::ln10;
    double* __restrict decibels = decibels_.data();
    runVectorised([&]() __attribute__((always_inline)) {
        for (int q = 0; q < kQuefrencies; ++q)
            decibels[q] = power[q] + 1e-30;
    });
    naturalLogs(decibels, decibels, kQuefrencies);
    const double* db = decibels;

    // Trend line, Theil's incomplete method: the median slope of the pairs
    // half the range apart, then the median intercept.
    constexpr int fitFirst = 1;
    constexpr int fitLast = kQuefrencies - 1;
    constexpr int points = fitLast - fitFirst + 1;
    constexpr int half = points / 2;
    constexpr int offset = points - half;
    double* __restrict work = work_.data();
    const double perSpan = 1.0 / (offset * kQuefrencyStep);
    runVectorised([&]() __attribute__((always_inline)) {
        for (int q = 0; q < kQuefrencies; ++q)
            decibels[q] *= decibelsPerNeper;
        for (int i = 0; i < half; ++i)
            work[i] = (db[fitFirst + i + offset] - db[fitFirst + i]) * perSpan;
    });
    const double slope = slopeMedian_(work, static_cast<std::size_t>(half));
    runVectorised([&]() __attribute__((always_inline)) {
        for (int i = 0; i < points; ++i)
            work[i] = db[fitFirst + i] - slope * (fitFirst + i) * kQuefrencyStep;
    });
    const double intercept = interceptMedian_(work, static_cast<std::size_t>(points));

    // Peak: the highest local maximum (parabolic interpolation) or window end.
    const int first = static_cast<int>(std::ceil(1.0 / kPeakHighestHz / kQuefrencyStep));
    const int last = static_cast<int>(std::floor(1.0 / kPeakLowestHz / kQuefrencyStep));
    // Each quefrency's interpolated maximum, or -inf where there is none,
    // side by side; then the first highest, as a scan in order would keep it.
    double* __restrict candidates = candidates_.data();
    const auto interpolation = [db](int i, double& dy, double& d2y) {
        dy = 0.5 * (db[i + 1] - db[i - 1]);
        d2y = 2 * db[i] - db[i - 1] - db[i + 1];
    };
    runVectorised([&]() __attribute__((always_inline)) {
        for (int i = first; i <= last; ++i) {
            double dy, d2y;
            interpolation(i, dy, d2y);
            const bool maximum = (db[i] > db[i - 1]) & (db[i] >= db[i + 1]);
            const double flat = d2y != 0 ? d2y : 1.0;
            const double value = d2y != 0 ? db[i] + 0.5 * dy * dy / flat : db[i];
            candidates[i - first] = maximum ? value : -std::numeric_limits<double>::infinity();
        }
    });
    double peak = db[first];
    int best = first;
    if (db[last] > peak) {
        peak = db[last];
        best = last;
    }
    bool interpolated = false;
    for (int i = first; i <= last; ++i) {
        if (candidates[i - first] > peak) {
            peak = candidates[i - first];
            best = i;
            interpolated = true;
        }
    }
    double where = best;
    if (interpolated) {
        double dy, d2y;
        interpolation(best, dy, d2y);
        where = d2y != 0 ? best + dy / d2y : best;
    }
    const double quefrency = std::clamp(where * kQuefrencyStep, 1.0 / kPeakHighestHz, 1.0 / kPeakLowestHz);
    return peak - (intercept + slope * quefrency);
}

} // namespace tiravel
