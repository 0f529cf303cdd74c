// Transfers: the working folder, local names from URLs, the local copy and the small text
// downloads. The network transports are in TNetUpdateNetwork.cpp.

#include "netupdate/NUpdate/TNetUpdate.h"
#include "netupdate/NUpdate/TNuTransfer.h"
#include "netupdate/NuProgressForm.h"
#include "platform/classes/ScopedRestore.h"
#include "platform/classes/Thread.h"
#include "platform/fs/FileStream.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/OwnedName.h"
#include "platform/win/FileUtils.h"

#include <filesystem>
#include <vector>

namespace {

// Brings one address at a time to a local file and, for text, on into memory. URLGetFileInto is
// the hub: it derives the name, lets an event handler deliver the file, and otherwise hands over
// to NetDownload or, for fileUpdate, to CopyLocalFile. FetchEntry and FetchPrivate wrap it with a
// time budget, and FetchPrivate gives the file a name of its own. The text getters read their
// address from the control file, fetch through DownloadToStream and delete the file once it is
// read. Failures come back as false or null, and FCancelled carries a cancel between the copy loop
// and the rest of the component.
constexpr int64_t kCopyBlock = 32768;

std::string Slashes(std::string text)
{
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}

// A name that stays inside its folder.
bool IsPlainName(const std::string& name)
{
    // "." and ".." have no separator but still lead to a folder, so they are refused by name. A
    // NUL is refused because it would end the path early in a C call.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos
        && name.find('\0') == std::string::npos;
}

// The local path of a fileUpdate source: a "file://" prefix dropped, '\' as '/'.
std::string LocalSource(const std::string& url)
{
    std::string path = url;
    if (plat::UpperCase(path.substr(0, 7)) == "FILE://")
        path = path.substr(7);
    return Slashes(path);
}

} // namespace

void TNetUpdate::WinTempDir(std::string& Folder)
{
    // An empty folder stays empty and means the current one; adding a slash to it would turn it
    // into the root.
    Folder = UseWinTempDir ? plat::GetTempPath() : Slashes(TempDirectory);
    if (!Folder.empty() && Folder.back() != '/')
        Folder += '/';
}

std::string TNetUpdate::URLtoFile(const std::string& url)
{
    std::string name = url;
    name = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
    name = name.substr(name.rfind('\\') == std::string::npos ? 0 : name.rfind('\\') + 1);
    name = name.substr(name.rfind('?') == std::string::npos ? 0 : name.rfind('?') + 1);
    if (OnFileNameFromURL)
        OnFileNameFromURL(this, url, name);
    return name;
}

bool TNetUpdate::URLGetFile(void* hfile, const std::string& url, const std::string& tgt, bool uncompress)
{
    return FTransfer->URLGetFileInto(hfile, url, tgt, uncompress, std::string(), 0);
}

bool TNuTransfer::URLGetFileInto(void* hfile, const std::string& url, const std::string& tgt, bool uncompress,
    const std::string& privateTarget, int64_t maxBytes)
{
    const std::string name = U.URLtoFile(url);
    U.DoStatus(915, U.HideURLInLogFile ? name : url, 3, 0);
    FDeliveredByHandler = false;
    FArrivedFrom.clear();
    // This check follows URLtoFile because the handler there may return any text, and the name is
    // appended to tgt below.
    if (!IsPlainName(name)) {
        if (U.UpdateType == fileUpdate)
            U.DoStatus(913, url, 2, 1);
        else
            U.DoStatus(917, url, 2, 1);
        return false;
    }
    if (U.OnBeforeUrlToFile) {
        bool handled = false;
        bool success = false;
        U.OnBeforeUrlToFile(hfile, url, tgt, uncompress, handled, success);
        std::string delivered = tgt + name;
        // A handler that claims the address but leaves no file at tgt + name is passed over, and
        // the normal transfer runs.
        if (handled && plat::FileExists(delivered)) {
            // A private fetch looks only at its own target, so the delivered file must be moved
            // there before anyone is told of it.
            if (!privateTarget.empty() && delivered != privateTarget) {
                if (!plat::RenameFile(delivered, privateTarget)) {
                    U.DoStatus(973, delivered + " to " + privateTarget, 19, 7);
                    U.LogFailure("Unable to rename file " + delivered + " to " + privateTarget);
                    return false;
                }
                delivered = privateTarget;
            }
            FDeliveredByHandler = true;
            U.CustomProcess(delivered);
            if (uncompress)
                UnpackArrived(delivered, tgt, true);
            // The handler's own verdict is returned, although the file has already been announced
            // and unpacked.
            return success;
        }
    }
    if (U.UpdateType != fileUpdate) {
        const std::string target = privateTarget.empty() ? tgt + name : privateTarget;
        // Cleared for each download, so that a fault left by an earlier one is not taken for this
        // one's.
        FLengthFault = TNuLengthFault::None;
        const TArrival arrival = NetDownload(hfile, url, name, target, maxBytes);
        if (arrival == TArrival::None)
            return false;
        // OnFileDownloaded still fires for NotPlaced, but nothing is unpacked and the fetch counts
        // as failed.
        if (arrival == TArrival::NotPlaced) {
            U.CustomProcess(target);
            return false;
        }
        AfterDownload(target, uncompress);
        return true;
    }
    std::string target = privateTarget;
    // Without a trailing slash tgt is the file itself: "/work/" with name "a.zip" gives
    // "/work/a.zip", while "/work/b.zip" is used as it stands. An empty tgt leaves the bare name,
    // in the current folder.
    if (target.empty())
        target = !tgt.empty() && tgt.back() != '/' ? tgt : tgt + name;
    const std::string source = LocalSource(url);
    // The limit is tested before anything is copied; a maxBytes of 0 means no limit.
    if (maxBytes > 0 && plat::FileSizeOf(source) > maxBytes) {
        U.DoStatus(913, source, 2, 1);
        return false;
    }
    if (!U.CopyLocalFile(source, target))
        return false;
    AfterDownload(target, uncompress);
    return true;
}

void TNuTransfer::AfterDownload(const std::string& target, bool uncompress)
{
    // The event comes before the unpacking, so a handler sees the file as it arrived.
    U.CustomProcess(target);
    if (uncompress)
        UnpackArrived(target, plat::ExtractFilePath(target), true);
}

bool TNetUpdate::CopyLocalFile(const std::string& Source, const std::string& Target)
{
    if (Source == Target) {
        DoStatus(912, Source, 10, 3);
        return false;
    }
    std::error_code ec;
    std::unique_ptr<plat::TFileStream> in;
    // A folder, a missing file and one that cannot be opened all leave the stream null and end in
    // the same 913 report.
    if (std::filesystem::is_regular_file(Source, ec))
        in.reset(plat::TFileStream::TryOpen(Source, plat::fmOpenRead | plat::fmShareDenyWrite));
    if (!in) {
        DoStatus(913, Source, 2, 1);
        return false;
    }
    // The size is found by seeking to the end and is used only for the progress display; the seek
    // back is needed for the copy to start at byte 0.
    const int64_t size = in->Seek(0, plat::TSeekOrigin::soEnd);
    if (size < 0 || in->Seek(0, plat::TSeekOrigin::soBeginning) != 0) {
        DoStatus(914, Source, 10, 2);
        return false;
    }
    // The new content goes to a temporary file beside the target and replaces it by a rename, so
    // a failed or cancelled copy leaves the target as it was.
    const auto owned = plat::TOwnedName::MakeFile(plat::ExtractFilePath(Target), kTempPrefix);
    if (!owned)
        return false;
    const std::string& temp = owned->Path();
    bool cancel = false;
    bool failed = false;
    {
        // The enclosing block closes this stream before the temporary file is renamed or deleted
        // below.
        std::unique_ptr<plat::TFileStream> out(
            plat::TFileStream::TryOpen(temp, plat::fmOpenWrite | plat::fmShareExclusive));
        if (!out) {
            failed = true;
        } else {
            std::vector<uint8_t> buffer(static_cast<size_t>(kCopyBlock));
            int64_t copied = 0;
            try {
                for (;;) {
                    // A file of 70000 bytes is read as 32768, 32768 and 4464, and progress reports
                    // 32768, 65536 and 70000.
                    const int64_t n = in->Read(buffer.data(), kCopyBlock);
                    if (n <= 0)
                        break;
                    const int64_t written = out->Write(buffer.data(), n);
                    copied += std::max<int64_t>(written, 0);
                    DoFileProgress(Source, copied, size);
                    // The flag starts from FCancelled, so a cancel set elsewhere counts even
                    // without a handler; a handler may set or clear it.
                    cancel = FCancelled;
                    DoProgressCancel(cancel);
                    ProcessMessages();
                    if (written != n) {
                        failed = true;
                        break;
                    }
                    if (cancel)
                        break;
                }
            } catch (const plat::Exception&) {
                // The handlers run inside this try too, so a plat::Exception from one of them
                // fails the copy and the temporary file is still removed.
                failed = true;
            }
            // Data that cannot be flushed counts as a failed copy, so the rename never puts it
            // over the target.
            failed = failed || !out->FlushBuffers();
        }
    }
    FCancelled = cancel;
    if (!cancel && !failed) {
        // The source's mode is set before the rename, so the target does not appear with the
        // temporary file's mode first. An error here goes to ec and does not stop the copy.
        std::filesystem::permissions(temp, std::filesystem::status(Source, ec).permissions(), ec);
        if (plat::RenameFile(temp, Target))
            return true;
        DoStatus(973, temp + " to " + Target, 19, 7);
        LogFailure("Unable to rename file " + temp + " to " + Target);
    }
    // Reached after a cancel, a failed copy or a failed rename.
    if (!plat::DeleteFile(temp))
        LogFailure("Unable to delete file " + temp);
    return false;
}

void TNetUpdate::DoFileProgress(const std::string& FileName, int64_t Pos, int64_t Size)
{
    // The form is tested again inside the call because it may be gone by the time the main thread
    // runs it. The lambda holds references to the arguments, so it must finish before this method
    // returns.
    if (FProgressForm)
        plat::TThread::Synchronize([&] {
            if (FProgressForm)
                FProgressForm->ShowFileProgress(FileName, Pos, Size);
        });
    if (OnFileProgress)
        OnFileProgress(this, FileName, Pos, Size);
}

void TNetUpdate::DoProgressCancel(bool& Cancel)
{
    if (OnProgressCancel)
        OnProgressCancel(this, Cancel);
    // Also reports a cancel that was already set on entry.
    if (Cancel)
        DoStatus(964, "", 0, 0);
}

void TNetUpdate::CustomProcess(const std::string& fn)
{
    if (OnFileDownloaded)
        OnFileDownloaded(this, fn);
}

// ---- Private fetches and text downloads

std::chrono::milliseconds TNuTransfer::RequestBudget() const
{
    // The longer of the two limits counts: 10000 and 30000 give 30 seconds. When neither is above
    // 0, the session's default is used.
    const int longest = std::max(U.TimeOut, U.ReceiveTimeOut);
    return std::chrono::milliseconds(longest > 0 ? longest : plat::TInternetSession::kDefaultTimeoutMs);
}

bool TNuTransfer::FetchEntry(void* hfile, const std::string& url, const std::string& folder, int64_t maxBytes)
{
    // The conversion turns milliseconds into fractional seconds, so the rate below is in bytes per
    // second. Both settings hold only for this fetch.
    const std::chrono::duration<double> seconds = RequestBudget();
    const plat::TScopedRestore budget(FRequestBudget, std::optional(RequestBudget()));
    const plat::TScopedRestore rate(
        FBudgetRate, static_cast<double>(kComponentBudgetBytes) / seconds.count());
    return URLGetFileInto(hfile, url, folder, false, std::string(), maxBytes);
}

std::string TNuTransfer::WorkFolder()
{
    std::string folder;
    U.WinTempDir(folder);
    // An empty folder is an error only when the system's temporary folder was asked for; otherwise
    // it means the current folder. The second GetTempPath call is made to learn the reason.
    if (folder.empty() && U.UseWinTempDir) {
        std::string why;
        plat::GetTempPath(&why);
        U.DoStatus(
            976, "There is no private working folder" + (why.empty() ? std::string() : ": " + why), 1, 0);
    }
    return folder;
}

std::unique_ptr<plat::TOwnedName> TNuTransfer::FetchPrivate(const std::string& url, int64_t maxBytes)
{
    const plat::TScopedRestore budget(FRequestBudget, std::optional(RequestBudget()));
    const std::string folder = WorkFolder();
    if (folder.empty() && U.UseWinTempDir)
        return nullptr;
    // The file gets a fresh name instead of the one from the address, so it cannot replace a file
    // already in the folder.
    auto target = plat::TOwnedName::MakeFile(folder, U.kTempPrefix);
    if (!target)
        return nullptr;
    const bool fetched = URLGetFileInto(U.FHintConnect, url, folder, false, target->Path(), maxBytes);
    const int64_t size = plat::FileSizeOf(target->Path());
    // The size is checked again on the finished file, since a handler's delivery does not pass
    // through the limit in URLGetFileInto.
    if (!fetched || size < 0 || (maxBytes > 0 && size > maxBytes)) {
        plat::DeleteFile(target->Path());
        return nullptr;
    }
    return target;
}

std::unique_ptr<plat::TMemoryStream> TNetUpdate::DownloadToStream(const std::string& Url)
{
    const auto fetched = FTransfer->FetchPrivate(Url, kMaxTextBytes);
    if (!fetched)
        return nullptr;
    const std::string& file = fetched->Path();
    auto stream = std::make_unique<plat::TMemoryStream>();
    bool loaded = true;
    try {
        stream->LoadFromFile(file);
    } catch (const plat::Exception&) {
        loaded = false;
    }
    // The file goes whether or not it could be loaded; callers get only the copy in memory.
    plat::DeleteFile(file);
    return loaded ? std::move(stream) : nullptr;
}

std::unique_ptr<plat::TStringList> TNetUpdate::DownloadToStrings(const std::string& Url)
{
    auto stream = DownloadToStream(Url);
    if (!stream)
        return nullptr;
    auto list = std::make_unique<plat::TStringList>();
    list->SetText(stream->DataString());
    return list;
}

std::string TNuTransfer::TextSectionURL(const std::string& section)
{
    // The language is part of the section name: "eula" with LanguageID "DE" reads [eulaDE]. A
    // missing entry gives an empty string, which callers take as no text offered.
    return U.OpenControlFile()->ReadString(section + U.LanguageID, "file", "");
}

std::optional<std::string> TNuTransfer::WhatsNewURL()
{
    std::string url = TextSectionURL("whatsnew");
    if (url.empty())
        return std::nullopt;
    if (U.OnBeforeFileDownload) {
        // A copy is passed as the description, so it keeps the original address while the handler
        // changes url; the changed address is the one fetched.
        const std::string description = url;
        U.OnBeforeFileDownload(&U, 0, description, url);
    }
    U.DoStatus(937, "", 12, 0);
    return url;
}

std::unique_ptr<plat::TStringList> TNetUpdate::GetWhatsNew()
{
    const std::optional<std::string> url = FTransfer->WhatsNewURL();
    return url ? DownloadToStrings(*url) : nullptr;
}

std::unique_ptr<plat::TMemoryStream> TNetUpdate::GetWhatsNewStream()
{
    const std::optional<std::string> url = FTransfer->WhatsNewURL();
    return url ? DownloadToStream(*url) : nullptr;
}

std::unique_ptr<plat::TStringList> TNetUpdate::GetEULA()
{
    // Unlike the what's-new text, this address is not offered to OnBeforeFileDownload.
    const std::string url = FTransfer->TextSectionURL("eula");
    if (url.empty())
        return nullptr;
    DoStatus(939, "", 13, 0);
    return DownloadToStrings(url);
}

std::unique_ptr<plat::TMemoryStream> TNetUpdate::GetEULAStream()
{
    const std::string url = FTransfer->TextSectionURL("eula");
    if (url.empty())
        return nullptr;
    DoStatus(939, "", 13, 0);
    return DownloadToStream(url);
}
