#pragma once

#include "LiveTools.h"
#include "analysis/AnalysisEngine.h"
#include "core/FixedArray.h"

#include <cstddef>
#include <cstdint>

namespace tiravel {

// toolMode values: which tool consumes live buffers.
enum ToolMode : std::uint8_t {
    kModeSpectrumRT = 1,
    kModeArticulation = 2,
    kModeProfil = 6,
    kModeTPM = 7,
    kModeReperes = 8,
    kModeHauteurTonale = 9,
    kModeTimbre = 10,
    kModeSouffle = 11,
};

// Feeds every captured buffer to the active tool: converts its first 1024
// samples into soundBuffer (calibrated, DC removed), runs the analysis steps
// the tool needs and calls the tool's real-time operation.
class LiveDispatcher {
public:
    explicit LiveDispatcher(AnalysisEngine& engine);

    // The operations of the tool of one toolMode; a mode without a tool
    // calls nothing.
    void setTool(ToolMode mode, LiveTools& tool) { tools_[mode] = &tool; }
    // One object for every mode (null: none).
    void setTools(LiveTools* tools);

    // buffer holds bufferSize bytes of 16-bit signed mono little-endian PCM,
    // at least 1024 samples; only the first 1024 are analysed.
    void LiveAudioRecorder1Data(const void* buffer, std::uint32_t bufferSize);

    // Running average F0 of the landmark tool's speech measure, Hz: handed
    // to the tool with every live buffer, updated by the tool's file
    // analysis too. 150 after a clear.
    double myAverageF0 = 150.0;

private:
    static constexpr std::size_t kModeCount = kModeSouffle + 1;

    void convertSamples(const void* buffer);
    void dispatch();
    LiveTools& toolOf(std::uint8_t mode);

    AnalysisEngine& engine_;
    AnalysisState& state_;
    LiveTools noTools_;
    FixedArray<LiveTools*, kModeCount> tools_;
};

} // namespace tiravel
