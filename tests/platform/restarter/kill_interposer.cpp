// Preloaded into the restarter (or the program) by the kill harness: counts the calls that change the
// file system or make it durable, and kills the process with SIGKILL just before the call numbered
// NUSETUP_KILL_AT (from 1), so that a test can stop the swap at every one of its steps. With
// NUSETUP_FAIL_RENAME the rename numbered so (from 1) fails with EIO instead, as a full or broken
// disk would make it.

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

namespace {

std::atomic<long> gSteps { 0 };
std::atomic<long> gRenames { 0 };

long FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::atol(value) : 0L;
}

void Step()
{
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
    Step();
    static const long failAt = FromEnvironment("NUSETUP_FAIL_RENAME");
    if (failAt > 0 && ++gRenames == failAt) {
        errno = EIO;
        return -1;
    }
    return Next<int (*)(const char*, const char*)>("rename")(from, to);
}

int link(const char* from, const char* to)
{
    Step();
    return Next<int (*)(const char*, const char*)>("link")(from, to);
}

int unlink(const char* path)
{
    Step();
    return Next<int (*)(const char*)>("unlink")(path);
}

int fsync(int fd)
{
    Step();
    return Next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd)
{
    Step();
    return Next<int (*)(int)>("fdatasync")(fd);
}

int fchmod(int fd, mode_t mode)
{
    Step();
    return Next<int (*)(int, mode_t)>("fchmod")(fd, mode);
}
}
