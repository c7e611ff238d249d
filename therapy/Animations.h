#pragma once

#include "core/LanguageTexts.h"

#include <cstdint>
#include <string>

namespace tiravel {

// The reward and breath animations of the video folder, in the order of
// the breath exercise's RadioPhonemes; the articulation exercise offers the
// first seven. Each exists as "<name>.AVI" (about 400 pixels wide) and
// "<name>_hd.AVI" (about 560) for windows at least 1200 pixels wide.
inline constexpr std::int32_t kAnimationCount = 8;
// The "(aucune)" item of the breath exercise.
inline constexpr std::int32_t kNoBreathAnimation = 8;
// The "(aucune)" item of the articulation exercise.
inline constexpr std::int32_t kNoArticulationAnimation = 7;
inline constexpr std::int32_t kHdFormWidth = 1200;

// File stem of animation i (0..7): "locomotive" ... "charavoile"; empty otherwise.
const char* animationStem(std::int32_t index);
// The file played for animation i in a window of that width; empty for none.
std::string animationFile(std::int32_t index, std::int32_t formWidth);
// Caption of breath item i (0..8) and articulation item i (0..7).
TriText breathAnimationCaption(std::int32_t index);
TriText articulationAnimationCaption(std::int32_t index);

// Frames stepped for one success of the articulation exercise:
// round(2.5 a) with a = 8, 14, 15, 14, 16, 16, 28, and 10 without animation.
std::int32_t stepsPerSuccess(std::int32_t articulationIndex);

} // namespace tiravel
