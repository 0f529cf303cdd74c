/*
 * Runs one child per object and follows it from spawn to reaping. Start ties the child's output to
 * a pipe and keeps the pid and the read end; Read drains that pipe, while TryWait and Kill collect
 * the exit status into FExit. Once FExit is set, no signal is sent and no wait is made, since the
 * system may have given the pid to another process. The end of the output and the end of the child
 * are separate events, and either can be seen first.
 */
#include "platform/win/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace plat {

namespace {

// Exit code 3 gives { true, 3 } and death by SIGKILL gives { false, 9 }, so a signal number is
// never taken for an exit code.
TChildExit decode(int status)
{
    if (WIFEXITED(status))
        return TChildExit { true, WEXITSTATUS(status) };
    return TChildExit { false, WIFSIGNALED(status) ? WTERMSIG(status) : 0 };
}

// Spawn attributes: default signal dispositions and an empty mask, whatever the parent set.
class SpawnAttributes {
public:
    SpawnAttributes()
    {
        posix_spawnattr_init(&FAttr);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&FAttr, &none);
        sigset_t all;
        sigfillset(&all);
        // The system does not let these two signals change their disposition, so they stay out of
        // the set.
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        posix_spawnattr_setsigdefault(&FAttr, &all);
        // The mask and the signal set above take effect only through these flags.
        posix_spawnattr_setflags(&FAttr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&FAttr); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &FAttr; }

private:
    posix_spawnattr_t FAttr;
};

class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&FActions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&FActions); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &FActions; }

private:
    posix_spawn_file_actions_t FActions;
};

} // namespace

TChildProcess::~TChildProcess()
{
    CloseOutput();
    // A child that has ended but was not collected still counts as running here; Kill then only
    // reaps it.
    if (Running())
        Kill();
}

bool TChildProcess::Start(const std::string& program, const std::vector<std::string>& args)
{
    // FPid keeps its value after the child has ended, so an object starts one child at most; a
    // failed start leaves it at -1 and can be repeated.
    if (FPid > 0) {
        FError = "already started";
        return false;
    }
    int fds[2];
    // Close-on-exec: only the duplicates on 1 and 2 reach the child, so no other child inherits them.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        FError = std::strerror(errno);
        return false;
    }
    FileActions actions;
    posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(actions.get(), fds[1], 1);
    posix_spawn_file_actions_adddup2(actions.get(), fds[1], 2);
    SpawnAttributes attributes;

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    const bool bare = program.find('/') == std::string::npos;
    const int rc = bare
        ? posix_spawnp(&pid, program.c_str(), actions.get(), attributes.get(), argv.data(), environ)
        : posix_spawn(&pid, program.c_str(), actions.get(), attributes.get(), argv.data(), environ);
    // The parent has to drop its write end, or Read would never see the pipe end after the child
    // has closed its side.
    close(fds[1]);
    // The spawn calls return the error number itself, so the message is made from rc and not from
    // errno.
    if (rc != 0) {
        close(fds[0]);
        FError = program + ": " + std::strerror(rc);
        return false;
    }
    FPid = pid;
    FOut = fds[0];
    return true;
}

std::string TChildProcess::Read(size_t max, std::chrono::milliseconds timeout)
{
    if (FOut < 0 || max == 0)
        return {};
    pollfd p { FOut, POLLIN, 0 };
    int ready;
    do {
        ready = poll(&p, 1, static_cast<int>(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    // A timeout or a failed poll leaves the pipe open, so OutputEnded stays false and the caller
    // can read again.
    if (ready <= 0)
        return {};
    std::string buffer(max, '\0');
    ssize_t n;
    do {
        n = read(FOut, buffer.data(), max);
    } while (n < 0 && errno == EINTR);
    // 0 means that every writer has closed the pipe; a read error ends the output in the same way.
    if (n <= 0) {
        CloseOutput();
        return {};
    }
    buffer.resize(static_cast<size_t>(n));
    return buffer;
}

std::optional<TChildExit> TChildProcess::TryWait()
{
    // The stored result answers later calls, because a child can be reaped only once.
    if (FExit || FPid <= 0)
        return FExit;
    int status = 0;
    pid_t r;
    do {
        r = waitpid(FPid, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == FPid)
        FExit = decode(status);
    else if (r < 0)
        FExit = TChildExit { false, 0 }; // not ours to reap any more; treat as gone
    return FExit;
}

void TChildProcess::Terminate()
{
    // TryWait comes first so that a child that has already ended is reaped and not signalled.
    if (!TryWait() && FPid > 0)
        kill(FPid, SIGTERM);
}

TChildExit TChildProcess::Kill()
{
    if (TryWait())
        return *FExit;
    if (FPid <= 0)
        return TChildExit {};
    kill(FPid, SIGKILL);
    int status = 0;
    pid_t r;
    do {
        r = waitpid(FPid, &status, 0);
    } while (r < 0 && errno == EINTR);
    FExit = r == FPid ? decode(status) : TChildExit { false, SIGKILL };
    return *FExit;
}

void TChildProcess::CloseOutput()
{
    if (FOut >= 0)
        close(FOut);
    FOut = -1;
}

std::string FindOnPath(const std::string& name)
{
    if (name.empty() || name.find('/') != std::string::npos)
        return {};
    const char* path = std::getenv("PATH");
    if (!path)
        return {};
    std::string folders = path;
    size_t start = 0;
    for (;;) {
        const size_t end = folders.find(':', start);
        std::string folder
            = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty entry in PATH means the current folder: "/a::/b" searches /a, then ".", then
        // /b.
        if (folder.empty())
            folder = ".";
        const std::string candidate = folder + "/" + name;
        struct stat st { };
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == std::string::npos)
            return {};
        start = end + 1;
    }
}

} // namespace plat
