#pragma once

#include "audio/ScriptedAudioInputDevice.h"
#include "platform/Clock.h"
#include "platform/Shell.h"
#include "shell/app/Program.h"
#include "shell/ProgramState.h"
#include "shell/ui/WindowPresenter.h"

#include <QApplication>
#include <QByteArray>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace tiravel {

// The benchmarks time drawing and analysis: no window is shown modally and
// no document is opened.
class SilentPresenter final : public WindowPresenter {
public:
    void showModal(QDialog& /*window*/) override {}
};

class SilentShell final : public Shell {
public:
    bool openDocument(const std::string& /*pathOrUrl*/) override { return true; }
};

// A clock that only the benchmark moves.
class SteppedClock final : public Clock {
public:
    std::int64_t nowMs() const override { return now; }
    std::int64_t now = 0;
};

// The program as a benchmark runs it: its own state, the silent services
// and a scripted microphone. The deriving benchmark creates the windows,
// after giving the program the stepped clock if its tool reads time.
struct SilentProgram {
    SilentProgram()
        : program(state, presenter, shell, audioInput)
    {
    }

    ProgramState state;
    SilentPresenter presenter;
    SilentShell shell;
    ScriptedAudioInputDevice audioInput;
    SteppedClock clock;
    Program program;
};

// Makes a folder of the benchmark's own under the temporary folder the
// current one: the windows write their files there.
inline void enterBenchmarkFolder(const char* name)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
}

// The main of a benchmark program on the offscreen platform: the
// application object (QApplication for windows, QGuiApplication for
// drawing alone), setUp for what needs it, the benchmarks the command line
// names, then tearDown before the application goes.
template <class Application = QApplication>
int runOffscreenBenchmarks(int argc, char** argv, const std::function<void()>& setUp = {},
    const std::function<void()>& tearDown = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    if (setUp)
        setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (tearDown)
        tearDown();
    return 0;
}

} // namespace tiravel
