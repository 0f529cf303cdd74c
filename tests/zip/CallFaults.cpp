// The definitions here stand in front of the C library's for the whole test binary (the first
// definition of a name wins), and hand each call on to the next one (the library's, or a
// sanitizer's) unless it is the one to fail. The system headers that declare these calls are
// left out on purpose: their declarations differ in exception specifications and attributes.

#include "CallFaults.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <dlfcn.h>
#include <exception>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

// The one armed fault, atomic because a wrapped call may come from any thread.
std::atomic<bool> gArmed { false };
std::atomic<int> gKind { 0 };
std::atomic<int> gCount { 0 };
std::atomic<int> gFailAt { -1 };
std::atomic<int> gSignal { 0 };

// Counts calls of the armed kind from 1 and picks out just the one numbered gFailAt: with 2, the
// first call passes, the second fails and the third passes again. With 0 or less none fails, which
// leaves a plain count.
bool Fails(callfaults::Kind kind)
{
    if (!gArmed.load() || gKind.load() != static_cast<int>(kind))
        return false;
    if (++gCount != gFailAt.load())
        return false;
    // The signal arrives just before the real call; if a handler returns, that call still goes
    // ahead.
    if (const int signal = gSignal.load(); signal != 0) {
        std::raise(signal);
        return false;
    }
    errno = EIO;
    return true;
}

// RTLD_NEXT skips the definition in this binary; finding that one again would make the wrapper
// call itself without end.
template <typename F> F Next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

namespace callfaults {

void Arm(Kind kind, int failAt)
{
    gKind = static_cast<int>(kind);
    gFailAt = failAt;
    gCount = 0;
    gSignal = 0;
    // Set last, so that a disarmed wrapper starts counting only once the rest is in place.
    gArmed = true;
}

void ArmSignal(Kind kind, int at, int signal)
{
    Arm(kind, at);
    // Must follow Arm, which clears the signal.
    gSignal = signal;
}

int Disarm()
{
    gArmed = false;
    return gCount.load();
}

// A run with a failAt that no call reaches still reports the number of calls, and so the range of
// failAt worth trying.
TOutcome Run(Kind kind, int failAt, const std::function<void()>& work)
{
    TOutcome outcome;
    Arm(kind, failAt);
    try {
        work();
    } catch (const std::exception&) {
        outcome.threw = true;
    }
    outcome.calls = Disarm();
    return outcome;
}

} // namespace callfaults

extern "C" {

// One count runs over rename, renameat and linkat. A failed call never reaches the real one, so
// the files stay as they were.
int rename(const char* from, const char* to)
{
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    return Fails(callfaults::Kind::Rename) ? -1 : next(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    static const auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
    return Fails(callfaults::Kind::Rename) ? -1 : next(fromDir, from, toDir, to);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    static const auto next = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
    return Fails(callfaults::Kind::Rename) ? -1 : next(fromDir, from, toDir, to, flags);
}

int unlink(const char* path)
{
    static const auto next = Next<int (*)(const char*)>("unlink");
    return Fails(callfaults::Kind::Unlink) ? -1 : next(path);
}

int unlinkat(int dir, const char* path, int flags)
{
    static const auto next = Next<int (*)(int, const char*, int)>("unlinkat");
    return Fails(callfaults::Kind::Unlink) ? -1 : next(dir, path, flags);
}

ssize_t read(int fd, void* buffer, size_t count)
{
    static const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
    // Descriptors 0 to 2 are tested first, so traffic on the standard streams neither fails nor
    // moves the count.
    return fd > 2 && Fails(callfaults::Kind::Read) ? -1 : next(fd, buffer, count);
}

ssize_t write(int fd, const void* buffer, size_t count)
{
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    return fd > 2 && Fails(callfaults::Kind::Write) ? -1 : next(fd, buffer, count);
}

int ftruncate(int fd, off_t length)
{
    static const auto next = Next<int (*)(int, off_t)>("ftruncate");
    struct stat st { };
    // Only cutting a file that has content down to nothing counts; other lengths and already empty
    // files pass uncounted.
    const bool empties = length == 0 && fstat(fd, &st) == 0 && st.st_size > 0;
    return empties && Fails(callfaults::Kind::Truncate) ? -1 : next(fd, length);
}

// Shares its count with fdatasync.
int fsync(int fd)
{
    static const auto next = Next<int (*)(int)>("fsync");
    return Fails(callfaults::Kind::Sync) ? -1 : next(fd);
}

int fdatasync(int fd)
{
    static const auto next = Next<int (*)(int)>("fdatasync");
    return Fails(callfaults::Kind::Sync) ? -1 : next(fd);
}

} // extern "C"
