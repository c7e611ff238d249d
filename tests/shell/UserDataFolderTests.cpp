// The user's own data folder of an installed program: the template is
// copied on the first start, later starts and upgrades add only what is
// missing, and a failed copy leaves nothing half-written.
#include "shell/UserDataFolder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

namespace tiravel {
namespace {

namespace fs = std::filesystem;

// Creates any missing parent folders first, so a test can place a file at any depth in one call;
// binary mode writes the text byte for byte.
void write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string read(const fs::path& file)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every entry below a folder whose name ends with the staging suffix.
bool hasStagingLeftover(const fs::path& folder)
{
    // A folder that does not exist has no leftover; otherwise an entry at any depth whose name
    // ends in .incomplete counts.
    if (!fs::exists(folder))
        return false;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().ends_with(".incomplete"))
            return true;
    return false;
}

// An installed program: prefix/bin and the template in
// prefix/share/tiravel4/div_tiravel, a user's XDG_DATA_HOME and an empty
// current folder (a menu start).
class UserDataFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Three files and one empty folder; the first copy reports filesAdded 3, so the empty
        // folder is not counted as a file.
        write(templateDir / "tiravel4.ini", "TIRAVEL 4\nhttp://www.tiravel.example/\n1.0\nFR\n");
        write(templateDir / "reference" / "nomenclature.txt", "0012 Nodule\n");
        write(templateDir / "html" / "index.htm", "<html>aide</html>");
        fs::create_directories(templateDir / "mes patients");
        fs::create_directories(bin);
        fs::create_directories(emptyCurrent);
    }

    // The home passed does not exist, so only the test's XDG folder can decide where the user
    // folder goes.
    StartFolder start() { return chooseStartFolder(emptyCurrent, bin, xdg.c_str(), "/nonexistent-home"); }

    test::TempFolder temp;
    const fs::path prefix = temp.path("usr");
    const fs::path bin = prefix / "bin";
    const fs::path templateDir = prefix / "share" / "tiravel4" / "div_tiravel";
    const fs::path emptyCurrent = temp.path("empty");
    // userBase is the XDG folder plus tiravel4, and userData is the data folder inside it, where
    // the template is copied.
    const std::string xdg = temp.path("xdg").string();
    const fs::path userBase = temp.path("xdg") / "tiravel4";
    const fs::path userData = userBase / "div_tiravel";
};

TEST_F(UserDataFolderTest, FirstStartCopiesTheTemplateAndChoosesTheUserFolder)
{
    const StartFolder chosen = start();

    EXPECT_TRUE(chosen.perUser);
    EXPECT_EQ(chosen.folder, userBase);
    ASSERT_TRUE(chosen.copy.has_value());
    EXPECT_TRUE(chosen.copy->firstCopy);
    EXPECT_FALSE(chosen.copy->failed);
    EXPECT_EQ(chosen.copy->filesAdded, 3);
    EXPECT_EQ(read(userData / "tiravel4.ini"), read(templateDir / "tiravel4.ini"));
    EXPECT_EQ(read(userData / "reference" / "nomenclature.txt"), "0012 Nodule\n");
    EXPECT_TRUE(fs::is_directory(userData / "mes patients"));
    EXPECT_FALSE(hasStagingLeftover(userBase));
}

TEST_F(UserDataFolderTest, SecondStartKeepsTheUsersSettingsAndRecords)
{
    start();
    // The user's edits after the first copy must survive the second start, which adds nothing.
    write(userData / "tiravel4.ini", "mine\nhttp://x/\n2.5\nEN\n");
    write(userData / "mes patients" / "Dupont.rtf", "{\\rtf1 record}");

    const StartFolder chosen = start();

    ASSERT_TRUE(chosen.copy.has_value());
    EXPECT_FALSE(chosen.copy->firstCopy);
    EXPECT_FALSE(chosen.copy->failed);
    EXPECT_EQ(chosen.copy->filesAdded, 0);
    EXPECT_EQ(read(userData / "tiravel4.ini"), "mine\nhttp://x/\n2.5\nEN\n");
    EXPECT_EQ(read(userData / "mes patients" / "Dupont.rtf"), "{\\rtf1 record}");
}

TEST_F(UserDataFolderTest, AnUpgradedTemplateAddsNewFilesOnly)
{
    start();
    // A template file that changed does not overwrite the user's edited copy; only the new piano
    // file is added, so filesAdded is 1.
    write(userData / "reference" / "nomenclature.txt", "0012 Nodule (edited by the clinic)\n");
    // The new version brings a changed classification and a new piano folder.
    write(templateDir / "reference" / "nomenclature.txt", "0012 Nodule\n0013 Polyp\n");
    write(templateDir / "piano" / "C4.wav", "RIFF....");

    const StartFolder chosen = start();

    EXPECT_EQ(chosen.copy->filesAdded, 1);
    EXPECT_EQ(read(userData / "piano" / "C4.wav"), "RIFF....");
    EXPECT_EQ(read(userData / "reference" / "nomenclature.txt"), "0012 Nodule (edited by the clinic)\n");
    EXPECT_FALSE(hasStagingLeftover(userBase));
}

TEST_F(UserDataFolderTest, AReadOnlyTemplateGivesAUserCopyTheUserCanWrite)
{
    // As installed by a package: files and folders the user may only read.
    // (Permission bits do not stop root, so what is shown is that the copy
    // needs no write access to the template and does not inherit its bits.)
    for (const auto& entry : fs::recursive_directory_iterator(templateDir))
        fs::permissions(entry.path(),
            entry.is_directory() ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_read);
    // The template folder itself is made read-only, too.
    fs::permissions(templateDir, fs::perms::owner_read | fs::perms::owner_exec);
    const auto templateTime = fs::last_write_time(templateDir / "tiravel4.ini");

    const StartFolder chosen = start();
    // Write access is restored before any ASSERT can return early, so the temporary folder can
    // still be removed.
    fs::permissions(templateDir, fs::perms::owner_all);
    for (const auto& entry : fs::recursive_directory_iterator(templateDir))
        fs::permissions(entry.path(), fs::perms::owner_all);

    ASSERT_FALSE(chosen.copy->failed) << chosen.copy->systemError;
    for (const auto& entry : fs::recursive_directory_iterator(userData))
        EXPECT_NE(entry.status().permissions() & fs::perms::owner_write, fs::perms::none) << entry.path();
    // An unchanged write time shows the copy did not write to the template.
    EXPECT_EQ(fs::last_write_time(templateDir / "tiravel4.ini"), templateTime);
    EXPECT_FALSE(hasStagingLeftover(templateDir));
}

TEST_F(UserDataFolderTest, ALeftoverOfAnInterruptedFirstCopyIsReplaced)
{
    // A staging folder from an interrupted first copy must be replaced by a full copy and then
    // removed.
    write(userBase / "div_tiravel.incomplete" / "tiravel4.ini", "half");

    const StartFolder chosen = start();

    EXPECT_FALSE(chosen.copy->failed);
    EXPECT_EQ(read(userData / "tiravel4.ini"), read(templateDir / "tiravel4.ini"));
    EXPECT_FALSE(fs::exists(userBase / "div_tiravel.incomplete"));
}

TEST_F(UserDataFolderTest, ACurrentFolderWithADataFolderKeepsTodaysBehaviour)
{
    // A data folder in the current folder keeps the program there: perUser is false and no user
    // base is created.
    fs::create_directories(emptyCurrent / "div_tiravel");

    const StartFolder chosen = start();

    EXPECT_FALSE(chosen.perUser);
    EXPECT_EQ(chosen.folder, emptyCurrent);
    EXPECT_FALSE(fs::exists(userBase));
}

TEST_F(UserDataFolderTest, AProgramWithoutAnInstalledTemplateStaysInTheCurrentFolder)
{
    // A program run from its build tree: nothing beside it.
    const StartFolder chosen = chooseStartFolder(emptyCurrent, temp.path("build"), xdg.c_str(), "/home/x");

    // With no installed template beside the program, nothing is copied and no user base is
    // created.
    EXPECT_FALSE(chosen.perUser);
    EXPECT_EQ(chosen.folder, emptyCurrent);
    EXPECT_FALSE(fs::exists(userBase));
}

TEST(UserDataBase, FollowsTheXdgRule)
{
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<fs::path> expected;
    };
    // An absolute XDG path gives XDG/tiravel4. An empty, unset or relative one falls back to
    // HOME/.local/share/tiravel4. With no usable path, the result is nullopt.
    const Case cases[] = {
        {"/data/anne", "/home/anne", fs::path("/data/anne/tiravel4")},
        {"", "/home/anne", fs::path("/home/anne/.local/share/tiravel4")},
        {nullptr, "/home/anne", fs::path("/home/anne/.local/share/tiravel4")},
        // A relative XDG_DATA_HOME is not valid and is ignored.
        {"data", "/home/anne", fs::path("/home/anne/.local/share/tiravel4")},
        {nullptr, nullptr, std::nullopt},
        {"relative", "also-relative", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(userDataBase(c.xdg, c.home), c.expected) << (c.xdg ? c.xdg : "(unset)");
}

// Runs copyMissingFiles in a child process whose files may not grow beyond
// limitBytes, as on a full disk; returns what the child saw.
struct ChildCopy {
    // These are the only results the child sends back; if the report is shorter than two bytes,
    // the defaults remain.
    bool failed = false;
    bool firstCopy = false;
    std::string french;
};

ChildCopy copyOnAFullDisk(const fs::path& templateDir, const fs::path& userData, rlim_t limitBytes)
{
    int channel[2];
    // If the pipe cannot be made, the defaults are returned, which have failed false.
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // child, as a full disk would.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{limitBytes, limitBytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        const TemplateCopy copy = copyMissingFiles(templateDir, userData);
        // Report layout: the failed flag as '0' or '1', then the firstCopy flag, then the French
        // message.
        const std::string report = std::string(copy.failed ? "1" : "0") + (copy.firstCopy ? "1" : "0") +
            copy.message(Language::French);
        const ssize_t written = ::write(channel[1], report.data(), report.size());
        // _exit skips the test framework's cleanup in the forked copy of the process.
        _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    // The parent closes its write end, so read returns 0 once the child exits and the loop ends.
    close(channel[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ChildCopy seen;
    if (report.size() >= 2) {
        seen.failed = report[0] == '1';
        seen.firstCopy = report[1] == '1';
        seen.french = report.substr(2);
    }
    return seen;
}

TEST_F(UserDataFolderTest, AFullDiskOnTheFirstCopyLeavesNoDataFolderAndSaysWhy)
{
    // A 64 KiB file against a 16 KiB file-size limit makes the first copy fail.
    write(templateDir / "mediatheque" / "voix.wav", std::string(64 * 1024, 'x'));

    const ChildCopy seen = copyOnAFullDisk(templateDir, userData, 16 * 1024);

    EXPECT_TRUE(seen.failed);
    EXPECT_TRUE(seen.firstCopy);
    EXPECT_NE(seen.french.find("Libérez de la place sur le disque"), std::string::npos) << seen.french;
    EXPECT_NE(seen.french.find(userData.string()), std::string::npos) << seen.french;
    // Nothing half-copied: no data folder (the next start copies again) and
    // no staging folder.
    EXPECT_FALSE(fs::exists(userData));
    EXPECT_FALSE(fs::exists(userBase / "div_tiravel.incomplete"));
    // Once there is room, the next start makes the whole copy.
    const TemplateCopy retried = copyMissingFiles(templateDir, userData);
    EXPECT_FALSE(retried.failed);
    EXPECT_EQ(read(userData / "mediatheque" / "voix.wav").size(), 64u * 1024u);
}

TEST_F(UserDataFolderTest, AFullDiskDuringAnUpgradeKeepsTheUsersFilesAndNoPartOfTheNewOne)
{
    start();
    write(userData / "tiravel4.ini", "mine\n");
    // The user has edited the settings, and the upgrade brings a 64 KiB file that cannot fit under
    // the limit.
    write(templateDir / "video" / "souffle.avi", std::string(64 * 1024, 'v'));

    const ChildCopy seen = copyOnAFullDisk(templateDir, userData, 16 * 1024);

    EXPECT_TRUE(seen.failed);
    EXPECT_FALSE(seen.firstCopy);
    EXPECT_EQ(read(userData / "tiravel4.ini"), "mine\n");
    EXPECT_FALSE(fs::exists(userData / "video" / "souffle.avi"));
    // The failed upgrade leaves no staging folder inside the user's data folder.
    EXPECT_FALSE(hasStagingLeftover(userData));
}

TEST(TemplateCopyMessage, NamesTheFolderAndTheReasonInEachLanguage)
{
    // The message must quote the failing path and include the system's reason in each language,
    // while the wording differs between languages.
    TemplateCopy copy;
    copy.failed = true;
    copy.failedPath = "/home/anne/.local/share/tiravel4/div_tiravel/piano/C4.wav";
    copy.systemError = "No space left on device";
    for (const Language language : {Language::French, Language::English, Language::Spanish}) {
        const std::string text = copy.message(language);
        EXPECT_NE(text.find("\"/home/anne/.local/share/tiravel4/div_tiravel/piano/C4.wav\""), std::string::npos);
        EXPECT_NE(text.find("No space left on device"), std::string::npos);
    }
    EXPECT_NE(copy.message(Language::English), copy.message(Language::French));
    EXPECT_NE(copy.message(Language::Spanish), copy.message(Language::French));
    EXPECT_EQ(copy.title(Language::French), "Attention - problème d'installation");
}

} // namespace
} // namespace tiravel
