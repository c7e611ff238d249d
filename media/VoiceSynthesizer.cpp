/*
 * Turns a Take (phones, speaker, voice quality, seed) into 16-bit samples. synthesizeParts walks
 * the phones sample by sample through PhoneCursor, draws a harmonic source and a breath noise
 * through five formant resonators plus a nasal one, and writes voice, breath, consonant noise and
 * an optional noise band to separate buffers with flags saying where each sounds. mixParts scales
 * each noise against the RMS of the voiced samples and adds them to the voice, and synthesize
 * fades the end, normalises to the take's peak and pads the silences. speak builds the phone list
 * from space-separated phoneme names.
 */
#include "VoiceSynthesizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>

namespace tiravel {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDt = 1.0 / kSynthesisRate;
constexpr double kHighestHarmonicHz = 5000;
// Index 0 of the amplitude tables is unused; harmonics run from 1 to this count.
constexpr int kMaxHarmonics = 200;
constexpr int kFormants = 5;
constexpr int kCoefficientStep = 32; // samples between updates of the filters and harmonic amplitudes

// Vowels and sonorants carry voice; constrictives carry noise, voiced ones with some voice;
// occlusives have closure, burst and release; a pause gives no source.
enum class PhoneKind { Vowel, Constrictive, Occlusive, Sonorant, Pause };

// A phoneme's shape for a man's vocal tract: the first three formants, its
// voicing, the centre and width of its noise (constrictives, bursts) and
// its nasality.
struct PhonemeShape {
    const char* name;
    PhoneKind kind;
    double f1, f2, f3;
    bool voiced;
    double noiseHz, noiseWidthHz;
    double nasal;
    double seconds; // usual length in running speech
};

// French vowel formants after Calliope (1989) and Gendrot & Adda-Decker
// (2005), rounded; consonant noises after Stevens (1998).
constexpr std::array<PhonemeShape, 32> kPhonemes {{
    {"a", PhoneKind::Vowel, 730, 1300, 2500, true, 0, 0, 0, 0.13},
    {"e", PhoneKind::Vowel, 480, 1450, 2450, true, 0, 0, 0, 0.08},
    {"é", PhoneKind::Vowel, 380, 2050, 2600, true, 0, 0, 0, 0.12},
    {"è", PhoneKind::Vowel, 530, 1800, 2550, true, 0, 0, 0, 0.12},
    {"i", PhoneKind::Vowel, 280, 2250, 3000, true, 0, 0, 0, 0.11},
    {"o", PhoneKind::Vowel, 380, 850, 2400, true, 0, 0, 0, 0.12},
    {"ò", PhoneKind::Vowel, 520, 1000, 2450, true, 0, 0, 0, 0.12},
    {"ou", PhoneKind::Vowel, 300, 750, 2300, true, 0, 0, 0, 0.12},
    {"u", PhoneKind::Vowel, 280, 1800, 2200, true, 0, 0, 0, 0.11},
    {"eu", PhoneKind::Vowel, 380, 1500, 2300, true, 0, 0, 0, 0.12},
    {"an", PhoneKind::Vowel, 650, 1050, 2500, true, 0, 0, 1, 0.15},
    {"on", PhoneKind::Vowel, 450, 850, 2400, true, 0, 0, 1, 0.15},
    {"in", PhoneKind::Vowel, 560, 1650, 2500, true, 0, 0, 1, 0.15},
    {"f", PhoneKind::Constrictive, 500, 1500, 2500, false, 6500, 5000, 0, 0.12},
    {"s", PhoneKind::Constrictive, 500, 1700, 2600, false, 6000, 2500, 0, 0.12},
    {"ch", PhoneKind::Constrictive, 500, 1700, 2500, false, 3200, 1800, 0, 0.12},
    {"v", PhoneKind::Constrictive, 400, 1400, 2400, true, 6500, 5000, 0, 0.09},
    {"z", PhoneKind::Constrictive, 400, 1700, 2600, true, 6000, 2500, 0, 0.09},
    {"j", PhoneKind::Constrictive, 400, 1700, 2500, true, 3200, 1800, 0, 0.09},
    {"p", PhoneKind::Occlusive, 500, 1000, 2400, false, 900, 1500, 0, 0.10},
    {"t", PhoneKind::Occlusive, 500, 1700, 2600, false, 4000, 3000, 0, 0.10},
    {"k", PhoneKind::Occlusive, 500, 1900, 2400, false, 2200, 1000, 0, 0.10},
    {"b", PhoneKind::Occlusive, 400, 1000, 2400, true, 900, 1500, 0, 0.08},
    {"d", PhoneKind::Occlusive, 400, 1700, 2600, true, 4000, 3000, 0, 0.08},
    {"g", PhoneKind::Occlusive, 400, 1900, 2400, true, 2200, 1000, 0, 0.08},
    {"m", PhoneKind::Sonorant, 250, 1100, 2200, true, 0, 0, 1, 0.08},
    {"n", PhoneKind::Sonorant, 250, 1600, 2600, true, 0, 0, 1, 0.08},
    {"gn", PhoneKind::Sonorant, 250, 2000, 2800, true, 0, 0, 1, 0.09},
    {"l", PhoneKind::Sonorant, 360, 1300, 2800, true, 0, 0, 0, 0.07},
    {"r", PhoneKind::Sonorant, 500, 1300, 2400, true, 1500, 1500, 0, 0.07},
    {"_", PhoneKind::Pause, 500, 1500, 2500, false, 0, 0, 0, 0.25},
    {"w", PhoneKind::Sonorant, 300, 750, 2300, true, 0, 0, 0, 0.06},
}};

// A linear search by exact name; an unknown name throws, so a typo in a phoneme string stops speak
// or synthesize.
const PhonemeShape& shapeOf(std::string_view name)
{
    for (const PhonemeShape& shape : kPhonemes)
        if (name == shape.name)
            return shape;
    throw std::invalid_argument("unknown phoneme: " + std::string(name));
}

bool inSpan(const Span& span, double t)
{
    // A span whose end is not after its start means the whole take, so it always matches.
    return span.to <= span.from || (t >= span.from && t < span.to);
}

bool inAnySpan(const std::vector<Span>& spans, double t)
{
    // No spans also means the whole take; otherwise t must fall in one of them, end excluded.
    if (spans.empty())
        return true;
    return std::any_of(spans.begin(), spans.end(), [t](const Span& s) { return t >= s.from && t < s.to; });
}

// A deterministic slow random curve of standard deviation near 1: three
// sinusoids of random rates in [lowHz, highHz] and random phases.
class SlowRandom {
public:
    SlowRandom(std::mt19937& random, double lowHz, double highHz)
    {
        std::uniform_real_distribution<double> rate(lowHz, highHz);
        std::uniform_real_distribution<double> phase(0, 2 * kPi);
        for (auto& c : components_)
            c = {rate(random), phase(random)};
    }
    double at(double t) const
    {
        double sum = 0;
        for (const auto& c : components_)
            sum += std::sin(2 * kPi * c.first * t + c.second);
        // Each unit sine has variance 1/2, so three have 1.5, and dividing by its square root
        // brings the deviation to about 1.
        return sum / std::sqrt(1.5);
    }

private:
    std::array<std::pair<double, double>, 3> components_ {};
};

// A two-pole resonator (Klatt 1980): unity gain at 0 Hz.
class Resonator {
public:
    void tune(double hz, double bandwidthHz)
    {
        // The frequency is held below the Nyquist limit so the cosine term stays meaningful.
        hz = std::min(hz, 0.49 * kSynthesisRate);
        c_ = -std::exp(-2 * kPi * bandwidthHz * kDt);
        b_ = 2 * std::exp(-kPi * bandwidthHz * kDt) * std::cos(2 * kPi * hz * kDt);
        // With a = 1 − b − c the steady response to a constant input is a / (1 − b − c) = 1.
        a_ = 1 - b_ - c_;
    }
    double step(double x)
    {
        const double y = a_ * x + b_ * y1_ + c_ * y2_;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double a_ = 1, b_ = 0, c_ = 0, y1_ = 0, y2_ = 0;
};

// A band-pass resonator of unit peak gain, for noises.
class BandPass {
public:
    void tune(double hz, double bandwidthHz)
    {
        resonator_.tune(hz, bandwidthHz);
        const double r = std::exp(-kPi * bandwidthHz * kDt);
        gain_ = (1 - r); // keeps the noise level near its input's at the centre
    }
    double step(double x)
    {
        // The first difference removes the resonator's unity gain at 0 Hz, leaving a band-pass;
        // its output is then scaled by 1 − r.
        const double y = resonator_.step(x - previous_);
        previous_ = x;
        return y * gain_;
    }

private:
    Resonator resonator_;
    double previous_ = 0;
    double gain_ = 1;
};

// A Butterworth low-pass of 16 poles, for the band limit of noises.
class SteepLowPass {
public:
    explicit SteepLowPass(double cutoffHz)
    {
        // The cutoff is prewarped for the bilinear transform.
        const double k = std::tan(kPi * cutoffHz * kDt);
        for (int i = 0; i < kSections; ++i) {
            // Each of the eight second-order sections takes one conjugate pole pair of a 16-pole
            // Butterworth, with its own Q from the pole angle.
            const double q = 1.0 / (2 * std::sin(kPi * (2 * i + 1) / (4.0 * kSections)));
            const double norm = 1 / (1 + k / q + k * k);
            Section& s = sections_[static_cast<std::size_t>(i)];
            s.b0 = k * k * norm;
            s.b1 = 2 * s.b0;
            s.b2 = s.b0;
            s.a1 = 2 * (k * k - 1) * norm;
            s.a2 = (1 - k / q + k * k) * norm;
        }
    }
    double step(double x)
    {
        for (Section& s : sections_) {
            // Each section is a transposed direct-form II biquad, its output feeding the next
            // section.
            const double y = s.b0 * x + s.z1;
            s.z1 = s.b1 * x - s.a1 * y + s.z2;
            s.z2 = s.b2 * x - s.a2 * y;
            x = y;
        }
        return x;
    }

private:
    static constexpr int kSections = 8;
    struct Section {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    };
    std::array<Section, kSections> sections_ {};
};

// Follows a target with a time constant, sample by sample.
class Glide {
public:
    Glide(double seconds, double start)
        : coefficient_(std::exp(-kDt / seconds))
        , value_(start)
    {
    }
    double step(double target)
    {
        value_ = target + (value_ - target) * coefficient_;
        return value_;
    }

private:
    double coefficient_;
    double value_;
};

// Where the take is: the phone playing and how far into it.
struct PhonePosition {
    const Phone* phone = nullptr;
    const PhonemeShape* shape = nullptr;
    double intoPhone = 0; // seconds
    double share = 0;     // 0..1 of the phone
};

class PhoneCursor {
public:
    explicit PhoneCursor(const std::vector<Phone>& phones)
        : phones_(phones)
    {
    }
    PhonePosition at(double t)
    {
        // The cursor only moves forward, so t must never decrease between calls; each phone starts
        // where the previous one ended.
        while (index_ < phones_.size() && t >= start_ + phones_[index_].seconds) {
            start_ += phones_[index_].seconds;
            ++index_;
        }
        // Past the last phone the empty position gives no source and no phone level.
        if (index_ >= phones_.size())
            return {};
        const Phone& phone = phones_[index_];
        const double into = t - start_;
        // A zero-length phone reports share 0 instead of dividing by zero.
        return {&phone, &shapeOf(phone.phoneme), into, phone.seconds > 0 ? into / phone.seconds : 0};
    }

private:
    const std::vector<Phone>& phones_;
    std::size_t index_ = 0;
    double start_ = 0;
};

// What the phone asks of the sources at this instant.
struct SourceTargets {
    double voicing = 0;    // 0..1
    double noise = 0;      // constrictive or burst noise, 0..1
    double aspiration = 0; // breath after an unvoiced release, 0..1
};

SourceTargets sourcesOf(const PhonePosition& at)
{
    if (!at.shape)
        return {};
    const PhonemeShape& s = *at.shape;
    switch (s.kind) {
    // Targets are voicing, noise and aspiration; the glides in synthesizeParts smooth the jumps
    // between phones.
    case PhoneKind::Vowel: return {1, 0, 0};
    case PhoneKind::Sonorant: return {0.8, s.noiseHz > 0 ? 0.25 : 0, 0};
    case PhoneKind::Constrictive: return {s.voiced ? 0.45 : 0, s.voiced ? 0.6 : 1, 0};
    case PhoneKind::Occlusive: {
        // A phone of 0.10 s is closed until 0.06 s, bursts with full noise until 0.075 s, then
        // releases; an unvoiced one adds aspiration 0.5 until it ends.
        const double release = 0.6 * at.phone->seconds;
        if (at.intoPhone < release)
            return {s.voiced ? 0.15 : 0, 0, 0};
        if (at.intoPhone < release + 0.015)
            return {s.voiced ? 0.3 : 0, 1, 0};
        return {s.voiced ? 0.8 : 0, 0, s.voiced ? 0 : 0.5};
    }
    case PhoneKind::Pause: break;
    }
    return {};
}

double rmsOf(const std::vector<double>& signal, const std::vector<double>& weight)
{
    // Only samples whose weight exceeds 0.5 count; weight must be at least as long as signal, and
    // with none flagged the result is 0.
    double sum = 0, count = 0;
    for (std::size_t i = 0; i < signal.size(); ++i)
        if (weight[i] > 0.5) {
            sum += signal[i] * signal[i];
            count += 1;
        }
    return count > 0 ? std::sqrt(sum / count) : 0;
}

// The four parts of a take before they are mixed: each is brought to its
// level relative to the voice afterwards.
struct TakeParts {
    // Every buffer holds one value per sample of the phones, without the leading and trailing
    // silence.
    explicit TakeParts(std::size_t n)
        : voice(n, 0)
        , breath(n, 0)
        , noise(n, 0)
        , band(n, 0)
        , voiced(n, 0)
        , breathFactor(n, 0)
        , noisy(n, 0)
        , banded(n, 0)
    {
    }
    std::vector<double> voice, breath, noise, band;
    std::vector<double> voiced, breathFactor, noisy, banded; // 1 where each part sounds; the breath asked for
};

// The pitch and level envelope of the voice, sample by sample.
class VoiceShape {
public:
    // The three slow curves draw from the take's generator before synthesis does, so their order
    // fixes the rest of the random sequence for a given seed.
    VoiceShape(const Take& take, double seconds, std::mt19937& random)
        : voice_(take.voice)
        , seconds_(seconds)
        , wander_(random, 0.7, 3.0)
        , levelWander_(random, 0.5, 2.5)
        , f2Wander_(random, 1.5, 5.0)
    {
    }

    double pitchFactor(double t) const
    {
        // Vibrato and tremor always add; the slow wander only inside its span.
        double deviation = voice_.vibratoDepth * std::sin(2 * kPi * voice_.vibratoHz * t)
            + voice_.tremorPitch * std::sin(2 * kPi * voice_.tremorHz * t);
        if (voice_.wander > 0 && inSpan(voice_.wanderSpan, t))
            deviation += voice_.wander * wander_.at(t);
        return 1 + deviation;
    }

    double level(double t) const
    {
        // The level falls levelDeclineDb over the take: 6 dB gives 0.5 at the end.
        double level = std::pow(10.0, -voice_.levelDeclineDb * (t / seconds_) / 20.0);
        level *= 1 + voice_.tremorLevel * std::sin(2 * kPi * voice_.tremorHz * t + 0.5);
        // The floor of 0.05 keeps a deep level wander from flipping the voice's sign.
        level *= std::max(0.05, 1 + voice_.levelWander * levelWander_.at(t));
        if (voice_.modulationDepth > 0 && inAnySpan(voice_.modulationSpans, t)) {
            // Two partials, so that lines appear at every multiple of the rate.
            const double phase = 2 * kPi * voice_.modulationHz * t;
            // Since sin x + 0.8 sin 2x stays below 1.8 in size, the level never swings by more
            // than modulationDepth.
            level *= 1 + voice_.modulationDepth * (std::sin(phase) + 0.8 * std::sin(2 * phase)) / 1.8;
        }
        return level;
    }

    // The voice's own envelope: its onset and its breaks.
    double gate(double t) const { return onset(t) * (1 - breakDepth(t)); }

    double breathFactor(double t) const
    {
        const double start = voice_.breath;
        // A negative breathEnd keeps the breath constant at its start value.
        const double end = voice_.breathEnd < 0 ? start : voice_.breathEnd;
        double breath = start + (end - start) * t / seconds_;
        // A breathy onset has breath at least 1 over its first 0.3 s, before the voice gate opens
        // at 0.15 s.
        if (voice_.onset == Onset::Breathy && t < 0.3)
            breath = std::max(breath, 1.0);
        return breath;
    }

    double tilt(double t) const
    {
        // A negative tiltEnd keeps the tilt constant; otherwise it moves linearly over the take.
        const double end = voice_.tiltEnd < 0 ? voice_.tilt : voice_.tiltEnd;
        return voice_.tilt + (end - voice_.tilt) * t / seconds_;
    }

    double f2Offset(double t) const
    {
        // Zero when the wander is off or t is outside its span, so F2 keeps the phone's value.
        if (voice_.f2Wander <= 0 || !inSpan(voice_.f2WanderSpan, t))
            return 0;
        return voice_.f2Wander * f2Wander_.at(t);
    }

private:
    double onset(double t) const
    {
        switch (voice_.onset) {
        // Hard reaches full voice in 4 ms, breathy between 0.15 and 0.35 s, soft in 80 ms.
        case Onset::Hard: return std::min(1.0, t / 0.004);
        case Onset::Breathy: return std::clamp((t - 0.15) / 0.2, 0.0, 1.0);
        case Onset::Soft: break;
        }
        return std::min(1.0, t / 0.08);
    }

    // 1 inside a break, with 8 ms ramps at its edges.
    double breakDepth(double t) const
    {
        double depth = 0;
        for (const Span& b : voice_.breaks) {
            // into is the distance inside the nearer edge: 0.5 right at an edge, 1 from 4 ms
            // inside, 0 from 4 ms outside.
            const double into = std::min(t - b.from, b.to - t);
            depth = std::max(depth, std::clamp(into / 0.008 + 0.5, 0.0, 1.0));
        }
        return depth;
    }

    const VoiceQuality& voice_;
    double seconds_;
    SlowRandom wander_, levelWander_, f2Wander_;
};

// The harmonic amplitudes of the source at one F0: 1/h (a glottal flow
// derivative's fall with lip radiation), the extra tilt, the band gain, the
// harmonic count and the band limit; normalised to an RMS of 1.
int harmonicAmplitudes(const VoiceQuality& v, double f0, double tiltDb, std::array<double, kMaxHarmonics + 1>& a)
{
    // The harmonics stop at 5 kHz, at 45% of the sample rate, or at the voice's band limit when
    // one is set, whichever is lowest.
    const double limitHz
        = std::min({kHighestHarmonicHz, 0.45 * kSynthesisRate, v.bandLimitHz > 0 ? v.bandLimitHz : kHighestHarmonicHz});
    // At 110 Hz with no band limit there are at most floor(5000 / 110) = 45 harmonics; f0 below 1
    // Hz is treated as 1 Hz.
    int count = std::min(kMaxHarmonics, static_cast<int>(limitHz / std::max(f0, 1.0)));
    if (v.maxHarmonics > 0)
        count = std::min(count, v.maxHarmonics);
    double power = 0;
    for (int h = 1; h <= count; ++h) {
        const double hz = h * f0;
        // The tilt removes tiltDb per octave: with 6 dB, harmonic 2 sits 6 dB below the 1/h slope
        // and harmonic 4 12 dB below.
        double dB = -tiltDb * std::log2(h);
        if (v.bandWidthHz > 0) {
            const double x = (hz - v.bandCenterHz) / v.bandWidthHz;
            dB += v.bandGainDb * std::exp(-x * x);
        }
        // A Gaussian band of bandGainDb centred on bandCenterHz is added in dB before the 1/h
        // fall.
        a[static_cast<std::size_t>(h)] = std::pow(10.0, dB / 20) / h;
        power += a[static_cast<std::size_t>(h)] * a[static_cast<std::size_t>(h)] / 2;
    }
    // Each sine of amplitude a has power a²/2, so dividing by the root of their sum brings the
    // source to RMS 1; no harmonics give all zeros.
    const double norm = power > 0 ? 1 / std::sqrt(power) : 0;
    for (int h = 1; h <= count; ++h)
        a[static_cast<std::size_t>(h)] *= norm;
    return count;
}

// The vocal tract's formants for the phone and speaker.
std::array<double, kFormants> formantsOf(const PhonemeShape& s, const Speaker& speaker)
{
    const double k = speaker.formantScale;
    // The fourth and fifth formants are fixed at 3500 and 4500 Hz, scaled with the speaker like
    // the first three.
    return {s.f1 * k, s.f2 * k, s.f3 * k, 3500 * k, 4500 * k};
}

constexpr std::array<double, kFormants> kBandwidths {80, 100, 140, 200, 250};

// One pass over the phones: the voice and the breath through the vocal
// tract, the consonant noises and the noise band, each in its own buffer.
void synthesizeParts(const Take& take, double seconds, TakeParts& parts)
{
    const VoiceQuality& v = take.voice;
    // The take's seed makes every draw below, and so the whole take, repeatable.
    std::mt19937 random(take.seed);
    std::normal_distribution<double> gauss(0.0, 1.0);
    // The length is kept above zero because VoiceShape divides time by it.
    const VoiceShape shape(take, std::max(seconds, 0.001), random);
    PhoneCursor cursor(take.phones);

    // front() needs at least one phone; synthesize calls this only when the phones last at least
    // one sample.
    const PhonemeShape& first = shapeOf(take.phones.front().phoneme);
    const auto startFormants = formantsOf(first, take.speaker);
    // Stepped once per 32 samples, this constant gives an effective glide of 12 ms in real time.
    constexpr double kFormantGlide = 0.012 / kCoefficientStep; // stepped once per coefficient update
    std::array<Glide, kFormants> formants {Glide(kFormantGlide, startFormants[0]),
        Glide(kFormantGlide, startFormants[1]), Glide(kFormantGlide, startFormants[2]),
        Glide(kFormantGlide, startFormants[3]), Glide(kFormantGlide, startFormants[4])};
    Glide noiseHz(kFormantGlide, first.noiseHz > 0 ? first.noiseHz : 3000);
    Glide phonation(0.005, 0), noise(0.003, 0), aspiration(0.005, 0);
    // Pitch follows each phone's target with a 40 ms lag, starting on the first phone's start
    // pitch.
    Glide pitch(0.04, take.speaker.f0Hz * take.phones.front().pitchStart);

    std::array<Resonator, kFormants> voiceTract {}, breathTract {};
    Resonator nasalVoice, nasalBreath;
    BandPass noiseFilter, bandFilter, singer;
    if (v.noiseBandWidthHz > 0)
        bandFilter.tune(v.noiseBandHz, v.noiseBandWidthHz);
    singer.tune(3000, 700);
    // The share of the 3 kHz band added back to the voice: 0 dB adds nothing, 9 dB adds about 1.82
    // times the band.
    const double singerGain = std::pow(10.0, take.speaker.singersFormant / 20) - 1;

    std::array<double, kMaxHarmonics + 1> amplitudes {};
    int harmonics = 0;
    double nasality = 0;
    double phase = 0; // of the fundamental, in cycles
    double jitter = 0, shimmer = 0;
    for (std::size_t n = 0; n < parts.voice.size(); ++n) {
        const double t = static_cast<double>(n) * kDt;
        const PhonePosition at = cursor.at(t);
        const SourceTargets targets = sourcesOf(at);
        // Pitch moves linearly across a phone from its start to its end factor of the speaker's
        // f0.
        const double pitchTarget = at.phone
            ? take.speaker.f0Hz * (at.phone->pitchStart + (at.phone->pitchEnd - at.phone->pitchStart) * at.share)
            : take.speaker.f0Hz;
        // Jitter multiplies the smoothed pitch for the whole period it was drawn in.
        const double f0 = pitch.step(pitchTarget) * shape.pitchFactor(t) * (1 + jitter);
        const double phoneLevel = at.phone ? std::pow(10.0, at.phone->levelDb / 20) : 0;

        // Harmonic amplitudes, formants and noise filters are retuned only every 32 samples to
        // save work; between updates they hold.
        if (n % kCoefficientStep == 0) {
            harmonics = harmonicAmplitudes(v, f0, shape.tilt(t), amplitudes);
            auto target = at.shape ? formantsOf(*at.shape, take.speaker) : startFormants;
            target[1] += shape.f2Offset(t);
            // The phone's nasality or the voice's, whichever is larger, raises F1 by up to 100 Hz
            // and widens its bandwidth up to three times.
            nasality = std::max(v.nasality, at.shape ? at.shape->nasal : 0);
            for (std::size_t f = 0; f < kFormants; ++f) {
                const double hz = formants[f].step(target[f]) + (f == 0 ? 100 * nasality : 0);
                const double bandwidth = kBandwidths[f] * (f == 0 ? 1 + 2 * nasality : 1);
                voiceTract[f].tune(hz, bandwidth);
                breathTract[f].tune(hz, bandwidth);
            }
            nasalVoice.tune(250 * take.speaker.formantScale, 100);
            nasalBreath.tune(250 * take.speaker.formantScale, 100);
            const bool noisyPhone = at.shape && at.shape->noiseHz > 0;
            noiseFilter.tune(noiseHz.step(noisyPhone ? at.shape->noiseHz : 3000),
                noisyPhone ? at.shape->noiseWidthHz : 2000);
        }

        phase += f0 * kDt;
        // A new glottal period draws new jitter and shimmer, which hold until the next one.
        if (phase >= 1) { // a new glottal period: new random deviations
            phase -= std::floor(phase);
            jitter = v.jitter * gauss(random);
            shimmer = v.shimmer * gauss(random);
        }
        // sin(h theta) for every harmonic by the Chebyshev recursion.
        const double theta = 2 * kPi * phase;
        // Uses sin((h+1)θ) = 2 cos θ sin(hθ) − sin((h−1)θ), so the harmonics cost one multiply-add
        // each instead of a sine call.
        const double twoCos = 2 * std::cos(theta);
        double previous = 0, current = std::sin(theta), wave = 0;
        for (int h = 1; h <= harmonics; ++h) {
            wave += amplitudes[static_cast<std::size_t>(h)] * current;
            const double next = twoCos * current - previous;
            previous = current;
            current = next;
        }

        // Voicing is smoothed over 5 ms and scaled by the phone's level in dB.
        const double phonating = phonation.step(targets.voicing) * phoneLevel;
        const double level = shape.level(t);
        const double voiceAmplitude = phonating * v.voicing * level * shape.gate(t) * std::max(0.0, 1 + shimmer);
        const double source = wave * voiceAmplitude;
        // The breath is louder in one half of each glottal cycle, by up to ±50% when voicing is 1.
        const double pulsed = 1 + 0.5 * v.voicing * std::cos(theta);
        const double breathSource = gauss(random) * phonating * level * shape.breathFactor(t) * pulsed;

        double voiceOut = source, breathOut = breathSource;
        for (std::size_t f = 0; f < kFormants; ++f) {
            voiceOut = voiceTract[f].step(voiceOut);
            breathOut = breathTract[f].step(breathOut);
        }
        // Nasality takes up to 60% off the tract output and mixes in a 250 Hz resonance of the raw
        // source.
        voiceOut = voiceOut * (1 - 0.6 * nasality) + 4 * nasality * nasalVoice.step(source);
        breathOut = breathOut * (1 - 0.6 * nasality) + 4 * nasality * nasalBreath.step(breathSource);
        voiceOut += singerGain * singer.step(voiceOut);

        // A hard onset adds a noise burst of at least 0.6 over the first 10 ms.
        const bool stroke = v.onset == Onset::Hard && t < 0.01;
        const double noiseAmplitude = std::max(noise.step(targets.noise), stroke ? 0.6 : 0.0) * phoneLevel;
        // Consonant noise goes through the phone's band-pass; aspiration is broadband noise at
        // 30%.
        const double noiseOut = noiseFilter.step(gauss(random)) * noiseAmplitude
            + 0.3 * gauss(random) * aspiration.step(targets.aspiration) * phoneLevel;
        const bool banded = v.noiseBandLevel > 0 && inAnySpan(v.noiseBandSpans, t);
        // The noise band only sounds within its spans and follows the voice's phonation and level.
        const double bandOut = banded ? bandFilter.step(gauss(random)) * phonating * level : 0;

        parts.voice[n] = voiceOut;
        parts.breath[n] = breathOut;
        parts.noise[n] = noiseOut;
        parts.band[n] = bandOut;
        // These flags and the breath factor tell mixParts which samples to measure each part on.
        parts.voiced[n] = phonating > 0.5 ? 1 : 0;
        parts.breathFactor[n] = shape.breathFactor(t);
        parts.noisy[n] = noiseAmplitude > 0.3 ? 1 : 0;
        parts.banded[n] = banded && phonating > 0.5 ? 1 : 0;
    }
}

// The parts mixed at their levels relative to the voice: the breath at the
// take's breath ratio (RMS), the consonant noises 6 dB below the voice, the
// noise band at its level; then the band limit.
std::vector<double> mixParts(const Take& take, const TakeParts& parts)
{
    // With no voiced sample the reference falls back to 1.
    const double voiceRms = rmsOf(parts.voice, parts.voiced);
    const double reference = voiceRms > 0 ? voiceRms : 1;
    // The breath buffer carries the breath factor; its gain for a factor of 1:
    double factorSum = 0, count = 0;
    for (std::size_t i = 0; i < parts.voiced.size(); ++i)
        if (parts.voiced[i] > 0.5) {
            factorSum += parts.breathFactor[i];
            count += 1;
        }
    const double meanFactor = count > 0 ? factorSum / count : 0;
    const double breathRms = rmsOf(parts.breath, parts.voiced);
    // The breath buffer already varies with the breath factor, so scaling its RMS to the voice RMS
    // times the mean factor makes a factor of 1 equal the voice in RMS.
    const double breathGain = breathRms > 0 && meanFactor > 0 ? reference * meanFactor / breathRms : 0;
    const double noiseRms = rmsOf(parts.noise, parts.noisy);
    // Half the voice RMS is the 6 dB step below the voice.
    const double noiseGain = noiseRms > 0 ? 0.5 * reference / noiseRms : 0;
    const double bandRms = rmsOf(parts.band, parts.banded);
    const double bandGain = bandRms > 0 ? take.voice.noiseBandLevel * reference / bandRms : 0;

    const double limit = take.voice.bandLimitHz;
    // The cutoff is 85% of the band limit; the voice itself is limited by its harmonic count and
    // is not filtered.
    SteepLowPass lowPass(limit > 0 ? 0.85 * limit : 0.45 * kSynthesisRate);
    std::vector<double> mixed(parts.voice.size());
    for (std::size_t i = 0; i < mixed.size(); ++i) {
        const double noises = breathGain * parts.breath[i] + noiseGain * parts.noise[i] + bandGain * parts.band[i];
        // Without a band limit the filter is built but not used.
        mixed[i] = parts.voice[i] + (limit > 0 ? lowPass.step(noises) : noises);
    }
    return mixed;
}

} // namespace

Speaker speakerPreset(SpeakerKind kind)
{
    switch (kind) {
    case SpeakerKind::Man: return {110, 1.0, 0};
    case SpeakerKind::Woman: return {210, 1.17, 0};
    case SpeakerKind::Child: return {300, 1.32, 0};
    case SpeakerKind::Soprano: return {520, 1.2, 4};
    case SpeakerKind::Mezzo: return {400, 1.15, 5};
    case SpeakerKind::Alto: return {330, 1.12, 5};
    case SpeakerKind::Tenor: return {260, 1.03, 9};
    case SpeakerKind::Baryton: return {180, 1.0, 9};
    case SpeakerKind::Basse: return {120, 0.95, 9};
    }
    // Reached only for a value outside the listed kinds.
    return {};
}

std::vector<Phone> speak(std::string_view phonemes, double pitchStart, double pitchEnd)
{
    std::vector<Phone> phones;
    std::size_t pos = 0;
    while (pos < phonemes.size()) {
        // Names are split on single spaces; repeated spaces give empty pieces, which are skipped.
        const std::size_t end = std::min(phonemes.find(' ', pos), phonemes.size());
        if (end > pos) {
            const PhonemeShape& shape = shapeOf(phonemes.substr(pos, end - pos));
            phones.push_back(Phone {shape.name, shape.seconds});
        }
        // At the last name end equals the size, so pos passes it and the loop ends.
        pos = end + 1;
    }
    const double total = phonesSeconds(phones);
    double t = 0;
    for (Phone& p : phones) {
        // The pitch factor is interpolated over time, not phone count: a phone ending halfway
        // through the take ends at the midpoint between pitchStart and pitchEnd.
        p.pitchStart = pitchStart + (pitchEnd - pitchStart) * t / total;
        t += p.seconds;
        p.pitchEnd = pitchStart + (pitchEnd - pitchStart) * t / total;
    }
    return phones;
}

double phonesSeconds(const std::vector<Phone>& phones)
{
    double total = 0;
    for (const Phone& p : phones)
        total += p.seconds;
    return total;
}

std::vector<std::int16_t> synthesize(const Take& take)
{
    const double seconds = phonesSeconds(take.phones);
    // The silences are zeros around the synthesised part and never pass through the filters.
    const auto lead = static_cast<std::size_t>(take.leadingSilence * kSynthesisRate);
    const auto tail = static_cast<std::size_t>(take.trailingSilence * kSynthesisRate);
    const auto voiced = static_cast<std::size_t>(seconds * kSynthesisRate);
    std::vector<std::int16_t> samples(lead + voiced + tail, 0);
    // A take of no phones or zero length is pure silence.
    if (voiced == 0)
        return samples;
    TakeParts parts(voiced);
    synthesizeParts(take, seconds, parts);
    std::vector<double> mixed = mixParts(take, parts);
    // The voice dies away in 30 ms instead of stopping with a click.
    const std::size_t release = std::min(voiced, static_cast<std::size_t>(0.03 * kSynthesisRate));
    // A raised cosine over the last 30 ms: the final sample is multiplied by 0, the one 15 ms
    // earlier by 0.5.
    for (std::size_t i = 0; i < release; ++i)
        mixed[voiced - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / release);
    double peak = 0;
    for (double x : mixed)
        peak = std::max(peak, std::fabs(x));
    // The loudest sample is brought to take.peak of full scale; an all-zero mix stays zero.
    const double scale = peak > 0 ? take.peak * 32767.0 / peak : 0;
    for (std::size_t i = 0; i < voiced; ++i)
        samples[lead + i] = static_cast<std::int16_t>(std::clamp(std::nearbyint(mixed[i] * scale), -32768.0, 32767.0));
    return samples;
}

} // namespace tiravel
