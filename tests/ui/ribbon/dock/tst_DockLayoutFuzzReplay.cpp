#include "DockLayoutFuzz.h"
#include "FuzzInputs.h"

#include "platform/classes/AtomicFile.h"

#include <gtest/gtest.h>

// The seed corpus and every input that once crashed the fuzzer go through the harness again.
TEST(DockLayoutFuzzReplay, SeedsAndRegressions)
{
    const auto inputs = testenv::fuzzInputs(
        { "tests/ui/ribbon/fuzz/corpus/fuzz_dock_layout", "tests/ui/ribbon/fuzz/corpus/fuzz_dock_panels",
            "tests/ui/ribbon/fuzz_regressions/fuzz_dock_layout" });
    ASSERT_FALSE(inputs.empty());
    for (const std::string& path : inputs) {
        const std::string data = plat::ReadWholeFile(path).value_or("");
        FuzzDockLayout(testenv::fuzzBytes(data), data.size());
    }
}
