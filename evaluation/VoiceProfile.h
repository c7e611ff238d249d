#pragma once

#include "core/Colors.h"
#include "core/FixedArray.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tiravel {

struct AnalysisState;

// The phonetogram's grid: for each of five slots (recordings), the number of
// voiced frames that fell in each cell of FFT bin x level. A level step is
// half a decibel: level = 2 (round(L) - 55) clamped to 1..70, L the frame's
// level in dB, so everything at or below 55.5 dB falls into level 1.
class VoiceProfile {
public:
    static constexpr std::int32_t kBins = 1025;   // bins 0..1024
    static constexpr std::int32_t kLevels = 71;   // levels 0..70
    static constexpr std::int32_t kSlots = 5;     // slots 1..5
    // The usual-F0 window of the pitch tools, in Hz.
    static constexpr double kMinF0 = 80;
    static constexpr double kMaxF0 = 950;

    struct Cell {
        std::int32_t bin = 0;
        std::int32_t level = 0;
    };
    // What the full redraw shows below the graph.
    struct Summary {
        double area = 0;        // percent: 0.5 x cells holding more than 2 frames
        double areaFactor = 0;  // 10 / area, 0 without area
        bool hasAverage = false;
        double averageDb = 0;   // frame-weighted mean level / 1 + 20
    };

    VoiceProfile();

    // Level of a frame of linear energy (calibrated spectrum units).
    static std::int32_t levelOf(double energy);
    // Bin of an F0 in Hz for a bin width in Hz.
    static std::int32_t binOf(double f0, double binWidth);

    // Adds one frame to the current slot when 80 <= f0 <= 950 Hz and its
    // energy is above the noise threshold. True when it was counted.
    bool AddToProfil(double myEnergy, double myF0, double binWidth, double noiseThreshold);
    // Adds the frames of an analysed recording (energyTable rows and frameF0
    // 1..energyFrameCount) to the current slot: a frame's energy is its
    // spectrum summed over the bins strictly between 80 and 1500 Hz, counted
    // when above 25 x the noise threshold, and added as half that energy.
    void addRecording(const AnalysisState& state, double noiseThreshold);

    std::int32_t count(std::int32_t bin, std::int32_t level, std::int32_t slot) const;
    std::int32_t currentSlot() const { return currentSlot_; }
    void setCurrentSlot(std::int32_t slot);
    const Cell& lastCell() const { return lastCell_; }
    void resetLastCell() { lastCell_ = {}; }

    void clearSlot(std::int32_t slot);
    void clearAll();
    // Average level and area over every slot, bins 1..511 and levels 1..70.
    Summary summary() const;

private:
    std::size_t indexOf(std::int32_t bin, std::int32_t level, std::int32_t slot) const;

    // One allocation at creation: 1025 x 71 x 5 counts.
    std::vector<std::int32_t> grid_;
    std::int32_t currentSlot_ = 1;
    Cell lastCell_;
};

// The slot that becomes current after a slot is cleared: the first, in the
// order 1..5, whose caption no longer begins with the empty-slot word; the
// cleared slot itself when every caption is empty.
std::int32_t slotAfterClearing(const std::vector<std::string>& captions, const std::string& emptyWord,
    std::int32_t clearedSlot);

// The plot of the phonetogram in a box of the given size: frequency 0..1000 Hz
// across, level -20..70 up, with 80 pixels left, 30 top, 50 right and 50
// bottom around it.
struct ProfilePlot {
    static constexpr std::int32_t kLeft = 80;
    static constexpr std::int32_t kTop = 30;
    std::int32_t width = 0, height = 0;
    std::int32_t right = 0, bottom = 0;

    ProfilePlot(std::int32_t width, std::int32_t height);
    std::int32_t x(double hz) const;
    std::int32_t y(double level) const;
};

// Slot colours (RGB): 1 magenta, 2 green, 3 red, 4 yellow, 5 blue.
struct Rgb {
    std::int32_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};
Rgb slotColour(std::int32_t slot);
// A cell holding count frames: each channel of the slot colour raised by
// round(20 x count), at most 255.
Rgb cellColour(Rgb slot, double count);
// Radius of the disc of a cell, in pixels: min(box width div 100, round(4 sqrt(count))).
std::int32_t discRadius(std::int32_t count, std::int32_t boxWidth);
// True for the cells that are drawn: 0 < bin < 512 and 0 < level < 70.
bool drawnCell(std::int32_t bin, std::int32_t level);

// A reference contour: up to ten points (frequency Hz, minimum and maximum
// level), ended by the first point of frequency 0.
struct ContourPoint {
    std::int32_t hz, minimum, maximum;
};
using ReferenceContour = FixedArray<ContourPoint, 10>;
// The contours of ComboRepere's items: 0 woman, 1 man, 2 child; any other
// item has none (every frequency 0).
const ReferenceContour& referenceContour(std::int32_t item);

} // namespace tiravel
