// Replays the seed corpus of the fuzz target and every input that once crashed it (each named
// after its fault) through the harness.

#include "IniFileFuzz.h"

#include "FuzzInputs.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

namespace {

TEST(FuzzRegressions, IniInputsEndCleanly)
{
    const auto inputs = testenv::fuzzInputs({ "tests/platform/classes/fuzz/corpus/fuzz_ini_file",
        "tests/platform/classes/fuzz_regressions/fuzz_ini_file" });
    ASSERT_FALSE(inputs.empty());
    for (const auto& path : inputs) {
        SCOPED_TRACE(path);
        const std::string bytes = testenv::readFile(path);
        FuzzIniFile(testenv::fuzzBytes(bytes), bytes.size());
    }
}

} // namespace
