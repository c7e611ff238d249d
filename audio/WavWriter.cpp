/*
 * Writes 16-bit PCM WAV files through an AtomicFile, so the finished file replaces an earlier one
 * only on a successful commit. TWavFile::open writes the RIFF, WAVE, format and data headers with
 * empty sizes and records where the data header sits. writeSamples streams little-endian samples
 * and grows both sizes. close seeks back to patch the two headers and commits only if nothing fell
 * short. writeWav16Mono runs this open, write, close sequence once for a whole sample vector.
 */
#include "WavWriter.h"

#include <algorithm>
#include <limits>

namespace tiravel {
namespace {

// 36 = 4 bytes of "WAVE" + 24 of format chunk + 8 of data chunk header.
constexpr std::uint32_t kEmptyRiffSize = 36;     // RIFF size of a file without samples
constexpr std::size_t kFormatChunkBytes = 24;
constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::uint32_t kFormatChunkSize = 16;
constexpr std::uint16_t kPcmFormat = 1;
constexpr std::size_t kSamplesPerWrite = 8192;
const char* const kGenerationError = "Error during WAV file generation";

void put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

} // namespace

TWavFile::TWavFile(ErrorReporter& messages)
    : messages_(messages)
    , riff_{chunkId("RIFF"), kEmptyRiffSize}
    , wave_(chunkId("WAVE"))
    , format_{{chunkId("fmt"), kFormatChunkSize}, kPcmFormat, 1, 22050, 44100, 2, 16}
    , data_{chunkId("data"), 0}
{
}

TWavFile::~TWavFile()
{
    close();
}

// Pads with spaces and keeps at most four characters, so "fmt" becomes the "fmt " identifier.
TWavFile::ChunkId TWavFile::chunkId(const std::string& text)
{
    ChunkId id;
    id.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), id.size()), id.begin());
    return id;
}

std::vector<std::uint8_t> TWavFile::headerBytes(const ChunkHeader& header)
{
    std::vector<std::uint8_t> out(header.id.begin(), header.id.end());
    put32(out, header.size);
    return out;
}

std::vector<std::uint8_t> TWavFile::formatBytes() const
{
    std::vector<std::uint8_t> out = headerBytes(format_.header);
    put16(out, format_.formatTag);
    put16(out, format_.channels);
    put32(out, format_.sampleRate);
    put32(out, format_.bytesPerSecond);
    put16(out, format_.blockAlign);
    put16(out, format_.bitsPerSample);
    return out;
}

std::size_t TWavFile::write(const std::vector<std::uint8_t>& bytes)
{
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file_);
    if (written < bytes.size())
        good_ = false;
    return written;
}

void TWavFile::writeChunkHeaderAt(long position, const ChunkHeader& header)
{
    if (position < 0 || std::fseek(file_, position, SEEK_SET) != 0)
        good_ = false;
    else
        write(headerBytes(header));
}

void TWavFile::open(const std::string& fileName, std::uint32_t sampleRate, bool& ok, std::uint16_t channels,
    std::uint16_t bitsPerSample)
{
    close();
    output_.emplace(fileName);
    ok = output_->open();
    if (!ok) {
        output_.reset();
        return;
    }
    file_ = output_->stream();
    open_ = true;
    writing_ = true;
    good_ = true;

    riff_.size = kEmptyRiffSize;
    data_.size = 0;
    format_.channels = channels;
    format_.sampleRate = sampleRate;
    format_.bitsPerSample = bitsPerSample;
    // Computed in 64 bits before narrowing. Mono 16-bit at 22050 Hz gives 1·22050·16/8 = 44100
    // bytes per second and a block align of 2.
    format_.bytesPerSecond = static_cast<std::uint32_t>(std::uint64_t{channels} * sampleRate * bitsPerSample / 8);
    format_.blockAlign = static_cast<std::uint16_t>(channels * bitsPerSample / 8);

    std::vector<std::uint8_t> start = headerBytes(riff_);
    start.insert(start.end(), wave_.begin(), wave_.end());
    write(start);
    if (write(formatBytes()) < kFormatChunkBytes) {
        messages_.ShowMessage(kGenerationError, "Save error 1");
        ok = false;
    }
    // The data header's offset, normally 12 + 24 = 36, is kept so close() can rewrite its size in
    // place.
    dataHeaderPosition_ = std::ftell(file_);
    if (write(headerBytes(data_)) < kChunkHeaderBytes) {
        messages_.ShowMessage(kGenerationError, "Save error 2");
        ok = false;
    }
    // A short RIFF/WAVE write shows no message, but it has cleared good_, which is folded into ok
    // here.
    ok = ok && good_;
}

void TWavFile::writeSamples(std::uint32_t count, std::uint32_t& bytesWritten, const std::int16_t* samples)
{
    bytesWritten = 0;
    if (!writing_)
        return;
    std::array<std::uint8_t, kSamplesPerWrite * 2> bytes;
    std::uint32_t written = 0;
    // Samples go out in blocks of 8192 through a 16 KiB stack buffer. A short fwrite stops the
    // loop, and only the bytes actually written count toward the sizes.
    for (std::uint32_t from = 0; from < count; from += kSamplesPerWrite) {
        const std::uint32_t n = std::min<std::uint32_t>(count - from, kSamplesPerWrite);
        for (std::uint32_t i = 0; i < n; ++i) {
            const auto v = static_cast<std::uint16_t>(samples[from + i]);
            bytes[2 * i] = static_cast<std::uint8_t>(v & 0xFF);
            bytes[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
        }
        const std::size_t done = std::fwrite(bytes.data(), 1, std::size_t{n} * 2, file_);
        written += static_cast<std::uint32_t>(done);
        if (done < std::size_t{n} * 2) {
            good_ = false;
            break;
        }
    }
    riff_.size += written;
    data_.size += written;
    bytesWritten = written / 4;
}

void TWavFile::close()
{
    if (!open_)
        return;
    if (writing_) {
        // Both headers are patched even after a short write; good_ then keeps the commit from
        // happening.
        writeChunkHeaderAt(0, riff_);
        writeChunkHeaderAt(dataHeaderPosition_, data_);
    }
    if (good_)
        good_ = output_->commit();
    output_.reset(); // an uncommitted file is abandoned
    file_ = nullptr;
    open_ = false;
    writing_ = false;
}

bool writeWav16Mono(const std::string& fileName, const std::vector<std::int16_t>& samples, std::uint32_t sampleRate)
{
    StderrErrorReporter errors;
    // Caps the count so 36 + 2·n still fits the 32-bit RIFF size; for example, 22050 samples give
    // a data size of 44100 and a RIFF size of 44136.
    constexpr std::size_t kMaxSamples = (std::numeric_limits<std::uint32_t>::max() - kEmptyRiffSize) / 2;
    bool ok = samples.size() <= kMaxSamples;
    if (ok) {
        TWavFile wav(errors);
        wav.open(fileName, sampleRate, ok, 1, 16);
        std::uint32_t bytesWritten = 0;
        if (ok)
            wav.writeSamples(static_cast<std::uint32_t>(samples.size()), bytesWritten, samples.data());
        wav.close();
        ok = ok && wav.good();
    }
    if (!ok)
        errors.ShowMessage(kGenerationError, fileName);
    return ok;
}

} // namespace tiravel
