#include "platform/classes/Thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>

namespace plat {

namespace {

struct SyncItem {
    std::function<void()> fn;
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::exception_ptr error;
};

// Every call handed to the GUI thread (posted messages, queued and synchronized calls) waits here in
// the order it was made, so a worker's end handler never overtakes a message it posted before.
// Never destroyed: a self-freeing worker may still hand over its last call while the program exits.
struct GuiQueue {
    std::mutex lock;
    std::condition_variable changed; // a call arrived or a worker ended
    std::deque<std::function<void()>> calls;
};

GuiQueue& guiQueue()
{
    static GuiQueue* queue = new GuiQueue;
    return *queue;
}

// Threads started and not yet past their termination handler: the ones that may still need the
// GUI thread.
std::atomic<int> gThreadsNeedingGui { 0 };

void runItem(SyncItem& item)
{
    try {
        item.fn();
    } catch (...) {
        item.error = std::current_exception();
    }
    {
        std::lock_guard<std::mutex> lock(item.m);
        item.done = true;
    }
    item.cv.notify_all();
}

// Queues a call and wakes the GUI thread so that it runs in its next event pass.
void enqueue(std::function<void()> call)
{
    GuiQueue& q = guiQueue();
    {
        std::lock_guard<std::mutex> lock(q.lock);
        q.calls.push_back(std::move(call));
    }
    q.changed.notify_all();
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { CheckSynchronize(); }, Qt::QueuedConnection);
}

} // namespace

bool IsMainThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool CheckSynchronize()
{
    if (!IsMainThread())
        return false;
    GuiQueue& q = guiQueue();
    bool ran = false;
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard<std::mutex> lock(q.lock);
            if (q.calls.empty())
                break;
            call = std::move(q.calls.front());
            q.calls.pop_front();
        }
        call();
        ran = true;
    }
    return ran;
}

void WakeGuiWaits()
{
    GuiQueue& q = guiQueue();
    {
        std::lock_guard<std::mutex> lock(q.lock); // a waiter between its test and its wait sees it
    }
    q.changed.notify_all();
}

bool FinishThreads(std::chrono::milliseconds deadline)
{
    return ServeCallsUntil([] { return gThreadsNeedingGui.load() == 0; }, deadline);
}

bool ServeCallsUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    GuiQueue& q = guiQueue();
    for (;;) {
        CheckSynchronize();
        if (done())
            return true;
        std::unique_lock<std::mutex> lock(q.lock);
        if (!q.calls.empty())
            continue;
        // Short slices: a condition that changes without a wake-up is still seen in time.
        const auto slice = std::min(end, std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
        if (std::chrono::steady_clock::now() >= end)
            return done();
        q.changed.wait_until(lock, slice);
    }
}

void TThread::Synchronize(const std::function<void()>& fn)
{
    if (IsMainThread() || !QCoreApplication::instance()) {
        fn();
        return;
    }
    auto item = std::make_shared<SyncItem>();
    item->fn = fn;
    enqueue([item] { runItem(*item); });
    std::unique_lock<std::mutex> lock(item->m);
    item->cv.wait(lock, [&] { return item->done; });
    if (item->error)
        std::rethrow_exception(item->error);
}

void TThread::Queue(std::function<void()> fn)
{
    if (!QCoreApplication::instance()) {
        fn();
        return;
    }
    enqueue(std::move(fn));
}

TThread::TThread() = default;

TThread::~TThread()
{
    if (FHandle.joinable()) {
        if (FHandle.get_id() == std::this_thread::get_id()) {
            FHandle.detach(); // a free-on-terminate thread deleting itself
        } else {
            // Only a fallback: by now the subclass is gone, so a subclass whose Execute uses its
            // own members stops the thread in its own destructor (Terminate, then WaitFor).
            Terminate();
            WaitFor();
        }
    }
}

void TThread::Start()
{
    bool expected = false;
    if (!FStarted.compare_exchange_strong(expected, true))
        return;
    std::lock_guard<std::mutex> lock(FStartLock);
    ++gThreadsNeedingGui;
    FHandle = std::thread([this] { ThreadProc(); });
}

void TThread::WaitFor()
{
    if (!FHandle.joinable() || FHandle.get_id() == std::this_thread::get_id())
        return;
    // On the GUI thread the worker may be blocked in a synchronized call (its termination handler
    // among them), which runs here after every message it posted before.
    if (IsMainThread())
        ServeCallsUntil([this] { return FFinished.load(); }, std::chrono::hours(24 * 365));
    FHandle.join();
}

void TThread::ThreadProc()
{
    {
        std::lock_guard<std::mutex> lock(FStartLock); // Start has finished with this object
    }
    try {
        Execute();
    } catch (const std::exception& e) {
        FFatalException = e.what();
    } catch (...) {
        FFatalException = "unknown exception";
    }
    const bool freeOnTerminate = FreeOnTerminate;
    if (OnTerminate) {
        try {
            Synchronize([this] { OnTerminate(this); });
        } catch (...) {
            // A failing termination handler must not take the process down from a worker.
        }
    }
    FFinished = true;
    --gThreadsNeedingGui;
    WakeGuiWaits();
    if (freeOnTerminate)
        delete this;
}

uint32_t GetTickCount()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Sleep(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace plat
