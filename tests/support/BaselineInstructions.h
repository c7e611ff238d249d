#pragma once

// Forces the baseline compilation of the engine's vectorised loops for a
// scope, so that a test can run the same analysis on both versions and
// compare them bit for bit. The switch is process-wide: it also holds on the
// threads the analysis starts while it is set (VoiceMeasurer's second
// thread). Set it before an analysis starts, not while one runs.

#include "analysis/Vectorised.h"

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

} // namespace tiravel::test
