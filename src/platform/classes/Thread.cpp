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

std::mutex gSyncLock;
std::deque<std::shared_ptr<SyncItem>> gSyncQueue;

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

// Wakes the GUI thread so that a pending synchronized call runs in its next event pass.
void wakeMainThread()
{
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
    bool ran = false;
    for (;;) {
        std::shared_ptr<SyncItem> item;
        {
            std::lock_guard<std::mutex> lock(gSyncLock);
            if (gSyncQueue.empty())
                break;
            item = gSyncQueue.front();
            gSyncQueue.pop_front();
        }
        runItem(*item);
        ran = true;
    }
    return ran;
}

void TThread::Synchronize(const std::function<void()>& fn)
{
    if (IsMainThread() || !QCoreApplication::instance()) {
        fn();
        return;
    }
    auto item = std::make_shared<SyncItem>();
    item->fn = fn;
    {
        std::lock_guard<std::mutex> lock(gSyncLock);
        gSyncQueue.push_back(item);
    }
    wakeMainThread();
    std::unique_lock<std::mutex> lock(item->m);
    item->cv.wait(lock, [&] { return item->done; });
    if (item->error)
        std::rethrow_exception(item->error);
}

void TThread::Queue(std::function<void()> fn)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

TThread::TThread(bool CreateSuspended)
{
    if (!CreateSuspended)
        Start();
}

TThread::~TThread()
{
    if (FHandle.joinable()) {
        if (FHandle.get_id() == std::this_thread::get_id()) {
            FHandle.detach(); // a free-on-terminate thread deleting itself
        } else {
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
    FHandle = std::thread([this] { ThreadProc(); });
}

void TThread::WaitFor()
{
    if (!FHandle.joinable() || FHandle.get_id() == std::this_thread::get_id())
        return;
    if (IsMainThread()) {
        // The thread may be blocked in a synchronized call (its termination handler among them).
        while (!FFinished) {
            if (!CheckSynchronize())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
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
