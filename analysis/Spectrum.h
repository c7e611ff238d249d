#pragma once

#include "AnalysisState.h"
#include "core/Rounding.h"

#include <cstdint>

namespace tiravel {

// Bin of a frequency: frequency / binWidth rounded half to even.
std::int32_t binOf(const AnalysisState& state, double frequencyHz);

// The short-time magnitude spectrum: 1024 samples of soundBuffer from any
// offset, Blackman-windowed, through an FFT, into spectrum and energyTable
// row 0 with the two energy sums. The 1024 real samples go through a complex
// transform of half the size (even samples as the real part, odd samples as
// the imaginary part) and one pass that separates the two halves' spectra.
// The 512-point transform is self-sorting (Stockham): a radix-2 stage then
// four radix-4 stages, each reading one buffer and writing the other in
// order, so no bit-reversal pass; its twiddles are computed once for the
// program. The per-frame work allocates nothing.
class Spectrum {
public:
    explicit Spectrum(AnalysisState& state);

    // Sets sampleRate, binWidth and the four bin limits (rate in Hz).
    void AdjustSampleRate(std::uint16_t rate);

    // Fills fftWindow: the Blackman window over 1024 points, point 1024 = 0.
    void FillWindow();

    // Analyses the frame whose first sample is soundBuffer[soundOffset],
    // with AVX2 instructions where the processor has them (runVectorised):
    // the same bits either way.
    void ComputeFFT(std::int32_t soundOffset);

private:
    AnalysisState& state_;
};

} // namespace tiravel
