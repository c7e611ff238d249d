#pragma once

#include <cstdint>

namespace tiravel {

// Three different positions in a sound, kept apart by name:
// a sample of soundBuffer (0..500000), a frame of the frame table
// (energyTable row, 1..1000; row 0 is the current frame) and a bin of a
// 1024-point spectrum (0..512, binWidth Hz apart).
using SampleIndex = std::int32_t;
using FrameIndex = std::int32_t;
using BinIndex = std::int32_t;

} // namespace tiravel
