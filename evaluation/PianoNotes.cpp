#include "PianoNotes.h"

#include "audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <system_error>

namespace tiravel {

namespace {

constexpr int kLaThreeKey = 33; // La3, 440 Hz, the 34th key from Do1
constexpr double kLaThreeHz = 440.0;

constexpr const char* kNotes[12] = {"Do", "DoD", "Re", "ReD", "Mi", "Fa", "FaD", "Sol", "SolD", "La", "LaD", "Si"};
constexpr bool kSharp[12] = {false, true, false, true, false, false, true, false, true, false, true, false};

// The hints of the keys, low to high, as the therapist reads them.
constexpr const char* kHints[kPianoKeyCount] = {
    "Do1 65Hz", "Do#1 69Hz", "Ré1 73Hz", "Ré#1 78Hz", "Mi1 82Hz", "Fa1 87Hz", "Fa#1 92Hz", "Sol1 98Hz",
    "Sol#1 103Hz", "La1 110Hz", "La#1 116Hz", "Si1 123Hz",
    "Do2 131Hz", "Do#2 139Hz", "Ré2 147Hz", "Ré#2 156Hz", "Mi2 165Hz", "Fa2 175Hz", "Fa#2 185Hz", "Sol2 196Hz",
    "Sol#2 208Hz", "La2 220Hz", "La#2 233Hz", "Si2 250Hz",
    "Do3 262Hz", "Do#3 277Hz", "Re 3 (295Hz)", "Ré#3 311Hz", "Mi 3 (330Hz)", "Fa 3 (350Hz)", "Fa#3 370Hz",
    "Sol 3 (392Hz)", "Sol#3 415Hz", "La 3 (440Hz)", "La#3 466Hz", "Si3 500Hz",
    "Do4 524Hz", "Do#4 554Hz", "Ré4 588Hz", "Ré#4 622Hz", "Mi4 660Hz", "Fa4 698Hz", "Fa#4 740Hz", "Sol4 784Hz",
    "Sol#4 830Hz", "La4 880Hz", "La#4 932Hz", "Si4 988Hz",
    "Do5 1048Hz"};

// The note's length and its shape.
constexpr double kNoteSeconds = 2.5;
constexpr double kDecaySeconds = 2.0;   // time constant of the fundamental
constexpr double kHammerSeconds = 0.004; // rise of the attack
constexpr int kPartials = 12;
// String stiffness: partial k lies at k f sqrt(1 + B k^2).
constexpr double kInharmonicity = 0.0003;
// The two strings of a key are tuned a fraction of a hertz apart, which
// gives the slow beating of a real note.
constexpr double kDetuneRatio = 1.0006;
constexpr double kPeak = 24000.0;

std::array<PianoKey, kPianoKeyCount> makeKeys()
{
    std::array<PianoKey, kPianoKeyCount> keys {};
    for (int k = 0; k < kPianoKeyCount; ++k) {
        const int note = k % 12;
        keys[static_cast<std::size_t>(k)] = PianoKey {kNotes[note], k / 12 + 1, kHints[k], kSharp[note],
            kLaThreeHz * std::pow(2.0, (k - kLaThreeKey) / 12.0)};
    }
    return keys;
}

// A small deterministic noise for the hammer's thump.
double hammerNoise(std::uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
}

} // namespace

std::string PianoKey::fileName() const
{
    return std::string("Piano") + note + std::to_string(octave) + ".WAV";
}

const std::array<PianoKey, kPianoKeyCount>& pianoKeys()
{
    static const std::array<PianoKey, kPianoKeyCount> keys = makeKeys();
    return keys;
}

int pianoKeyOfLetter(char letter)
{
    constexpr int kDoThree = 24;
    switch (letter) {
    case 'H': case 'h': return kDoThree;
    case 'J': case 'j': return kDoThree + 2;
    case 'K': case 'k': return kDoThree + 4;
    case 'L': case 'l': return kDoThree + 5;
    case 'M': case 'm': return kDoThree + 7;
    default: return -1;
    }
}

std::vector<std::int16_t> synthesizePianoNote(double hz, std::uint32_t sampleRate)
{
    const auto count = static_cast<std::size_t>(kNoteSeconds * sampleRate);
    std::vector<double> wave(count, 0.0);
    const double nyquist = sampleRate / 2.0;
    for (int k = 1; k <= kPartials; ++k) {
        const double partialHz = k * hz * std::sqrt(1.0 + kInharmonicity * k * k);
        if (partialHz * kDetuneRatio >= nyquist * 0.9)
            break;
        // A hammer struck near the string's end: the upper partials are
        // weaker, and the low ones of a low note are weaker than its second.
        const double amplitude = 1.0 / std::pow(k, 1.1) * (hz < 150 && k == 1 ? 0.7 : 1.0);
        const double tau = kDecaySeconds / (1.0 + 0.35 * (k - 1)) * std::clamp(220.0 / hz, 0.5, 1.5);
        const double w1 = 2.0 * std::numbers::pi * partialHz / sampleRate;
        const double w2 = w1 * kDetuneRatio;
        for (std::size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            const double envelope = std::exp(-t / tau);
            wave[i] += amplitude * envelope * 0.5 * (std::sin(w1 * i) + std::sin(w2 * i + 0.3 * k));
        }
    }
    std::uint32_t seed = static_cast<std::uint32_t>(hz * 1000);
    const auto thump = static_cast<std::size_t>(0.03 * sampleRate);
    double smoothed = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double rise = std::min(1.0, t / kHammerSeconds);
        double sample = wave[i] * rise;
        if (i < thump) {
            smoothed += 0.2 * (hammerNoise(seed) - smoothed);
            sample += 0.15 * smoothed * std::exp(-t / 0.008);
        }
        wave[i] = sample;
    }
    // A short fade at the end so that the note stops without a click.
    const auto fade = static_cast<std::size_t>(0.05 * sampleRate);
    for (std::size_t i = 0; i < fade; ++i)
        wave[count - 1 - i] *= static_cast<double>(i) / fade;
    double peak = 0;
    for (double v : wave)
        peak = std::max(peak, std::abs(v));
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(wave[i] / peak * kPeak));
    return samples;
}

bool writePianoNotes(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    bool written = true;
    for (const PianoKey& key : pianoKeys()) {
        const std::filesystem::path path = std::filesystem::path(folder) / key.fileName();
        written = writeWav16Mono(path.string(), synthesizePianoNote(key.hz), 22050) && written;
    }
    return written;
}

} // namespace tiravel
