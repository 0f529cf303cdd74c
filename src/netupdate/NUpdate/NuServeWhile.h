#pragma once
// Work that may take long done on a worker while the window's thread goes on serving its messages.

#include <chrono>
#include <future>
#include <utility>

// Runs Work on a worker, calling Serve about every 10 ms until it has ended; Work's result. Work
// touches no window.
template <class TWork, class TServe> auto NuServeWhile(TWork&& Work, TServe&& Serve)
{
    auto running = std::async(std::launch::async, std::forward<TWork>(Work));
    while (running.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        Serve();
    return running.get();
}
