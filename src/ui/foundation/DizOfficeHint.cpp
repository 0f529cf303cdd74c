/*
 * Works out the Office colour theme from the registry, newest version first, and tells windows
 * when it changes. GetThemeNotifier makes one TThemeNotifier, which creates a hidden window and a
 * TRegMonitorThread for the newest Office found. A registry watch on the GUI thread signals the
 * monitor thread, which sends WM_OFFICETHEMECHANGED to the hidden window, where it becomes an
 * event, and to the registered windows. The thread's settings must be in place before Start.
 * FEventLock guards the event and FListLock the window list.
 */
#include "ui/foundation/DizOfficeHint.h"

#include "platform/forms/Application.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/win/RegistryWatch.h"
#include "ui/foundation/DizTBXPVS.h"
#include "ui/foundation/RuntimeLibraries.h"

#include <algorithm>

using namespace plat;

namespace {

// Runs parallel to kThemeKeys: the same position means the same Office version in both, so an
// entry added to one needs its partner in the other.
const char* const kPresenceKeys[] = {
    "Software\\Microsoft\\Office\\12.0\\Common\\General",
    "Software\\Microsoft\\Office\\14.0\\Common\\General",
    "Software\\Microsoft\\Office\\15.0\\Common\\General",
    "Software\\Microsoft\\Office\\16.0\\Common\\General",
};
const char* const kThemeKeys[] = {
    "Software\\Microsoft\\Office\\12.0\\Common",
    "Software\\Microsoft\\Office\\14.0\\Common",
    "Software\\Microsoft\\Office\\15.0\\Common",
    "Software\\Microsoft\\Office\\16.0\\Common",
};

// Answers -1 for a missing key, a key that cannot be opened, a missing value and a value that is
// not an integer. A stored -1 cannot be told from these.
int ReadValue(TRegistry& reg, const std::string& key, const std::string& name)
{
    if (!reg.KeyExists(key))
        return -1;
    if (!reg.OpenKeyReadOnly(key))
        return -1;
    int value = -1;
    if (reg.ValueExists(name) && reg.GetDataType(name) == TRegDataType::rdInteger)
        value = reg.ReadInteger(name);
    reg.CloseKey();
    return value;
}

// Not an owning pointer: the notifier belongs to its owner component, and its destructor clears
// this.
TThemeNotifier* gThemeNotifier = nullptr;

} // namespace

// Answers 4 for 16.0 down to 1 for 12.0, and 0 when none of the keys exists. Counting down makes
// the newest version win when several are installed; the result less 1 is the index into the key
// tables.
int GetOfficeVersionIndex()
{
    TRegistry reg;
    for (int index = 4; index >= 1; --index)
        if (reg.KeyExists(kPresenceKeys[index - 1]))
            return index;
    return 0;
}

int ReadOfficeThemeValue(TRegistry& Reg, const std::string& Key)
{
    return ReadValue(Reg, Key, "Theme");
}

int ReadOfficeUIThemeValue(TRegistry& Reg, const std::string& Key)
{
    return ReadValue(Reg, Key, "UI Theme");
}

// Answers 1 for NormalColor, 2 for HomeStead, 3 for Metallic, and 0 when no visual style is active
// or its colour name is another one. GetOfficeTheme uses the number as a table index.
int GetXPThemeVariant()
{
    if (!IsWinXPOrNewer())
        return 0;
    TRuntimeLibraries& libraries = RuntimeLibraries();
    const HMODULE library = libraries.LoadLibrary("uxtheme.dll");
    if (!library)
        return 0;
    int variant = 0;
    auto isActive = reinterpret_cast<IsThemeActiveFunc>(libraries.GetProcAddress(library, "IsThemeActive"));
    if (isActive && isActive() && IsComCtl6OrNewer()) {
        auto name = reinterpret_cast<GetCurrentThemeNameFunc>(
            libraries.GetProcAddress(library, "GetCurrentThemeName"));
        if (name) {
            // Zeroed, so a call that writes nothing leaves an empty colour name and the variant
            // stays 0.
            char16_t file[255] = {}, color[255] = {}, size[255] = {};
            name(file, 255, color, 255, size, 255);
            const std::string colorName = GdipUtf8Text(color);
            if (colorName.find("NormalColor") != std::string::npos)
                variant = 1;
            else if (colorName.find("HomeStead") != std::string::npos)
                variant = 2;
            else if (colorName.find("Metallic") != std::string::npos)
                variant = 3;
        }
    }
    // Balances the LoadLibrary above; the function pointers must not be used after it.
    libraries.FreeLibrary(library);
    return variant;
}

// Asks the versions from 16.0 down to 12.0 and stops at the first that has a value. Only -1 moves
// on to the next older version: an unlisted value, such as 4 under 16.0, ends the search with
// ot2003Blue. Without any Office value the visual style's variant decides.
TOfficeTheme GetOfficeTheme()
{
    TRegistry reg;
    if (const int v = ReadOfficeUIThemeValue(reg, kThemeKeys[3]); v != -1) {
        if (v == 0 || v == 3)
            return TOfficeTheme::ot2016White;
        if (v == 2)
            return TOfficeTheme::ot2016Black;
        if (v == 5)
            return TOfficeTheme::ot2016Gray;
        return TOfficeTheme::ot2003Blue;
    }
    if (const int v = ReadOfficeUIThemeValue(reg, kThemeKeys[2]); v != -1) {
        static const TOfficeTheme k2013[]
            = { TOfficeTheme::ot2013White, TOfficeTheme::ot2013Silver, TOfficeTheme::ot2013Gray };
        // The values for 15.0 count from 0 and index the table directly.
        return v >= 0 && v <= 2 ? k2013[v] : TOfficeTheme::ot2003Blue;
    }
    if (const int v = ReadOfficeThemeValue(reg, kThemeKeys[1]); v != -1) {
        static const TOfficeTheme k2010[]
            = { TOfficeTheme::ot2010Blue, TOfficeTheme::ot2010Silver, TOfficeTheme::ot2010Black };
        // The values for 14.0, and for 12.0 below, count from 1: a value of 2 picks entry 1, the
        // silver theme.
        return v >= 1 && v <= 3 ? k2010[v - 1] : TOfficeTheme::ot2003Blue;
    }
    if (const int v = ReadOfficeThemeValue(reg, kThemeKeys[0]); v != -1) {
        static const TOfficeTheme k2007[]
            = { TOfficeTheme::ot2007Blue, TOfficeTheme::ot2007Silver, TOfficeTheme::ot2007Black };
        return v >= 1 && v <= 3 ? k2007[v - 1] : TOfficeTheme::ot2003Blue;
    }
    static const TOfficeTheme kXP[] = { TOfficeTheme::ot2003Classic, TOfficeTheme::ot2003Blue,
        TOfficeTheme::ot2003Olive, TOfficeTheme::ot2003Silver };
    const int variant = GetXPThemeVariant();
    return variant >= 0 && variant <= 3 ? kXP[variant] : TOfficeTheme::ot2003Classic;
}

void THandleList::Insert(int Index, std::intptr_t Value)
{
    // An index out of range is moved to the nearest end: with three entries, 9 appends and -1 puts
    // the value first.
    FItems.insert(FItems.begin() + std::clamp(Index, 0, Count()), Value);
}

void THandleList::Delete(int Index)
{
    if (Index >= 0 && Index < Count())
        FItems.erase(FItems.begin() + Index);
}

void THandleList::DeleteValue(std::intptr_t Value)
{
    auto it = std::find(FItems.begin(), FItems.end(), Value);
    if (it != FItems.end())
        FItems.erase(it);
}

bool THandleList::HasValue(std::intptr_t Value) const
{
    return std::find(FItems.begin(), FItems.end(), Value) != FItems.end();
}

TRegMonitorThread::TRegMonitorThread()
    : TThread()
    , FReg(std::make_unique<TRegistry>())
{
}

TRegMonitorThread::~TRegMonitorThread() = default;

int TRegMonitorThread::Filter()
{
    // Changes the field on reading, so setting 0 brings back 15 at the next call.
    if (FFilter == 0)
        FFilter = 15;
    return FFilter;
}

void TRegMonitorThread::SetFilter(int value)
{
    if (value != FFilter)
        FFilter = value;
}

void TRegMonitorThread::AddWindow(HWND wnd)
{
    std::lock_guard<std::mutex> guard(FListLock);
    // A window is listed once, however often it is added. It therefore gets one message for a
    // change, and one RemoveWindow is enough.
    if (!FWinList.HasValue(static_cast<std::intptr_t>(wnd)))
        FWinList.Add(static_cast<std::intptr_t>(wnd));
}

void TRegMonitorThread::RemoveWindow(HWND wnd)
{
    std::lock_guard<std::mutex> guard(FListLock);
    FWinList.DeleteValue(static_cast<std::intptr_t>(wnd));
}

bool TRegMonitorThread::HasWindow(HWND wnd)
{
    std::lock_guard<std::mutex> guard(FListLock);
    return FWinList.HasValue(static_cast<std::intptr_t>(wnd));
}

// Woken under the lock: a stopped thread frees itself once it has seen the event, so nothing of it
// may be touched after the lock is let go.
void TRegMonitorThread::Signal()
{
    // The flag stays set until WaitForChange takes it, so a change that comes while the thread is
    // busy sending is not lost. Several such changes merge into one.
    std::lock_guard<std::mutex> guard(FEventLock);
    FEvent = true;
    FEventWake.notify_all();
}

void TRegMonitorThread::Stop()
{
    std::lock_guard<std::mutex> guard(FEventLock);
    // Terminate comes before the wake and under the same lock, so the woken thread is sure to see
    // that it has to end.
    Terminate();
    FEvent = true;
    FEventWake.notify_all();
}

bool TRegMonitorThread::WaitForChange()
{
    std::unique_lock<std::mutex> lock(FEventLock);
    FEventWake.wait(lock, [this] { return FEvent; });
    // Taken back under the lock, which makes the next wait block until a new signal. When a change
    // and Stop come together, the result is false and the change is not reported.
    FEvent = false;
    return !Terminated();
}

// Runs until Stop: each signalled change is sent first to FWnd, then to the registered windows. A
// key that cannot be opened raises an exception before anything is watched.
void TRegMonitorThread::Execute()
{
    if (!FReg->OpenKeyReadOnly(FKey))
        throw Exception("Unable to open registry key " + FKey);
    // The watch lives on the GUI thread, where file changes are noticed; it wakes this thread.
    std::unique_ptr<TRegistryWatch> watch;
    TThread::Synchronize([&] {
        watch = std::make_unique<TRegistryWatch>(
            FKey, FWatchSub, static_cast<std::uint32_t>(Filter()), [this] { Signal(); });
    });
    FWatching = true;
    // Kept for the whole loop because lParam points into it; SendMessage returns only after the
    // receiver has handled the message.
    const std::u16string keyName = GdipWideText(FKey);
    while (WaitForChange()) {
        const auto lParam = reinterpret_cast<LPARAM>(keyName.c_str());
        if (FWnd)
            SendMessage(FWnd, WM_OFFICETHEMECHANGED, static_cast<WPARAM>(FRootKey), lParam);
        // The handles are copied so that the lock is free while sending. SendMessage waits for the
        // GUI thread, and if that thread were itself waiting in AddWindow or RemoveWindow for the
        // lock, both would hang.
        std::vector<HWND> windows;
        {
            std::lock_guard<std::mutex> guard(FListLock);
            for (int i = 0; i < FWinList.Count(); ++i)
                windows.push_back(static_cast<HWND>(FWinList.GetInteger(i)));
        }
        for (HWND wnd : windows)
            SendMessage(wnd, WM_OFFICETHEMECHANGED, static_cast<WPARAM>(FRootKey), lParam);
    }
    FWatching = false;
    // The watch goes on the thread that made it, and before this object does, because its callback
    // calls Signal on it.
    TThread::Synchronize([&] { watch.reset(); });
}

TThemeNotifierWindow::TThemeNotifierWindow(TComponent* AOwner)
    : TComponent(AOwner)
{
    FHandle = AllocateHWnd([this](TMessage& message) { WndProc(message); });
}

TThemeNotifierWindow::~TThemeNotifierWindow()
{
    DeallocateHWnd(FHandle);
}

// Windows runs this on the thread that created the window, so the event is raised there and not on
// the monitor thread.
void TThemeNotifierWindow::WndProc(TMessage& message)
{
    if (message.Msg == WM_OFFICETHEMECHANGED && OnOfficeThemeChange)
        OnOfficeThemeChange(this);
}

// At design time, or with no Office found, neither window nor thread is made. RegisterWindow and
// UnRegisterWindow then do nothing.
TThemeNotifier::TThemeNotifier(TComponent* AOwner)
    : TComponent(AOwner)
{
    if (ComponentState().csDesigning)
        return;
    const int version = GetOfficeVersionIndex();
    if (version < 1 || version > 4)
        return;
    // The window sits on the owner, which has to be a windowed control.
    if (!dynamic_cast<TControl*>(AOwner))
        throw Exception("Invalid class typecast");
    FNotifier = new TThemeNotifierWindow(this);
    FNotifier->OnOfficeThemeChange = [this](TObject*) {
        if (OnOfficeThemeChange)
            OnOfficeThemeChange(this);
    };
    RegMonitorThread = new TRegMonitorThread();
    RegMonitorThread->FreeOnTerminate = true;
    // A shared cell holding this notifier's address. The thread's handler keeps its own reference,
    // so the cell can still be read after the notifier is gone.
    FSelf = std::make_shared<TThemeNotifier*>(this);
    RegMonitorThread->OnTerminate = [self = FSelf](TThread*) {
        if (*self)
            (*self)->RegMonitorThread = nullptr;
    };
    // Execute reads these settings without a lock, so they are all made before Start.
    RegMonitorThread->SetWnd(FNotifier->Handle());
    RegMonitorThread->SetFilter(4);
    RegMonitorThread->SetKey(kThemeKeys[version - 1]);
    RegMonitorThread->SetRootKey(HKEY_CURRENT_USER);
    RegMonitorThread->SetWatchSub(true);
    RegMonitorThread->Start();
}

TThemeNotifier::~TThemeNotifier()
{
    // Emptied first, so that a thread ending later finds null and does not write into the
    // destroyed notifier.
    if (FSelf)
        *FSelf = nullptr;
    if (RegMonitorThread) {
        // Stop does not wait for the end. The thread may free itself at any time after it, so the
        // pointer is dropped at once.
        RegMonitorThread->Stop();
        RegMonitorThread = nullptr;
    }
    if (gThemeNotifier == this)
        gThemeNotifier = nullptr;
}

void TThemeNotifier::RegisterWindow(HWND Hwnd)
{
    if (RegMonitorThread)
        RegMonitorThread->AddWindow(Hwnd);
}

// Call this before the window is destroyed: nothing else takes the handle off the list, and the
// thread would go on sending to it.
void TThemeNotifier::UnRegisterWindow(HWND Hwnd)
{
    if (RegMonitorThread)
        RegMonitorThread->RemoveWindow(Hwnd);
}

// AOwner matters only on the call that makes the notifier. If the constructor throws,
// gThemeNotifier stays null and the next call tries again; the same happens after the owner has
// destroyed the notifier.
TThemeNotifier* GetThemeNotifier(TComponent* AOwner)
{
    if (!gThemeNotifier) {
        TComponent* owner = AOwner;
        if (Application && Application->MainForm() && Application->MainForm()->HandleAllocated())
            owner = Application->MainForm();
        gThemeNotifier = new TThemeNotifier(owner);
    }
    return gThemeNotifier;
}
