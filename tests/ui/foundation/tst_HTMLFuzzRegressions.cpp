// Inputs that once troubled the HTML fuzzers, replayed through the same harnesses: each must
// finish without a fault.
#include "fuzz/HTMLFuzzHarness.h"

#include "CpuTime.h"
#include "QtMessageGuard.h"
#include "TestEnv.h"
#include "TimeFactor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// Beside this file (the build names sources by their full path), one folder for each fuzzer.
std::string RegressionFolder()
{
    if (const char* source = std::getenv("TESSALY_SOURCE_DIR"))
        return std::string(source) + "/tests/ui/foundation/fuzz_regressions";
    return (std::filesystem::path(__FILE__).parent_path() / "fuzz_regressions").string();
}

void Replay(const std::string& folder, void (*harness)(const uint8_t*, size_t))
{
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string bytes = testenv::readFile(entry.path().string());
        SCOPED_TRACE(entry.path().filename().string());
        harness(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++replayed;
    }
    EXPECT_GT(replayed, 0) << "no inputs found under " << folder;
}

} // namespace

TEST(HTMLFuzzRegressions, MarkupInputs)
{
    Replay(RegressionFolder() + "/fuzz_html_markup", FuzzMarkup);
}

TEST(HTMLFuzzRegressions, PictureInputs)
{
    const testenv::ScopedQtMessageAllowance allow("QBuffer::seek: Invalid pos",
        "Qt's BMP reader seeks past the end of a truncated file before it gives up on it");
    const testenv::ScopedQtMessageAllowance budget("exceeds the current allocation limit",
        "a GIF whose logical screen is over the picture budget is refused while it decodes");
    Replay(RegressionFolder() + "/fuzz_html_pictures", FuzzPicture);
}

// The seeds go through the harnesses too, which check what they draw and measure.
TEST(HTMLFuzzRegressions, Seeds)
{
    const std::string corpus = RegressionFolder() + "/../fuzz/corpus/";
    Replay(corpus + "fuzz_html_markup", FuzzMarkup);
    Replay(corpus + "fuzz_html_pictures", FuzzPicture);
}

// Every kept picture input and every metafile the player's fuzzer kept (pens millions of pixels
// wide, dashed arcs of huge ellipses, frames of kilometres, text spread over millions of units), any
// of which once froze a paint or a load for seconds: loaded, sized, drawn twice and drawn as an HTML
// picture at its natural size, each within its bound of CPU time.
TEST(HTMLFuzzRegressions, SlowPicturesDrawWithinABound)
{
    const testenv::ScopedQtMessageAllowance allow("QBuffer::seek: Invalid pos",
        "Qt's BMP reader seeks past the end of a truncated file before it gives up on it");
    const testenv::ScopedQtMessageAllowance budget("exceeds the current allocation limit",
        "a GIF whose logical screen is over the picture budget is refused while it decodes");
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(RegressionFolder() + "/fuzz_html_pictures"))
        inputs.push_back(entry.path());
    for (const auto& entry : std::filesystem::directory_iterator(
             RegressionFolder() + "/../../../platform/gdiplus/fuzz_regressions/fuzz_metafile"))
        inputs.push_back(entry.path());
    EXPECT_GE(inputs.size(), 22u);
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        const std::string bytes = testenv::readFile(input.string());
        ASSERT_FALSE(bytes.empty());
        // A GIF whose screen is the whole budget decodes to it, once for each kind of picture, and
        // is drawn at its full size: most of that is the kernel's first touch of fresh pages.
        const bool wholeBudget = input.filename().string().find("screen_4096") != std::string::npos;
        const double start = testenv::threadCpuSeconds();
        FuzzPicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_LT(testenv::threadCpuSeconds() - start, (wholeBudget ? 2.0 : 0.25) * testenv::timeFactor());
    }
}
