#include "CpuTime.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <malloc.h>

namespace testenv {

namespace {

// Freed memory stays with the process from here on, however large the block: otherwise the
// allocator maps each large block afresh and gives it back when it is freed, and the kernel's first
// touch of every page (dear on a virtual machine: some 15 microseconds a page on ours) falls on
// every turn at the larger size and not at the smaller, which had linear work grow 6 to 50 times.
void keepFreedMemory()
{
    static const bool kept = [] {
        mallopt(M_MMAP_MAX, 0); // no block mapped on its own
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        return true;
    }();
    (void)kept;
}

} // namespace

std::chrono::nanoseconds threadCpuTime()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::chrono::nanoseconds processCpuTime()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::chrono::nanoseconds cpuTimeOf(const std::function<void()>& work, CpuClock clock)
{
    const auto now = clock == CpuClock::Thread ? threadCpuTime : processCpuTime;
    const auto start = now();
    work();
    return now() - start;
}

double CpuGrowth::ratio() const
{
    // A microsecond at least, so that work too small to measure gives a finite ratio.
    const auto floor = std::chrono::nanoseconds(std::chrono::microseconds(1));
    return std::chrono::duration<double>(std::max(fourTimes, floor)).count()
        / std::chrono::duration<double>(std::max(once, floor)).count();
}

std::string CpuGrowth::text() const
{
    char line[96];
    std::snprintf(line, sizeof line, "%.1f ms, at four times the size %.1f ms (%.1fx)",
        std::chrono::duration<double, std::milli>(once).count(),
        std::chrono::duration<double, std::milli>(fourTimes).count(), ratio());
    return line;
}

CpuGrowth cpuGrowth(const std::function<void(int scale)>& work, int turns, CpuClock clock)
{
    keepFreedMemory();
    CpuGrowth g { std::chrono::nanoseconds::max(), std::chrono::nanoseconds::max() };
    for (int i = 0; i < std::max(turns, 1); ++i) {
        g.once = std::min(g.once, cpuTimeOf([&] { work(1); }, clock));
        g.fourTimes = std::min(g.fourTimes, cpuTimeOf([&] { work(4); }, clock));
    }
    return g;
}

} // namespace testenv
