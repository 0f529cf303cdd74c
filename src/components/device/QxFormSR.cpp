#include "components/device/QxFormSR.h"

#include "platform/classes/SysUtils.h"
#include "platform/forms/Application.h"
#include "platform/win/FileUtils.h"
#include "platform/win/ProcessInfo.h"
#include "platform/win/Registry.h"

using namespace plat;

namespace {

const char* const kAppIniName = "[ApplicationExeName.ini]";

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

} // namespace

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

TQxFormSR::~TQxFormSR() = default;

void TQxFormSR::Loaded()
{
    TComponent::Loaded();
    if (ComponentState().csDesigning)
        return;
    FFormHook.BeforeShow = [this](TObject*) { RestorePos(); };
    FFormHook.AfterCloseQuery = [this](TObject*, bool& CanClose) {
        if (CanClose)
            HandleHookException([this] { SavePos(); });
    };
    FFormHook.BeforeDestroy = [this](TObject*) { SavePos(); };
    FFormHook.Hook(FMasterForm);
    FIniFile = std::make_unique<TIniFile>(FIniFileName);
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
