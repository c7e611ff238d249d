/*
 * Maps a command-line keyword to a window, a tool mode and a preparation through a fixed
 * five-entry table. The first exact match is handed to Program::openTool.
 */
#include "CommandLauncher.h"

#include "Program.h"
#include "shell/LiveDispatcher.h"

#include <array>
#include <string_view>

namespace tiravel {

namespace {

struct LaunchEntry {
    std::string_view keyword;
    std::uint8_t toolMode;
    Preparation preparation;
    WindowId window;
};

// The media menu entry sets tool mode 0 and shows its window without updating options or resizing.
const std::array<LaunchEntry, 5> kLaunchTable = {{
    {"sp", kModeSpectrumRT, Preparation::OptionsAndResize, WindowId::SpectrumRT},
    {"pv", kModeProfil, Preparation::Options, WindowId::Profil},
    {"ev", kModeReperes, Preparation::Options, WindowId::Reperes},
    {"ti", kModeTimbre, Preparation::Options, WindowId::Timbre},
    {"me", 0, Preparation::None, WindowId::Media},
}};

} // namespace

CommandLauncher::CommandLauncher(Program& program)
    : program_(program)
{
}

bool CommandLauncher::run(const std::string& argument)
{
    for (const LaunchEntry& entry : kLaunchTable) {
        if (argument == entry.keyword) {
            program_.openTool(entry.window, entry.toolMode, entry.preparation);
            return true;
        }
    }
    // An argument that matches no keyword opens nothing and returns false.
    return false;
}

} // namespace tiravel
