/*
 * Builds the picture and sound of each library video from a script. gestureDrive turns a gesture
 * and a time into a larynx Drive (pitch, loudness, noise, opening, squeeze), and driveAt adds a
 * script's tremor, spasms and breath noise on top. foldPose and swallowPose read that drive for
 * the picture at one moment, while videoSoundTrack steps it once per sample to drive a glottal
 * pulse through three formant resonators and scales the result to 16-bit samples. Nothing here
 * depends on a clock or an outside random source, so a script always yields the same poses and the
 * same track.
 */
#include "VideoScripts.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <random>

namespace tiravel {
namespace {

constexpr double kPi = 3.14159265358979323846;

constexpr VideoScript normal(VideoGesture gesture, double f0Hz)
{
    VideoScript script;
    script.gesture = gesture;
    script.f0Hz = f0Hz;
    return script;
}

// Indexed by the normal category's file number; only gesture and f0 are set, the rest keeps the
// VideoScript defaults, and Breathing's f0 of 0 makes videoSoundTrack use its quieter unvoiced
// gain.
constexpr std::array<VideoScript, 19> kNormalScripts {{
    normal(VideoGesture::Sustained, 220),
    normal(VideoGesture::Scale, 196),
    normal(VideoGesture::Laugh, 210),
    normal(VideoGesture::Cough, 130),
    normal(VideoGesture::Breathing, 0),
    normal(VideoGesture::RegisterChange, 196),
    normal(VideoGesture::ClosedEffort, 120),
    normal(VideoGesture::Crescendo, 200),
    normal(VideoGesture::Vibrato, 262),
    normal(VideoGesture::Covered, 165),
    normal(VideoGesture::HemSniff, 125),
    normal(VideoGesture::Straw, 200),
    normal(VideoGesture::SoftOnset, 210),
    normal(VideoGesture::Sustained, 130),
    normal(VideoGesture::Sustained, 210),
    normal(VideoGesture::Sustained, 125),
    normal(VideoGesture::Sustained, 190),
    normal(VideoGesture::Siren, 150),
    normal(VideoGesture::Vibrator, 200),
}};

// Both swallows have f0 0: their sound is only the noise swallowPose gives them, scaled at the
// unvoiced gain.
constexpr std::array<VideoScript, 2> kRadioscopyScripts {{
    normal(VideoGesture::Swallow, 0),
    normal(VideoGesture::ThickSwallow, 0),
}};

// gesture, f0, lesion, side, position, jitter, shimmer, breath, tremor, spasms, still fold, gap
constexpr std::array<VideoScript, 20> kPathologyScripts {{
    {VideoGesture::Sustained, 230, Lesion::Nodules, Side::Both, 0.33, 0.010, 0.06, 0.15, 0, false, false, 0.25},
    {VideoGesture::Sustained, 120, Lesion::Polyp, Side::Right, 0.40, 0.020, 0.08, 0.12, 0, false, false, 0.20},
    {VideoGesture::Sustained, 160, Lesion::Edema, Side::Both, 0.50, 0.015, 0.07, 0.08, 0, false, false, 0},
    {VideoGesture::Sustained, 210, Lesion::Cyst, Side::Left, 0.40, 0.012, 0.06, 0.10, 0, false, false, 0.15},
    {VideoGesture::Scale, 262, Lesion::None, Side::Both, 0.35, 0.008, 0.03, 0.05, 0, false, false, 0},
    {VideoGesture::Sustained, 130, Lesion::None, Side::Left, 0.50, 0.020, 0.10, 0.35, 0, false, true, 0.50},
    {VideoGesture::Sustained, 125, Lesion::Papilloma, Side::Both, 0.40, 0.030, 0.12, 0.20, 0, false, false, 0.15},
    {VideoGesture::Sustained, 115, Lesion::Carcinoma, Side::Left, 0.30, 0.030, 0.12, 0.20, 0, false, false, 0.10},
    {VideoGesture::Sustained, 200, Lesion::None, Side::Both, 0.35, 0.020, 0.06, 0.05, 0, true, false, 0},
    {VideoGesture::Sustained, 120, Lesion::Granuloma, Side::Right, 0.88, 0.006, 0.03, 0.05, 0, false, false, 0},
    {VideoGesture::Sustained, 190, Lesion::None, Side::Both, 0.35, 0.005, 0.03, 0.04, 5.0, false, false, 0},
    {VideoGesture::Sustained, 115, Lesion::Redness, Side::Both, 0.50, 0.020, 0.08, 0.12, 0, false, false, 0},
    {VideoGesture::Sustained, 220, Lesion::Sulcus, Side::Left, 0.50, 0.012, 0.06, 0.25, 0, false, false, 0.30},
    {VideoGesture::Sustained, 300, Lesion::Web, Side::Both, 0.15, 0.010, 0.05, 0.06, 0, false, false, 0},
    {VideoGesture::Sustained, 220, Lesion::StriaeAndCyst, Side::Both, 0.45, 0.015, 0.07, 0.25, 0, false, false, 0.30},
    {VideoGesture::Sustained, 210, Lesion::None, Side::Left, 0.50, 0.020, 0.10, 0.35, 0, false, true, 0.45},
    {VideoGesture::Sustained, 125, Lesion::None, Side::Both, 0.35, 0.020, 0.08, 0.08, 3.0, true, false, 0},
    {VideoGesture::Sustained, 220, Lesion::Hematoma, Side::Right, 0.45, 0.015, 0.06, 0.08, 0, false, false, 0.10},
    {VideoGesture::RegisterChange, 250, Lesion::None, Side::Both, 0.35, 0.015, 0.05, 0.06, 0, false, false, 0},
    {VideoGesture::Sustained, 175, Lesion::None, Side::Both, 0.50, 0.020, 0.08, 0.20, 4.5, false, false, 0.30},
}};

// The vocal tract's shape over a gesture.
enum class Vowel { A, I, U };

// What the larynx does at a moment: the pitch and loudness of the voice (0
// when silent), the breath noise, the opening and the squeeze.
struct Drive {
    double f0 = 0;
    double loudness = 0;
    double noise = 0;
    // A half-open rest, which voice() narrows as loudness grows and gestures may overwrite.
    double abduction = 0.55;
    double squeeze = 0;
    // The open share of each glottal cycle, read by glottalFlow and by foldPose to damp the
    // vibration above 0.7.
    double openQuotient = 0.55;
};

// 0 before start, rising over rise seconds, 1 until end, falling over rise seconds.
double window(double t, double start, double end, double rise = 0.12)
{
    // Example: window(1.06, 1, 7, 0.12) is min(1, 0.5, 49.5) = 0.5, and the value reaches 1 at
    // 1.12 s and falls back to 0 between 6.88 and 7 s.
    if (t <= start || t >= end)
        return 0;
    return std::min({1.0, (t - start) / rise, (end - t) / rise});
}

void voice(Drive& d, double f0, double level)
{
    d.f0 = f0;
    d.loudness = level;
    // The folds close as the voice gets louder: level 0.1 leaves 0.55 × 0.6 = 0.33, and any level
    // of 0.25 or more closes them fully.
    d.abduction *= 1 - std::min(1.0, level * 4);
}

Drive gestureDrive(const VideoScript& s, double t)
{
    Drive d;
    switch (s.gesture) {
    case VideoGesture::Sustained:
    case VideoGesture::Covered:
    case VideoGesture::Straw:
    case VideoGesture::Vibrator: {
        // Voice from 1 to 7 s with 0.15 s ramps; the vibrator variant swings the level between 0.5
        // and 1 at 9 Hz, and the straw variant is held to 60%.
        double level = window(t, 1.0, 7.0, 0.15);
        if (s.gesture == VideoGesture::Vibrator)
            level *= 0.75 + 0.25 * std::sin(2 * kPi * 9 * t);
        if (s.gesture == VideoGesture::Straw)
            level *= 0.6;
        voice(d, s.f0Hz, level);
        break;
    }
    case VideoGesture::Scale: {
        constexpr std::array<int, 8> kSteps {0, 2, 4, 5, 7, 9, 11, 12};
        // Eight notes of 0.85 s from 0.6 s, ending at 7.4 s, each a major-scale step in semitones
        // above f0: note 4 at 196 Hz gives 196 × 2^(7/12) ≈ 294 Hz. The t > 0.6 test keeps a
        // negative note index out of kSteps.
        const int note = static_cast<int>((t - 0.6) / 0.85);
        if (t > 0.6 && note < 8)
            voice(d, s.f0Hz * std::exp2(kSteps[static_cast<std::size_t>(note)] / 12.0), window(t, 0.6, 7.4, 0.08));
        break;
    }
    case VideoGesture::Laugh: {
        // Groups start every 2.2 s from 1 s, each with 1.4 s of 0.28 s bursts (five per group),
        // voiced for the first 0.16 s of a burst at a pitch falling from 1.4 to 1.1 times f0, and
        // half open between bursts.
        const double inGroup = std::fmod(std::max(0.0, t - 1.0), 2.2);
        if (t > 1.0 && t < 7.6 && inGroup < 1.4) {
            const double inBurst = std::fmod(inGroup, 0.28);
            voice(d, s.f0Hz * (1.4 - 0.3 * inGroup / 1.4), window(inBurst, 0.0, 0.16, 0.03));
            d.noise = 0.25 * window(inBurst, 0.0, 0.2, 0.02);
            d.abduction = inBurst < 0.16 ? d.abduction : 0.3;
        }
        break;
    }
    case VideoGesture::Cough:
        // Three coughs: 0.35 s of squeezed closure, then 0.3 s of wide-open noise with a short
        // voiced burst at 1.3 times f0 over its first 0.15 s.
        for (const double at : {1.2, 3.6, 6.0}) {
            if (t > at && t < at + 0.35) {
                d.abduction = 0;
                d.squeeze = 1;
            } else if (t >= at + 0.35 && t < at + 0.65) {
                d.noise = 1.2 * window(t, at + 0.35, at + 0.65, 0.02);
                voice(d, s.f0Hz * 1.3, 0.6 * window(t, at + 0.35, at + 0.5, 0.02));
                d.abduction = 0.8;
            }
        }
        break;
    case VideoGesture::Breathing: {
        // One breath every 3.2 s: the opening swings between 0.25 and 0.95, with noise loudest at
        // both ends of the swing.
        const double cycle = std::sin(2 * kPi * t / 3.2);
        d.abduction = 0.6 + 0.35 * cycle;
        d.noise = 0.12 * std::abs(cycle);
        break;
    }
    case VideoGesture::RegisterChange: {
        // A glide of 1.4 octaves over 1 to 7 s that jumps a further 0.15 octave past halfway,
        // softer and more open: at 196 Hz, 196 × 2^0.7 ≈ 318 Hz just before and 196 × 2^0.85 ≈ 353
        // Hz just after.
        const double progress = std::clamp((t - 1.0) / 6.0, 0.0, 1.0);
        const bool upper = progress > 0.5;
        voice(d, s.f0Hz * std::exp2(1.4 * progress + (upper ? 0.15 : 0.0)), window(t, 1.0, 7.0) * (upper ? 0.7 : 1.0));
        d.openQuotient = upper ? 0.8 : 0.5;
        break;
    }
    case VideoGesture::ClosedEffort:
        // Four seconds of held closure whose squeeze ramps in over 0.3 s, then a 0.4 s voiced and
        // noisy release.
        if (t > 1.5 && t < 5.5) {
            d.abduction = 0;
            d.squeeze = window(t, 1.5, 5.5, 0.3);
        } else if (t >= 5.5 && t < 5.9) {
            voice(d, s.f0Hz, 0.8 * window(t, 5.5, 5.9, 0.03));
            d.noise = 0.4 * window(t, 5.5, 5.9, 0.03);
        }
        break;
    case VideoGesture::Crescendo: {
        // Level grows from 12% to 100% of the window over 1 to 7 s while pitch rises 5% and the
        // open quotient falls from 0.7 to 0.4.
        const double progress = std::clamp((t - 1.0) / 6.0, 0.0, 1.0);
        voice(d, s.f0Hz * (1 + 0.05 * progress), window(t, 1.0, 7.0) * (0.12 + 0.88 * progress));
        d.openQuotient = 0.7 - 0.3 * progress;
        break;
    }
    case VideoGesture::Vibrato:
        // Pitch swings by ±3% at 5.5 Hz.
        voice(d, s.f0Hz * (1 + 0.03 * std::sin(2 * kPi * 5.5 * t)), window(t, 0.8, 7.2));
        break;
    case VideoGesture::HemSniff:
        // Two short squeezed voiced sounds at 1.2 and 2.2 s, then two wide-open noisy sniffs at 4
        // and 5.6 s.
        for (const double at : {1.2, 2.2}) {
            if (t > at && t < at + 0.3) {
                voice(d, s.f0Hz, 0.9 * window(t, at, at + 0.3, 0.02));
                d.squeeze = 0.6;
                d.noise = 0.3;
            }
        }
        for (const double at : {4.0, 5.6}) {
            if (t > at && t < at + 0.35) {
                d.abduction = 1;
                d.noise = 0.5 * window(t, at, at + 0.35, 0.05);
            }
        }
        break;
    case VideoGesture::SoftOnset:
        // Three onsets: 0.4 s of breath while the opening closes straight from 0.55 to 0, then 1.6
        // s of voice that fades in and out over 0.5 s.
        for (const double at : {1.0, 3.4, 5.8}) {
            if (t > at && t < at + 0.4) {
                d.noise = 0.15;
                d.abduction = 0.55 * (1 - (t - at) / 0.4);
            } else if (t >= at + 0.4 && t < at + 2.0) {
                voice(d, s.f0Hz, window(t, at + 0.4, at + 2.0, 0.5));
                d.noise = 0.05;
            }
        }
        break;
    case VideoGesture::Siren: {
        // A raised-cosine glide of period 3.2 s up to 1.6 octaves: at 150 Hz the top, reached at
        // 2.4 s, is 150 × 2^1.6 ≈ 455 Hz.
        const double glide = 0.5 - 0.5 * std::cos(2 * kPi * std::max(0.0, t - 0.8) / 3.2);
        voice(d, s.f0Hz * std::exp2(1.6 * glide), window(t, 0.8, 7.2));
        break;
    }
    case VideoGesture::Swallow:
    case VideoGesture::ThickSwallow: {
        // The only sound of a swallow is noise that follows the larynx elevation while the bolus
        // is on its way.
        const SwallowPose pose = swallowPose(s, t);
        d.noise = pose.visible ? 0.3 * pose.elevation : 0;
        break;
    }
    }
    return d;
}

// A pseudo-random number in 0..1 from an integer: the same sequence for every build.
double hashed(std::uint32_t n)
{
    // Shifts, xors and multiplies mix the bits, and the low 24 bits divided by 2^24 give a value
    // from 0 up to just under 1.
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27d4eb2du;
    n ^= n >> 15;
    return (n & 0xFFFFFFu) / double(0x1000000);
}

Drive driveAt(const VideoScript& s, double t)
{
    Drive d = gestureDrive(s, t);
    // Tremor, spasms and added breath only touch voiced moments, so silences and pure-noise
    // gestures keep their drive.
    if (d.loudness <= 0)
        return d;
    if (s.tremorHz > 0) {
        const double swing = std::sin(2 * kPi * s.tremorHz * t);
        // Pitch swings by ±5% and loudness by ±35% at tremorHz.
        d.f0 *= 1 + 0.05 * swing;
        d.loudness *= 1 + 0.35 * swing;
    }
    if (s.spasms) {
        // A tight closure of 100 to 220 ms in some of the 0.6-second slots.
        const auto slot = static_cast<std::uint32_t>(t / 0.6);
        const double inSlot = t - slot * 0.6;
        // Slots whose hash is below 0.6 are cut from 0.2 s into the slot until 0.32 to 0.42 s, so
        // each cut lasts 0.12 to 0.22 s.
        if (hashed(slot) < 0.6 && inSlot > 0.2 && inSlot < 0.32 + 0.1 * hashed(slot + 99)) {
            d.loudness = 0;
            d.squeeze = 0.8;
            d.abduction = 0;
        }
    }
    // The chink adds to the breath noise: the nodules script gets 0.15 + 0.4 × 0.25 = 0.25.
    d.noise += s.breath + 0.4 * s.gap;
    return d;
}

// The enum order A, I, U must match the rows of kFormants in videoSoundTrack, which indexes them
// by this value.
Vowel vowelOf(VideoGesture gesture)
{
    switch (gesture) {
    case VideoGesture::Sustained:
    case VideoGesture::Scale:
    case VideoGesture::RegisterChange: return Vowel::I;
    case VideoGesture::Covered:
    case VideoGesture::Straw:
    case VideoGesture::HemSniff: return Vowel::U;
    default: return Vowel::A;
    }
}

// A two-pole resonance at a formant.
class Resonator {
public:
    Resonator(double frequency, double bandwidth)
    {
        // Pole radius from the bandwidth and angle from the frequency; the 1 − r input gain keeps
        // the cascade's level roughly even across formants.
        const double r = std::exp(-kPi * bandwidth / kVideoSampleRate);
        b1_ = 2 * r * std::cos(2 * kPi * frequency / kVideoSampleRate);
        b2_ = -r * r;
        gain_ = 1 - r;
    }
    double operator()(double x)
    {
        const double y = gain_ * x + b1_ * y1_ + b2_ * y2_;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b1_, b2_, gain_, y1_ = 0, y2_ = 0;
};

// The glottal flow of one cycle (Rosenberg's pulse) at phase 0..1.
double glottalFlow(double phase, double openQuotient)
{
    // The flow rises as a half cosine over 70% of the open phase and falls as a quarter cosine
    // over the rest: with 0.55, rising ends at 0.385, falling at 0.55, then zero until the cycle
    // ends.
    const double rise = 0.7 * openQuotient;
    const double fall = openQuotient - rise;
    if (phase < rise)
        return 0.5 * (1 - std::cos(kPi * phase / rise));
    if (phase < openQuotient)
        return std::cos(0.5 * kPi * (phase - rise) / fall);
    return 0;
}

} // namespace

const VideoScript& videoScript(VideoCategory category, std::int32_t index)
{
    // The index must lie in 0..videoCount(category)-1; only the assert checks it, and Normal falls
    // out of the switch to the last return.
    assert(index >= 0 && index < videoCount(category));
    const auto i = static_cast<std::size_t>(index);
    switch (category) {
    case VideoCategory::Radioscopy: return kRadioscopyScripts[i];
    case VideoCategory::Pathology: return kPathologyScripts[i];
    case VideoCategory::Normal: break;
    }
    return kNormalScripts[i];
}

FoldPose foldPose(const VideoScript& script, double seconds)
{
    // The slowed cycle: 1.5 to 4.5 cycles a second as the pitch rises.
    constexpr double kStep = 0.005;
    double phase = 0;
    // The phase is integrated again from 0 on every call in 5 ms steps, so it is the same whatever
    // moments were asked before, at a cost that grows with seconds.
    for (double t = 0; t < seconds; t += kStep) {
        const Drive d = driveAt(script, t);
        if (d.loudness > 0)
            phase += kStep * std::clamp(1.0 + d.f0 / 200, 1.5, 4.5);
    }
    const Drive d = driveAt(script, seconds);
    FoldPose pose;
    pose.abduction = d.abduction;
    pose.squeeze = d.squeeze;
    if (d.loudness > 0) {
        pose.f0Hz = d.f0;
        // 0.3 at the quietest voice up to 0.8 at loudness 1, cut to 60% when the open quotient
        // exceeds 0.7.
        pose.vibration = std::clamp(0.3 + 0.5 * d.loudness, 0.0, 1.0) * (d.openQuotient > 0.7 ? 0.6 : 1.0);
        pose.phase = phase - std::floor(phase);
        // Octaves above 100 Hz over 2.5: 200 Hz gives 0.4, and about 566 Hz or more gives 1.
        pose.stretch = std::clamp(std::log2(d.f0 / 100) / 2.5, 0.0, 1.0);
    }
    return pose;
}

SwallowPose swallowPose(const VideoScript& script, double seconds)
{
    const bool thick = script.gesture == VideoGesture::ThickSwallow;
    const double transit = thick ? 1.6 : 0.8;
    SwallowPose pose;
    // Two swallows each; a thick bolus starts later and takes 1.6 s instead of 0.8 s.
    for (const double at : thick ? std::array<double, 2> {1.5, 4.8} : std::array<double, 2> {1.2, 4.2}) {
        if (seconds < at || seconds > at + transit + 0.6)
            continue;
        // Each swallow lasts its transit plus 0.6 s: the bolus is shown only during the transit,
        // while elevation rises and falls as a half sine over the whole span.
        pose.visible = seconds < at + transit;
        pose.bolus = std::clamp((seconds - at) / transit, 0.0, 1.0);
        pose.elevation = std::sin(kPi * std::clamp((seconds - at) / (transit + 0.6), 0.0, 1.0));
    }
    return pose;
}

std::vector<std::int16_t> videoSoundTrack(const VideoScript& script)
{
    constexpr std::array<std::array<double, 3>, 3> kFormants {{{700, 1220, 2600}, {280, 2250, 2900}, {320, 800, 2300}}};
    const auto& f = kFormants[static_cast<std::size_t>(vowelOf(script.gesture))];
    std::array<Resonator, 3> tract {Resonator(f[0], 80), Resonator(f[1], 100), Resonator(f[2], 140)};
    // The seed comes only from f0 and gesture, so the same script always gives the same noise,
    // jitter and shimmer.
    std::mt19937 random(static_cast<std::uint32_t>(script.f0Hz * 1000 + static_cast<int>(script.gesture)));
    std::normal_distribution<double> gauss(0, 1);

    const auto count = static_cast<std::size_t>(kVideoSeconds * kVideoSampleRate);
    std::vector<double> wave(count);
    // The tiny starting peak keeps the gain finite for an all-silent track.
    double phase = 0, periodFactor = 1, amplitudeFactor = 1, previousFlow = 0, peak = 1e-9;
    for (std::size_t n = 0; n < count; ++n) {
        const Drive d = driveAt(script, static_cast<double>(n) / kVideoSampleRate);
        double source = 0;
        if (d.loudness > 0) {
            phase += d.f0 * periodFactor / kVideoSampleRate;
            // Jitter and shimmer are drawn once per period and hold until the next one begins.
            if (phase >= 1) {
                phase -= std::floor(phase);
                periodFactor = 1 + script.jitter * gauss(random);
                amplitudeFactor = std::max(0.0, 1 + script.shimmer * gauss(random));
            }
            const double flow = d.loudness * amplitudeFactor * glottalFlow(phase, d.openQuotient);
            // The flow's sample-to-sample difference drives the tract; previousFlow is reset in
            // silence so the next voiced sample starts from zero flow.
            source = (flow - previousFlow) * 40;
            previousFlow = flow;
        } else {
            previousFlow = 0;
        }
        source += 0.15 * d.noise * gauss(random);
        double y = source;
        for (Resonator& resonance : tract)
            y = resonance(y) * 4;
        wave[n] = y;
        peak = std::max(peak, std::abs(y));
    }
    // A gesture without a voice (breathing, swallowing) stays quieter.
    const bool voiced = script.f0Hz > 0;
    // The loudest sample lands at 70% of full scale for voiced scripts and 30% for unvoiced ones,
    // so the rounding below cannot overflow int16.
    const double gain = (voiced ? 0.7 : 0.3) * 32767 / peak;
    std::vector<std::int16_t> samples(count);
    for (std::size_t n = 0; n < count; ++n)
        samples[n] = static_cast<std::int16_t>(std::lround(wave[n] * gain));
    return samples;
}

} // namespace tiravel
