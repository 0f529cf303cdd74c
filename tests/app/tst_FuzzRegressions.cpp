// Replays the seed corpus of the fuzz target and every input that once crashed it (each named
// after its fault) through the harness.

#include "ClockReplyFuzz.h"

#include "FuzzInputs.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

namespace {

TEST(FuzzRegressions, ClockRepliesEndCleanly)
{
    const auto inputs = testenv::fuzzInputs(
        { "tests/app/fuzz/corpus/fuzz_clock_reply", "tests/app/fuzz_regressions/fuzz_clock_reply" });
    ASSERT_FALSE(inputs.empty());
    for (const auto& path : inputs) {
        SCOPED_TRACE(path);
        const std::string bytes = testenv::readFile(path);
        FuzzClockReply(testenv::fuzzBytes(bytes), bytes.size());
    }
}

} // namespace
