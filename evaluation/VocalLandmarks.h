#pragma once

#include "core/Colors.h"
#include "core/FixedArray.h"
#include "core/LanguageTexts.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tiravel {

class AnalysisEngine;

// The histograms of the landmark tool lie on a logarithmic frequency axis
// from 60 to 1300 Hz; bins are bars of about 5 pixels at the design width of
// 580 pixels, 121 of them (0..120).
inline constexpr double kLandmarkAxisLowHz = 60.0;
inline constexpr double kLandmarkAxisHighHz = 1300.0;
inline constexpr int kLandmarkBins = 121;
inline constexpr int kLandmarkLastBin = 120;
inline constexpr int kLandmarkDesignWidth = 580;
// The average F0 and both range limits after a clear, Hz.
inline constexpr double kClearedAverageF0 = 150.0;
// Frames of a file analysis: at most 1000, their F0 at index 0..1000.
inline constexpr int kLandmarkFrames = 1001;

// The 32 natural notes the range is counted in, Hz, as stored (Si2 250,
// Si3 500, Si4 998): index 0..31 here for the notes 1..32.
inline constexpr std::array<double, 32> kNaturalNotes = {65, 73, 82, 87, 98, 110, 123, 131, 147, 165, 175, 196, 220,
    250, 262, 295, 330, 350, 392, 440, 500, 524, 588, 660, 698, 784, 880, 998, 1048, 1176, 1320, 1396};

// The geometry of the histogram box: where a frequency lies and which bar
// holds it.
struct LandmarkAxis {
    int width = kLandmarkDesignWidth; // pixels of the histogram box

    // Column of f: round((ln f - ln 60) x width / (ln 1300 - ln 60)).
    int columnOf(double hz) const;
    // Width of one bar: round(5 x width / 580), at least 1 pixel.
    int barWidth() const;
    // Bin of f: min(120, column div bar width); -1 when the column lies left
    // of the axis (below 60 Hz).
    int binOf(double hz) const;
};

// True when a bin holds values of a histogram: bins 0..119. Values above the
// axis (bin 120) or below it are counted in no histogram.
constexpr bool countedBin(int bin) { return bin >= 0 && bin < kLandmarkLastBin; }

// Height in pixels of a bar holding count values: round(10 ln(2 count)).
int landmarkBarHeight(std::int32_t count);
// Colour of a bar holding count values: purple for rare bins to pale green
// for frequent ones; gain is the spectrum screen's display gain (2000 by
// default).
BgrColor landmarkCountColor(std::int32_t count, double gain);

// What the tool's measures are doing when a value arrives: the live buttons
// pressed, or the choice of a file analysis (1 F0 only, 2 range only, 3 both;
// 0 for a live buffer).
struct LandmarkInput {
    std::int32_t option = 0;
    bool speechDown = false; // sbF0 pressed
    bool rangeDown = false;  // sbRange pressed
    std::int32_t f0MinHz = 85;
    double noiseThreshold = 0; // minimum energy of the F0 peak, linear
};

// What one value changed, for the window to draw and show.
struct LandmarkUpdate {
    bool rejected = true;
    bool speechCounted = false;
    bool averageChanged = false;
    int speechBin = -1;
    std::int32_t speechCountBefore = 0; // the bin's count before the value
    bool rangeCounted = false;
    int rangeBin = -1;
    std::int32_t rangeCountBefore = 0;
    bool lowShown = false;  // the low limit was shown again
    bool highShown = false; // the high limit was shown again
    bool rangeStarted = false; // the first value of a range measure set both limits
};

// The usual pitch and the vocal range: the two histograms, the running
// average, the range limits, the notes they span, the prosody and the
// pathology factor.
class VocalLandmarks {
public:
    VocalLandmarks() { clearAll(unusedAverage_); }

    // Both histograms and both measures: F0 count 1, the average and both
    // limits at 150 Hz, both parts unset, no factor.
    void clearAll(double& myAverageF0);
    // The F0 histogram and the average (F0 count 1, 150 Hz, unset).
    void clearF0(double& myAverageF0);
    // The range histogram, the limits at the average, unset, no notes.
    void clearRange(double myAverageF0);

    // One F0 value of energy energy (linear): counted in the speech part, the
    // range part or both, and the limits moved to a frequency the range
    // histogram already holds more than three times.
    LandmarkUpdate addValue(double f0, double energy, const LandmarkInput& input, double& myAverageF0);

    // The notes of the table in (low, high]; the factor 7 / notes when there
    // is at least one.
    void DumpNotesAndFreq();
    // Spread of the F0 histogram in notes (0 when it holds no value).
    double computeProsody();

    // Reads the typed limits (lenient numbers, 1..1000, 170 by default); a
    // text that is not a number leaves its limit unchanged. Recounts the
    // notes.
    void setTypedLimits(std::string_view lowText, std::string_view highText);

    // The file's F0 values, one per analysis frame.
    void setFrameF0(int frame, double f0);

    const LandmarkAxis& axis() const { return axis_; }
    void setAxisWidth(int width) { axis_.width = width > 0 ? width : 1; }

    std::int32_t f0Bin(int bin) const { return f0Histogram_[static_cast<std::size_t>(bin)]; }
    std::int32_t rangeBin(int bin) const { return rangeHistogram_[static_cast<std::size_t>(bin)]; }
    std::int32_t f0Count() const { return f0Count_; }
    void setF0Count(std::int32_t count) { f0Count_ = count; }
    double low() const { return low_; }
    double high() const { return high_; }
    bool f0Unset() const { return f0Unset_; }
    void setF0Set() { f0Unset_ = false; }
    bool rangeUnset() const { return rangeUnset_; }
    void setRangeUnset() { rangeUnset_ = true; }
    std::int32_t notes() const { return notes_; }
    void setNotes(std::int32_t notes) { notes_ = notes; }
    double rangePathology() const { return rangePathology_; }
    double prosody() const { return prosody_; }
    double frameF0(int frame) const { return f0List_[static_cast<std::size_t>(frame)]; }

private:
    void addRangeValue(double f0, LandmarkUpdate& update);

    LandmarkAxis axis_;
    FixedArray<std::int32_t, kLandmarkBins> f0Histogram_;
    FixedArray<std::int32_t, kLandmarkBins> rangeHistogram_;
    FixedArray<double, kLandmarkFrames> f0List_;
    std::int32_t f0Count_ = 1;
    double low_ = kClearedAverageF0;
    double high_ = kClearedAverageF0;
    bool f0Unset_ = true;
    bool rangeUnset_ = true;
    std::int32_t notes_ = 0;
    double rangePathology_ = 0;
    double prosody_ = 0;
    double unusedAverage_ = kClearedAverageF0;
};

// Noise threshold of the pitch tools from the position (0..10) of their
// shared track bar: 0.00025 x 1.5^(position + 1).
double landmarkNoiseThreshold(std::int32_t position);

// Colour of the range pathology factor: grey 0, green up to 0.8, orange up
// to 1, red above.
BgrColor rangePathologyColor(double factor);

// The file analysis of the landmark tool over the sound in soundBuffer:
// frames every max(10, soundLength div 1000) samples, frames 0..min(1000,
// soundLength div step); each frame's F0 is kept in the F0 list, and each
// frame with an F0 peak is passed to onValue. onFrame(i, frames) follows the
// progress.
void analyseLandmarkFrames(AnalysisEngine& engine, VocalLandmarks& landmarks, const std::function<void()>& onValue,
    const std::function<void(int frame, int frames)>& onFrame);

// "soit 14 notes", "equiv. to 14 notes", "equiv. a 14 notas"; "0 notes"
// ("0 notas") while the range is unset.
std::string notesLabelText(std::int32_t notes, bool rangeUnset, Language language);
// "Prosodie 3 note(s)": the rounded prosody + 1; empty when the spread is 0.
std::string prosodyLabelText(double prosody, Language language);
// The caption written on the graph after a file analysis: "FUM= 123Hz,
// prosodie 2.5 notes" and its English and Spanish forms.
std::string fileAverageText(double averageF0, double prosody, Language language);
// A frequency in whole hertz followed by " Hz", or "---" while unset.
std::string hertzText(double hz, bool unset);

// What the patient file receives from the landmark tool.
struct LandmarkReport {
    bool fileLoaded = false;   // a file was analysed: the date is its recording date
    std::string dateText;      // the file's date and time, or today's
    std::string f0Text;        // EditF0
    double prosody = 0;
    std::string lowText;       // EditLow
    std::string highText;      // EditHigh
    std::int32_t notes = 0;
};
// The date line and the four result lines, in the language.
std::array<std::string, 5> landmarkPatientLines(const LandmarkReport& report, Language language);

// The tab of a speaker category read from a sound file's name: a bare name
// longer than 6 characters whose characters at L - 5 and L - 4 are digits
// gives H man (0), F woman (1), E child (2) from its character at L - 6
// (either case); -1 otherwise.
int categoryOfLandmarkFileName(std::string_view bareName);

// What a recorded sound is analysed for: the range (2) when its bare name of
// at least 10 characters contains "sirène" or "siren", else both (3).
std::int32_t recordedSoundChoice(std::string_view bareName);

} // namespace tiravel
