// Restarting into the new version: the application components wait in the working folder; the
// restarter, carried in the program, is written out there and started with what it needs, and the
// program ends so that the restarter can put the components in place.

#include "netupdate/NUpdate/NuCabinet.h"
#include "netupdate/NUpdate/NuStatusLog.h"
#include "netupdate/NUpdate/NuVersionRoutines.h"
#include "netupdate/NUpdate/TNetUpdate.h"
#include "netupdate/NUpdate/TNuInstall.h"
#include "netupdate/NUpdate/TNuTransfer.h"
#include "netupdate/NuDialogs.h"
#include "platform/classes/IniFiles.h"
#include "platform/classes/SysUtils.h"
#include "platform/forms/Application.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/FileStream.h"
#include "platform/fs/FileSystem.h"
#include "platform/restarter/HandOverList.h"
#include "platform/restarter/RestarterResource.h"
#include "platform/restarter/Sha256.h"
#include "platform/win/KnownFolders.h"
#include "platform/win/Process.h"
#include "platform/win/ProcessInfo.h"

namespace {

const char* const kRestarterPacked = "nusetup.ex_";
const char* const kRestarterProgram = "nusetup.exe";
const char* const kHandOverFile = "NUPDATE.INI";
// The files the restarter may place, with their sizes and checksums (see HandOverList.h).
const char* const kFileListFile = "NUPDATE.LST";

// A text with a blank goes in double quotes; so does one with a quote, whose quotes are doubled, so
// that the command line gives the text back as it was.
std::string QuotedWhenBlank(const std::string& text)
{
    if (text.find_first_of(" \"") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The entry of folder called name, else one whose name differs only in case (as the restarter
// finds them); empty when none.
std::string EntryIgnoringCase(const std::string& folder, const std::string& name)
{
    if (plat::PathEntryExists(folder + name))
        return name;
    const std::string wanted = plat::UpperCase(name);
    for (const plat::TSearchRec& entry :
        plat::ListFolder(folder, "*", plat::faHidden | plat::faSysFile | plat::faDirectory))
        if (plat::UpperCase(entry.Name) == wanted)
            return entry.Name;
    return std::string();
}

// The list of files the restarter may place, with their sizes and checksums. Like the restarter's
// own files it is read at once by the restarter started next, so it is not flushed to the disk: a
// power cut before that leaves no restart to hand over to, and the next one writes it again.
void WriteFileList(const std::vector<TNuCheckedFile>& files)
{
    const std::string documents = plat::IncludeTrailingPathDelimiter(plat::UserDocumentsFolder());
    const std::string text = plat::HandOverListText(files);
    const std::string fresh
        = plat::CreateUniqueFile(plat::ExcludeTrailingPathDelimiter(documents), TNetUpdate::kTempPrefix);
    bool written = false;
    if (!fresh.empty()) {
        plat::TFileStream out(fresh, plat::fmOpenWrite);
        written
            = out.Write(text.data(), static_cast<int64_t>(text.size())) == static_cast<int64_t>(text.size());
    }
    if (!written || !plat::RenameFile(fresh, documents + kFileListFile)) {
        if (!fresh.empty())
            plat::DeleteFile(fresh);
        throw plat::EFCreateError("Cannot create file \"" + documents + kFileListFile + "\"");
    }
}

} // namespace

std::string TNuInstall::RestartApplication() const
{
    if (!U.FAppName.empty() && U.FAppName.front() == '/')
        return U.FAppName;
    return plat::IncludeTrailingPathDelimiter(plat::GetCurrentDir()) + U.FAppName;
}

std::string TNuInstall::RestarterCommandLine(const std::string& Work) const
{
    std::string line = std::to_string(plat::GetCurrentProcessId());
    line += U.Logging ? " L " : " X ";
    line += U.AutoRestart ? QuotedWhenBlank(RestartApplication()) : "null";
    line += " " + QuotedWhenBlank(U.FAppParam);
    line += " \"" + Work + "\" ";
    return line + U.FAppComps;
}

bool TNuInstall::ComponentsReplaceable(
    const std::string& Work, const std::string& InstallFolder, std::string& Blocked) const
{
    for (const std::string& name : AppComponentNames()) {
        const std::string arrived = EntryIgnoringCase(Work, name);
        if (arrived.empty() || !plat::FileExists(Work + arrived))
            continue;
        const std::string place = EntryIgnoringCase(InstallFolder, arrived);
        Blocked = InstallFolder + (place.empty() ? arrived : place);
        if (!plat::CanWriteInFolder(InstallFolder) || plat::DirectoryExists(Blocked))
            return false;
    }
    return true;
}

void TNetUpdate::ExtractRestarter()
{
    std::string work;
    WinTempDir(work);
    const std::string packed = work + kRestarterPacked;
    const auto image = plat::RestarterImage();
    if (!image)
        throw plat::EFCreateError("The program carries no restarter");
    // A fresh file of our own takes the name, so nothing already there is written through. It is
    // expanded and started at once: nothing needs it on the disk.
    const std::string fresh = plat::CreateUniqueFile(work.empty() ? "." : work, kTempPrefix);
    bool written = false;
    if (!fresh.empty()) {
        plat::TFileStream out(fresh, plat::fmOpenWrite);
        written = out.Write(image->data(), static_cast<int64_t>(image->size()))
            == static_cast<int64_t>(image->size());
    }
    if (!written || !plat::RenameFile(fresh, packed)) {
        if (!fresh.empty())
            plat::DeleteFile(fresh);
        throw plat::EFCreateError("Cannot create file \"" + packed + "\"");
    }
    const std::string program = ExpandCompressedFile(packed);
    if (program != work + kRestarterProgram || !plat::MakeExecutable(program))
        throw plat::EFCreateError("Cannot create file \"" + work + kRestarterProgram + "\"");
}

void TNuInstall::WriteHandOver(const std::string& InstallFolder) const
{
    const std::string documents = plat::IncludeTrailingPathDelimiter(plat::UserDocumentsFolder());
    plat::ForceDirectories(documents);
    // One write of the file, while Restart waits for it.
    plat::TMemIniFile ini(documents + kHandOverFile);
    ini.WriteString("CONFIG", "LOGFILENAME", U.FLogFileName);
    // With "null" the command line names no application, so its folder comes from here.
    if (!U.AutoRestart)
        ini.WriteString("CONFIG", "INSTALLDIR", InstallFolder);
    else
        ini.DeleteKey("CONFIG", "INSTALLDIR");
    ini.UpdateFile();
}

bool TNuInstall::WritePendingNote(const std::string& InstallFolder) const
{
    plat::TPendingUpdate note;
    note.NewVersion = U.FNewVersionInfo;
    if (const plat::TFileVersion running = NuGetFileVersion(plat::ApplicationExeName());
        IsValidVersion(running))
        note.OldVersion = VersionToStr(running);
    // The first component whose place holds something else tells, at the next start, which way the
    // swap went: every file goes, or none.
    for (const TNuCheckedFile& file : FArrivedComponents) {
        const std::string found = EntryIgnoringCase(InstallFolder, file.Name);
        const std::string place = InstallFolder + (found.empty() ? file.Name : found);
        std::string sha;
        int64_t size = -1;
        if (plat::FileSizeOf(place) == file.Size && plat::FileSha256(place, sha, size) && sha == file.Sha256)
            continue;
        note.Tell = place;
        note.TellSize = file.Size;
        note.TellSha256 = file.Sha256;
        break;
    }
    return plat::WritePendingUpdate(plat::UserDocumentsFolder(), note);
}

std::string TNetUpdate::TakeRollBackNote()
{
    const std::string path = plat::IncludeTrailingPathDelimiter(plat::UserDocumentsFolder()) + kHandOverFile;
    if (!plat::FileExists(path))
        return std::string();
    plat::TIniFile ini(path);
    if (!ini.ValueExists("RESULT", "ROLLEDBACK"))
        return std::string();
    std::string note = ini.ReadString("RESULT", "ROLLEDBACK", "");
    ini.EraseSection("RESULT");
    return note.empty() ? std::string("the new files could not be put in place") : note;
}

void TNetUpdate::DoRestart()
{
    FRestartFailure.clear();
    DoStatus(959, plat::GetCurrentDir(), 0, 0);
    bool cancel = false;
    DoProgressCancel(cancel);
    if (cancel)
        return;
    bool allow = true;
    if (OnAppRestart) {
        OnAppRestart(this, allow);
    } else if (!FSilentRestart) {
        const auto dialogs = NUDialogs();
        allow = dialogs && dialogs->AskYesNo(NuStatusText(911));
    }
    if (!allow)
        return;
    // The restarter puts files in place and may start them: only for a trusted control file.
    if (!ProgramsAllowed()) {
        const char* const why = "restart needs a control file from a local folder or HTTPS";
        DoStatus(kNuRefusedId, why, 0, kNuRefusedId);
        FRestartFailure = NuFormatStatus(kNuRefusedId, why);
        return;
    }
    const std::string work = FTransfer->WorkFolder();
    if (work.empty() && UseWinTempDir) {
        FRestartFailure = NuFormatStatus(976, "There is no private working folder");
        return;
    }
    const std::string installFolder = plat::ExtractFilePath(FInstall->RestartApplication());
    std::string blocked;
    if (!FInstall->ComponentsReplaceable(work, installFolder, blocked)) {
        DoStatus(972, blocked, 19, 6);
        FRestartFailure = "The update cannot replace " + blocked
            + (plat::DirectoryExists(blocked) ? ": a folder has its name."
                                              : ": its folder cannot be written.");
        return;
    }
    ExtractRestarter();
    FInstall->WriteHandOver(installFolder);
    // Before the list, which the restarter takes: from then on the next start must hear how it went.
    const std::string pending
        = plat::IncludeTrailingPathDelimiter(plat::UserDocumentsFolder()) + plat::kPendingUpdateName;
    if (!FInstall->WritePendingNote(installFolder))
        throw plat::EFCreateError("Cannot create file \"" + pending + "\"");
    WriteFileList(FInstall->FArrivedComponents);
    const std::string line = FInstall->RestarterCommandLine(work);
    DoStatus(958, line, 0, 0);
    std::vector<std::string> args = plat::SplitCommandLine(line);
    args.insert(args.begin(), work + kRestarterProgram);
    std::string error;
    if (!plat::StartDetachedProcess(args, error)) {
        // Nothing was handed over: this program goes on and says so itself.
        plat::DeleteFile(pending);
        DoStatus(950, work + kRestarterProgram + " " + line, 2, 0);
        FRestartFailure = NuFormatStatus(950, work + kRestarterProgram + " " + line);
        return;
    }
    if (OnAppDoClose)
        OnAppDoClose(this);
    else if (plat::Application)
        plat::Application->Terminate();
}
