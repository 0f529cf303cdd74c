#include "FuzzInputs.h"
#include "StyleFileFuzz.h"

#include "platform/classes/AtomicFile.h"

#include <gtest/gtest.h>

// The seed corpus and every input that once crashed the fuzzer go through the harness again.
TEST(StyleFileFuzzReplay, SeedsAndRegressions)
{
    const auto inputs = testenv::fuzzInputs({ "tests/ui/menus_styles/fuzz/corpus/fuzz_style_file",
        "tests/ui/menus_styles/fuzz_regressions/fuzz_style_file" });
    ASSERT_FALSE(inputs.empty());
    for (const std::string& path : inputs) {
        const std::string data = plat::ReadWholeFile(path).value_or("");
        FuzzStyleFile(testenv::fuzzBytes(data), data.size());
    }
}
