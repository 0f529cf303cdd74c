// The control file: fetching it, the version decision, the [application] values, the file
// entries and their filtering, folder macros, dates and the registry values.

#include "netupdate/NUpdate/NuDateParse.h"
#include "netupdate/NUpdate/NuServeWhile.h"
#include "netupdate/NUpdate/NuStatusLog.h"
#include "netupdate/NUpdate/TNetUpdate.h"
#include "netupdate/NUpdate/TNuInstall.h"
#include "netupdate/NUpdate/TNuTransfer.h"
#include "platform/classes/SysUtils.h"
#include "platform/classes/Thread.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/OwnedName.h"
#include "platform/win/KnownFolders.h"
#include "platform/win/ProcessInfo.h"
#include "platform/win/Registry.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>

// "\n" (a backslash and the letter n) becomes CR.
std::string TNetUpdate::WithLineBreaks(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end is kept. There is no escape for the backslash itself, so
        // "C:\new" becomes "C:", a CR and "ew"; use this on message texts, not on paths.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\r';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

namespace {

std::string Slashes(std::string text)
{
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}

bool Flag(plat::TCustomIniFile& ini, const std::string& section, const std::string& key, int def = 0)
{
    // Exactly 1 means on; 2 or -1 counts as off. A missing key takes def, which is how preselect
    // starts out on.
    return ini.ReadInteger(section, key, def) == 1;
}

// A control file holds at least one of the control file's own sections.
bool IsControlFile(plat::TMemIniFile& Ini)
{
    plat::TStringList sections;
    Ini.ReadSections(sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string name = plat::LowerCase(sections[i]);
        // The length test is needed because the digit search finds nothing wrong with a bare
        // "file". So "file12" passes, while "file" and "file1a" do not.
        const bool numbered = name.size() > 4 && name.rfind("file", 0) == 0
            && name.find_first_not_of("0123456789", 4) == std::string::npos;
        if (name == "update" || name == "application" || name == "action" || name == "custom"
            || name == "files" || numbered || name.rfind("whatsnew", 0) == 0 || name.rfind("eula", 0) == 0)
            return true;
    }
    return false;
}

} // namespace

namespace {

std::shared_ptr<plat::TMemIniFile> ReadIfBounded(const std::string& Name, int64_t Size)
{
    // An empty document instead of null lets callers read their defaults without a check. It has
    // no sections, so ReadControlFile turns an oversized file down as no control file. A file of
    // exactly kMaxTextBytes is still read.
    if (Size < 0 || Size > TNetUpdate::kMaxTextBytes)
        return std::make_shared<plat::TMemIniFile>(std::string());
    return std::make_shared<plat::TMemIniFile>(Name);
}

// Files up to this size are read where they are asked for: the reading takes no longer than a
// message pass.
constexpr int64_t kReadInPlaceBytes = 64 * 1024;

// Reads a control file; none when the file holds none of a control file's sections. On the window's
// thread a large one is read, and its sections listed, on a worker while Serve runs the window's
// messages, so the window answers however long the file is.
std::shared_ptr<plat::TMemIniFile> ReadControlFile(
    const std::string& Name, const std::function<void()>& Serve)
{
    const int64_t size = Name.empty() ? -1 : plat::FileSizeOf(Name);
    // Name is captured by value: it refers to FControlFileName, which a message handler can clear
    // through StopConnection while the worker is still reading.
    const auto read = [Name, size] {
        auto ini = ReadIfBounded(Name, size);
        return IsControlFile(*ini) ? ini : nullptr;
    };
    // Off the main thread there are no window messages to serve, so even a large file is read
    // directly.
    if (size <= kReadInPlaceBytes || !plat::IsMainThread())
        return read();
    return NuServeWhile(read, Serve);
}

// Last-write time of a local file as local date-time; nullopt when it has none.
std::optional<plat::TDateTime> FileDateTime(const std::string& path)
{
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec))
        return std::nullopt;
    const auto stamp = std::filesystem::last_write_time(path, ec);
    if (ec)
        return std::nullopt;
    const auto system = std::chrono::file_clock::to_sys(stamp);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch()).count();
    // Rounds down for times before 1970 too, so the milliseconds left over stay between 0 and 999.
    // For ms = -1 it gives (-1 - 999) / 1000 = -1 second and 999 ms; plain division would give 0
    // seconds and -1 ms.
    const std::time_t seconds = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    std::tm local {};
    if (!localtime_r(&seconds, &local))
        return std::nullopt;
    return plat::EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
        local.tm_min, local.tm_sec, static_cast<int>(ms - static_cast<long long>(seconds) * 1000));
}

} // namespace

std::shared_ptr<plat::TMemIniFile> TNetUpdate::OpenControlFile() const
{
    // The caller shares ownership of the reading, so a document in use survives a DropControlFile
    // that happens meanwhile. With no control file the caller gets an empty document, and its
    // reads return their defaults.
    const TNuTransfer& transfer = *FTransfer;
    // The reading belongs to the copy it was read from; a control file named since is read anew.
    if (transfer.FControl && transfer.FControlCopy && transfer.FControlCopy->Path() == FControlFileName)
        return transfer.FControl;
    return ReadIfBounded(
        FControlFileName, FControlFileName.empty() ? -1 : plat::FileSizeOf(FControlFileName));
}

void TNetUpdate::DropControlFile()
{
    // Whatever FControlFileName names is deleted, so do not point it at a file that has to stay.
    if (!FControlFileName.empty())
        plat::DeleteFile(FControlFileName);
    FControlFileName.clear();
    FTransfer->FControl.reset();
    FTransfer->FControlCopy.reset();
}

std::string TNetUpdate::LocalPathValue(const std::string& Text)
{
    // Macros go first, so backslashes in an inserted folder are turned as well. A refused macro
    // leaves an empty path, with the reason in FMacroRefusal.
    return Slashes(ExpandMacros(Text));
}

void TNetUpdate::GetControlFileURL(std::string& Url)
{
    // An address saved in the registry, for instance by a control file's updateURL, wins over the
    // URL property.
    URLGet(Url);
    if (Url.empty())
        Url = URL;
    Url = ExpandMacros(Url);
}

int TNetUpdate::GetControlFile()
{
    // Everything the last control file decided is reset before the fetch, so an early return
    // leaves no old refusal, places or source behind. With the source at None, ProgramsAllowed
    // refuses until the new file's route is known.
    FCancelled = false;
    DropControlFile();
    FControlSource = TControlSource::None;
    FUpdateRefusal.clear();
    FInstall->FUntrustedPlaces.clear();
    FInstall->FTrustedPlaces.clear();
    FInstall->FFilesFetched = false;
    // What a killed earlier run left in the working folder (its control file's copy, a partial
    // download, a staging folder) goes first.
    const std::string work = FTransfer->WorkFolder();
    if (work.empty() && UseWinTempDir) {
        DoStatus(925, "", 2, 0);
        return 4;
    }
    plat::RemoveOrphanedNames(work, kTempPrefix);
    std::string url;
    GetControlFileURL(url);
    // The address is also empty when GetControlFileURL met a refused macro; both cases end as "not
    // fetched".
    auto fetched = url.empty() ? nullptr : FTransfer->FetchPrivate(url, kMaxTextBytes);
    if (!fetched) {
        DoStatus(925, "", 2, 0);
        return 4;
    }
    FControlFileName = fetched->Path();
    FTransfer->FControlCopy = std::move(fetched);
    // ReadControlFile may run window messages, and a handler there can free this component. After
    // the read the token has to be asked before any member is touched.
    const plat::TAliveToken alive = AliveToken();
    auto control = ReadControlFile(FControlFileName, [this] { ProcessMessages(); });
    if (!alive)
        return 4;
    if (FControlFileName.empty()) {
        // The connection was stopped while the file was read.
        DoStatus(925, "", 2, 0);
        return 4;
    }
    if (!control) {
        // Garbage (random bytes, a cut file, a page in place of the control file) is no answer at all.
        DropControlFile();
        DoStatus(925, "", 2, 0);
        return 4;
    }
    FTransfer->FControl = std::move(control);
    // A file supplied by a handler counts as Other even when its address is HTTPS, since the route
    // it took is not known here. The source has to be settled before ReadApplicationSection, which
    // asks ProgramsAllowed.
    if (FTransfer->FDeliveredByHandler)
        FControlSource = TControlSource::Other;
    else if (UpdateType == fileUpdate)
        FControlSource = TControlSource::LocalFolder;
    else if (FTransfer->CheckedHttps(url) && FTransfer->ArrivedOverHttps())
        // Where the answer came from counts, not only the address asked for.
        FControlSource = TControlSource::Https;
    else
        FControlSource = TControlSource::Other;
    DoStatus(926, "", 3, 0);
    auto ini = OpenControlFile();
    int result = 0;
    // The comparison is exact, upper and lower case included. A mismatch still lets the
    // application values be read below; it is the result 5 that tells the caller to stop.
    if (SignatureCheck && ini->ReadString("update", "signature", "") != Signature) {
        DoStatus(927, "", 11, 4);
        result = 5;
    }
    ReadApplicationSection(*ini);
    return result;
}

void TNetUpdate::ReadApplicationSection(plat::TCustomIniFile& ini)
{
    FAppClose = Flag(ini, "application", "appupdate");
    FAppName = LocalPathValue(ini.ReadString("application", "appname", ""));
    FAppParam = ini.ReadString("application", "appparam", "");
    // Without a program name there is nothing to restart, so the request is dropped.
    if (FAppName.empty())
        FAppClose = false;
    if (OnSetAppParams)
        OnSetAppParams(this, FAppParam);
    // The handler may have emptied the parameters; FAppParam holds at least one blank from here
    // on.
    if (FAppParam.empty())
        FAppParam = " ";
    FAppComps = ExpandMacros(ini.ReadString("application", "appcomps", ""));
    FSilentRestart = Flag(ini, "application", "silentrestart");
    // The restarter would start the fetched components: only a trusted control file may ask it.
    if (FAppClose && !FAppComps.empty() && !ProgramsAllowed()) {
        // Clearing FAppClose makes AppNeedsRestart false. The text is also kept in FUpdateRefusal,
        // so it can be asked for after the status has passed.
        FAppClose = false;
        const char* const why = "appupdate needs a control file from a local folder or HTTPS";
        DoStatus(kNuRefusedId, why, 0, kNuRefusedId);
        FUpdateRefusal = NuFormatStatus(kNuRefusedId, why);
    }
}

int TNetUpdate::DoVersionCheck()
{
    auto ini = OpenControlFile();
    // The result starts as "no new version", and the tests run in the order date, unconditional,
    // then checksum, version or size. A later test runs only while the result is still 7, so a
    // date that is not newer does not end the check.
    int result = 7;
    FUpdateDescription = WithLineBreaks(ini->ReadString("update", "descr", ""));
    const std::string date = ini->ReadString("update", "date", "");
    if (!date.empty()) {
        DoStatus(928, "", 3, 0);
        FNewVersionDate = ParseDateTime(date, ini->ReadString("update", "time", ""));
        // Has to be set before UpdateDateGet, which falls back to this file's date when no
        // registry place is configured.
        FLocalFileDateCheck = LocalPathValue(ini->ReadString("update", "localversion", ""));
        FCurVersionDate = UpdateDateGet();
        // Equal dates mean no new version. An unreadable date reads as 1 January 1980, which is
        // not newer than the fallback of the same day.
        if (!(FCurVersionDate < FNewVersionDate)) {
            DoStatus(930, "", 4, 0);
        } else {
            DoStatus(929, plat::FormatDateTime("ddddd", FNewVersionDate), 5, 0);
            result = 6;
        }
    }
    // Any text counts, "0" included: the key's presence with a value is what matters.
    if (result == 7 && !ini->ReadString("update", "unconditional", "").empty())
        result = 8;
    if (result == 7) {
        std::string version = ini->ReadString("update", "newversion", "");
        const int size = ini->ReadInteger("update", "newsize", 0);
        std::string local = LocalPathValue(ini->ReadString("update", "localversion", ""));
        const int checksum = ini->ReadInteger("update", "newchecksum", -1);
        // A local file and at least one thing to compare are required. With no checksum and no
        // size, this guarantees that the version branch below has a version text.
        if (!local.empty() && (!version.empty() || size > 0 || checksum != -1)) {
            if (checksum != -1) {
                result = 10;
                DoStatus(931, "", 3, 0);
            } else if (size < 1) {
                result = 11;
                DoStatus(933, "", 3, 0);
            } else {
                result = 9;
                DoStatus(932, "", 3, 0);
            }
            // The branches above choose only the code and the status; the comparison gets all the
            // values. It may rewrite version and local as dotted versions, so local need not be a
            // path afterwards.
            if (IsNewerVersion(version, local, size, checksum)) {
                DoStatus(929, version, 5, 0);
            } else {
                DoStatus(930, "", 4, 0);
                result = 7;
            }
        }
        FNewVersionInfo = version;
        FCurVersionInfo = local;
    }
    if (OnCustomValidate) {
        bool allow = result != 7;
        OnCustomValidate(this, ini->ReadString("custom", "validatemsg", ""),
            ini->ReadString("custom", "validateparam", ""), allow);
        // The handler has the last word in both directions: it can refuse a newer version or allow
        // one judged old. An allowed 8 becomes 12 as well, so NewVersionAvailable then answers
        // without filtering the file list.
        result = allow ? 12 : 7;
    }
    return result;
}

int TNetUpdate::GetFileDetails()
{
    FFileList.Clear();
    auto ini = OpenControlFile();
    // The count comes from the fetched file, so it is capped before it sets the length of the
    // loop.
    const int count = std::min(ini->ReadInteger("files", "count", 0), kMaxFileEntries);
    if (count <= 0)
        return 0;
    DoStatus(943, "", 3, 0);
    // Sections are numbered from 1. A missing one still adds an entry with default values, so the
    // returned count matches the length of FFileList.
    for (int n = 1; n <= count; ++n)
        ReadFileEntry(*ini, n);
    return count;
}

void TNetUpdate::ReadFileEntry(plat::TCustomIniFile& ini, int number)
{
    const std::string section = "file" + std::to_string(number);
    // The reference stays valid while the list grows, because the list holds its entries through
    // pointers.
    TFileDescription& item = FFileList.Add();
    item.FURL = ExpandMacros(ini.ReadString(section, "url", ""));
    // FMacroRefusal belongs to the last expansion only, so it is picked up after each of the three
    // expanded values; the first refusal is the one the entry keeps.
    item.FRefusal = FMacroRefusal;
    item.FLocalVersion = LocalPathValue(ini.ReadString(section, "localversion", ""));
    item.FRefusal = item.FRefusal.empty() ? FMacroRefusal : item.FRefusal;
    item.FNewVersion = ini.ReadString(section, "newversion", "");
    item.FNewSize = ini.ReadInteger(section, "newsize", 0);
    // -1 stands for "no checksum given", which leaves 0 usable as a real checksum.
    item.FNewCheckSum = ini.ReadInteger(section, "newchecksum", -1);
    item.FNewCustomVer = ini.ReadString(section, "customversion", "");
    item.FNewDate = ini.ReadString(section, "date", "");
    item.FNewTime = ini.ReadString(section, "time", "");
    item.FDescription = ini.ReadString(section, "descr", "");
    item.FTargetDir = LocalPathValue(ini.ReadString(section, "targetdir", ""));
    item.FRefusal = item.FRefusal.empty() ? FMacroRefusal : item.FRefusal;
    // URLGetFile takes a target with a trailing '/' as a folder and one without as a file name. An
    // empty folder stays empty, since a slash alone would mean the root.
    if (!item.FTargetDir.empty() && item.FTargetDir.back() != '/')
        item.FTargetDir += '/';
    item.FCompressed = Flag(ini, section, "compressed");
    item.FFileSize = ini.ReadInteger(section, "filesize", 0);
    item.FMandatory = Flag(ini, section, "mandatory");
    item.FPreselect = Flag(ini, section, "preselect", 1);
    item.FHidden = Flag(ini, section, "hidden");
}

int TNetUpdate::ProcessFileDetails()
{
    int i = 0;
    while (i < FFileList.Count()) {
        TFileDescription& item = FFileList.Items(i);
        std::string shown = item.FURL;
        if (HideURLInLogFile)
            shown = plat::ExtractFileName(Slashes(item.FURL));
        DoStatus(971,
            shown + "[" + item.FLocalVersion + ",nv=" + item.FNewVersion + ",nd=" + item.FNewDate
                + ",ns=" + std::to_string(item.FNewSize) + ",nc=" + std::to_string(item.FNewCheckSum) + "]",
            0, 0);
        bool keep = true;
        if (item.DateBased()) {
            const plat::TDateTime fresh = ParseDateTime(item.FNewDate, item.FNewTime);
            const auto local = FileDateTime(item.FLocalVersion);
            // Dropped only when a local file exists and is as new or newer; a missing local file
            // keeps the entry.
            keep = !(local && *local >= fresh);
        } else {
            // Compared on copies, because IsNewerVersion may rewrite both texts while the entry
            // has to keep its version and its path.
            std::string version = item.FNewVersion;
            std::string local = item.FLocalVersion;
            if (!IsNewerVersion(version, local, item.FNewSize, item.FNewCheckSum)) {
                DoStatus(930, version + " removed from update list", 0, 0);
                // An entry already judged old is not put to OnFileVersionCheck; the handler can
                // only turn down one that passed.
                keep = false;
            } else if (OnFileVersionCheck && !item.FNewCustomVer.empty()) {
                bool isNew = true;
                OnFileVersionCheck(this, item.FNewCustomVer, local, isNew);
                keep = isNew;
            }
        }
        // The index moves on only when the entry stays. With A, B, C and B dropped at 1, C sits at
        // 1 and is looked at next.
        if (keep)
            ++i;
        else
            FFileList.Delete(i);
    }
    if (OnGetFileList && FFileList.Count() > 0) {
        plat::TStringList rows;
        for (int k = 0; k < FFileList.Count(); ++k)
            rows.Add(FFileList.Items(k).FDescription);
        OnGetFileList(this, rows);
        // The handler drops an entry by emptying its row; mandatory entries stay. Going from the
        // end keeps the lower rows and entries paired while entries are deleted, and the smaller
        // count covers a handler that added or removed rows. An entry without a description starts
        // with an empty row, so it goes too unless the handler fills it.
        for (int k = std::min(rows.Count(), FFileList.Count()) - 1; k >= 0; --k)
            if (rows[k].empty() && !FFileList.Items(k).FMandatory)
                FFileList.Delete(k);
    }
    return FFileList.Count() == 0 ? -1 : 0;
}

// ---- Folder macros

std::string TNetUpdate::ExpandMacros(const std::string& Text)
{
    FMacroRefusal.clear();
    std::string s = Text;
    // The handler sees the text before the built-in macros and can replace its own; what it
    // inserts is still scanned below.
    if (OnConvertPrefix)
        OnConvertPrefix(this, s);
    // One pass into a new text: an inserted folder is never scanned again (a folder holding a
    // macro would never end), and a long text with many macros costs no more than its length.
    std::map<std::string, std::string> folders;
    std::string out;
    // Position of the '{' waiting for its '}', or npos outside a macro. In "{app}/x" open is 0 and
    // the '}' is at 4, so the name is the 4 - 0 - 1 = 3 characters from 1, "APP". A second '{'
    // before the '}' is taken as part of the name.
    size_t open = std::string::npos;
    for (size_t i = 0; i < s.size(); ++i) {
        if (open == std::string::npos) {
            if (s[i] == '{')
                open = i;
            else
                out += s[i];
            continue;
        }
        if (s[i] != '}')
            continue;
        const std::string name = plat::UpperCase(s.substr(open + 1, i - open - 1));
        // A folder is looked up once per name and call, so a repeated macro does not run
        // ConvertPrefix again.
        auto known = folders.find(name);
        if (known == folders.end()) {
            std::string folder;
            ConvertPrefix(name, folder);
            known = folders.emplace(name, folder).first;
        }
        // A value that names a folder there is none of here is refused whole, rather than
        // sending its file or program somewhere else.
        if (known->second.empty()) {
            FMacroRefusal = "{" + name + "} names no folder on this system: " + Text;
            DoStatus(kNuRefusedId, FMacroRefusal, 2, kNuRefusedId);
            return std::string();
        }
        out += known->second;
        open = std::string::npos;
    }
    // A '{' that is not closed is ordinary text: "a{b" comes out unchanged.
    if (open != std::string::npos)
        out += s.substr(open);
    return out;
}

void TNetUpdate::ConvertPrefix(const std::string& Prefix, std::string& Folder)
{
    Folder.clear();
    if (Prefix == "APP") {
        Folder = plat::ExtractFilePath(plat::ApplicationExeName());
    } else if (Prefix == "TMP") {
        WinTempDir(Folder);
    } else if (Prefix == "DOC") {
        Folder = plat::UserDocumentsFolder();
    } else if (Prefix == "PF") {
        // Only where the environment names a programs folder by its full path: a relative one (or a
        // drive letter's) would resolve under whatever the current folder is.
        const char* pf = std::getenv("ProgramFiles");
        if (!pf || pf[0] != '/')
            return;
        Folder = pf;
    } else if (Prefix == "LAD") {
        Folder = plat::UserDataFolder();
    } else if (Prefix == "APPDATA") {
        // The user's data folder by the XDG rules: there is no folder shared by all users to write to.
        const char* data = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // A relative XDG_DATA_HOME is ignored, as it would depend on the current folder.
        Folder = data && data[0] == '/' ? data : std::string(home ? home : "") + "/.local/share";
    } else if (Prefix == "WIN" || Prefix == "SYS") {
        // The Windows and system folders: none here.
        return;
    }
    if (!Folder.empty() && Folder.back() != '/')
        Folder += '/';
    // A name that matches nothing above arrives empty and becomes ".", while the early returns
    // leave Folder empty, which ExpandMacros takes as a refusal. "/opt/app/" becomes "/opt/app/.",
    // so "{app}/x" gives "/opt/app/./x", the same place. A drive path loses its last slash
    // instead: "C:/dir/" becomes "C:/dir", but "C:/" is too short for that and becomes "C:/.".
    if (Folder.size() >= 4 && Folder[1] == ':')
        Folder.pop_back();
    else
        Folder += '.';
}

// ---- Dates

plat::TDateTime TNetUpdate::ParseDateTime(const std::string& DateText, const std::string& TimeText)
{
    // The date that stands when DateText cannot be read. A readable time is added to it as a
    // fraction of a day, so 12:00 adds 0.5; an unreadable time is left out.
    plat::TDateTime value = plat::EncodeDateTime(1980, 1, 1, 0, 0, 0, 0);
    if (const auto date = NuStrToDate(DateText, DateFormat, DateSeparator))
        value = *date;
    if (!TimeText.empty())
        if (const auto time = NuStrToTime(TimeText, TimeSeparator))
            value += *time;
    return value;
}

// ---- Registry values

void TNetUpdate::URLGet(std::string& Url)
{
    Url.clear();
    const TLastURLEntry& entry = *FLastURLEntry;
    if (!entry.HasPlace() || !entry.Save)
        return;
    plat::TRegistry reg;
    if (reg.OpenKeyReadOnly(entry.Path())) {
        // A value that cannot be read counts as no saved address, so GetControlFileURL falls back
        // to the URL property.
        try {
            Url = reg.ReadString("LastURL");
        } catch (const plat::Exception&) {
            Url.clear();
        }
    }
}

void TNetUpdate::URLPut(const std::string& Url)
{
    const TLastURLEntry& entry = *FLastURLEntry;
    if (!entry.HasPlace() || !entry.Save)
        return;
    plat::TRegistry reg;
    if (reg.OpenKey(entry.Path(), true)) {
        // Storing the address is optional: a failed write is passed over and the update goes on.
        try {
            reg.WriteString("LastURL", Url);
        } catch (const plat::Exception&) {
        }
    }
}

plat::TDateTime TNetUpdate::UpdateDateGet()
{
    plat::TDateTime value = plat::EncodeDateTime(1980, 1, 1, 0, 0, 0, 0);
    const TLastURLEntry& entry = *FLastURLEntry;
    // Save is not asked here: a configured place is read even when nothing may be written to it.
    // It also rules out the file date below, so an empty place gives 1 January 1980 and a later
    // update date counts as newer.
    if (entry.HasPlace()) {
        plat::TRegistry reg;
        if (reg.OpenKeyReadOnly(entry.Path())) {
            try {
                // Both texts are read before either is used, so a failure on one leaves the 1980
                // date whole. The day-first format is the one UpdateDatePut writes, whatever
                // DateFormat says.
                const std::string date = reg.ReadString("LastDate");
                const std::string time = reg.ReadString("LastTime");
                if (!date.empty())
                    if (const auto d = NuStrToDate(date, "dd/mm/yyyy", NuSystemDateSeparator()))
                        value = *d;
                if (!time.empty())
                    if (const auto t = NuStrToTime(time, NuSystemTimeSeparator()))
                        value += *t;
            } catch (const plat::Exception&) {
            }
        }
        // Tells UpdateActions to store the new version's date; UpdateDatePut then still asks for
        // Save.
        FSaveUpdate = true;
        return value;
    }
    if (const auto local = FileDateTime(FLocalFileDateCheck); local && plat::FileExists(FLocalFileDateCheck))
        value = *local;
    return value;
}

void TNetUpdate::UpdateDatePut(plat::TDateTime DateTime)
{
    const TLastURLEntry& entry = *FLastURLEntry;
    if (!entry.HasPlace() || !entry.Save)
        return;
    plat::TRegistry reg;
    if (!reg.OpenKey(entry.Path(), true))
        return;
    try {
        // Keep this format in step with UpdateDateGet, which parses the text back as day, month,
        // year.
        reg.WriteString("LastDate", plat::FormatDateTime("dd/mm/yyyy", DateTime));
        if (DateTime != std::trunc(DateTime))
            reg.WriteString("LastTime", plat::FormatDateTime(plat::LongTimeFormat(), DateTime));
    } catch (const plat::Exception&) {
    }
}
