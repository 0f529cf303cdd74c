#pragma once
// The bootloader exchange after the reset: wait for '?', ask for the information reply, let the
// owner confirm the chip, pad the image, 'w', one page per '@' request, the '@' after the last page,
// end byte 0x00, and the clock's reset answered by a new prompt.

#include "firmware/BootTransport.h"
#include "firmware/QxBootloadGlobalsU.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class TBootloadLink;

// Time limits and round counts of the exchange; the serial and UDP paths differ in a few.
struct TBootTimings {
    int PromptRoundLimit = 10; // rounds while the line sends other bytes
    int PromptSilentLimit = 35; // rounds once the line was silent for one poll
    int PromptPollMs = 100;
    int PromptReadMs = 100;
    uint32_t PromptOverallMs = 10000; // a line that never stops sending other bytes gives up here
    uint32_t InfoPauseMs = 50; // around 'u' (serial only)
    int InfoFirstByteMs = 2000;
    int InfoReplyMs = 5000; // for the whole reply
    bool InfoReadOnlyAfterData = true; // serial: no reply read when nothing came
    uint32_t VerdictMs = 10000; // the owner's chip verdict
    int FlushMs = 1000; // stale bytes dropped before 'w'
    int EndAnswerMs = 1000; // the '@' that answers the write start of a failed upload's session end
    int RequestReadMs = 200; // one wait for '@'
    int MaxMisses = 50; // over the whole upload
    int MaxPageSize = 65536; // anything larger is no page size a bootloader has
    int EndAttempts = 3; // end byte and reset until a prompt shows that the session is over

    static TBootTimings Serial();
    static TBootTimings WiFi();
};

// Every pause and limit of the bootloader component and its workers; the defaults are the
// device's, tests shorten them.
struct TBootloadTimings {
    TBootTimings Serial = TBootTimings::Serial();
    TBootTimings WiFi = TBootTimings::WiFi();
    int ConnectAttempts = 3;
    uint32_t ConnectRetryMs = 500;
    uint32_t ResetPulseMs = 5;
    uint32_t BluetoothPauseMs = 2000;
    uint32_t SerialSettleMs = 50;
    uint32_t WiFiResetPauseMs = 100;
    int ModuleAnswerMs = 2000; // each answer of a module's configuration channel
    // Module search: silent polls that end the collection, rounds of the wait for the queries.
    int SearchPollMs = 100;
    int SearchSilentPolls = 5;
    int SearchReceiveMs = 1000;
    int SearchRounds = 31;
    uint32_t SearchRoundMs = 100;
};

// Where the exchange reports; the worker turns each call into a message to the component.
class TBootReporter {
public:
    virtual ~TBootReporter() = default;
    virtual void Status(const std::string& text, int code) = 0;
    virtual void InfoReply(const std::string& reply, bool checkOnly) = 0;
    virtual void UploadStart(int paddedSize) = 0;
    virtual void Progress(const std::string& elapsed, int percent) = 0;
    virtual void UploadOK() = 0;
    virtual void ActionChange(TMBaction action) = 0;
};

struct TBootJob {
    bool CheckOnly = false;
    std::string Image;
    TBootDialect Dialect;
    // Names the line in "... - no response from BLS" (the port, or address:port).
    std::string LineName;
    // Put before a send error's description ("Port COM3 error # " on a serial port).
    std::string SendErrorPrefix;
    // Sends the reset again (the soft reset command, pulses); false when the line failed. Without it
    // nothing can show that a session has ended.
    std::function<bool()> Reset;
    // An upload on this line may have been cut off in its page state (its mark is still set): when
    // no prompt comes, the end byte closes that session and the prompt is tried again.
    bool Recover = false;
    // Called with true at the write start and with false once the session is known to have ended.
    std::function<void(bool)> Mark;
};

class TBootProtocol {
public:
    TBootProtocol(
        TBootTransport& line, TBootReporter& report, TBootloadLink& link, const TBootTimings& timings);

    // Runs from the prompt wait to the end byte. verdict is -1 until the owner answers the
    // information reply (0 go on, 1 stop). Answers the action status: 0 done, -1 failed.
    int Run(const TBootJob& job, std::atomic<int>& verdict);

    // The parts, for the paths and the tests.
    bool WaitForPrompt();
    std::string QueryInformation(char infoChar, char stopChar);
    const TBLSINFO& Info() const { return FBLSInfo; }

    // The image padded with 0xFF up to whole pages.
    static std::string Pad(const std::string& image, int pageSize);

private:
    // The reply as kept (trimmed, or emptied when unusable), with FBLSInfo filled.
    std::string ParseReply(const std::string& raw, const TBootDialect& dialect);
    // 1 stop, 0 go on; a missing verdict stops.
    int WaitForVerdict(std::atomic<int>& verdict);
    int SendPages(const TBootJob& job, const std::string& image);
    // Waits for the next page request; 0 when it came, else the failure's action status.
    int WaitForRequest(const TBootJob& job, int& misses);
    // End byte, reset, prompt, up to EndAttempts times: true once a prompt shows the session over.
    bool EndAndPrompt(const TBootJob& job);
    // A stop after the bootloader answered: ends its session; answers -1.
    int EndStoppedSession(bool writeStarted);
    // A failure after the prompt: reports it and ends the bootloader's session; when the bootloader
    // gives no sign of having left it, says that the clock must be switched off and on. Answers -1.
    int Fail(const std::string& text, int code, bool writeStarted);
    // False when the bootloader did not answer the write start or nothing confirmed the end.
    bool EndFailedSession(bool writeStarted);
    void SetMark(bool on) const;

    TBootTransport& FLine;
    TBootReporter& FReport;
    TBootloadLink& FLink;
    TBootTimings FTimings;
    TBLSINFO FBLSInfo;
    const TBootJob* FJob = nullptr; // the job of the running Run
};
