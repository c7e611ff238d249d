/*
 * Builds the validation set of synthetic sustained vowels and writes it out as WAV files with a
 * CSV manifest. voiceSweep assembles each SweepVoice through makeVoice, which fills the VoiceSpec
 * that synthesizeVoice later turns into samples. noiseLevelForSnr turns a target SNR into that
 * spec's noise level from the same harmonic amplitudes. writeVoiceSweep rebuilds the sweep,
 * synthesizes the voices in order and appends one manifest row per file written.
 */
#include "VoiceSweep.h"

#include "WavWriter.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace tiravel {

namespace {

// Amplitude 1/h for each harmonic h whose frequency h·f0Hz stays at or below highestHz. For 110 Hz
// and 5000 Hz that is 45 harmonics (45·110 = 4950, 46·110 = 5060); for 560 Hz it is only 8.
std::vector<double> harmonicsUpTo(double f0Hz, double highestHz)
{
    std::vector<double> amplitudes;
    for (int h = 1; h * f0Hz <= highestHz; ++h)
        amplitudes.push_back(1.0 / h);
    return amplitudes;
}

SweepVoice makeVoice(const std::string& group, double f0Hz, double jitterPercent, double shimmerPercent, double snrDb,
    std::uint32_t seed)
{
    SweepVoice v;
    v.group = group;
    v.f0Hz = f0Hz;
    v.jitterPercent = jitterPercent;
    v.shimmerPercent = shimmerPercent;
    v.snrDb = snrDb;
    // %g drops trailing zeros, so 210 Hz with jitter 2 gives
    // "woman-210Hz-jitter2-shimmer0-snr99.wav"; snprintf truncates any name longer than 127
    // characters.
    char name[128];
    std::snprintf(name, sizeof name, "%s-%gHz-jitter%g-shimmer%g-snr%g.wav", group.c_str(), f0Hz, jitterPercent,
        shimmerPercent, snrDb);
    v.name = name;
    v.spec.f0Hz = f0Hz;
    v.spec.seconds = 1.2;
    v.spec.peakAmplitude = 10000.0;
    v.spec.harmonicAmplitudes = harmonicsUpTo(f0Hz, 5000.0);
    v.spec.jitter = jitterPercent / 100.0;
    v.spec.shimmer = shimmerPercent / 100.0;
    // An snrDb of 99 or more marks a noise-free voice, so no noise level is computed for it.
    v.spec.noiseLevel = snrDb >= 99 ? 0.0 : noiseLevelForSnr(v.spec.harmonicAmplitudes, snrDb);
    v.spec.attackSeconds = 0.02;
    v.spec.seed = seed;
    return v;
}

} // namespace

double noiseLevelForSnr(const std::vector<double>& harmonicAmplitudes, double snrDb)
{
    // The synthesizer divides the harmonic sum by the sum of the amplitudes.
    double norm = 0, power = 0;
    for (double a : harmonicAmplitudes) {
        norm += std::fabs(a);
        power += a * a / 2;
    }
    if (norm <= 0)
        return 0;
    // The normalised voice RMS sqrt(sum a²/2)/sum|a| is divided by the amplitude ratio
    // 10^(snr/20). A single harmonic {1} at 20 dB gives 0.7071/1/10 ≈ 0.0707; an empty or all-zero
    // list returns 0.
    return std::sqrt(power) / norm / std::pow(10.0, snrDb / 20.0);
}

std::vector<SweepVoice> voiceSweep()
{
    std::vector<SweepVoice> sweep;
    // Each voice gets its own seed, counting up from 1 in push order: 18 per group (6 jitter, 5
    // shimmer, 7 noise), 4 at the range ends and 3 without voice, 61 in all.
    std::uint32_t seed = 1;
    const struct {
        const char* group;
        double f0Hz;
    } groups[] = {{"man", 110}, {"woman", 210}, {"child", 320}};
    for (const auto& g : groups) {
        for (double jitter : {0.0, 0.5, 1.0, 2.0, 3.0, 5.0})
            sweep.push_back(makeVoice(g.group, g.f0Hz, jitter, 0, 99, seed++));
        for (double shimmer : {1.0, 3.0, 6.0, 10.0, 15.0})
            sweep.push_back(makeVoice(g.group, g.f0Hz, 0, shimmer, 99, seed++));
        for (double snr : {40.0, 30.0, 20.0, 15.0, 12.0, 9.0, 6.0})
            sweep.push_back(makeVoice(g.group, g.f0Hz, 0, 0, snr, seed++));
    }
    // The ends of the F0 range, clean and with a moderate mixed defect.
    for (double f0 : {80.0, 560.0}) {
        const char* group = f0 < 100 ? "man" : "child";
        sweep.push_back(makeVoice(group, f0, 0, 0, 99, seed++));
        sweep.push_back(makeVoice(group, f0, 1.0, 3.0, 20, seed++));
    }
    // No voice: silence, white noise, and a voice too short to measure.
    SweepVoice silence = makeVoice("none", 200, 0, 0, 99, seed++);
    silence.name = "none-silence.wav";
    silence.spec.peakAmplitude = 0;
    sweep.push_back(silence);
    SweepVoice noise = makeVoice("none", 200, 0, 0, 99, seed++);
    noise.name = "none-noise.wav";
    // A single zero harmonic leaves only noise; with a zero amplitude sum noiseLevelForSnr would
    // give 0, so the level is set directly and snrDb -99 marks the file in the manifest.
    noise.spec.harmonicAmplitudes = {0.0};
    noise.spec.noiseLevel = 0.2;
    noise.spec.peakAmplitude = 10000.0;
    noise.snrDb = -99;
    sweep.push_back(noise);
    SweepVoice brief = makeVoice("none", 200, 0, 0, 99, seed++);
    brief.name = "none-10ms.wav";
    brief.spec.seconds = 0.01;
    brief.spec.attackSeconds = 0;
    sweep.push_back(brief);
    return sweep;
}

bool writeVoiceSweep(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::ofstream manifest(std::filesystem::path(folder) / "sweep.csv");
    // The error from create_directories is not checked; a folder that could not be made shows up
    // here as the manifest failing to open.
    if (!manifest)
        return false;
    manifest << "name,group,f0Hz,jitterPercent,shimmerPercent,snrDb\n";
    for (const SweepVoice& v : voiceSweep()) {
        const std::string path = (std::filesystem::path(folder) / v.name).string();
        // The first voice that fails to write stops the run, leaving the manifest with only the
        // rows written before it.
        if (!writeWav16Mono(path, synthesizeVoice(v.spec), static_cast<std::uint32_t>(v.spec.sampleRate)))
            return false;
        manifest << v.name << ',' << v.group << ',' << v.f0Hz << ',' << v.jitterPercent << ',' << v.shimmerPercent
                 << ',' << v.snrDb << '\n';
    }
    return static_cast<bool>(manifest);
}

} // namespace tiravel
