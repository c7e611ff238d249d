/*
 * Checks TWavFile and writeWav16Mono. A file is opened with a rate, channel count and bit depth,
 * samples are appended, and close fills in the RIFF and data sizes before the written file
 * replaces any earlier one. Expected bytes come from wavBytes, the builder the reader tests also
 * use, and the last test loads a written file back through loadWavFile. Failures are forced with a
 * missing or read-only folder and with test::NoByteCanBeWritten, and a RecordingErrorReporter
 * shows which save errors reach the user.
 */
#include "audio/WavReader.h"
#include "audio/WavWriter.h"
#include "core/AtomicFile.h"
#include "support/RootProofFailures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace tiravel {
namespace {

using test::RecordingErrorReporter;
using test::TempFolder;
using test::wavBytes;

std::vector<std::int16_t> wave(std::size_t count)
{
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>((i * 7919) % 65536 - 32768);
    return samples;
}

std::uint32_t get32At(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    // Reads a little-endian field; the top byte is cast first so that the shift by 24 is done on
    // an unsigned value.
    return bytes.at(offset) | bytes.at(offset + 1) << 8 | bytes.at(offset + 2) << 16
        | static_cast<std::uint32_t>(bytes.at(offset + 3)) << 24;
}

// Offsets of the RIFF size and data size fields in the 44-byte header.
constexpr std::size_t kRiffSizeOffset = 4;
constexpr std::size_t kDataSizeOffset = 40;
// The one text the writer reports under both save-error headings.
const std::string kGenerationError = "Error during WAV file generation";

class WavWriterTest : public ::testing::Test {
protected:
    TempFolder folder;
    RecordingErrorReporter messages;

    std::string path(const std::string& name) const { return folder.path(name).string(); }

    // Writes samples in one call and closes the file.
    void writeAll(const std::string& fileName, const std::vector<std::int16_t>& samples, std::uint32_t& bytesWritten)
    {
        TWavFile wav(messages);
        bool ok = false;
        // open reports failure through ok, not a return value; 22050 Hz, mono and 16 bits are the
        // layout that wavBytes(samples) builds by default.
        wav.open(fileName, 22050, ok, 1, 16);
        ASSERT_TRUE(ok);
        wav.writeSamples(static_cast<std::uint32_t>(samples.size()), bytesWritten, samples.data());
        wav.close();
        EXPECT_TRUE(wav.good());
    }
};

TEST_F(WavWriterTest, WritesTheCanonicalFileWithFinalSizes)
{
    // n = 0 checks an empty data chunk: 44 bytes with sizes 36 and 0. bytesWritten is overwritten,
    // not added to, from its start of 99, and counts whole 4-byte units: 7 samples are 14 bytes,
    // giving 3.
    for (std::size_t n : {0u, 1u, 7u, 1000u, 20000u}) {
        const auto samples = wave(n);
        std::uint32_t bytesWritten = 99;
        writeAll(path("out.wav"), samples, bytesWritten);
        const auto bytes = test::readFile(path("out.wav"));
        ASSERT_EQ(bytes.size(), 44 + 2 * n) << n;
        EXPECT_EQ(get32At(bytes, kRiffSizeOffset), 36 + 2 * n) << n;
        EXPECT_EQ(get32At(bytes, kDataSizeOffset), 2 * n) << n;
        EXPECT_EQ(bytes, wavBytes(samples)) << n;
        EXPECT_EQ(bytesWritten, 2 * n / 4) << n;
    }
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(WavWriterTest, HeaderFieldsFollowRateChannelsAndBits)
{
    struct Case {
        std::uint32_t rate;
        std::uint16_t channels;
        std::uint16_t bits;
    };
    for (const Case c : {Case{22050, 1, 16}, Case{44100, 2, 16}, Case{11025, 1, 8}, Case{48000, 2, 24}}) {
        {
            TWavFile wav(messages);
            bool ok = false;
            wav.open(path("format.wav"), c.rate, ok, c.channels, c.bits);
            ASSERT_TRUE(ok);
        }
        EXPECT_EQ(test::readFile(path("format.wav")), wavBytes({}, c.rate, c.channels, c.bits))
            << c.rate << " Hz, " << c.channels << " channels, " << c.bits << " bits";
    }
}

// The samples go to a hidden file beside the name, with zero sizes; close
// patches the sizes and only then puts the file in place of the previous one.
TEST_F(WavWriterTest, SizesStayZeroUntilCloseAndThePreviousFileUntilThen)
{
    test::writeFile(path("open.wav"), {'o', 'l', 'd'});
    TWavFile wav(messages);
    bool ok = false;
    wav.open(path("open.wav"), 22050, ok, 1, 16);
    ASSERT_TRUE(ok);
    const auto samples = wave(100);
    std::uint32_t bytesWritten = 0;
    wav.writeSamples(100, bytesWritten, samples.data());
    wav.writeSamples(3, bytesWritten, samples.data());
    EXPECT_EQ(bytesWritten, 1u);  // 6 bytes / 4

    EXPECT_EQ(test::readFile(path("open.wav")), (std::vector<std::uint8_t> {'o', 'l', 'd'}));
    // Before close the samples sit in the temporaryPathFor file, 200 + 6 data bytes after the
    // header, while the size fields still read 36 and 0 and the old open.wav is untouched.
    auto bytes = test::readFile(temporaryPathFor(path("open.wav")));
    ASSERT_EQ(bytes.size(), 44u + 206u);
    EXPECT_EQ(get32At(bytes, kRiffSizeOffset), 36u);
    EXPECT_EQ(get32At(bytes, kDataSizeOffset), 0u);

    // close patches both sizes to 206 and moves the file over open.wav, leaving no temporary file.
    wav.close();
    EXPECT_TRUE(wav.good());
    bytes = test::readFile(path("open.wav"));
    EXPECT_EQ(get32At(bytes, kRiffSizeOffset), 36u + 206u);
    EXPECT_EQ(get32At(bytes, kDataSizeOffset), 206u);
    EXPECT_FALSE(std::filesystem::exists(temporaryPathFor(path("open.wav"))));
}

TEST_F(WavWriterTest, OpeningAgainOrDestroyingClosesWithSizes)
{
    const auto samples = wave(10);
    std::uint32_t bytesWritten = 0;
    bool ok = false;
    {
        TWavFile wav(messages);
        wav.open(path("first.wav"), 22050, ok, 1, 16);
        wav.writeSamples(10, bytesWritten, samples.data());
        // A second open first closes first.wav with its final sizes; the destructor at the block's
        // end closes second.wav.
        wav.open(path("second.wav"), 22050, ok, 1, 16);
        ASSERT_TRUE(ok);
        wav.writeSamples(4, bytesWritten, samples.data());
    }
    EXPECT_EQ(test::readFile(path("first.wav")), wavBytes(samples));
    EXPECT_EQ(test::readFile(path("second.wav")), wavBytes({samples.begin(), samples.begin() + 4}));
}

TEST_F(WavWriterTest, NothingIsWrittenAfterClose)
{
    TWavFile wav(messages);
    bool ok = false;
    wav.open(path("closed.wav"), 22050, ok, 1, 16);
    wav.close();
    wav.close();
    const auto samples = wave(8);
    std::uint32_t bytesWritten = 99;
    // After two closes, a write stores nothing and sets bytesWritten to 0; the file stays as the
    // first close left it.
    wav.writeSamples(8, bytesWritten, samples.data());
    EXPECT_EQ(bytesWritten, 0u);
    EXPECT_EQ(test::readFile(path("closed.wav")), wavBytes({}));
}

TEST_F(WavWriterTest, AFileThatCannotBeCreatedIsNotOk)
{
    TWavFile wav(messages);
    bool ok = true;
    wav.open(path("no-such-folder/out.wav"), 22050, ok, 1, 16);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(messages.messages.empty());  // the caller shows its own message
    const auto samples = wave(8);
    std::uint32_t bytesWritten = 99;
    // Writes after a failed open store nothing and report 0 bytes.
    wav.writeSamples(8, bytesWritten, samples.data());
    EXPECT_EQ(bytesWritten, 0u);
    wav.close();
}

// A folder where no file can be made: read-only (permissions do not stop
// root, so only for other users), and a regular file standing where the
// folder should be, which stops root too.
TEST_F(WavWriterTest, AReadOnlyFolderIsNotOk)
{
    std::vector<std::filesystem::path> lockedFolders = {folder.path("plain-file")};
    test::writeFile(lockedFolders[0], {'x'});
    if (geteuid() != 0) {
        lockedFolders.push_back(folder.path("locked"));
        std::filesystem::create_directory(lockedFolders[1]);
        // Read and execute without write: the folder can be listed and entered, but nothing can be
        // created in it.
        std::filesystem::permissions(lockedFolders[1],
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    for (const std::filesystem::path& locked : lockedFolders) {
        TWavFile wav(messages);
        bool ok = true;
        wav.open((locked / "out.wav").string(), 22050, ok, 1, 16);
        EXPECT_FALSE(ok) << locked;
        // writeWav16Mono fails on the same folders and returns false.
        EXPECT_FALSE(writeWav16Mono((locked / "out.wav").string(), wave(10), 22050)) << locked;
    }
}

TEST_F(WavWriterTest, AFullDiskShowsBothSaveErrorsAndKeepsThePreviousFile)
{
    const std::vector<std::uint8_t> previous = wavBytes(wave(5), 22050, 1, 16);
    test::writeFile(path("full.wav"), previous);
    TWavFile wav(messages);
    bool ok = true;
    {
        // Every write inside this block fails, so open sets ok to false and later calls store
        // nothing; the two save errors, headed Save error 1 and Save error 2, come from this
        // block.
        test::NoByteCanBeWritten fullDisk;
        wav.open(path("full.wav"), 22050, ok, 1, 16);
        const auto samples = wave(8);
        std::uint32_t bytesWritten = 99;
        wav.writeSamples(8, bytesWritten, samples.data());
        EXPECT_EQ(bytesWritten, 0u);
        wav.close();
    }
    EXPECT_FALSE(ok);
    EXPECT_FALSE(wav.good());
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0].text, kGenerationError);
    EXPECT_EQ(messages.messages[0].heading, "Save error 1");
    EXPECT_EQ(messages.messages[1].text, kGenerationError);
    EXPECT_EQ(messages.messages[1].heading, "Save error 2");
    // The earlier full.wav stays byte for byte, and no temporary file is left behind.
    EXPECT_EQ(test::readFile(path("full.wav")), previous);
    EXPECT_FALSE(std::filesystem::exists(temporaryPathFor(path("full.wav"))));
}

// A failed save says so and leaves what was there.
TEST_F(WavWriterTest, WriteWav16MonoReportsFailures)
{
    // A missing folder makes the call return false before any file exists.
    EXPECT_FALSE(writeWav16Mono(path("no-such-folder/out.wav"), wave(10), 22050));
    const std::vector<std::uint8_t> previous = wavBytes(wave(5), 22050, 1, 16);
    test::writeFile(path("out.wav"), previous);
    bool written = true;
    {
        test::NoByteCanBeWritten fullDisk;
        written = writeWav16Mono(path("out.wav"), wave(10), 22050);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(test::readFile(path("out.wav")), previous);
}

TEST_F(WavWriterTest, WrittenFileReadsBack)
{
    const auto samples = wave(3000);
    ASSERT_TRUE(writeWav16Mono(path("round.wav"), samples, 22050));
    EXPECT_EQ(test::readFile(path("round.wav")), wavBytes(samples));

    test::FreshEngine fresh;
    test::RecordingErrorReporter errors;
    NoProgress progress;
    loadWavFile(fresh.state, path("round.wav"), Language::English, errors, progress);
    ASSERT_EQ(fresh.state.loadStatus, 0);
    // 3000 samples less the 5 skipped give 2995; sample i is written sample i + 4 divided by 500,
    // the reader's 16-bit scale.
    ASSERT_EQ(fresh.state.soundLength, 2995);
    for (int i = 1; i <= fresh.state.soundLength; ++i)
        ASSERT_DOUBLE_EQ(fresh.state.soundBuffer[i], samples[i + 4] / 500.0) << "index " << i;
}

} // namespace
} // namespace tiravel
