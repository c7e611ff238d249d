#pragma once

#include "core/FixedArray.h"

#include <cstdint>
#include <vector>

namespace tiravel {

// The paint box of the pitch exercise and its two scales. Rows grow
// downwards: the full scale sits at row 70 and 0 Hz lies 50 pixels below the
// bottom edge.
struct PitchGeometry {
    std::int32_t width = 0;        // pixels
    std::int32_t height = 0;       // pixels
    std::int32_t fullScaleHz = 500;
    double xScale = 0;             // pixels per tenth of a second: (width - 50) / 400
    double yScale = 0;             // pixels per Hz: (height - 20) / full scale

    PitchGeometry() = default;
    PitchGeometry(std::int32_t width, std::int32_t height, std::int32_t fullScaleHz);
    // Row of a pitch in Hz.
    std::int32_t rowOf(double hz) const;
    // Column of a time in seconds (the reference shapes' time axis).
    std::int32_t columnOf(double seconds) const;
};

// One point of the live trace, as the window draws it.
struct PitchPoint {
    std::int32_t x = 0, y = 0;       // centre of the point
    std::int32_t halfSize = 2;       // 4 voiced, 2 silent
    bool voiced = false;             // filled in the speaker's colour, else grey
    bool joined = false;             // a line from (fromX, fromY) to (x, y - halfSize)
    std::int32_t fromX = 0, fromY = 0;
    bool disc = false;               // also drawn as a disc
};

// The live pitch trace: the column moved by the chronometer, the smoothing
// of the rows and the segments between voiced points.
class PitchTrace {
public:
    static constexpr std::int32_t kStartColumn = 60;
    static constexpr std::int64_t kChronoMs = 200;

    // Row history filled with a row (100 when the window is prepared).
    void fillHistory(std::int32_t row);
    // "Tout effacer": back to column 60 with the history at 150.
    void clear();
    // Start of a take at time nowMs: history 150, the next point starts a segment.
    void start(std::int64_t nowMs);
    void stop() { gap_ = false; }
    void setDots(bool dots) { dots_ = dots; }
    bool dots() const { return dots_; }
    // The speaker changed: the next trace starts at the left.
    void restartColumn() { currentX_ = kStartColumn; }

    // The chronometer: the column moves by speed pixels for every whole
    // 200 ms since the last move, so a late timer never loses time.
    // Returns the number of 200 ms periods counted.
    std::int32_t chronoTick(std::int64_t nowMs, std::int32_t speed);

    // One analysed buffer: f0 in Hz, energy the linear energy of its F0 peak.
    PitchPoint addPoint(double f0, double energy, double threshold, const PitchGeometry& geometry);

    std::int32_t currentX() const { return currentX_; }
    bool gap() const { return gap_; }

private:
    std::int32_t currentX_ = kStartColumn;
    std::int32_t previousX_ = 0, previousY_ = 0;
    bool gap_ = false;
    bool dots_ = false;
    FixedArray<std::int32_t, 10> history_; // slots 1..5 used
    std::int64_t lastTickMs_ = 0;
};

// A straight piece of a reference shape, in pixels.
struct ShapeSegment {
    std::int32_t x1, y1, x2, y2;
};

// The items of ComboShape: none, flat, four squares, four triangles, four stairs.
enum class ReferenceShape : std::int32_t {
    None = 0, Flat = 1,
    SquareS = 2, SquareM, SquareL, SquareXL,
    TriangleS = 6, TriangleM, TriangleL, TriangleXL,
    StairsS = 10, StairsM, StairsL, StairsXL,
};
inline constexpr std::int32_t kReferenceShapeCount = 14;

// The pieces of a reference shape at pitch Hz and period seconds across the
// width of the box. A period too short to move one pixel draws the repeating
// shapes as their first level only (a flat line at the pitch), instead of
// never reaching the right edge.
std::vector<ShapeSegment> referenceShape(ReferenceShape shape, double pitchHz, double periodSeconds,
    const PitchGeometry& geometry);

// The pitch of ComboPitch (default 170, 80..1000 Hz) and the period of
// EditDuration (default 5, 0..100 s), read with the lenient number reader.
double readShapePitch(const char* text);
double readShapePeriod(const char* text);

// Noise threshold of the pitch tools from the position of their shared
// track bar (0..10): 0.00025 x 1.5^(position + 1).
double noiseThresholdOf(std::int32_t position);

} // namespace tiravel
