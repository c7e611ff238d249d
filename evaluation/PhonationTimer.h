#pragma once

#include "core/Colors.h"
#include "core/FixedArray.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tiravel {

// The three phonemes measured, in the order of RadioTpm and of the grid rows.
enum class Phoneme : std::int32_t { A = 0, S = 1, Z = 2 };
inline constexpr std::int32_t kPhonemeCount = 3;

// How a figure of the tool is judged: grey when there is no value.
enum class Judgement { None, Good, Borderline, Bad };
BgrColor judgementColor(Judgement judgement);

// A figure as the tool shows it: the box text, its judgement and the
// position of its vertical gauge (0 top .. 10 bottom).
struct JudgedFigure {
    std::string text;
    Judgement judgement = Judgement::None;
    std::int32_t gaugePosition = 5;
};

// Norm duration of one breath, in seconds, for voiceCategory 0 man (16),
// 1 woman (14) and 2 child (12); 0 for any other category, which has no norm.
double phonationNormSeconds(std::int32_t voiceCategory);

// The chronometer text of a duration in seconds: "5.3", "12.5", and from one
// minute on the minutes then the seconds on two digits (" 1:05.3").
std::string chronoText(double seconds);

// The ratio box and gauge: "---" for 0; red beyond 0.3..1.7, orange beyond
// 0.5..1.5, green inside; gauge 10 - clamp(round(5 r), 0, 10).
JudgedFigure judgeRatio(double ratio);
// The pathology index box and gauge: "---" for 0 or less; red above 1, green
// up to 0.8, orange between; gauge on a logarithmic scale (0.1 at the
// bottom, 1 near the middle, 10 near the top).
JudgedFigure judgeIndex(double index);

// The energy strip of the live take: a bar per buffer, coloured by its column
// from red through yellow to green as the trial reaches the norm.
struct EnergyBar {
    std::int32_t x = 0;          // left column, pixels; bars are 3 wide
    std::int32_t halfHeight = 1; // pixels above and below the middle row
    std::int32_t red = 0, green = 0, blue = 0;
};
// The bar at column x for a norm in seconds and a buffer energy (calibrated
// units squared): half-height max(1, round(level - 60) div 2) for the level
// in dB of the energy.
EnergyBar energyBar(std::int32_t x, double normSeconds, double energy);
// Mean square of the first 1024 samples, in calibrated units squared.
double bufferEnergy(const double* samples);

// Maximum phonation time: the chronometer of the running trial and the
// trials, averages, ratios and pathology indices of /a/, /s/ and /z/.
// Time is read from the caller's clock in milliseconds, so a late timer never
// loses a tick and tests drive time themselves.
class PhonationTimer {
public:
    static constexpr std::int64_t kTickMs = 100;
    // Ticks swallowed after each start (0.6 s): the breath before phonation.
    static constexpr std::int32_t kWarmUpTicks = 6;
    // Below this buffer energy a tick is not counted when counting only
    // significant energy (calibrated units squared).
    static constexpr double kSignificantEnergy = 0.15;
    static constexpr std::int32_t kColumns = 3;

    // The trials of one phoneme: its count, running average (seconds) and
    // the texts of its three grid cells.
    struct Trials {
        std::int32_t count = 0;
        double average = 0;
        FixedArray<std::string, kColumns> cells;
    };

    // --- Chronometer ---
    // Starts a trial at nowMs: both tick counts and absTime back to 0.
    void start(std::int64_t nowMs);
    bool running() const { return running_; }
    // Counts every whole 100 ms since the last tick: the first six are the
    // warm-up, then each tick adds 0.1 s unless onlySignificant is set and
    // the last buffer's energy is below 0.15. Returns true when absTime grew.
    bool chronoTick(std::int64_t nowMs, bool onlySignificant);
    // The energy of the last captured buffer, read by the next tick.
    void setBufferEnergy(double energy) { bufferEnergy_ = energy; }
    double bufferEnergy() const { return bufferEnergy_; }
    // Counted time of the running (or last) trial, in seconds.
    double absTime() const { return countedTicks_ / 10.0; }
    std::int32_t countedTicks() const { return countedTicks_; }
    // Stops the trial and records absTime as a trial of phoneme; returns the
    // grid column written (the third one from the fourth trial on).
    std::int32_t stopAndRecord(Phoneme phoneme);
    // Stops without recording (the window is closed during a trial).
    void abort() { running_ = false; }
    // Both tick counts back to 0, the chronometer running or not.
    void resetChronometer()
    {
        warmUpTicks_ = 0;
        countedTicks_ = 0;
    }

    // --- Trials and averages ---
    const Trials& trials(Phoneme phoneme) const;
    // The cell the running chronometer writes into: the next trial's column.
    std::int32_t liveColumn(Phoneme phoneme) const;
    // Writes the running chronometer text into that cell.
    void showLive(Phoneme phoneme, const std::string& text);
    // "Remise à zéro": the phoneme's trials, average and cells cleared.
    void resetPhoneme(Phoneme phoneme);
    // Every trial, count and average cleared: the grid never shows trials
    // that the averages no longer hold.
    void clearAverages();
    // The average as typed in its box, read like a number of the patient
    // file: empty keeps it, not a number gives 10, clamped to 0..1000.
    void readTypedAverage(Phoneme phoneme, std::string_view text);
    void setAverage(Phoneme phoneme, double seconds);
    // The averages continue from their one-decimal display.
    void roundAveragesToDisplay();
    double average(Phoneme phoneme) const { return trials(phoneme).average; }

    // --- Results ---
    // S/Z and A/Z: 0 when either average is 0.
    double ratioSZ() const;
    double ratioAZ() const;
    // norm / (2 x average), 0 when the average is 0 or there is no norm.
    double pathologyIndex(Phoneme phoneme, double normSeconds) const;

private:
    Trials& trialsOf(Phoneme phoneme);

    FixedArray<Trials, kPhonemeCount> trials_;
    bool running_ = false;
    std::int32_t warmUpTicks_ = 0;
    std::int32_t countedTicks_ = 0;
    std::int64_t lastTickMs_ = 0;
    double bufferEnergy_ = 0;
};

} // namespace tiravel
