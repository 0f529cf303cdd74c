#pragma once
// What the bootloader component shares with its worker threads: a stop request that ends their
// pauses and blocking reads at once, and a count of the threads still alive, so the component can
// wait for the last of them before it goes away.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

class TBootloadLink {
public:
    // Stops every thread of the component: pauses and registered blocking waits end at once.
    void Cancel();
    bool Cancelled() const;

    // A pause; false when it was cut short by Cancel.
    bool Pause(uint32_t milliseconds);

    // Registers how to break a blocking wait (a socket's or port's Abort); runs it at once when the
    // stop was already requested. The answer is the id for RemoveAbort.
    int AddAbort(std::function<void()> abort);
    void RemoveAbort(int id);

    // Every thread counts itself in its constructor and out once it needs neither the component nor
    // the GUI thread any more.
    void ThreadStarted();
    void ThreadEnded();
    int ThreadCount() const;
    // On the GUI thread: waits until no thread is left, running the synchronized calls they wait for.
    void WaitForThreads();

private:
    mutable std::mutex FLock;
    std::condition_variable FChanged;
    bool FCancelled = false;
    int FThreads = 0;
    int FNextId = 1;
    std::map<int, std::function<void()>> FAborts;
};

// Registers an abort for the lifetime of a scope.
class TScopedAbort {
public:
    TScopedAbort(TBootloadLink& link, std::function<void()> abort)
        : FLink(link)
        , FId(link.AddAbort(std::move(abort)))
    {
    }
    ~TScopedAbort() { FLink.RemoveAbort(FId); }
    TScopedAbort(const TScopedAbort&) = delete;
    TScopedAbort& operator=(const TScopedAbort&) = delete;

private:
    TBootloadLink& FLink;
    int FId;
};
