/*
 * Plays each library video under the data folder through the program's FFmpeg player and checks
 * what comes out. Each test walks every category and index, builds the file name, opens the file
 * and closes it before the next one, so one player object serves the whole loop. The first test
 * steps to the last picture and compares the frame count with duration times frame rate. The
 * second checks the sound track's rate, length and loudness. The third reads the folder's README
 * for wording that must be present and wording that must not.
 */
#include "media/VideoLibrary.h"
#include "media/VideoScripts.h"
#include "platform/ffmpeg/FfmpegMediaPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace tiravel {
namespace {

// The folder comes from the TIRAVEL_DATA_FOLDER macro, which must be defined when the tests are
// built.
const std::filesystem::path kVideoFolder = std::filesystem::path(TIRAVEL_DATA_FOLDER) / "video";

TEST(LibraryVideos, EveryVideoTheBuildDrewPlaysInTheProgramsPlayerToItsLastPicture)
{
    FfmpegMediaPlayer player;
    for (const VideoCategory category : kVideoCategories)
        for (std::int32_t i = 0; i < videoCount(category); ++i) {
            const std::string file = videoFileName(category, i);
            // ASSERT ends the test at the first file that cannot be opened, printing the player's
            // error text.
            ASSERT_TRUE(player.open((kVideoFolder / file).string())) << file << ": " << player.errorText();
            EXPECT_EQ(player.frame().width, kVideoWidth) << file;
            EXPECT_EQ(player.frame().height, kVideoHeight) << file;
            EXPECT_DOUBLE_EQ(player.frameRate(), kVideoFramesPerSecond) << file;
            // step returns false both at the end and on a failure; the empty error text checked
            // after the loop tells the two apart.
            while (player.step()) {
            }
            EXPECT_TRUE(player.errorText().empty()) << file << ": " << player.errorText();
            // Every picture must have been shown: the count must equal seconds times frame rate,
            // converted to a whole number.
            EXPECT_EQ(player.framesShown(), static_cast<std::int32_t>(kVideoSeconds * kVideoFramesPerSecond)) << file;
            player.close();
        }
}

TEST(LibraryVideos, EveryVideoCarriesAVoiceTrackAsLongAsItsPictures)
{
    FfmpegMediaPlayer player;
    for (const VideoCategory category : kVideoCategories)
        for (std::int32_t i = 0; i < videoCount(category); ++i) {
            const std::string file = videoFileName(category, i);
            ASSERT_TRUE(player.open((kVideoFolder / file).string())) << file << ": " << player.errorText();
            const SoundTrack& track = player.soundTrack();
            EXPECT_EQ(track.sampleRate, kVideoSampleRate) << file;
            // Track length in seconds is the sample count divided by the rate, allowed to be up to
            // 0.1 s off.
            EXPECT_NEAR(static_cast<double>(track.samples.size()) / kVideoSampleRate, kVideoSeconds, 0.1) << file;
            const auto [low, high] = std::minmax_element(track.samples.begin(), track.samples.end());
            // The gap between the highest and lowest sample must exceed 2000. An empty track
            // counts as 0, so it fails without dereferencing end iterators.
            EXPECT_GT(track.samples.empty() ? 0 : *high - *low, 2000) << file << " is silent";
            player.close();
        }
}

TEST(LibraryVideos, TheFolderSaysTheMaterialIsSyntheticAndHowToReplaceIt)
{
    std::ifstream readme(kVideoFolder / "README.txt");
    ASSERT_TRUE(readme) << "no README.txt in " << kVideoFolder;
    const std::string text((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Synthetic material"), std::string::npos);
    EXPECT_NE(text.find("under the same file name"), std::string::npos);
    // The README must not suggest another player is needed to hear the sound track.
    EXPECT_EQ(text.find("sound track is heard when the file is opened in another"), std::string::npos)
        << "the video window plays the sound track itself";
}

} // namespace
} // namespace tiravel
