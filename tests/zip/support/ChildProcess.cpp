/*
 * Forks the test process, runs the work in the child and reports through Reap how the child ended.
 * RunChild can kill it after a delay; both limited variants share RunLimited and differ only in
 * how SIGXFSZ is treated.
 */
#include "ChildProcess.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace ziptest {

namespace {

// Exceptions become exit code 100, so none unwinds into the child's copy of the test runner.
int RunWork(const std::function<int()>& work)
{
    try {
        return work();
    } catch (...) {
        return 100;
    }
}

ChildResult Reap(pid_t pid)
{
    ChildResult r;
    int status = 0;
    // A signal can interrupt the wait, so it is repeated until the child is collected.
    while (::waitpid(pid, &status, 0) < 0) { }
    if (WIFSIGNALED(status))
        r.signal = WTERMSIG(status);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        r.killed = true;
    else if (WIFEXITED(status))
        r.exitCode = WEXITSTATUS(status);
    return r;
}

} // namespace

ChildResult RunChild(const std::function<int()>& work, std::chrono::microseconds killAfter)
{
    const pid_t pid = ::fork();
    // _exit skips the exit handlers and buffered output copied from the parent.
    if (pid == 0)
        ::_exit(RunWork(work));
    // A child that ended early stays unreaped until Reap, so its pid cannot belong to another
    // process yet.
    if (killAfter.count() >= 0) {
        // The moment of the kill is the point of the run: it is waited for, not a condition.
        std::this_thread::sleep_for(killAfter);
        ::kill(pid, SIGKILL);
    }
    return Reap(pid);
}

namespace {

ChildResult RunLimited(const std::function<int()>& work, int64_t limit, void (*onSignal)(int))
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, onSignal);
        struct rlimit rl { };
        rl.rlim_cur = rl.rlim_max = static_cast<rlim_t>(limit);
        ::setrlimit(RLIMIT_FSIZE, &rl);
        ::_exit(RunWork(work));
    }
    return Reap(pid);
}

} // namespace

ChildResult RunChildWithFileSizeLimit(const std::function<int()>& work, int64_t limit)
{
    return RunLimited(work, limit, SIG_IGN);
}

ChildResult RunChildUnderFileSizeLimit(const std::function<int()>& work, int64_t limit)
{
    return RunLimited(work, limit, SIG_DFL);
}

} // namespace ziptest
