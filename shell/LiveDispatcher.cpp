/*
 * Turns each captured audio buffer into analysis input and routes it by state_.toolMode.
 * convertSamples writes the first kFrameLength samples into the shared soundBuffer. dispatch then
 * runs the engine steps that mode needs and calls the matching LiveTools operation. tools_ maps
 * each mode index to a tool and defaults to noTools_, whose operations do nothing, so unset or
 * out-of-range modes have no effect.
 */
#include "LiveDispatcher.h"

#include <cstring>

namespace tiravel {

LiveDispatcher::LiveDispatcher(AnalysisEngine& engine)
    : engine_(engine)
    , state_(engine.state())
{
    // Filling with noTools_ means toolOf never dereferences a null pointer, even before setTool or
    // setTools is called.
    tools_.fill(&noTools_);
}

void LiveDispatcher::setTools(LiveTools* tools)
{
    tools_.fill(tools != nullptr ? tools : &noTools_);
}

LiveTools& LiveDispatcher::toolOf(std::uint8_t mode)
{
    return mode < kModeCount ? *tools_[mode] : noTools_;
}

void LiveDispatcher::LiveAudioRecorder1Data(const void* buffer, std::uint32_t bufferSize)
{
    // soundLength is updated before the pause and size checks, so it follows every buffer; e.g.
    // 4096 bytes give 2048 samples.
    state_.soundLength = static_cast<std::int32_t>(bufferSize / 2);
    if (state_.toolMode == kModeArticulation && state_.articulationPaused)
        return;
    // A short buffer cannot be analysed: the capture settings always give more
    // than 1024 samples, so this only guards against a faulty device.
    if (bufferSize < 2 * kFrameLength)
        return;
    convertSamples(buffer);
    dispatch();
}

void LiveDispatcher::convertSamples(const void* buffer)
{
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    // Each raw sample is multiplied by calibration / 50: with calibration 0.5, a raw 1000 becomes
    // 10.
    const double scale = state_.calibration / 50;
    double* samples = state_.soundBuffer.data();
    double sum = 0;
    for (int i = 0; i < kFrameLength; ++i) {
        // The low byte comes first; casting the combined value to int16_t makes values above 32767
        // negative, e.g. bytes 0x00 0x80 give -32768.
        const auto raw = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        samples[i] = raw * scale;
        sum += samples[i];
    }
    // Subtracting the frame's mean removes any DC offset before the FFT sees the samples.
    const double mean = sum / kFrameLength;
    for (int i = 0; i < kFrameLength; ++i)
        samples[i] -= mean;
}

void LiveDispatcher::dispatch()
{
    std::int32_t maxCn = 0;
    double myEnergy = 0;
    LiveTools& tool = toolOf(state_.toolMode);
    switch (state_.toolMode) {
    case kModeTimbre:
        engine_.ComputeFFT(0);
        // Flipping the toggle on every buffer means the timbre is drawn on every second buffer
        // only.
        state_.timbreToggle = !state_.timbreToggle;
        if (state_.timbreToggle)
            tool.DrawTimbre();
        break;
    case kModeHauteurTonale:
        engine_.ComputeFFT(0);
        engine_.GetPeakFFT(maxCn, myEnergy);
        tool.UpdateF0RealTime(myEnergy);
        break;
    case kModeReperes:
        engine_.ComputeFFT(0);
        engine_.GetPeakFFT(maxCn, myEnergy);
        tool.UpdateF0AndDraw(0, myAverageF0);
        break;
    case kModeSouffle:
        engine_.ComputeFFT(0);
        // bufferCounter is shared with the spectrum mode; every fifth buffer triggers the less
        // frequent operation.
        if (++state_.bufferCounter % 5 == 0)
            tool.DrawSpectrumRealTime();
        break;
    case kModeSpectrumRT:
        engine_.ComputeFFT(0);
        engine_.GetPeakFFT(maxCn, myEnergy);
        engine_.ComputePeakEnergy();
        engine_.ComputeNoiseAndHarmonics(true);
        tool.DrawEnergyRealTime();
        if (++state_.bufferCounter % 5 == 0)
            tool.DumpVoiceParams();
        break;
    case kModeProfil:
        if (tool.ProfilTimerNopEnabled())
            return;
        engine_.ComputeFFT(0);
        engine_.GetPeakFFT(maxCn, myEnergy);
        tool.AddToProfil(state_.energyTable[0][0], state_.localF0);
        tool.DrawProfilRealTime();
        state_.energyFrameCount = 2;
        break;
    case kModeArticulation:
        tool.FindNiceOffset();
        tool.DrawSoundRealTime();
        break;
    case kModeTPM:
        tool.DrawSound();
        break;
    default:
        break;
    }
}

} // namespace tiravel
