/*
 * Turns the evaluation screen's typed texts into checked numbers, each edit with its own default
 * and range. It also applies a high limit to the analysis state.
 */
#include "EvaluationEdits.h"

#include "core/TextRules.h"

#include <cmath>

namespace tiravel {

namespace {

std::optional<double> readInRange(std::string_view text, double defaultValue, double minimum, double maximum)
{
    const LenientNumber read = readLenientNumber(text, defaultValue, maximum, minimum);
    // A reading not marked ok gives no value instead of a number.
    if (!read.ok)
        return std::nullopt;
    return read.value;
}

} // namespace

std::optional<std::int32_t> readFilterEdit(std::string_view text)
{
    const std::optional<double> hz = readInRange(text, 160, 75, 1000);
    if (!hz)
        return std::nullopt;
    // nearbyint follows the current rounding mode, which rounds to nearest by default: 160.4
    // becomes 160.
    return static_cast<std::int32_t>(std::nearbyint(*hz));
}

std::optional<double> readHighLowEdit(std::string_view text)
{
    return readInRange(text, 1300, 0, 11000);
}

std::optional<double> readBoostEdit(std::string_view text)
{
    return readInRange(text, 120, 75, 1000);
}

void applyHighLimit(AnalysisState& state, double hz)
{
    state.highLimitHz = hz;
    // The bin is recomputed from the state's bin width: 1300 Hz at 10 Hz per bin gives bin 130.
    state.highLimitBin = static_cast<std::int32_t>(std::nearbyint(hz / state.binWidth));
}

} // namespace tiravel
