/*
 * Gives tests a private folder, a temporarily changed environment, waits that keep the Qt event
 * loop turning, a gate between threads, and small file and shell helpers. The three waits
 * alternate a check with a short turn of the event loop in the calling thread, so queued work gets
 * done while they watch. Only waitUntil stretches its time by timeFactor(); pumpFor and staysQuiet
 * take theirs as given. waitingInPoll reads the kernel's account of a thread under /proc, and
 * haveProgram rests on runCommand's exit status.
 */
#include "TestEnv.h"
#include "TimeFactor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testenv {

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the X's in place, so path_ is taken from
    // tmpl only after the call.
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/tessaly-test-XXXXXX";
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir()
{
    // With an error_code a failed removal does not throw, which in a destructor would end the
    // program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(const std::string& name, const std::string& value)
    : name_(name)
{
    // The old value is copied before setenv, which may invalidate the pointer. A variable set to
    // "" is still remembered as set, unlike an absent one.
    if (const char* old = std::getenv(name.c_str()))
        old_ = old;
    setenv(name.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv()
{
    if (old_)
        setenv(name_.c_str(), old_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

bool waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds deadline)
{
    // With a factor of 3, the default 5 s becomes a limit of 15000 ms.
    const double limit = static_cast<double>(deadline.count()) * timeFactor();
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        // One last look at pred() counts a condition that came true just after the check above.
        if (static_cast<double>(timer.elapsed()) >= limit)
            return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // processEvents returns at once when nothing is pending; the sleep keeps the loop from
        // taking a whole core.
        QThread::msleep(1);
    }
    return true;
}

void pumpFor(std::chrono::milliseconds time)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < time.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

bool staysQuiet(const std::function<bool()>& stillQuiet, std::chrono::milliseconds period)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < period.count()) {
        if (!stillQuiet())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    // Covers the events handled in the last pass, and is the only check when the period is zero.
    return stillQuiet();
}

void Latch::release()
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        released_ = true;
    }
    changed_.notify_all();
}

bool Latch::released() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return released_;
}

bool Latch::wait(std::chrono::milliseconds limit) const
{
    std::unique_lock<std::mutex> guard(lock_);
    // The flag is tested before sleeping, so a release() that came earlier is not missed, and a
    // spurious wake-up does not open the gate.
    return changed_.wait_for(guard, limit, [this] { return released_; });
}

int threadId()
{
    return static_cast<int>(::gettid());
}

bool waitingInPoll(int tid)
{
    const std::string task = "/proc/self/task/" + std::to_string(tid);
    // The first field is the number of the system call the thread sleeps in ("running" otherwise).
    std::ifstream calls(task + "/syscall");
    std::string first;
    if (calls >> first) {
        // Besides "running", this turns down "-1", which the kernel shows for a thread blocked
        // outside a system call.
        if (first.empty() || first.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const long number = std::stol(first);
        return number == SYS_ppoll
#ifdef SYS_poll
            || number == SYS_poll
#endif
            ;
    }
    // Where the kernel does not show system calls: the thread at least sleeps.
    const std::string stat = readFile(task + "/stat");
    // The thread's name stands in parentheses and may itself hold spaces or ')', so the last ')'
    // is the one that ends it. In "12 (a) b) S 1" the state is two characters after it.
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'S';
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> readLines(const std::string& path)
{
    std::vector<std::string> out;
    std::istringstream lines(readFile(path));
    for (std::string line; std::getline(lines, line);)
        out.push_back(line);
    return out;
}

void writeFile(const std::string& path, const std::string& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

int runCommand(const std::string& command)
{
    int status = std::system(command.c_str());
    // A command the shell cannot find still exits normally, with 127; -1 is left for a shell that
    // did not start or was ended by a signal.
    if (status == -1 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

bool haveProgram(const std::string& name)
{
    return runCommand("command -v '" + name + "' >/dev/null 2>&1") == 0;
}

} // namespace testenv
