#include "CustomizerFuzz.h"
#include "FuzzInputs.h"

#include "platform/classes/AtomicFile.h"

#include <gtest/gtest.h>

// The seed corpus and every input that once crashed the fuzzer go through the harness again.
TEST(CustomizerFuzzReplay, SeedsAndRegressions)
{
    const auto inputs = testenv::fuzzInputs({ "tests/ui/menus_styles/fuzz/corpus/fuzz_customizer_layout",
        "tests/ui/menus_styles/fuzz_regressions/fuzz_customizer_layout" });
    ASSERT_FALSE(inputs.empty());
    for (const std::string& path : inputs) {
        const std::string data = plat::ReadWholeFile(path).value_or("");
        FuzzCustomizerLayout(testenv::fuzzBytes(data), data.size());
    }
}
