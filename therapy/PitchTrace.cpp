/*
 * Places the pitch exercise's live trace and reference shapes in pixels. PitchGeometry turns hertz
 * into rows and seconds into columns. PitchTrace keeps the current column, which chronoTick
 * advances from the clock, and a five-slot row history that addPoint averages for voiced buffers;
 * for each point it reports whether the point joins the previous one. referenceShape uses the same
 * geometry to build the target contour from straight segments. The reader functions and
 * noiseThresholdOf turn control values into the numbers these functions take. start must precede a
 * take, so its first point begins a new segment.
 */
#include "PitchTrace.h"

#include "core/Rounding.h"
#include "core/TextRules.h"

#include <algorithm>
#include <cmath>

namespace tiravel {

// The full scale is kept at 1 or more so yScale never divides by zero. Example: a box of 450 x 370
// with a full scale of 500 gives xScale 1.0 and yScale 0.7.
PitchGeometry::PitchGeometry(std::int32_t w, std::int32_t h, std::int32_t fullScale)
    : width(w)
    , height(h)
    , fullScaleHz(std::max(fullScale, 1))
    , xScale((w - 50) / 400.0)
    , yScale((h - 20) / static_cast<double>(std::max(fullScale, 1)))
{
}

std::int32_t PitchGeometry::rowOf(double hz) const
{
    // With those numbers, 500 Hz lands on row 420 - 350 = 70 and 0 Hz on row 420, which is height
    // + 50.
    return (height + 50) - roundEven(hz * yScale);
}

std::int32_t PitchGeometry::columnOf(double seconds) const
{
    // Example: with xScale 1.0, 1 s maps to column 50 and 0 s to column 40.
    return roundEven(10 * seconds * xScale) + 40;
}

void PitchTrace::fillHistory(std::int32_t row)
{
    history_.fill(row);
}

void PitchTrace::clear()
{
    currentX_ = kStartColumn;
    fillHistory(150);
}

void PitchTrace::start(std::int64_t nowMs)
{
    fillHistory(150);
    gap_ = true;
    lastTickMs_ = nowMs;
}

std::int32_t PitchTrace::chronoTick(std::int64_t nowMs, std::int32_t speed)
{
    // Example: last move at 1000 ms and now 1450 ms give 2 periods; the last move advances to
    // 1400, so the remaining 50 ms carry over to the next tick. A clock earlier than the last move
    // gives 0.
    const std::int64_t periods = std::max<std::int64_t>(0, (nowMs - lastTickMs_) / kChronoMs);
    lastTickMs_ += periods * kChronoMs;
    currentX_ += static_cast<std::int32_t>(periods) * speed;
    return static_cast<std::int32_t>(periods);
}

PitchPoint PitchTrace::addPoint(double f0, double energy, double threshold, const PitchGeometry& geometry)
{
    const bool voiced = energy > threshold;
    std::int32_t row;
    if (voiced) {
        // After a gap, slots 1..4 are filled with the new row, so the average starts at it instead
        // of mixing in rows from before the silence.
        history_[5] = geometry.rowOf(f0);
        if (gap_)
            for (int i = 1; i <= 4; ++i)
                history_[i] = history_[5];
        // The shift leaves the newest row in both slots 4 and 5, so it counts twice. Example:
        // slots 100, 100, 100, 100 and a new row 150 become 100, 100, 100, 150, 150, which
        // averages to 120.
        for (int i = 1; i <= 4; ++i)
            history_[i] = history_[i + 1];
        double sum = 0;
        for (int i = 1; i <= 5; ++i)
            sum += history_[i];
        row = roundEven(sum / 5);
    } else {
        // In silence the history flattens to the last row and the point stays at that height.
        gap_ = true;
        for (int i = 1; i <= 4; ++i)
            history_[i] = history_[5];
        row = history_[5];
    }

    PitchPoint point;
    point.x = currentX_;
    point.y = row;
    point.voiced = voiced;
    point.halfSize = voiced ? 4 : 2;
    // A point starts a segment when it is at or left of the start column, when the column moved
    // backwards (after a clear or restartColumn), or after silence or start.
    const bool newSegment = currentX_ <= kStartColumn || currentX_ < previousX_ || gap_;
    point.joined = !newSegment;
    point.fromX = previousX_;
    point.fromY = previousY_;
    point.disc = dots_;
    previousX_ = currentX_;
    // Stores the top edge of the point, matching the y - halfSize end of the joined line.
    previousY_ = row - point.halfSize;
    // After a voiced point the next voiced point joins it; after a silent one it starts a segment.
    gap_ = !voiced;
    return point;
}

namespace {

double shapeFactor(ReferenceShape shape)
{
    // These are the ratios of the high level to the base pitch. (n - 2) % 4 maps squares 2..5 and
    // triangles 6..9 onto the same four sizes; for example TriangleL (8) gives 1.75.
    static constexpr double kSquareOrTriangle[4] = {1.2, 1.4, 1.75, 2.0};
    static constexpr double kStairs[4] = {1.2, 1.4, 1.6, 2.0};
    const auto n = static_cast<std::int32_t>(shape);
    if (n >= 10)
        return kStairs[n - 10];
    return kSquareOrTriangle[(n - 2) % 4];
}

} // namespace

std::vector<ShapeSegment> referenceShape(ReferenceShape shape, double pitchHz, double periodSeconds,
    const PitchGeometry& g)
{
    std::vector<ShapeSegment> segments;
    const auto n = static_cast<std::int32_t>(shape);
    if (shape == ReferenceShape::None || n < 0 || n >= kReferenceShapeCount)
        return segments;
    const std::int32_t low = g.rowOf(pitchHz);
    const std::int32_t x0 = g.columnOf(0);
    if (shape == ReferenceShape::Flat) {
        // The flat shape runs from x = 0, not from the time axis origin, to the column of one
        // period.
        segments.push_back({0, low, g.columnOf(periodSeconds), low});
        return segments;
    }
    const double k = shapeFactor(shape);
    // A higher pitch means a smaller row, so high lies above low on screen.
    const std::int32_t high = g.rowOf(k * pitchHz);
    if (g.columnOf(periodSeconds) <= x0) {
        // No period to repeat: the first level only.
        segments.push_back({x0, low, g.width, low});
        return segments;
    }
    // Each period draws a horizontal at the current level and a vertical to the other level at its
    // end. The loop stops once a period would start at or past the width, so the last period may
    // overhang the right edge.
    if (n < 6) { // squares: P for one period, k P for the next, ...
        std::int32_t row = low;
        for (int i = 0;; ++i) {
            const std::int32_t a = g.columnOf(i * periodSeconds);
            if (a >= g.width)
                break;
            const std::int32_t b = g.columnOf((i + 1) * periodSeconds);
            segments.push_back({a, row, b, row});
            const std::int32_t next = row == low ? high : low;
            segments.push_back({b, row, b, next});
            row = next;
        }
    } else if (n < 10) { // triangles: one slope per period
        std::int32_t row = low;
        for (int i = 0;; ++i) {
            const std::int32_t a = g.columnOf(i * periodSeconds);
            if (a >= g.width)
                break;
            const std::int32_t next = row == low ? high : low;
            segments.push_back({a, row, g.columnOf((i + 1) * periodSeconds), next});
            row = next;
        }
    } else { // stairs: up from P to k P, down to P, and again
        // unit is pixels per second and each stair is two seconds wide. The rise per stair is set
        // so that a climb from low to high takes about ten periods' worth of columns, and each
        // climb or descent stops exactly at high or low.
        const std::int32_t unit = g.columnOf(1) - x0;
        const std::int32_t stepWidth = std::max(1, 2 * unit);
        const std::int32_t span = std::max(1, g.columnOf(10 * periodSeconds) - x0);
        const std::int32_t rise = std::max(1, roundEven(2.0 * unit * (low - high) / span));
        std::int32_t row = low;
        bool rising = true;
        for (std::int32_t x = x0; x < g.width; x += stepWidth) {
            segments.push_back({x, row, x + stepWidth, row});
            std::int32_t next = rising ? row - rise : row + rise;
            if (rising && next <= high) {
                next = high;
                rising = false;
            } else if (!rising && next >= low) {
                next = low;
                rising = true;
            }
            segments.push_back({x + stepWidth, row, x + stepWidth, next});
            row = next;
        }
    }
    return segments;
}

double readShapePitch(const char* text)
{
    // Only the value is used; unlike setTargetText, the reader's ok flag is not checked.
    return readLenientNumber(text, 170, 1000, 80).value;
}

double readShapePeriod(const char* text)
{
    return readLenientNumber(text, 5, 100, 0).value;
}

double noiseThresholdOf(std::int32_t position)
{
    // Example: position 0 gives 0.000375, and position 10 gives about 0.0216.
    return 0.00025 * std::pow(1.5, position + 1);
}

} // namespace tiravel
