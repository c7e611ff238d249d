#pragma once

// Forces the baseline compilation of the engine's vectorised loops for a
// scope, so that a test can run the same analysis on both versions and
// compare them bit for bit. The switch is process-wide: it also holds on the
// threads the analysis starts while it is set (VoiceMeasurer's second
// thread). Set it before an analysis starts, not while one runs.

#include "analysis/Vectorised.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace tiravel::test {

class BaselineInstructions {
public:
    BaselineInstructions()
        : wasForced_(baselineInstructionsForced.exchange(true))
    {
    }
    ~BaselineInstructions() { baselineInstructionsForced.store(wasForced_); }
    BaselineInstructions(const BaselineInstructions&) = delete;
    BaselineInstructions& operator=(const BaselineInstructions&) = delete;

private:
    bool wasForced_;
};

// What run() returns when it runs on the baseline compilation.
template <class Run>
auto onBaseline(const Run& run)
{
    const BaselineInstructions baseline;
    return run();
}

// The same bits, or both not a number (a measure without a value).
inline bool sameBits(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

} // namespace tiravel::test
