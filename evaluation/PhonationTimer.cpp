/*
 * Runs the maximum phonation time tool and judges its results. A trial is start(), then
 * chronoTick() on the caller's clock with setBufferEnergy() feeding each buffer's energy, then
 * stopAndRecord() or abort(). Recorded trials update each phoneme's running average and grid
 * cells. The averages give ratioSZ, ratioAZ and pathologyIndex, which judgeRatio and judgeIndex
 * turn into box text, judgement and gauge position.
 */
#include "PhonationTimer.h"

#include "analysis/PeakTools.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"
#include "core/TextRules.h"

#include <algorithm>
#include <cmath>

namespace tiravel {

BgrColor judgementColor(Judgement judgement)
{
    switch (judgement) {
    case Judgement::Good: return kColorGreen;
    case Judgement::Borderline: return kColorOrange;
    case Judgement::Bad: return kColorRed;
    case Judgement::None: break;
    }
    return kColorGrey;
}

double phonationNormSeconds(std::int32_t voiceCategory)
{
    switch (voiceCategory) {
    case 0: return 16;
    case 1: return 14;
    case 2: return 12;
    default: return 0;
    }
}

std::string chronoText(double seconds)
{
    // Minutes are truncated: 65.3 s gives 1 minute and a padded seconds text whose leading space
    // becomes 0, so the seconds read 05.3.
    const auto minutes = static_cast<std::int32_t>(std::trunc(seconds / 60));
    if (minutes < 1)
        return fixedText(seconds, 2, 1);
    std::string rest = fixedText(seconds - 60.0 * minutes, 4, 1);
    if (!rest.empty() && rest[0] == ' ')
        rest[0] = '0';
    return fixedText(minutes, 2, 0) + ":" + rest;
}

JudgedFigure judgeRatio(double ratio)
{
    if (ratio == 0)
        return {"---", Judgement::None, 5};
    JudgedFigure figure;
    figure.text = fixedText(ratio, 4, 2);
    // Ratio 1 gives position 5, the middle; ratio 0.4 gives 8; ratios of 2 and above clamp to 0,
    // the top.
    figure.gaugePosition = 10 - std::clamp(roundEven(5 * ratio), 0, 10);
    if (ratio > 1.7 || ratio < 0.3)
        figure.judgement = Judgement::Bad;
    else if (ratio > 1.5 || ratio < 0.5)
        figure.judgement = Judgement::Borderline;
    else
        figure.judgement = Judgement::Good;
    return figure;
}

JudgedFigure judgeIndex(double index)
{
    if (index <= 0)
        return {"---", Judgement::None, 10};
    JudgedFigure figure;
    figure.text = fixedText(index, 4, 2);
    if (index > 1)
        figure.judgement = Judgement::Bad;
    else if (index <= 0.8)
        figure.judgement = Judgement::Good;
    else
        figure.judgement = Judgement::Borderline;
    // Very large indices would leave the gauge's range: they stay at its top.
    const std::int32_t rise = std::max(0, roundEven(2 * std::log(std::max(10 * index, 0.01))));
    figure.gaugePosition = std::clamp(10 - rise, 0, 10);
    return figure;
}

EnergyBar energyBar(std::int32_t x, double normSeconds, double energy)
{
    EnergyBar bar;
    bar.x = x;
    // b runs from 0 to 500 along the strip: with a 16 s norm, x = 400 gives 12 · 400 / 48 = 100, a
    // red bar with green 100, and b reaches 250 (yellow) at x = 1000. Without a norm b is 500 and
    // the bar is green.
    const std::int32_t b = normSeconds > 0 ? std::clamp(roundEven(12.0 * x / (3 * normSeconds)), 0, 500) : 500;
    if (b < 250) {
        bar.red = 250;
        bar.green = b;
    } else if (b < 500) {
        bar.red = 500 - b;
        bar.green = 250;
    } else {
        bar.green = 250;
    }
    bar.halfHeight = std::max(1, roundEven(toDecibel(energy) - 60) / 2);
    return bar;
}

double bufferEnergy(const double* samples)
{
    double sum = 0;
    for (int i = 0; i < 1024; ++i)
        sum += samples[i] * samples[i];
    return sum / 1024;
}

void PhonationTimer::start(std::int64_t nowMs)
{
    running_ = true;
    warmUpTicks_ = 0;
    countedTicks_ = 0;
    lastTickMs_ = nowMs;
}

bool PhonationTimer::chronoTick(std::int64_t nowMs, bool onlySignificant)
{
    if (!running_)
        return false;
    bool counted = false;
    // Catches up every whole tick missed, advancing lastTickMs_ by exact steps so the remainder
    // carries over: from 0, a call at 250 ms counts two ticks and leaves lastTickMs_ at 200.
    while (nowMs - lastTickMs_ >= kTickMs) {
        lastTickMs_ += kTickMs;
        if (warmUpTicks_ < kWarmUpTicks) {
            ++warmUpTicks_;
            continue;
        }
        // A quiet tick still advances lastTickMs_, so its time is dropped, not deferred.
        if (onlySignificant && bufferEnergy_ < kSignificantEnergy)
            continue;
        ++countedTicks_;
        counted = true;
    }
    return counted;
}

std::int32_t PhonationTimer::stopAndRecord(Phoneme phoneme)
{
    running_ = false;
    Trials& t = trialsOf(phoneme);
    const std::int32_t n = t.count + 1;
    // Trials 1 to 3 fill columns 0 to 2; later trials overwrite column 2 while the average still
    // takes them in.
    const std::int32_t column = std::min(n - 1, kColumns - 1);
    // Running mean over all n trials: times 10 then 14 give 10, then (1 · 10 + 14) / 2 = 12.
    t.average = ((n - 1) * t.average + absTime()) / n;
    t.count = n;
    t.cells[static_cast<std::size_t>(column)] = fixedText(absTime(), 3, 1);
    return column;
}

const PhonationTimer::Trials& PhonationTimer::trials(Phoneme phoneme) const
{
    return trials_[static_cast<std::size_t>(phoneme)];
}

PhonationTimer::Trials& PhonationTimer::trialsOf(Phoneme phoneme)
{
    return trials_[static_cast<std::size_t>(phoneme)];
}

std::int32_t PhonationTimer::liveColumn(Phoneme phoneme) const
{
    // Uses the count before stopAndRecord increments it, so the live cell is the one this trial
    // will be recorded in.
    return std::min(trials(phoneme).count, kColumns - 1);
}

void PhonationTimer::showLive(Phoneme phoneme, const std::string& text)
{
    trialsOf(phoneme).cells[static_cast<std::size_t>(liveColumn(phoneme))] = text;
}

void PhonationTimer::resetPhoneme(Phoneme phoneme)
{
    Trials& t = trialsOf(phoneme);
    t.count = 0;
    t.average = 0;
    t.cells.fill(std::string());
}

void PhonationTimer::clearAverages()
{
    for (std::int32_t i = 0; i < kPhonemeCount; ++i)
        resetPhoneme(static_cast<Phoneme>(i));
}

void PhonationTimer::readTypedAverage(Phoneme phoneme, std::string_view text)
{
    if (text.empty())
        return;
    setAverage(phoneme, readLenientNumber(text, 10, 1000, 0).value);
}

void PhonationTimer::setAverage(Phoneme phoneme, double seconds)
{
    trialsOf(phoneme).average = std::clamp(seconds, 0.0, 1000.0);
}

void PhonationTimer::roundAveragesToDisplay()
{
    for (Trials& t : trials_)
        t.average = readLenientNumber(fixedText(t.average, 3, 1), 10, 1000, 0).value;
}

double PhonationTimer::ratioSZ() const
{
    const double s = average(Phoneme::S), z = average(Phoneme::Z);
    return s != 0 && z != 0 ? s / z : 0;
}

double PhonationTimer::ratioAZ() const
{
    const double a = average(Phoneme::A), z = average(Phoneme::Z);
    return a != 0 && z != 0 ? a / z : 0;
}

double PhonationTimer::pathologyIndex(Phoneme phoneme, double normSeconds) const
{
    const double avg = average(phoneme);
    if (avg <= 0 || normSeconds <= 0)
        return 0;
    // Equals norm / (2 · average): a 16 s norm with an average of 16 s gives 0.5, with 8 s gives
    // 1.
    return 0.5 / (avg / normSeconds);
}

} // namespace tiravel
