/*
 * Turns raw 16-bit input buffers into calibrated samples in the shared soundBuffer, either as a
 * short monitoring window at its start or as a growing recording that stops itself near its end.
 * bufferArrived dispatches on the mode that open, startRecording and stopRecording set, and
 * returns a BufferReport for the window to act on. Saving converts the recording back to 16-bit
 * values in work_ for the WAV writer.
 */
#include "RecordingSession.h"

#include "WavWriter.h"
#include "analysis/PeakTools.h"
#include "core/NumberFormat.h"
#include "core/Utf8.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tiravel {

namespace {

constexpr std::int32_t kSaturationLevel = 85;
constexpr std::size_t kMaxNameLength = 250;

// Little-endian: bytes 0x34, 0x12 give 0x1234, and bytes 0xFF, 0xFF give 65535, which the cast to
// int16 wraps to -1.
std::int16_t sampleAt(const std::uint8_t* bytes, std::uint32_t i)
{
    return static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
}


} // namespace

RecordingSession::RecordingSession(AnalysisState& state)
    : state_(state)
    , work_(kSoundBufferSize)
{
}

void RecordingSession::open()
{
    nothingRecordedYet_ = true;
    lastSoundName_ = kUnknownSoundName;
    mode_ = Mode::Monitoring;
}

void RecordingSession::startRecording()
{
    recordPosition_ = 0;
    recordBufferCount_ = 0;
    state_.soundLength = 0;
    mode_ = Mode::Recording;
}

void RecordingSession::stopRecording()
{
    nothingRecordedYet_ = false;
    mode_ = Mode::Idle;
}

RecordingSession::BufferReport RecordingSession::bufferArrived(const void* buffer, std::uint32_t bufferSize)
{
    // Counted before the mode check, so idle buffers still advance the monitoring cadence.
    ++monitorBufferCount_;
    BufferReport report;
    // An odd trailing byte is dropped, and a buffer of 0 or 1 byte yields an empty report.
    const std::uint32_t samples = bufferSize / 2;
    if (samples == 0 || mode_ == Mode::Idle)
        return report;
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    if (mode_ == Mode::Recording)
        recordBuffer(bytes, samples, report);
    else
        monitorBuffer(bytes, samples, report);
    return report;
}

// The buffer goes to soundBuffer[recordPosition...]; the recording stops two
// buffers before the end, so the next buffer could never pass index 500000,
// and that last buffer is left out of soundLength.
void RecordingSession::recordBuffer(const std::uint8_t* bytes, std::uint32_t samples, BufferReport& report)
{
    // Caps the store at the space left in soundBuffer, so an oversized buffer cannot write past
    // its end.
    const std::uint32_t n = std::min<std::uint32_t>(samples, kSoundBufferSize - recordPosition_);
    const double mean = storeSamples(bytes, n, recordPosition_) / n;
    double sum = 0;
    for (std::uint32_t i = 1; i < n; ++i) {
        const double deviation = state_.soundBuffer[recordPosition_ + i] - mean;
        sum += deviation * deviation;
    }
    report.variance = sum / n;
    report.recorded = true;
    // Taken at the buffer's start, before recordPosition_ advances: a buffer starting halfway
    // gives 50.
    report.progress = static_cast<std::int32_t>(std::nearbyint(recordPosition_ * 100.0 / kMaxSoundSamples));
    recordPosition_ += n;
    ++recordBufferCount_;
    report.levelDue = recordBufferCount_ % kLevelInterval == 0;
    // Signed 64-bit arithmetic keeps kMaxSoundSamples - 2n from wrapping, as unsigned arithmetic
    // would when 2n exceeds it.
    report.full = std::int64_t{recordPosition_} >= std::int64_t{kMaxSoundSamples} - 2 * std::int64_t{n};
    // Once full, the mode goes Idle so later buffers are ignored, and soundLength keeps its
    // previous value.
    if (report.full)
        mode_ = Mode::Idle;
    else
        state_.soundLength = static_cast<std::int32_t>(recordPosition_);
}

// Only soundBuffer[0..1027] is written; the mean is taken over the whole
// buffer length, as the level has always been measured.
void RecordingSession::monitorBuffer(const std::uint8_t* bytes, std::uint32_t samples, BufferReport& report)
{
    const std::uint32_t count = std::min<std::uint32_t>(samples, kMonitorSamples);
    const double mean = storeSamples(bytes, count, 0) / samples;
    double sum = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const double deviation = state_.soundBuffer[i] - mean;
        sum += deviation * deviation;
    }
    report.variance = sum / count;
    // This counter counts every buffer since construction, not only the monitored ones.
    report.levelDue = monitorBufferCount_ % kLevelInterval == 0;
}

double RecordingSession::storeSamples(const std::uint8_t* bytes, std::uint32_t count, std::uint32_t from)
{
    // A raw sample of 1000 with calibration 1 is stored as 20.
    const double scale = state_.calibration / 50;
    double sum = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const double value = sampleAt(bytes, i) * scale;
        state_.soundBuffer[from + i] = value;
        sum += value;
    }
    return sum;
}

std::string RecordingSession::nextSuggestedName(const std::string& patientName, const std::string& shortDate)
{
    // Incremented before use, so the first name after resetSaveCounter ends in _1.
    ++saveCounter_;
    return suggestedSoundName(patientName, shortDate, saveCounter_);
}

void RecordingSession::setLastSoundName(const std::string& name)
{
    lastSoundName_ = utf8Prefix(name, kMaxNameLength);
}

bool RecordingSession::saveToWav(const std::string& fileName, ErrorReporter& messages, std::uint32_t& count)
{
    // Zeroed first so that a failed open reports no samples.
    count = 0;
    TWavFile file(messages);
    bool ok = false;
    file.open(fileName, kRecordRate, ok, 1, 16);
    if (!ok) {
        file.close();
        return false;
    }
    fillWorkArray();
    file.writeSamples(static_cast<std::uint32_t>(state_.soundLength), count, work_.data());
    file.close();
    // Judged after close, so an error while finishing the file also counts as failure.
    return file.good();
}

// Element 0 stays 0; elements 1..soundLength are the recording x 500.
void RecordingSession::fillWorkArray()
{
    const std::int32_t last = std::clamp(state_.soundLength, 0, kMaxSoundSamples);
    work_[0] = 0;
    for (std::int32_t i = 1; i <= last; ++i) {
        const double value = std::nearbyint(state_.soundBuffer[static_cast<std::size_t>(i)] * 500);
        // Clamping before the cast saturates the value: a stored 70 becomes 35000, then 32767,
        // instead of wrapping.
        work_[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::clamp(value, -32768.0, 32767.0));
    }
}

std::int32_t recordingLevel(double variance)
{
    // A variance whose toDecibel is 60 shows as level 0.
    return static_cast<std::int32_t>(std::nearbyint(toDecibel(variance))) - 60;
}

bool isSaturated(std::int32_t level)
{
    // Strictly greater, so level 85 itself is not saturated.
    return level > kSaturationLevel;
}

std::string recordLengthText(std::int32_t soundLength, std::int32_t sampleRate, Language language)
{
    static constexpr TriText kBefore = {"Durée de l'enregistrement :", "Record length :", "longitud de registro :"};
    static constexpr TriText kAfter = {" secondes", " seconds", " segundos"};
    // A zero or negative rate gives 0 seconds rather than a division by zero; 2205 samples at
    // 22050 Hz give 0.1.
    const double seconds = sampleRate > 0 ? static_cast<double>(soundLength) / sampleRate : 0.0;
    return std::string(kBefore.in(language)) + fixedText(seconds, 4, 1) + kAfter.in(language);
}

std::string lastSoundText(const std::string& fileName, std::uint32_t count, Language language)
{
    static constexpr TriText kBefore = {"Dernier enregistrement : ", "Last sound recorded :", "Última sonido grabado :"};
    static constexpr TriText kAfter = {" échantillons)", " samples)", " muestras)"};
    return std::string(kBefore.in(language)) + "\"" + fileName + " (" + std::to_string(count) + kAfter.in(language);
}

std::string suggestedSoundName(const std::string& patientName, const std::string& shortDate, std::int32_t counter)
{
    std::string date = shortDate;
    // Slashes would act as directory separators in a file name, so they become dashes: counter 3,
    // an empty patient and date a/b give nouveau_a-b_3.wav.
    std::replace(date.begin(), date.end(), '/', '-');
    const std::string patient = patientName.empty() ? "nouveau" : patientName;
    return patient + "_" + date + "_" + std::to_string(counter) + ".wav";
}

std::string withWavExtension(const std::string& fileName)
{
    // replace_extension swaps only the last extension: x.wav gives x.WAV, a.b.c gives a.b.WAV, and
    // x gives x.WAV.
    return std::filesystem::path(fileName).replace_extension(".WAV").string();
}

} // namespace tiravel
