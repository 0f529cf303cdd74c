// Replays the seed corpora of the firmware fuzz targets and every input that once crashed them
// (each named after its fault) through their harnesses.

#include "FirmwareFuzz.h"

#include "FuzzInputs.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

namespace {

void replay(const std::string& target, void (*harness)(const uint8_t*, size_t))
{
    const auto inputs = testenv::fuzzInputs(
        { "tests/firmware/fuzz/corpus/" + target, "tests/firmware/fuzz_regressions/" + target });
    ASSERT_FALSE(inputs.empty());
    for (const auto& path : inputs) {
        SCOPED_TRACE(path);
        const std::string bytes = testenv::readFile(path);
        harness(testenv::fuzzBytes(bytes), bytes.size());
    }
}

TEST(FuzzRegressions, IntelHexInputsEndCleanly)
{
    replay("fuzz_intel_hex", FuzzIntelHex);
}

TEST(FuzzRegressions, BootRepliesEndCleanly)
{
    replay("fuzz_boot_reply", FuzzBootReply);
}

} // namespace
