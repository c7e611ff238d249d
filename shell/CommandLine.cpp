/*
 * Turns the program's arguments into a CommandLine. The three switches may appear anywhere and may
 * repeat. Only the first non-switch argument is kept: truncated into launcherArgument and, when it
 * ends in .wav, copied whole into soundFile. usage and versionLine supply the fixed texts printed
 * for --help and --version.
 */
#include "CommandLine.h"

#include "ProgramVersion.h"
#include "core/TextRules.h"
#include "core/Utf8.h"

#include <string_view>

namespace tiravel {

namespace {

constexpr std::size_t kMaxArgumentLength = 250;

bool namesWavFile(const std::string& argument)
{
    constexpr std::string_view kExtension = ".wav";
    // A bare ".wav" has the same size as the extension and is rejected, so a name needs at least
    // one character before it; "A.WAV" has size 5 > 4 and passes.
    if (argument.size() <= kExtension.size())
        return false;
    for (std::size_t i = 0; i < kExtension.size(); ++i) {
        const char c = argument[argument.size() - kExtension.size() + i];
        // Only ASCII A–Z are folded to lower case and every other byte is compared as it is, so
        // the test does not depend on the locale.
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kExtension[i])
            return false;
    }
    return true;
}

} // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& arguments)
{
    CommandLine result;
    bool launcherSeen = false;
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h")
            result.help = true;
        else if (argument == "--version")
            result.version = true;
        else if (argument == "--expert")
            result.expertMode = true;
        else if (!launcherSeen) {
            // The launcher text is capped at kMaxArgumentLength bytes, while soundFile keeps the
            // untruncated argument, so a long path still opens.
            result.launcherArgument = utf8Prefix(argument, kMaxArgumentLength);
            if (namesWavFile(argument))
                result.soundFile = argument;
            // This is set even when the argument is not a WAV name, so later arguments are
            // ignored: for "sp x.wav", soundFile stays empty.
            launcherSeen = true;
        }
    }
    return result;
}

std::string CommandLine::usage()
{
    return "Usage: tiravel4 [--expert] [TOOL | FILE.wav]\n"
           "Voice analysis and voice therapy workstation.\n"
           "\n"
           "  --expert   show the expert controls and readouts of the evaluation tools\n"
           "  --help     print this help and exit\n"
           "  --version  print the version and exit\n"
           "\n"
           "TOOL opens one tool before the main menu (exact, lower case):\n"
           "  sp  real-time spectrum\n"
           "  pv  phonetogram\n"
           "  ev  pitch landmarks and vocal range\n"
           "  ti  timbre therapy\n"
           "  me  media library menu\n"
           "\n"
           "FILE.wav opens that sound on the real-time spectrum screen.\n"
           "\n"
           "The data folder is div_tiravel below the current folder. An installed\n"
           "program started where there is none uses its own copy in\n"
           "$XDG_DATA_HOME/tiravel4 (~/.local/share/tiravel4), made on the first start.\n";
}

std::string CommandLine::versionLine()
{
    return std::string("TIRAVEL 4 (tiravel4) ") + programVersion() + "\n";
}

} // namespace tiravel
