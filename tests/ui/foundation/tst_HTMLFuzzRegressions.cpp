// Inputs that once troubled the HTML fuzzers, replayed through the same harnesses: each must
// finish without a fault.
#include "fuzz/HTMLFuzzHarness.h"

#include "QtMessageGuard.h"
#include "TestEnv.h"
#include "ThreadCpuTime.h"
#include "TimeFactor.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Beside this file (the build names sources by their full path).
std::string RegressionFolder()
{
    if (const char* source = std::getenv("TESSALY_SOURCE_DIR"))
        return std::string(source) + "/tests/ui/foundation/fuzz_regressions";
    return (std::filesystem::path(__FILE__).parent_path() / "fuzz_regressions").string();
}

void Replay(const std::string& prefix, void (*harness)(const uint8_t*, size_t),
    const std::string& folder = RegressionFolder())
{
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(prefix, 0) != 0)
            continue;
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
    Replay("markup_", FuzzMarkup);
}

TEST(HTMLFuzzRegressions, PictureInputs)
{
    const testenv::ScopedQtMessageAllowance allow("QBuffer::seek: Invalid pos",
        "Qt's BMP reader seeks past the end of a truncated file before it gives up on it");
    const testenv::ScopedQtMessageAllowance budget("exceeds the current allocation limit",
        "a GIF whose logical screen is over the picture budget is refused while it decodes");
    Replay("picture_", FuzzPicture);
}

// The seeds go through the harnesses too, which check what they draw and measure.
TEST(HTMLFuzzRegressions, Seeds)
{
    const std::string corpus = RegressionFolder() + "/../fuzz/corpus/";
    Replay("", FuzzMarkup, corpus + "fuzz_html_markup");
    Replay("", FuzzPicture, corpus + "fuzz_html_pictures");
}

// Metafile pictures that once froze every paint for seconds or minutes: loaded, sized, drawn
// twice and drawn as an HTML picture, each now finishes within its bound of CPU time.
TEST(HTMLFuzzRegressions, SlowPicturesDrawWithinABound)
{
    const char* const names[] = {
        "picture_emf_wide_solid_miter_pen.emf", // a pen millions of pixels wide
        "picture_emf_huge_arc_in_path_clipped.emf", // an arc millions of pixels tall in a path
        // A picture 38 pixels wide and 438,000 tall, an ellipse filled down it; and a header and an
        // end record framing 145 m and an inverted 3.9 km: each size query and load once decoded
        // them into a raster copy of 16.7 million pixels.
        "picture_emf_tall_thin_ellipse.emf",
        "picture_emf_header_only_frame_145m_tall.emf",
        "picture_emf_header_only_inverted_frame_3900m_wide.emf",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string bytes = testenv::readFile(RegressionFolder() + "/" + name);
        ASSERT_FALSE(bytes.empty());
        const double start = testenv::threadCpuSeconds();
        FuzzPicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_LT(testenv::threadCpuSeconds() - start, 0.25 * testenv::timeFactor());
    }
}
