// Replays the seed corpus of the fuzz target and every input that once crashed it (each named
// after its fault) through the harness.

#include "RegistryFileFuzz.h"

#include "FuzzInputs.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

namespace {

TEST(FuzzRegressions, RegistryFilesEndCleanly)
{
    const auto inputs = testenv::fuzzInputs({ "tests/platform/win/fuzz/corpus/fuzz_registry_file",
        "tests/platform/win/fuzz_regressions/fuzz_registry_file" });
    ASSERT_FALSE(inputs.empty());
    for (const auto& path : inputs) {
        SCOPED_TRACE(path);
        const std::string bytes = testenv::readFile(path);
        FuzzRegistryFile(testenv::fuzzBytes(bytes), bytes.size());
    }
}

} // namespace
