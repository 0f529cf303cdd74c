/*
 * Wraps platform calls for check boxes, waiting, message boxes, paths and version texts. The
 * functions do not call one another; the two version functions share one formatter, so their texts
 * keep the same shape.
 */
#include "components/device/QxTools.h"

#include "platform/classes/ScopedRestore.h"
#include "platform/classes/Thread.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/win/FileUtils.h"
#include "platform/win/ProcessInfo.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

using namespace plat;

namespace {

// Longest sleep between two passes of the message loop.
constexpr uint32_t kDelayStepMs = 1;

std::string versionText(const TFileVersion& v, bool withBuild)
{
    return std::to_string(v.Major()) + "." + std::to_string(v.Minor()) + "." + std::to_string(v.Release())
        + (withBuild ? " build " : ".") + std::to_string(v.Build());
}

} // namespace

void SetCheckedSilently(TCheckBox* Box, bool Checked)
{
    if (!Box)
        return;
    // Put back even if setting the state raises.
    const TScopedRestore<TNotifyEvent> silent(Box->OnClick, nullptr);
    Box->SetChecked(Checked);
}

void DelayWithMessages(int Milliseconds)
{
    // A steady clock, not the millisecond tick: a tick count can pass its mark up to a millisecond early.
    using Clock = std::chrono::steady_clock;
    // A negative time counts as 0, which still gives one pass of the message loop.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(std::max(Milliseconds, 0));
    for (;;) {
        // Handlers run inside this call, so the caller's state may have changed by the time the
        // wait returns, and a slow handler lengthens the wait.
        ProcessMessages();
        const Clock::time_point now = Clock::now();
        if (now >= end)
            return;
        // Rounded up, so 0.3 ms left gives a sleep of 1 ms; rounding down would give 0 and a busy
        // loop near the end.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now).count();
        Sleep(std::min(kDelayStepMs, static_cast<uint32_t>(left)));
    }
}

int ShowAppMessageBox(const std::string& Text, const std::string& Caption, int Flags)
{
    return MessageBox(Text, Caption, Flags);
}

std::string GetShortPathOf(const std::string& Path)
{
    return GetShortPathName(Path).value_or("error");
}

std::string GetAppVersionText(bool WithBuild)
{
    return versionText(ApplicationFileVersion(), WithBuild);
}

std::string GetFileVersionText(const std::string& FileName, bool WithBuild)
{
    const auto v = GetFileVersion(FileName);
    return v ? versionText(*v, WithBuild) : std::string();
}

std::string GetTempFolder(std::string* why)
{
    return GetTempPath(why);
}
