#pragma once

#include "SpectrumScreenState.h"
#include "analysis/AnalysisEngine.h"
#include "core/Colors.h"
#include "core/FixedArray.h"
#include "core/Indexes.h"
#include "core/LanguageTexts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace tiravel {

// What DrawPhasePortrait draws: a clean box, one live point, the portrait of
// the span last rated (the selection copies), of the frames of the selected
// span, and the contour spectra of a sung vowel and of a syllable repetition
// over the span last rated.
inline constexpr std::int32_t kPortraitClear = 0;
inline constexpr std::int32_t kPortraitLivePoint = 1;
inline constexpr std::int32_t kPortraitRatedSpan = 2;
inline constexpr std::int32_t kPortraitSelectedSpan = 3;
inline constexpr std::int32_t kPortraitSinging = 4;
inline constexpr std::int32_t kPortraitRepetition = 5;

// The kinds of sound that the file name announces (soundKindOf).
inline constexpr std::uint8_t kSoundOrdinary = 0;
inline constexpr std::uint8_t kSoundSiren = 1;
inline constexpr std::uint8_t kSoundRepetition = 2;
inline constexpr std::uint8_t kSoundSinging = 3;

// What the box shows for a mode and the loaded sound's kind.
enum class PortraitView { Portrait, Siren, Singing, Repetition };
PortraitView portraitView(std::int32_t mode, std::uint8_t soundKind);

// The mode "Son entier" asks for: the portrait, the contour spectrum of a
// repetition or of a sung vowel, nothing for an unknown kind.
std::optional<std::int32_t> wholeSoundPortraitMode(std::uint8_t soundKind);

// The colour bands of the points: distance from the centre below 20 pixels,
// between 20 and 50, 50 or more; blue points of a siren or a sung vowel.
enum class PortraitBand : std::uint8_t { Green, Yellow, Red, Blue };
inline constexpr std::size_t kPortraitBandCount = 4;
BgrColor portraitBandColor(PortraitBand band);
PortraitBand distanceBand(std::int32_t distance);

// The frames of a portrait: the pairs (F[i], F[i + N]) for i = first..last
// of the values F, N being the lag (f0SmoothCount).
struct PortraitSpan {
    const FrameArray* values = nullptr;
    FrameIndex first = 1;
    FrameIndex last = 0;
    std::int32_t lag = 0;
};

// Mode 2 and the contour spectra: frames 1 .. n - N - 1 of selectionF0.
PortraitSpan ratedSpan(const AnalysisState& analysis);
// Mode 3: the selected frames first..last of frameF0, up to last - N - 1.
PortraitSpan selectedSpan(const AnalysisState& analysis, FrameIndex first, FrameIndex last);

// The mean of the positive values of the span; none without a voiced frame.
std::optional<double> spanMeanF0(const PortraitSpan& span);
// The portrait's centre when the span has no voiced frame.
inline constexpr double kPortraitDefaultMeanF0 = 160;

// One point, in pixels of the box, and its colour band.
struct PortraitPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    PortraitBand band = PortraitBand::Green;
    bool joined = false; // a line from the previous point leads to it (sung vowel)
};

// The lowest and highest F0 of a siren glide and where they fall on the
// 32 notes: the first note above the lowest (green key), the first note
// above the highest (red key, none when the glide reaches past the last
// note) and the notes from the green key up to the red one.
struct SirenRange {
    double lowestF0 = 0;
    double highestF0 = 0;
    std::int32_t greenKey = -1; // -1: no note above the lowest F0
    std::int32_t redKey = -1;   // -1: no note above the highest F0
    std::int32_t noteCount = 0;
    // Keys strictly between the green and the red one.
    bool inside(std::int32_t key) const;
};
using NoteTable = FixedArray<std::int32_t, SpectrumScreenState::kNoteCount>;

// The range of the glide: the lowest and highest F0 that at least 2 % of
// its voiced frames reach (the plain extremes under 50 voiced frames), so
// that a stray octave jump does not widen it; nothing without a voiced frame.
std::optional<SirenRange> sirenRange(const PortraitSpan& span, const NoteTable& notes);
SirenRange sirenKeys(double lowestF0, double highestF0, const NoteTable& notes);
// "F0 varie de 220 à 880 Hz soit 12 notes" and its English and Spanish forms.
std::string sirenRangeText(const SirenRange& range, Language language);

// The spectrum of a contour of 1024 values: bins 0..512.
using ContourSpectrum = FixedArray<double, kSpectrumBins>;
// The bins of a contour spectrum that get their frequency written: the
// strongest among 20..250 (none when they are all 0) and the local maxima
// of 4..246 above 0.2 x the strongest.
struct ContourPeaks {
    BinIndex strongest = 0; // 0: none
    FixedArray<BinIndex, 128> others;
    std::size_t otherCount = 0;
};
ContourPeaks contourPeaks(const ContourSpectrum& spectrum);
// Hertz per bin of a contour of frame values: one frame every
// max(10, soundLength div 1000) samples through a 1024-point transform.
double contourHzPerBin(const AnalysisState& analysis);

// The phase portrait of the "Indicateurs" tab: its zoom and ordering,
// the points of the last span drawn, the siren range, and the contour
// spectrum through the engine's transform. One lives for the whole run;
// drawing allocates nothing.
class PhasePortrait {
public:
    static constexpr std::int32_t kGreenRadius = 20;  // pixels at scale 1; also the green distance
    static constexpr std::int32_t kRedRadius = 50;    // pixels at scale 1; also the red distance
    static constexpr double kPixelsPerHz = 7;
    static constexpr double kSirenPixelsPerHz = 0.35;

    // --- Zoom and ordering, changed by gestures on the box ---------------------
    double portraitScale() const { return portraitScale_; }
    void setPortraitScale(double scale) { portraitScale_ = scale; }
    // The order in which the colour bands are drawn, the last on top.
    const std::array<PortraitBand, kPortraitBandCount>& ordering() const { return ordering_; }
    // The press of a gesture on the box.
    void press(std::int32_t x, std::int32_t y);
    // Its release: a vertical drag zooms (upwards in, downwards out), a
    // horizontal one rotates the ordering. True when the portrait changed.
    bool release(std::int32_t x, std::int32_t y);

    // --- Points -----------------------------------------------------------------
    // The circles' radii at the current scale.
    std::int32_t greenRadius() const;
    std::int32_t redRadius() const;
    // Computes the points of a span in a box of width x height: each pair
    // with both frames voiced becomes a point; the others are missing.
    // The mean is the span's, or 160 Hz without a voiced frame.
    void plotSpan(const PortraitSpan& span, std::uint8_t soundKind, std::int32_t width, std::int32_t height);
    // One live point from two F0 values relative to the live mean f0Mean,
    // unscaled; none when a value or the mean is not positive.
    static std::optional<PortraitPoint> livePoint(
        double f0, double laterF0, double f0Mean, std::int32_t width, std::int32_t height);

    double meanF0() const { return meanF0_; }
    bool voiced() const { return voiced_; }
    std::size_t pointCount() const { return pointCount_; }
    const PortraitPoint& point(std::size_t i) const { return points_[i]; }
    std::int32_t missingCount() const { return missingCount_; }

    // --- Contour spectrum ---------------------------------------------------------
    // The spectrum of the first 1000 values of a selection copy (its n values,
    // zeros after them) through the engine's ComputeFFT(0), the values put in
    // soundBuffer[1..1024] for the time of the transform. soundBuffer, the
    // current spectrum and row 0 of the frame table are as before afterwards;
    // backup receives soundBuffer[0..1024] meanwhile.
    const ContourSpectrum& computeContourSpectrum(
        AnalysisEngine& engine, const FrameArray& contour, std::int32_t count, SoundArray& backup);
    const ContourSpectrum& contourSpectrum() const { return contour_; }

private:
    double portraitScale_ = 1.0;
    std::array<PortraitBand, kPortraitBandCount> ordering_ {
        PortraitBand::Green, PortraitBand::Yellow, PortraitBand::Red, PortraitBand::Blue};
    std::int32_t pressX_ = 0;
    std::int32_t pressY_ = 0;
    double meanF0_ = kPortraitDefaultMeanF0;
    bool voiced_ = false;
    FixedArray<PortraitPoint, kMaxFrames> points_;
    std::size_t pointCount_ = 0;
    std::int32_t missingCount_ = 0;
    ContourSpectrum contour_;
    SpectrumRow savedRow_;
    FixedArray<double, kFrameLength + 1> savedSpectrum_;
};

} // namespace tiravel
