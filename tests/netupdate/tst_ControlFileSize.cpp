// Control files as large as the component takes (4 MiB): read once, and in processor time that
// grows with the file's length, whether it holds many sections, many file entries or one long
// section: a quarter of the file takes about a quarter of the time. The check's steps that look
// values up (version decision, entries, actions) cost no more than their own values. On the
// window's thread the reading and the look for a control file's sections leave that thread free.

#include "platform/classes/Thread.h"

#include "CpuTime.h"
#include "NuTestSupport.h"
#include "TimeFactor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace nutest;

namespace {

constexpr size_t kCap = size_t(4) << 20;

// Pads text with filler sections up to just under size; the decisive sections follow them.
std::string ManySections(size_t size, const std::string& tail)
{
    std::string text;
    for (int n = 0; text.size() + tail.size() + 64 < size; ++n)
        text += "[pad" + std::to_string(n) + "]\nkey=value " + std::to_string(n) + "\n";
    return text + tail;
}

// count file entries, each padded so that they fill size.
std::string ManyEntries(size_t size, int count, const std::string& head, const std::string& folder)
{
    std::string text = head + "[files]\ncount=" + std::to_string(count) + "\n";
    const size_t each = (size - text.size() - 4096) / count;
    for (int n = 1; n <= count; ++n) {
        std::string entry = "[file" + std::to_string(n) + "]\nurl=" + folder + "/f" + std::to_string(n)
            + ".txt\ntargetdir=" + folder + "\nnewversion=2.0\ndescr=File " + std::to_string(n) + "\n";
        entry += "note=" + std::string(each > entry.size() + 6 ? each - entry.size() - 6 : 1, 'n') + "\n";
        text += entry;
    }
    return text;
}

// One section of short keys filling size, the values read last among them.
std::string OneLongSection(size_t size, const std::string& values)
{
    std::string text = "[update]\n";
    for (int n = 0; text.size() + values.size() + 64 < size; ++n)
        text += "k" + std::to_string(n) + "=v\n";
    return text + values;
}

// Read at a sixteenth and a quarter of the cap, the time grows with the length; the file at the cap
// itself is read whole. At a quarter and the whole cap, linear reading grew about 8 times on a
// virtual machine, too near the bound, where quadratic work grows 16 times.
TEST(ControlFileSize, AFileUpToTheCapIsReadInTimeLinearInItsLength)
{
    struct Case {
        const char* name;
        std::string (*text)(size_t size, const std::string& folder);
        int entries; // at the cap
    };
    UpdateWorld world;
    const std::string folder = world.home() + "/target";
    static const std::string decisive = "[update]\nunconditional=1\ndescr=Large\n[action]\nmsg=\n";
    const std::vector<Case> cases = {
        { "many sections", [](size_t size, const std::string&) { return ManySections(size, decisive); }, 0 },
        { "many file entries",
            [](size_t size, const std::string& target) {
                return ManyEntries(
                    size, static_cast<int>(TNetUpdate::kMaxFileEntries * size / kCap), decisive, target);
            },
            TNetUpdate::kMaxFileEntries },
        { "one long section",
            [](size_t size, const std::string&) {
                return OneLongSection(size, "unconditional=1\ndescr=Large\n");
            },
            0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files of a sixteenth (1), a quarter (4) and the whole (16) of the cap.
        for (const int sixteenths : { 1, 4, 16 }) {
            const std::string text = c.text(kCap / 16 * sixteenths, folder);
            ASSERT_LE(text.size(), kCap);
            ASSERT_GT(text.size(), kCap / 16 * sixteenths - 64 * 1024);
            world.writeControl(text, "update" + std::to_string(sixteenths) + ".ini");
        }
        RecordingUpdate& update = world.update();
        const auto read = [&](int sixteenths) {
            const int entries = c.entries / 16 * sixteenths;
            update.ClearReports();
            update.URL = world.source("update" + std::to_string(sixteenths) + ".ini");
            ASSERT_EQ(update.GetControlFile(), 0);
            EXPECT_EQ(update.DoVersionCheck(), 8);
            EXPECT_EQ(update.HandleActions(), 0);
            EXPECT_EQ(update.GetFileDetails(), entries);
            EXPECT_EQ(update.FUpdateDescription, "Large");
            if (entries > 0) {
                EXPECT_EQ(
                    update.FFileList.Items(entries - 1).Description(), "File " + std::to_string(entries));
            }
            update.StopConnection();
        };
        read(16);
        const testenv::CpuGrowth growth = testenv::cpuGrowth(read, 3, testenv::CpuClock::Process);
        RecordProperty(std::string("cpu_growth, ") + c.name, growth.text());
        EXPECT_LT(growth.ratio(), testenv::kLinearGrowthBound) << growth.text();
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
        ManySections(kCap, "[update]\nunconditional=1\n"),
        // Not a control file: every section is listed before the answer.
        ManySections(kCap, "[other]\nkey=1\n"),
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "a control file" : "no control file");
        RecordingUpdate& update = world.update();
        world.writeControl(texts[i]);
        const auto processorStart = testenv::processCpuTime();
        const auto windowStart = testenv::threadCpuTime();
        EXPECT_EQ(update.GetControlFile(), i == 0 ? 0 : 4);
        const auto window = testenv::threadCpuTime() - windowStart;
        const auto all = testenv::processCpuTime() - processorStart;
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
