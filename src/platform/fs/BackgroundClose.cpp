#include "platform/fs/BackgroundClose.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace plat {

namespace {

// The closer thread of the parent, as a forked child sees it: kept, never joined.
std::atomic<std::thread*> gParentsThread { nullptr };

class TCloser {
public:
    ~TCloser()
    {
        if (FOwner.load() != ::getpid()) {
            // A forked child: the thread lives in the parent only.
            gParentsThread = FThread.release();
            return;
        }
        {
            const std::lock_guard<std::mutex> hold(FLock);
            FStopping = true;
        }
        FWake.notify_one();
        FThread->join();
    }

    void Add(std::unique_ptr<TStream> stream)
    {
        const pid_t self = ::getpid();
        const pid_t owner = FOwner.load();
        if (owner != 0 && owner != self)
            return; // a forked child has no closer thread, and its lock may be held for ever: closed here
        std::unique_lock<std::mutex> hold(FLock);
        if (!FThread) {
            try {
                FThread = std::make_unique<std::thread>([this] { Run(); });
                FOwner = self;
            } catch (const std::system_error&) {
                return; // no thread to be had: closed here
            }
        }
        FQueue.push_back(std::move(stream));
        hold.unlock();
        FWake.notify_one();
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> hold(FLock);
        for (;;) {
            FWake.wait(hold, [this] { return FStopping || !FQueue.empty(); });
            if (FQueue.empty())
                return; // stopping, and nothing left
            std::unique_ptr<TStream> next = std::move(FQueue.front());
            FQueue.pop_front();
            hold.unlock();
            next.reset();
            hold.lock();
        }
    }

    std::mutex FLock;
    std::condition_variable FWake;
    std::deque<std::unique_ptr<TStream>> FQueue;
    std::unique_ptr<std::thread> FThread;
    std::atomic<pid_t> FOwner { 0 }; // the process the thread was started in
    bool FStopping = false;
};

TCloser& Closer()
{
    static TCloser closer;
    return closer;
}

} // namespace

void CloseInBackground(std::unique_ptr<TStream> stream)
{
    if (stream)
        Closer().Add(std::move(stream));
}

} // namespace plat
