/*
 * Tests VideoPlayback against a scripted media player and a recording sound player, with time
 * passed in as milliseconds. run starts a video and answers Playing, Busy or Failed; tick moves
 * the clock and reports Ended once the player has stopped, or WatchdogFired ten seconds after the
 * start; stop ends the video at once. While a video is busy the lists are disabled, and the tests
 * check that each way of ending gives them back. When the player supplies a sound track, it is
 * written as a WAV file, played once, then stopped and removed when the video ends. Each test
 * builds its own Playback, so no state passes from one test to the next.
 */
#include "media/VideoPlayback.h"
#include "support/RecordingSoundPlayer.h"
#include "support/ScriptedMediaPlayer.h"
#include "support/TestNames.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace tiravel {
namespace {

// A player and a video file it can open, and the sound player its track goes to.
struct Playback {
    Playback()
    {
        // Both video files exist on disk before any test runs one; whether opening succeeds is
        // left to the scripted player's failOpen.
        std::ofstream(file) << "AVI";
        std::ofstream(other) << "AVI";
    }
    test::TempFolder folder;
    std::string file = folder.path("CVnormal_0.AVI").string();
    std::string other = folder.path("CVnormal_1.AVI").string();
    // VideoPlayback writes the video's sound track to this path, and the sound player is asked to
    // play it from there.
    std::string track = folder.path("track.wav").string();
    test::ScriptedMediaPlayer player;
    test::RecordingSoundPlayer sound;
    // Declared last, so it is constructed after the player, the sound player and the track path it
    // takes, since members are initialised in declaration order.
    VideoPlayback playback {player, sound, track};
};

// Half a second of a voice-like ramp at 11025 Hz, not silent.
SoundTrack voiceTrack()
{
    SoundTrack track;
    track.sampleRate = 11025;
    // With 5512 samples at 11025 Hz the track lasts half a second. The ramp repeats every 50
    // samples, running from -10000 at i % 50 == 0 up to 9600 at i % 50 == 49.
    for (int i = 0; i < 5512; ++i)
        track.samples.push_back(static_cast<std::int16_t>((i % 50) * 400 - 10000));
    return track;
}

TEST(VideoPlayback, PlaysUntilThePlayerStopsAtTheEnd)
{
    Playback p;
    EXPECT_EQ(p.playback.run(p.file, 1000), VideoPlayback::Start::Playing);
    EXPECT_TRUE(p.playback.playing());
    EXPECT_FALSE(p.playback.listsEnabled());
    // At 5000 ms the video is 4 s old, well inside the watchdog's ten seconds, so nothing happens
    // yet.
    EXPECT_EQ(p.playback.tick(5000), VideoPlayback::Event::None);
    p.player.stop(); // the last picture
    // The first tick after the player has stopped reports the end.
    EXPECT_EQ(p.playback.tick(5040), VideoPlayback::Event::Ended);
    EXPECT_FALSE(p.playback.playing());
    EXPECT_TRUE(p.playback.listsEnabled());
    EXPECT_FALSE(p.player.isOpen());
    // Had the watchdog kept running from the start at 1000, 20000 would be past its limit.
    EXPECT_EQ(p.playback.tick(20000), VideoPlayback::Event::None) << "the watchdog stopped with the video";
}

TEST(VideoPlayback, ASecondVideoWhileOnePlaysDoesNothing)
{
    Playback p;
    ASSERT_EQ(p.playback.run(p.file, 0), VideoPlayback::Start::Playing);
    EXPECT_EQ(p.playback.run(p.other, 3000), VideoPlayback::Start::Busy);
    // The refused second video never reaches the player.
    EXPECT_EQ(p.player.opened, std::vector<std::string> {p.file});
    EXPECT_EQ(p.playback.tick(9999), VideoPlayback::Event::None) << "the watchdog counts from the first video";
    // The limit counts from the first run at 0, not from the refused run at 3000, so the watchdog
    // fires at 10000 rather than at 13000.
    EXPECT_EQ(p.playback.tick(10000), VideoPlayback::Event::WatchdogFired);
    EXPECT_EQ(p.playback.run(p.other, 10000), VideoPlayback::Start::Playing);
}

TEST(VideoPlayback, TheWatchdogClosesAVideoStillPlayingAfterTenSeconds)
{
    Playback p;
    ASSERT_EQ(p.playback.run(p.file, 500), VideoPlayback::Start::Playing);
    EXPECT_EQ(p.playback.tick(10499), VideoPlayback::Event::None);
    EXPECT_TRUE(p.player.isOpen());
    // The watchdog fires exactly at start plus 10000 ms (500 + 10000), and not one millisecond
    // earlier.
    EXPECT_EQ(p.playback.tick(10500), VideoPlayback::Event::WatchdogFired);
    EXPECT_FALSE(p.player.isOpen());
    EXPECT_FALSE(p.playback.playing());
    EXPECT_TRUE(p.playback.listsEnabled());
}

TEST(VideoPlayback, AFileThePlayerCannotOpenKeepsTheListsUntilTheWatchdogGivesThemBack)
{
    Playback p;
    p.player.failOpen = true;
    // A failed open still leaves the playback busy: the lists stay disabled and a second run is
    // refused until the watchdog frees it.
    EXPECT_EQ(p.playback.run(p.file, 0), VideoPlayback::Start::Failed);
    EXPECT_FALSE(p.playback.playing());
    EXPECT_FALSE(p.playback.listsEnabled());
    EXPECT_EQ(p.playback.run(p.other, 100), VideoPlayback::Start::Busy);
    EXPECT_EQ(p.playback.tick(10000), VideoPlayback::Event::WatchdogFired);
    EXPECT_TRUE(p.playback.listsEnabled());
}

TEST(VideoPlayback, StoppingClosesThePlayerAndForgetsTheVideo)
{
    Playback p;
    ASSERT_EQ(p.playback.run(p.file, 0), VideoPlayback::Start::Playing);
    p.playback.stop();
    EXPECT_FALSE(p.player.isOpen());
    EXPECT_TRUE(p.playback.listsEnabled());
    // After stop the watchdog is gone, so a tick at its old deadline reports nothing.
    EXPECT_EQ(p.playback.tick(10000), VideoPlayback::Event::None);
}

TEST(VideoPlayback, TheSoundTrackIsHeardOnceFromTheFirstPicture)
{
    Playback p;
    p.player.track = voiceTrack();
    ASSERT_EQ(p.playback.run(p.file, 0), VideoPlayback::Start::Playing);
    // The sound starts inside run, before the first tick.
    ASSERT_EQ(p.sound.played, std::vector<std::string> {p.track});
    EXPECT_TRUE(p.sound.playing());
    EXPECT_EQ(test::readFile(p.track), test::wavBytes(p.player.track.samples, 11025))
        << "the track is played at the file's own rate, sample for sample";
    // Ticks every 40 ms, from 40 up to 4960, stand in for the pictures.
    for (std::int64_t now = 40; now < 5000; now += 40)
        ASSERT_EQ(p.playback.tick(now), VideoPlayback::Event::None);
    EXPECT_EQ(p.sound.played.size(), 1u) << "the pictures do not restart the sound";
    EXPECT_EQ(p.sound.stops, 0);
}

// How a playing video ends, and what each way does to its sound.
struct EndCase {
    const char* name;
    std::function<void(Playback&)> end;
};

class VideoSoundEnd : public testing::TestWithParam<EndCase> {};

TEST_P(VideoSoundEnd, StopsTheTrackAndRemovesItsFile)
{
    Playback p;
    p.player.track = voiceTrack();
    ASSERT_EQ(p.playback.run(p.file, 0), VideoPlayback::Start::Playing);
    // Each parameter ends the video in its own way; the checks after it hold for all three ways.
    GetParam().end(p);
    EXPECT_FALSE(p.playback.busy());
    EXPECT_EQ(p.sound.stops, 1);
    EXPECT_FALSE(p.sound.playing());
    EXPECT_FALSE(std::filesystem::exists(p.track));
    p.playback.stop();
    // A second stop and a tick far past any deadline must not reach the sound player again.
    p.playback.tick(30000);
    EXPECT_EQ(p.sound.stops, 1) << "an idle playback leaves the sound player to the other windows";
}

INSTANTIATE_TEST_SUITE_P(Ends, VideoSoundEnd,
    testing::Values(EndCase {"LastPicture",
                        [](Playback& p) {
                            p.player.stop();
                            // 8000 ms is inside the watchdog's limit, so the end comes from the
                            // stopped player.
                            EXPECT_EQ(p.playback.tick(8000), VideoPlayback::Event::Ended);
                        }},
        EndCase {"Stopped", [](Playback& p) { p.playback.stop(); }},
        EndCase {"Watchdog",
            [](Playback& p) { EXPECT_EQ(p.playback.tick(10000), VideoPlayback::Event::WatchdogFired); }}),
    test::namedBy([](const EndCase& c) { return std::string(c.name); }));

TEST(VideoPlayback, AVideoWithoutASoundTrackPlaysAndStopsNoSound)
{
    Playback p;
    ASSERT_EQ(p.playback.run(p.file, 0), VideoPlayback::Start::Playing);
    p.player.stop();
    ASSERT_EQ(p.playback.tick(8000), VideoPlayback::Event::Ended);
    EXPECT_TRUE(p.sound.played.empty());
    EXPECT_EQ(p.sound.stops, 0) << "a sound another window plays goes on";
    EXPECT_FALSE(std::filesystem::exists(p.track));
}

TEST(VideoPlayback, NoSoundWhenTheVideoDoesNotStartOrItsTrackCannotBeWritten)
{
    Playback failed;
    failed.player.track = voiceTrack();
    failed.player.failOpen = true;
    // The player holds a track, but because the open failed nothing is written or played.
    ASSERT_EQ(failed.playback.run(failed.file, 0), VideoPlayback::Start::Failed);
    EXPECT_TRUE(failed.sound.played.empty());

    test::TempFolder folder;
    test::ScriptedMediaPlayer player;
    player.track = voiceTrack();
    test::RecordingSoundPlayer sound;
    // The track path lies in a folder that does not exist, so the WAV file cannot be written.
    VideoPlayback unwritable(player, sound, folder.path("missing/track.wav").string());
    std::ofstream(folder.path("video.AVI")) << "AVI";
    EXPECT_EQ(unwritable.run(folder.path("video.AVI").string(), 0), VideoPlayback::Start::Playing)
        << "the pictures play without their sound";
    EXPECT_TRUE(sound.played.empty());
}

} // namespace
} // namespace tiravel
