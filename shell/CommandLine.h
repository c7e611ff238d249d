#pragma once

#include <string>
#include <vector>

namespace tiravel {

// What the program was asked for on its command line.
struct CommandLine {
    bool help = false;            // --help or -h: print the usage and stop
    bool version = false;         // --version: print the version and stop
    bool expertMode = false;      // --expert
    std::string launcherArgument; // first other argument, at most 250 bytes; empty when none
    // The first other argument when it names a WAV file (its name ends in
    // ".wav", in any case), whole: the desktop's "Open with" passes the file,
    // which the real-time spectrum screen opens.
    std::string soundFile;

    // arguments excludes the program name.
    static CommandLine parse(const std::vector<std::string>& arguments);
    // The usage text printed by --help.
    static std::string usage();
    // The line printed by --version.
    static std::string versionLine();
};

} // namespace tiravel
