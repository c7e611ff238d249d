// The program entry of the workstation: creates every window once, opens the
// tool named on the command line, then runs the main menu until it closes.
#include "ExecPresenter.h"
#include "Program.h"
#include "platform/qt/QtAudioInputDevice.h"
#include "platform/qt/QtShell.h"
#include "platform/qt/QtSoundPlayer.h"
#include "shell/CommandLine.h"
#include "shell/ProgramState.h"
#include "shell/UserDataFolder.h"
#include "shell/ui/TFormStart.h"

#include <QApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kNoDisplay =
    "tiravel4: no display found; run it under a graphical session or with: xvfb-run bash scripts/start.sh "
    "(or QT_QPA_PLATFORM=offscreen for tests)\n";

bool hasEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool displayAvailable()
{
    return hasEnvironment("DISPLAY") || hasEnvironment("WAYLAND_DISPLAY") || hasEnvironment("QT_QPA_PLATFORM");
}

// While the application connects to the display, a failure ends the program
// with one line instead of Qt's own report.
bool connectingToDisplay = false;

void reportDisplayFailure(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message)
{
    if (type == QtFatalMsg && connectingToDisplay) {
        std::fputs(kNoDisplay, stderr);
        std::_Exit(1);
    }
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "tiravel4: %s\n", message.toLocal8Bit().constData());
}

// Ctrl+C or a termination request from the system close the start window,
// which ends the program as its quit picture does.
volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int /*signal*/)
{
    stopRequested = 1;
}

constexpr int kStopCheckMs = 200;

std::vector<std::string> argumentsOf(int argc, char** argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

} // namespace

int main(int argc, char** argv)
{
    const tiravel::CommandLine early = tiravel::CommandLine::parse(argumentsOf(argc, argv));
    if (early.help) {
        std::fputs(tiravel::CommandLine::usage().c_str(), stdout);
        return 0;
    }
    if (early.version) {
        std::fputs(tiravel::CommandLine::versionLine().c_str(), stdout);
        return 0;
    }
    if (!displayAvailable()) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    qInstallMessageHandler(reportDisplayFailure);
    connectingToDisplay = true;
    QApplication application(argc, argv);
    connectingToDisplay = false;
    QApplication::setApplicationName(QStringLiteral("tiravel4"));
    // The start window ends the program when it closes; tools shown from the
    // command line close before it is shown.
    QApplication::setQuitOnLastWindowClosed(false);

    // Qt has taken its own options out of argv.
    const tiravel::CommandLine commandLine = tiravel::CommandLine::parse(argumentsOf(argc, argv));
    // A sound given by the desktop is named from the folder the program was
    // started in, before the data folder's choice changes the current folder.
    std::error_code noPath;
    const std::string soundFile = commandLine.soundFile.empty()
        ? std::string()
        : std::filesystem::absolute(commandLine.soundFile, noPath).string();
    // An installed program started where there is no data folder works on the
    // user's own copy of the installed one.
    const tiravel::StartFolder startFolder = tiravel::chooseStartFolder(std::filesystem::current_path(),
        QCoreApplication::applicationDirPath().toStdString(), std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (startFolder.perUser)
        std::filesystem::current_path(startFolder.folder, noPath);

    tiravel::ProgramState state;
    state.expertMode = commandLine.expertMode;
    tiravel::ExecPresenter presenter;
    tiravel::QtShell shell;
    tiravel::QtAudioInputDevice audioInput;
    tiravel::QtAudioInputDevice recorderInput;
    tiravel::QtSoundPlayer soundPlayer;
    tiravel::Program program(state, presenter, shell, audioInput, recorderInput);
    program.setSoundPlayer(soundPlayer);
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    QTimer stopCheck;
    QObject::connect(&stopCheck, &QTimer::timeout, [&program] {
        if (stopRequested != 0)
            program.start().close();
    });
    program.createWindows();
    stopCheck.start(kStopCheckMs);
    if (startFolder.copy && startFolder.copy->failed)
        program.errors().DisplayError(
            startFolder.copy->message(state.language()), startFolder.copy->title(state.language()));
    // The launcher is run once every window exists, so that each tool it
    // opens (the landmarks tool is created after the phonetogram) is ready;
    // the start window is shown only when that tool has been closed.
    if (!soundFile.empty())
        program.openSoundFile(soundFile);
    else
        program.runLauncher(commandLine.launcherArgument);
    if (program.ending())
        return 0;
    program.start().show();
    return QApplication::exec();
}
