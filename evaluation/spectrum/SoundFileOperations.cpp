/*
 * Filters, amplifies and saves the loaded sound in soundBuffer[1..soundLength]. DoFilter works in
 * place: filterInput holds each pass's input, and filterBackup holds the sound for restoring after
 * a save to filter.wav. Every output first stages 16-bit samples in sampleOut, either with
 * stageWholeSound or with stageSpan after validSpan passes, and writeStaged then writes them via
 * TWavFile. Rewriting the loaded file goes through replaceSoundFile, which copies a backup first;
 * the reload callback runs only after success. The button entry points reset outputGain to 1
 * before calling DoFilter.
 */
#include "SoundFileOperations.h"

#include "EvaluationEdits.h"
#include "FormantZones.h"
#include "audio/WavWriter.h"
#include "core/AtomicFile.h"
#include "core/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <system_error>

namespace tiravel {

namespace {

constexpr double kFileScale = 500.0;       // sound value per 16-bit unit
constexpr std::size_t kShortestSoundPath = 4; // characters
constexpr double kBelowF0SearchHz = 10.0;
constexpr int kCascadeExtraPasses = 2;

void copySamples(const SoundArray& from, SoundArray& to, std::int32_t length)
{
    // Copies indices 0..length, length + 1 values, because the sound occupies 1..length.
    std::copy_n(from.begin(), length + 1, to.begin());
}

// Whether the file can be opened for writing; its content is not touched.
bool isWritableFile(const std::filesystem::path& path)
{
    // "r+b" needs an existing file opened for update and does not truncate it.
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

std::filesystem::path withExtension(std::filesystem::path path, const char* extension)
{
    // Example: "a/voice.wav" becomes "a/voice.~WA".
    return path.replace_extension(extension);
}

} // namespace

std::int16_t toPcm16(double scaled)
{
    if (std::isnan(scaled))
        return 0;
    const double rounded = std::nearbyint(scaled);
    // Clamping before the cast matters: converting an out-of-range double to int16_t is undefined.
    return static_cast<std::int16_t>(std::clamp(rounded, double {std::numeric_limits<std::int16_t>::min()},
        double {std::numeric_limits<std::int16_t>::max()}));
}

SoundFileOperations::SoundFileOperations(AnalysisState& analysis, SoundFileState& files, ErrorReporter& errors)
    : analysis_(analysis)
    , files_(files)
    , errors_(errors)
{
}

std::int32_t SoundFileOperations::loadedLength() const
{
    return std::clamp(analysis_.soundLength, 0, kMaxSoundSamples);
}

bool SoundFileOperations::validSpan(std::int64_t first, std::int64_t last) const
{
    // Needs at least one sample, and the last index written, last - 2, must lie within the sound.
    // Example: first 100, last 102 writes sample 100 only.
    return first >= 0 && last - first - 1 >= 1 && last - 2 <= loadedLength();
}

void SoundFileOperations::filterPass(const BiquadCoefficients& c)
{
    // Reads filterInput and writes soundBuffer, so each pass filters the previous pass's output.
    applyBiquad(c, files_.filterInput, analysis_.soundBuffer, loadedLength());
}

bool SoundFileOperations::DoFilter(FilterType type, bool cascade, double frequencyHz, bool saveToFile, bool reamplify)
{
    const std::int32_t length = loadedLength();
    SoundArray& sound = analysis_.soundBuffer;
    const BiquadCoefficients c = biquadCoefficients(type, frequencyHz, analysis_.sampleRate);
    // The backup is taken before any change so that saveToFile can restore the loaded sound.
    copySamples(sound, files_.filterBackup, length);
    copySamples(sound, files_.filterInput, length);
    filterPass(c);
    if (type == FilterType::Boost) {
        // Boost adds the filtered band back onto the unfiltered copy kept in filterInput.
        for (std::int32_t n = 1; n <= length; ++n)
            sound[n] += files_.filterInput[n];
    }
    // Two extra passes make three in all, each re-filtering the last result.
    for (int pass = 0; cascade && pass < kCascadeExtraPasses; ++pass) {
        copySamples(sound, files_.filterInput, length);
        filterPass(c);
    }
    if (files_.outputGain != 1.0) {
        for (std::int32_t n = 1; n <= length; ++n)
            sound[n] *= files_.outputGain;
    }

    bool written = true;
    if (saveToFile) {
        written = writeStaged(filterFilePath(), stageWholeSound(1.0));
        // The restore follows the write, so a later reamplify writes the restored, unfiltered
        // sound.
        copySamples(files_.filterBackup, sound, length);
    }
    if (reamplify)
        written = AmplifyActualFile(false, 1.0, 0, 0) && written;
    return written;
}

bool SoundFileOperations::AmplifyActualFile(bool selectionOnly, double factor, std::int32_t first, std::int32_t last)
{
    // Spans shorter than kShortestRewrite fall back to the whole sound. Example: 0..5000 is
    // rewritten whole.
    if (std::int64_t {last} - first < kShortestRewrite)
        selectionOnly = false;
    const std::string path = files_.currentSoundPath;
    if (utf8Length(path) < kShortestSoundPath || analysis_.soundLength < kShortestRewrite)
        return false;
    if (selectionOnly && !validSpan(first, last))
        return false;
    const std::int32_t count = selectionOnly ? stageSpan(first, last - first - 1, factor) : stageWholeSound(factor);
    if (!replaceSoundFile(path, count))
        return false;
    // Reloading happens only after the file was replaced.
    if (reload_)
        reload_(path);
    return true;
}

bool SoundFileOperations::writeSelection(const std::string& fileName, std::int32_t first, std::int32_t last)
{
    if (!validSpan(first, last))
        return false;
    return writeStaged(workingFolder_ / fileName, stageSpan(first, last - first - 1, 1.0));
}

bool SoundFileOperations::filterBelowF0Search()
{
    files_.outputGain = 1.0;
    // Example: f0MinHz 75 high-passes at 65 Hz.
    return DoFilter(FilterType::HighPass, false, analysis_.f0MinHz - kBelowF0SearchHz, false, true);
}

bool SoundFileOperations::boostFromEdit(std::string_view editText)
{
    const std::optional<double> centreHz = readBoostEdit(editText);
    if (!centreHz)
        return false;
    files_.outputGain = 1.0;
    return DoFilter(FilterType::Boost, false, *centreHz, false, true);
}

bool SoundFileOperations::writeFormantBand(int formant)
{
    const double centreHz = formantCentreHz(analysis_.voiceCategory, formant);
    // A centre of zero or less means there is no band for that formant, so nothing is written.
    if (centreHz <= 0)
        return false;
    files_.outputGain = 1.0;
    // Cascade with saveToFile and no reamplify: filter.wav gets the band, and the loaded sound is
    // restored.
    return DoFilter(FilterType::BandPass, true, centreHz, true, false);
}

// sampleOut := 0, then samples 1..soundLength-1: soundLength samples.
std::int32_t SoundFileOperations::stageWholeSound(double factor)
{
    const std::int32_t length = loadedLength();
    // With no sound, nothing is staged and writeStaged writes zero samples.
    if (length == 0)
        return 0;
    files_.sampleOut[0] = 0;
    for (std::int32_t n = 1; n < length; ++n)
        files_.sampleOut[n] = toPcm16(analysis_.soundBuffer[n] * factor * kFileScale);
    return length;
}

std::int32_t SoundFileOperations::stageSpan(std::int32_t first, std::int32_t count, double factor)
{
    // No bounds check here. Both callers pass a span already accepted by validSpan.
    for (std::int32_t k = 0; k < count; ++k)
        files_.sampleOut[k] = toPcm16(analysis_.soundBuffer[first + k] * factor * kFileScale);
    return count;
}

bool SoundFileOperations::writeStaged(const std::filesystem::path& path, std::int32_t count)
{
    TWavFile wav(errors_);
    bool ok = false;
    wav.open(path.string(), static_cast<std::uint32_t>(analysis_.sampleRate), ok, 1, 16);
    std::uint32_t ignored = 0;
    // Samples are written only when open succeeded, but close runs either way.
    if (ok)
        wav.writeSamples(static_cast<std::uint32_t>(count), ignored, files_.sampleOut.data());
    wav.close();
    return ok && wav.good();
}

// Backup copy first, then the new version, which replaces the file only once
// complete and keeps its permissions.
bool SoundFileOperations::replaceSoundFile(const std::filesystem::path& path, std::int32_t count)
{
    std::error_code error;
    // The error_code form keeps a missing or unreadable path from throwing. The file must already
    // exist and accept writing.
    if (!std::filesystem::is_regular_file(path, error) || !isWritableFile(path))
        return false;
    // The backup copy must succeed before anything is written, because && stops at the first
    // failure.
    return copyFileAtomically(path, withExtension(path, kBackupExtension)) && writeStaged(path, count);
}

} // namespace tiravel
