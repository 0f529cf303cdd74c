/*
 * Sits in Qt's message handler chain and judges warnings and critical messages. OnQtMessage first
 * passes a message to the handler that was there before, then asks IsAllowedQtMessage, which
 * searches the fixed table and then the fragments of living ScopedQtMessageAllowance objects. What
 * neither allows fails the running test, or is counted in gStray when no test runs. The fragments
 * are shared between threads under gScopedLock.
 */
#include "QtMessageGuard.h"

#include <QString>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace testenv {

namespace {

const AllowedQtMessage kAllowedQtMessages[] = {
    { "XDG_RUNTIME_DIR not set",
        "the headless test machine has no login session; Qt falls back to a private folder in /tmp" },
    { "This plugin does not support raise()",
        "the offscreen platform the tests run on has no window stacking; a desktop raises the window" },
    { "This plugin does not support propagateSizeHints()",
        "the offscreen platform has no window manager to tell a dialog's size limits; a desktop has one" },
    { "This plugin does not support setting window opacity",
        "the offscreen platform has no translucent windows; the fade is still asked for as on a desktop" },
    { "This plugin does not support grabbing the keyboard",
        "the offscreen platform has no keyboard grab; an open pop-up menu grabs it on a desktop" },
    { "This plugin does not support grabbing the mouse",
        "the offscreen platform has no pointer grab, yet the program routes the pointer to the grabbing "
        "widget itself, which is what a capture needs" },
    { "This plugin does not support setting window masks",
        "the offscreen platform shapes no windows; a styled menu's shape is still set as on a desktop" },
};

// Allowances of running tests; messages may come from any thread.
std::mutex gScopedLock;
// May hold the same fragment several times, one entry for each living allowance.
std::vector<std::string> gScoped;

QtMessageHandler gPrevious = nullptr;
// Atomic because Qt calls the handler on the thread that sent the message.
std::atomic<int> gStray { 0 };

const char* KindName(QtMsgType type)
{
    return type == QtCriticalMsg ? "critical" : "warning";
}

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (gPrevious)
        gPrevious(type, context, message);
    if (type != QtWarningMsg && type != QtCriticalMsg)
        return;
    const std::string text = message.toStdString();
    if (IsAllowedQtMessage(text))
        return;
    // A gtest failure needs a running test to belong to; outside one, the count lets the caller of
    // StrayQtWarnings notice the message.
    if (testing::UnitTest::GetInstance()->current_test_info()) {
        ADD_FAILURE() << "unexpected Qt " << KindName(type) << ": " << text;
    } else {
        ++gStray;
        std::fprintf(stderr, "unexpected Qt %s outside a test: %s\n", KindName(type), text.c_str());
    }
}

} // namespace

void InstallQtMessageGuard()
{
    gPrevious = qInstallMessageHandler(OnQtMessage);
}

int StrayQtWarnings()
{
    return gStray;
}

// Matches by substring and case-sensitively, so a fragment can leave out the varying parts of a
// message, and an empty one would match everything.
bool IsAllowedQtMessage(const std::string& text)
{
    for (const AllowedQtMessage& allowed : kAllowedQtMessages)
        if (text.find(allowed.fragment) != std::string::npos)
            return true;
    const std::lock_guard<std::mutex> lock(gScopedLock);
    for (const std::string& fragment : gScoped)
        if (text.find(fragment) != std::string::npos)
            return true;
    return false;
}

ScopedQtMessageAllowance::ScopedQtMessageAllowance(std::string Fragment, std::string Reason)
    : FFragment(std::move(Fragment))
{
    (void)Reason; // for the reader: every allowance says why
    const std::lock_guard<std::mutex> lock(gScopedLock);
    gScoped.push_back(FFragment);
}

ScopedQtMessageAllowance::~ScopedQtMessageAllowance()
{
    const std::lock_guard<std::mutex> lock(gScopedLock);
    // Erases one entry only: of two nested allowances for the same fragment, the end of the inner
    // one leaves the other's entry in place.
    const auto it = std::find(gScoped.begin(), gScoped.end(), FFragment);
    if (it != gScoped.end())
        gScoped.erase(it);
}

} // namespace testenv
