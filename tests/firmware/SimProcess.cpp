/*
 * Runs a simulator or another program as a child process and reads its standard output through a
 * pipe. Both ways of creating one end in Spawn(), which starts the child and waits for its first
 * line. FPid is the shared state: it is -1 when there is no child left to wait for, and WaitExit()
 * and Stop() rely on that. The log helpers at the end read files instead of the pipe.
 */
#include "SimProcess.h"

#include "TestEnv.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

std::string SimProcess::SimDir()
{
    return FIRMWARE_SIM_DIR;
}

SimProcess::SimProcess(
    const std::string& script, const std::vector<std::string>& args, const std::vector<std::string>& launcher)
{
    std::vector<std::string> argv = launcher;
    // The launcher's words come first, so it runs python3 as its own command. With -u Python does
    // not hold back output written to a pipe, and lines arrive at once.
    argv.insert(argv.end(), { "/usr/bin/python3", "-u", SimDir() + "/" + script });
    argv.insert(argv.end(), args.begin(), args.end());
    Spawn(argv);
}

std::unique_ptr<SimProcess> SimProcess::Program(const std::vector<std::string>& argv)
{
    std::unique_ptr<SimProcess> p(new SimProcess());
    p->Spawn(argv);
    return p;
}

void SimProcess::Spawn(std::vector<std::string> argv)
{
    int pipefd[2];
    // Close-on-exec keeps both pipe ends out of the child; the duplicate made on descriptor 1 does
    // not inherit the flag and survives.
    if (pipe2(pipefd, O_CLOEXEC) != 0)
        return;
    std::vector<char*> cargv;
    for (std::string& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipefd[1], 1);
    if (posix_spawnp(&FPid, argv[0].c_str(), &actions, nullptr, cargv.data(), environ) != 0)
        FPid = -1;
    // The parent's write end is closed next, as otherwise the read end would never report end of
    // output when the child exits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipefd[1]);
    FOut = pipefd[0];
    if (FPid >= 0)
        FReady = ReadLine(10000);
}

// Returns the words of the next line: "READY 12\nSTA" gives READY and 12, and "STA" stays in
// FPending for the next call. The result is empty on timeout, at end of output and for a blank
// line.
std::vector<std::string> SimProcess::ReadLine(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (FPending.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        // Waits in slices of 100 ms, so a call can overrun its deadline by about that much.
        pollfd p { FOut, POLLIN, 0 };
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buf[256];
        const ssize_t n = ::read(FOut, buf, sizeof buf);
        if (n <= 0)
            break;
        FPending.append(buf, static_cast<size_t>(n));
    }
    const size_t eol = FPending.find('\n');
    if (eol == std::string::npos)
        return {};
    std::istringstream in(FPending.substr(0, eol));
    FPending.erase(0, eol + 1);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

SimProcess::~SimProcess()
{
    // The child ends before the pipe closes, so output during its shutdown does not hit a closed
    // pipe.
    Stop();
    if (FOut >= 0)
        ::close(FOut);
}

int SimProcess::WaitExit(int timeoutMs)
{
    if (FPid < 0)
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(FPid, &status, WNOHANG);
        if (r == FPid) {
            // Once reaped, the id may be reused by the system, so it is forgotten and Stop()
            // cannot signal a stranger.
            FPid = -1;
            // A child killed by SIGTERM (15) gives 143, as in a shell.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void SimProcess::Stop()
{
    if (FPid < 0)
        return;
    kill(FPid, SIGTERM);
    // -1 alone could be an exit already handled; FPid still set means the child outlived SIGTERM.
    if (WaitExit(3000) == -1 && FPid > 0) {
        kill(FPid, SIGKILL);
        WaitExit(3000);
    }
}

std::string SimFile(const std::string& path)
{
    return testenv::readFile(path);
}

std::vector<std::string> SimLog(const std::string& path)
{
    return testenv::readLines(path);
}

std::vector<std::string> SimLogEndingIn(const std::string& path, const std::string& last)
{
    testenv::waitUntil([&] {
        const std::vector<std::string> lines = SimLog(path);
        return !lines.empty() && lines.back() == last;
    });
    // Read again and returned even if the wait ran out, so the caller must check the last line
    // itself.
    return SimLog(path);
}
