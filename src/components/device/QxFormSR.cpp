#include "components/device/QxFormSR.h"

#include "platform/classes/SysUtils.h"
#include "platform/forms/Application.h"
#include "platform/win/FileUtils.h"
#include "platform/win/ProcessInfo.h"
#include "platform/win/Registry.h"
#include "platform/win/RegistryStore.h"

#include <algorithm>

using namespace plat;

namespace {

const char* const kAppIniName = "[ApplicationExeName.ini]";

// The saves of the program's close (window places twice, the values its handlers store), held
// for one write of the settings file: a file of some megabytes is otherwise rewritten per value.
struct ClosingBatch {
    std::unique_ptr<RegistryBatch> batch;
    int stores = 0; // settings stores with their hooks in place
};

ClosingBatch& closing()
{
    static ClosingBatch state;
    return state;
}

// An integer kept as text in the open key; the default for anything else.
int readIntText(TRegistry& reg, const std::string& name, int def)
{
    try {
        if (!reg.HasCurrentKey() || !reg.ValueExists(name))
            return def;
        return static_cast<int>(StrToIntDef(reg.ReadString(name), def));
    } catch (const std::exception&) {
        return def;
    }
}

// A value of the program's key: Default for an empty name, a missing key or any failure.
template <class T, class Read>
T readAppValue(const std::string& appKey, const std::string& name, const T& def, Read read)
{
    if (name.empty())
        return def;
    try {
        TRegistry reg;
        if (!reg.OpenKeyReadOnly(appKey))
            return def;
        return read(reg);
    } catch (const std::exception&) {
        return def;
    }
}

// Writes into the program's key, made when needed; false for an empty name or any failure.
template <class Write> bool writeAppValue(const std::string& appKey, const std::string& name, Write write)
{
    if (name.empty())
        return false;
    try {
        TRegistry reg;
        if (!reg.OpenKey(appKey, true))
            return false;
        write(reg);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int overlap(const TRect& a, const TRect& b)
{
    const int w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const int h = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
    return w > 0 && h > 0 ? w * h : 0;
}

// The start of a span of this length inside [low, high): as close to start as fits.
int clampStart(int start, int length, int low, int high)
{
    return length >= high - low ? low : std::clamp(start, low, high - length);
}

} // namespace

TRect KeepOnMonitor(const TRect& window, const std::vector<TRect>& monitors)
{
    if (monitors.empty())
        return window;
    const TRect* best = &monitors.front();
    int bestOverlap = 0;
    for (const TRect& m : monitors) {
        const int o = overlap(window, m);
        if (o > bestOverlap) {
            best = &m;
            bestOverlap = o;
        }
    }
    if (bestOverlap == window.Width() * window.Height() && bestOverlap > 0)
        return window;
    const int left = clampStart(window.Left, window.Width(), best->Left, best->Right);
    const int top = clampStart(window.Top, window.Height(), best->Top, best->Bottom);
    return Bounds(left, top, window.Width(), window.Height());
}

TQxFormSR::TQxFormSR(TComponent* AOwner)
    : TComponent(AOwner)
{
    FMasterForm = dynamic_cast<TForm*>(AOwner);
    if (!FMasterForm)
        throw Exception("TQxFormSR needs a form as its owner");
    // The window manager places the window; the design size stays.
    FMasterForm->Position = TPosition::poDefaultPosOnly;
    SetIniFileName(kAppIniName);
    UseRegistry = true;
    RestoreOnlyPosition = false;
    FMainAppRegKey = "\\Software\\" + ProgramName();
    FAppRegKey = FMainAppRegKey + "\\" + FMasterForm->Name();
}

TQxFormSR::~TQxFormSR()
{
    // Its window's last save is done: the last store of the program ends the close's batch.
    if (FHooked && --closing().stores == 0)
        closing().batch.reset();
}

void TQxFormSR::Loaded()
{
    TComponent::Loaded();
    if (ComponentState().csDesigning)
        return;
    FFormHook.BeforeShow = [this](TObject*) { RestorePos(); };
    FFormHook.AfterCloseQuery = [this](TObject*, bool& CanClose) {
        if (!CanClose)
            return;
        BeginClosingBatch();
        HandleHookException([this] { SavePos(); });
    };
    FFormHook.BeforeDestroy = [this](TObject*) {
        // The program ends without a close (a restart into an update ends it so): the windows'
        // places saved as they go are written once too, by the last store's end.
        if (UseRegistry && Application && Application->Terminated() && !closing().batch)
            closing().batch = std::make_unique<RegistryBatch>(RegistryStore::ForProgram());
        SavePos();
    };
    FFormHook.Hook(FMasterForm);
    FHooked = true;
    ++closing().stores;
    FIniFile = std::make_unique<TIniFile>(FIniFileName);
}

void TQxFormSR::BeginClosingBatch()
{
    if (!UseRegistry || !Application || Application->MainForm() != FMasterForm || closing().batch)
        return;
    closing().batch = std::make_unique<RegistryBatch>(RegistryStore::ForProgram());
    if (!FCloseWatch) {
        FCloseWatch = new TTimer(this);
        FCloseWatch->SetInterval(100);
        FCloseWatch->SetOnTimer([this](TObject*) { WatchClose(); });
    }
    FCloseWatch->SetEnabled(true);
}

void TQxFormSR::WatchClose()
{
    if (FMasterForm->Closing())
        return; // its handlers still run (a link's stop wait, a question)
    FCloseWatch->SetEnabled(false);
    if (Application && Application->Terminated())
        return; // the program ends: the last store ends the batch
    closing().batch.reset(); // a later handler refused the close: save now
}

void TQxFormSR::SetIniFileName(const std::string& Value)
{
    if (Trim(Value) != kAppIniName)
        FTypeIniName = TApplicationIniName::asCustom;
    if (FTypeIniName == TApplicationIniName::asCustom)
        FIniFileName = Value;
    else if (ComponentState().csDesigning)
        FIniFileName = kAppIniName;
    else
        FIniFileName = ChangeFileExt(ApplicationExeName(), ".ini");
}

void TQxFormSR::SetTypeIniName(TApplicationIniName Value)
{
    FTypeIniName = Value;
    if (Value == TApplicationIniName::asAppIniName)
        SetIniFileName(kAppIniName);
}

void TQxFormSR::UpdateAppRegKey()
{
    FAppRegKey = FMainAppRegKey + "\\" + FMasterForm->Name();
    if (FTypeIniName == TApplicationIniName::asCustom)
        FAppRegKey += "_" + FIniFileName;
}

TIniFile& TQxFormSR::EnsureIniFile()
{
    if (!FIniFile)
        FIniFile = std::make_unique<TIniFile>(FIniFileName);
    return *FIniFile;
}

bool TQxFormSR::ReadRegINI(const std::string& Key, bool Default)
{
    return readAppValue(FMainAppRegKey, Key, Default,
        [&](TRegistry& reg) { return reg.ValueExists(Key) ? reg.ReadBool(Key) : Default; });
}

std::string TQxFormSR::ReadRegINI(const std::string& Key, const std::string& Default)
{
    return readAppValue(FMainAppRegKey, Key, Default,
        [&](TRegistry& reg) { return reg.ValueExists(Key) ? reg.ReadString(Key) : Default; });
}

int TQxFormSR::ReadRegINI(const std::string& Key, int Default)
{
    return readAppValue(
        FMainAppRegKey, Key, Default, [&](TRegistry& reg) { return readIntText(reg, Key, Default); });
}

bool TQxFormSR::SaveRegINI(const std::string& Key, bool Value)
{
    return writeAppValue(FMainAppRegKey, Key, [&](TRegistry& reg) { reg.WriteBool(Key, Value); });
}

bool TQxFormSR::SaveRegINI(const std::string& Key, const std::string& Value)
{
    return writeAppValue(FMainAppRegKey, Key, [&](TRegistry& reg) { reg.WriteString(Key, Value); });
}

bool TQxFormSR::SaveRegINI(const std::string& Key, int Value)
{
    return SaveRegINI(Key, IntToStr(Value));
}

void TQxFormSR::RestorePos()
{
    TForm& form = *FMasterForm;
    if (!UseRegistry) {
        TIniFile& ini = EnsureIniFile();
        const std::string section = form.Name();
        if (!RestoreOnlyPosition) {
            form.SetWidth(ini.ReadInteger(section, formsr_value::Width, form.Width()));
            form.SetHeight(ini.ReadInteger(section, formsr_value::Height, form.Height()));
        }
        form.SetTop(ini.ReadInteger(section, formsr_value::Top, (Screen().Height() - form.Height()) / 2));
        form.SetLeft(ini.ReadInteger(section, formsr_value::Left, (Screen().Width() - form.Width()) / 2));
        KeepOnScreen();
        return;
    }
    UpdateAppRegKey();
    TRegistry reg;
    reg.OpenKeyReadOnly(FAppRegKey); // a missing key leaves every value at its default
    if (readIntText(reg, formsr_value::Maximized, 0) == static_cast<int>(TWindowState::wsMaximized)) {
        form.SetWindowState(TWindowState::wsMaximized);
        return;
    }
    if (!RestoreOnlyPosition) {
        form.SetWidth(readIntText(reg, formsr_value::Width, form.Width()));
        form.SetHeight(readIntText(reg, formsr_value::Height, form.Height()));
    }
    // Centred on the screen when nothing was saved; the division truncates towards zero.
    form.SetTop(readIntText(reg, formsr_value::Top, (Screen().Height() - form.Height()) / 2));
    form.SetLeft(readIntText(reg, formsr_value::Left, (Screen().Width() - form.Width()) / 2));
    KeepOnScreen();
}

void TQxFormSR::KeepOnScreen()
{
    TForm& form = *FMasterForm;
    const TRect kept = KeepOnMonitor(
        Bounds(form.Left(), form.Top(), form.Width(), form.Height()), Screen().MonitorWorkAreas());
    if (kept.Left != form.Left() || kept.Top != form.Top())
        form.SetBounds(kept.Left, kept.Top, form.Width(), form.Height());
}

void TQxFormSR::SavePos()
{
    TForm& form = *FMasterForm;
    const TWindowState state = form.WindowState();
    if (!UseRegistry) {
        TIniFile& ini = EnsureIniFile();
        const std::string section = form.Name();
        ini.WriteInteger(section, formsr_value::Top, form.Top());
        ini.WriteInteger(section, formsr_value::Left, form.Left());
        ini.WriteInteger(section, formsr_value::Width, form.Width());
        ini.WriteInteger(section, formsr_value::Height, form.Height());
        return;
    }
    UpdateAppRegKey();
    // The window's values go to the file in one write.
    const RegistryBatch batch(RegistryStore::ForProgram());
    TRegistry reg;
    if (!reg.OpenKey(FAppRegKey, true))
        return;
    reg.WriteString(formsr_value::Maximized, IntToStr(static_cast<int>(state)));
    reg.WriteString(formsr_value::Width, IntToStr(form.Width()));
    reg.WriteString(formsr_value::Height, IntToStr(form.Height()));
    reg.WriteString(formsr_value::Top, IntToStr(form.Top()));
    reg.WriteString(formsr_value::Left, IntToStr(form.Left()));
}

bool TQxFormSR::IsWindowsAdmin()
{
    return IsUserAdmin();
}
