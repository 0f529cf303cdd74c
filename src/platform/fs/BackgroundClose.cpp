#include "platform/fs/BackgroundClose.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace plat {

namespace {

// Never destroyed: a forked child inherits the parent's lock and condition in whatever state the
// parent's thread left them (a waiter that does not exist in the child makes destroying the
// condition wait for ever). The process that started the thread drains it at exit instead.
class TCloser {
public:
    void Add(std::unique_ptr<TStream> stream)
    {
        const pid_t self = ::getpid();
        const pid_t owner = FOwner.load();
        if (owner != 0 && owner != self)
            return; // a forked child has no closer thread, and its lock may be held for ever: closed here
        std::unique_lock<std::mutex> hold(FLock);
        if (FStopping)
            return; // the program is ending and the thread with it: closed here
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

    // At exit: what is queued is closed before the program ends.
    void Drain()
    {
        if (FOwner.load() != ::getpid())
            return; // a forked child: the thread lives in the parent only
        {
            const std::lock_guard<std::mutex> hold(FLock);
            FStopping = true;
        }
        FWake.notify_one();
        FThread->join();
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
    // Drained where a static closer's destructor would have run.
    static TCloser* const closer = [] {
        auto* made = new TCloser;
        std::atexit([] { Closer().Drain(); });
        return made;
    }();
    return *closer;
}

} // namespace

void CloseInBackground(std::unique_ptr<TStream> stream)
{
    if (stream)
        Closer().Add(std::move(stream));
}

} // namespace plat
