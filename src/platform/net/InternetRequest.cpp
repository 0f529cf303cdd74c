/*
 * Runs one HTTP or FTP transfer through libcurl's multi interface on the caller's thread and
 * presents it as a blocking stream. Open configures the handles and calls Drive until the answer's
 * head is complete, or until the end when no body is wanted; Read then empties FBuffer and calls
 * Drive whenever it runs dry. libcurl's callbacks run inside those calls and fill the buffer and
 * the answer flags. The end is recorded in FDone, with libcurl's own result in FResult and a
 * failure decided here in FFailure, which takes precedence.
 */
#include "platform/net/InternetRequest.h"

#include "platform/net/CurlApi.h"
#include "platform/net/InetErrors.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

// Longest single wait for the network: a closed root handle is noticed soon, and a step libcurl
// does not wake its poll for (an FTP transfer that sometimes sat out a whole 200 ms slice before its
// data began) costs no more than this.
constexpr int kPollSliceMs = 10;

CURL* Easy(void* handle)
{
    return static_cast<CURL*>(handle);
}

CURLM* Multi(void* handle)
{
    return static_cast<CURLM*>(handle);
}

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    return text.size() >= n && strncasecmp(text.c_str(), prefix, n) == 0;
}

// The white space the transfer library skips around a header's value: a vertical tab or form feed
// before a redirect's address must not hide its scheme.
constexpr const char* kHeaderSpace = " \t\r\n\v\f";

// Text of white space alone becomes empty, which is how TakeHeader recognises the blank line that
// ends a head.
std::string Trimmed(std::string text)
{
    const size_t first = text.find_first_not_of(kHeaderSpace);
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(kHeaderSpace);
    return text.substr(first, last - first + 1);
}

// Other 3xx codes, such as 304, count as final answers, so they open the request.
bool IsFollowedRedirect(int code)
{
    return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

} // namespace

// Bridges libcurl's C callbacks to the request, whose address Configure passes as user data. The
// object must therefore stay at that address while the transfer lives. Write and Header return the
// number of bytes taken; any other number stops the transfer, apart from the pause value.
struct TRequestCallbacks {
    static size_t Write(char* Data, size_t Size, size_t Count, void* Self)
    {
        return static_cast<TInternetRequest*>(Self)->TakeBody(Data, Size * Count);
    }
    static size_t Header(char* Data, size_t Size, size_t Count, void* Self)
    {
        return static_cast<TInternetRequest*>(Self)->TakeHeader(Data, Size * Count);
    }
    static int Debug(CURL*, curl_infotype Type, char* Data, size_t Size, void* Self)
    {
        static_cast<TInternetRequest*>(Self)->NoteDebug(Type, Data, Size);
        return 0;
    }
};

// libcurl writes its message straight into FErrorText, so the string must not be resized during
// the transfer. The zero fill makes it read as empty when nothing was written.
TInternetRequest::TInternetRequest(std::shared_ptr<TInternetSession> Session, const TRequestSetup& Setup)
    : FSession(std::move(Session))
    , FSetup(Setup)
    , FErrorText(CURL_ERROR_SIZE + 1, '\0')
{
    FDeadlineBase = FSetup.Deadline;
}

std::optional<Clock::time_point> TInternetRequest::Deadline() const
{
    if (!FDeadlineBase || FSetup.MinimumRate <= 0)
        return FDeadlineBase;
    // The rate is in bytes per second: with a rate of 1000 and 5000 body bytes taken in, the
    // deadline moves 5 seconds past its base. Before the first body byte it is the base itself.
    const std::chrono::duration<double> allowed(static_cast<double>(FBodyBytes) / FSetup.MinimumRate);
    return *FDeadlineBase + std::chrono::duration_cast<Clock::duration>(allowed);
}

TInternetRequest::~TInternetRequest()
{
    // The easy handle leaves the multi handle before either is cleaned up, and the header list
    // goes last because the easy handle refers to it. The null checks cover a Configure that
    // stopped half way.
    if (FMulti && FEasy)
        Curl()->multi_remove_handle(Multi(FMulti), Easy(FEasy));
    if (FEasy)
        Curl()->easy_cleanup(Easy(FEasy));
    if (FMulti)
        Curl()->multi_cleanup(Multi(FMulti));
    if (FHeaders)
        Curl()->slist_free_all(static_cast<curl_slist*>(FHeaders));
}

std::unique_ptr<TInternetRequest> TInternetRequest::Open(
    std::shared_ptr<TInternetSession> Session, const TRequestSetup& Setup)
{
    if (!Session || Session->Closed()) {
        SetInternetLastError(inetInvalidHandle);
        return nullptr;
    }
    std::unique_ptr<TInternetRequest> request(new TInternetRequest(std::move(Session), Setup));
    if (!request->Configure()) {
        SetInternetLastError(inetInternalError);
        return nullptr;
    }
    // With NoBody the transfer runs to its end here. Otherwise the loop stops as soon as FOpened
    // is set and leaves the rest of the body to Read.
    while (!request->FDone && (request->FSetup.NoBody || !request->FOpened))
        if (!request->Drive())
            return nullptr;
    // A failure that comes in the same step as the head is still reported here. A partial file is
    // let through, because Read hands out the bytes that came and then marks the truncation.
    if (request->FDone && request->FResult != CURLE_OK && request->FResult != CURLE_PARTIAL_FILE) {
        SetInternetLastError(request->ErrorFromResult(), request->FLastLine);
        return nullptr;
    }
    return request;
}

bool TInternetRequest::Configure()
{
    const TCurlApi& curl = *Curl();
    FMulti = curl.multi_init();
    FEasy = curl.easy_init();
    if (!FMulti || !FEasy)
        return false;
    CURL* easy = Easy(FEasy);
    const TInternetOptions& options = FSession->Options();
    curl.easy_setopt(easy, CURLOPT_SHARE, static_cast<CURLSH*>(FSession->Share()));
    curl.easy_setopt(easy, CURLOPT_URL, FSetup.Url.c_str());
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A request ended during its name look-up leaves the look-up behind instead of waiting for it.
    curl.easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl.easy_setopt(easy, CURLOPT_BUFFERSIZE, static_cast<long>(kReceiveBuffer));
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    // An HTTPS request is followed to HTTPS only, whatever spelling its redirects use.
    curl.easy_setopt(
        easy, CURLOPT_REDIR_PROTOCOLS_STR, StartsWithNoCase(FSetup.Url, "https:") ? "https" : "http,https");
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, FSetup.FollowRedirects ? 1L : 0L);
    curl.easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, FErrorText.data());
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(FSession->ConnectTimeoutMs()));
    curl.easy_setopt(easy, CURLOPT_USERAGENT, options.Agent.c_str());
    curl.easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    if (!options.Proxy.empty())
        curl.easy_setopt(easy, CURLOPT_PROXY, options.Proxy.c_str());
    if (!options.ProxyUser.empty()) {
        curl.easy_setopt(easy, CURLOPT_PROXYUSERNAME, options.ProxyUser.c_str());
        curl.easy_setopt(easy, CURLOPT_PROXYPASSWORD, options.ProxyPassword.c_str());
    }
    if (options.IgnoreCertificateErrors || FSetup.IgnoreCertificateErrors) {
        curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 0L);
        curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
    }
    if (!FSession->CAFile().empty())
        curl.easy_setopt(easy, CURLOPT_CAINFO, FSession->CAFile().c_str());
    if (!FSetup.User.empty()) {
        curl.easy_setopt(easy, CURLOPT_USERNAME, FSetup.User.c_str());
        curl.easy_setopt(easy, CURLOPT_PASSWORD, FSetup.Password.c_str());
    }
    // "-" selects active mode with the machine's default address, so the server opens the data
    // connection to this side.
    if (!FSetup.Passive)
        curl.easy_setopt(easy, CURLOPT_FTPPORT, "-");
    if (FSetup.NoBody)
        curl.easy_setopt(easy, CURLOPT_NOBODY, 1L);
    if (!FSetup.Command.empty())
        curl.easy_setopt(easy, CURLOPT_CUSTOMREQUEST, FSetup.Command.c_str());
    curl_slist* headers = nullptr;
    for (const std::string& line : FSetup.Headers) {
        // One entry may hold several header lines: "A: 1\r\nB: 2" becomes two list items. The
        // empty piece between '\r' and '\n' is skipped.
        size_t start = 0;
        while (start < line.size()) {
            size_t end = line.find_first_of("\r\n", start);
            if (end == std::string::npos)
                end = line.size();
            if (end > start)
                headers = curl.slist_append(headers, line.substr(start, end - start).c_str());
            start = end + 1;
        }
    }
    if (FSetup.NoCache)
        headers = curl.slist_append(headers, "Pragma: no-cache");
    if (FSetup.PostBody) {
        // A header name without a value removes the header libcurl would add itself, so a larger
        // body is sent without first waiting for a 100 answer.
        headers = curl.slist_append(headers, "Expect:");
        // The size must be set before the body: COPYPOSTFIELDS copies at once, and without a known
        // size it would stop at the first zero byte.
        curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(FSetup.PostBody->size()));
        curl.easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, FSetup.PostBody->data());
    }
    // libcurl keeps only a pointer to the list, so it is stored for the destructor to free.
    FHeaders = headers;
    if (headers)
        curl.easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &TRequestCallbacks::Write);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, &TRequestCallbacks::Header);
    curl.easy_setopt(easy, CURLOPT_HEADERDATA, this);
    // The debug stream is the only place that says a body ran past its announced length, and it
    // shows every byte that arrives, which is what the silence time-out watches.
    curl.easy_setopt(easy, CURLOPT_DEBUGFUNCTION, &TRequestCallbacks::Debug);
    curl.easy_setopt(easy, CURLOPT_DEBUGDATA, this);
    // Without verbose mode libcurl doesn't call the debug function, and the silence time-out,
    // FExcess and FCloseNotify would lose their source.
    curl.easy_setopt(easy, CURLOPT_VERBOSE, 1L);
    return curl.multi_add_handle(Multi(FMulti), easy) == CURLM_OK;
}

// The connect time stays 0 until a connection is made. TimedOut uses this to start the silence
// bound only then, as connecting has its own limit set in Configure.
bool TInternetRequest::Connected() const
{
    curl_off_t connect = 0;
    return Curl()->easy_getinfo(Easy(FEasy), CURLINFO_CONNECT_TIME_T, &connect) == CURLE_OK && connect > 0;
}

// Moves the transfer one step. False is returned only after Fail has recorded the reason and set
// the last error; true means something arrived, the transfer ended or a short wait passed, so
// callers must look at FDone and the buffer themselves.
bool TInternetRequest::Drive()
{
    if (FSession->Closed()) {
        Fail(inetOperationCancelled);
        return false;
    }
    int waitMs = kPollSliceMs;
    // Checked before the transfer moves: a trickle brings something to nearly every step.
    if (const auto deadline = Deadline(); deadline && Clock::now() >= *deadline) {
        Fail(inetTimeout);
        return false;
    }
    // Only Read takes bytes out, so the unread amount can't shrink during the step, and a larger
    // value afterwards means data came. Such a step returns at once, without the wait or the
    // KeepWaiting question.
    const size_t bufferedBefore = FBuffer.size() - FOffset;
    const bool openedBefore = FOpened;
    int running = 0;
    Curl()->multi_perform(Multi(FMulti), &running);
    int queued = 0;
    while (CURLMsg* message = Curl()->multi_info_read(Multi(FMulti), &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == Easy(FEasy)) {
            FDone = true;
            FResult = message->data.result;
        }
    }
    if (FDone || FBuffer.size() - FOffset > bufferedBefore || FOpened != openedBefore)
        return true;
    // TimedOut also shortens waitMs to the nearer bound, so it has to run before the poll.
    if (TimedOut(waitMs)) {
        Fail(inetTimeout);
        return false;
    }
    if (FSetup.KeepWaiting && !FSetup.KeepWaiting()) {
        Fail(inetOperationCancelled);
        return false;
    }
    Curl()->multi_poll(Multi(FMulti), nullptr, 0, waitMs, nullptr);
    return true;
}

// Tests two bounds: silence since FProgressMark and the overall deadline. With a receive time-out
// of 30000 ms and 29996 ms gone, 4 ms are left and the wait drops from 10 to 4. Reaching 0 counts
// as timed out.
bool TInternetRequest::TimedOut(int& WaitMs)
{
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    const Clock::time_point now = Clock::now();
    if (!FProgressMark && Connected())
        FProgressMark = now;
    if (FProgressMark) {
        const auto since = duration_cast<milliseconds>(now - *FProgressMark);
        const int left = FSession->ReceiveTimeoutMs() - static_cast<int>(since.count());
        if (left <= 0)
            return true;
        WaitMs = std::min(WaitMs, left);
    }
    if (const auto deadline = Deadline()) {
        const auto left = duration_cast<milliseconds>(*deadline - now).count();
        if (left <= 0)
            return true;
        WaitMs = static_cast<int>(std::min<int64_t>(WaitMs, left));
    }
    return false;
}

// Ends the transfer from this side. Taking the easy handle out stops further callbacks, and unread
// bytes are dropped so that the next Read reports the failure instead of old data. FResult isn't
// touched, which is why FFailure has to be tested before it.
void TInternetRequest::Fail(int Code)
{
    Curl()->multi_remove_handle(Multi(FMulti), Easy(FEasy));
    FDone = true;
    FFailure = Code;
    FBuffer.clear();
    FOffset = 0;
    SetInternetLastError(Code);
}

int TInternetRequest::ErrorFromResult() const
{
    // The reasons noted here come first. When TakeHeader stops a transfer, libcurl reports only a
    // write error, which the switch below would turn into inetConnectionAborted.
    if (FFailure != 0)
        return FFailure;
    if (FRedirectRefused)
        return inetRedirectFailed;
    if (FHeadTooLong)
        return inetInvalidServerResponse;
    const std::string text(FErrorText.data());
    switch (static_cast<CURLcode>(FResult)) {
    case CURLE_OK:
    case CURLE_PARTIAL_FILE:
        return inetNoError;
    case CURLE_OPERATION_TIMEDOUT:
        return inetTimeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return inetNameNotResolved;
    case CURLE_COULDNT_CONNECT:
        return inetCannotConnect;
    case CURLE_UNSUPPORTED_PROTOCOL:
        // A redirect to a scheme the request may not follow.
        return FAnswerHasLocation && IsFollowedRedirect(FAnswerCode) ? inetRedirectFailed
                                                                     : inetUnrecognizedScheme;
    case CURLE_URL_MALFORMAT:
        return inetInvalidUrl;
    case CURLE_TOO_MANY_REDIRECTS:
        return inetRedirectFailed;
    case CURLE_PEER_FAILED_VERIFICATION:
        // libcurl has one code for all failed certificate checks, so its message decides: one
        // containing "expired" gives inetCertDateInvalid. The result depends on the wording, and
        // text that matches nothing falls back to inetInvalidCA.
        if (text.find("expired") != std::string::npos)
            return inetCertDateInvalid;
        if (text.find("match") != std::string::npos || text.find("name") != std::string::npos)
            return inetCertNameInvalid;
        return inetInvalidCA;
    case CURLE_SSL_CONNECT_ERROR:
        return inetSecureChannelError;
    case CURLE_ABORTED_BY_CALLBACK:
        return inetOperationCancelled;
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
        return inetInvalidServerResponse;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return inetConnectionReset;
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_QUOTE_ERROR:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        // If the server said something, the number is the extended error and FLastLine goes along
        // as its response text. A login refused with a 530 line thus gives inetExtendedError, not
        // inetIncorrectPassword.
        return FLastLine.empty() ? inetConnectionAborted : inetExtendedError;
    default:
        return inetConnectionAborted;
    }
}

int TInternetRequest::StatusCode() const
{
    long code = 0;
    Curl()->easy_getinfo(Easy(FEasy), CURLINFO_RESPONSE_CODE, &code);
    return static_cast<int>(code);
}

// After redirects this is the address last requested, and the original URL if libcurl can't tell.
std::string TInternetRequest::EffectiveUrl() const
{
    char* url = nullptr;
    if (Curl()->easy_getinfo(Easy(FEasy), CURLINFO_EFFECTIVE_URL, &url) != CURLE_OK || !url)
        return FSetup.Url;
    return url;
}

std::string TInternetRequest::ContentType() const
{
    char* type = nullptr;
    if (Curl()->easy_getinfo(Easy(FEasy), CURLINFO_CONTENT_TYPE, &type) != CURLE_OK || !type)
        return std::string();
    return type;
}

// -1 means the length isn't known; EndedWithoutCloseNotify relies on that sign.
int64_t TInternetRequest::ContentLength() const
{
    curl_off_t length = -1;
    if (Curl()->easy_getinfo(Easy(FEasy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK)
        return -1;
    return length;
}

int64_t TInternetRequest::Read(void* Buffer, int64_t Count)
{
    // Like the system's synchronous read: the whole count unless the body ends first. A failure
    // after some bytes hands those out and reports itself at the next call.
    // A closed root handle ends the transfer, whatever it had already taken in.
    if (FSession->Closed() && FFailure == 0)
        Fail(inetOperationCancelled);
    int64_t filled = 0;
    char* out = static_cast<char*>(Buffer);
    // A Count of 0 skips the loop and returns 0, which then says nothing about the end of the
    // body.
    while (filled < Count) {
        const size_t available = FBuffer.size() - FOffset;
        if (available > 0) {
            const size_t n = std::min(available, static_cast<size_t>(Count - filled));
            std::memcpy(out + filled, FBuffer.data() + FOffset, n);
            filled += static_cast<int64_t>(n);
            FOffset += n;
            // Used bytes stay in front until the buffer is empty or FOffset reaches half of
            // kBufferLimit, which spares moving the remainder after each small read.
            if (FOffset == FBuffer.size()) {
                FBuffer.clear();
                FOffset = 0;
            } else if (FOffset >= kBufferLimit / 2) {
                FBuffer.erase(0, FOffset);
                FOffset = 0;
            }
            if (FPaused && FBuffer.size() - FOffset < kBufferLimit / 2 && !FDone) {
                // Cleared before the call because easy_pause may deliver the held block at once,
                // and TakeBody may then pause again. Resuming only below half the limit avoids
                // switching on and off with each read.
                FPaused = false;
                Curl()->easy_pause(Easy(FEasy), CURLPAUSE_CONT);
            }
            continue;
        }
        // Reached only with an empty buffer, so bytes received before the end or before a libcurl
        // error are handed out first.
        if (FDone) {
            if (filled > 0)
                return filled;
            if (FFailure != 0) {
                SetInternetLastError(FFailure);
                return -1;
            }
            // A cut body still returns 0 like a normal end; FTruncated is the only difference.
            if (FResult == CURLE_PARTIAL_FILE || (FResult == CURLE_OK && EndedWithoutCloseNotify())) {
                FTruncated = true;
            } else if (FResult != CURLE_OK) {
                SetInternetLastError(ErrorFromResult(), FLastLine);
                return -1;
            }
            return 0;
        }
        if (!Drive())
            return filled > 0 ? filled : -1;
    }
    return filled;
}

// Tells a cut body from a finished one where only the closing connection marks the end: HTTP/1
// over TLS, with neither a length nor chunks. An orderly close then sends a TLS close notify
// first, so a 200 answer without one counts as truncated. Other framings show their end
// themselves.
bool TInternetRequest::EndedWithoutCloseNotify() const
{
    long version = 0;
    Curl()->easy_getinfo(Easy(FEasy), CURLINFO_HTTP_VERSION, &version);
    const bool http1 = version == CURL_HTTP_VERSION_1_0 || version == CURL_HTTP_VERSION_1_1;
    return http1 && !FSetup.NoBody && StartsWithNoCase(EffectiveUrl(), "https:") && ContentLength() < 0
        && !FChunked && !FCloseNotify && FAnswerCode == 200;
}

size_t TInternetRequest::TakeBody(const char* Data, size_t Size)
{
    // Tested before appending, so the unread amount can pass the limit by one block. On a pause
    // libcurl keeps the block and delivers it again later, so it isn't added to FBodyBytes here.
    if (FBuffer.size() - FOffset >= kBufferLimit) {
        FPaused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    FOpened = true;
    FBuffer.append(Data, Size);
    FBodyBytes += Size;
    return Size;
}

size_t TInternetRequest::TakeHeader(const char* Data, size_t Size)
{
    // The sum isn't restarted at a new status line, so the heads of a redirect chain share one
    // limit. Returning 0 makes libcurl stop the transfer.
    FHeadBytes += Size;
    if (FHeadBytes > kHeadLimit) {
        FHeadTooLong = true;
        return 0;
    }
    const std::string line(Data, Size);
    const std::string trimmed = Trimmed(line);
    if (!trimmed.empty())
        FLastLine = trimmed;
    if (StartsWithNoCase(FSetup.Url, "ftp:")) {
        // The data connection is open once the server says so for the download.
        if (!FSetup.NoBody && (StartsWithNoCase(trimmed, "150") || StartsWithNoCase(trimmed, "125")))
            FOpened = true;
        return Size;
    }
    // Each answer in a chain starts afresh, so a redirect's Location isn't credited to the answer
    // after it. "HTTP/1.1 302 Found" has its space at 8, and atoi reads 302 from there.
    if (StartsWithNoCase(trimmed, "HTTP/")) {
        const size_t space = trimmed.find(' ');
        FAnswerCode = space == std::string::npos ? 0 : std::atoi(trimmed.c_str() + space + 1);
        FAnswerHasLocation = false;
        FChunked = false;
    } else if (StartsWithNoCase(trimmed, "transfer-encoding:")) {
        FChunked = Trimmed(trimmed.substr(18)).find("chunked") != std::string::npos;
    } else if (StartsWithNoCase(trimmed, "location:")) {
        FAnswerHasLocation = true;
        const std::string target = Trimmed(trimmed.substr(9));
        char* current = nullptr;
        Curl()->easy_getinfo(Easy(FEasy), CURLINFO_EFFECTIVE_URL, &current);
        // Configure restricts redirects only when the first URL is HTTPS. This also catches a
        // request that began as HTTP, moved to HTTPS and is now sent back to HTTP. A relative
        // target or "https:" doesn't match "http:" and passes.
        if (FSetup.FollowRedirects && IsFollowedRedirect(FAnswerCode) && current
            && StartsWithNoCase(current, "https:") && StartsWithNoCase(target, "http:")) {
            FRedirectRefused = true;
            return 0;
        }
    } else if (trimmed.empty()) {
        // A 100 answer or a redirect about to be followed doesn't open the request, as another
        // head comes after it. A 302 without Location is final and does.
        const bool followed = FSetup.FollowRedirects && IsFollowedRedirect(FAnswerCode) && FAnswerHasLocation;
        if (FAnswerCode >= 200 && !followed)
            FOpened = true;
    }
    return Size;
}

void TInternetRequest::NoteDebug(int Type, const char* Data, size_t Size)
{
    // What arrives counts towards the stall bound; a request sent (an HTTP request, an FTP command)
    // starts a new span, the peer having something new to answer. TLS records the library sends on
    // its own do not: a peer could have them sent at will.
    if (Type == CURLINFO_HEADER_IN || Type == CURLINFO_DATA_IN || Type == CURLINFO_SSL_DATA_IN) {
        // The mark moves only once kStallBytes have come in since the last one, so a slow trickle
        // doesn't hold off the silence time-out.
        FBytesSinceMark += Size;
        if (FBytesSinceMark >= kStallBytes) {
            FProgressMark = Clock::now();
            FBytesSinceMark = 0;
        }
    } else if (Type == CURLINFO_HEADER_OUT || Type == CURLINFO_DATA_OUT) {
        FProgressMark = Clock::now();
        FBytesSinceMark = 0;
    }
    // Both tests search for libcurl's own message text. If that wording changed, FExcess would
    // stay false, and a missing FCloseNotify would make complete bodies look truncated in
    // EndedWithoutCloseNotify.
    if (Type == CURLINFO_TEXT && std::string_view(Data, Size).find("Excess found") != std::string_view::npos)
        FExcess = true;
    if (Type == CURLINFO_TEXT
        && std::string_view(Data, Size).find("(IN), TLS alert, close notify") != std::string_view::npos)
        FCloseNotify = true;
}

} // namespace plat
