// Replays the seed corpus of the cabinet and SZDD fuzz target and every input that once crashed it
// (each named after its fault) through the harness.

#include "MsCompressedFuzz.h"

#include "FuzzInputs.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

namespace {

TEST(FuzzRegressions, CabinetsAndSzddFilesEndCleanly)
{
    const auto inputs = testenv::fuzzInputs({ "tests/platform/cab/fuzz/corpus/fuzz_ms_compressed",
        "tests/platform/cab/fuzz_regressions/fuzz_ms_compressed" });
    ASSERT_FALSE(inputs.empty());
    for (const auto& path : inputs) {
        SCOPED_TRACE(path);
        const std::string bytes = testenv::readFile(path);
        FuzzMsCompressed(testenv::fuzzBytes(bytes), bytes.size());
    }
}

} // namespace
