#include "firmware/BootProtocol.h"

#include "firmware/BootloadLink.h"
#include "platform/classes/SysUtils.h"
#include "platform/classes/Thread.h"
#include "platform/net/Charset.h"

namespace {

constexpr uint8_t kPrompt = '?';
constexpr uint8_t kInfoRequest = 'u';
constexpr uint8_t kWriteStart = 'w';
constexpr uint8_t kPageRequest = '@';
constexpr char kPageMark = 0x01;
constexpr uint8_t kEnd = 0x00;

std::string hexAddress(uint32_t v)
{
    return "0x" + plat::IntToHex(v, 1);
}

} // namespace

TBootTimings TBootTimings::Serial()
{
    return TBootTimings {};
}

TBootTimings TBootTimings::WiFi()
{
    TBootTimings t;
    t.PromptRoundLimit = 100;
    t.InfoPauseMs = 0;
    t.InfoReplyMs = 1000;
    t.InfoReadOnlyAfterData = false;
    return t;
}

TBootProtocol::TBootProtocol(
    TBootTransport& line, TBootReporter& report, TBootloadLink& link, const TBootTimings& timings)
    : FLine(line)
    , FReport(report)
    , FLink(link)
    , FTimings(timings)
{
}

bool TBootProtocol::WaitForPrompt()
{
    const uint32_t started = plat::GetTickCount();
    int counter = 0;
    int limit = FTimings.PromptRoundLimit;
    for (;;) {
        if (FLink.Cancelled())
            return false;
        if (FLine.CanRead(FTimings.PromptPollMs)) {
            const int b = FLine.RecvByte(FTimings.PromptReadMs);
            if (b == kPrompt)
                return true;
            if (b > 0)
                counter = 0;
        } else {
            limit = FTimings.PromptSilentLimit;
        }
        ++counter;
        if (counter > limit)
            return false;
        if (plat::GetTickCount() - started >= FTimings.PromptOverallMs)
            return false;
    }
}

std::string TBootProtocol::QueryInformation(char infoChar, char stopChar)
{
    if (FTimings.InfoPauseMs && !FLink.Pause(FTimings.InfoPauseMs))
        return {};
    FLine.SendByte(kInfoRequest);
    if (FTimings.InfoPauseMs && !FLink.Pause(FTimings.InfoPauseMs))
        return {};
    if (FLine.LastError() == 0)
        FLine.SendByte(static_cast<uint8_t>(infoChar));
    if (FLine.LastError() != 0)
        return {};
    const bool came = FLine.CanRead(FTimings.InfoFirstByteMs);
    if (!came && (FTimings.InfoReadOnlyAfterData || FLine.LastError() != 0))
        return {};
    std::string reply = FLine.RecvTerminated(FTimings.InfoReplyMs, stopChar);
    return FLine.LastError() == 0 ? reply : std::string();
}

std::string TBootProtocol::ParseReply(const std::string& raw, const TBootDialect& dialect)
{
    FBLSInfo = TBLSINFO {};
    const std::string reply = TrimReply(raw);
    if (reply.empty())
        return {};
    TBLSINFO info = ParseInfoFields(reply, dialect.hstart, -1);
    if (dialect.bOwnHeader) {
        info.PageSize = static_cast<int>(plat::TryStrToInt(dialect.hpage).value_or(-1));
        info.BLSAddress = dialect.hadr;
    }
    if (info.PageSize < 0)
        return {};
    FBLSInfo = info;
    return reply;
}

std::string TBootProtocol::Pad(const std::string& image, int pageSize)
{
    std::string padded = image;
    const size_t page = static_cast<size_t>(pageSize);
    if (page > 0 && padded.size() % page != 0)
        padded.append(page - padded.size() % page, '\xFF');
    return padded;
}

int TBootProtocol::WaitForVerdict(std::atomic<int>& verdict)
{
    const uint32_t started = plat::GetTickCount();
    while (verdict.load() == -1) {
        if (plat::GetTickCount() - started >= FTimings.VerdictMs || !FLink.Pause(1))
            return 1;
    }
    return verdict.load();
}

int TBootProtocol::Run(const TBootJob& job, std::atomic<int>& verdict)
{
    FJob = &job;
    bool prompted = WaitForPrompt();
    // A bootloader left in its page state took the reset as page data and stays silent.
    if (!prompted && job.Recover && !FLink.Cancelled())
        prompted = EndAndPrompt(job);
    if (!prompted) {
        if (FLink.Cancelled())
            return -1;
        FReport.Status(job.LineName + " - no response from BLS", blstatus::NoResponse);
        // An upload on this line was cut off: the clock has a bootloader, stuck in that session.
        if (job.Recover)
            FReport.Status(kSessionNotEndedStatus, blstatus::SessionNotEnded);
        FReport.ActionChange(_check_bls);
        return -1;
    }
    const char infoChar = job.Dialect.hinfo.empty() ? 'i' : job.Dialect.hinfo[0];
    const char stopChar = job.Dialect.hstop.empty() ? '*' : job.Dialect.hstop[0];
    // The reply is the device's 8-bit text; the owner gets it as UI text.
    const std::string reply
        = ParseReply(plat::Win1250ToUtf8(QueryInformation(infoChar, stopChar)), job.Dialect);
    if (FLink.Cancelled())
        return EndStoppedSession(false); // asked for its information, the bootloader waits for 'w'
    if (FBLSInfo.PageSize <= 0 || FBLSInfo.PageSize > FTimings.MaxPageSize)
        return Fail("ERROR - Bad PageSize from BLS [" + reply + "]", blstatus::BadPageSize, false);
    FReport.InfoReply(reply, job.CheckOnly);
    if (job.CheckOnly)
        return 0;
    if (WaitForVerdict(verdict) == 1) {
        verdict = -1;
        if (FLink.Cancelled())
            return EndStoppedSession(false);
        return Fail("\"Stop Bad Target - " + FBLSInfo.Microcontroller + "\"", blstatus::BadTarget, false);
    }
    const std::string image = Pad(job.Image, FBLSInfo.PageSize);
    // Pages are written from address 0: an image that reaches the bootloader would overwrite it.
    const uint32_t bootloader = BootSectionStart(FBLSInfo.Microcontroller, FBLSInfo.BLSAddress);
    if (bootloader > 0 && image.size() > bootloader) {
        return Fail("ERROR - Image of " + std::to_string(image.size()) + " bytes reaches the bootloader at "
                + hexAddress(bootloader),
            blstatus::ImageReachesBootloader, false);
    }
    FReport.UploadStart(static_cast<int>(image.size()));
    return SendPages(job, image);
}

int TBootProtocol::Fail(const std::string& text, int code, bool writeStarted)
{
    FReport.Status(text, code);
    if (EndFailedSession(writeStarted))
        SetMark(false);
    else if (!FLink.Cancelled())
        FReport.Status(kSessionNotEndedStatus, blstatus::SessionNotEnded);
    return -1;
}

void TBootProtocol::SetMark(bool on) const
{
    if (FJob && FJob->Mark)
        FJob->Mark(on);
}

bool TBootProtocol::EndAndPrompt(const TBootJob& job)
{
    // The end byte closes the session and the bootloader starts the firmware, which answers the reset
    // with the bootloader's prompt; a bootloader still in its session takes the reset as page data
    // and stays silent. A lost end byte, reset or prompt is tried again.
    for (int attempt = 0; attempt < FTimings.EndAttempts && !FLink.Cancelled(); ++attempt) {
        FLine.SendByte(kEnd);
        if (FLine.LastError() != 0 || !job.Reset || !job.Reset())
            return false;
        if (WaitForPrompt())
            return true;
    }
    return false;
}

bool TBootProtocol::EndFailedSession(bool writeStarted)
{
    // As after a stop: a bootloader left in its session takes the next upload's reset as data and
    // never prompts again. Before the write start its '@' shows that it took the 'w' and now waits
    // for the end byte; after it only the prompt that answers the next reset shows the session over.
    if (FLine.PeerClosed())
        return false;
    if (writeStarted)
        return EndAndPrompt(*FJob);
    FLine.SendByte(kWriteStart);
    const bool sent = FLine.LastError() == 0;
    const uint32_t started = plat::GetTickCount();
    bool answered = false;
    while (sent && !answered) {
        answered = FLine.RecvByte(FTimings.RequestReadMs) == kPageRequest;
        if (FLink.Cancelled() || FLine.PeerClosed()
            || plat::GetTickCount() - started >= static_cast<uint32_t>(FTimings.EndAnswerMs))
            break;
    }
    FLine.SendByte(kEnd);
    return answered && FLine.LastError() == 0;
}

int TBootProtocol::EndStoppedSession(bool writeStarted)
{
    // A bootloader left in its session takes whatever comes next (the main window's poll, the next
    // upload's reset) as page data and never prompts again; the protocol's one way out is the end
    // byte after the write start. The line's waits are aborted by now, its sends are not.
    if (!writeStarted)
        FLine.SendByte(kWriteStart);
    FLine.SendByte(kEnd);
    return -1;
}

int TBootProtocol::WaitForRequest(const TBootJob& job, int& misses)
{
    for (;;) {
        if (FLink.Cancelled())
            return EndStoppedSession(true);
        if (FLine.RecvByte(FTimings.RequestReadMs) == kPageRequest)
            return 0;
        if (FLink.Cancelled())
            return EndStoppedSession(true);
        // A peer that hung up sends nothing more: no reason to wait out the misses.
        if (FLine.PeerClosed())
            return Fail(job.SendErrorPrefix + "connection closed", FLine.LastError(), true);
        if (++misses > FTimings.MaxMisses)
            return Fail("Timeout", blstatus::Failure, true);
    }
}

int TBootProtocol::SendPages(const TBootJob& job, const std::string& image)
{
    FLine.RecvPacket(FTimings.FlushMs);
    SetMark(true);
    FLine.SendByte(kWriteStart);
    const uint32_t started = plat::GetTickCount();
    const size_t page = static_cast<size_t>(FBLSInfo.PageSize);
    int misses = 0;
    // The bootloader asks again once it has written a page: the request after the last page is the
    // only sign that the whole image arrived, and each request counts the page before it as done.
    for (size_t sent = 0;; sent += page) {
        if (const int failed = WaitForRequest(job, misses))
            return failed;
        if (sent > 0) {
            const int percent
                = static_cast<int>(static_cast<long long>(sent) * 100 / static_cast<long long>(image.size()));
            FReport.Progress(ElapsedText(plat::GetTickCount() - started), percent);
        }
        if (sent >= image.size())
            break;
        if (FLink.Cancelled())
            return EndStoppedSession(true);
        FLine.SendString(kPageMark + image.substr(sent, page));
        if (FLine.LastError() != 0)
            return Fail(job.SendErrorPrefix + FLine.LastErrorDesc(), FLine.LastError(), true);
    }
    if (!EndAndPrompt(job)) {
        if (!FLink.Cancelled())
            FReport.Status(kSessionNotEndedStatus, blstatus::SessionNotEnded);
        return -1;
    }
    SetMark(false);
    FReport.UploadOK();
    return 0;
}
