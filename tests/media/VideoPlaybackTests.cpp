#include "media/VideoPlayback.h"
#include "support/ScriptedMediaPlayer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tiravel {
namespace {

// A player and a video file it can open.
struct Playback {
    Playback()
    {
        std::ofstream(file) << "AVI";
        std::ofstream(other) << "AVI";
    }
    test::TempFolder folder;
    std::string file = folder.path("CVnormal_0.AVI").string();
    std::string other = folder.path("CVnormal_1.AVI").string();
    test::ScriptedMediaPlayer player;
    VideoPlayback playback {player};
};

TEST(VideoPlayback, PlaysUntilThePlayerStopsAtTheEnd)
{
    Playback p;
    EXPECT_EQ(p.playback.run(p.file, 1000), VideoPlayback::Start::Playing);
    EXPECT_TRUE(p.playback.playing());
    EXPECT_FALSE(p.playback.listsEnabled());
    EXPECT_EQ(p.playback.tick(5000), VideoPlayback::Event::None);
    p.player.stop(); // the last picture
    EXPECT_EQ(p.playback.tick(5040), VideoPlayback::Event::Ended);
    EXPECT_FALSE(p.playback.playing());
    EXPECT_TRUE(p.playback.listsEnabled());
    EXPECT_FALSE(p.player.isOpen());
    EXPECT_EQ(p.playback.tick(20000), VideoPlayback::Event::None) << "the watchdog stopped with the video";
}

TEST(VideoPlayback, ASecondVideoWhileOnePlaysDoesNothing)
{
    Playback p;
    ASSERT_EQ(p.playback.run(p.file, 0), VideoPlayback::Start::Playing);
    EXPECT_EQ(p.playback.run(p.other, 3000), VideoPlayback::Start::Busy);
    EXPECT_EQ(p.player.opened, std::vector<std::string> {p.file});
    EXPECT_EQ(p.playback.tick(9999), VideoPlayback::Event::None) << "the watchdog counts from the first video";
    EXPECT_EQ(p.playback.tick(10000), VideoPlayback::Event::WatchdogFired);
    EXPECT_EQ(p.playback.run(p.other, 10000), VideoPlayback::Start::Playing);
}

TEST(VideoPlayback, TheWatchdogClosesAVideoStillPlayingAfterTenSeconds)
{
    Playback p;
    ASSERT_EQ(p.playback.run(p.file, 500), VideoPlayback::Start::Playing);
    EXPECT_EQ(p.playback.tick(10499), VideoPlayback::Event::None);
    EXPECT_TRUE(p.player.isOpen());
    EXPECT_EQ(p.playback.tick(10500), VideoPlayback::Event::WatchdogFired);
    EXPECT_FALSE(p.player.isOpen());
    EXPECT_FALSE(p.playback.playing());
    EXPECT_TRUE(p.playback.listsEnabled());
}

TEST(VideoPlayback, AFileThePlayerCannotOpenKeepsTheListsUntilTheWatchdogGivesThemBack)
{
    Playback p;
    p.player.failOpen = true;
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
    EXPECT_EQ(p.playback.tick(10000), VideoPlayback::Event::None);
}

} // namespace
} // namespace tiravel
