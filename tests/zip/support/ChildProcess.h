#pragma once
// Runs a piece of a test in a child process that may be killed at any moment or run under a
// file-size limit, so that a test can see what a crash or a full disk leaves on disk.

#include <chrono>
#include <cstdint>
#include <functional>

namespace ziptest {

struct ChildResult {
    bool killed = false; // ended by the kill, not by itself
    int exitCode = -1; // when it ended by itself
    int signal = 0; // the signal that ended it, when one did
};

// Runs work in a forked child (its answer is the exit code). With killAfter at or above zero the
// child gets SIGKILL after that long, unless it ended before.
ChildResult RunChild(
    const std::function<int()>& work, std::chrono::microseconds killAfter = std::chrono::microseconds(-1));

// Runs work in a forked child whose files may not grow beyond limit bytes: a write past it fails
// (SIGXFSZ ignored) as on a full disk.
ChildResult RunChildWithFileSizeLimit(const std::function<int()>& work, int64_t limit);

// The same with SIGXFSZ at its default (the process ends by it) unless work ignores it.
ChildResult RunChildUnderFileSizeLimit(const std::function<int()>& work, int64_t limit);

} // namespace ziptest
