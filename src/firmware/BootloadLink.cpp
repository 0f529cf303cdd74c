/*
 * One mutex guards the stop flag, the thread count and the table of aborts. Nothing here clears
 * the flag again, so after Cancel each later Pause returns false at once and AddAbort runs its
 * callback immediately.
 */
#include "firmware/BootloadLink.h"

#include "platform/classes/Thread.h"

#include <chrono>

void TBootloadLink::Cancel()
{
    std::lock_guard<std::mutex> lock(FLock);
    FCancelled = true;
    // The aborts run with FLock held: one that calls back into this object would deadlock, but
    // RemoveAbort cannot return while its abort is still running.
    for (auto& [id, abort] : FAborts)
        abort();
    FChanged.notify_all();
}

bool TBootloadLink::Cancelled() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FCancelled;
}

bool TBootloadLink::Pause(uint32_t milliseconds)
{
    std::unique_lock<std::mutex> lock(FLock);
    // The predicate keeps a notify from ThreadEnded from cutting a pause short.
    return !FChanged.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return FCancelled; });
}

int TBootloadLink::AddAbort(std::function<void()> abort)
{
    std::lock_guard<std::mutex> lock(FLock);
    if (FCancelled)
        abort();
    const int id = FNextId++;
    FAborts.emplace(id, std::move(abort));
    return id;
}

void TBootloadLink::RemoveAbort(int id)
{
    std::lock_guard<std::mutex> lock(FLock);
    FAborts.erase(id);
}

void TBootloadLink::ThreadStarted()
{
    std::lock_guard<std::mutex> lock(FLock);
    ++FThreads;
}

void TBootloadLink::ThreadEnded()
{
    std::lock_guard<std::mutex> lock(FLock);
    --FThreads;
    FChanged.notify_all();
    plat::WakeGuiWaits();
}

int TBootloadLink::ThreadCount() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FThreads;
}

void TBootloadLink::WaitForThreads()
{
    // A worker may be blocked in a synchronized call (its termination handler) until the GUI
    // thread runs it.
    plat::ServeCallsUntil([this] { return ThreadCount() == 0; }, std::chrono::hours(24 * 365));
}
