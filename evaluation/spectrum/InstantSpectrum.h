#pragma once

#include "analysis/AnalysisState.h"
#include "core/Indexes.h"

#include <cstdint>

namespace tiravel {

// The instantaneous spectrum of the bottom panel ("Frequentiel"): the
// magnitudes of one frame on a logarithmic level axis, its peaks, its F0
// and a frequency grid.

// The scales of the view for a ComboFreq item (0..4) on a panel W x H:
// bins shown 512, 256, 128, 64, 32; grid step 1000, 1000, 500, 200, 100 Hz.
class InstantSpectrumScale {
public:
    InstantSpectrumScale(std::int32_t comboItem, std::int32_t width, std::int32_t height, double binWidth);
    std::int32_t bins() const { return bins_; }
    std::int32_t gridStepHz() const { return gridStepHz_; }
    double pixelsPerBin() const { return pixelsPerBin_; }
    // H - round((10 ln(max(v, 0.00001)) + 120) H / 120).
    std::int32_t y(double magnitude) const;
    // round(bin x pixels per bin).
    std::int32_t xOfBin(BinIndex bin) const;
    // round(f / binWidth x pixels per bin).
    std::int32_t xOfHz(double hz) const;
    // Grid lines at every multiple of the grid step from the step on, while
    // they stay within the panel and below half the sample rate.
    std::int32_t gridLineCount(std::int32_t width, std::int32_t sampleRate) const;

private:
    std::int32_t bins_;
    std::int32_t gridStepHz_;
    std::int32_t height_;
    double pixelsPerBin_;
    double binWidth_;
};

// Makes frame the engine's current frame for the measures the view shows:
// bins 1..512 of energyTable row frame are copied into row 0 and into
// spectrum (bin 0 of spectrum is 0, as the spectrum computation leaves it).
// Frame 0 is already current.
void makeFrameCurrent(AnalysisState& state, FrameIndex frame);

// The F0 of the frame and its level's magnitude: frameF0 and frameEnergy of
// a stored frame; for the current live frame (0), localF0 and energyTotal
// when the frame is voiced, no F0 otherwise.
struct FrameF0 {
    double hz = 0;        // 0 when unvoiced
    double energy = 0;    // linear
};
FrameF0 frameF0Of(const AnalysisState& state, FrameIndex frame);

// How far a spectral peak stands above the noise around it, in dB: the
// smallest magnitude within three bins of it against the peak's own,
// 20 log10(min / peak) (so it is 0 or negative).
double peakNoiseRatioDb(const AnalysisState& state, BinIndex bin);

// The reference curve: the long-term average spectrum of the loaded sound
// (the averageSpectrum row of averageSlot) summed over the 20 bins
// bin - 9 .. bin + 10, each clamped to 1..512.
double referenceMagnitude(const AnalysisState& state, BinIndex bin);

} // namespace tiravel
