#pragma once

#include "analysis/IndicatorValues.h"

#include <cstdint>
#include <string>

namespace tiravel {

// The real-time spectrum screen as the other windows use it: it loads and
// analyses a sound file, and holds the indicators of the last computation.
class EvaluationScreen {
public:
    virtual ~EvaluationScreen() = default;

    // Reads, analyses and shows a WAV file.
    virtual void DoLoadFile(const std::string& path) = 0;
    // Seconds since the epoch of the loaded file's modification, 0 when unknown.
    virtual std::int64_t currentSoundDate() const = 0;
    // The five indicators and the selection's measures back to 0, gauges included.
    virtual void ClearVoiceParams() = 0;
    // The indicators of the last computation.
    virtual IndicatorValues indicators() const = 0;
};

} // namespace tiravel
