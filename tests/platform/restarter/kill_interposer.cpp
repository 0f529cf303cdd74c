// Preloaded into the restarter (or the program) by the kill harness: counts the calls that change the
// file system or make it durable, and kills the process with SIGKILL just before the call numbered
// NUSETUP_KILL_AT (from 1), so that a test can stop the swap at every one of its steps. With
// NUSETUP_FAIL_RENAME the rename numbered so (from 1) fails with EIO instead, as a full or broken
// disk would make it; with NUSETUP_STOP_RENAME the process stops itself (SIGSTOP) just before the
// rename numbered so, as a swap that stalls. With NUSETUP_STEP_LOG every step is noted in that file as it
// begins, one line
// "<call> <path>" (the path a descriptor was opened with for the flushes).

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <unistd.h>

namespace {

std::atomic<long> gSteps { 0 };
std::atomic<long> gRenames { 0 };

long FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::atol(value) : 0L;
}

void Note(const char* call, const std::string& path)
{
    static const char* const log = std::getenv("NUSETUP_STEP_LOG");
    if (!log || !*log)
        return;
    const std::string line = std::string(call) + " " + path + "\n";
    const int fd = ::open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t n = ::write(fd, line.data(), line.size());
        ::close(fd);
    }
}

std::string PathOf(int fd)
{
    char path[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

void Step(const char* call, const std::string& path)
{
    Note(call, path);
    static const long killAt = FromEnvironment("NUSETUP_KILL_AT");
    if (killAt > 0 && ++gSteps == killAt)
        ::kill(::getpid(), SIGKILL);
}

template <typename F> F Next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int rename(const char* from, const char* to)
{
    Step("rename", to);
    static const long failAt = FromEnvironment("NUSETUP_FAIL_RENAME");
    static const long stopAt = FromEnvironment("NUSETUP_STOP_RENAME");
    const long renames = ++gRenames;
    if (stopAt > 0 && renames == stopAt)
        ::raise(SIGSTOP);
    if (failAt > 0 && renames == failAt) {
        errno = EIO;
        return -1;
    }
    return Next<int (*)(const char*, const char*)>("rename")(from, to);
}

int link(const char* from, const char* to)
{
    Step("link", to);
    return Next<int (*)(const char*, const char*)>("link")(from, to);
}

int unlink(const char* path)
{
    Step("unlink", path);
    return Next<int (*)(const char*)>("unlink")(path);
}

int fsync(int fd)
{
    Step("fsync", PathOf(fd));
    return Next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd)
{
    Step("fdatasync", PathOf(fd));
    return Next<int (*)(int)>("fdatasync")(fd);
}

int fchmod(int fd, mode_t mode)
{
    Step("fchmod", PathOf(fd));
    return Next<int (*)(int, mode_t)>("fchmod")(fd, mode);
}
}
