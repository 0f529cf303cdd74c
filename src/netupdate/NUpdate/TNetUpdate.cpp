/*
 * Runs one update check from connection to answer, and keeps the component's lifetime, status
 * reports and log settings. NewVersionAvailable opens the connection, lets GetControlFile fetch
 * the control file and DoVersionCheck judge it, and filters the file list only for an
 * unconditional update. The steps share the control file, which StopConnection deletes, so
 * whatever reads it has to run before the guard stops the connection. A worker may be running the
 * same component, so the destructor ends it before anything else goes.
 */
#include "netupdate/NUpdate/TNetUpdate.h"
#include "netupdate/NUpdate/TNuInstall.h"
#include "netupdate/NUpdate/TNuTransfer.h"
#include "netupdate/NuProgressForm.h"

#include "netupdate/NUpdate/NuStatusLog.h"
#include "netupdate/NuDialogs.h"
#include "platform/classes/Thread.h"
#include "platform/fs/FileSystem.h"
#include "platform/win/ProcessInfo.h"

#include <filesystem>

namespace {

constexpr uint32_t kComponentVersion = 0x03010000;

// Deletes the fetched control file however a check ends, an exception from a handler included.
class StopConnectionGuard {
public:
    explicit StopConnectionGuard(TNetUpdate& update)
        : FUpdate(update)
    {
    }
    ~StopConnectionGuard()
    {
        if (FArmed)
            FUpdate.StopConnection();
    }
    StopConnectionGuard(const StopConnectionGuard&) = delete;
    StopConnectionGuard& operator=(const StopConnectionGuard&) = delete;
    int Stop()
    {
        // Disarmed before the call, so an exception out of StopConnection does not make the
        // destructor call it a second time.
        FArmed = false;
        return FUpdate.StopConnection();
    }

private:
    TNetUpdate& FUpdate;
    bool FArmed = true;
};

} // namespace

TNetUpdate::TNetUpdate(plat::TComponent* AOwner)
    : plat::TComponent(AOwner)
    , FTransfer(std::make_unique<TNuTransfer>(*this))
    , FInstall(std::make_unique<TNuInstall>(*this))
    , FLastURLEntry(std::make_unique<TLastURLEntry>())
    , FPostUpdateInfo(std::make_unique<TPostUpdateInfo>())
{
    SetLogFileName("NUPDATE.LOG");
}

TNetUpdate::~TNetUpdate()
{
    // The worker goes first, while the members it uses still exist; SetUtility(nullptr) then
    // withdraws the free notification, so the utility keeps no pointer to a dead component.
    StopUpdateThread();
    SetUtility(nullptr);
}

void TNetUpdate::StopUpdateThread()
{
    MarkDestroying();
    if (FUpdateThread) {
        // Destroying the thread object waits for the worker, so without the cancel the wait could
        // last as long as the update. A second call, from a subclass's destructor and then this
        // one, finds no thread left.
        CancelCheck();
        FUpdateThread.reset();
    }
}

void TNetUpdate::SetLogFileName(const std::string& Value)
{
    FLogFileName = Value;
    SetNuLogFileName(Value);
}

void TNetUpdate::SetUtility(TNetUpdateUtility* Value)
{
    if (Value == FUtility)
        return;
    if (FUtility)
        FUtility->RemoveFreeNotification(this);
    FUtility = Value;
    if (FUtility)
        FUtility->FreeNotification(this);
}

void TNetUpdate::Notification(plat::TComponent* AComponent, plat::TOperation Operation)
{
    plat::TComponent::Notification(AComponent, Operation);
    // The utility is not owned here; when it is freed elsewhere the pointer has to go, or
    // SetUtility would later call into it.
    if (Operation == plat::TOperation::opRemove && AComponent == FUtility)
        FUtility = nullptr;
}

std::string TNetUpdate::Version() const
{
    return std::to_string(kComponentVersion >> 24) + "." + std::to_string((kComponentVersion >> 16) & 0xFF)
        + "." + std::to_string((kComponentVersion >> 8) & 0xFF) + "."
        + std::to_string(kComponentVersion & 0xFF);
}

void TNetUpdate::DoSuccess()
{
    if (OnSuccess)
        OnSuccess(this);
}

// ---- Status and log

void TNetUpdate::DoStatus(int Id, const std::string& Arg, int StatusCode, int ErrCode)
{
    const std::string text = NuFormatStatus(Id, Arg);
    if (Logging)
        WriteLogLine(plat::FormatDateTime("dd/mm/yyyy hh:nn:ss", plat::Now()) + " : [" + std::to_string(Id)
            + "] " + text + " (Status:" + std::to_string(StatusCode) + ") (Error:" + std::to_string(ErrCode)
            + ")");
    if (OnStatus)
        OnStatus(this, text, StatusCode, ErrCode);
}

void TNetUpdate::AddToLog(const std::string& S)
{
    WriteLogLine(S);
}

void TNetUpdate::LogFailure(const std::string& Line)
{
    WriteLogLine(Line);
}

std::string TNetUpdate::GetOSVersion()
{
    // Where systems keep the file, and where it stands when /etc has none.
    const std::string text = NuOSVersionText("/etc/os-release");
    return text != "Unknown" ? text : NuOSVersionText("/usr/lib/os-release");
}

std::string TNetUpdate::GetIEVersion()
{
    return "(not found)";
}

std::string TNetUpdate::GetIDE()
{
    return plat::CompilerName();
}

std::string TNetUpdate::GetInstalledIDEs()
{
    return std::string();
}

// ---- The check

void TNetUpdate::EnterProgramFolder()
{
    std::error_code ec;
    // With the error code a failed change of folder raises nothing, and the check goes on in the
    // folder it was in.
    std::filesystem::current_path(plat::ExtractFilePath(plat::ApplicationExeName()), ec);
}

bool TNetUpdate::NewVersionAvailable(bool InitPath)
{
    if (InitPath)
        EnterProgramFolder();
    FCancelled = false;
    // Returns before the guard exists, so StopConnection does not run after a failed start.
    if (StartConnection() != 0)
        return false;
    StopConnectionGuard guard(*this);
    if (UpdateType == ftpUpdate) {
        if (Host.empty())
            throw plat::Exception("No host specified");
        if (FTPConnect() == -1)
            Error();
    }
    bool answer = false;
    // A file update needs no connection handle. A control file with the wrong signature (5) ends
    // here as "no update", like one that was not fetched.
    if ((FHintConnect || UpdateType == fileUpdate) && GetControlFile() == 0) {
        const int result = DoVersionCheck();
        // An unconditional update says nothing about whether anything is out of date, so it counts
        // only when a file is left after filtering. The other codes announce an update without
        // looking at the file list.
        if (result == 8) {
            if (GetFileDetails() > 0)
                answer = ProcessFileDetails() == 0;
        } else {
            answer = result != 7;
        }
    }
    if (answer && OnDownloadedWhatsNew) {
        if (auto text = GetWhatsNew()) {
            // The handler only sees the text: what it leaves in res does not change the answer.
            int res = 1;
            OnDownloadedWhatsNew(this, *text, res);
        }
    }
    guard.Stop();
    return answer;
}

void TNetUpdate::ProcessMessages()
{
    if (auto dialogs = NUDialogs())
        dialogs->ProcessMessages();
}

void TNuTransfer::ProcessMessagesPaced()
{
    const auto dialogs = NUDialogs();
    if (!dialogs)
        return;
    if (std::chrono::steady_clock::now() - FLastMessagePass < kMessagePassSlice) {
        plat::CheckSynchronize();
        return;
    }
    dialogs->ProcessMessages();
    // Stamped after the pass, so the slice counts from its end and a slow pass is not followed at
    // once by another.
    FLastMessagePass = std::chrono::steady_clock::now();
}
