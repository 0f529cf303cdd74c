#include "CpuTime.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <malloc.h>

namespace testenv {

namespace {

// Freed memory stays with the process from here on, however large the block: otherwise the
// allocator maps a large block afresh at every turn, and the kernel's first touch of each page (dear
// on a virtual machine: some 15 microseconds a page on ours) falls on one size and not the other,
// which made linear work look 10 to 25 times as dear at four times the size.
void keepFreedMemory()
{
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20); // the largest the allocator takes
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
