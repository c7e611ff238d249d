#pragma once

#include "analysis/AnalysisState.h"
#include "core/Indexes.h"

#include <cstdint>
#include <optional>

namespace tiravel {

// The power view of the bottom panel: the level of each stored frame below
// highLimitHz and over the whole spectrum, on an axis from 30 dB (bottom)
// to 120 dB (top); the syllable rate of a span of frames; and the
// subharmonic marks drawn over the noise/signal curve.

inline constexpr double kPowerAxisBottomDb = 30;
inline constexpr double kPowerAxisTopDb = 120;

// Row of a level: (H - 1) - round((L - 30) (H - 2) / 90).
std::int32_t powerRow(double levelDb, std::int32_t height);

// The two levels of one energyTable row, split at highLimitBin: the bins
// 1 .. highLimitBin - 1 make the low band, all bins 1..512 the total. A row
// without low-band energy has no levels.
struct FramePower {
    double lowDb = 0;
    double totalDb = 0;
};
std::optional<FramePower> framePower(const AnalysisState& state, FrameIndex row);

// x of stored frame f on the full redraw: round(f (W - 2) / max(1, frames)).
std::int32_t powerFrameX(FrameIndex f, std::int32_t width, std::int32_t frameCount);
// The frame drawn nearest to x, 0 .. frameCount - 1.
FrameIndex powerFrameOfX(std::int32_t x, std::int32_t width, std::int32_t frameCount);

// A live frame counts as voiced, as a frame of an analysed sound does, when
// its peak energy, its F0-band energy and its F0 are all high enough.
bool liveFrameVoiced(const AnalysisState& state);

// Syllables: a frame is loud when its frameEnergy is above 0.006, quiet
// otherwise (a frame exactly at the threshold is quiet). From start up to,
// not including, end (and never past frameCount) the count adds one, then
// passes the loud frames, then the quiet ones, until the span is used up;
// so a span that starts quiet counts one more than its loud runs.
inline constexpr double kSyllableEnergy = 0.006;
std::int32_t syllableCount(const FrameArray& frameEnergy, FrameIndex start, FrameIndex end, std::int32_t frameCount);

// Samples between two stored frames: the frame step of the analysis of a
// loaded sound, max(10, soundLength div 1000), or one live buffer (1024)
// when no sound is loaded.
std::int32_t samplesPerFrame(const AnalysisState& state);

// Syllables per second over the frames between two pointer positions
// (in either order); nothing for an empty span.
std::optional<double> syllableRate(const AnalysisState& state, FrameIndex from, FrameIndex to);

// The subharmonic mark of stored frame i (1..frameCount) on a panel W wide:
// a square of half-side radius centred on x, for frames whose
// frameSubharmonic is above 0.01.
struct SubharmonicMark {
    std::int32_t x = 0;
    std::int32_t radius = 0;
};
std::optional<SubharmonicMark> subharmonicMark(const AnalysisState& state, FrameIndex i, std::int32_t width);

} // namespace tiravel
