#pragma once
// What a test's own work cost, for bounds that must hold on a busy machine. The time on the wall
// stretches with every other process; the processor time a thread used stretches far less, and the
// ratio of two such times (the same work at a size and at four times that size) not at all, since
// the load stretches both alike. A bound on growth catches quadratic work: linear work grows about
// 4 times, quadratic work 16 times.

#include <chrono>
#include <functional>
#include <string>

namespace testenv {

// The processor time the calling thread has used so far.
std::chrono::nanoseconds threadCpuTime();

// The same in seconds.
inline double threadCpuSeconds()
{
    return std::chrono::duration<double>(threadCpuTime()).count();
}

// The processor time the whole process has used so far: for work that the code under test hands
// to a worker thread.
std::chrono::nanoseconds processCpuTime();

// Whose processor time a measure counts.
enum class CpuClock { Thread, Process };

// The processor time that work took, of the calling thread or of the whole process.
std::chrono::nanoseconds cpuTimeOf(const std::function<void()>& work, CpuClock clock = CpuClock::Thread);

// The least processor time work(1) and work(4) took in a few turns each (taken alternately, so a
// spell of load falls on both sizes), work(scale) doing the same work at scale times the size. From
// the first call on, the process keeps the memory it frees, so that turns after the first reuse it.
struct CpuGrowth {
    std::chrono::nanoseconds once; // at the size
    std::chrono::nanoseconds fourTimes; // at four times the size
    double ratio() const;
    std::string text() const; // both times and the ratio, for a failure's message
};
CpuGrowth cpuGrowth(
    const std::function<void(int scale)>& work, int turns = 3, CpuClock clock = CpuClock::Thread);

// The bound on the growth from a size to four times it: between linear (4) and quadratic (16).
inline constexpr double kLinearGrowthBound = 8.0;

} // namespace testenv
