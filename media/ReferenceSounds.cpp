#include "ReferenceSounds.h"

#include "SoundLibrary.h"
#include "VoiceSynthesizer.h"
#include "audio/WavWriter.h"
#include "evaluation/PianoNotes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <random>

namespace tiravel {

namespace {

using Samples = std::vector<std::int16_t>;
constexpr double kPi = std::numbers::pi;
constexpr double kRate = kSynthesisRate;

// --- Helpers of the descriptions ---------------------------------------------

Take voiceOf(SpeakerKind kind, std::vector<Phone> phones, std::uint32_t seed = 1)
{
    Take take;
    take.speaker = speakerPreset(kind);
    take.phones = std::move(phones);
    take.seed = seed;
    return take;
}

// One vowel held for a time, its pitch going from start to end.
std::vector<Phone> held(const char* vowel, double seconds, double pitchStart = 1.0, double pitchEnd = 1.0)
{
    return {Phone {vowel, seconds, pitchStart, pitchEnd}};
}

// Items said one after the other with a pause between them: "a v a", "a z a".
std::vector<Phone> items(std::initializer_list<const char*> texts, double stretch = 1.6)
{
    std::vector<Phone> phones;
    for (const char* text : texts) {
        for (Phone p : speak(text, 1.1, 0.9)) {
            p.seconds *= stretch;
            phones.push_back(p);
        }
        phones.push_back(Phone {"_", 0.35});
    }
    phones.pop_back();
    return phones;
}

// The phrases of a sentence, each with its own pitch line, joined by pauses.
std::vector<Phone> sentence(std::initializer_list<std::pair<const char*, std::pair<double, double>>> phrases,
    double stretch = 1.0)
{
    std::vector<Phone> phones;
    for (const auto& [text, pitch] : phrases) {
        for (Phone p : speak(text, pitch.first, pitch.second)) {
            p.seconds *= stretch;
            phones.push_back(p);
        }
        phones.push_back(Phone {"_", 0.22 * stretch});
    }
    phones.pop_back();
    return phones;
}

// "Maître Corbeau, sur un arbre perché, tenait en son bec un fromage."
std::vector<Phone> maitreCorbeau(double stretch = 1.0, double range = 1.0)
{
    const auto p = [range](double a, double b) { return std::make_pair(1 + (a - 1) * range, 1 + (b - 1) * range); };
    return sentence({{"m è t r e k ò r b o", p(1.05, 1.2)}, {"s u r in n a r b r e p è r ch é", p(1.1, 1.25)},
                        {"t e n è an s on b è k in f r ò m a j", p(1.15, 0.8)}},
        stretch);
}

// "Le petit chat boit du lait."
std::vector<Phone> petitChat()
{
    return sentence({{"l e p e t i ch a", {1.05, 1.2}}, {"b w a d u l è", {1.15, 0.8}}});
}

Samples take(const Take& t)
{
    return synthesize(t);
}

// --- Sounds that are not voices ------------------------------------------------

// A note of harmonics amplitude(h) / h with a vibrato, rising in 30 ms and
// dying in 60 ms, added at `at` seconds into wave.
void addNote(std::vector<double>& wave, double at, double seconds, double hz, double vibrato,
    const std::function<double(int)>& amplitude)
{
    const auto first = static_cast<std::size_t>(at * kRate);
    const auto count = static_cast<std::size_t>(seconds * kRate);
    if (wave.size() < first + count)
        wave.resize(first + count, 0.0);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = i / kRate;
        phase += hz * (1 + vibrato * std::sin(2 * kPi * 5.8 * t)) / kRate;
        const double envelope = std::min({1.0, t / 0.03, (seconds - t) / 0.06});
        double value = 0;
        for (int h = 1; h * hz < 0.45 * kRate && h <= 40; ++h)
            value += amplitude(h) * std::sin(2 * kPi * h * phase);
        wave[first + i] += envelope * value;
    }
}

Samples toSamples(std::vector<double> wave, double peakShare = 0.7, double leadSeconds = 0.2)
{
    double peak = 0;
    for (double v : wave)
        peak = std::max(peak, std::fabs(v));
    const auto lead = static_cast<std::size_t>(leadSeconds * kRate);
    Samples samples(lead + wave.size() + lead, 0);
    for (std::size_t i = 0; i < wave.size(); ++i)
        samples[lead + i]
            = static_cast<std::int16_t>(std::nearbyint(peak > 0 ? wave[i] / peak * peakShare * 32767 : 0));
    return samples;
}

// A bowed string: every harmonic, the body's resonance near 3 kHz, a
// vibrato of 0.6 %.
Samples violin()
{
    std::vector<double> wave;
    const double notes[] = {392.0, 440.0, 493.9, 587.3, 493.9, 392.0};
    for (std::size_t n = 0; n < std::size(notes); ++n)
        addNote(wave, 0.6 * n, 0.6, notes[n], 0.006, [&](int h) {
            const double hz = h * notes[n];
            return (1.0 + 1.5 * std::exp(-std::pow((hz - 3000) / 800, 2))) / h;
        });
    return toSamples(wave);
}

// A pan flute: a strong fundamental, weak second and third harmonics, and
// the breath of the player around the note.
Samples panFlute()
{
    std::vector<double> wave;
    const double notes[] = {587.3, 659.3, 784.0, 880.0, 784.0};
    for (std::size_t n = 0; n < std::size(notes); ++n)
        addNote(wave, 0.55 * n, 0.55, notes[n], 0.004, [](int h) {
            return h == 1 ? 1.0 : h == 2 ? 0.12 : h == 3 ? 0.06 : 0.0;
        });
    std::mt19937 random(7);
    std::normal_distribution<double> gauss(0, 1);
    double low = 0, band = 0; // a state-variable filter around 1.5 kHz
    for (double& v : wave) {
        const double x = gauss(random);
        low += 0.4 * band;
        band += 0.4 * (x - low - 0.6 * band);
        v += 0.06 * band;
    }
    return toSamples(wave);
}

// The pure tone "la": 440 Hz, nothing else.
Samples pureTone()
{
    std::vector<double> wave;
    addNote(wave, 0, 3.0, 440.0, 0, [](int h) { return h == 1 ? 1.0 : 0.0; });
    return toSamples(wave);
}

// Do, mi, sol, do on the piano of the landmark tool.
Samples piano()
{
    std::vector<double> wave;
    const double notes[] = {261.6, 329.6, 392.0, 523.3};
    for (std::size_t n = 0; n < std::size(notes); ++n) {
        const Samples note = synthesizePianoNote(notes[n]);
        const auto first = static_cast<std::size_t>(0.7 * n * kRate);
        wave.resize(std::max(wave.size(), first + note.size()), 0.0);
        for (std::size_t i = 0; i < note.size(); ++i)
            wave[first + i] += note[i];
    }
    return toSamples(wave);
}

// Three clicks: a millisecond of sound each, half a second apart.
Samples clicks()
{
    std::vector<double> wave(static_cast<std::size_t>(2.0 * kRate), 0.0);
    for (double at : {0.3, 0.8, 1.3}) {
        const auto first = static_cast<std::size_t>(at * kRate);
        for (std::size_t i = 0; i < 22; ++i)
            wave[first + i] = (i % 2 == 0 ? 1.0 : -0.8) * std::exp(-static_cast<double>(i) / 6);
    }
    return toSamples(wave, 0.8);
}

// A tone sweeping from 50 Hz to 5000 Hz in 3 s at a constant rate.
Samples chirp()
{
    std::vector<double> wave(static_cast<std::size_t>(3.0 * kRate));
    const double rate = (5000.0 - 50.0) / 3.0;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const double t = i / kRate;
        wave[i] = std::sin(2 * kPi * (50 * t + rate * t * t / 2)) * std::min({1.0, t / 0.02, (3.0 - t) / 0.02});
    }
    return toSamples(wave);
}

// A whistled tune: nearly pure tones between 1.2 and 2 kHz with the breath
// of the lips.
Samples whistle()
{
    std::vector<double> wave;
    const double notes[] = {1318.5, 1568.0, 1760.0, 1568.0, 1975.5, 1318.5};
    for (std::size_t n = 0; n < std::size(notes); ++n)
        addNote(wave, 0.4 * n, 0.4, notes[n], 0.01, [](int h) { return h == 1 ? 1.0 : h == 2 ? 0.03 : 0.0; });
    std::mt19937 random(11);
    std::normal_distribution<double> gauss(0, 1);
    for (double& v : wave)
        v += 0.02 * gauss(random);
    return toSamples(wave);
}

// Paper crumpled in the hand: short crackles of noise at random times and
// random pitches, denser in the middle.
Samples crumpledPaper()
{
    std::vector<double> wave(static_cast<std::size_t>(3.0 * kRate), 0.0);
    std::mt19937 random(13);
    std::uniform_real_distribution<double> uniform(0, 1);
    std::normal_distribution<double> gauss(0, 1);
    for (int k = 0; k < 140; ++k) {
        const double at = 3.0 * (0.5 + 0.35 * (uniform(random) + uniform(random) - 1));
        const auto first = static_cast<std::size_t>(at * kRate);
        const auto length = static_cast<std::size_t>((0.002 + 0.008 * uniform(random)) * kRate);
        const double gain = 0.3 + uniform(random);
        const double smoothing = 0.2 + 0.8 * uniform(random); // lower: a duller crackle
        double state = 0;
        for (std::size_t i = 0; i < length && first + i < wave.size(); ++i) {
            state += smoothing * (gauss(random) - state);
            wave[first + i] += gain * state * std::exp(-static_cast<double>(i) / (0.3 * length));
        }
    }
    return toSamples(wave, 0.8);
}

// White noise: the same power at every frequency, for 3 s.
Samples whiteNoise()
{
    std::vector<double> wave(static_cast<std::size_t>(3.0 * kRate));
    std::mt19937 random(17);
    std::uniform_real_distribution<double> uniform(-1, 1);
    for (double& v : wave)
        v = uniform(random);
    return toSamples(wave, 0.5);
}

// --- The voices ---------------------------------------------------------------

Samples sustainedA(SpeakerKind kind)
{
    return take(voiceOf(kind, held("a", 3.0)));
}

Samples loudA(SpeakerKind kind)
{
    Take t = voiceOf(kind, held("a", 2.5, 1.15, 1.12));
    t.voice.tilt = -3; // a louder voice is richer in harmonics
    t.peak = 0.9;
    return take(t);
}

// The pitch from the low end of the range to the top and back.
Samples siren(SpeakerKind kind)
{
    return take(voiceOf(kind, {Phone {"ou", 2.2, 0.8, 3.0}, Phone {"ou", 2.2, 3.0, 0.8}}));
}

// "Ohé !" called across a room: high, loud and long.
Samples calling(SpeakerKind kind)
{
    Take t = voiceOf(kind, {Phone {"o", 0.35, 1.5, 1.8}, Phone {"é", 0.9, 1.8, 1.4}});
    t.voice.tilt = -4;
    t.peak = 0.9;
    return take(t);
}

Samples readSentence(SpeakerKind kind)
{
    return take(voiceOf(kind, maitreCorbeau()));
}

// The same sentence declaimed: slower, louder, with a wider melody.
Samples declaimed(SpeakerKind kind)
{
    Take t = voiceOf(kind, maitreCorbeau(1.35, 2.2));
    t.voice.tilt = -3;
    t.voice.vibratoHz = 5;
    t.voice.vibratoDepth = 0.01;
    t.peak = 0.9;
    return take(t);
}

// Do mi sol do sol mi do on [a], with the vibrato and the singer's formant of
// a trained voice.
Samples vocalise(SpeakerKind kind)
{
    std::vector<Phone> phones;
    for (double step : {1.0, 1.26, 1.5, 2.0, 1.5, 1.26, 1.0})
        phones.push_back(Phone {"a", 0.5, step, step});
    phones.back().seconds = 1.0;
    Take t = voiceOf(kind, phones);
    t.voice.vibratoHz = 5.5;
    t.voice.vibratoDepth = 0.025;
    t.voice.tilt = -2;
    return take(t);
}

Samples vowels(SpeakerKind kind)
{
    std::vector<Phone> phones;
    for (const char* v : {"a", "é", "è", "i", "o", "ò", "ou", "u", "eu"}) {
        phones.push_back(Phone {v, 0.5, 1.05, 0.95});
        phones.push_back(Phone {"_", 0.2});
    }
    phones.pop_back();
    return take(voiceOf(kind, phones));
}

Samples oralNasal()
{
    std::vector<Phone> phones;
    for (const char* v : {"a", "an", "o", "on", "è", "in"}) {
        phones.push_back(Phone {v, 0.5, 1.05, 0.95});
        phones.push_back(Phone {"_", 0.2});
    }
    phones.pop_back();
    return take(voiceOf(SpeakerKind::Woman, phones));
}

Samples consonants(std::initializer_list<const char*> texts)
{
    return take(voiceOf(SpeakerKind::Man, items(texts)));
}

Samples bonjour(SpeakerKind kind)
{
    return take(voiceOf(kind, sentence({{"b on j ou r", {1.2, 0.9}}}, 1.4)));
}

Samples speechSentence(SpeakerKind kind)
{
    return take(voiceOf(kind, petitChat()));
}

// The woman's [a] at a level: 20 dB between each, 100 dB near full scale.
Samples levelA(double dB)
{
    Take t = voiceOf(SpeakerKind::Woman, held("a", 2.0));
    t.peak = 0.9 * std::pow(10.0, (dB - 100) / 20);
    return take(t);
}

// A cough: a burst, then a rough [a] of air dying away; twice.
Samples cough()
{
    Take t = voiceOf(SpeakerKind::Man,
        {Phone {"k", 0.06}, Phone {"a", 0.3, 1.3, 0.9}, Phone {"_", 0.5}, Phone {"k", 0.06},
            Phone {"a", 0.25, 1.2, 0.9}});
    t.voice.voicing = 0.3;
    t.voice.breath = 3.0;
    t.voice.jitter = 0.05;
    t.voice.onset = Onset::Hard;
    return take(t);
}

// A long breath out through the open mouth: air only.
Samples breathOut()
{
    Take t = voiceOf(SpeakerKind::Man, held("ò", 2.5));
    t.voice.voicing = 0;
    t.voice.breath = 1;
    t.voice.levelWander = 0.3;
    return take(t);
}

// --- Altered and pathological voices -------------------------------------------
// Each description realises the comment lines of its button.

// Very short, much breath (aperiodic traces), a short and difficult voicing.
Samples manBreathy()
{
    Take t = voiceOf(SpeakerKind::Man, held("a", 1.3, 1.0, 0.9));
    t.voice.breath = 0.9;
    t.voice.tilt = 6;
    t.voice.jitter = 0.015;
    t.voice.shimmer = 0.08;
    t.voice.onset = Onset::Breathy;
    t.voice.breaks = {{0.55, 0.68}};
    return take(t);
}

// Hoarse attack, pitch instability, nasal resonance.
Samples unstableNasal()
{
    Take t = voiceOf(SpeakerKind::Woman, held("a", 3.0));
    t.voice.nasality = 0.8;
    t.voice.jitter = 0.012;
    t.voice.wander = 0.05;
    t.voice.onset = Onset::Hard;
    t.voice.noiseBandHz = 1800;
    t.voice.noiseBandWidthHz = 3000;
    t.voice.noiseBandLevel = 0.6;
    t.voice.noiseBandSpans = {{0.0, 0.4}};
    t.voice.modulationHz = 60;
    t.voice.modulationDepth = 0.5;
    t.voice.modulationSpans = {{0.0, 0.4}};
    return take(t);
}

// A rather hard attack and a steady pitch; the level falls slowly and the
// timbre loses its harmonics.
Samples manPoor()
{
    Take t = voiceOf(SpeakerKind::Man, held("a", 3.5));
    t.voice.onset = Onset::Hard;
    t.voice.jitter = 0.002;
    t.voice.levelDeclineDb = 14;
    t.voice.tilt = 6;
    t.voice.tiltEnd = 14;
    return take(t);
}

// Hard attack, marked pitch instability, a spectrum degrading with time.
Samples hardAttack()
{
    Take t = voiceOf(SpeakerKind::Woman, held("a", 3.5));
    t.voice.onset = Onset::Hard;
    t.voice.jitter = 0.02;
    t.voice.wander = 0.06;
    t.voice.tiltEnd = 12;
    t.voice.breathEnd = 0.25;
    return take(t);
}

// Pitch and level instability, a light spectral degradation.
Samples womanPoor()
{
    Take t = voiceOf(SpeakerKind::Woman, held("a", 3.0));
    t.voice.jitter = 0.012;
    t.voice.shimmer = 0.1;
    t.voice.tremorHz = 4.5;
    t.voice.tremorPitch = 0.02;
    t.voice.tremorLevel = 0.25;
    t.voice.tilt = 3;
    t.voice.tiltEnd = 7;
    return take(t);
}

// A hard attack, hardly any energy on harmonics 3 to 5, an intermittent
// amplitude modulation (hoarseness), a low pitch.
Samples womanBreathy()
{
    Take t = voiceOf(SpeakerKind::Woman, held("a", 3.0, 0.72, 0.7));
    t.voice.onset = Onset::Hard;
    t.voice.bandCenterHz = 600; // harmonics 3..5 of 150 Hz
    t.voice.bandWidthHz = 180;
    t.voice.bandGainDb = -30;
    t.voice.breath = 0.25;
    t.voice.modulationHz = 75;
    t.voice.modulationDepth = 0.7;
    t.voice.modulationSpans = {{0.5, 0.9}, {1.5, 1.9}, {2.4, 2.7}};
    return take(t);
}

// Hypophonia: the energy on the fundamental, a very poor timbre, softly.
Samples hypophonia()
{
    Take t = voiceOf(SpeakerKind::Woman, held("ou", 3.0));
    t.voice.tilt = 22;
    t.voice.maxHarmonics = 4;
    t.peak = 0.25;
    return take(t);
}

// Parkinson's disease: pitch and level tremor, a degraded spectrum with
// noise around 1000 Hz, erratic traces.
Samples parkinson()
{
    Take t = voiceOf(SpeakerKind::Man, held("a", 3.5, 1.1, 1.05));
    t.voice.tremorHz = 5;
    t.voice.tremorPitch = 0.03;
    t.voice.tremorLevel = 0.3;
    t.voice.jitter = 0.015;
    t.voice.shimmer = 0.08;
    t.voice.tilt = 5;
    t.voice.noiseBandHz = 1000;
    t.voice.noiseBandWidthHz = 500;
    t.voice.noiseBandLevel = 0.35;
    t.voice.modulationHz = 55;
    t.voice.modulationDepth = 0.5;
    t.voice.modulationSpans = {{0.9, 1.1}, {2.2, 2.35}, {3.0, 3.1}};
    return take(t);
}

// An attack wavering in pitch, then pitch and level unstable, a degraded
// spectrum; pressed after the attack.
Samples womanUnstable()
{
    Take t = voiceOf(SpeakerKind::Woman, {Phone {"a", 0.5, 0.9, 1.1}, Phone {"a", 2.8, 1.15, 1.15}});
    t.voice.wander = 0.04;
    t.voice.jitter = 0.015;
    t.voice.shimmer = 0.1;
    t.voice.levelWander = 0.2;
    t.voice.tilt = 8;
    t.voice.breath = 0.2;
    return take(t);
}

// Marked pitch instability in the first 2 s, little energy in the higher
// harmonics, a short phonation.
Samples unstablePitch()
{
    Take t = voiceOf(SpeakerKind::Woman, held("a", 2.6));
    t.voice.wander = 0.12;
    t.voice.wanderSpan = {0.0, 2.0};
    t.voice.tilt = 12;
    return take(t);
}

// Marked level instability, over short and longer times.
Samples unstableIntensity()
{
    Take t = voiceOf(SpeakerKind::Man, held("a", 3.5));
    t.voice.shimmer = 0.15;
    t.voice.tremorHz = 1.5;
    t.voice.tremorLevel = 0.45;
    t.voice.levelWander = 0.35;
    return take(t);
}

// A pressed voice rich in harmonics, unstable in pitch and level, with
// erratic traces between the harmonics at 3.0 s.
Samples pressedWoman()
{
    Take t = voiceOf(SpeakerKind::Woman, held("a", 4.0, 1.1, 1.1));
    t.voice.tilt = -4;
    t.voice.jitter = 0.012;
    t.voice.shimmer = 0.08;
    t.voice.tremorHz = 4;
    t.voice.tremorPitch = 0.02;
    t.voice.tremorLevel = 0.15;
    t.voice.modulationHz = 80;
    t.voice.modulationDepth = 0.8;
    t.voice.modulationSpans = {{2.8, 3.2}};
    t.voice.noiseBandHz = 2000;
    t.voice.noiseBandWidthHz = 3000;
    t.voice.noiseBandLevel = 0.5;
    t.voice.noiseBandSpans = {{2.85, 3.15}};
    return take(t);
}

// Severe spasmodic dysphonia: the folds are held so tight that they do not
// vibrate; only the formants of the whispered sentence remain.
Samples severeSpasmodic()
{
    Take t = voiceOf(SpeakerKind::Man, maitreCorbeau(1.2));
    t.voice.voicing = 0;
    t.voice.breath = 1;
    t.voice.onset = Onset::Hard;
    return take(t);
}

// The voice stopped by the clamping of the folds, again and again.
Samples spasmodic()
{
    Take t = voiceOf(SpeakerKind::Woman, maitreCorbeau(1.2));
    t.voice.jitter = 0.01;
    t.voice.breaks = {{0.35, 0.5}, {0.9, 1.1}, {1.6, 1.72}, {2.3, 2.5}, {3.0, 3.15}, {3.6, 3.8}};
    return take(t);
}

// A pressed, hoarse, monotonous sentence: energy on harmonics 2 and 3,
// little melody, erratic traces over the whole spectrum.
Samples pressedMonotonous()
{
    std::vector<Phone> phones = maitreCorbeau(1.1, 0.15);
    Take t = voiceOf(SpeakerKind::Woman, phones);
    t.voice.bandCenterHz = 2.5 * t.speaker.f0Hz;
    t.voice.bandWidthHz = 200;
    t.voice.bandGainDb = 14;
    t.voice.tilt = 6;
    t.voice.jitter = 0.02;
    t.voice.noiseBandHz = 2500;
    t.voice.noiseBandWidthHz = 4000;
    t.voice.noiseBandLevel = 0.4;
    t.voice.modulationHz = 70;
    t.voice.modulationDepth = 0.6;
    t.voice.modulationSpans = {{0.6, 0.8}, {1.7, 1.9}, {2.9, 3.1}};
    return take(t);
}

// A voice prosthesis after laryngectomy: harmonics up to 1500 Hz and
// nothing at all above.
Samples laryngectomy()
{
    Take t = voiceOf(SpeakerKind::Man, held("a", 3.0, 0.85, 0.8));
    t.voice.bandLimitHz = 1500;
    t.voice.jitter = 0.02;
    t.voice.shimmer = 0.1;
    t.voice.breath = 0.15;
    return take(t);
}

// An oesophageal voice: short bursts of low, irregular sound with hardly a
// fundamental or harmonics, the energy in the F1 zone.
Samples oesophageal()
{
    Take t = voiceOf(SpeakerKind::Man,
        {Phone {"a", 0.45, 0.6, 0.55}, Phone {"_", 0.4}, Phone {"a", 0.35, 0.6, 0.5}, Phone {"_", 0.4},
            Phone {"a", 0.4, 0.6, 0.55}});
    t.voice.jitter = 0.08;
    t.voice.shimmer = 0.25;
    t.voice.breath = 0.6;
    t.voice.bandCenterHz = 700;
    t.voice.bandWidthHz = 250;
    t.voice.bandGainDb = 18;
    t.voice.tilt = 8;
    t.voice.onset = Onset::Hard;
    return take(t);
}

// Dystonia: large pitch jumps and harmonics cut by the spasms.
Samples dystonia()
{
    Take t = voiceOf(SpeakerKind::Woman,
        {Phone {"a", 0.6, 1.0, 1.25}, Phone {"a", 0.5, 0.85, 1.1}, Phone {"a", 0.6, 1.3, 0.9},
            Phone {"a", 0.7, 1.0, 1.2}});
    t.voice.wander = 0.08;
    t.voice.jitter = 0.015;
    t.voice.breaks = {{0.55, 0.7}, {1.25, 1.35}, {1.8, 1.95}};
    return take(t);
}

// A biphonic voice: a 50 Hz vibration (lines every 50 Hz between the
// harmonics) that stops at 2.5 s, and F2 wandering between 1 and 2 s.
Samples biphonic()
{
    Take t = voiceOf(SpeakerKind::Woman, held("a", 4.0, 0.95, 0.95));
    t.voice.modulationHz = 50;
    t.voice.modulationDepth = 0.8;
    t.voice.modulationSpans = {{0.0, 2.5}};
    t.voice.f2Wander = 250;
    t.voice.f2WanderSpan = {1.0, 2.0};
    return take(t);
}

// Recurrent nerve paralysis: a short phonation, much noise, two harmonics.
Samples recurrentParalysis()
{
    Take t = voiceOf(SpeakerKind::Woman, held("a", 1.6, 1.0, 0.95));
    t.voice.maxHarmonics = 2;
    t.voice.breath = 0.8;
    t.voice.jitter = 0.02;
    t.voice.shimmer = 0.1;
    return take(t);
}

using Maker = std::function<Samples()>;

const std::map<std::string, Maker>& makers()
{
    using K = SpeakerKind;
    static const std::map<std::string, Maker> table {
        {"a_homme.WAV", [] { return sustainedA(K::Man); }},
        {"a_femme.WAV", [] { return sustainedA(K::Woman); }},
        {"a_enfant.WAV", [] { return sustainedA(K::Child); }},
        {"maitrecorbeau_homme.WAV", [] { return readSentence(K::Man); }},
        {"maitrecorbeau_femme.WAV", [] { return readSentence(K::Woman); }},
        {"maitrecorbeau_enfant.WAV", [] { return readSentence(K::Child); }},
        {"sirene_homme.WAV", [] { return siren(K::Man); }},
        {"sirene_femme.WAV", [] { return siren(K::Woman); }},
        {"sirene_enfant.WAV", [] { return siren(K::Child); }},
        {"appel_homme.WAV", [] { return calling(K::Man); }},
        {"appel_femme.WAV", [] { return calling(K::Woman); }},
        {"appel_enfant.WAV", [] { return calling(K::Child); }},
        {"afort_homme.WAV", [] { return loudA(K::Man); }},
        {"afort_femme.WAV", [] { return loudA(K::Woman); }},
        {"afort_enfant.WAV", [] { return loudA(K::Child); }},
        {"declame_homme.WAV", [] { return declaimed(K::Man); }},
        {"declame_femme.WAV", [] { return declaimed(K::Woman); }},
        {"declame_enfant.WAV", [] { return declaimed(K::Child); }},
        {"vocaliseSoprano.WAV", [] { return vocalise(K::Soprano); }},
        {"vocaliseMezzo.WAV", [] { return vocalise(K::Mezzo); }},
        {"vocaliseTenor.WAV", [] { return vocalise(K::Tenor); }},
        {"vocaliseBaryton.WAV", [] { return vocalise(K::Baryton); }},
        {"vocaliseBasse.WAV", [] { return vocalise(K::Basse); }},
        {"vocaliseAlto.WAV", [] { return vocalise(K::Alto); }},
        {"voyelles_femme.WAV", [] { return vowels(K::Woman); }},
        {"voyelles_enfant.WAV", [] { return vowels(K::Child); }},
        {"voyelles_homme.WAV", [] { return vowels(K::Man); }},
        {"orales_nasales.WAV", [] { return oralNasal(); }},
        {"constrictives_sonores.WAV",
            [] {
                return consonants({"a v a", "a z a", "a j a"});
            }},
        {"constrictives_sourdes.WAV",
            [] {
                return consonants({"a f a", "a s a", "a ch a"});
            }},
        {"occlusives_sonores.WAV",
            [] {
                return consonants({"a b a", "a d a", "a g a"});
            }},
        {"occlusives_sourdes.WAV",
            [] {
                return consonants({"a p a", "a t a", "a k a"});
            }},
        {"nasales.WAV",
            [] {
                return consonants({"a m a", "a n a", "a gn a"});
            }},
        {"autres_consonnes.WAV",
            [] {
                return consonants({"a l a", "a r a", "a w a"});
            }},
        {"bonjour_homme.WAV", [] { return bonjour(K::Man); }},
        {"bonjour_femme.WAV", [] { return bonjour(K::Woman); }},
        {"bonjour_enfant.WAV", [] { return bonjour(K::Child); }},
        {"phrase_homme.WAV", [] { return speechSentence(K::Man); }},
        {"phrase_femme.WAV", [] { return speechSentence(K::Woman); }},
        {"phrase_enfant.WAV", [] { return speechSentence(K::Child); }},
        {"violon.WAV", violin},
        {"flutepan.WAV", panFlute},
        {"la.WAV", pureTone},
        {"piano.WAV", piano},
        {"clic.WAV", clicks},
        {"chirp.WAV", chirp},
        {"toux.WAV", cough},
        {"souffle.WAV", breathOut},
        {"sifflement.WAV", whistle},
        {"papier_froisse.WAV", crumpledPaper},
        {"bruit_blanc.WAV", whiteNoise},
        {"a_40dB.WAV", [] { return levelA(40); }},
        {"a_60dB.WAV", [] { return levelA(60); }},
        {"a_80dB.WAV", [] { return levelA(80); }},
        {"a_100dB.WAV", [] { return levelA(100); }},
        {"hommeasouffle.WAV", manBreathy},
        {"voix_instable.WAV", unstableNasal},
        {"voixpauvreinstable.WAV", manPoor},
        {"attaque_dure.WAV", hardAttack},
        {"timbre_appauvri.WAV", womanPoor},
        {"voix_soufflee.WAV", womanBreathy},
        {"voix_faible.WAV", hypophonia},
        {"parkinson.WAV", parkinson},
        {"Voix_instable2.WAV", womanUnstable},
        {"voixinstablehauteur.WAV", unstablePitch},
        {"voixinstableintensite.WAV", unstableIntensity},
        {"voix_instable3.WAV", pressedWoman},
        {"dysphspasmodphrase.WAV", severeSpasmodic},
        {"dysphspasmod2phrase.WAV", spasmodic},
        {"femmephraserauqueserree.WAV", pressedMonotonous},
        {"hommetracheo.WAV", laryngectomy},
        {"hommevoixoeso.WAV", oesophageal},
        {"voixspasmee.WAV", dystonia},
        {"voixbitonale.WAV", biphonic},
        {"paralysie_recurr.WAV", recurrentParalysis},
    };
    return table;
}

} // namespace

std::vector<std::string> referenceSoundFiles()
{
    std::vector<std::string> files;
    for (const SoundButton& button : soundButtons())
        if (std::find(files.begin(), files.end(), button.file) == files.end())
            files.emplace_back(button.file);
    return files;
}

std::vector<std::int16_t> makeReferenceSound(const std::string& fileName)
{
    const auto found = makers().find(fileName);
    return found == makers().end() ? Samples {} : found->second();
}

std::string referenceSoundsReadme()
{
    return "SYNTHETIC REFERENCE SOUNDS / SONS DE RÉFÉRENCE SYNTHÉTIQUES / SONIDOS DE REFERENCIA SINTÉTICOS\n"
           "\n"
           "Every WAV file of this folder was generated when TIRAVEL 4 was built, by the program's own\n"
           "voice synthesizer and sound generators. None of them is a recording of a person or an\n"
           "instrument. Each altered or pathological voice is synthesized to show on the spectrum what\n"
           "the comment of its button says (for example the 50 Hz vibration of the biphonic voice that\n"
           "stops at 2.5 s, or the laryngectomy voice with nothing above 1500 Hz); they are teaching\n"
           "illustrations, not clinical references.\n"
           "\n"
           "To use your own recordings, save them as mono WAV files (16-bit, 22050 Hz is best) and put\n"
           "them in this folder under the same names, replacing the synthetic files. The buttons of the\n"
           "media library play whatever file carries their name.\n"
           "\n"
           "Tous les fichiers WAV de ce dossier sont synthétiques : ils ont été produits par le\n"
           "synthétiseur de voix du programme lors de sa construction, ce ne sont pas des enregistrements.\n"
           "Pour utiliser vos propres enregistrements, enregistrez-les en WAV mono (16 bits, 22050 Hz de\n"
           "préférence) et placez-les dans ce dossier sous les mêmes noms, à la place des fichiers\n"
           "synthétiques.\n"
           "\n"
           "Todos los archivos WAV de esta carpeta son sintéticos: los produjo el sintetizador de voz del\n"
           "programa al construirlo, no son grabaciones. Para usar sus propias grabaciones, guárdelas en\n"
           "WAV mono (16 bits, 22050 Hz de preferencia) y colóquelas en esta carpeta con los mismos\n"
           "nombres, en lugar de los archivos sintéticos.\n";
}

bool writeReferenceSounds(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    bool written = true;
    for (const std::string& file : referenceSoundFiles()) {
        const std::string path = (std::filesystem::path(folder) / file).string();
        if (!writeWav16Mono(path, makeReferenceSound(file), kSynthesisRate))
            written = false;
    }
    std::ofstream readme(std::filesystem::path(folder) / "README.txt", std::ios::binary);
    readme << referenceSoundsReadme();
    if (!readme.good()) {
        std::fprintf(stderr, "cannot write %s/README.txt\n", folder.c_str());
        written = false;
    }
    return written;
}

} // namespace tiravel
