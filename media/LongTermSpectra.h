#pragma once

#include "core/FixedArray.h"

#include <cstddef>
#include <cstdint>

namespace tiravel {

struct AnalysisState;

// The long-term spectra of the analysed recordings: up to 128 curves of
// 513 bins (level in dB of the mean magnitude of the voiced frames) and,
// in row 0, the bin-by-bin average of the curves of one group.
class LongTermSpectra {
public:
    static constexpr int kMaxCurves = 128;
    static constexpr int kBins = 513;
    using Curve = FixedArray<double, kBins>;

    void clear();
    // Adds a curve of the normal group (pathology code 0xxx) or of the
    // patients; false when the store is full.
    bool add(const Curve& curve, bool normal);

    int count() const { return count_; }
    const Curve& curve(int i) const { return curves_[static_cast<std::size_t>(i + 1)]; }
    bool normal(int i) const { return normal_[static_cast<std::size_t>(i)]; }

    // Row 0 = the average of the group's curves, smoothed (5-bin moving
    // average) or raw; zeros when the group has no curve. Returns the count
    // of curves averaged.
    int average(bool normalGroup, bool smoothed);
    const Curve& averageCurve() const { return curves_[0]; }

    // A curve smoothed by the moving average over bins k-2..k+2 (fewer at
    // the ends).
    static Curve smooth(const Curve& curve);

private:
    FixedTable<double, kMaxCurves + 1, kBins> curves_;
    FixedArray<bool, kMaxCurves> normal_;
    int count_ = 0;
};

// The long-term curve of the recording analysed in state: bins 1..512 of
// the frames of energyTable with an F0 (all frames when none has one),
// averaged and given in dB; bin 0 is 0.
LongTermSpectra::Curve longTermCurve(const AnalysisState& state);

} // namespace tiravel
