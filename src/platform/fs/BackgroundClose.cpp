#include "platform/fs/BackgroundClose.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace plat {

namespace {

class TCloser {
public:
    ~TCloser()
    {
        {
            const std::lock_guard<std::mutex> hold(FLock);
            FStopping = true;
        }
        FWake.notify_one();
        if (FThread.joinable())
            FThread.join();
    }

    void Add(std::unique_ptr<TStream> stream)
    {
        std::unique_lock<std::mutex> hold(FLock);
        if (!FThread.joinable()) {
            try {
                FThread = std::thread([this] { Run(); });
            } catch (const std::system_error&) {
                hold.unlock();
                stream.reset(); // no thread to be had: closed here
                return;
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
    std::thread FThread;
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
