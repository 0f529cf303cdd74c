#pragma once
// One transfer on a root handle: an HTTP or HTTPS GET or POST, or an FTP command or download.
// It runs on the calling thread: Open drives the transfer until the answer's head is in (HTTP) or
// the download has begun (FTP), Read until it has bytes to hand out. Between calls nothing moves,
// so a caller that serves its message loop between reads keeps its windows alive; what arrives
// meanwhile waits in a bounded buffer (the transfer pauses when it is full).
//
// Redirects: at most five, only to http or https, never from https to http. A stall fails the
// transfer: once connected, a span of the receive time-out in which less than kStallBytes arrived
// since the request last sent something (a trickle counts as silence). So do a passed deadline and a
// closed root handle.

#include "platform/net/InternetSession.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {

struct TRequestSetup {
    std::string Url;
    std::vector<std::string> Headers; // "Name: value" lines (CR LF and empty lines are dropped)
    bool NoCache = false; // "Pragma: no-cache"
    bool IgnoreCertificateErrors = false;
    bool FollowRedirects = true;
    bool NoBody = false; // runs to its end in Open (an FTP folder change or size query)
    std::optional<std::string> PostBody;
    std::string Command; // an FTP command in place of the download (such as "LIST name")
    std::string User; // FTP login; anonymous when empty
    std::string Password;
    bool Passive = true; // FTP data connection
    // Called between the waits (10 ms at most each) while the request waits for the network, in
    // Open and in Read; false ends the request at once as cancelled. The caller serves its message
    // loop here, so a stalled server neither freezes its windows nor holds up its cancel.
    std::function<bool()> KeepWaiting;
    // The whole request, from its connect to the last byte of its body, fails as timed out once
    // this moment has passed.
    std::optional<std::chrono::steady_clock::time_point> Deadline;
    // With a deadline: the least rate of the body, in bytes a second. The deadline is put off by the
    // time the body that has arrived takes at that rate, so a body of n bytes has the deadline's time
    // plus n at that rate: a long transfer that keeps up outruns it, a trickle of any steadiness does
    // not (0: it stays).
    double MinimumRate = 0;
};

class TInternetRequest {
public:
    // Most bytes a request keeps waiting for its reader before it pauses the transfer.
    static constexpr size_t kBufferLimit = 1024 * 1024;
    // Most bytes of answer heads (or FTP answers) accepted before the answer counts as broken.
    static constexpr size_t kHeadLimit = 256 * 1024;
    static constexpr int kMaxRedirects = 5;
    // The transport's receive buffer: one read takes in what a fast peer has sent.
    static constexpr size_t kReceiveBuffer = 512 * 1024;
    // Fewer bytes than this within a receive time-out is a stall.
    static constexpr size_t kStallBytes = 1024;

    // nullptr with the last error set when the transfer did not get going.
    static std::unique_ptr<TInternetRequest> Open(
        std::shared_ptr<TInternetSession> Session, const TRequestSetup& Setup);
    ~TInternetRequest();
    TInternetRequest(const TInternetRequest&) = delete;
    TInternetRequest& operator=(const TInternetRequest&) = delete;

    // HTTP status of the final answer (the last reply code for FTP).
    int StatusCode() const;
    // The announced length; -1 when none was announced.
    int64_t ContentLength() const;
    // The final answer's Content-Type as sent; empty when it sent none (and for FTP).
    std::string ContentType() const;
    // Count bytes, fewer only at the end of the body; 0 at the end, -1 on failure (the last error
    // set).
    int64_t Read(void* Buffer, int64_t Count);
    // The body ended short of its announced length; or, over HTTPS without an announced length, the
    // connection closed without the server's TLS close_notify.
    bool EndedShort() const { return FTruncated; }
    // The body went on past its announced length. A surplus is seen only when it comes in with the
    // announced part: the transport reads no further than announced.
    bool RanPastLength() const { return FExcess; }
    // The address the answer came from, after redirects.
    std::string EffectiveUrl() const;
    // The server's last answer line (FTP replies, HTTP status lines).
    const std::string& LastResponseLine() const { return FLastLine; }

private:
    TInternetRequest(std::shared_ptr<TInternetSession> Session, const TRequestSetup& Setup);
    bool Configure();
    // One step of the transfer; false when it failed (the last error set).
    bool Drive();
    void Fail(int Code);
    int ErrorFromResult() const;
    size_t TakeBody(const char* Data, size_t Size);
    size_t TakeHeader(const char* Data, size_t Size);
    void NoteDebug(int Type, const char* Data, size_t Size);
    bool Connected() const;
    // Whether a stall or the deadline ends the request now; otherwise how long it may wait.
    bool TimedOut(int& WaitMs);

    friend struct TRequestCallbacks;

    std::shared_ptr<TInternetSession> FSession;
    TRequestSetup FSetup;
    void* FMulti = nullptr;
    void* FEasy = nullptr;
    void* FHeaders = nullptr;
    std::vector<char> FErrorText;
    std::string FBuffer;
    size_t FOffset = 0;
    bool FPaused = false;
    bool FOpened = false;
    bool FDone = false;
    int FResult = 0;
    int FFailure = 0;
    bool FTruncated = false;
    bool FExcess = false;
    // An HTTPS body without announced length ends only when the connection closes: whole only when
    // the server said so (TLS close_notify) before it closed.
    bool FChunked = false;
    bool FCloseNotify = false;
    bool EndedWithoutCloseNotify() const;
    bool FRedirectRefused = false;
    bool FHeadTooLong = false;
    size_t FHeadBytes = 0;
    int FAnswerCode = 0;
    bool FAnswerHasLocation = false;
    std::string FLastLine;
    // Since when the transfer counts its bytes towards the stall bound, and how many came since.
    std::optional<std::chrono::steady_clock::time_point> FProgressMark;
    size_t FBytesSinceMark = 0;
    // The deadline as the setup gave it, and the body's bytes so far.
    std::optional<std::chrono::steady_clock::time_point> FDeadlineBase;
    uint64_t FBodyBytes = 0;
    // The deadline now: the base, put off by the body that has arrived at the least rate.
    std::optional<std::chrono::steady_clock::time_point> Deadline() const;
};

} // namespace plat
