/*
 * Stores the long-term spectra of analysed recordings and averages them by group. Curve i lives in
 * table row i + 1 and its group flag in normal_[i]. Row 0 is reserved for the result of average,
 * which overwrites it on each call. clear resets the count and zeroes row 0 but leaves old rows in
 * place; they are overwritten by later add calls. longTermCurve builds one curve from an analysis
 * state, in decibels of the mean magnitude.
 */
#include "LongTermSpectra.h"

#include "analysis/AnalysisState.h"
#include "analysis/PeakTools.h"

#include <algorithm>

namespace tiravel {

void LongTermSpectra::clear()
{
    count_ = 0;
    curves_[0].fill(0);
}

bool LongTermSpectra::add(const Curve& curve, bool normal)
{
    if (count_ >= kMaxCurves)
        return false;
    normal_[static_cast<std::size_t>(count_)] = normal;
    // The pre-increment stores curve i in row i + 1, matching curve(i), while the flag above uses
    // index i.
    curves_[static_cast<std::size_t>(++count_)] = curve;
    return true;
}

LongTermSpectra::Curve LongTermSpectra::smooth(const Curve& curve)
{
    Curve smoothed;
    for (int k = 0; k < kBins; ++k) {
        // At the edges the window shrinks: bin 0 averages bins 0..2 and divides by 3.
        const int first = std::max(0, k - 2);
        const int last = std::min(kBins - 1, k + 2);
        double sum = 0;
        for (int j = first; j <= last; ++j)
            sum += curve[static_cast<std::size_t>(j)];
        smoothed[static_cast<std::size_t>(k)] = sum / (last - first + 1);
    }
    return smoothed;
}

int LongTermSpectra::average(bool normalGroup, bool smoothed)
{
    Curve sum;
    int averaged = 0;
    for (int i = 0; i < count_; ++i) {
        if (normal(i) != normalGroup)
            continue;
        // Each curve is smoothed before it is summed, so the result is the average of the smoothed
        // curves.
        const Curve source = smoothed ? smooth(curve(i)) : curve(i);
        for (std::size_t k = 0; k < kBins; ++k)
            sum[k] += source[k];
        ++averaged;
    }
    for (std::size_t k = 0; k < kBins; ++k)
        curves_[0][k] = averaged > 0 ? sum[k] / averaged : 0.0;
    return averaged;
}

LongTermSpectra::Curve longTermCurve(const AnalysisState& state)
{
    // Frames are indexed from 1, so the count is clamped to kEnergyRows - 1 to stay within
    // energyTable.
    const std::int32_t frames = std::clamp<std::int32_t>(state.energyFrameCount, 0, kEnergyRows - 1);
    bool anyVoiced = false;
    // A first pass checks whether any frame has an F0. If none does, the loop below counts every
    // frame.
    for (std::int32_t f = 1; f <= frames && !anyVoiced; ++f)
        anyVoiced = state.frameF0[static_cast<std::size_t>(f)] > 0;
    LongTermSpectra::Curve sum;
    int counted = 0;
    for (std::int32_t f = 1; f <= frames; ++f) {
        if (anyVoiced && !(state.frameF0[static_cast<std::size_t>(f)] > 0))
            continue;
        const auto& row = state.energyTable[static_cast<std::size_t>(f)];
        for (std::size_t k = 1; k < LongTermSpectra::kBins; ++k)
            sum[k] += row[k];
        ++counted;
    }
    LongTermSpectra::Curve curve;
    if (counted == 0)
        return curve;
    // The conversion to decibels happens once, after averaging the magnitudes, so the curve is the
    // dB of the mean and not the mean of dB values. Bin 0 is left as initialised.
    for (std::size_t k = 1; k < LongTermSpectra::kBins; ++k)
        curve[k] = toDecibel(sum[k] / counted);
    return curve;
}

} // namespace tiravel
