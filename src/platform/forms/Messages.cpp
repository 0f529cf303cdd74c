/*
 * Keeps a process-wide table from window handles to procedures and carries messages to them on the
 * GUI thread. Posting queues a copy of the message and returns at once; sending waits and reads
 * the result back. Both check the handle first, and delivery looks it up once more.
 */
#include "platform/forms/Messages.h"

#include "platform/classes/SysUtils.h"
#include "platform/classes/Thread.h"

#include <QCoreApplication>

#include <map>
#include <memory>
#include <mutex>

namespace plat {

namespace {

struct Window {
    TWndMethod method;
};

std::mutex gWindowsLock;
std::map<HWND, std::shared_ptr<Window>> gWindows;
HWND gNextHandle = 0x1000;

// The lock ends with this call, so a procedure runs unlocked and may itself allocate or free
// windows. The shared pointer keeps the procedure alive even if it frees its own window while
// running.
std::shared_ptr<Window> findWindow(HWND wnd)
{
    std::lock_guard<std::mutex> lock(gWindowsLock);
    auto it = gWindows.find(wnd);
    return it == gWindows.end() ? nullptr : it->second;
}

void dispatch(HWND wnd, TMessage& message)
{
    // Looked up again on delivery: the window may have gone while the message waited.
    if (auto window = findWindow(wnd))
        window->method(message);
}

bool post(HWND wnd, TMessage message)
{
    if (!findWindow(wnd))
        return false;
    if (!QCoreApplication::instance())
        return false;
    // In order with the sender's synchronized calls: its end handler comes after its messages.
    TThread::Queue([wnd, message = std::move(message)]() mutable { dispatch(wnd, message); });
    return true;
}

} // namespace

HWND AllocateHWnd(TWndMethod method)
{
    std::lock_guard<std::mutex> lock(gWindowsLock);
    HWND handle = gNextHandle++;
    gWindows[handle] = std::make_shared<Window>(Window { std::move(method) });
    return handle;
}

void DeallocateHWnd(HWND wnd)
{
    std::lock_guard<std::mutex> lock(gWindowsLock);
    gWindows.erase(wnd);
}

bool IsWindow(HWND wnd)
{
    return findWindow(wnd) != nullptr;
}

bool PostMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return post(wnd, TMessage { msg, wParam, lParam, 0, {} });
}

bool PostMessageText(HWND wnd, UINT msg, WPARAM wParam, std::string text)
{
    return post(wnd, TMessage { msg, wParam, 0, 0, std::move(text) });
}

LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TMessage message { msg, wParam, lParam, 0, {} };
    if (!findWindow(wnd))
        return 0;
    // Capturing by reference works because Synchronize returns only after the call has run. If the
    // window goes in between, Result stays 0.
    TThread::Synchronize([&] { dispatch(wnd, message); });
    return message.Result;
}

UINT RegisterWindowMessage(const std::string& name)
{
    static std::mutex lock;
    static std::map<std::string, UINT> registered;
    std::lock_guard<std::mutex> guard(lock);
    // The size is read before the insertion: the first name gets 0xC000, the second 0xC001. A
    // known name keeps its number.
    auto [it, added]
        = registered.try_emplace(UpperCase(name), 0xC000u + static_cast<UINT>(registered.size()));
    return it->second;
}

} // namespace plat
