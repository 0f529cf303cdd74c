// Replays every input that once crashed the control-file fuzz target (tests/netupdate/fuzz_regressions,
// each named after its fault), and the harness over a few written control files.

#include "NuFuzzHarness.h"

#include "TestEnv.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Feeds stored inputs and a built-in control file to the fuzz entry points inside an ordinary test
// run. Inputs lists the files of a folder under tests/netupdate, and each test hands their raw
// bytes to FuzzControlFile, through RunHarness, or to FuzzUrlRoutines. Nothing is compared with an
// expected result, so an input passes by returning without a crash or a recorded failure.
std::vector<std::string> Inputs(const std::string& under)
{
    std::vector<std::string> out;
    const char* source = std::getenv("TESSALY_SOURCE_DIR");
    const std::string folder = std::string(source ? source : ".") + "/tests/netupdate/" + under;
    // A folder that does not exist gives an empty list; directory_iterator would throw on it.
    if (std::filesystem::is_directory(folder))
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.is_regular_file() && e.path().filename() != "README.md")
                out.push_back(e.path().string());
    return out;
}

void RunHarness(const std::string& bytes)
{
    FuzzControlFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(FuzzRegressions, CrashingInputsNowEndCleanly)
{
    for (const auto& path : Inputs("fuzz_regressions")) {
        SCOPED_TRACE(path);
        RunHarness(testenv::readFile(path));
    }
}

TEST(FuzzRegressions, SeedsRunThroughTheHarness)
{
    const auto seeds = Inputs("fuzz/corpus/fuzz_netupdate_control");
    // Without this check a wrong source folder would leave the loop with nothing to run and the
    // test would pass.
    EXPECT_FALSE(seeds.empty());
    for (const auto& path : seeds) {
        SCOPED_TRACE(path);
        RunHarness(testenv::readFile(path));
    }
}

TEST(FuzzRegressions, UrlSeedsRunThroughTheHarness)
{
    const auto seeds = Inputs("fuzz/corpus/fuzz_netupdate_urls");
    EXPECT_FALSE(seeds.empty());
    for (const auto& path : seeds) {
        SCOPED_TRACE(path);
        const std::string bytes = testenv::readFile(path);
        FuzzUrlRoutines(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
}

TEST(FuzzRegressions, HarnessReadsWrittenControlFiles)
{
    const std::string control = "[update]\nsignature=NetUpdate\nunconditional=1\nlocalversion={TMP}\\abc\n"
                                "newchecksum=293\ndate=02/03/2026\ntime=10:00\n[application]\nappupdate=1\n"
                                "appname={APP}\\t\n[files]\ncount=2\n[file1]\nurl=a\nlocalversion=/x/abc\n"
                                "newversion=1,2\n[file2]\nurl=b\ndate=01/01/2030\nlocalversion=abc\n"
                                "[whatsnew]\nfile=/somewhere/whatsnew.txt\n";
    // The first byte goes ahead of the text. 0x2B and 0x54 share no bit and together make 0x7F, so
    // each of the low seven bits is tried both set and clear.
    for (const int switches : { 0x00, 0x2B, 0x54, 0x7F }) {
        RunHarness(std::string(1, static_cast<char>(switches)) + control);
        // Prefixes of 1, 30, 59 and so on characters end the text in the middle of sections, keys
        // and values.
        for (size_t cut = 1; cut < control.size(); cut += 29)
            RunHarness(std::string(1, static_cast<char>(switches)) + control.substr(0, cut));
    }
}

} // namespace
