/*
 * Tests an FFmpeg-backed media player on AVI files written on the spot by the matching writer. One
 * file is a counting animation whose grey level names each frame, and one is a black clip carrying
 * a sawtooth sound track. The tests check frame-by-frame stepping, failure without a crash on
 * unplayable files, playback driven by the caller's millisecond clock with one stop notification,
 * and a sound track read whole at open. The helpers share only the temporary folder.
 */
#include "platform/ffmpeg/FfmpegAviWriter.h"
#include "platform/ffmpeg/FfmpegMediaPlayer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <vector>

namespace tiravel {
namespace {

// A small animation whose frame n is grey level 8 n, so a decoded picture
// tells which frame it is.
std::string writeCountingVideo(const test::TempFolder& folder, int frames, int width = 64, int height = 48)
{
    const std::string path = folder.path("counting.AVI").string();
    FfmpegAviWriter writer;
    EXPECT_TRUE(writer.open(path, width, height, 25)) << writer.errorText();
    VideoFrame frame;
    frame.width = width;
    frame.height = height;
    for (int n = 0; n < frames; ++n) {
        const std::uint32_t grey = static_cast<std::uint32_t>(8 * n);
        // Opaque pixels with the same grey in red, green and blue. Frame 29 gives 232, so the grey
        // fits in a byte only while there are fewer than 32 frames; frame 32 would give 256 and
        // spill into the next channel.
        frame.pixels.assign(static_cast<std::size_t>(width) * height, 0xFF000000u | grey << 16 | grey << 8 | grey);
        EXPECT_TRUE(writer.write(frame));
    }
    EXPECT_TRUE(writer.finish());
    return path;
}

// A second of video (25 black pictures) with a sound track at 8000 Hz
// interleaved as the library videos are: a sawtooth, so a lost, repeated or
// reordered block shows.
std::string writeVoicedVideo(const test::TempFolder& folder, std::vector<std::int16_t>& sound)
{
    const std::string path = folder.path("voiced.AVI").string();
    FfmpegAviWriter writer;
    EXPECT_TRUE(writer.open(path, 32, 24, 25, 8000)) << writer.errorText();
    VideoFrame frame;
    frame.width = 32;
    frame.height = 24;
    frame.pixels.assign(32 * 24, 0xFF000000u);
    sound.clear();
    // The sawtooth has a period of 160 samples and runs from -24000 up to 159 × 300 − 24000 =
    // 23700.
    for (int i = 0; i < 8000; ++i)
        sound.push_back(static_cast<std::int16_t>((i % 160) * 300 - 24000));
    for (int n = 0; n < 25; ++n) {
        EXPECT_TRUE(writer.write(frame));
        // 8000 Hz / 25 frames per second = 320 samples per picture, so 25 pictures carry exactly
        // the 8000 samples.
        EXPECT_TRUE(writer.writeSound(sound.data() + n * 320, 320));
    }
    EXPECT_TRUE(writer.finish());
    return path;
}

int greyOf(const VideoFrame& frame)
{
    // Reads the green byte of the middle pixel. The tests accept ±3 around 8 n rather than the
    // exact value.
    return static_cast<int>((frame.pixels[frame.pixels.size() / 2] >> 8) & 0xFF);
}

TEST(FfmpegMediaPlayer, OpensAtTheFirstFrameAndStepsExactlyOneFrameAtATime)
{
    test::TempFolder folder;
    const std::string path = writeCountingVideo(folder, 30);
    FfmpegMediaPlayer player;
    ASSERT_TRUE(player.open(path)) << player.errorText();
    EXPECT_EQ(player.frame().width, 64) << "shown at its natural size";
    EXPECT_EQ(player.frame().height, 48);
    // Opening already decodes and shows the first picture, so the count starts at 1.
    EXPECT_EQ(player.framesShown(), 1);
    EXPECT_NEAR(greyOf(player.frame()), 0, 3);
    EXPECT_DOUBLE_EQ(player.frameRate(), 25);
    for (int n = 1; n < 30; ++n) {
        ASSERT_TRUE(player.step()) << "frame " << n;
        EXPECT_NEAR(greyOf(player.frame()), 8 * n, 3) << "frame " << n;
    }
    // Running off the end returns false but leaves the error text empty, unlike a failed open.
    EXPECT_FALSE(player.step()) << "the end of the file";
    EXPECT_TRUE(player.errorText().empty());
    EXPECT_EQ(player.framesShown(), 30);
    EXPECT_NEAR(greyOf(player.frame()), 8 * 29, 3) << "the last picture stays";
}

TEST(FfmpegMediaPlayer, FilesThatCannotPlayAreErrorsNotCrashes)
{
    test::TempFolder folder;
    const std::string random = folder.path("random.AVI").string();
    {
        std::ofstream out(random, std::ios::binary);
        std::mt19937 bytes(7);
        for (int i = 0; i < 50000; ++i)
            out.put(static_cast<char>(bytes()));
    }
    const std::string text = folder.path("text.AVI").string();
    std::ofstream(text) << "not a video\n";
    const std::string good = writeCountingVideo(folder, 10);
    const std::string truncated = folder.path("truncated.AVI").string();
    {
        std::ifstream in(good, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Keeps only the first 300 bytes of a good file, so the header starts well but the data is
        // cut short.
        std::ofstream(truncated, std::ios::binary) << bytes.substr(0, 300);
    }
    // The empty name resolves to the folder itself, so a directory is tried as a video too.
    for (const std::string& path : {folder.path("missing.AVI").string(), random, text, truncated,
             folder.path("").string()}) {
        FfmpegMediaPlayer player;
        EXPECT_FALSE(player.open(path)) << path;
        EXPECT_FALSE(player.errorText().empty()) << path;
        EXPECT_FALSE(player.isOpen());
        EXPECT_FALSE(player.step()) << "stepping a closed player does nothing";
    }
}

TEST(FfmpegMediaPlayer, PlaysAtTheFileRateFromTheCallersClockAndNotifiesTheEndOnce)
{
    test::TempFolder folder;
    FfmpegMediaPlayer player;
    ASSERT_TRUE(player.open(writeCountingVideo(folder, 20)));
    int stops = 0;
    player.setStopHandler([&] { ++stops; });
    player.play(1000);
    // 400 ms after play at 25 frames per second is 10 steps past the first picture, hence 11
    // shown.
    player.tick(1400); // 10 frames at 25 per second
    EXPECT_EQ(player.framesShown(), 11);
    EXPECT_TRUE(player.playing());
    // 4000 ms would be 100 frames, but the file holds only 20: playback stops on the last one and
    // the handler runs once.
    player.tick(5000);
    EXPECT_EQ(player.framesShown(), 20);
    EXPECT_FALSE(player.playing());
    EXPECT_EQ(stops, 1);
    // A tick after the end must not notify the stop again.
    player.tick(6000);
    EXPECT_EQ(stops, 1);
}

TEST(FfmpegMediaPlayer, ReportsTheSoundTrackAtOpenSampleForSample)
{
    test::TempFolder folder;
    std::vector<std::int16_t> sound;
    const std::string voiced = writeVoicedVideo(folder, sound);
    FfmpegMediaPlayer player;
    ASSERT_TRUE(player.open(voiced)) << player.errorText();
    EXPECT_EQ(player.soundTrack().sampleRate, 8000) << "the file's own rate";
    // The samples are compared exactly, so the track must come back bit for bit.
    EXPECT_EQ(player.soundTrack().samples, sound);
    EXPECT_EQ(player.framesShown(), 1) << "reading the track decodes no picture";
    while (player.step()) {
    }
    EXPECT_EQ(player.framesShown(), 25);
    EXPECT_EQ(player.soundTrack().samples.size(), sound.size()) << "the pictures leave the track as it is";

    // Closing empties the track, and a file without sound then reports a rate of 0.
    player.close();
    EXPECT_TRUE(player.soundTrack().samples.empty());
    ASSERT_TRUE(player.open(writeCountingVideo(folder, 5)));
    EXPECT_TRUE(player.soundTrack().samples.empty()) << "an animation has no sound track";
    EXPECT_EQ(player.soundTrack().sampleRate, 0);
}

} // namespace
} // namespace tiravel
