// Replays the RTF reader's seed corpus and every input that once failed it.

#include "platform/classes/Utf8.h"
#include "platform/rtf/RtfReader.h"

#include "FuzzInputs.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

namespace {

// Feeds each collected file whole to ReadRtf and requires valid UTF-8 in every run it returns; a
// crash or hang there fails the test as well.
TEST(RtfFuzzRegressions, EveryInputEndsWithValidText)
{
    const auto inputs = testenv::fuzzInputs({ "tests/platform/rtf/fuzz/corpus/fuzz_rtf_reader",
        "tests/platform/rtf/fuzz_regressions/fuzz_rtf_reader" });
    // An empty list would let the loop pass without reading anything.
    ASSERT_FALSE(inputs.empty());
    for (const auto& path : inputs) {
        SCOPED_TRACE(path);
        const plat::TRtfDocument doc = plat::ReadRtf(testenv::readFile(path));
        for (const auto& paragraph : doc.Paragraphs)
            for (const auto& run : paragraph.Runs)
                EXPECT_TRUE(plat::IsValidUtf8(run.Text));
    }
}

} // namespace
