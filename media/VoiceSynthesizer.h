#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tiravel {

// A parametric voice synthesizer: a harmonic glottal source with a pitch
// contour, jitter, shimmer, tremor, vibrato, amplitude modulation
// (subharmonics), voice breaks and an onset type, breath noise, and a
// vocal tract of five formant resonators shaped for the French vowels and
// simple consonants. Every reference sound of the media library and every
// voice of the demonstration material is made by it from a short
// description. The model and its sources are described in
// docs/voice-synthesizer.md.

inline constexpr std::int32_t kSynthesisRate = 22050;

// The speakers of the library: their usual pitch and the length of their
// vocal tract.
enum class SpeakerKind { Man, Woman, Child, Soprano, Mezzo, Alto, Tenor, Baryton, Basse };

struct Speaker {
    double f0Hz = 110;         // usual pitch
    double formantScale = 1.0; // formant frequencies relative to a man's
    double singersFormant = 0; // dB added around 3 kHz (trained voices)
};

Speaker speakerPreset(SpeakerKind kind);

// One sound of an utterance: a phoneme (see below) held for a
// time, its pitch at its start and end relative to the speaker's usual
// pitch, and its level relative to the utterance, in dB.
struct Phone {
    std::string phoneme;
    double seconds = 0.1;
    double pitchStart = 1.0;
    double pitchEnd = 1.0;
    double levelDb = 0.0;
};

// The phonemes the synthesizer speaks: "a" "e" "é" "è" "i" "o" "ò" "ou" "u"
// "eu" "an" "on" "in" (vowels), "f" "s" "ch" "v" "z" "j" (constrictives),
// "p" "t" "k" "b" "d" "g" (occlusives), "m" "n" "gn" (nasals), "l" "r" "w",
// and "_" (a pause).

// Phones from a phoneme text ("b on j ou r"), each at its class's usual
// length, the pitch falling linearly from pitchStart to pitchEnd over the
// utterance; "_" is a pause of 0.25 s. Unknown phonemes throw
// std::invalid_argument.
std::vector<Phone> speak(std::string_view phonemes, double pitchStart = 1.1, double pitchEnd = 0.85);

// A stretch of the take, in seconds from the start of the voice (the
// leading silence not counted). An empty span (to <= from) is the whole take.
struct Span {
    double from = 0;
    double to = 0;
};

enum class Onset {
    Soft,    // the voice rises over 80 ms
    Hard,    // a glottal stroke: the voice is there within 4 ms
    Breathy, // breath for 150 ms before the voice, which rises slowly
};

// What makes a voice healthy or altered. Relative deviations are standard
// deviations (0.01 = 1 %).
struct VoiceQuality {
    double jitter = 0.003;                                 // random F0 deviation drawn each period
    double shimmer = 0.02;                                 // random amplitude deviation drawn each period
    double breath = 0.01;                                  // breath noise, relative to the voice's RMS, at the start
    double breathEnd = -1;                                 // at the end (< 0: as at the start)
    double tilt = 0;                                       // extra fall of the harmonics, dB per octave, at the start
    double tiltEnd = -1;                                   // at the end (< 0: as at the start)
    int maxHarmonics = 0;                                  // harmonics kept (0: all below 5 kHz)
    double bandLimitHz = 0;                                // nothing at all above it, voice nor noise (0: none)
    double voicing = 1.0;                                  // 0 a whisper: only breath through the vocal tract
    double vibratoHz = 0, vibratoDepth = 0;                // regular pitch oscillation
    double tremorHz = 0, tremorPitch = 0, tremorLevel = 0; // slow pitch and level oscillation
    double wander = 0;                                     // slow random pitch deviation
    Span wanderSpan;
    double levelWander = 0;  // slow random level deviation (relative)
    double modulationHz = 0; // amplitude modulation: lines every modulationHz around each harmonic
    double modulationDepth = 0;
    std::vector<Span> modulationSpans; // when (none: the whole take)
    std::vector<Span> breaks;          // the voice stops (spasm, break)
    Onset onset = Onset::Soft;
    double levelDeclineDb = 0; // level lost from start to end of the voice
    double nasality = 0;       // 0..1: a nasal resonance near 250 Hz, weaker F1
    // One band of harmonics boosted (gain > 0) or cut (gain < 0).
    double bandCenterHz = 0, bandWidthHz = 0, bandGainDb = 0;
    // A band of noise added to the voice (erratic traces, hoarseness).
    double noiseBandHz = 0, noiseBandWidthHz = 0, noiseBandLevel = 0;
    std::vector<Span> noiseBandSpans; // when (none: the whole take)
    // The second formant wanders at random by this many hertz in the span.
    double f2Wander = 0;
    Span f2WanderSpan;
};

// A recording to synthesize: who speaks, what, and how.
struct Take {
    Speaker speaker;
    std::vector<Phone> phones;
    VoiceQuality voice;
    double peak = 0.7;           // peak amplitude, relative to full scale
    double leadingSilence = 0.2; // seconds
    double trailingSilence = 0.2;
    std::uint32_t seed = 1; // the noise and the random deviations
};

// The take as 16-bit samples at kSynthesisRate.
std::vector<std::int16_t> synthesize(const Take& take);

// The total length of a take's phones, in seconds.
double phonesSeconds(const std::vector<Phone>& phones);

} // namespace tiravel
