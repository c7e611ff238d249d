// How long the program takes over the largest files it may be handed (the
// target: under one second each): a WAV of 500000 samples and one claiming
// 4 GB, a settings file of 10 MB on one line, a classification of 100000
// lines and a patient record of 50 MB, read, summarised and saved.
#include "audio/WavReader.h"
#include "patient/PatientStore.h"
#include "patient/PatientSummary.h"
#include "patient/RtfReader.h"
#include "patient/RtfWriter.h"
#include "shell/MailSettings.h"
#include "shell/StartupSettings.h"
#include "shell/VoiceDisorderTable.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace tiravel {
namespace {

namespace fs = std::filesystem;

// Swallows every error and message report, so the timings cover the reading alone and no dialog
// can stop a run.
class SilentErrors final : public ErrorReporter {
public:
    void DisplayError(const std::string&, const std::string&) override {}
    void ShowMessage(const std::string&, const std::string&) override {}
};

// Empty progress sink: loadWavFile needs one, and here it does no work between steps.
class NoProgress final : public ProgressSink {
public:
    void advance() override {}
    void processMessages() override {}
};

// The files, made once in a folder of their own.
struct HostileFiles {
    // The process id in the folder name keeps two runs at the same time apart; the destructor
    // removes the whole folder.
    fs::path folder = fs::temp_directory_path() / ("tiravel-hostile-" + std::to_string(::getpid()));
    fs::path longWav = folder / "long.wav";
    fs::path claimingWav = folder / "claims-4gb.wav";
    fs::path settings = folder / "tiravel4.ini";
    fs::path classification = folder / "nomenclature.txt";
    fs::path record = folder / "dupont.RTF";

    HostileFiles()
    {
        fs::create_directories(folder);
        writeWav(longWav, 500000, false);
        writeWav(claimingWav, 20000, true);
        // Stretches the short file (44 header bytes and 40000 data bytes) to 0x100000040 bytes, 64
        // bytes past 4 GiB, with zero-filled tail that the filesystem may leave as holes.
        fs::resize_file(claimingWav, 0x100000040ULL); // 4 GB of holes
        std::ofstream(settings, std::ios::binary) << "TIRAVEL 4\nhttp://" << std::string(10 * 1024 * 1024, 'x')
                                                  << "\n1.0\nEN\nmail-server = smtp.example\n";
        std::ofstream lines(classification, std::ios::binary);
        for (int i = 0; i < 100000; ++i)
            lines << 1000 + i % 9000 << " trouble de la voix " << i << "\r\n";
        RtfDocument document;
        document.appendParagraph("Nom: Dupont");
        // Counts the name paragraph too, so the record ends with 560000 paragraphs.
        while (document.paragraphs.size() < 560000)
            document.appendParagraph("Séance du 12/03/2024 : voix soufflée, fatigue en fin de journée ; exercices.");
        PatientStore(folder).save("dupont.RTF", writeRtf(document));
    }
    ~HostileFiles() { fs::remove_all(folder); }

    static void writeWav(const fs::path& file, std::uint32_t samples, bool claimsFourGigabytes)
    {
        // The claiming file puts the largest 32-bit value in both sizes, whatever it really holds.
        // Otherwise, for example, 500000 samples give 1000000 data bytes and a RIFF size of
        // 1000036.
        const std::uint32_t dataBytes = claimsFourGigabytes ? 0xFFFFFFFFu : samples * 2;
        const std::uint32_t riffBytes = claimsFourGigabytes ? 0xFFFFFFFFu : 36 + dataBytes;
        std::vector<std::uint8_t> bytes;
        // Writes little-endian, low byte first: 22050 (0x5622) gives 0x22 0x56 0x00 0x00.
        const auto put = [&](std::uint32_t value, int size) {
            for (int i = 0; i < size; ++i)
                bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        };
        const auto tag = [&](const char* text) { bytes.insert(bytes.end(), text, text + 4); };
        tag("RIFF");
        put(riffBytes, 4);
        tag("WAVE");
        tag("fmt ");
        // PCM format chunk: size 16, format 1, one channel, 22050 Hz, 44100 bytes per second
        // (22050 × 2), 2-byte frames, 16 bits.
        put(16, 4);
        put(1, 2);
        put(1, 2);
        put(22050, 4);
        put(44100, 4);
        put(2, 2);
        put(16, 2);
        tag("data");
        put(dataBytes, 4);
        for (std::uint32_t i = 0; i < samples; ++i)
            put(i % 2000, 2);
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    }
};

HostileFiles& files()
{
    // Function-local static: the files are made on the first call and kept until the process
    // exits.
    static HostileFiles made;
    return made;
}

void loadWav(benchmark::State& state, const fs::path& file)
{
    // One state is reused by every iteration of the loop.
    auto analysis = std::make_unique<AnalysisState>();
    SilentErrors errors;
    NoProgress progress;
    for (auto _ : state) {
        loadWavFile(*analysis, file.string(), Language::French, errors, progress);
        // Reading the length keeps the load from being optimised away.
        benchmark::DoNotOptimize(analysis->soundLength);
    }
}

void BM_WavOf500000Samples(benchmark::State& state)
{
    loadWav(state, files().longWav);
}
BENCHMARK(BM_WavOf500000Samples)->Unit(benchmark::kMillisecond);

void BM_WavClaiming4Gigabytes(benchmark::State& state)
{
    loadWav(state, files().claimingWav);
}
BENCHMARK(BM_WavClaiming4Gigabytes)->Unit(benchmark::kMillisecond);

void BM_SettingsLineOf10Megabytes(benchmark::State& state)
{
    SilentErrors errors;
    for (auto _ : state) {
        // Both readers go over the same 10 MiB file in each iteration.
        benchmark::DoNotOptimize(readSettingsFile(files().settings, errors));
        benchmark::DoNotOptimize(readMailSettings(files().settings));
    }
}
BENCHMARK(BM_SettingsLineOf10Megabytes)->Unit(benchmark::kMillisecond);

void BM_ClassificationOf100000Lines(benchmark::State& state)
{
    VoiceDisorderTable table;
    for (auto _ : state) {
        // The same table reads the whole file again in each iteration.
        table.readFile(files().classification);
        benchmark::DoNotOptimize(table.count());
    }
}
BENCHMARK(BM_ClassificationOf100000Lines)->Unit(benchmark::kMillisecond);

void BM_RecordOf50MegabytesReadAndSummarised(benchmark::State& state)
{
    for (auto _ : state) {
        const RtfReadResult read = readRtfFile(files().record);
        PatientSummary summary;
        readSummaryLines(read.document.plainLines(), Language::French, summary, {});
        benchmark::DoNotOptimize(summary.name);
    }
}
BENCHMARK(BM_RecordOf50MegabytesReadAndSummarised)->Unit(benchmark::kMillisecond);

void BM_RecordOf50MegabytesSaved(benchmark::State& state)
{
    // The record is read once, before the loop, so only writing the RTF and saving it are timed.
    const RtfDocument document = readRtfFile(files().record).document;
    const PatientStore store(files().folder);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.save("copie.RTF", writeRtf(document)));
}
BENCHMARK(BM_RecordOf50MegabytesSaved)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tiravel

// The stock main of the library, without the offscreen platform the other benchmarks start.
BENCHMARK_MAIN();
