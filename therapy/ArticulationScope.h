#pragma once

#include "analysis/AnalysisState.h"

#include <cstdint>
#include <memory>

namespace tiravel {

// The plot frame of the oscilloscope inside its paint box, in pixels.
struct ScopeFrame {
    std::int32_t left = 30, top = 25, right = 0, bottom = 0;
    static ScopeFrame of(std::int32_t width, std::int32_t height) { return {30, 25, width - 30, height - 50}; }
};

// The articulation oscilloscope: the shown window of soundBuffer (samples),
// its trigger on an upward zero crossing so that a periodic voice stands
// still, the zoom and move buttons, and the model trace (the take kept
// when the speaker is switched).
class ArticulationScope {
public:
    static constexpr std::int32_t kTakeLength = 256;
    static constexpr std::int32_t kTriggerSpan = 200;
    static constexpr std::int32_t kMove = 200;
    static constexpr std::int32_t kModelRaise = 50; // pixels above the live trace
    static constexpr std::int32_t kModelSamples = 1024;

    ArticulationScope();

    std::int32_t windowStart() const { return start_; }
    std::int32_t windowEnd() const { return end_; }
    std::int32_t windowLength() const { return end_ - start_; }

    // Start of a take: samples 0..256.
    void startTake();
    // FindNiceOffset: the window starts at the last index i <= 200 with
    // s[i] <= 0 < s[i + 1] (0 when there is none), its length kept.
    void findNiceOffset(const SoundArray& sound);
    // SBTimeOutClick: one third fewer samples while the length exceeds 30.
    void zoomIn();
    // SBtimeInClick: a quarter more samples while the length is below 300.
    void zoomOut();
    void moveToStart();
    void moveBy(std::int32_t samples);
    // What the drawing does first when the window is empty: samples 0..1.
    void repairEmptyWindow();

    // The amplitude axis (mV) from the track-bar position p (1..5): the
    // default range -25..25 divided by 2^p.
    void setAmplitudePosition(std::int32_t p);
    double lower() const { return lower_; }
    double upper() const { return upper_; }
    std::int32_t rowOf(double sample, const ScopeFrame& frame) const;

    // RadioSwitchClick: the whole sound buffer becomes the model.
    void keepModel(const SoundArray& sound);
    // sbClearSpaceClick: the model trace is zeroed (indices 1..500000).
    void clearModel();
    const SoundArray& model() const { return *model_; }

private:
    std::int32_t start_ = 0;
    std::int32_t end_ = kTakeLength;
    double lower_ = -25.0 / 4;
    double upper_ = 25.0 / 4;
    std::unique_ptr<SoundArray> model_; // 4 MB: on the heap
};

} // namespace tiravel
