// Installing the files of an update: each chosen file is fetched into a private staging folder,
// unpacked or patched there and checked; only when every file passed are they put in place, all
// together, the old ones put back on any failure.

#include "netupdate/NUpdate/NuCabinet.h"
#include "netupdate/NUpdate/NuCommandLines.h"
#include "netupdate/NUpdate/NuServeWhile.h"
#include "netupdate/NUpdate/NuStatusLog.h"
#include "netupdate/NUpdate/NuVersionRoutines.h"
#include "netupdate/NUpdate/TNetUpdate.h"
#include "netupdate/NUpdate/TNuFilePlacement.h"
#include "netupdate/NUpdate/TNuInstall.h"
#include "netupdate/NUpdate/TNuTransfer.h"
#include "netupdate/NuDialogs.h"
#include "netupdate/nucrc32.h"
#include "platform/cab/MsCompressed.h"
#include "platform/classes/ScopedRestore.h"
#include "platform/classes/SysUtils.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/OwnedName.h"
#include "platform/fs/SafeFolder.h"
#include "platform/restarter/Sha256.h"
#include "platform/win/KnownFolders.h"
#include "platform/win/Process.h"
#include "platform/win/ProcessInfo.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace {

// The staging folder goes with everything in it however the step ends. Its name is owned while it
// lives, so only a later check removes one that a killed run left.
class StagingFolder {
public:
    explicit StagingFolder(std::unique_ptr<plat::TOwnedName> name)
        : FName(std::move(name))
    {
    }
    ~StagingFolder()
    {
        std::error_code ec;
        if (FName)
            std::filesystem::remove_all(FName->Path(), ec);
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;
    std::string Path() const { return FName ? FName->Path() : std::string(); }

private:
    std::unique_ptr<plat::TOwnedName> FName;
};

// Whether a file is a web page by its name; an HTML answer for any other file is an error page.
bool IsPageName(const std::string& Name)
{
    const std::string ext = plat::UpperCase(plat::ExtractFileExt(Name));
    return ext == ".HTM" || ext == ".HTML" || ext == ".XHTML" || ext == ".SHTML" || ext == ".MHT"
        || ext == ".MHTML";
}

// The file a path ends at, links followed; the path itself when it cannot be resolved.
std::string RealFile(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(path, ec);
    return ec ? path : real.string();
}

bool SamePath(const std::string& a, const std::string& b)
{
    return !a.empty() && !b.empty() && plat::ExpandFileName(a) == plat::ExpandFileName(b);
}

// Folders compared as the file system resolves them (links followed, "." and ".." folded).
bool SameFolder(const std::string& a, const std::string& b)
{
    std::error_code ea, eb;
    const auto ra = std::filesystem::weakly_canonical(a.empty() ? "." : a, ea);
    const auto rb = std::filesystem::weakly_canonical(b.empty() ? "." : b, eb);
    return !ea && !eb && (ra / "").lexically_normal() == (rb / "").lexically_normal();
}

// Files compared as the file system resolves their folders.
bool SameFile(const std::string& a, const std::string& b)
{
    return !a.empty() && !b.empty() && plat::ExtractFileName(a) == plat::ExtractFileName(b)
        && SameFolder(plat::ExtractFilePath(a), plat::ExtractFilePath(b));
}

// Every name a program's command line reaches a file by: the program, each parameter, and each word
// of a parameter, which a shell given it as a command line would read as names of their own.
std::vector<std::string> NamedPaths(const std::string& Program, const std::string& Params)
{
    constexpr const char* kWordBreaks = " \t\r\n;&|<>()`'\"=,";
    std::vector<std::string> named { Program };
    for (const std::string& arg : plat::SplitCommandLine(Params)) {
        named.push_back(arg);
        for (size_t start = 0; start < arg.size();) {
            const size_t end = std::min(arg.find_first_of(kWordBreaks, start), arg.size());
            if (end > start && end - start < arg.size())
                named.push_back(arg.substr(start, end - start));
            start = end + 1;
        }
    }
    return named;
}

// Whether path, as written and as the file system resolves it, lies in folder or below it.
bool InsideFolder(const std::filesystem::path& path, const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(folder.empty() ? "." : folder, ec);
    if (ec || base.empty())
        return false;
    const auto below = [&](const fs::path& p) {
        const fs::path relative = p.lexically_normal().lexically_relative(base);
        return !relative.empty() && *relative.begin() != ".." && relative != ".";
    };
    const fs::path resolved = fs::weakly_canonical(path, ec);
    return below(fs::absolute(path, ec)) || (!ec && below(resolved));
}

// Whether the folders of a relative path below base can be made without passing a link.
bool FoldersStayInside(const std::string& base, const std::string& relative)
{
    const size_t slash = relative.rfind('/');
    if (slash == std::string::npos)
        return true;
    if (!base.empty() && !plat::DirectoryExists(base))
        plat::ForceDirectories(base);
    auto folder = plat::TSafeFolder::Open(base.empty() ? "." : base);
    std::string failed;
    return folder && folder->OpenSub(relative.substr(0, slash), true, failed) != nullptr;
}

// Removes the regular files of the working folder named like one of names (without regard to case);
// the ones that could not be removed.
std::vector<std::string> RemoveNamed(const std::string& Work, const std::vector<std::string>& names)
{
    std::vector<std::string> kept;
    for (const plat::TSearchRec& entry : plat::ListFolder(Work, "*", plat::faHidden)) {
        const std::string upper = plat::UpperCase(entry.Name);
        const bool named = std::any_of(
            names.begin(), names.end(), [&](const std::string& n) { return plat::UpperCase(n) == upper; });
        if (named && plat::FileExists(Work + entry.Name) && !plat::IsSymLink(Work + entry.Name)
            && !plat::DeleteFile(Work + entry.Name))
            kept.push_back(Work + entry.Name);
    }
    return kept;
}

// Removes the regular files of places that lie in the folder; the ones that could not be removed.
std::vector<std::string> RemoveFromFolder(const std::string& Folder, const std::vector<std::string>& places)
{
    std::vector<std::string> kept;
    for (const std::string& place : places)
        if (SameFolder(plat::ExtractFilePath(place), Folder) && plat::FileExists(place)
            && !plat::IsSymLink(place) && !plat::DeleteFile(place))
            kept.push_back(place);
    return kept;
}

// The staging folders of the update's other entries, in list order: a cabinet set's later cabinets
// come as entries of the same update, and are taken from there.
std::vector<std::string> OtherEntryFolders(const std::string& Folder)
{
    const std::string root = plat::ExtractFilePath(plat::ExcludeTrailingPathDelimiter(Folder));
    std::vector<std::pair<long, std::string>> numbered;
    for (const plat::TSearchRec& entry : plat::ListFolder(root, "*", plat::faDirectory))
        if ((entry.Attr & plat::faDirectory) && !entry.Name.empty()
            && entry.Name.find_first_not_of("0123456789") == std::string::npos
            && root + entry.Name + "/" != Folder)
            numbered.emplace_back(std::strtol(entry.Name.c_str(), nullptr, 10), root + entry.Name + "/");
    std::sort(numbered.begin(), numbered.end());
    std::vector<std::string> folders;
    for (const auto& [number, folder] : numbered)
        folders.push_back(folder);
    return folders;
}

// What lands in the working folder only for one file step: files that came by an untrusted route, and
// cabinets that a set read (told apart once a set was unpacked); left there, they would count against
// every later update's programs.
class TPassingFiles {
public:
    void Untrusted(const std::vector<std::string>& Targets)
    {
        FPassing.insert(FPassing.end(), Targets.begin(), Targets.end());
    }
    void Staged(bool UnpacksASet, bool Cabinet, const std::vector<std::string>& Targets)
    {
        if (UnpacksASet)
            FSetUnpacked = true;
        else if (Cabinet)
            FCabinets.insert(FCabinets.end(), Targets.begin(), Targets.end());
    }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> files = FPassing;
        if (FSetUnpacked)
            files.insert(files.end(), FCabinets.begin(), FCabinets.end());
        return files;
    }

private:
    std::vector<std::string> FPassing, FCabinets;
    bool FSetUnpacked = false;
};

} // namespace

// ---- Unpacking on arrival

void TNuTransfer::UnpackArrived(const std::string& Path, const std::string& tgt, bool Announce)
{
    if (plat::UpperCase(Path).find(".CAB") == std::string::npos) {
        if (U.KeepIntermediateFiles)
            plat::ExpandSzddFile(Path, plat::ExtractFilePath(Path));
        else
            ExpandCompressedFile(Path, plat::ExtractFilePath(Path));
        return;
    }
    if (Announce)
        U.DoStatus(965, Path, 3, 0);
    if (ExtractCabinet(Path, tgt) == 0 && !U.KeepIntermediateFiles)
        plat::DeleteFile(Path);
}

// ---- Programs

bool TNuInstall::RunProgram(const std::vector<std::string>& Args, const std::string& OutputFile,
    bool ShowAnimation, const std::string& Message, const std::string& Caption)
{
    std::string line;
    for (const std::string& arg : Args)
        line += (line.empty() ? "" : " ") + (arg.find(' ') == std::string::npos ? arg : "\"" + arg + "\"");
    U.DoStatus(18, "Exec: " + line, 18, 0);
    const auto dialogs = ShowAnimation ? NUDialogs() : nullptr;
    plat::TProcessResult result;
    if (dialogs) {
        // The wait runs on a worker so the busy window keeps moving; the worker touches no window.
        dialogs->ShowBusy(Caption, Message);
        const auto [waited, lastError] = NuServeWhile(
            [&Args, &OutputFile] {
                plat::TProcessResult r = plat::RunAndWaitProcess(Args, OutputFile);
                return std::make_pair(r, plat::GetLastError());
            },
            [&dialogs] { dialogs->ProcessMessages(); });
        result = waited;
        plat::SetLastError(lastError);
        dialogs->HideBusy();
    } else {
        result = plat::RunAndWaitProcess(Args, OutputFile);
    }
    if (!result.Started)
        return false;
    if (result.ExitCode != 0) {
        plat::SetLastError(8192u + static_cast<uint32_t>(result.ExitCode));
        return false;
    }
    return true;
}

bool TNetUpdate::RunAndWait(const std::string& CommandLine, bool /*ShowWindow*/, const std::string& Message,
    const std::string& Caption, bool ShowAnimation)
{
    return FInstall->RunProgram(
        plat::SplitCommandLine(CommandLine), std::string(), ShowAnimation, Message, Caption);
}

void TNetUpdate::ExtractPatcher() { }

// ---- Fetching, checking and placing

std::vector<std::string> TNuInstall::AppComponentNames() const
{
    std::vector<std::string> names;
    size_t i = 0;
    while (i < U.FAppComps.size()) {
        const size_t j = std::min(U.FAppComps.find_first_of(" \t,;", i), U.FAppComps.size());
        std::string token = U.FAppComps.substr(i, j - i);
        const size_t sep = token.find_last_of("/\\");
        if (sep != std::string::npos)
            token = token.substr(sep + 1);
        if (!token.empty())
            names.push_back(token);
        i = j + 1;
    }
    return names;
}

bool TNuInstall::IsAppComponent(const std::string& Name) const
{
    const std::string wanted = plat::UpperCase(Name);
    for (const std::string& name : AppComponentNames())
        if (plat::UpperCase(name) == wanted)
            return true;
    return false;
}

bool TNuInstall::NeedsTrustedRoute(const TFileDescription& Entry, const std::string& Name)
{
    if (IsAppComponent(Name))
        return true;
    const std::string ext = plat::UpperCase(plat::ExtractFileExt(Name));
    if ((U.ExtractCAB && Entry.FCompressed)
        || (ext == ".PAT" && U.ApplyPatch && !Entry.FLocalVersion.empty()))
        return true;
    // Staying in the working folder needs none, unless a program runs from that folder.
    const std::vector<std::string> guarded = GuardedFolders();
    const std::string& work = guarded.front();
    const bool runsFromWork = std::any_of(guarded.begin() + 1, guarded.end(),
        [&](const std::string& folder) { return SameFolder(work, folder); });
    return !SameFolder(EntryFolder(Entry, work), work) || runsFromWork
        || StartedByName(EntryPlace(Entry, Name));
}

bool TNuInstall::StartedByName(const std::string& Place)
{
    // A file staying in the working folder still runs when the control file's actions name it, as
    // the program or among its parameters (a shell given a script), or when it is the patch tool.
    const auto ini = U.OpenControlFile();
    for (const std::string key : { "runbefore", "runafter" })
        for (const std::string& name : NamedPaths(U.LocalPathValue(ini->ReadString("action", key, "")),
                 ini->ReadString("action", key + "param", "")))
            if (SameFile(name, Place))
                return true;
    return SameFile(plat::IncludeTrailingPathDelimiter(plat::GetCurrentDir()) + "patcher.exe", Place);
}

std::string TNuInstall::EntryFolder(const TFileDescription& Entry, const std::string& Work) const
{
    return !Entry.FTargetDir.empty() ? Entry.FTargetDir : (U.UseWinTempDir ? Work : std::string());
}

std::string TNuInstall::EntryPlace(const TFileDescription& Entry, const std::string& Name)
{
    std::string work;
    U.WinTempDir(work);
    const std::string folder = EntryFolder(Entry, work);
    return plat::IncludeTrailingPathDelimiter(folder.empty() ? "." : folder) + Name;
}

std::vector<std::string> TNuInstall::GuardedFolders() const
{
    std::string work;
    U.WinTempDir(work);
    std::vector<std::string> folders { work, plat::ExtractFilePath(plat::ApplicationExeName()) };
    if (!U.FAppName.empty())
        folders.push_back(plat::ExtractFilePath(RestartApplication()));
    return folders;
}

std::string TNuInstall::UntrustedFileNamed(const std::string& Program, const std::string& Params) const
{
    const std::vector<std::string> guarded = GuardedFolders();
    const std::string here = plat::IncludeTrailingPathDelimiter(plat::GetCurrentDir());
    const auto among = [](const std::string& name, const std::vector<std::string>& places) {
        return std::any_of(
            places.begin(), places.end(), [&](const std::string& place) { return SameFile(name, place); });
    };
    for (const std::string& name : NamedPaths(Program, Params)) {
        if (name.empty())
            continue;
        if (among(name, FUntrustedPlaces))
            return name;
        // A file that lies there now, whoever left it, unless this update brought it.
        const std::string path = name[0] == '/' ? name : here + name;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec) || among(path, FTrustedPlaces))
            continue;
        if (std::any_of(guarded.begin(), guarded.end(),
                [&](const std::string& folder) { return InsideFolder(path, folder); }))
            return name;
    }
    return std::string();
}

std::string TNuInstall::CommandLineRisk() const
{
    if (!FUntrustedPlaces.empty())
        return FUntrustedPlaces.front() + " of this update did not come from a local folder or HTTPS";
    if (!FFilesFetched)
        if (const std::string coming = UntrustedEntryComing(); !coming.empty())
            return coming + " of this update will not come from a local folder or HTTPS";
    // The program's folders hold what was installed and what came by a trusted route: a file another
    // run left lies in the working folder (which may be one of them).
    namespace fs = std::filesystem;
    constexpr int kMostEntries = 10000;
    std::string work;
    U.WinTempDir(work);
    std::error_code ec;
    int entries = 0;
    for (fs::recursive_directory_iterator it(work.empty() ? "." : work, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (++entries > kMostEntries)
            return "the working folder holds more than " + std::to_string(kMostEntries) + " entries";
        // What the engine holds now (the control file's copy, the staging folder); a name of its
        // prefix that no live mark holds is somebody else's.
        if (it.depth() == 0 && plat::OwnedNow(work, U.kTempPrefix, it->path().filename().string())) {
            it.disable_recursion_pending();
            continue;
        }
        std::error_code type;
        if (fs::is_directory(it->symlink_status(type)))
            continue;
        const std::string path = it->path().string();
        if (std::any_of(FTrustedPlaces.begin(), FTrustedPlaces.end(),
                [&](const std::string& place) { return SameFile(path, place); }))
            continue;
        return "the working folder holds " + path + ", which this update did not bring";
    }
    return std::string();
}

std::string TNuInstall::UntrustedEntryComing() const
{
    if (U.UpdateType == fileUpdate)
        return std::string();
    const auto ini = U.OpenControlFile();
    const int count = std::min(ini->ReadInteger("files", "count", 0), TNetUpdate::kMaxFileEntries);
    for (int n = 1; n <= count; ++n) {
        const std::string url = ini->ReadString("file" + std::to_string(n), "url", "");
        if (!U.FTransfer->CheckedHttps(url))
            return U.HideURLInLogFile ? plat::ExtractFileName(url) : url;
    }
    return std::string();
}

std::string TNuInstall::CommandLineRefusal(
    const std::string& Program, const std::vector<std::string>& Args) const
{
    const std::string runner = NuCommandLineRunner(Program, Args);
    if (runner.empty())
        return BroughtRefusal(Program);
    const std::string risk = CommandLineRisk();
    return risk.empty() ? std::string() : "gives " + runner + " a command line while " + risk;
}

std::string TNuInstall::BroughtRefusal(const std::string& File) const
{
    std::error_code ec;
    const auto brought
        = [&](const std::string& place) { return std::filesystem::equivalent(File, place, ec); };
    if (std::none_of(FTrustedPlaces.begin(), FTrustedPlaces.end(), brought)
        && std::none_of(FUntrustedPlaces.begin(), FUntrustedPlaces.end(), brought))
        return std::string();
    const std::string risk = CommandLineRisk();
    return risk.empty() ? std::string()
                        : "starts " + RealFile(File) + ", which this update brought, while " + risk;
}

std::string TNuInstall::ActionRefusal(const std::string& File, const std::vector<std::string>& Args) const
{
    // Told by the route its files came by, not by what the program is: any program given arguments
    // may run a file of the update, whatever it is called.
    if (const std::string why = CommandLineRefusal(File, Args); !why.empty() || Args.empty())
        return why;
    const std::string risk = CommandLineRisk();
    return risk.empty() ? std::string() : "gives " + RealFile(File) + " arguments while " + risk;
}

bool TNuInstall::TrustedRoute(const std::string& Name, const std::string& Url, std::string& Why) const
{
    if (!U.ProgramsAllowed()) {
        Why = Name + " needs a control file from a local folder or HTTPS";
        return false;
    }
    if (U.UpdateType == fileUpdate)
        return true;
    if (U.FTransfer->CheckedHttps(Url))
        return true;
    Why = Name
        + " needs a local folder or HTTPS with the certificate check: " + (U.HideURLInLogFile ? Name : Url);
    return false;
}

int64_t TNuInstall::DownloadBound(
    const TFileDescription& Entry, const std::string& Name, const std::string& Folder, bool& Ceiling) const
{
    // The announced size is the download's own unless the download is unpacked or patched into the
    // file it describes.
    const std::string ext = plat::UpperCase(plat::ExtractFileExt(Name));
    const bool reshaped = !IsAppComponent(Name)
        && ((U.ExtractCAB && Entry.FCompressed)
            || (ext == ".PAT" && U.ApplyPatch && !Entry.FLocalVersion.empty()));
    Ceiling = reshaped || Entry.FNewSize <= 0;
    if (!Ceiling)
        return Entry.FNewSize;
    // Without one the server decides how much comes: a ceiling keeps an endless answer from filling
    // the disk the program and its staging share.
    const int64_t free = plat::DiskFree(Folder);
    return free < 0 ? kUnsizedCeiling : std::min(kUnsizedCeiling, free - kDiskReserve);
}

std::string TNuInstall::UncheckedRefusal(
    const TFileDescription& Entry, const std::string& Name, int64_t Bound) const
{
    // A program file is checked against what the control file says of it, or not taken at all.
    if (IsAppComponent(Name) && Entry.FNewSize <= 0 && Entry.FNewCheckSum == -1)
        return Name + " is a program file without a size or a checksum to check it by";
    if (Bound <= 0)
        return Name + " has no announced size and the disk keeps less than "
            + std::to_string(kDiskReserve >> 20) + " MiB free";
    return std::string();
}

bool TNuInstall::VerifyEntryFile(
    const TFileDescription& Entry, const std::string& File, const std::string& Url)
{
    std::string problem;
    if (Entry.FNewSize > 0 && NuFileSize32(File) != Entry.FNewSize)
        problem = "size " + std::to_string(plat::FileSizeOf(File)) + " where "
            + std::to_string(Entry.FNewSize) + " was announced";
    else if (Entry.FNewCheckSum != -1) {
        const int32_t sum = U.UseCRC32 ? FileCRC32(File) : FileByteSum(File);
        if (sum != Entry.FNewCheckSum)
            problem = "checksum " + std::to_string(sum) + " where " + std::to_string(Entry.FNewCheckSum)
                + " was announced";
    }
    if (problem.empty())
        return true;
    U.DoStatus(946, (U.HideURLInLogFile ? U.URLtoFile(Url) : Url) + " (" + problem + ")", 2, 9);
    return false;
}

std::string TNuInstall::UntrustedSetCabinet(const std::string& Path) const
{
    const std::string folder = plat::ExtractFilePath(Path);
    const auto entry = std::find_if(FStagedEntries.begin(), FStagedEntries.end(),
        [&](const TStagedEntry& e) { return e.Folder == folder; });
    if (entry != FStagedEntries.end() && entry->Trusted)
        return std::string();
    const std::string name = plat::ExtractFileName(Path);
    const std::string url = entry == FStagedEntries.end() || U.HideURLInLogFile ? name : entry->Url;
    return "its cabinet " + name
        + " did not come from a local folder or HTTPS with the certificate check: " + url;
}

bool TNuInstall::ApplyPatchFile(TFileDescription& Entry, const std::string& Patch, const std::string& Copy)
{
    const std::string tool = plat::IncludeTrailingPathDelimiter(plat::GetCurrentDir()) + "patcher.exe";
    if (U.FUtility && !plat::FileExists(tool))
        U.ExtractPatcher();
    // The tool is a program the update starts: held to the gate as an action's program is.
    if (const std::string named = UntrustedFileNamed(tool, std::string()); !named.empty()) {
        U.DoStatus(
            kNuRefusedId, "the patch tool " + named + " did not come from a local folder or HTTPS", 0, 0);
        return false;
    }
    if (const std::string why = CommandLineRefusal(tool, { Patch, Copy }); !why.empty()) {
        U.DoStatus(kNuRefusedId, "the patch tool " + why, 0, 0);
        return false;
    }
    if (!plat::FileExists(Entry.FLocalVersion) || !plat::CopyFile(Entry.FLocalVersion, Copy, false))
        return false;
    std::vector<std::string> args { tool };
    if (U.Logging)
        args.push_back("-v");
    args.push_back(Patch);
    args.push_back(Copy);
    const bool animation = U.FUtility ? U.FUtility->ShowAnimation : false;
    const std::string message = U.FUtility ? U.FUtility->StatusMessage : std::string();
    const std::string caption = U.FUtility ? U.FUtility->StatusCaption : std::string();
    return RunProgram(
        args, U.Logging ? NuLogFilePath(NuLogFileName()) : std::string(), animation, message, caption);
}

bool TNuInstall::StageEntry(TFileDescription& Entry, const std::string& Folder, const std::string& Name,
    const std::string& Url, TNuFilePlacement& Placement)
{
    const std::string staged = Folder + Name;
    const std::string unpacked = plat::ExcludeTrailingPathDelimiter(Folder) + "-unpacked/";
    std::string work;
    U.WinTempDir(work);
    const std::string& target = Entry.FTargetDir;
    const std::string download = U.UseWinTempDir ? work : target;
    if (IsAppComponent(Name)) {
        U.FAppCompsIncluded = true;
        U.DoStatus(962, Name, 0, 0);
        if (!VerifyEntryFile(Entry, staged, Url))
            return false;
        TNuCheckedFile arrived;
        arrived.Name = Name;
        arrived.ChunkBytes = plat::kSha256ChunkBytes;
        // Hashed as it arrived when it came over the network; read again otherwise.
        const TNuTransfer& transfer = *U.FTransfer;
        if (!transfer.FArrivalSha256.empty() && transfer.FArrivalPath == staged) {
            arrived.Sha256 = transfer.FArrivalSha256;
            arrived.Chunks = transfer.FArrivalChunks;
            arrived.Size = transfer.FArrivalSize;
        } else if (!plat::FileSha256(staged, arrived.Sha256, arrived.Size, &arrived.Chunks)) {
            U.DoStatus(946, (U.HideURLInLogFile ? Name : Url) + " (it cannot be read)", 2, 9);
            return false;
        }
        FArrivedComponents.push_back(arrived);
        Placement.Add(staged, work + Name);
        return true;
    }
    const std::string ext = plat::UpperCase(plat::ExtractFileExt(Name));
    std::vector<std::pair<std::string, std::string>> places;
    std::vector<std::string> executables;
    if (ext == ".CAB" && U.ExtractCAB && Entry.FCompressed) {
        plat::TUnpackLimits limits;
        limits.RefuseSetCabinet = [this](const std::string& path) { return UntrustedSetCabinet(path); };
        const plat::TUnpackResult result
            = plat::ExtractCabinetFile(staged, unpacked, limits, OtherEntryFolders(Folder));
        executables = result.Executables;
        bool inside = result.Ok;
        for (size_t k = 0; inside && k < result.Files.size(); ++k) {
            const std::string relative = result.Files[k].substr(unpacked.size());
            inside = FoldersStayInside(target, relative);
            places.emplace_back(result.Files[k], target + relative);
        }
        if (!inside) {
            // Why, naming the entry or cabinet that failed: never a set placed with a file left out.
            U.DoStatus(947, result.Error.empty() ? staged : result.Error, 8, 0);
            return false;
        }
        if (U.KeepIntermediateFiles)
            places.emplace_back(staged, download + Name);
        // The set's other cabinets went into its files: none stays behind in the working folder.
        else
            for (const std::string& cabinet : result.SetCabinets)
                Placement.DropFrom(cabinet, work);
    } else if (ext != ".CAB" && U.ExtractCAB && Entry.FCompressed) {
        const plat::TExpandResult result = plat::ExpandSzddFile(staged, unpacked);
        if (!result.Ok && !result.NotCompressed) {
            U.DoStatus(947, staged, 8, 0);
            return false;
        }
        if (result.Ok) {
            places.emplace_back(result.Files.front(), target + plat::ExtractFileName(result.Files.front()));
            if (U.KeepIntermediateFiles)
                places.emplace_back(staged, target + Name);
        } else {
            places.emplace_back(staged, target + Name);
        }
    } else if (ext == ".PAT" && U.ApplyPatch && !Entry.FLocalVersion.empty()) {
        plat::ForceDirectories(unpacked);
        const std::string copy = unpacked + plat::ExtractFileName(Entry.FLocalVersion);
        if (!ApplyPatchFile(Entry, staged, copy)) {
            U.DoStatus(946, (U.HideURLInLogFile ? Name : Url) + " (the patch could not be applied)", 2, 9);
            return false;
        }
        places.emplace_back(copy, Entry.FLocalVersion);
        if (U.KeepIntermediateFiles)
            places.emplace_back(staged, download + Name);
    } else {
        places.emplace_back(staged, (target.empty() ? download : target) + Name);
    }
    // The file checked is the one the entry names as its local version, else the download.
    std::string checked = staged;
    for (const auto& [from, to] : places)
        if (SamePath(to, Entry.FLocalVersion))
            checked = from;
    if (!VerifyEntryFile(Entry, checked, Url))
        return false;
    for (const auto& [from, to] : places)
        Placement.Add(from, to, std::find(executables.begin(), executables.end(), from) != executables.end());
    return true;
}

int TNetUpdate::GetFileUpdates()
{
    TNetUpdateUpdate mode = UpdateUpdate;
    const int count = FFileList.Count();
    const std::string work = FTransfer->WorkFolder();
    const StagingFolder staging(
        work.empty() && UseWinTempDir ? nullptr : plat::TOwnedName::MakeFolder(work, kTempPrefix, "-stage-"));
    if (staging.Path().empty()) {
        DoStatus(946, work, 2, 9);
        FAppClose = false;
        return -1;
    }
    const auto dialogs = NUDialogs();
    const auto ask = [&](const std::string& text) { return dialogs && dialogs->AskYesNo(text); };
    // Nothing an earlier, refused or failed update left for the restarter stays to be taken for this
    // one's.
    FInstall->FArrivedComponents.clear();
    FInstall->FUntrustedPlaces.clear();
    FInstall->FTrustedPlaces.clear();
    FInstall->FFilesFetched = true;
    FInstall->FStagedEntries.clear();
    for (const std::string& kept : RemoveNamed(work, FInstall->AppComponentNames()))
        LogFailure("Unable to delete file " + kept);
    TNuFilePlacement placement(plat::UserDocumentsFolder());
    bool failed = false;
    TPassingFiles passing;
    for (int i = 0; i < count; ++i) {
        TFileDescription& entry = FFileList.Items(i);
        std::string url = entry.FURL;
        if (mode == nuuPromptAll && !ask(NuStatusText(909) + URLtoFile(url)))
            continue;
        if (mode == nuuPromptOnce && !ask(NuStatusText(910)))
            break;
        FFileList.FActiveItem = i;
        if (OnBeforeFileDownload)
            OnBeforeFileDownload(this, i + 1, entry.FDescription, url);
        const std::string folder = staging.Path() + "/" + std::to_string(i + 1) + "/";
        plat::CreateDir(folder);
        const std::string name = URLtoFile(url);
        const bool trusted = FInstall->NeedsTrustedRoute(entry, name);
        std::string untrusted;
        const bool trustedRoute = FInstall->TrustedRoute(name, url, untrusted);
        // Until it has come by a trusted route, whatever is at the entry's place may not reach a
        // program the update starts, not even as a parameter.
        FInstall->FUntrustedPlaces.push_back(FInstall->EntryPlace(entry, name));
        std::string refusal = entry.FRefusal;
        if (refusal.empty() && trusted && !trustedRoute)
            refusal = untrusted;
        bool ceiling = false;
        const int64_t bound = FInstall->DownloadBound(entry, name, folder, ceiling);
        if (refusal.empty())
            refusal = FInstall->UncheckedRefusal(entry, name, bound);
        if (!refusal.empty()) {
            // Refused before a byte is fetched; reported as a download that failed.
            DoStatus(kNuRefusedId, refusal, 2, 9);
            failed = true;
        } else {
            // A refused entry makes no folder either.
            if (!entry.FTargetDir.empty() && !plat::DirectoryExists(entry.FTargetDir))
                ForceFolders(entry.FTargetDir);
            const plat::TScopedRestore secure(FTransfer->FRequireSecureRoute, trusted);
            const plat::TScopedRestore hashed(FTransfer->FHashArrival, FInstall->IsAppComponent(name));
            const plat::TScopedRestore notPage(FTransfer->FRefuseHtml, !IsPageName(name));
            const bool arrived = FTransfer->FetchEntry(FHintConnect, url, folder, bound);
            const int staged = placement.Count();
            const bool cameTrusted = !FTransfer->FDeliveredByHandler && trustedRoute
                && (UpdateType == fileUpdate || FTransfer->ArrivedOverHttps());
            if (!arrived && ceiling && FTransfer->FLengthFault == TNuLengthFault::TooLarge)
                DoStatus(kNuRefusedId,
                    name + " has no announced size and ran past the " + std::to_string(bound)
                        + " bytes it may bring",
                    2, 9);
            if (arrived && trusted && FTransfer->FDeliveredByHandler) {
                DoStatus(kNuRefusedId, name + " was delivered by a handler, not a trusted route", 2, 9);
                failed = true;
            } else if (!arrived) {
                DoStatus(946, HideURLInLogFile ? name : url, 2, 9);
                failed = true;
            } else if (!FInstall->StageEntry(entry, folder, name, url, placement)) {
                failed = true;
            } else {
                const std::vector<std::string> targets = placement.TargetsFrom(staged);
                if (cameTrusted) {
                    // It came by a trusted route: what it puts in place may run.
                    FInstall->FUntrustedPlaces.pop_back();
                    FInstall->FTrustedPlaces.insert(
                        FInstall->FTrustedPlaces.end(), targets.begin(), targets.end());
                } else {
                    passing.Untrusted(targets);
                }
                passing.Staged(
                    plat::UpperCase(plat::ExtractFileExt(name)) == ".CAB" && ExtractCAB && entry.FCompressed,
                    plat::IsCabinetFile(folder + name), targets);
            }
            if (arrived)
                FInstall->FStagedEntries.push_back({ folder, url, cameTrusted });
        }
        if (mode == nuuPromptOnce)
            mode = nuuSilent;
    }
    if (failed) {
        FAppClose = false;
        FInstall->FArrivedComponents.clear();
        return -1;
    }
    if (const auto failure = placement.PlaceAll()) {
        DoStatus(failure->Id, failure->Arg, 19, failure->Id == 972 ? 6 : 7);
        LogFailure(failure->LogLine);
        FAppClose = false;
        FInstall->FArrivedComponents.clear();
        return -1;
    }
    for (const std::string& line : placement.Leftovers())
        LogFailure(line);
    for (const std::string& kept : RemoveFromFolder(work, passing.Files()))
        LogFailure("Unable to delete file " + kept);
    return 0;
}
