/*
 * Turns indicator values into gauge colours, gauge levels and pixel rows, and computes per-frame
 * indicator curve values from the analysed frames. The curve helpers read frame arrays through
 * frameValue, which gives 0 outside the table. They return 0 when their window runs past
 * energyFrameCount or holds a frame without a value.
 */
#include "IndicatorScale.h"

#include "core/Rounding.h"


#include <algorithm>
#include <cmath>

namespace tiravel {

namespace {

constexpr double kAdjustmentPerYear = 0.02;
constexpr std::int32_t kPixelsPerGaugeLevel = 12;
constexpr std::int32_t kGaugeMargin = 10;

double frameValue(const FrameArray& values, std::int32_t i)
{
    // An index outside the table reads 0, which the callers treat as an unvoiced frame.
    return i >= 0 && i < kEnergyRows ? values[static_cast<std::size_t>(i)] : 0.0;
}

// Mean of values[from..from+count-1] when all are non-zero.
bool meanOfVoicedRun(const FrameArray& values, std::int32_t from, std::int32_t count, double& mean)
{
    double sum = 0;
    for (std::int32_t i = from; i < from + count; ++i) {
        // The first zero frame stops the run and leaves mean unset.
        const double v = frameValue(values, i);
        if (v == 0)
            return false;
        sum += v;
    }
    mean = sum / count;
    return true;
}

// Distance of two frames span apart from the local mean, taken as a two-dimensional Euclidean
// length.
double windowDistance(const FrameArray& values, std::int32_t w, std::int32_t j, std::int32_t span, double mean)
{
    const double a = frameValue(values, w + j) - mean;
    const double b = frameValue(values, w + j + span) - mean;
    return std::sqrt(a * a + b * b);
}

double pitchCurveValue(const AnalysisState& state, std::int32_t w)
{
    const std::int32_t span = state.f0SmoothCount;
    double mean;
    // The window needs span+5 frames, with w+span+5 below energyFrameCount. With span 10 and 100
    // frames, w=84 can give a value and w=85 gives 0.
    if (w + span + 5 >= state.energyFrameCount || !meanOfVoicedRun(state.frameF0, w, span + 5, mean))
        return 0;
    double sum = 0;
    for (std::int32_t j = 0; j <= 4; ++j)
        sum += windowDistance(state.frameF0, w, j, span, mean);
    // 0.35/5 times the sum of five distances is 0.35 times their mean.
    return 0.35 / 5 * sum;
}

double amplitudeCurveValue(const AnalysisState& state, std::int32_t w)
{
    const std::int32_t span = state.f0SmoothCount;
    double mean;
    // A non-positive mean is rejected because jump divides by it.
    if (w + span + 5 >= state.energyFrameCount || !meanOfVoicedRun(state.frameEnergy, w, span + 5, mean) || mean <= 0)
        return 0;
    const double jump = std::fabs(frameValue(state.selectionEnergy, w) - frameValue(state.selectionEnergy, w + 1)) / mean;
    double sum = 0;
    for (std::int32_t j = 0; j <= 4; ++j)
        sum += windowDistance(state.frameEnergy, w, j, span, mean) + jump;
    return 9.0 / 5 * sum;
}

// Mean of values[w..w+2] when the three frames are voiced.
double threeFrameValue(const AnalysisState& state, const FrameArray& values, std::int32_t w)
{
    // The negated test also treats a NaN F0 as unvoiced.
    for (std::int32_t i = w; i <= w + 2; ++i)
        if (!(frameValue(state.frameF0, i) > 0))
            return 0;
    return (frameValue(values, w) + frameValue(values, w + 1) + frameValue(values, w + 2)) / 3;
}

} // namespace

GaugeThresholds gaugeThresholds(bool ageAdjusted, std::int32_t age)
{
    GaugeThresholds thresholds;
    if (ageAdjusted && age > kAgeOfAdjustment) {
        // At age 75 the raise is 0.2, giving low 1.0 and high 1.7.
        const double raise = kAdjustmentPerYear * (age - kAgeOfAdjustment);
        thresholds.low += raise;
        thresholds.high += raise;
    }
    return thresholds;
}

BgrColor gaugeColor(double value, const GaugeThresholds& thresholds)
{
    if (value > thresholds.high)
        return kColorRed;
    // A value equal to a threshold takes the milder colour.
    return value > thresholds.low ? kColorOrange : kColorGreen;
}

std::int32_t gaugeLevel(double value)
{
    // For a value of 0.5: 10v is 5, 2 ln 5 is about 3.22, so the level is 3.
    return std::max(0, roundEven(2 * std::log(std::max(10 * value, 0.01))));
}

std::int32_t gaugeBarTop(double value, std::int32_t height)
{
    // With height 100 and value 1 (level 5), the top is 100 - 60 = 40, inside 10..90.
    return std::min(height - kGaugeMargin, std::max(kGaugeMargin, height - kPixelsPerGaugeLevel * gaugeLevel(value)));
}

std::int32_t indicatorTraceRow(double value, std::int32_t half)
{
    return roundEven(half - std::log(value) * half / 5);
}

double indicatorCurveValue(const AnalysisState& state, IndicatorCurve curve, std::int32_t w)
{
    switch (curve) {
    case IndicatorCurve::PitchInstability: return pitchCurveValue(state, w);
    case IndicatorCurve::AmplitudeInstability: return amplitudeCurveValue(state, w);
    case IndicatorCurve::NoiseSignal: return threeFrameValue(state, state.frameNoiseRatio, w);
    case IndicatorCurve::HarmonicPoverty: return threeFrameValue(state, state.frameHarmonicPoverty, w);
    }
    // Reached only for a value outside the four enumerators.
    return 0;
}

} // namespace tiravel
