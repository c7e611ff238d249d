/*
 * Turns F0 values into the vocal landmark figures. addValue screens each value against the minimum
 * F0 and the noise threshold, may fold it into the running average F0 and the speech histogram,
 * and may pass it to addRangeValue, which moves a range limit only once the value's bin is
 * confirmed. DumpNotesAndFreq turns the limits into a count of natural notes and a pathology
 * factor. Bins come from a logarithmic frequency axis, and the free functions turn the figures
 * into label, file and patient-document text in three languages.
 */
#include "VocalLandmarks.h"

#include "analysis/AnalysisEngine.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"
#include "core/TextRules.h"

#include <algorithm>
#include <cmath>

namespace tiravel {

namespace {

// The speech measure keeps the F0 values of a voice: 80 to 950 Hz.
constexpr double kSpeechLowHz = 80.0;
constexpr double kSpeechHighHz = 950.0;
// A range limit never moves to 1000 Hz or above.
constexpr double kRangeCeilingHz = 1000.0;
// A limit moves only to a bin already reached more than this many times.
constexpr std::int32_t kRangeConfirmations = 3;
// Typed range limits: 1..1000 Hz, 170 when the text is not a number.
constexpr double kTypedLimitDefault = 170.0;
constexpr double kTypedLimitMax = 1000.0;
constexpr double kTypedLimitMin = 1.0;
// The pathology factor of a range of seven notes is 1.
constexpr double kNormalRangeNotes = 7.0;

constexpr TriText kNotesPrefix {"soit ", "equiv. to ", "equiv. a "};
constexpr TriText kNotesWord {" notes", " notes", " notas"};
constexpr TriText kNoNotes {"0 notes", "0 notes", "0 notas"};
constexpr TriText kAveragePrefix {"FUM=", "AvF0=", "FUM="};
constexpr TriText kProsodyWord {"Hz, prosodie ", "Hz, prosody ", "Hz, prosodia "};
constexpr TriText kFileDate {"Date d'enregistrement du fichier : ", "File record date : ",
    "Archivo fecha de registro : "};
constexpr TriText kCalculationDate {"Date de calcul : ", "Date of evaluation : ", "Fecha de evaluación : "};
constexpr TriText kRangeFrom {" de :", " from :", " de :"};
constexpr TriText kRangeTo {" à ", " to ", " a "};
constexpr TriText kNotesSuffix {"", " notes", " notas"};

constexpr int kTextVocalRange = 34;
constexpr int kTextRangeInNotes = 35;
constexpr int kTextAverageF0 = 38;
constexpr int kTextProsody = 45;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

int LandmarkAxis::columnOf(double hz) const
{
    // !(hz > 0) also rejects NaN; frequencies below the axis low give a negative column, which
    // binOf turns into -1.
    if (!(hz > 0))
        return -1;
    const double span = std::log(kLandmarkAxisHighHz) - std::log(kLandmarkAxisLowHz);
    // Columns are logarithmic, width · ln(hz / low) / ln(high / low): the axis low maps to 0, the
    // axis high to width, and each octave takes the same number of pixels.
    return roundEven((std::log(hz) - std::log(kLandmarkAxisLowHz)) * width / span);
}

int LandmarkAxis::barWidth() const
{
    // Bars are 5 pixels at the design width and scale with the axis, never below 1 pixel.
    return std::max(1, roundEven(5.0 * width / kLandmarkDesignWidth));
}

int LandmarkAxis::binOf(double hz) const
{
    const int column = columnOf(hz);
    if (column < 0)
        return -1;
    // Frequencies whose column lies past the last bin are counted in it.
    return std::min(kLandmarkLastBin, column / barWidth());
}

int landmarkBarHeight(std::int32_t count)
{
    // Count 1 gives 10 ln 2 ≈ 7 pixels, count 10 gives 10 ln 20 ≈ 30.
    return count < 1 ? 0 : roundEven(10.0 * std::log(2.0 * count));
}

BgrColor landmarkCountColor(std::int32_t count, double gain)
{
    // k = 30 ln(gain · count / 1000), at least 0 and capped at 100 for a green of 0 to 250: gain
    // 10 and count 500 give 30 ln 5 ≈ 48, green 120; counts of 1000 / gain or fewer stay at 0.
    const double k = std::max(0, roundEven(30.0 * std::log(gain * std::max(count * 0.001, 0.00001))));
    const int green = roundEven(std::clamp(k, 0.0, 100.0) * 2.5);
    return bgrColor(208, green, 208);
}

void VocalLandmarks::clearAll(double& myAverageF0)
{
    clearF0(myAverageF0);
    // Runs after clearF0 so that the range limits start from the cleared average.
    clearRange(myAverageF0);
    rangePathology_ = 0;
}

void VocalLandmarks::clearF0(double& myAverageF0)
{
    f0Histogram_.fill(0);
    // With a count of 1 the old average gets weight 0, so the first accepted value replaces it
    // outright.
    f0Count_ = 1;
    myAverageF0 = kClearedAverageF0;
    f0Unset_ = true;
    prosody_ = 0;
}

void VocalLandmarks::clearRange(double myAverageF0)
{
    rangeHistogram_.fill(0);
    low_ = myAverageF0;
    high_ = myAverageF0;
    rangeUnset_ = true;
    notes_ = 0;
}

LandmarkUpdate VocalLandmarks::addValue(double f0, double energy, const LandmarkInput& input, double& myAverageF0)
{
    LandmarkUpdate update;
    // Values at or below f0MinHz or under the noise threshold leave the histograms and the average
    // untouched.
    if (f0 <= input.f0MinHz || energy < input.noiseThreshold)
        return update;
    update.rejected = false;
    // With option 1 or 3 every value goes into the speech measure; otherwise only values of 80 to
    // 950 Hz while the speech input is down.
    const bool speech = (input.speechDown && f0 >= kSpeechLowHz && f0 <= kSpeechHighHz)
        || input.option == 1 || input.option == 3;
    if (speech) {
        const double n = f0Count_;
        myAverageF0 = ((n - 1) * myAverageF0 + f0) / n;
        update.averageChanged = true;
        const int bin = axis_.binOf(f0);
        // The average takes the value even when its bin is not counted.
        if (countedBin(bin)) {
            auto& count = f0Histogram_[static_cast<std::size_t>(bin)];
            update.speechCountBefore = count;
            update.speechBin = bin;
            update.speechCounted = true;
            ++count;
        }
        ++f0Count_;
    }
    const bool range = input.rangeDown || input.option == 2 || input.option == 3;
    if (range)
        addRangeValue(f0, update);
    return update;
}

void VocalLandmarks::addRangeValue(double f0, LandmarkUpdate& update)
{
    const int bin = axis_.binOf(f0);
    if (!countedBin(bin))
        return;
    auto& count = rangeHistogram_[static_cast<std::size_t>(bin)];
    // A bin is confirmed from its fifth value on: four earlier values bring its count to 4, and 4
    // > 3.
    const bool confirmed = count > kRangeConfirmations;
    if (rangeUnset_) {
        if (confirmed) {
            low_ = high_ = f0;
            rangeUnset_ = false;
            update.rangeStarted = update.lowShown = update.highShown = true;
            DumpNotesAndFreq();
        }
    } else if (f0 < low_) {
        if (confirmed)
            low_ = f0;
        update.lowShown = true;
        DumpNotesAndFreq();
    } else if (high_ < f0 && f0 < kRangeCeilingHz) {
        if (confirmed)
            high_ = f0;
        update.highShown = true;
        DumpNotesAndFreq();
    }
    // Every value with a counted bin goes into the range histogram, whether or not it moved a
    // limit.
    update.rangeCountBefore = count;
    update.rangeBin = bin;
    update.rangeCounted = true;
    ++count;
}

void VocalLandmarks::DumpNotesAndFreq()
{
    const auto firstAbove = [](double hz) {
        // Gives the 1-based position of the first natural note above hz, or 0 when there is none.
        for (std::size_t i = 0; i < kNaturalNotes.size(); ++i) {
            if (kNaturalNotes[i] > hz)
                return static_cast<std::int32_t>(i + 1);
        }
        return std::int32_t {0};
    };
    // Positions 12 and 5 give 7 notes and a factor of 7 / 7 = 1; 14 notes give 0.5. At 0 notes the
    // factor keeps its previous value.
    notes_ = std::max(0, firstAbove(high_) - firstAbove(low_));
    if (notes_ > 0)
        rangePathology_ = kNormalRangeNotes / notes_;
}

double VocalLandmarks::computeProsody()
{
    // The spread is taken over the values the histogram holds, so that the
    // mean bin is the true mean of the counted values.
    double n = 0;
    double sum = 0;
    // Bin 0 is left out of both the count and the spread.
    for (int i = 1; i <= kLandmarkLastBin; ++i) {
        n += f0Histogram_[static_cast<std::size_t>(i)];
        sum += i * static_cast<double>(f0Histogram_[static_cast<std::size_t>(i)]);
    }
    if (n <= 0) {
        prosody_ = 0;
        return prosody_;
    }
    // The mean and the deviations are fractions of the last bin, so prosody is 100 times the
    // standard deviation of bin / kLandmarkLastBin; values that all fall in one bin give 0.
    const double mean = sum / n / kLandmarkLastBin;
    double variance = 0;
    for (int i = 1; i <= kLandmarkLastBin; ++i) {
        const double d = static_cast<double>(i) / kLandmarkLastBin - mean;
        variance += d * d * f0Histogram_[static_cast<std::size_t>(i)] / n;
    }
    prosody_ = 100.0 * std::sqrt(variance);
    return prosody_;
}

void VocalLandmarks::setTypedLimits(std::string_view lowText, std::string_view highText)
{
    const LenientNumber low = readLenientNumber(lowText, kTypedLimitDefault, kTypedLimitMax, kTypedLimitMin);
    const LenientNumber high = readLenientNumber(highText, kTypedLimitDefault, kTypedLimitMax, kTypedLimitMin);
    // Each limit is taken only from a valid number; an empty or invalid text leaves that limit as
    // it was. Either valid limit marks the range as set.
    if (low.ok)
        low_ = low.value;
    if (high.ok)
        high_ = high.value;
    if (low.ok || high.ok)
        rangeUnset_ = false;
    DumpNotesAndFreq();
}

void VocalLandmarks::setFrameF0(int frame, double f0)
{
    if (frame >= 0 && frame < kLandmarkFrames)
        f0List_[static_cast<std::size_t>(frame)] = f0;
}

double landmarkNoiseThreshold(std::int32_t position)
{
    // Each step of position multiplies the threshold by 1.5: position 0 gives 0.000375.
    return 0.00025 * std::pow(1.5, position + 1);
}

BgrColor rangePathologyColor(double factor)
{
    if (factor == 0)
        return kColorGrey;
    if (factor > 1)
        return kColorRed;
    return factor <= 0.8 ? kColorGreen : kColorOrange;
}

void analyseLandmarkFrames(AnalysisEngine& engine, VocalLandmarks& landmarks, const std::function<void()>& onValue,
    const std::function<void(int frame, int frames)>& onFrame)
{
    AnalysisState& state = engine.state();
    const std::int32_t step = energyFrameStep(state.soundLength);
    const std::int32_t frames = std::min(kMaxFrames, state.soundLength / step);
    // The loop is inclusive: frames + 1 analyses, the last one at frames · step.
    for (std::int32_t i = 0; i <= frames; ++i) {
        engine.ComputeFFT(i * step);
        std::int32_t maxCn = 0;
        double myEnergy = 0;
        engine.GetPeakFFT(maxCn, myEnergy);
        // The frame's F0 is stored whether or not a peak was found; only onValue depends on maxCn.
        landmarks.setFrameF0(i, state.localF0);
        if (maxCn > 0)
            onValue();
        onFrame(i, frames);
    }
}

std::string notesLabelText(std::int32_t notes, bool rangeUnset, Language language)
{
    if (rangeUnset)
        return kNoNotes.in(language);
    return kNotesPrefix.in(language) + std::to_string(notes) + kNotesWord.in(language);
}

std::string prosodyLabelText(double prosody, Language language)
{
    if (!(prosody > 0))
        return {};
    // Prosody is rounded and one is added: 3.4 shows as 4 note(s).
    return std::string(languageText(kTextProsody, language)) + " " + std::to_string(roundEven(prosody) + 1)
        + " note(s)";
}

std::string fileAverageText(double averageF0, double prosody, Language language)
{
    return kAveragePrefix.in(language) + fixedText(averageF0, 4, 0) + kProsodyWord.in(language)
        + fixedText(prosody, 3, 1) + kNotesWord.in(language);
}

std::string hertzText(double hz, bool unset)
{
    return unset ? std::string("---") : std::to_string(roundEven(hz)) + " Hz";
}

std::array<std::string, 5> landmarkPatientLines(const LandmarkReport& report, Language language)
{
    // The first line uses the file's record date label for a loaded file and the calculation date
    // label otherwise.
    return {
        (report.fileLoaded ? kFileDate : kCalculationDate).in(language) + report.dateText,
        std::string("1) ") + languageText(kTextAverageF0, language) + ":" + report.f0Text,
        std::string("2) ") + languageText(kTextProsody, language) + ":" + fixedText(report.prosody, 3, 1),
        std::string("3) ") + languageText(kTextVocalRange, language) + kRangeFrom.in(language) + report.lowText
            + kRangeTo.in(language) + report.highText,
        std::string("4) ") + languageText(kTextRangeInNotes, language) + " :" + std::to_string(report.notes)
            + kNotesSuffix.in(language),
    };
}

int categoryOfLandmarkFileName(std::string_view bareName)
{
    const std::size_t length = bareName.size();
    // The category letter sits 7 bytes from the end with two digits after it, so "H12abcd" gives
    // 0; names of 6 bytes or fewer give -1, which also keeps bareName[length - 7] in range.
    if (length <= 6 || !isDigit(bareName[length - 6]) || !isDigit(bareName[length - 5]))
        return -1;
    switch (bareName[length - 7]) {
    case 'H': case 'h': return 0;
    case 'F': case 'f': return 1;
    case 'E': case 'e': return 2;
    default: return -1;
    }
}

std::int32_t recordedSoundChoice(std::string_view bareName)
{
    // Names shorter than 10 bytes never count as a siren; "sirène" matches with its accented
    // letter compared exactly.
    const bool siren = bareName.size() >= 10
        && (containsIgnoringAsciiCase(bareName, "sirène") || containsIgnoringAsciiCase(bareName, "siren"));
    return siren ? 2 : 3;
}

} // namespace tiravel
