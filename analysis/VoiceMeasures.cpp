#include "VoiceMeasures.h"

#include <cmath>
#include <future>

namespace tiravel {

PitchSettings VoiceMeasurer::pitchSettings()
{
    return PitchSettings{};
}

// No voicing threshold and no path costs: each frame keeps its strongest
// candidate unless it is quieter than a tenth of the sound's peak.
PitchSettings VoiceMeasurer::harmonicitySettings(double sampleRate)
{
    PitchSettings s;
    s.timeStep = 0.01;
    s.floorHz = 75.0;
    s.ceilingHz = 0.5 * sampleRate;
    s.veryAccurate = true;
    s.silenceThreshold = 0.1;
    s.voicingThreshold = 0.0;
    s.octaveCost = 0.0;
    s.octaveJumpCost = 0.0;
    s.voicedUnvoicedCost = 0.0;
    return s;
}

double VoiceMeasurer::harmonicity() const
{
    double sum = 0;
    std::int64_t frames = 0;
    for (std::int64_t f = 0; f < harmonicityPitch_.frameCount(); ++f) {
        const PitchCandidate& c = harmonicityPitch_.best(f);
        if (c.frequency == 0.0)
            continue;
        const double r = c.strength;
        sum += r <= 1e-15 ? -150.0 : r > 1.0 - 1e-15 ? 150.0 : 10.0 * std::log10(r / (1.0 - r));
        ++frames;
    }
    return frames > 0 ? sum / static_cast<double>(frames) : VoiceMeasures::kNone;
}

VoiceMeasures VoiceMeasurer::measure(const double* x, std::int64_t n, double sampleRate)
{
    VoiceMeasures m;
    if (n <= 0 || sampleRate <= 0)
        return m;
    if (threads_ == Threads::One) {
        measureVoicing(x, n, sampleRate, m);
        m.cpps = cepstrum_.measure(x, n, sampleRate);
        return m;
    }
    // The second thread resamples the sound for the cepstrum and starts on
    // its frames; this one joins in on them once the voicing measures are
    // done. The cepstrum reads the samples and writes only its own buffers.
    std::promise<bool> prepared;
    std::future<bool> ready = prepared.get_future();
    std::future<void> frames = std::async(std::launch::async, [&] {
        bool ready = false;
        try {
            ready = cepstrum_.prepare(x, n, sampleRate);
        } catch (...) {
            prepared.set_exception(std::current_exception());
            return;
        }
        prepared.set_value(ready);
        // A sound shorter than one window has no frames to measure (those
        // the cepstrum still holds are the last sound's).
        if (ready)
            cepstrum_.measureFrames(0);
    });
    measureVoicing(x, n, sampleRate, m);
    if (ready.get())
        cepstrum_.measureFrames(1);
    frames.get();
    m.cpps = cepstrum_.result();
    return m;
}

// meanF0, jitter, shimmer and hnr.
void VoiceMeasurer::measureVoicing(const double* x, std::int64_t n, double sampleRate, VoiceMeasures& m)
{
    // The pitch and the harmonicity share their windows' lagged products.
    const auto [pitched, harmonic] = CrossCorrelationPitch::analyseTogether(
        pitch_, pitchSettings(), harmonicityPitch_, harmonicitySettings(sampleRate), x, n, sampleRate);
    if (pitched) {
        m.meanF0 = pitch_.meanF0();
        pulses_.find(x, n, sampleRate, pitch_);
        const PerturbationSettings perturbation;
        m.jitterLocal = 100.0 * jitterLocal(pulses_.times(), perturbation);
        if (pulses_.times().size() >= 3) {
            pulseAmplitudes(x, n, sampleRate, pulses_.times(), perturbation, amplitudeTimes_, amplitudes_);
            m.shimmerLocal = 100.0 * shimmerLocal(amplitudeTimes_, amplitudes_, perturbation);
            m.shimmerLocalDb = shimmerLocalDb(amplitudeTimes_, amplitudes_, perturbation);
        }
    }
    if (harmonic)
        m.hnr = harmonicity();
}

} // namespace tiravel
