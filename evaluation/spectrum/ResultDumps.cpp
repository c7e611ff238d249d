/*
 * Builds tab-separated text dumps of the analysis tables: one spectrum row with time and frequency
 * columns, and the per-frame F0 and energy. It derives the F0 dump's name from the sound's name
 * and writes a dump through writeFileAtomically. Times come from frameTime, which treats the sound
 * as kMaxFrames-style equal slices of soundLength.
 */
#include "ResultDumps.h"

#include "SpectrogramGeometry.h"
#include "analysis/PeakTools.h"
#include "core/AtomicFile.h"
#include "core/NumberFormat.h"
#include "core/Utf8.h"

#include <algorithm>

namespace tiravel {

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr std::size_t kPrefixSourceMin = 11; // characters: a name longer than 10 gives a prefix
constexpr std::size_t kPrefixLength = 6;     // characters

// Seconds of frame i when the sound is cut into 1000 equal frames.
double frameTime(const AnalysisState& analysis, int i)
{
    // Example: i = 500 with 96000 samples at 48000 Hz gives 0.5 × 2 = 1.0 s.
    return i / 1000.0 * analysis.soundLength / analysis.sampleRate;
}

} // namespace

std::int32_t fftDumpRow(std::int32_t selectionStartFrame)
{
    // Clamping keeps any selection frame, negative or past the end, a valid energyTable index.
    return std::clamp(selectionStartFrame, 0, kMaxFrames);
}

std::string fftDumpText(const AnalysisState& analysis, std::int32_t row)
{
    const auto& spectrum = analysis.energyTable[static_cast<std::size_t>(fftDumpRow(row))];
    std::string text = std::string("Index\tTime(s)\tFreq(Hz)\tEnergy(dB)") + kLineEnd;
    for (int i = 1; i < kSpectrumBins; ++i) {
        text += fixedText(i, 5, 0) + "\t" + fixedText(frameTime(analysis, i), 6, 3) + "\t"
            + fixedText(i * static_cast<double>(analysis.sampleRate) / kFrameLength, 5, 1) + "\t"
            + fixedText(toDecibel(spectrum[static_cast<std::size_t>(i)]), 4, 2) + kLineEnd;
    }
    return text;
}

std::string f0DumpFileName(std::string_view soundFileName)
{
    // Example: "patient01.wav" has 13 characters and gives "patien_dump_f0.txt". A name of 10
    // characters or fewer gives "_dump_f0.txt".
    const bool longName = utf8Length(soundFileName) >= kPrefixSourceMin;
    const std::string_view prefix = longName ? utf8FirstCharacters(soundFileName, kPrefixLength)
                                             : std::string_view();
    return std::string(prefix) + "_dump_f0.txt";
}

std::string f0DumpText(const AnalysisState& analysis)
{
    std::string text = std::string("Time(s)\tF0(Hz)\tPower(dB)") + kLineEnd;
    // Frame 0 is not dumped. The loop runs to kMaxFrames inclusive.
    for (int i = 1; i <= kMaxFrames; ++i) {
        const auto frame = static_cast<std::size_t>(i);
        text += fixedText(frameTime(analysis, i), 8, 4) + "\t" + fixedText(analysis.frameF0[frame], 6, 2) + "\t"
            + fixedText(analysis.frameEnergy[frame], 6, 4) + kLineEnd;
    }
    return text;
}

bool writeDumpFile(const std::filesystem::path& file, const std::string& text)
{
    return writeFileAtomically(file, text);
}

} // namespace tiravel
