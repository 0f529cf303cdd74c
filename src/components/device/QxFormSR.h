#pragma once
// Settings store of a window: restores the window's size and position when it is shown, saves
// them when it may close and when it is destroyed, and keeps the program's named values
// (Boolean, text, integer) under one key of the program in the registry:
//   \Software\<program>                     "ip_addr", "port", "ip_name", ...
//   \Software\<program>\<window>            "maximized", "Width", "Height", "Top", "Left"
//   \Software\<program>\<window>_<IniFileName>   the same, in custom mode
// <program> is the executable's name without a trailing ".exe". In INI mode the window's bounds go
// to the file IniFileName instead (section = window name).
// The program ends with its main window's close: from the moment that close is allowed until the
// last window's settings store has gone, every save goes into one write of the settings file.

#include "platform/canvas/Types.h"
#include "platform/classes/Component.h"
#include "platform/classes/IniFiles.h"
#include "platform/forms/FormHook.h"
#include "platform/forms/Timer.h"

#include <memory>
#include <string>
#include <vector>

enum class TApplicationIniName { asAppIniName, asCustom };

// Where a window of these bounds goes so that the whole of it is on a monitor (work areas, the primary
// one first): unchanged when it already is; else moved onto the monitor it overlaps most (the primary
// one when it overlaps none), its top-left corner on the monitor when it is larger than that.
plat::TRect KeepOnMonitor(const plat::TRect& window, const std::vector<plat::TRect>& monitors);

// Value names of a window's geometry, in the registry and in the INI file alike.
namespace formsr_value {
inline constexpr const char* Maximized = "maximized";
inline constexpr const char* Width = "Width";
inline constexpr const char* Height = "Height";
inline constexpr const char* Top = "Top";
inline constexpr const char* Left = "Left";
} // namespace formsr_value

class TQxFormSR : public plat::TComponent {
public:
    // The owner must be a form.
    explicit TQxFormSR(plat::TComponent* AOwner);
    ~TQxFormSR() override;

    bool RestoreOnlyPosition = false;
    bool UseRegistry = true;
    const std::string& IniFileName() const { return FIniFileName; }
    void SetIniFileName(const std::string& Value);
    TApplicationIniName TypeIniName() const { return FTypeIniName; }
    void SetTypeIniName(TApplicationIniName Value);
    const std::string& Version() const { return FVersion; }

    // Values of the program's key. Reads answer Default on any failure (empty name, missing key
    // or value, wrong type); the integer is read from text. Saves answer whether the value was
    // written (False for an empty name or any failure); integers are saved as decimal text.
    bool ReadRegINI(const std::string& Key, bool Default);
    std::string ReadRegINI(const std::string& Key, const std::string& Default);
    std::string ReadRegINI(const std::string& Key, const char* Default)
    {
        return ReadRegINI(Key, std::string(Default));
    }
    int ReadRegINI(const std::string& Key, int Default);
    bool SaveRegINI(const std::string& Key, bool Value);
    bool SaveRegINI(const std::string& Key, const std::string& Value);
    bool SaveRegINI(const std::string& Key, const char* Value) { return SaveRegINI(Key, std::string(Value)); }
    bool SaveRegINI(const std::string& Key, int Value);

    void RestorePos();
    void SavePos();
    // True for the superuser and members of the administrators' groups.
    bool IsWindowsAdmin();

    // The INI file of INI mode; made at the end of loading, or on first use.
    plat::TIniFile* IniFile() const { return FIniFile.get(); }
    plat::TForm* MasterForm() const { return FMasterForm; }
    const std::string& MainAppRegKey() const { return FMainAppRegKey; }
    const std::string& AppRegKey() const { return FAppRegKey; }

protected:
    void Loaded() override;

private:
    void UpdateAppRegKey();
    // A restored place on no monitor (one that was removed or changed) comes back into view.
    void KeepOnScreen();
    plat::TIniFile& EnsureIniFile();
    // Opens the program's closing batch when this is the main window's store.
    void BeginClosingBatch();
    // After the close query: ends the batch at once when the close did not go ahead after all.
    void WatchClose();

    plat::TForm* FMasterForm = nullptr;
    std::string FMainAppRegKey;
    std::string FAppRegKey;
    std::string FIniFileName;
    TApplicationIniName FTypeIniName = TApplicationIniName::asAppIniName;
    std::string FVersion = "1.2";
    std::unique_ptr<plat::TIniFile> FIniFile;
    plat::TFormHook FFormHook;
    bool FHooked = false;
    plat::TTimer* FCloseWatch = nullptr;
};
