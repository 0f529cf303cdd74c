#include "components/device/QxTools.h"

#include "platform/classes/Thread.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Timer.h"
#include "platform/win/FileUtils.h"
#include "platform/win/ProcessInfo.h"

#include "CpuTime.h"
#include "TestEnv.h"
#include "TimeFactor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace plat;
using Clock = std::chrono::steady_clock;

namespace {

TEST(QxTools, SetCheckedSilentlyRunsNoHandlerAndKeepsIt)
{
    struct Case {
        bool from, to;
    };
    for (const Case c :
        { Case { false, true }, Case { true, false }, Case { true, true }, Case { false, false } }) {
        TCheckBox box(nullptr);
        box.SetChecked(c.from);
        int clicks = 0;
        box.OnClick = [&](TObject*) { ++clicks; };
        SetCheckedSilently(&box, c.to);
        EXPECT_EQ(box.Checked(), c.to);
        EXPECT_EQ(clicks, 0);
        box.SetChecked(!c.to); // the handler is back in place
        EXPECT_EQ(clicks, 1);
    }
    SetCheckedSilently(nullptr, true); // no box: nothing to do
}

TEST(QxTools, SetCheckedSilentlyOnABoxWithoutHandler)
{
    TCheckBox box(nullptr);
    SetCheckedSilently(&box, true);
    EXPECT_TRUE(box.Checked());
    EXPECT_FALSE(box.OnClick);
}

TEST(QxTools, DelayZeroHandlesWhatIsPendingOnceAndReturns)
{
    int handled = 0;
    const HWND wnd = AllocateHWnd([&](TMessage&) { ++handled; });
    PostMessage(wnd, WM_USER + 1, 0, 0);
    PostMessage(wnd, WM_USER + 1, 0, 0);
    const auto start = Clock::now();
    DelayWithMessages(0);
    EXPECT_EQ(handled, 2);
    DelayWithMessages(-5); // a negative wait is no wait
    // A hang guard: a negative wait taken as a large one would wait for days.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2) * testenv::timeFactor());
    DeallocateHWnd(wnd);
}

TEST(QxTools, DelayKeepsTheMessageLoopRunningWithoutSpinning)
{
    // Timers, posted messages from a worker and blocking synchronized calls all get through.
    TTimer timer(nullptr);
    int ticks = 0;
    timer.SetInterval(10);
    timer.SetOnTimer([&](TObject*) { ++ticks; });
    int posted = 0;
    const HWND wnd = AllocateHWnd([&](TMessage&) { ++posted; });
    std::atomic<bool> synchronized { false };
    std::thread worker([&] {
        PostMessage(wnd, WM_USER + 2, 0, 0);
        TThread::Synchronize([&] { synchronized = true; });
    });

    // Long enough for a timer tick also where every pass is many times slower; how many ticks a
    // loaded machine gives is not asked.
    const int delay = static_cast<int>(300 * std::max(1.0, testenv::timeFactor()));
    // Processor time of the calling thread only: the worker and a sanitizer's own threads don't count.
    const auto cpuBefore = testenv::threadCpuTime();
    const auto start = Clock::now();
    DelayWithMessages(delay);
    const auto wall = Clock::now() - start;
    const double cpu = std::chrono::duration<double>(testenv::threadCpuTime() - cpuBefore).count();
    worker.join();
    DeallocateHWnd(wnd);

    EXPECT_GE(wall, std::chrono::milliseconds(delay - 1)); // counted in whole ticks of the tick count
    EXPECT_GE(ticks, 1) << "the timer got through";
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(synchronized);
    // Sleeping between passes: far less processor time than wall time (a busy wait uses all of it;
    // a sanitizer's own threads and overhead use some).
    const double share = std::min(0.5 * testenv::timeFactor(), 0.9);
    EXPECT_LT(cpu, share * std::chrono::duration<double>(wall).count()) << "cpu " << cpu;
}

TEST(QxTools, ShowAppMessageBoxPassesFlagsAndAnswersTheButton)
{
    struct Seen {
        std::string text, caption;
        int flags;
    } seen {};
    auto old = SetMessageBoxHandler([&](const std::string& text, const std::string& caption, int flags) {
        seen = { text, caption, flags };
        return flags == 36 ? IDYES : IDOK;
    });
    EXPECT_EQ(ShowAppMessageBox("Program the bootloader?", "Firmware", 36), 6);
    EXPECT_EQ(seen.text, "Program the bootloader?");
    EXPECT_EQ(seen.caption, "Firmware");
    EXPECT_EQ(seen.flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(ShowAppMessageBox("Failed", "Error", 16), IDOK);
    EXPECT_EQ(seen.flags, MB_OK | MB_ICONERROR);
    EXPECT_EQ(ShowAppMessageBox("Done", "Info", 64), IDOK);
    EXPECT_EQ(seen.flags, MB_OK | MB_ICONINFORMATION);
    SetMessageBoxHandler(old);
}

TEST(QxTools, ShortPathOfExistingAndMissingPaths)
{
    testenv::TempDir dir;
    const std::string file = dir.file("avrdude.conf");
    testenv::writeFile(file, "x");
    EXPECT_EQ(GetShortPathOf(file), file);
    EXPECT_EQ(GetShortPathOf(dir.path()), dir.path());
    EXPECT_EQ(GetShortPathOf(dir.file("missing.hex")), "error");
    EXPECT_EQ(GetShortPathOf(""), "error");
}

TEST(QxTools, VersionTexts)
{
    EXPECT_EQ(GetAppVersionText(true), "1.0.0 build 1");
    EXPECT_EQ(GetAppVersionText(false), "1.0.0.1");
    EXPECT_EQ(GetFileVersionText(ApplicationExeName(), true), "1.0.0 build 1");

    testenv::TempDir dir;
    // A file whose version record says 2.3.4.5.
    std::string data(256, '\0');
    const uint32_t words[] = { kFixedVersionSignature, kFixedVersionStrucVersion, 0x00020003, 0x00040005 };
    for (size_t w = 0; w < 4; ++w)
        for (size_t b = 0; b < 4; ++b)
            data[64 + w * 4 + b] = static_cast<char>(words[w] >> (8 * b));
    testenv::writeFile(dir.file("other.exe"), data);
    EXPECT_EQ(GetFileVersionText(dir.file("other.exe"), false), "2.3.4.5");
    EXPECT_EQ(GetFileVersionText(dir.file("other.exe"), true), "2.3.4 build 5");
    testenv::writeFile(dir.file("plain.txt"), "no version information");
    EXPECT_EQ(GetFileVersionText(dir.file("plain.txt"), true), "");
    EXPECT_EQ(GetFileVersionText(dir.file("missing"), true), "");
}

TEST(QxTools, TempFolderIsPrivateToTheProgram)
{
    testenv::TempDir dir;
    testenv::ScopedEnv tmp("TMPDIR", dir.path());
    const std::string folder = GetTempFolder();
    EXPECT_EQ(folder, dir.path() + "/tst_QxTools-" + std::to_string(getuid()) + "/");
    struct stat st { };
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, getuid());
}

} // namespace
