#pragma once
// A hidden child process whose standard output and standard error share one pipe that the parent
// reads; standard input is /dev/null. Started from an argument vector, never through a shell. The
// child is always reaped: destroying a process that still runs kills it first.

#include "platform/win/Process.h"

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace plat {

// How a child ended.
struct TChildExit {
    bool Exited = false; // returned from main or called exit
    int Code = 0; // exit code when Exited, else the signal that ended it
    // Ended by itself with code 0.
    bool Success() const { return Exited && Code == 0; }
};

class TChildProcess {
public:
    TChildProcess() = default;
    ~TChildProcess();
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    // program: a path (used as given) or a bare name (looked up on PATH); args follow argv[0].
    // False, with the reason in Error(), when the pipe or the process cannot be made.
    bool Start(const std::string& program, const std::vector<std::string>& args);
    const std::string& Error() const { return FError; }
    pid_t Pid() const { return FPid; }

    // Waits up to timeout for output and reads at most max bytes of what is there. Answers the bytes
    // read; empty when nothing came in time or the pipe has ended (see OutputEnded).
    std::string Read(size_t max, std::chrono::milliseconds timeout);
    // Every writer of the pipe has closed it.
    bool OutputEnded() const { return FOut < 0; }

    // Reaps the child when it has ended; nullopt while it runs (or when it was never started).
    std::optional<TChildExit> TryWait();
    // Asks the child to end (SIGTERM) when it still runs; it is not waited for.
    void Terminate();
    // Kills the child (SIGKILL) when it still runs and reaps it.
    TChildExit Kill();
    bool Running() const { return FPid > 0 && !FExit; }
    const std::optional<TChildExit>& ExitStatus() const { return FExit; }

private:
    void CloseOutput();

    pid_t FPid = -1;
    int FOut = -1;
    std::optional<TChildExit> FExit;
    std::string FError;
};

// The first executable file called name in the folders of PATH; empty when there is none.
std::string FindOnPath(const std::string& name);

} // namespace plat
