// Replacing a file as a whole: the new version appears only once complete,
// a failure leaves the previous one and no temporary behind.
#include "core/AtomicFile.h"
#include "support/RootProofFailures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>

namespace tiravel {
namespace {

namespace fs = std::filesystem;

std::string textOf(const fs::path& file)
{
    const std::vector<std::uint8_t> bytes = test::readFile(file);
    return {bytes.begin(), bytes.end()};
}

void writeText(const fs::path& file, const std::string& text)
{
    test::writeFile(file, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// The names in the folder, hidden ones included.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct ReplaceCase {
    const char* name;
    const char* previous; // nullptr: no file yet
    std::string next;
};

class AtomicReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(AtomicReplaceTest, LeavesOnlyTheNewVersion)
{
    test::TempFolder temp;
    const fs::path file = temp.path("fiche.rtf");
    if (GetParam().previous != nullptr)
        writeText(file, GetParam().previous);
    ASSERT_TRUE(writeFileAtomically(file, GetParam().next));
    EXPECT_EQ(textOf(file), GetParam().next);
    EXPECT_EQ(namesIn(temp.path("")), std::vector<std::string> {"fiche.rtf"});
}

INSTANTIATE_TEST_SUITE_P(Cases, AtomicReplaceTest,
    ::testing::Values(ReplaceCase {"NewFile", nullptr, "{\\rtf1 nouveau}"},
        ReplaceCase {"LongerThanBefore", "court", std::string(300000, 'x')},
        ReplaceCase {"ShorterThanBefore", "un texte bien plus long que le suivant", "bref"},
        ReplaceCase {"EmptyContent", "ancien", ""}),
    [](const ::testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

TEST(AtomicFileTest, TheReplacedFileKeepsItsPermissions)
{
    test::TempFolder temp;
    const fs::path file = temp.path("video.txt");
    writeText(file, "01/02/2024\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(writeFileAtomically(file, "03/04/2025\n"));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// However the save fails, the previous version stays whole and the
// temporary goes.
TEST(AtomicFileTest, AFailedSaveKeepsThePreviousVersion)
{
    test::TempFolder temp;
    const fs::path file = temp.path("voix.wav");
    writeText(file, "previous");

    { // abandoned before commit, as when a writer meets an error
        AtomicFile save(file);
        ASSERT_TRUE(save.open());
        ASSERT_TRUE(save.write("half of the new"));
    }
    EXPECT_EQ(textOf(file), "previous");
    EXPECT_EQ(namesIn(temp.path("")), std::vector<std::string> {"voix.wav"});

    bool written = true;
    {
        test::NoByteCanBeWritten fullDisk;
        written = writeFileAtomically(file, "the new version");
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(textOf(file), "previous");
    EXPECT_EQ(namesIn(temp.path("")), std::vector<std::string> {"voix.wav"});

    fs::create_directory(temporaryPathFor(file)); // the temporary cannot be created
    EXPECT_FALSE(writeFileAtomically(file, "the new version"));
    EXPECT_EQ(textOf(file), "previous");

    EXPECT_FALSE(writeFileAtomically(temp.path("absent") / "voix.wav", "x"));
    EXPECT_FALSE(fs::exists(temp.path("absent")));
}

// A link stays a link to the new version; a name that is no file's (a
// folder, a pipe) is refused and stays what it was.
TEST(AtomicFileTest, FollowsLinksAndReplacesOnlyFiles)
{
    test::TempFolder temp;
    writeText(temp.path("fiche.rtf"), "old");
    fs::create_symlink(temp.path("fiche.rtf"), temp.path("lien.rtf"));
    ASSERT_TRUE(writeFileAtomically(temp.path("lien.rtf"), "new"));
    EXPECT_TRUE(fs::is_symlink(temp.path("lien.rtf")));
    EXPECT_EQ(textOf(temp.path("fiche.rtf")), "new");

    ASSERT_EQ(::mkfifo(temp.path("pipe.wav").c_str(), 0600), 0);
    fs::create_directory(temp.path("dossier.wav"));
    for (const char* name : {"pipe.wav", "dossier.wav"}) {
        EXPECT_FALSE(writeFileAtomically(temp.path(name), "sound")) << name;
        EXPECT_FALSE(fs::is_regular_file(temp.path(name))) << name;
        EXPECT_FALSE(fs::exists(temporaryPathFor(temp.path(name)))) << name;
    }
}

// The temporary is hidden beside the file, and a name of 255 bytes, the
// longest a folder holds, still gets one that fits and is its own.
TEST(AtomicFileTest, TemporariesAreHiddenAndFitLongNames)
{
    EXPECT_EQ(temporaryPathFor("/data/div_tiravel/dupont.rtf"), fs::path("/data/div_tiravel/.dupont.rtf.saving"));
    test::TempFolder temp;
    std::string longName;
    while (longName.size() + 2 <= 251)
        longName += "é";
    const std::string first = longName + "1.rtf";
    const std::string second = longName + "2.rtf";
    ASSERT_EQ(first.size(), 255u);
    const std::string hidden = temporaryPathFor(temp.path(first)).filename().string();
    EXPECT_LE(hidden.size(), 255u);
    EXPECT_EQ(hidden.front(), '.');
    EXPECT_NE(hidden, temporaryPathFor(temp.path(second)).filename().string());
    ASSERT_TRUE(writeFileAtomically(temp.path(first), "premier"));
    EXPECT_EQ(textOf(temp.path(first)), "premier");
    EXPECT_EQ(namesIn(temp.path("")), std::vector<std::string> {first});
}

TEST(AtomicFileTest, CopiesAFileOfManyChunksAndRefusesAMissingOne)
{
    test::TempFolder temp;
    std::string sound;
    for (int i = 0; i < 200000; ++i)
        sound += static_cast<char>(i * 7);
    writeText(temp.path("voix.wav"), sound);
    writeText(temp.path("voix.~WA"), "older copy");
    ASSERT_TRUE(copyFileAtomically(temp.path("voix.wav"), temp.path("voix.~WA")));
    EXPECT_EQ(textOf(temp.path("voix.~WA")), sound);

    EXPECT_FALSE(copyFileAtomically(temp.path("absent.wav"), temp.path("voix.~WA")));
    EXPECT_EQ(textOf(temp.path("voix.~WA")), sound);
    EXPECT_EQ(namesIn(temp.path("")), (std::vector<std::string> {"voix.wav", "voix.~WA"}));
}

} // namespace
} // namespace tiravel
