#pragma once

#include "analysis/AnalysisState.h"
#include "core/Colors.h"
#include "core/FixedArray.h"

#include <cstdint>

namespace tiravel {

// One disc of the spectral column: centre and radius in pixels.
struct TimbreDisc {
    std::int32_t x = 0, y = 0, radius = 0;
    BgrColor color = 0;
};

// The spectral column of the timbre exercise: every bin of the spectrum,
// smoothed over the last five frames drawn, becomes a disc on the centre
// line of the speaker's half, at the height of its frequency, with a radius
// and a colour that grow with its magnitude.
class TimbreColumn {
public:
    static constexpr std::int32_t kBins = 511;
    // Background of the halves: therapist navy, patient blue.
    static constexpr BgrColor kTherapistBackground = 0x800000;
    static constexpr BgrColor kPatientBackground = 0xC04000;

    // Smooths the current spectrum (energyTable row 0) into the history
    // (averageSpectrum rows 0..4), writes the smoothed bins into energyTable
    // row 2 and computes the discs of side 0 (therapist, left) or 1
    // (patient, right) for a box of width x height pixels.
    // displayMaxHz is the top of the axis, sensitivity 0..5, gain the
    // spectrogram gain of the colour scale (linear magnitudes, not dB).
    void compute(AnalysisState& state, std::int32_t side, std::int32_t width, std::int32_t height,
        std::int32_t displayMaxHz, std::int32_t sensitivity, double gain);

    // The discs of the last compute, bins 1..count(); a disc of radius 0 is not drawn.
    const TimbreDisc& disc(std::int32_t bin) const { return discs_[bin]; }
    std::int32_t centreColumn() const { return centre_; }

    // Colour of a smoothed magnitude v: the dark palette at level
    // round(20 ln(gain v)) (v floored at 0.00001), the background colour at level 0.
    static BgrColor heatColor(double v, double gain, BgrColor background);

private:
    FixedArray<TimbreDisc, kBins + 1> discs_;
    std::int32_t centre_ = 0;
};

} // namespace tiravel
