/*
 * Builds the phase portrait of F0: each voiced pair (F[i], F[i + lag]) becomes a point placed
 * around the span's mean F0 and coloured by its distance from the centre, with siren and
 * sung-vowel points always blue. ratedSpan or selectedSpan describes the frames, plotSpan fills
 * the PhasePortrait's fixed point buffer, and press then release change its zoom and band drawing
 * order. sirenRange trims the F0 extremes and maps them onto the note table, and
 * computeContourSpectrum borrows the engine's transform for a contour, restoring the shared
 * analysis state afterwards.
 */
#include "PhasePortrait.h"

#include "core/NumberFormat.h"
#include "core/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tiravel {

namespace {

constexpr BgrColor kColorPortraitBlue = 0xFF0000;

// A gesture travels more than this along its axis and less than the
// tolerance across it.
constexpr std::int32_t kGestureTravel = 50;
constexpr std::int32_t kGestureTolerance = 20;
// A zoom drag of this many pixels doubles or halves the scale.
constexpr double kZoomPixels = 250;

// Contour spectra: the bins drawn, the strongest searched from bin 20, the
// other labelled peaks over bins 4..246 above this share of the strongest.
constexpr BinIndex kContourFirstStrongest = 20;
constexpr BinIndex kContourLastBin = 250;
constexpr BinIndex kContourFirstPeak = 4;
constexpr BinIndex kContourLastPeak = 246;
constexpr double kContourPeakShare = 0.2;
constexpr std::int32_t kContourValues = 1000;

// The siren's range leaves out the 2 % highest and lowest voiced frames.
constexpr std::int32_t kSirenOutlierShare = 50;

// The max guards an empty or negative box, where std::clamp would otherwise get a high bound below
// its low one; such a box puts every point at 0.
std::int32_t clampToBox(std::int32_t value, std::int32_t size)
{
    return std::clamp(value, 0, std::max(0, size - 1));
}

PortraitBand bandOf(std::int32_t distance, std::uint8_t soundKind)
{
    if (soundKind == kSoundSiren || soundKind == kSoundSinging)
        return PortraitBand::Blue;
    return distanceBand(distance);
}

std::int32_t distanceOf(std::int32_t u, std::int32_t v)
{
    // Squared in double so large offsets cannot overflow int32; e.g. u = 70, v = 35 gives
    // sqrt(6125), about 78.3, rounded to 78.
    return roundEven(std::sqrt(static_cast<double>(u) * u + static_cast<double>(v) * v));
}

} // namespace

PortraitView portraitView(std::int32_t mode, std::uint8_t soundKind)
{
    if (mode == kPortraitSinging)
        return PortraitView::Singing;
    if (mode == kPortraitRepetition)
        return PortraitView::Repetition;
    // Only modes 2 and 3 depend on the sound kind; modes 0 and 1, unknown modes and an ordinary
    // sound in modes 2 and 3 all show the plain portrait.
    if (mode != kPortraitRatedSpan && mode != kPortraitSelectedSpan)
        return PortraitView::Portrait;
    switch (soundKind) {
    case kSoundSiren: return PortraitView::Siren;
    case kSoundRepetition: return PortraitView::Repetition;
    case kSoundSinging: return PortraitView::Singing;
    default: return PortraitView::Portrait;
    }
}

std::optional<std::int32_t> wholeSoundPortraitMode(std::uint8_t soundKind)
{
    switch (soundKind) {
    case kSoundOrdinary:
    case kSoundSiren: return kPortraitRatedSpan;
    case kSoundRepetition: return kPortraitRepetition;
    case kSoundSinging: return kPortraitSinging;
    default: return std::nullopt;
    }
}

BgrColor portraitBandColor(PortraitBand band)
{
    switch (band) {
    case PortraitBand::Green: return kColorGreen;
    case PortraitBand::Yellow: return kColorYellow;
    case PortraitBand::Red: return kColorRed;
    case PortraitBand::Blue: break;
    }
    return kColorPortraitBlue;
}

PortraitBand distanceBand(std::int32_t distance)
{
    if (distance < PhasePortrait::kGreenRadius)
        return PortraitBand::Green;
    if (distance >= PhasePortrait::kRedRadius)
        return PortraitBand::Red;
    return PortraitBand::Yellow;
}

// --- Spans ---------------------------------------------------------------------------------

PortraitSpan ratedSpan(const AnalysisState& analysis)
{
    // Example: selectionLength 100 and lag 3 give frames 1..96, whose last pair is (F[96], F[99]),
    // so the later frame stays inside the copy; both inputs are clamped to their array limits
    // first.
    const std::int32_t n = std::clamp(analysis.selectionLength, 0, kMaxFrames);
    const std::int32_t lag = std::clamp(analysis.f0SmoothCount, 0, kF0HistorySize);
    return {&analysis.selectionF0, 1, n - lag - 1, lag};
}

PortraitSpan selectedSpan(const AnalysisState& analysis, FrameIndex first, FrameIndex last)
{
    // first and last may come in either order; the span never starts before frame 1 nor ends past
    // kMaxFrames, and the lag is cut from its end as in ratedSpan.
    const FrameIndex from = std::max(1, std::min(first, last));
    const FrameIndex to = std::min(std::max(first, last), kMaxFrames);
    const std::int32_t lag = std::clamp(analysis.f0SmoothCount, 0, kF0HistorySize);
    return {&analysis.frameF0, from, to - lag - 1, lag};
}

std::optional<double> spanMeanF0(const PortraitSpan& span)
{
    if (span.values == nullptr)
        return std::nullopt;
    double sum = 0;
    std::int32_t voiced = 0;
    // Only frames first..last count, not the lag frames after them; values of 0 or less are
    // unvoiced and skipped, so an all-zero span gives no mean.
    for (FrameIndex i = std::max(span.first, 0); i <= std::min(span.last, kMaxFrames); ++i) {
        const double f = (*span.values)[static_cast<std::size_t>(i)];
        if (f > 0) {
            sum += f;
            ++voiced;
        }
    }
    if (voiced == 0)
        return std::nullopt;
    return sum / voiced;
}

// --- Gestures ----------------------------------------------------------------------------------

void PhasePortrait::press(std::int32_t x, std::int32_t y)
{
    pressX_ = x;
    pressY_ = y;
}

bool PhasePortrait::release(std::int32_t x, std::int32_t y)
{
    const std::int32_t dx = pressX_ - x;
    const std::int32_t dy = pressY_ - y;
    // dy is press minus release, so an upward drag is positive and zooms in: 250 pixels up doubles
    // the scale, 250 down halves it, 125 up multiplies it by 1.5. The other axis must stay under
    // 20 pixels.
    if (std::abs(dx) < kGestureTolerance && std::abs(dy) > kGestureTravel) {
        if (dy < 1)
            portraitScale_ /= std::abs(dy) / kZoomPixels + 1;
        else
            portraitScale_ *= dy / kZoomPixels + 1;
        return true;
    }
    if (std::abs(dy) < kGestureTolerance && std::abs(dx) > kGestureTravel) {
        // A leftward drag moves the first band to the end of the ordering, a rightward one moves
        // the last to the front; the last band is drawn on top.
        if (dx > 0)
            std::rotate(ordering_.begin(), ordering_.begin() + 1, ordering_.end());
        else
            std::rotate(ordering_.rbegin(), ordering_.rbegin() + 1, ordering_.rend());
        return true;
    }
    return false;
}

// --- Points ---------------------------------------------------------------------------------------

std::int32_t PhasePortrait::greenRadius() const
{
    // The circles follow the zoom, while point bands are judged on unscaled distances, so a point
    // keeps its colour at any scale.
    return roundEven(kGreenRadius * portraitScale_);
}

std::int32_t PhasePortrait::redRadius() const
{
    return roundEven(kRedRadius * portraitScale_);
}

void PhasePortrait::plotSpan(
    const PortraitSpan& span, std::uint8_t soundKind, std::int32_t width, std::int32_t height)
{
    pointCount_ = 0;
    missingCount_ = 0;
    const std::optional<double> mean = spanMeanF0(span);
    // The mean and the voiced flag are set before the null check, so even an absent span leaves
    // meanF0 at 160 and no points.
    voiced_ = mean.has_value();
    meanF0_ = mean.value_or(kPortraitDefaultMeanF0);
    if (span.values == nullptr)
        return;
    const FrameArray& f = *span.values;
    const double k = soundKind == kSoundSiren ? kSirenPixelsPerHz : kPixelsPerHz;
    const std::int32_t cx = width / 2;
    const std::int32_t cy = height / 2;
    // Caps i so that i + lag does not pass kMaxFrames when the later frame is read.
    const FrameIndex last = std::min(span.last, kMaxFrames - span.lag);
    bool previousPlotted = false;
    for (FrameIndex i = std::max(span.first, 0); i <= last; ++i) {
        const double a = f[static_cast<std::size_t>(i)];
        const double b = f[static_cast<std::size_t>(i + span.lag)];
        if (!(a > 0 && b > 0)) {
            ++missingCount_;
            previousPlotted = false;
            continue;
        }
        // Example with mean 160 and the non-siren 7 pixels per Hz: a = 170, b = 165 give u = 70, v
        // = 35, distance 78 and a red point; in a 300 x 300 box at scale 1 it lands at x = 220, y
        // = 115, since screen y falls as v grows.
        const std::int32_t u = roundEven((a - meanF0_) * k);
        const std::int32_t v = roundEven((b - meanF0_) * k);
        PortraitPoint& p = points_[pointCount_];
        p.x = clampToBox(cx + roundEven(u * portraitScale_), width);
        p.y = clampToBox(cy - roundEven(v * portraitScale_), height);
        p.band = bandOf(distanceOf(u, v), soundKind);
        // A sung vowel's points are joined in time order; a gap breaks the line.
        p.joined = soundKind == kSoundSinging && previousPlotted;
        previousPlotted = true;
        ++pointCount_;
    }
}

std::optional<PortraitPoint> PhasePortrait::livePoint(
    double f0, double laterF0, double f0Mean, std::int32_t width, std::int32_t height)
{
    if (!(f0 > 0 && laterF0 > 0 && f0Mean > 0))
        return std::nullopt;
    // Unlike plotSpan, the live point uses one pixel per Hz and ignores the zoom, and its band
    // comes from distanceBand alone, so it is never blue.
    const std::int32_t u = roundEven(f0 - f0Mean);
    const std::int32_t v = roundEven(laterF0 - f0Mean);
    PortraitPoint p;
    p.x = clampToBox(width / 2 + u, width);
    p.y = clampToBox(height / 2 - v, height);
    p.band = distanceBand(distanceOf(u, v));
    return p;
}

// --- Siren ------------------------------------------------------------------------------------------

bool SirenRange::inside(std::int32_t key) const
{
    // A redKey of -1 means the glide passes every note, so keys up to the last one count; without
    // a green key nothing is inside.
    const std::int32_t top = redKey < 0 ? SpectrumScreenState::kNoteCount : redKey;
    return greenKey >= 0 && key > greenKey && key < top;
}

SirenRange sirenKeys(double lowestF0, double highestF0, const NoteTable& notes)
{
    SirenRange range;
    range.lowestF0 = lowestF0;
    range.highestF0 = highestF0;
    for (std::int32_t key = 0; key < SpectrumScreenState::kNoteCount; ++key) {
        const double note = notes[static_cast<std::size_t>(key)];
        // Each key is taken the first time a note exceeds the F0, scanning from key 0; example:
        // green 5 and red 17 give noteCount 12, with keys 6..16 inside.
        if (range.greenKey < 0 && note > lowestF0)
            range.greenKey = key;
        if (range.redKey < 0 && note > highestF0)
            range.redKey = key;
    }
    if (range.greenKey >= 0)
        range.noteCount = (range.redKey < 0 ? SpectrumScreenState::kNoteCount : range.redKey) - range.greenKey;
    return range;
}

std::optional<SirenRange> sirenRange(const PortraitSpan& span, const NoteTable& notes)
{
    if (span.values == nullptr)
        return std::nullopt;
    std::array<double, kMaxFrames + 1> voiced {};
    std::size_t count = 0;
    // Reads through last + lag + 1, which for a ratedSpan is frame n, so the whole rated copy is
    // gathered, voiced values only.
    for (FrameIndex i = std::max(span.first, 0); i <= std::min(span.last + span.lag + 1, kMaxFrames); ++i) {
        const double f = (*span.values)[static_cast<std::size_t>(i)];
        if (f > 0)
            voiced[count++] = f;
    }
    if (count == 0)
        return std::nullopt;
    // count / 50 values are trimmed from each end: 120 voiced frames drop 2 on each side, so the
    // third lowest and third highest set the range; under 50 nothing is dropped.
    const std::size_t skipped = count / kSirenOutlierShare;
    auto* begin = voiced.data();
    std::nth_element(begin, begin + skipped, begin + count);
    const double lowest = voiced[skipped];
    std::nth_element(begin, begin + (count - 1 - skipped), begin + count);
    const double highest = voiced[count - 1 - skipped];
    return sirenKeys(lowest, highest, notes);
}

std::string sirenRangeText(const SirenRange& range, Language language)
{
    static constexpr TriText kFrom {"F0 varie de ", "F0 varies from ", "F0 varia de "};
    static constexpr TriText kTo {" à ", " to ", " a "};
    static constexpr TriText kThatIs {" Hz soit ", " Hz that is ", " Hz equivalente a "};
    static constexpr TriText kNotes {" notes", " notes", " notas"};
    return std::string(kFrom.in(language)) + fixedText(range.lowestF0, 3, 0) + kTo.in(language)
        + fixedText(range.highestF0, 3, 0) + kThatIs.in(language) + std::to_string(range.noteCount)
        + kNotes.in(language);
}

// --- Contour spectrum ------------------------------------------------------------------------------

ContourPeaks contourPeaks(const ContourSpectrum& spectrum)
{
    ContourPeaks peaks;
    double strongest = 0;
    for (BinIndex q = kContourFirstStrongest; q <= kContourLastBin; ++q) {
        // The strict comparison keeps the lowest bin among equal maxima; if no bin of 20..250 is
        // above 0, strongest stays 0 and no other peak is searched.
        if (spectrum[static_cast<std::size_t>(q)] > strongest) {
            strongest = spectrum[static_cast<std::size_t>(q)];
            peaks.strongest = q;
        }
    }
    if (peaks.strongest == 0)
        return peaks;
    const auto at = [&](BinIndex q) { return spectrum[static_cast<std::size_t>(q)]; };
    // Stops once the 128 slots are full; the range 4..246 keeps the two neighbours on each side of
    // every candidate within bins 2..248.
    for (BinIndex q = kContourFirstPeak; q <= kContourLastPeak && peaks.otherCount < peaks.others.size(); ++q) {
        const double v = at(q);
        const bool localMaximum = v > at(q - 1) && v > at(q - 2) && v > at(q + 1) && v > at(q + 2);
        if (q != peaks.strongest && localMaximum && v > kContourPeakShare * strongest)
            peaks.others[peaks.otherCount++] = q;
    }
    return peaks;
}

double contourHzPerBin(const AnalysisState& analysis)
{
    // Frame rate over transform length: with 44100 Hz and a step of 44 samples, 44100 / (44 x
    // 1024) is about 0.98 Hz per bin.
    return analysis.sampleRate / (static_cast<double>(energyFrameStep(analysis.soundLength)) * kFrameLength);
}

const ContourSpectrum& PhasePortrait::computeContourSpectrum(
    AnalysisEngine& engine, const FrameArray& contour, std::int32_t count, SoundArray& backup)
{
    AnalysisState& state = engine.state();
    constexpr std::size_t kReplaced = kFrameLength + 1; // soundBuffer[0..1024]
    // soundBuffer[0..1024], row 0 of the energy table, the spectrum and both energy totals are
    // saved before the buffer is overwritten and put back after the transform, so the caller's
    // analysis state is unchanged.
    std::copy_n(state.soundBuffer.data(), kReplaced, backup.data());
    savedRow_ = state.energyTable[0];
    savedSpectrum_ = state.spectrum;
    const double savedTotal = state.energyTotal;
    const double savedBand = state.bandEnergy;

    const std::int32_t values = std::clamp(count, 0, kContourValues);
    // Indexes 1..1024 are zeroed first so a contour shorter than 1000 values is padded with zeros;
    // index 0 keeps its value.
    std::fill_n(state.soundBuffer.data() + 1, kFrameLength, 0.0);
    std::copy_n(contour.data() + 1, values, state.soundBuffer.data() + 1);
    engine.ComputeFFT(0);
    std::copy_n(state.spectrum.data(), kSpectrumBins, contour_.data());

    std::copy_n(backup.data(), kReplaced, state.soundBuffer.data());
    state.energyTable[0] = savedRow_;
    state.spectrum = savedSpectrum_;
    state.energyTotal = savedTotal;
    state.bandEnergy = savedBand;
    return contour_;
}

} // namespace tiravel
