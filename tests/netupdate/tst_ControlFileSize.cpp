// Control files as large as the component takes (4 MiB): read once, and in processor time that
// grows with the file's length, whether it holds many sections, many file entries or one long
// section. The check's steps that look values up (version decision, entries, actions) cost no more
// than their own values. On the window's thread the reading and the look for a control file's
// sections leave that thread free.

#include "platform/classes/Thread.h"

#include "NuTestSupport.h"
#include "TimeFactor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>

using namespace nutest;

namespace {

constexpr size_t kCap = size_t(4) << 20;

// The processor time the process has used so far: unlike the time on the clock, a busy machine does
// not stretch it.
std::chrono::nanoseconds ProcessorTime()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The processor time of the calling thread alone.
std::chrono::nanoseconds ThreadProcessorTime()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Pads text with filler sections up to just under the cap; the decisive sections follow them.
std::string ManySections(const std::string& tail)
{
    std::string text;
    for (int n = 0; text.size() + tail.size() + 64 < kCap; ++n)
        text += "[pad" + std::to_string(n) + "]\nkey=value " + std::to_string(n) + "\n";
    return text + tail;
}

// As many file entries as the component takes, each padded so that they fill the cap.
std::string ManyEntries(const std::string& head, const std::string& folder)
{
    std::string text = head + "[files]\ncount=" + std::to_string(TNetUpdate::kMaxFileEntries) + "\n";
    const size_t each = (kCap - text.size() - 4096) / TNetUpdate::kMaxFileEntries;
    for (int n = 1; n <= TNetUpdate::kMaxFileEntries; ++n) {
        std::string entry = "[file" + std::to_string(n) + "]\nurl=" + folder + "/f" + std::to_string(n)
            + ".txt\ntargetdir=" + folder + "\nnewversion=2.0\ndescr=File " + std::to_string(n) + "\n";
        entry += "note=" + std::string(each > entry.size() + 6 ? each - entry.size() - 6 : 1, 'n') + "\n";
        text += entry;
    }
    return text;
}

// One section of short keys filling the cap, the values read last among them.
std::string OneLongSection(const std::string& values)
{
    std::string text = "[update]\n";
    for (int n = 0; text.size() + values.size() + 64 < kCap; ++n)
        text += "k" + std::to_string(n) + "=v\n";
    return text + values;
}

TEST(ControlFileSize, AFileAtTheCapIsReadInTimeLinearInItsLength)
{
    struct Case {
        const char* name;
        std::string text;
        int entries;
    };
    UpdateWorld world;
    const std::string folder = world.home() + "/target";
    const std::string decisive = "[update]\nunconditional=1\ndescr=Large\n[action]\nmsg=\n";
    const std::vector<Case> cases = {
        { "many sections", ManySections(decisive), 0 },
        { "many file entries", ManyEntries(decisive, folder), TNetUpdate::kMaxFileEntries },
        { "one long section", OneLongSection("unconditional=1\ndescr=Large\n"), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LE(c.text.size(), kCap);
        ASSERT_GT(c.text.size(), kCap - 64 * 1024);
        RecordingUpdate& update = world.update();
        update.ClearReports();
        world.writeControl(c.text);
        const auto start = std::chrono::steady_clock::now();
        const auto processorStart = ProcessorTime();
        ASSERT_EQ(update.GetControlFile(), 0);
        EXPECT_EQ(update.DoVersionCheck(), 8);
        EXPECT_EQ(update.HandleActions(), 0);
        EXPECT_EQ(update.GetFileDetails(), c.entries);
        const auto took = std::chrono::steady_clock::now() - start;
        const auto used = ProcessorTime() - processorStart;
        EXPECT_EQ(update.FUpdateDescription, "Large");
        if (c.entries > 0) {
            EXPECT_EQ(
                update.FFileList.Items(c.entries - 1).Description(), "File " + std::to_string(c.entries));
        }
        EXPECT_LT(used, std::chrono::seconds(1) * testenv::timeFactor());
        EXPECT_LT(took, std::chrono::seconds(10) * testenv::timeFactor());
        update.StopConnection();
    }
}

// The check asked on the window's thread (where the tests run, as the wizard asks it): of the work
// on a file of 100,000 sections, listing them included, the window's thread does next to nothing
// (with the listing on it, it took a third to a quarter of the whole here; off it, a thirtieth).
TEST(ControlFileSize, TheWindowsThreadSpendsNextToNothingOnAFileAtTheCap)
{
    ASSERT_TRUE(plat::IsMainThread());
    UpdateWorld world;
    const std::vector<std::string> texts = {
        ManySections("[update]\nunconditional=1\n"),
        // Not a control file: every section is listed before the answer.
        ManySections("[other]\nkey=1\n"),
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "a control file" : "no control file");
        RecordingUpdate& update = world.update();
        world.writeControl(texts[i]);
        const auto processorStart = ProcessorTime();
        const auto windowStart = ThreadProcessorTime();
        EXPECT_EQ(update.GetControlFile(), i == 0 ? 0 : 4);
        const auto window = ThreadProcessorTime() - windowStart;
        const auto all = ProcessorTime() - processorStart;
        // The work was done (on a worker) ...
        EXPECT_GT(all, 10 * window);
        // ... and the window's thread spent less than a tenth of a second of it.
        EXPECT_LT(window, std::chrono::milliseconds(100) * testenv::timeFactor())
            << std::chrono::duration_cast<std::chrono::milliseconds>(window).count() << " ms of "
            << std::chrono::duration_cast<std::chrono::milliseconds>(all).count() << " ms";
        update.StopConnection();
    }
}

} // namespace
