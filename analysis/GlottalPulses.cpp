/*
 * Finds glottal pulse times in a sound from its pitch contour and derives jitter and shimmer from
 * them. find walks each voiced stretch of the contour: it seeds a pulse at the largest absolute
 * sample of the period around the stretch's middle, then steps backwards and forwards, placing
 * each next pulse where findMaximumCorrelation best matches the window around the last one. find
 * stores a non-owning pointer to the samples, their count and sampling period in x_, n_ and dx_,
 * which the two helper methods read. The free functions filter consecutive periods and amplitudes
 * by the range and ratio limits of PerturbationSettings before averaging.
 */
#include "GlottalPulses.h"

#include "LaneLoops.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace tiravel {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

void GlottalPulses::add(double t)
{
    times_.push_back(t);
}

// The sample of largest absolute value between tmin and tmax (s); the middle
// of the interval when that sample is at one of its ends or all are equal.
double GlottalPulses::findExtremum(double tmin, double tmax) const
{
    // Sample i lies at time (i + 0.5) dx, so x1 is the time of sample 0; first and last round
    // outwards to take in every sample of tmin..tmax.
    const double x1 = 0.5 * dx_;
    std::int64_t first = static_cast<std::int64_t>(std::floor((tmin - x1) / dx_));
    std::int64_t last = static_cast<std::int64_t>(std::ceil((tmax - x1) / dx_));
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, n_ - 1);
    // With fewer than three samples there is no interior sample to be an extremum.
    if (last - first + 1 < 3)
        return 0.5 * (tmin + tmax);
    std::int64_t iMin = first, iMax = first;
    for (std::int64_t i = first + 1; i <= last; ++i) {
        if (x_[i] < x_[iMin])
            iMin = i;
        if (x_[i] > x_[iMax])
            iMax = i;
    }
    if (x_[iMin] == x_[iMax])
        return 0.5 * (tmin + tmax);
    const std::int64_t extremum = std::fabs(x_[iMin]) > std::fabs(x_[iMax]) ? iMin : iMax;
    // An extremum on an edge may be the flank of a larger peak outside the interval, so the middle
    // is returned instead.
    if (extremum == first || extremum == last)
        return 0.5 * (tmin + tmax);
    return x1 + static_cast<double>(extremum) * dx_;
}

// Slides a window of `windowLength` s centred at t1 over the window centres
// tmin2..tmax2 (s) and returns the centre of best normalised correlation,
// refined by a parabola; `correlation` is -1 when no maximum was found, and
// `peak` is the absolute peak of the matched window.
double GlottalPulses::findMaximumCorrelation(double t1, double windowLength, double tmin2, double tmax2, double& peak,
    double& correlation) const
{
    const double x1 = 0.5 * dx_;
    const double half = 0.5 * windowLength;
    const auto nearest = [&](double t) { return static_cast<std::int64_t>(std::floor((t - x1) / dx_ + 0.5)); };
    const std::int64_t left1 = nearest(t1 - half);
    const std::int64_t right1 = nearest(t1 + half);
    const auto left2Min = static_cast<std::int64_t>(std::floor((tmin2 - half - x1) / dx_));
    const auto left2Max = static_cast<std::int64_t>(std::ceil((tmax2 - half - x1) / dx_));
    double best = -1.0, r1Best = 0, r3Best = 0, bestIndex = 0;
    double r1 = 0, r2 = 0, r3 = 0;
    peak = 0;
    // The first window's energy over the samples both windows have in the
    // sound: the same sum until the second window reaches an end.
    double norm1 = 0;
    std::int64_t normFrom = 0, normTo = -1;
    for (std::int64_t left2 = left2Min; left2 <= left2Max; ++left2) {
        const std::int64_t shift = left2 - left1;
        // from..to clips both windows to the sound, dropping samples below 0 or past n_ - 1 in
        // either the fixed or the shifted window, so both sums run over the same samples.
        const std::int64_t from = std::max({left1, std::int64_t{0}, -shift});
        const std::int64_t to = std::min({right1, n_ - 1, n_ - 1 - shift});
        // norm1 is recomputed only when the clipped range changes, which happens only near the
        // ends of the sound.
        if (from != normFrom || to != normTo) {
            normFrom = from;
            normTo = to;
            double ignored = 0;
            productAndEnergy(x_ + from, x_ + from, to - from + 1, ignored, norm1);
        }
        double norm2 = 0, product = 0;
        productAndEnergy(x_ + from, x_ + from + shift, to - from + 1, product, norm2);
        // r1, r2 and r3 slide over the last three shifts and the peak test looks at the middle
        // one, so bestIndex is one shift behind left2.
        r1 = r2;
        r2 = r3;
        r3 = product != 0.0 ? product / std::sqrt(norm1 * norm2) : 0.0;
        if (r2 > best && r2 >= r1 && r2 >= r3) {
            r1Best = r1;
            best = r2;
            r3Best = r3;
            bestIndex = static_cast<double>(left2 - 1);
            // The absolute peak of the window just measured.
            peak = largestDeviation(x_ + from + shift, to - from + 1, 0.0);
        }
    }
    // When no maximum is found, correlation stays -1 and find replaces the result by a step of one
    // period.
    double result = tmax2;
    if (best > -1.0) {
        // Parabolic interpolation through r1, best and r3: the vertex lies dr / d2r shifts off and
        // rises by dr squared over 2 d2r; e.g. 0.8, 0.9, 0.85 give d2r = 0.15, dr = 0.025, an
        // offset of 0.167 shift and a peak of 0.902.
        const double d2r = 2 * best - r1Best - r3Best;
        if (d2r != 0.0) {
            const double dr = 0.5 * (r3Best - r1Best);
            best += 0.5 * dr * dr / d2r;
            bestIndex += dr / d2r;
        }
        // Shifting the window by bestIndex - left1 samples moves its centre from t1 by the same
        // number of sample steps.
        result = t1 + (bestIndex - static_cast<double>(left1)) * dx_;
    }
    correlation = best;
    return result;
}

void GlottalPulses::find(const double* samples, std::int64_t count, double sampleRate, const CrossCorrelationPitch& pitch)
{
    x_ = samples;
    n_ = count;
    dx_ = 1.0 / sampleRate;
    times_.clear();
    double globalPeak = 0;
    for (std::int64_t i = 0; i < count; ++i)
        globalPeak = std::max(globalPeak, std::fabs(samples[i]));
    // The last pulse placed by a forward scan; the backward scan of the next stretch only adds
    // pulses more than 0.8 period after it, so neighbouring stretches do not yield near-duplicate
    // pulses.
    double addedRight = -1e308;
    double t = 0.0;
    double left = 0, right = 0;
    while (pitch.voicedIntervalAfter(t, left, right)) {
        const double middle = 0.5 * (left + right);
        const double f0Middle = pitch.valueAt(middle);
        // A NaN means the middle frame is unvoiced, and that stops the scan of all later stretches
        // too.
        if (std::isnan(f0Middle))
            break;
        double tmax = findExtremum(middle - 0.5 / f0Middle, middle + 0.5 / f0Middle);
        add(tmax);
        const double saved = tmax;
        double peak = 0, correlation = 0;
        // Backwards to the start of the voiced stretch.
        for (;;) {
            const double f0 = pitch.valueAt(tmax);
            if (std::isnan(f0))
                break;
            // Searches 0.8 to 1.25 periods earlier for the best match of one period's window
            // around the current pulse.
            tmax = findMaximumCorrelation(tmax, 1.0 / f0, tmax - 1.25 / f0, tmax - 0.8 / f0, peak, correlation);
            if (correlation == -1.0)
                tmax -= 1.0 / f0;
            // Crossing the stretch's start ends the scan; the last pulse is still kept if it meets
            // the stricter thresholds of correlation above 0.7 and peak above 0.023333 of the
            // global peak.
            if (tmax < left) {
                if (correlation > 0.7 && peak > 0.023333 * globalPeak && tmax - addedRight > 0.8 / f0)
                    add(tmax);
                break;
            }
            // Inside the stretch a match needs correlation above 0.3 and a peak above 1 % of the
            // global peak.
            if (correlation > 0.3 && (peak == 0.0 || peak > 0.01 * globalPeak) && tmax - addedRight > 0.8 / f0)
                add(tmax);
        }
        // Forwards to its end.
        tmax = saved;
        for (;;) {
            const double f0 = pitch.valueAt(tmax);
            if (std::isnan(f0))
                break;
            tmax = findMaximumCorrelation(tmax, 1.0 / f0, tmax + 0.8 / f0, tmax + 1.25 / f0, peak, correlation);
            if (correlation == -1.0)
                tmax += 1.0 / f0;
            if (tmax > right) {
                if (correlation > 0.7 && peak > 0.023333 * globalPeak) {
                    add(tmax);
                    addedRight = tmax;
                }
                break;
            }
            if (correlation > 0.3 && (peak == 0.0 || peak > 0.01 * globalPeak)) {
                add(tmax);
                addedRight = tmax;
            }
        }
        // Setting t to this stretch's end makes the next call return the following stretch.
        t = right;
    }
    // Backward and forward scans add times out of order and can give equal times, so they are
    // sorted and exact duplicates dropped.
    std::sort(times_.begin(), times_.end());
    times_.erase(std::unique(times_.begin(), times_.end()), times_.end());
}

namespace {

bool inRange(double period, const PerturbationSettings& s)
{
    return period >= s.shortestPeriod && period <= s.longestPeriod;
}

double ratio(double a, double b)
{
    return a > b ? a / b : b / a;
}

// A period (pulse i to i + 1) counts for the mean period when it is in
// range and not more than maxPeriodFactor from a neighbour that is in range.
bool isPeriod(const std::vector<double>& t, std::size_t i, const PerturbationSettings& s)
{
    const double interval = t[i + 1] - t[i];
    // A non-positive interval comes from pulses at equal or reversed times and is never a period.
    if (interval <= 0 || !inRange(interval, s))
        return false;
    if (i > 0) {
        const double previous = t[i] - t[i - 1];
        if (inRange(previous, s) && ratio(interval, previous) > s.maxPeriodFactor)
            return false;
    }
    if (i + 2 < t.size()) {
        const double next = t[i + 2] - t[i + 1];
        if (inRange(next, s) && ratio(interval, next) > s.maxPeriodFactor)
            return false;
    }
    return true;
}

} // namespace

double jitterLocal(const std::vector<double>& t, const PerturbationSettings& s)
{
    if (t.size() < 3)
        return kNaN;
    // pairs starts at the number of periods and loses one per rejected pair, so pairs - 1 counts
    // the accepted pairs; e.g. 5 pulses give 4 periods and 3 pairs, and with all accepted the sum
    // is divided by 3.
    std::int64_t pairs = static_cast<std::int64_t>(t.size()) - 1;
    double sum = 0;
    for (std::size_t i = 1; i + 1 < t.size(); ++i) {
        const double p1 = t[i] - t[i - 1];
        const double p2 = t[i + 1] - t[i];
        if (inRange(p1, s) && inRange(p2, s) && ratio(p1, p2) <= s.maxPeriodFactor)
            sum += std::fabs(p1 - p2);
        else
            --pairs;
    }
    // Fewer than one accepted pair leaves no difference to average.
    if (pairs < 2)
        return kNaN;
    double periodSum = 0;
    std::int64_t periods = 0;
    // The mean period tests each period against its own neighbours through isPeriod, apart from
    // the pair test above.
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (isPeriod(t, i, s)) {
            periodSum += t[i + 1] - t[i];
            ++periods;
        }
    }
    if (periods == 0 || periodSum <= 0)
        return kNaN;
    return sum / static_cast<double>(pairs - 1) / (periodSum / static_cast<double>(periods));
}

void pulseAmplitudes(const double* x, std::int64_t n, double sampleRate, const std::vector<double>& t,
    const PerturbationSettings& s, std::vector<double>& times, std::vector<double>& amplitudes)
{
    times.clear();
    amplitudes.clear();
    const double dx = 1.0 / sampleRate;
    const double x1 = 0.5 * dx;
    for (std::size_t i = 1; i + 1 < t.size(); ++i) {
        const double p1 = t[i] - t[i - 1];
        const double p2 = t[i + 1] - t[i];
        // Only interior pulses whose two surrounding periods pass the same tests as jitter get an
        // amplitude.
        if (!(inRange(p1, s) && inRange(p2, s) && ratio(p1, p2) <= s.maxPeriodFactor))
            continue;
        const double widthLeft = 0.2 * p1;
        const double widthRight = 0.2 * p2;
        // The window reaches 0.2 of the previous period before the pulse and 0.2 of the next one
        // after it; first rounds up and last down to stay within that span.
        std::int64_t first = static_cast<std::int64_t>(std::ceil((t[i] - widthLeft - x1) / dx));
        std::int64_t last = static_cast<std::int64_t>(std::floor((t[i] + widthRight - x1) / dx));
        first = std::max<std::int64_t>(first, 0);
        last = std::min<std::int64_t>(last, n - 1);
        double sumOfSquares = 0, windowSumOfSquares = 0;
        for (std::int64_t k = first; k <= last; ++k) {
            const double time = x1 + static_cast<double>(k) * dx;
            const double width = time < t[i] ? widthLeft : widthRight;
            // A raised cosine, 1 at the pulse and 0 at distance width, whose width switches at the
            // pulse to match each side.
            const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * (time - t[i]) / width);
            const double value = x[k] * window;
            sumOfSquares += value * value;
            windowSumOfSquares += window * window;
        }
        if (windowSumOfSquares <= 0)
            continue;
        // Dividing by the window's own energy instead of the sample count gives the RMS of the
        // sound the window weighs.
        const double rms = std::sqrt(sumOfSquares / windowSumOfSquares);
        if (rms > 0) {
            times.push_back(t[i]);
            amplitudes.push_back(rms);
        }
    }
}

double shimmerLocal(const std::vector<double>& times, const std::vector<double>& a, const PerturbationSettings& s)
{
    double sum = 0;
    std::int64_t pairs = 0;
    for (std::size_t i = 1; i < a.size(); ++i) {
        // A pair counts only when its pulse times are a period in range apart and its amplitude
        // ratio is at most maxAmplitudeFactor; the mean below still takes every amplitude.
        if (!inRange(times[i] - times[i - 1], s) || ratio(a[i - 1], a[i]) > s.maxAmplitudeFactor)
            continue;
        sum += std::fabs(a[i - 1] - a[i]);
        ++pairs;
    }
    if (pairs < 1)
        return kNaN;
    double mean = 0;
    for (double v : a)
        mean += v;
    mean /= static_cast<double>(a.size());
    return mean > 0 ? sum / static_cast<double>(pairs) / mean : kNaN;
}

double shimmerLocalDb(const std::vector<double>& times, const std::vector<double>& a, const PerturbationSettings& s)
{
    double sum = 0;
    std::int64_t pairs = 0;
    for (std::size_t i = 1; i < a.size(); ++i) {
        if (!inRange(times[i] - times[i - 1], s) || ratio(a[i - 1], a[i]) > s.maxAmplitudeFactor)
            continue;
        // Each term is the size of the step in dB over 20; e.g. amplitudes 1 and 1.1 give 0.0414,
        // which is 0.83 dB after the factor 20.
        sum += std::fabs(std::log10(a[i] / a[i - 1]));
        ++pairs;
    }
    return pairs < 1 ? kNaN : 20.0 * sum / static_cast<double>(pairs);
}

} // namespace tiravel
