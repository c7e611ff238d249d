/*
 * Runs the SMTP sink as a child process and gives the tests its port, its received messages and
 * its recorded logins, all read back from files the child writes into its folder. The child's
 * stdin is the read end of a pipe whose write end this object keeps. stop closes that end first
 * and kills the child only if it has not exited within kStopTimeout. The waits in start, stop and
 * waitForMessage poll every kPoll up to a deadline.
 */
#include "SmtpSink.h"

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tiravel::test {

namespace {

constexpr auto kPoll = std::chrono::milliseconds(20);
constexpr auto kStartTimeout = std::chrono::seconds(20);
constexpr auto kStopTimeout = std::chrono::seconds(5);

// Calls ready before checking the deadline, so a condition that is already true returns at once,
// even with a zero timeout. Otherwise it sleeps kPoll between checks and returns false once the
// deadline has passed.
template <typename Ready>
bool waitUntil(std::chrono::steady_clock::duration timeout, Ready ready)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

// posix_spawn takes argv[0] as a path and does no PATH search, so the first argument must name the
// program file. The child gets the pipe's read end as stdin, and its copy of the write end is
// closed. The c_str pointers stay valid because arguments outlives the call. Returns -1 when the
// spawn fails.
pid_t spawn(const std::vector<std::string>& arguments, int stdinRead, int stdinWrite)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, stdinRead, STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, stdinWrite);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

} // namespace

SmtpSink::SmtpSink(const std::filesystem::path& folder, const std::optional<Tls>& tls)
    : folder_(folder)
{
    start(tls ? std::vector<std::string> {tls->certificate.string(), tls->key.string()} : std::vector<std::string> {});
}

SmtpSink::SmtpSink(const std::filesystem::path& folder, PlainLogin login)
    : folder_(folder)
{
    start(login == PlainLogin::Required ? std::vector<std::string> {"--plain-login"} : std::vector<std::string> {});
}

std::string SmtpSink::logins() const
{
    return fileText(folder_ / "logins");
}

void SmtpSink::start(std::vector<std::string> options)
{
    std::filesystem::create_directories(folder_);
    std::vector<std::string> arguments = {TIRAVEL_PYTHON, TIRAVEL_SMTP_SINK, folder_.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    int pipeEnds[2];
    // O_CLOEXEC keeps both pipe ends out of every child; the dup2 onto stdin clears the flag only
    // for the copy the sink reads. The child therefore sees end of file only when the write end
    // kept here is closed.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return;
    pid_ = spawn(arguments, pipeEnds[0], pipeEnds[1]);
    close(pipeEnds[0]);
    stdinWrite_ = pipeEnds[1];
    const std::filesystem::path portFile = folder_ / "port";
    // The wait also ends if the child exits early. The port file is then missing, so fileText
    // gives an empty text and atoi gives 0, which port() reports as not started.
    if (pid_ > 0 && waitUntil(kStartTimeout, [&] { return std::filesystem::exists(portFile) || waitpid(pid_, nullptr, WNOHANG) == pid_; }))
        port_ = std::atoi(fileText(portFile).c_str());
}

SmtpSink::~SmtpSink()
{
    stop();
}

void SmtpSink::stop()
{
    if (stdinWrite_ >= 0)
        close(stdinWrite_);
    if (pid_ <= 0)
        return;
    // waitpid returns the pid once the child has exited, or -1 if start already reaped it; either
    // ends the wait, while 0 means the child still runs.
    const bool ended = waitUntil(kStopTimeout, [&] { return waitpid(pid_, nullptr, WNOHANG) != 0; });
    if (!ended) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::filesystem::path SmtpSink::waitForMessage(int n, std::chrono::seconds timeout) const
{
    const std::filesystem::path message = folder_ / ("msg-" + std::to_string(n));
    return waitUntil(timeout, [&] { return std::filesystem::exists(message); }) ? message : std::filesystem::path();
}

// Binding to port 0 lets the system choose a free loopback port, and getsockname reads it back.
// The socket never listens and is closed, so nothing answers on that port.
int closedPort()
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

bool makeThrowawayCertificate(const std::filesystem::path& folder, SmtpSink::Tls& tls)
{
    const std::string openssl = "/usr/bin/openssl";
    if (!std::filesystem::exists(openssl))
        return false;
    tls = {folder / "cert.pem", folder / "key.pem"};
    // -nodes leaves the key unencrypted so the sink can load it without a passphrase. The IP
    // subjectAltName matches the address the client connects to.
    const std::vector<std::string> arguments = {openssl, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days",
        "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", tls.key.string(),
        "-out", tls.certificate.string()};
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    const pid_t pid = spawn(arguments, pipeEnds[0], pipeEnds[1]);
    // Both pipe ends are closed here, so openssl sees end of file on stdin at once instead of
    // waiting for input.
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0
        && std::filesystem::exists(tls.certificate);
}

std::string fileText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace tiravel::test
