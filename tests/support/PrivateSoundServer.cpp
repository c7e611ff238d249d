/*
 * Starts and drives a PulseAudio server of a test's own through child processes.
 * PrivateEnvironment builds the variables every child gets, spawnQuiet starts a program with them
 * and its output discarded, and runCommand waits for it with a time limit.
 * PrivateSoundServer::start spawns the daemon, polls "pactl info" until it answers, then sets the
 * default device; stop asks it to exit and falls back to SIGKILL. runIsolated runs a scenario in a
 * forked child, so a hang or crash fails one test instead of the whole run. FifoWriter feeds
 * samples into the pipe source at a steady pace.
 */
#include "support/PrivateSoundServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The POSIX list of this process's variables, which variables() copies for the child.
extern char** environ;

namespace tiravel::test {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// An unset PATH falls back to "/usr/bin:/bin"; an empty entry, as from a trailing colon, makes the
// candidate the bare name, relative to the working folder.
bool programExists(const std::string& name)
{
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // "<=" lets the entry after the last colon be checked: for "/a:/b" (size 5) start goes 0, 3,
    // then 6, which ends the loop.
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

void PrivateEnvironment::writeClientConfig() const
{
    // With autospawn off, a client that finds no server fails instead of starting one of its own.
    std::ofstream(clientConfig()) << "autospawn = no\n";
}

void PrivateEnvironment::create() const
{
    std::filesystem::create_directories(runtimeDir);
    // owner_all replaces the mode, leaving 0700.
    std::filesystem::permissions(runtimeDir, std::filesystem::perms::owner_all);
    writeClientConfig();
}

void PrivateEnvironment::applyToThisProcess() const
{
    // Overwrite is 1, so values inherited from the test runner are replaced.
    setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    setenv("PULSE_CLIENTCONFIG", clientConfig().c_str(), 1);
    unsetenv("PULSE_SERVER");
}

std::vector<std::string> PrivateEnvironment::variables() const
{
    std::vector<std::string> result;
    for (char** v = environ; *v != nullptr; ++v) {
        const std::string entry = *v;
        // rfind(prefix, 0) == 0 is a starts-with test; by default only the address and the client
        // configuration are dropped, and other PULSE_ variables pass through.
        const bool pulse = dropAllPulseVariables
            ? entry.rfind("PULSE_", 0) == 0
            : entry.rfind("PULSE_SERVER=", 0) == 0 || entry.rfind("PULSE_CLIENTCONFIG=", 0) == 0;
        // The inherited XDG_RUNTIME_DIR is always dropped and the private one appended, so each
        // variable appears once.
        if (entry.rfind("XDG_RUNTIME_DIR=", 0) != 0 && !pulse)
            result.push_back(entry);
    }
    result.push_back("XDG_RUNTIME_DIR=" + runtimeDir.string());
    result.push_back("PULSE_CLIENTCONFIG=" + clientConfig().string());
    return result;
}

pid_t spawnQuiet(const std::vector<std::string>& args, const PrivateEnvironment& env)
{
    // Kept in a local because envp points into these strings, which must live until the spawn
    // returns.
    std::vector<std::string> variables = env.variables();
    std::vector<char*> argv;
    // posix_spawnp takes char* const[]; the strings are not modified.
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawnp searches PATH for argv[0]; any nonzero result becomes the -1 that callers test.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool waitForExit(pid_t pid, std::chrono::milliseconds limit, int& status)
{
    const auto end = Clock::now() + limit;
    // WNOHANG returns 0 while the child runs; any other result, -1 included, ends the wait as an
    // exit. Polling every 10 ms, a 10 s limit is about 1000 checks.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

int runCommand(const std::vector<std::string>& args, const PrivateEnvironment& env)
{
    const pid_t pid = spawnQuiet(args, env);
    int status = 0;
    if (pid < 0)
        return -1;
    // A child past the limit is killed and reaped, so no zombie is left.
    if (!waitForExit(pid, 10s, status)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    // A child ended by a signal gives -1, like a timeout, so callers compare with 0 only.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

PrivateSoundServer::PrivateSoundServer(SoundServerSetup setup, bool dropAllPulseVariables)
    : setup_(setup)
{
    // The runtime folder lies in folder_, so it goes away with the server object.
    env_.runtimeDir = folder_.path("run");
    env_.dropAllPulseVariables = dropAllPulseVariables;
    env_.create();
}

bool PrivateSoundServer::start()
{
    // -n skips the default script, so only the listed modules load; --daemonize=no keeps the
    // spawned pid the server's own; an idle time of -1 keeps it up with no clients.
    std::vector<std::string> args = {"pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n",
        "--load=module-native-protocol-unix", "--load=module-null-sink sink_name=nullout"};
    if (setup_.pipeSource)
        args.push_back("--load=module-pipe-source source_name=testmic file=" + fifo().string()
            + " format=s16le rate=22050 channels=1");
    if (setup_.logToFile)
        args.push_back("--log-target=file:" + (env_.runtimeDir / "pa.log").string());
    pid_ = spawnQuiet(args, env_);
    if (pid_ < 0)
        return false;
    const auto end = Clock::now() + 10s;
    while (runCommand({"pactl", "info"}, env_) != 0) {
        int status = 0;
        // A nonzero waitpid means the server has already ended (and reaps it), so waiting longer
        // is pointless.
        if (Clock::now() > end || waitpid(pid_, &status, WNOHANG) != 0)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    if (setup_.pipeSource)
        return runCommand({"pactl", "set-default-source", "testmic"}, env_) == 0;
    return runCommand({"pactl", "set-default-sink", "nullout"}, env_) == 0;
}

void PrivateSoundServer::stop()
{
    // pid_ is -1 before start and after stop or kill, so a second stop, as from the destructor,
    // does nothing.
    if (pid_ <= 0)
        return;
    // The result is ignored: if the request fails, the wait below ends in SIGKILL.
    runCommand({"pactl", "exit"}, env_);
    int status = 0;
    if (!waitForExit(pid_, 5s, status)) {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
    pid_ = -1;
}

// The global ::kill is named explicitly because this member hides it.
void PrivateSoundServer::kill()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // A server that exits removes its pipe; a killed one leaves it, and the
    // pipe source of the next server refuses to start on it.
    std::error_code ignored;
    // The error_code overload keeps a missing pipe from throwing.
    std::filesystem::remove(fifo(), ignored);
}

void runIsolated(const std::function<void()>& scenario, unsigned seconds, IsolationOptions options)
{
    // Flushing before fork keeps buffered output from being written twice, once by each process.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0) << "fork failed";
    if (pid == 0) {
        // SIGALRM ends a hung child; the parent reports it as a hang below.
        alarm(seconds);
        if (options.ignoreBrokenPipe)
            signal(SIGPIPE, SIG_IGN);
        if (options.reportExceptions) {
            try {
                scenario();
            } catch (const std::exception& e) {
                ADD_FAILURE() << "exception: " << e.what();
            }
        } else {
            scenario();
        }
        std::fflush(stdout);
        std::fflush(stderr);
        // _exit skips the copied process's exit handlers and destructors, gtest's included; only
        // the exit code carries the result.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Checked before WIFEXITED so a timeout gets its own message rather than a crash report.
    ASSERT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) << "the scenario hung for " << seconds << " s";
    ASSERT_TRUE(WIFEXITED(status)) << "the scenario crashed with signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the scenario failed, see the messages above";
}

// samples is captured by copy, so the caller's vector may go away; blockSamples_ and stop_ are
// declared before thread_, so they are set before the thread starts.
FifoWriter::FifoWriter(const std::filesystem::path& fifo, const std::vector<std::int16_t>& samples,
    std::size_t blockSamples)
    : blockSamples_(blockSamples)
    , thread_([this, fifo, samples] { run(fifo, samples); })
{
}

FifoWriter::~FifoWriter()
{
    // The loop sees stop_ only between blocks, so join may wait for one write and one 50 ms sleep.
    stop_ = true;
    thread_.join();
}

void FifoWriter::run(const std::filesystem::path& fifo, const std::vector<std::int16_t>& samples)
{
    // Non-blocking open fails at once when the server does not read the pipe.
    const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd < 0)
        return;
    // Clearing O_NONBLOCK after the open makes a full pipe block the write instead of failing it.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto next = Clock::now();
    // Only whole blocks are written: 2300 samples at 1103 per block write 2206 and drop 94.
    for (std::size_t at = 0; at + blockSamples_ <= samples.size() && !stop_; at += blockSamples_) {
        // Two bytes per 16-bit sample.
        if (write(fd, samples.data() + at, blockSamples_ * 2) < 0)
            break;
        // An accumulating deadline keeps one block per 50 ms even when writes take time; 1103
        // samples at 22050 Hz is about 50 ms of sound.
        next += 50ms;
        std::this_thread::sleep_until(next);
    }
    ::close(fd);
}

} // namespace tiravel::test
