// The network side of the update component: the connection (root handle, FTP connection, dial-up
// state), the HTTP, HTTPS and FTP downloads, the login, the transport's error report and the
// update-information post.

#include "netupdate/NUpdate/NuStatusLog.h"
#include "netupdate/NUpdate/TNetUpdate.h"
#include "netupdate/NUpdate/TNuTransfer.h"
#include "netupdate/NuDialogs.h"
#include "netupdate/NuLogin.h"
#include "platform/fs/FileStream.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/OwnedName.h"
#include "platform/net/DialUp.h"
#include "platform/net/InetErrors.h"
#include "platform/restarter/Sha256.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace {

constexpr int64_t kNetBlock = 4096;
// Blocks are read one at a time but reach the file in runs of this many bytes.
constexpr size_t kWriteRun = size_t(1) << 20;
constexpr int kPostPort = 80;

// Deletes a temporary file unless it was handed on. Its name is owned while it lives, so a check
// of another run leaves it alone, and takes it away once a killed run has left it.
class TempFile {
public:
    explicit TempFile(std::unique_ptr<plat::TOwnedName> name)
        : FName(std::move(name))
        , FPath(FName ? FName->Path() : std::string())
    {
    }
    ~TempFile()
    {
        if (!FPath.empty())
            plat::DeleteFile(FPath);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return FPath; }
    // Deletes it now; false when that failed.
    bool Remove()
    {
        const bool removed = plat::DeleteFile(FPath);
        FPath.clear();
        return removed;
    }
    void Release() { FPath.clear(); }

private:
    std::unique_ptr<plat::TOwnedName> FName;
    std::string FPath;
};

// The run of blocks that goes to the file next. Each block is read straight into it; the device
// starts on a run at once, so the closing flush of a large file does not wait for all of it. A run
// is hashed before it is written, while it is still in the cache, whole and by pieces for the
// restarter.
class TRunWriter {
public:
    TRunWriter(plat::TFileStream& Out, bool Hash)
        : FOut(Out)
    {
        if (Hash)
            FDigest.emplace();
    }
    // Room for the next block, the run written out first when it has none; false when that failed.
    bool MakeRoom() { return FFill + size_t(kNetBlock) <= FRun.size() || Write(); }
    uint8_t* Free() { return FRun.data() + FFill; }
    void Took(int64_t Count) { FFill += size_t(Count); }
    // Hashes and writes what the run holds; false when the write failed.
    bool Write()
    {
        if (FDigest)
            FDigest->Add(FRun.data(), FFill);
        const bool written = FFill == 0 || FOut.Write(FRun.data(), int64_t(FFill)) == int64_t(FFill);
        if (written)
            FOut.StartWriteBack(FStart, int64_t(FFill));
        FStart += int64_t(FFill);
        FFill = 0;
        FWriteFailed = FWriteFailed || !written;
        return written;
    }
    bool WriteFailed() const { return FWriteFailed; }
    // Empty unless the run hashes what it writes.
    std::optional<plat::TSha256Chunks>& Digest() { return FDigest; }

private:
    plat::TFileStream& FOut;
    std::vector<uint8_t> FRun = std::vector<uint8_t>(kWriteRun);
    std::optional<plat::TSha256Chunks> FDigest;
    size_t FFill = 0;
    int64_t FStart = 0;
    bool FWriteFailed = false;
};

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return plat::UpperCase(text.substr(0, prefix.size())) == plat::UpperCase(prefix);
}

// How the length of a download that came to its end was wrong: Bounded says it ran past its bound.
TNuLengthFault LengthFaultOf(
    bool Bounded, const plat::TInternetRequest& Request, int64_t Expected, int64_t Total)
{
    if (Bounded || Request.RanPastLength() || (Expected > 0 && Total > Expected))
        return TNuLengthFault::TooLarge;
    if (Request.EndedShort() || (Expected > 0 && Total < Expected))
        return TNuLengthFault::CutShort;
    return TNuLengthFault::None;
}

// The answer is an HTML page: sent as one, or (whatever the type said) a body that opens as one.
constexpr size_t kSniffBytes = 64;
bool IsHtmlAnswer(const std::string& ContentType, const std::string& Opening)
{
    if (StartsWithNoCase(ContentType, "text/html") || StartsWithNoCase(ContentType, "application/xhtml"))
        return true;
    size_t at = Opening.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (at < Opening.size() && std::isspace(static_cast<unsigned char>(Opening[at])))
        ++at;
    const std::string rest = Opening.substr(at);
    return StartsWithNoCase(rest, "<!doctype html") || StartsWithNoCase(rest, "<html");
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\v\f");
    return first == std::string::npos ? std::string() : text.substr(first);
}

// Whether an address names a scheme of its own ("https:", "ftp:"): one that does not ("/next",
// "//host/next") stays on the scheme of the address it came from.
bool HasScheme(const std::string& address)
{
    const size_t colon = address.find(':');
    if (colon == 0 || colon == std::string::npos || !std::isalpha(static_cast<unsigned char>(address[0])))
        return false;
    return std::all_of(address.begin(), address.begin() + static_cast<long>(colon), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

} // namespace

bool TNuTransfer::CheckedHttps(const std::string& Url) const
{
    // Checked on both levels: a connection opened under ccDisable takes any certificate.
    return U.UpdateType == httpUpdate && StartsWithNoCase(Url, "https://") && U.CertCheck == ccEnable
        && U.FInternet && !U.FInternet->Options().IgnoreCertificateErrors;
}

bool TNuTransfer::ArrivedOverHttps() const
{
    return StartsWithNoCase(FArrivedFrom, "https://");
}

TNuLengthFault TNetUpdate::LengthFault() const
{
    return FTransfer->FLengthFault;
}

// ---- Connection

int TNetUpdate::StartConnection()
{
    FHint = nullptr;
    FHintConnect = nullptr;
    FFtp.reset();
    FInternet.reset();
    if (UpdateType == fileUpdate)
        return 0;
    DoStatus(918, "", 3, 0);
    if (UpdateConnect == nucNone)
        return 0;
    if (!Connected() && UpdateConnect == nucNoConnect)
        return 1;
    const auto dial = [this](int id, uint32_t flags) {
        DoStatus(id, "", 3, 0);
        if (plat::DialUp()->Autodial(flags) == 0) {
            DoStatus(953, "", 3, 0);
            return false;
        }
        FDialed = true;
        return true;
    };
    if (!Connected() && (UpdateConnect == nucConnectPrompt || UpdateConnect == nucConnectPromptHangup)
        && !dial(919, 1))
        return 3;
    if (!Connected() && (UpdateConnect == nucConnectSilent || UpdateConnect == nucConnectSilentHangup)
        && !dial(920, 2))
        return 3;
    DoStatus(921, "", 3, 0);
    plat::TInternetOptions options;
    options.Agent = Agent;
    options.Proxy = Proxy;
    // Proxy credentials go to the proxy alone, never into a URL the origin server would see.
    options.ProxyUser = ProxyUserID;
    options.ProxyPassword = ProxyPassword;
    options.ConnectTimeoutMs = TimeOut;
    options.ReceiveTimeoutMs = ReceiveTimeOut;
    options.IgnoreCertificateErrors = CertCheck == ccDisable;
    FInternet = plat::TInternetSession::Open(options);
    FCheckCancel.Share(FInternet);
    if (!FInternet) {
        Error();
        DoStatus(922, "", 1, 0);
        return 2;
    }
    FHint = FInternet.get();
    if (UpdateType == httpUpdate)
        FHintConnect = FHint;
    FInProgress = true;
    return 0;
}

int TNetUpdate::FTPConnect()
{
    FFTPDirSet = false;
    DoStatus(923, Host, 3, 0);
    FFtp.reset();
    FHintConnect = nullptr;
    const bool login = !UserID.empty() && !Password.empty();
    FFtp = plat::TFtpConnection::Connect(
        FInternet, Host, Port, login ? UserID : std::string(), login ? Password : std::string(), FTPPassive);
    if (!FFtp)
        return -1;
    FHintConnect = FFtp.get();
    return 0;
}

int TNetUpdate::StopConnection()
{
    if (UpdateType != fileUpdate) {
        // A transfer still running holds its own reference: it fails at its next step and frees
        // the handle as it unwinds.
        if (UpdateType == ftpUpdate && FFtp) {
            FFtp.reset();
            DoStatus(954, "", 3, 0);
        }
        if (FInternet) {
            FInternet->Close();
            FInternet.reset();
            DoStatus(949, "", 3, 0);
        }
        FHint = nullptr;
        FHintConnect = nullptr;
        if (FDialed && (UpdateConnect == nucConnectPromptHangup || UpdateConnect == nucConnectSilentHangup)) {
            plat::DialUp()->AutodialHangup();
            FDialed = false;
            DoStatus(955, "", 3, 0);
        }
        DoStatus(949, "", 3, 0);
    }
    DropControlFile();
    FInProgress = false;
    return 0;
}

bool TNetUpdate::Connected()
{
    if (URL.find("127.0.0.1") != std::string::npos)
        return true;
    uint32_t flags = 0;
    return plat::DialUp()->GetConnectedState(flags) != 0;
}

int TNetUpdate::ConnectionType()
{
    uint32_t flags = 0;
    if (plat::DialUp()->GetConnectedState(flags) == 0)
        return -1;
    return static_cast<int>(flags);
}

void TNetUpdate::HangUp()
{
    if (Connected())
        plat::DialUp()->AutodialHangup();
}

// ---- Names and the error report

std::string TNetUpdate::URLToDomain(const std::string& url)
{
    std::string domain = url;
    const size_t scheme = domain.find("://");
    if (scheme != std::string::npos)
        domain = domain.substr(scheme + 3);
    domain = domain.substr(0, domain.find('/'));
    return domain.substr(0, domain.find('\\'));
}

std::string TNetUpdate::MakeProxyUrl(
    const std::string& url, const std::string& proxyuser, const std::string& proxypwd)
{
    if (!StartsWithNoCase(url, "HTTP://") || proxyuser.empty())
        return url;
    return "http://" + proxyuser + ":" + proxypwd + "@" + url.substr(7);
}

void TNetUpdate::Error()
{
    const int code = plat::InternetLastError();
    if (code == 0)
        return;
    std::string text = plat::InternetErrorText(code);
    if (code == plat::inetExtendedError) {
        text = plat::InternetLastResponseInfo();
        if (text.empty())
            return;
    }
    if (text.empty())
        text = "Internet error " + std::to_string(code);
    DoStatus(976, text, 1, code);
    if (!OnStatus && UpdateUpdate != nuuSilent)
        if (auto dialogs = NUDialogs())
            dialogs->ShowError(text);
}

// ---- Downloads

void TNuTransfer::ReportFailure(const std::string& Text, int Code)
{
    U.DoStatus(976, Text, 1, Code);
    if (!U.OnStatus && U.UpdateUpdate != nuuSilent)
        if (auto dialogs = NUDialogs())
            dialogs->ShowError(Text);
}

bool TNuTransfer::AskLogin(const std::string& url)
{
    if (ShowLoginDialog("Connect to " + U.URLToDomain(url), U.UserID, U.Password))
        return true;
    U.DoStatus(956, "Authentication cancelled", 0, 0);
    return false;
}

std::unique_ptr<plat::TInternetRequest> TNuTransfer::OpenHttp(void* hfile, const std::string& url)
{
    const plat::TAliveToken alive = U.AliveToken();
    if (U.Authenticate == waAlways && (U.UserID.empty() || U.Password.empty()) && !AskLogin(url))
        return nullptr;
    // While the server is awaited the loop runs, and a cancel (FCancelled, OnProgressCancel) ends
    // the request.
    const auto keepWaiting = [this, alive] {
        if (!alive)
            return false;
        ProcessMessagesPaced();
        bool cancel = alive && U.FCancelled;
        if (alive)
            U.DoProgressCancel(cancel);
        if (!alive)
            return false;
        U.FCancelled = U.FCancelled || cancel;
        return !cancel;
    };
    for (;;) {
        if (!alive)
            return nullptr;
        plat::TRequestSetup setup;
        setup.Url = url;
        setup.NoCache = true;
        setup.KeepWaiting = keepWaiting;
        setup.IgnoreCertificateErrors = U.CertCheck == ccDisable;
        if (FRequestBudget) {
            setup.Deadline = std::chrono::steady_clock::now() + *FRequestBudget;
            setup.MinimumRate = FBudgetRate;
        }
        if (!U.UserID.empty() || !U.Password.empty())
            setup.Headers.push_back(
                "Authorization: Basic " + Base64Encode(U.UserID + ":" + U.Password) + "\r\n\r\n");
        std::unique_ptr<plat::TInternetRequest> request;
        if (hfile && hfile == U.FHintConnect && U.FInternet)
            request = plat::TInternetRequest::Open(U.FInternet, setup);
        else
            plat::SetInternetLastError(plat::inetInvalidHandle);
        if (!request) {
            // A cancel while the server was awaited was reported as such (964).
            if (U.FCancelled && plat::InternetLastError() == plat::inetOperationCancelled)
                return nullptr;
            const int error = plat::InternetLastError();
            const std::string answer = plat::InternetLastResponseInfo();
            const std::string location
                = StartsWithNoCase(answer, "location:") ? Trimmed(answer.substr(9)) : std::string();
            const bool redirect = error == plat::inetRedirectFailed;
            // Where a redirect went, not how the failure is spelled, says whether it left HTTPS.
            const bool otherScheme = HasScheme(location) && !StartsWithNoCase(location, "https:");
            if (redirect && !otherScheme)
                ReportFailure("The server redirected the request too many times (a redirect loop)", error);
            else
                U.Error();
            // The failure named above is what happened; "not found" only where nothing named one.
            if (!redirect && error != plat::inetConnectionReset && error != plat::inetConnectionAborted)
                U.DoStatus(917, url, 2, 1);
            if (FRequireSecureRoute && redirect && otherScheme)
                U.DoStatus(kNuRefusedId, U.URLtoFile(url) + " was redirected away from HTTPS", 2, 9);
            return nullptr;
        }
        if (FRequireSecureRoute && !StartsWithNoCase(request->EffectiveUrl(), "https://")) {
            U.DoStatus(kNuRefusedId, U.URLtoFile(url) + " was redirected away from HTTPS", 2, 9);
            return nullptr;
        }
        const int code = request->StatusCode();
        if (code == 401 && U.Authenticate == waAuto) {
            request.reset();
            if (!AskLogin(url))
                return nullptr;
            continue;
        }
        if (code < 300)
            return request;
        U.DoStatus(916, std::to_string(code), 6, code);
        return nullptr;
    }
}

std::unique_ptr<plat::TInternetRequest> TNuTransfer::OpenFtp(
    void* hfile, const std::string& url, const std::string& name, int64_t& expected)
{
    expected = 0;
    if (!hfile || hfile != U.FHintConnect || !U.FFtp) {
        plat::SetInternetLastError(plat::inetInvalidHandle);
        U.Error();
        U.DoStatus(917, url, 2, 1);
        return nullptr;
    }
    if (!U.FTPDirectory.empty() && !U.FFTPDirSet) {
        const std::string folder = U.ExpandMacros(U.FTPDirectory);
        U.DoStatus(974, folder, 3, 0);
        if (!U.FFtp->SetCurrentDirectory(folder)) {
            U.DoStatus(975, folder, 3, 8);
            return nullptr;
        }
        U.FFTPDirSet = true;
    }
    if (!U.FFtp->FindFile(name, expected))
        U.DoStatus(925, name, 11, plat::InternetLastError());
    auto request = U.FFtp->OpenFile(name,
        FRequestBudget ? std::optional(std::chrono::steady_clock::now() + *FRequestBudget) : std::nullopt,
        FBudgetRate);
    if (!request) {
        const int code = plat::InternetLastError();
        const std::string answer = plat::InternetLastResponseInfo();
        U.DoStatus(946, name, 13, code);
        plat::SetInternetLastError(code, answer);
        U.Error();
        U.DoStatus(917, url, 2, 1);
    }
    return request;
}

std::unique_ptr<plat::TInternetRequest> TNuTransfer::OpenRequest(
    void* hfile, const std::string& url, const std::string& name, int64_t& expected, std::string& from)
{
    expected = 0;
    from = url;
    if (U.UpdateType != httpUpdate)
        return OpenFtp(hfile, url, name, expected);
    std::unique_ptr<plat::TInternetRequest> request = OpenHttp(hfile, url);
    if (request) {
        expected = std::max<int64_t>(request->ContentLength(), 0);
        from = request->EffectiveUrl();
    }
    return request;
}

TNuTransfer::TArrival TNuTransfer::NetDownload(
    void* hfile, const std::string& url, const std::string& name, const std::string& target, int64_t maxBytes)
{
    const plat::TAliveToken alive = U.AliveToken();
    FArrivalSha256.clear();
    FArrivalChunks.clear();
    int64_t expected = 0;
    std::string from;
    std::unique_ptr<plat::TInternetRequest> request = OpenRequest(hfile, url, name, expected, from);
    if (!request || !alive)
        return TArrival::None;

    const std::string folder = plat::ExtractFilePath(target);
    TempFile temp(plat::TOwnedName::MakeFile(folder, U.kTempPrefix));
    std::unique_ptr<plat::TFileStream> out;
    if (!temp.Path().empty())
        out.reset(plat::TFileStream::TryOpen(temp.Path(), plat::fmOpenWrite | plat::fmShareExclusive));
    if (!out)
        throw plat::Exception("Cannot create file \"" + (temp.Path().empty() ? folder : temp.Path()) + "\"");

    TRunWriter run(*out, FHashArrival);
    std::string opening; // the body's first bytes, for the page check
    int64_t total = 0;
    bool cancel = false;
    bool failed = false;
    // An announced length beyond the bound is refused before a byte is read; a body that runs past
    // it without one ends as soon as it has.
    bool tooLong = maxBytes > 0 && expected > maxBytes;
    while (!tooLong) {
        ProcessMessagesPaced();
        if (!alive)
            return TArrival::None;
        if (!run.MakeRoom()) {
            failed = true;
            break;
        }
        const uint8_t* const block = run.Free();
        const int64_t n = request->Read(run.Free(), kNetBlock);
        if (n > 0 && opening.size() < kSniffBytes)
            opening.append(reinterpret_cast<const char*>(block),
                std::min<size_t>(size_t(n), kSniffBytes - opening.size()));
        if (n < 0) {
            // A closed root handle ends the transfer the way a cancel does.
            cancel = plat::InternetLastError() == plat::inetOperationCancelled;
            failed = !cancel;
            break;
        }
        if (n == 0)
            break;
        run.Took(n);
        total += n;
        U.DoFileProgress(target, total, expected);
        if (!alive)
            return TArrival::None;
        cancel = U.FCancelled;
        U.DoProgressCancel(cancel);
        if (!alive)
            return TArrival::None;
        if (cancel)
            break;
        tooLong = maxBytes > 0 && total > maxBytes;
    }
    failed = failed || (!cancel && !tooLong && !run.Write());
    FLengthFault
        = failed || cancel ? TNuLengthFault::None : LengthFaultOf(tooLong, *request, expected, total);
    const std::string contentType = request->ContentType();
    request.reset();
    failed = !out->FlushBuffers() || failed;
    out.reset();
    U.FCancelled = cancel;
    if (run.WriteFailed()) {
        // A full disk and the file-size limit alike.
        U.DoStatus(976, "Cannot write " + temp.Path() + ": the disk is full or the file too large", 1, 0);
    } else if (failed) {
        U.Error();
    }
    // Without an announced length a body cut short differs from nothing announced: the connection
    // ended before the server said it was done.
    if (FLengthFault == TNuLengthFault::CutShort && expected <= 0)
        ReportFailure(
            "The connection ended before the whole file came (the server announced no length): " + url,
            plat::inetConnectionAborted);
    else if (FLengthFault != TNuLengthFault::None)
        U.DoStatus(908, url, 20, 10);
    // An error page of a server that answers 200 to everything is no file of the update.
    const bool page = FRefuseHtml && !cancel && !failed && IsHtmlAnswer(contentType, opening);
    if (page)
        U.DoStatus(kNuRefusedId, name + " came as an HTML page, which it is not", 2, 9);
    if (cancel || failed || page || FLengthFault != TNuLengthFault::None || total == 0) {
        const std::string path = temp.Path();
        if (!temp.Remove())
            U.LogFailure("Unable to delete file " + path);
        return TArrival::None;
    }
    if (!plat::RenameFile(temp.Path(), target)) {
        U.DoStatus(973, temp.Path() + " to " + target, 19, 7);
        U.LogFailure("Unable to rename file " + temp.Path() + " to " + target);
        return TArrival::NotPlaced;
    }
    temp.Release();
    FArrivedFrom = from;
    if (std::optional<plat::TSha256Chunks>& digest = run.Digest()) {
        FArrivalSha256 = digest->Finish(FArrivalChunks);
        FArrivalSize = total;
        FArrivalPath = target;
    }
    return TArrival::Placed;
}

// ---- Update-information post

void TNetUpdate::DoPostUpdateInfo()
{
    TPostUpdateInfo& info = *FPostUpdateInfo;
    if (info.Server.empty() || info.Action.empty())
        return;
    plat::TInternetOptions options;
    options.Agent = Agent;
    auto session = plat::TInternetSession::Open(options);
    if (!session || info.Server.find_first_of("/@?#\\ \r\n") != std::string::npos) {
        DoStatus(951, "", 16, 5);
        return;
    }
    if (info.Action.find_first_of(" \r\n") != std::string::npos) {
        DoStatus(952, "", 17, 5);
        return;
    }
    const std::string object = info.Action[0] == '/' ? info.Action : "/" + info.Action;
    plat::TRequestSetup setup;
    setup.Url = "http://" + info.Server + ":" + std::to_string(kPostPort) + object;
    setup.Headers.push_back("Content-Type: application/x-www-form-urlencoded");
    setup.PostBody = info.Data;
    setup.FollowRedirects = false;
    setup.IgnoreCertificateErrors = true;
    info.FPostResult.clear();
    const plat::TAliveToken alive = AliveToken();
    auto request = plat::TInternetRequest::Open(session, setup);
    if (!request) {
        Error();
        return;
    }
    std::vector<char> block(static_cast<size_t>(kNetBlock));
    for (;;) {
        ProcessMessages();
        if (!alive)
            return;
        const int64_t n = request->Read(block.data(), kNetBlock);
        if (n <= 0)
            break;
        // The answer is kept in memory: as much as a text download may bring.
        const int64_t room = kMaxTextBytes - static_cast<int64_t>(info.FPostResult.size());
        info.FPostResult.append(block.data(), static_cast<size_t>(std::min(n, std::max<int64_t>(room, 0))));
        if (room <= n)
            break;
    }
}
