#pragma once
// The CPU time the calling thread has used: a bound on the work a test's code does that holds on
// a busy machine, where the time on the wall does not.

#include <ctime>

namespace testenv {

inline double threadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace testenv
