/*
 * Counts voiced frames into a five-slot grid of F0 bin by level, and turns that grid into the
 * phonetogram's figures and pixels. Frames enter the current slot one at a time through
 * AddToProfil, or from an analysed recording through addRecording. summary then reads all slots
 * back. Each slot's counts form one contiguous block in which a bin's 71 levels are adjacent, and
 * clearSlot and summary rely on that layout.
 */
#include "VoiceProfile.h"

#include "analysis/AnalysisState.h"
#include "analysis/PeakTools.h"
#include "core/Rounding.h"

#include <algorithm>
#include <cmath>

namespace tiravel {

VoiceProfile::VoiceProfile()
    : grid_(static_cast<std::size_t>(kBins) * kLevels * kSlots, 0)
{
}

std::int32_t VoiceProfile::levelOf(double energy)
{
    // Two levels per decibel above 55: a 70 dB frame gives 2 × (70 − 55) = 30. Anything at 55 dB
    // or below is raised to 1, and anything above 90 dB is cut to 70, so level 0 never comes out.
    return std::clamp(2 * (roundEven(toDecibel(energy)) - 55), 1, kLevels - 1);
}

std::int32_t VoiceProfile::binOf(double f0, double binWidth)
{
    return roundEven(f0 / binWidth);
}

std::size_t VoiceProfile::indexOf(std::int32_t bin, std::int32_t level, std::int32_t slot) const
{
    if (bin < 0 || bin >= kBins || level < 0 || level >= kLevels || slot < 1 || slot > kSlots) [[unlikely]]
        indexOutOfBounds(static_cast<std::size_t>(bin) * kLevels + static_cast<std::size_t>(level), grid_.size());
    // The layout is slot first, then bin, then level. Slots count from 1, so slot 1 starts at
    // offset 0.
    return (static_cast<std::size_t>(slot - 1) * kBins + static_cast<std::size_t>(bin)) * kLevels
        + static_cast<std::size_t>(level);
}

std::int32_t VoiceProfile::count(std::int32_t bin, std::int32_t level, std::int32_t slot) const
{
    return grid_[indexOf(bin, level, slot)];
}

void VoiceProfile::setCurrentSlot(std::int32_t slot)
{
    currentSlot_ = std::clamp(slot, 1, kSlots);
}

bool VoiceProfile::AddToProfil(double myEnergy, double myF0, double binWidth, double noiseThreshold)
{
    // The negated comparisons also reject a NaN F0 or energy. A non-positive bin width is refused
    // before binOf divides by it.
    if (!(myF0 >= kMinF0 && myF0 <= kMaxF0) || !(myEnergy > noiseThreshold) || binWidth <= 0)
        return false;
    const Cell cell {binOf(myF0, binWidth), levelOf(myEnergy)};
    ++grid_[indexOf(cell.bin, cell.level, currentSlot_)];
    // lastCell_ moves only when a frame is counted, so after a rejection it still names the
    // earlier cell.
    lastCell_ = cell;
    return true;
}

void VoiceProfile::addRecording(const AnalysisState& state, double noiseThreshold)
{
    const double binWidth = state.binWidth;
    if (binWidth <= 0)
        return;
    // These are the bins at the 80 and 1500 Hz edges, and the sum takes only the bins strictly
    // between them, with high capped at 512. At 10 Hz per bin, low is 8, high is 150, and bins
    // 9..149 are summed.
    const std::int32_t low = roundEven(kMinF0 / binWidth);
    const std::int32_t high = std::min(roundEven(1500 / binWidth), 512);
    const std::int32_t frames = std::min(state.energyFrameCount, kEnergyRows - 1);
    for (std::int32_t i = 1; i <= frames; ++i) {
        const auto& row = state.energyTable[static_cast<std::size_t>(i)];
        double e = 0;
        for (std::int32_t bin = low + 1; bin < high; ++bin)
            e += row[static_cast<std::size_t>(bin)];
        // A frame must pass 25 times the threshold. For a positive threshold its halved sum is
        // then still above it, so only F0 or bin width can make AddToProfil refuse it.
        if (e > 25 * noiseThreshold)
            AddToProfil(e * 0.5, state.frameF0[static_cast<std::size_t>(i)], binWidth, noiseThreshold);
    }
}

void VoiceProfile::clearSlot(std::int32_t slot)
{
    if (slot < 1 || slot > kSlots)
        return;
    const auto first = grid_.begin() + static_cast<std::ptrdiff_t>(indexOf(0, 0, slot));
    std::fill(first, first + kBins * kLevels, 0);
}

void VoiceProfile::clearAll()
{
    std::fill(grid_.begin(), grid_.end(), 0);
}

VoiceProfile::Summary VoiceProfile::summary() const
{
    Summary summary;
    double levelSum = 0;
    double frames = 0;
    std::int32_t fullCells = 0;
    for (std::int32_t slot = 1; slot <= kSlots; ++slot)
        for (std::int32_t bin = 1; bin <= 511; ++bin) {
            // Bin 0, bins above 511 and level 0 are left out of every figure.
            const std::int32_t* counts = &grid_[indexOf(bin, 0, slot)];
            for (std::int32_t level = 1; level < kLevels; ++level) {
                const std::int32_t c = counts[level];
                levelSum += static_cast<double>(c) * level;
                frames += c;
                if (c > 2)
                    ++fullCells;
            }
        }
    // Each cell holding more than two frames adds half a percent. For example, 40 such cells give
    // an area of 20 and a factor of 10 / 20 = 0.5.
    summary.area = 0.5 * fullCells;
    summary.areaFactor = summary.area > 0 ? 10 / summary.area : 0;
    if (frames > 0) {
        summary.hasAverage = true;
        // If every frame sits at level 30, the average shown is 30 + 20 = 50.
        summary.averageDb = levelSum / frames + 20;
    }
    return summary;
}

std::int32_t slotAfterClearing(const std::vector<std::string>& captions, const std::string& emptyWord,
    std::int32_t clearedSlot)
{
    // Captions are taken in slot order, and only the first five are checked. A caption that does
    // not start with emptyWord marks a slot still in use, returned 1-based.
    for (std::size_t i = 0; i < captions.size() && i < VoiceProfile::kSlots; ++i)
        if (captions[i].rfind(emptyWord, 0) != 0)
            return static_cast<std::int32_t>(i) + 1;
    return clearedSlot;
}

ProfilePlot::ProfilePlot(std::int32_t width, std::int32_t height)
    : width(width)
    , height(height)
    , right(width - 50)
    , bottom(height - 50)
{
}

std::int32_t ProfilePlot::x(double hz) const
{
    // In a 600-pixel box right is 550, so 500 Hz lands at 80 + round(500 × 470 / 1000) = 315.
    return kLeft + roundEven(hz * (right - kLeft) / 1000);
}

std::int32_t ProfilePlot::y(double level) const
{
    // Level −20 sits on bottom and level 70 on kTop. In a 400-pixel box, level 25 lands at 350 −
    // 45 × 320 / 90 = 190.
    return bottom - roundEven((level + 20) * (bottom - kTop) / 90);
}

Rgb slotColour(std::int32_t slot)
{
    switch (slot) {
    case 1: return {255, 0, 255};
    case 2: return {0, 128, 0};
    case 3: return {255, 0, 0};
    case 4: return {255, 255, 0};
    default: return {0, 0, 255};
    }
}

Rgb cellColour(Rgb slot, double count)
{
    // The same amount goes to every channel, so cells pale as they fill: green {0, 128, 0} at
    // count 3 becomes {60, 188, 60}.
    const std::int32_t add = roundEven(20 * count);
    const auto raise = [add](std::int32_t channel) { return std::min(255, channel + add); };
    return {raise(slot.red), raise(slot.green), raise(slot.blue)};
}

std::int32_t discRadius(std::int32_t count, std::int32_t boxWidth)
{
    // A count of 4 gives 8, but in a 600-pixel box the cap of 6 wins.
    return std::min(boxWidth / 100, roundEven(4 * std::sqrt(static_cast<double>(count))));
}

bool drawnCell(std::int32_t bin, std::int32_t level)
{
    return bin > 0 && bin < 512 && level > 0 && level < 70;
}

namespace {

constexpr ContourPoint kWoman[] = {{180, 52, 62}, {200, 50, 82}, {300, 55, 92}, {400, 62, 93}, {500, 70, 95},
    {600, 80, 97}, {700, 90, 100}, {800, 100, 102}};
constexpr ContourPoint kMan[] = {{85, 51, 80}, {110, 52, 85}, {200, 53, 90}, {300, 60, 95}, {370, 65, 96},
    {450, 70, 98}, {520, 80, 100}, {600, 90, 95}};
constexpr ContourPoint kChild[] = {{200, 52, 62}, {300, 50, 82}, {400, 55, 92}, {500, 62, 93}, {600, 70, 95},
    {700, 80, 97}, {800, 90, 100}, {900, 100, 102}};

ReferenceContour contourOf(const ContourPoint (&points)[8])
{
    ReferenceContour contour;
    contour.fill({0, 0, 0});
    for (std::size_t i = 0; i < 8; ++i)
        contour[i] = points[i];
    return contour;
}

} // namespace

const ReferenceContour& referenceContour(std::int32_t item)
{
    // Built once, on the first call. The two entries after the eight points stay at frequency 0
    // and end each contour. Items outside 0..2 get the fourth contour, built from {}.
    static const ReferenceContour contours[4] = {contourOf(kWoman), contourOf(kMan), contourOf(kChild), {}};
    return contours[item >= 0 && item <= 2 ? item : 3];
}

} // namespace tiravel
