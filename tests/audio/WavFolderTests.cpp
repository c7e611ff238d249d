#include "audio/WavFolder.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tiravel {
namespace {

// The file list beside a loaded sound: WAV files of any case, sorted, no
// folders and nothing else.
TEST(WavFolderTest, ListsTheWavFilesOfAFolderSorted)
{
    test::TempFolder folder;
    for (const char* name : {"b.wav", "A.WAV", "c.Wav", "notes.txt", "wav", "d.wav.bak"})
        test::writeFile(folder.path(name), {1});
    std::filesystem::create_directory(folder.path("e.wav"));
    EXPECT_EQ(wavFileNames(folder.path("")), (std::vector<std::string> {"A.WAV", "b.wav", "c.Wav"}));
}

TEST(WavFolderTest, UnreadableFolderGivesNoFile)
{
    test::TempFolder folder;
    test::writeFile(folder.path("plain"), {1});
    EXPECT_TRUE(wavFileNames(folder.path("missing")).empty());
    EXPECT_TRUE(wavFileNames(folder.path("plain")).empty());
}

} // namespace
} // namespace tiravel
