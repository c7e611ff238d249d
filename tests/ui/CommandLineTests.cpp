// The command line: --help, --version, --expert, the launcher keyword and a sound file.
#include "shell/CommandLine.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace tiravel {
namespace {

// One argument list with the help flag, the expert flag and the launcher keyword that parsing must
// give.
struct CommandLineCase {
    std::vector<std::string> arguments;
    bool help;
    bool expert;
    std::string launcher;
};

class CommandLineParse : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineParse, SeparatesOptionsFromTheLauncherArgument)
{
    const CommandLineCase& c = GetParam();
    const CommandLine line = CommandLine::parse(c.arguments);
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.expertMode, c.expert);
    EXPECT_EQ(line.launcherArgument, c.launcher);
}

// The first argument that is not an option becomes the keyword, and later ones are ignored.
// Options may come before or after it, and "-h" works like "--help". "EXPERT" without dashes is
// taken as a keyword, not as the option.
INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineParse,
    testing::Values(CommandLineCase{{}, false, false, ""}, CommandLineCase{{"sp"}, false, false, "sp"},
        CommandLineCase{{"--expert"}, false, true, ""}, CommandLineCase{{"--expert", "pv"}, false, true, "pv"},
        CommandLineCase{{"ev", "--expert"}, false, true, "ev"}, CommandLineCase{{"ti", "me"}, false, false, "ti"},
        CommandLineCase{{"--help"}, true, false, ""}, CommandLineCase{{"-h", "sp"}, true, false, "sp"},
        CommandLineCase{{"EXPERT"}, false, false, "EXPERT"}),
    test::namedBy([](const CommandLineCase& c) {
        // Each case is named after its arguments joined by single spaces.
        std::string line;
        for (const std::string& argument : c.arguments)
            line += (line.empty() ? "" : " ") + argument;
        return test::caseName(line);
    }));

TEST(CommandLine, CutsTheLauncherArgumentTo250Bytes)
{
    // 249 'a' and then "é", two bytes in UTF-8, and "z". A cut at 250 bytes would fall inside "é",
    // so the parser keeps only the 249 'a'.
    const std::string longArgument = std::string(249, 'a') + "éz";
    EXPECT_EQ(CommandLine::parse({longArgument}).launcherArgument, std::string(249, 'a'));
}

TEST(CommandLine, UsageListsTheOptionsAndEveryKeyword)
{
    const std::string usage = CommandLine::usage();
    // Keywords are searched with two leading spaces and a trailing space, so each must appear as
    // its own entry in the list, not merely as letters inside other text.
    for (const char* word : {"--expert", "--help", "--version", "  sp ", "  pv ", "  ev ", "  ti ", "  me "})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
}

TEST(CommandLine, AWavFileFromTheDesktopIsKeptWholeAsTheSoundToOpen)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string soundFile;
    };
    // Over 250 bytes, to show that a sound file is not cut like the launcher keyword.
    const std::string longPath = "/home/anne/" + std::string(260, 'v') + ".wav";
    // The name must end in .wav in either case and have something before the extension. Options
    // are skipped, so "--expert" does not hide the file after it.
    const Case cases[] = {
        {{"/home/anne/Enregistrements/voix a.wav"}, "/home/anne/Enregistrements/voix a.wav"},
        {{"--expert", "VOIX.WAV"}, "VOIX.WAV"},
        {{longPath}, longPath},       // not cut like a launcher keyword
        {{"sp"}, ""},
        {{".wav"}, ""},
        {{"voix.wav.txt"}, ""},
        {{"sp", "voix.wav"}, ""},     // only the first argument counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandLine::parse(c.arguments).soundFile, c.soundFile) << c.arguments.front();
}

TEST(CommandLine, VersionIsAnOptionAndPrintsTheProjectsVersion)
{
    EXPECT_TRUE(CommandLine::parse({"--version"}).version);
    EXPECT_TRUE(CommandLine::parse({"--version"}).launcherArgument.empty());
    // The line must be a name, a name in brackets and three dotted numbers, ended by a newline.
    EXPECT_TRUE(std::regex_match(CommandLine::versionLine(), std::regex("TIRAVEL 4 \\(tiravel4\\) [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << CommandLine::versionLine();
}

} // namespace
} // namespace tiravel
