// Speed of the phonation-time tool and the phonetogram: one live buffer of
// each (the dispatcher's analysis and the tool's drawing, which must stay
// far below the 46 ms of a buffer) and the phonetogram's analysis of a
// 20-second sound file into a slot. Runs on the offscreen platform.
#include "SilentServices.h"
#include "audio/SyntheticVoice.h"
#include "evaluation/ui/TFormProfil.h"
#include "evaluation/ui/TFormTPM.h"
#include "shell/LiveDispatcher.h"
#include "shell/app/Program.h"
#include "shell/ProgramState.h"
#include "shell/ui/PaintBox.h"

#include <QDialog>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using namespace tiravel;

struct Tools : SilentProgram {
    Tools()
    {
        program.setClock(clock);
        program.createWindows();
    }
    AnalysisState& analysis() { return state.analysis(); }
    void buffer(const std::int16_t* samples) { program.analysisEngine().dispatcher().LiveAudioRecorder1Data(samples, 1103 * 2); }
};

std::vector<std::int16_t> voice(double seconds, double vibratoDepth)
{
    VoiceSpec spec;
    spec.f0Hz = 300;
    spec.seconds = seconds;
    spec.vibratoHz = 0.2;
    spec.vibratoDepth = vibratoDepth;
    spec.peakAmplitude = 9000;
    return synthesizeVoice(spec);
}

void BM_PhonationTimeLiveBuffer(benchmark::State& run)
{
    Tools tools;
    TFormTPM& tpm = tools.program.tpm();
    tools.program.openTool(WindowId::TPM, kModeTPM, Preparation::OptionsAndResize);
    tpm.PaintSound().setBoxSize(800, 100);
    tpm.sbStartClick();
    const std::vector<std::int16_t> samples = voice(0.1, 0);
    for (auto _ : run) {
        tools.buffer(samples.data());
        tools.clock.now += 50;
        tpm.ChronoTimer();
        if (tpm.sweepColumn() > 800)
            tpm.ClearSound();
    }
    tpm.sbStartClick();
}
BENCHMARK(BM_PhonationTimeLiveBuffer)->Unit(benchmark::kMicrosecond);

void BM_PhonetogramLiveBuffer(benchmark::State& run)
{
    Tools tools;
    TFormProfil& profil = tools.program.profil();
    tools.program.openTool(WindowId::Profil, kModeProfil, Preparation::OptionsAndResize);
    profil.PaintProfil().setBoxSize(1130, 500);
    profil.DrawProfil(true);
    profil.sbEnergyOn().setChecked(true);
    profil.sbEnergyOnClick();
    const std::vector<std::int16_t> samples = voice(2.0, 0.5);
    std::size_t at = 0;
    for (auto _ : run) {
        tools.buffer(samples.data() + at);
        at = at + 1103 * 2 < samples.size() ? at + 1103 : 0;
    }
}
BENCHMARK(BM_PhonetogramLiveBuffer)->Unit(benchmark::kMicrosecond);

// The whole file route of the phonetogram: reading the WAV, the frame table
// and the per-frame F0, the grid of the slot and the full redraw.
void BM_PhonetogramTwentySecondFileIntoSlot(benchmark::State& run)
{
    Tools tools;
    TFormProfil& profil = tools.program.profil();
    tools.program.openTool(WindowId::Profil, kModeProfil, Preparation::OptionsAndResize);
    profil.PaintProfil().setBoxSize(1130, 500);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "tiravel-bench-siren.wav";
    {
        const std::vector<std::int16_t> samples = voice(20.0, 0.5);
        std::ofstream out(file, std::ios::binary);
        const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
        out.write("RIFF", 4);
        u32(36 + bytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(22050);
        u32(44100);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(bytes);
        out.write(reinterpret_cast<const char*>(samples.data()), bytes);
    }
    for (auto _ : run)
        if (!profil.analyseFile(file.string()))
            run.SkipWithError("the file was not analysed");
    std::filesystem::remove(file);
}
BENCHMARK(BM_PhonetogramTwentySecondFileIntoSlot)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
