#pragma once

#include <cstdint>

namespace tiravel {

// The landmark tool as the evaluation screen uses it: when the screen loads
// a sound, the tool's histograms are rebuilt from the same sound.
class LandmarkTool {
public:
    virtual ~LandmarkTool() = default;
    // Analyses the current sound file for the usual F0 (1), the range (2)
    // or both (3).
    virtual void UpdateF0AndHistoFromFile(std::int32_t myChoice) = 0;
};

} // namespace tiravel
