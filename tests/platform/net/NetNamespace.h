#pragma once
// Runs a test inside a private network namespace that the test itself creates, so that broadcasts
// and fixed loopback ports never meet the host or other tests.
//
// The test process starts itself again as `unshare -rmn <test> --gtest_filter=<this test>` (a mount
// namespace too, so a set-up command may bind a file over /etc/hosts); the copy
// brings its loopback up, runs the set-up commands (`ip link add ...`) and then the test body. The
// first process only reports the copy's result.

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace netns {

enum class Where {
    Inside, // run the body here: inside the namespace, or on the host when isolation is optional
    Done, // the copy ran the body; its result is already reported
    Unavailable, // namespaces cannot be made here: skip
};

// required: without namespaces the test is skipped (else it runs on the host's loopback).
Where Enter(const std::vector<std::string>& setup, bool required);
// Why Enter answered Unavailable.
std::string UnavailableReason();
// True inside the copy.
bool InsideNamespace();

} // namespace netns

// Body of a test that must run in its own namespace (broadcasts, adapters).
#define TESSALY_REQUIRE_PRIVATE_NETWORK(...)                                                                 \
    do {                                                                                                     \
        const auto where_ = netns::Enter({ __VA_ARGS__ }, true);                                             \
        if (where_ == netns::Where::Done)                                                                    \
            return;                                                                                          \
        if (where_ == netns::Where::Unavailable)                                                             \
            GTEST_SKIP() << netns::UnavailableReason();                                                      \
    } while (0)

// Body of a test that prefers its own namespace (fixed loopback ports) but may run on the host.
#define TESSALY_PREFER_PRIVATE_NETWORK(...)                                                                  \
    do {                                                                                                     \
        const auto where_ = netns::Enter({ __VA_ARGS__ }, false);                                            \
        if (where_ == netns::Where::Done)                                                                    \
            return;                                                                                          \
        if (where_ == netns::Where::Unavailable)                                                             \
            GTEST_SKIP() << netns::UnavailableReason();                                                      \
    } while (0)
