#pragma once
// Office colour-theme detection from the registry (falling back to the colour variant of the
// active visual style), and the process-wide notifier that watches the Office registry key in a
// background thread and sends message 2993 to registered windows when the theme changes.

#include "platform/classes/Component.h"
#include "platform/classes/Thread.h"
#include "platform/forms/Messages.h"
#include "platform/win/Registry.h"
#include "ui/foundation/DizStyleIF.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Sent with wParam = the watched root key, lParam = the watched key's name as zero-terminated
// UTF-16 text that is valid only during the call.
constexpr plat::UINT WM_OFFICETHEMECHANGED = plat::WM_USER + 1969; // 2993

int GetOfficeVersionIndex();
// The integer value "Theme" (or "UI Theme") of an existing key, -1 when the key or value is missing.
int ReadOfficeThemeValue(plat::TRegistry& Reg, const std::string& Key);
int ReadOfficeUIThemeValue(plat::TRegistry& Reg, const std::string& Key);
int GetXPThemeVariant();
TOfficeTheme GetOfficeTheme();

// Window handles as integers.
class THandleList {
public:
    void Add(std::intptr_t Value) { FItems.push_back(Value); }
    void Insert(int Index, std::intptr_t Value);
    void Delete(int Index);
    void DeleteValue(std::intptr_t Value); // the first equal entry, if any
    bool HasValue(std::intptr_t Value) const;
    std::intptr_t GetInteger(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    void SetInteger(int Index, std::intptr_t Value) { FItems.at(static_cast<size_t>(Index)) = Value; }
    int Count() const { return static_cast<int>(FItems.size()); }

private:
    std::vector<std::intptr_t> FItems;
};

class TRegMonitorThread : public plat::TThread {
public:
    TRegMonitorThread(); // suspended
    ~TRegMonitorThread() override;

    // Asks the thread to end and wakes its wait.
    void Stop();

    const std::string& Key() const { return FKey; }
    void SetKey(const std::string& value) { FKey = value; }
    plat::HKEY RootKey() const { return FRootKey; }
    void SetRootKey(plat::HKEY value) { FRootKey = value; }
    bool WatchSub() const { return FWatchSub; }
    void SetWatchSub(bool value) { FWatchSub = value; }
    // A filter of 0 reads as 15 (every kind of change) and is stored so.
    int Filter();
    void SetFilter(int value);
    plat::HWND Wnd() const { return FWnd; }
    void SetWnd(plat::HWND value) { FWnd = value; }
    // Changed on the GUI thread while the thread walks it: every access takes the list's lock.
    void AddWindow(plat::HWND wnd);
    void RemoveWindow(plat::HWND wnd);
    bool HasWindow(plat::HWND wnd);
    // True once the thread has armed its change notification.
    bool Watching() const { return FWatching; }

protected:
    void Execute() override;

private:
    void Signal();
    // Waits until a change or Stop; false when the thread is to end.
    bool WaitForChange();

    std::unique_ptr<plat::TRegistry> FReg;
    std::string FKey;
    plat::HKEY FRootKey = plat::HKEY_CURRENT_USER;
    bool FWatchSub = false;
    int FFilter = 0;
    plat::HWND FWnd = 0;
    THandleList FWinList;
    std::mutex FListLock;
    // The change event.
    std::mutex FEventLock;
    std::condition_variable FEventWake;
    bool FEvent = false;
    std::atomic<bool> FWatching { false };
};

// A hidden window that turns message 2993 into its event.
class TThemeNotifierWindow : public plat::TComponent {
public:
    explicit TThemeNotifierWindow(plat::TComponent* AOwner);
    ~TThemeNotifierWindow() override;
    plat::HWND Handle() const { return FHandle; }
    std::function<void(plat::TObject*)> OnOfficeThemeChange;

private:
    void WndProc(plat::TMessage& message);
    plat::HWND FHandle = 0;
};

class TThemeNotifier : public plat::TComponent {
public:
    explicit TThemeNotifier(plat::TComponent* AOwner);
    ~TThemeNotifier() override;

    void RegisterWindow(plat::HWND Hwnd);
    void UnRegisterWindow(plat::HWND Hwnd);
    std::function<void(plat::TObject*)> OnOfficeThemeChange;

    TRegMonitorThread* RegMonitorThread = nullptr; // frees itself once stopped

private:
    TThemeNotifierWindow* FNotifier = nullptr; // owned as a component
    // Lets the thread's end (on the GUI thread) forget it here, unless this notifier went first.
    std::shared_ptr<TThemeNotifier*> FSelf;
};

// The process-wide notifier, made on the first call: owned by the main form when that has a
// window, else by AOwner (which must be a windowed control).
TThemeNotifier* GetThemeNotifier(plat::TComponent* AOwner);
