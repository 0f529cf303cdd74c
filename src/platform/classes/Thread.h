#pragma once
// Threads as the class library has them: free-on-terminate, a termination handler that runs on
// the GUI thread, and blocking synchronized calls. Calls handed to the GUI thread (synchronized,
// queued, and the posted window messages built on Queue) run there in the order they were made.
// Also the critical section, tick count and sleep that worker code uses.
// Threads start in: TThread (an object or a subclass; its static calls start none)

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace plat {

enum class TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

class TThread {
public:
    // Created suspended: a subclass that wants to run at once calls Start() at the end of its own
    // constructor, so Execute never meets a half-built object.
    TThread();
    // Waits for a thread that is still running (unless it frees itself, in which case only the
    // thread may delete it). A subclass whose Execute uses its own members calls Terminate() and
    // WaitFor() in its destructor: here the subclass part is already gone.
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    void Start();
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }
    bool Finished() const { return FFinished; }
    bool Started() const { return FStarted; }
    // Blocks until Execute has returned; on the GUI thread it keeps running the calls handed to it,
    // so the termination handler runs after every message the thread posted.
    void WaitFor();

    bool FreeOnTerminate = false;
    // Runs on the GUI thread after Execute, before a free-on-terminate thread deletes itself.
    std::function<void(TThread*)> OnTerminate;
    // The exception text that ended Execute, empty when it returned normally.
    const std::string& FatalException() const { return FFatalException; }

    // Best effort on this host; kept so callers state their intent.
    void SetPriority(TThreadPriority p) { FPriority = p; }
    TThreadPriority Priority() const { return FPriority; }

    // Runs fn on the GUI thread and waits for it (directly when called on the GUI thread).
    static void Synchronize(const std::function<void()>& fn);
    // Runs fn on the GUI thread later, without waiting, in order with the other handed-over calls.
    static void Queue(std::function<void()> fn);

protected:
    virtual void Execute() = 0;

private:
    void ThreadProc();

    std::thread FHandle;
    // Held by Start until FHandle is set: a thread that frees itself must not outrun it.
    std::mutex FStartLock;
    std::atomic<bool> FTerminated { false };
    std::atomic<bool> FFinished { false };
    std::atomic<bool> FStarted { false };
    TThreadPriority FPriority = TThreadPriority::tpNormal;
    std::string FFatalException;
};

// True on the thread that runs the GUI message loop.
bool IsMainThread();
// Runs the calls waiting for the GUI thread (posted messages, queued and synchronized calls) in the
// order they were made; answers whether it ran any.
bool CheckSynchronize();
// On the GUI thread: runs the handed-over calls until done() holds or the deadline passes, sleeping
// while there is nothing to run; answers done(). A worker's end wakes it (see WakeGuiWaits).
bool ServeCallsUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline);
// At program end, on the GUI thread: runs the calls of threads that still need the GUI thread (a
// self-freeing worker's last synchronized call and its termination handler) until every started
// thread is past its termination handler, or the deadline passes; answers whether all are.
bool FinishThreads(std::chrono::milliseconds deadline);
// Wakes ServeCallsUntil to test its condition again; for state changes that hand over no call.
void WakeGuiWaits();

class TCriticalSection {
public:
    void Enter() { FMutex.lock(); }
    void Leave() { FMutex.unlock(); }
    bool TryEnter() { return FMutex.try_lock(); }
    // Lets std::lock_guard / std::unique_lock take it.
    void lock() { Enter(); }
    void unlock() { Leave(); }

private:
    std::recursive_mutex FMutex;
};

// Milliseconds of a monotonic clock, wrapping at 2^32 as the system tick count does.
uint32_t GetTickCount();
void Sleep(uint32_t milliseconds);

} // namespace plat
