/*
 * Carries out one bootloader action on a worker thread and reports it through window messages.
 * Execute takes the serial or the WiFi path; each opens its line, resets the target and gives the
 * line to RunExchange, which runs the boot protocol on it, while the WiFi path can search for
 * modules instead. Both paths tie their line's Abort to FActionLink, which Stop cancels directly
 * and the component's stop reaches through FLink. The settings fields must be filled in before the
 * thread starts.
 */
#include "firmware/UartUploadThreadU.h"

#include "firmware/BootloadLink.h"
#include "firmware/CheckWiFiThreadU.h"
#include "firmware/IntelHexReader.h"
#include "firmware/SerialBootTransport.h"
#include "firmware/TracedBootTransport.h"
#include "firmware/UdpBootTransport.h"
#include "firmware/UploadMark.h"
#include "firmware/WiFiSearchResults.h"
#include "platform/classes/SysUtils.h"
#include "platform/classes/Utf8.h"
#include "platform/net/Charset.h"

#include <exception>

namespace {

// More answers than any network holds modules: the rest is ignored rather than given a thread each.
constexpr int kSearchMaxModules = 256;

} // namespace

TUploadThread::TUploadThread(bool CreateSuspended, const TUploadThreadSetup& setup, plat::HWND AParentHandle)
    : plat::TThread()
    , FParentHandle(AParentHandle)
    , FCanClose(setup.CanClose)
    , FLink(setup.Link)
    , FLocalIP(setup.LocalIP)
    , FMarkFolder(UploadMarkFolder())
    , FDialect(ParseOwnerHeader(setup.OwnerHeader))
    , FTimings(setup.Timings)
{
    // The object deletes itself after Execute, so the creator's pointer is good only while the
    // worker lives. setup.CanClose and setup.Link are both used below and must not be null.
    FreeOnTerminate = true;
    *FCanClose = false;
    // Counts the worker in even when it is created suspended. The count is taken back at
    // termination, so that handler has to be set before the thread starts.
    FLink->ThreadStarted();
    if (!CreateSuspended)
        Start();
}

TUploadThread::~TUploadThread() = default;

void TUploadThread::Stop()
{
    FActionLink.Cancel();
}

void TUploadThread::Post(plat::UINT msg, plat::LPARAM lParam)
{
    plat::PostMessage(FParentHandle, msg, 0, lParam);
}

void TUploadThread::PostText(plat::UINT msg, const std::string& text, plat::LPARAM number)
{
    // The number travels in WPARAM here, whereas Post puts its value in LPARAM; the receiver has
    // to read the two kinds of message accordingly.
    plat::PostMessageText(FParentHandle, msg, static_cast<plat::WPARAM>(number), text);
}

void TUploadThread::Status(const std::string& text, int code)
{
    PostText(WM_QXBL_STATUS, text, code);
}

void TUploadThread::InfoReply(const std::string& reply, bool checkOnly)
{
    PostText(WM_QXBL_INFO, reply, checkOnly ? 1 : 0);
}

void TUploadThread::UploadStart(int paddedSize)
{
    Post(WM_QXBL_UPLOAD_START, paddedSize);
}

void TUploadThread::Progress(const std::string& elapsed, int percent)
{
    FProgress = percent;
    PostText(WM_QXBL_PROGRESS, elapsed, percent);
}

void TUploadThread::UploadOK()
{
    Post(WM_QXBL_UPLOAD_OK, 0);
}

void TUploadThread::ActionChange(TMBaction action)
{
    Post(WM_QXBL_ACTION, action);
}

std::string TUploadThread::ImageBytes() const
{
    // A binary image takes precedence; the hex digits are converted only when there is none.
    if (!FWsadBin.empty())
        return FWsadBin;
    return TIntelHexReader::DigitsToBytes(FWsadHex);
}

std::string TUploadThread::ResetCommand() const
{
    const std::string cmd = plat::Utf8ToWin1250(FSoftResetCmd);
    // With the CR option "RST " goes out as "RST" plus a carriage return; without it the text is
    // sent untrimmed, trailing space included.
    return FUseCRinRSTcommand ? plat::Trim(cmd) + "\r" : cmd;
}

void TUploadThread::Execute()
{
    // Counted out by the termination handler the component sets, on the GUI thread.
    SetPriority(plat::TThreadPriority::tpTimeCritical);
    {
        // The component's stop (its end) reaches this action too.
        const TScopedAbort chained(*FLink, [this] { FActionLink.Cancel(); });
        if (FUseBRENVIK_WIFI)
            RunWiFi();
        else
            RunSerial();
    }
    *FCanClose = true;
    // Posted after the flag is set, so a handler of this message already finds the component
    // allowed to close.
    Post(WM_QXBL_CLOSE, 0);
}

int TUploadThread::RunExchange(TBootTransport& line, const TBootTimings& timings, const std::string& lineName,
    const std::string& sendErrorPrefix, std::function<bool()> reset)
{
    TBootJob job;
    job.CheckOnly = FCheckBLS;
    job.Image = ImageBytes();
    job.Dialect = FDialect;
    job.LineName = lineName;
    job.SendErrorPrefix = sendErrorPrefix;
    job.Reset = std::move(reset);
    // The mark is looked up by folder and line name, and one already present when the exchange
    // begins makes this a recovery run. The job's callback refers to this local object, so the job
    // must not be used after this function returns.
    const TUploadMark mark(FMarkFolder, lineName);
    job.Recover = mark.Present();
    job.Mark = [&mark](bool on) { mark.Set(on); };
    // Only the protocol's own traffic passes through this wrapper. The reset callback holds the
    // bare line, so its commands bypass the trace.
    TTracedBootTransport traced(line);
    TBootProtocol protocol(traced, *this, FActionLink, timings);
    const int status = protocol.Run(job, StopBadTarget);
    FBLSInfo = protocol.Info();
    return status;
}

void TUploadThread::RunSerial()
{
    TSerialBootTransport port;
    // Declared after port and therefore destroyed before it; the callback refers to port and must
    // not outlast it.
    TScopedAbort abort(FActionLink, [&port] { port.Abort(); });
    try {
        // Replaces the time-critical priority set in Execute, which the WiFi path keeps.
        SetPriority(plat::TThreadPriority::tpHigher);
        FActionLink.Pause(FTimings.SerialSettleMs);
        port.SetDeadlockTimeout(5000);
        // Text that is not a number, an empty one included, gives 9600.
        const int baud = static_cast<int>(plat::TryStrToInt(FBaudRate).value_or(9600));
        bool open = false;
        // There is no pause after the last attempt: with ConnectAttempts at 3, a dead port costs
        // three opens and two pauses.
        for (int attempt = 1; attempt <= FTimings.ConnectAttempts && !open && !FActionLink.Cancelled();
             ++attempt) {
            open = port.Open(FComPort, baud);
            if (!open && attempt < FTimings.ConnectAttempts)
                FActionLink.Pause(FTimings.ConnectRetryMs);
        }
        const std::string portError = "Port " + FComPort + " error # ";
        if (!open) {
            Status(portError + port.LastErrorDesc(), port.LastError());
            ActionStatus(-1);
            // The return skips the Close at the end of the method, so the port is closed here.
            port.Close();
            return;
        }
        // The enabled resets run one after another: a DTR pulse, an RTS pulse, then the soft
        // command. With none enabled nothing is sent, and the answer only tells whether the port
        // is free of errors.
        const auto reset = [this, &port] {
            if (FResetDTR) {
                port.SetDTR(false);
                FActionLink.Pause(FTimings.ResetPulseMs);
                port.SetDTR(true);
            }
            if (FResetRTS) {
                port.SetRTS(false);
                FActionLink.Pause(FTimings.ResetPulseMs);
                port.SetRTS(true);
            }
            if (FUseSoftReset) {
                if (FUseBluetooth)
                    FActionLink.Pause(FTimings.BluetoothPauseMs);
                port.SendString(ResetCommand());
            }
            return port.LastError() == 0;
        };
        reset();
        ActionStatus(RunExchange(port, FTimings.Serial, FComPort, portError, reset));
    } catch (const std::exception& e) {
        Status(std::string("UART_Bootloader Thread exception error: ") + e.what(), blstatus::Failure);
        ActionStatus(-1);
    }
    port.Close();
}

void TUploadThread::RunWiFi()
{
    TUdpBootTransport sock;
    TScopedAbort abort(FActionLink, [&sock] { sock.Abort(); });
    try {
        if (!sock.Open(FLocalIP)) {
            Status("WiFi error # " + sock.LastErrorDesc(), sock.LastError());
            ActionStatus(-1);
        } else if (FGetWiFiList) {
            // The search comes before the checks of remote port and address because it broadcasts
            // and uses neither.
            RunWiFiSearch(sock);
        } else if (plat::Trim(FRemotePort).empty()) {
            Status("Missing or bad Port", blstatus::Failure);
            ActionStatus(-1);
        } else if (plat::Trim(FRemoteIP).empty()) {
            Status("Missing or bad IP address", blstatus::Failure);
            ActionStatus(-1);
        } else {
            // Without the soft reset the CR alone still tells the bridge module where to send the
            // bootloader's bytes.
            const auto reset = [this, &sock] {
                sock.SendString("\r");
                // The reset command follows only if the CR went out without an error.
                if (sock.LastError() == 0 && FUseSoftReset) {
                    FActionLink.Pause(FTimings.WiFiResetPauseMs);
                    sock.SendString(ResetCommand());
                }
                return sock.LastError() == 0;
            };
            sock.Connect(FRemoteIP, FRemotePort);
            if (sock.LastError() == 0)
                reset();
            // One check covers both the connect and the reset sent after it.
            if (sock.LastError() != 0) {
                Status(sock.LastErrorDesc(), sock.LastError());
                ActionStatus(-1);
            } else {
                // Address and port joined form the line name, which is also the key for the upload
                // mark.
                ActionStatus(RunExchange(sock, FTimings.WiFi, FRemoteIP + ":" + FRemotePort, "", reset));
            }
        }
    } catch (const std::exception& e) {
        // Both WiFi actions share this handler; the flag selects the text and the code that tell
        // them apart.
        const bool search = FGetWiFiList;
        Status(std::string(
                   search ? "GetWiFiModulesList Thread exception error: " : "UDP Thread exception error: ")
                + e.what(),
            search ? blstatus::SearchException : blstatus::UdpException);
        ActionStatus(-1);
    }
    sock.Close();
}

// Works in two phases. A broadcast first collects one line per answering module, then one
// TCheckWiFi per address fetches that module's settings, which are merged into the lines.
// FModsList and addresses grow together, so an index means the same module in both and in the
// result slots; nothing may reorder the list before the merge is done.
void TUploadThread::RunWiFiSearch(TUdpBootTransport& line)
{
    if (plat::Trim(FWifiPassword).empty())
        FWifiPassword = kDefaultWifiPassword;
    line.Connect("255.255.255.255", kWiFiConfigPort);
    line.SendString(plat::Utf8ToWin1250(FWifiPassword));
    FModsList.Clear();
    std::vector<std::string> addresses;
    // Counts silent polls in a row, since any datagram resets the counter. With SearchSilentPolls
    // at 3 the loop ends after the fourth consecutive silent poll.
    for (int silent = 0; silent <= FTimings.SearchSilentPolls && !FActionLink.Cancelled();) {
        if (!line.CanRead(FTimings.SearchPollMs)) {
            ++silent;
            continue;
        }
        silent = 0;
        const std::string answer = plat::Win1250ToUtf8(line.RecvPacket(FTimings.SearchReceiveMs));
        if (answer.empty())
            continue;
        const std::vector<std::string> fields = plat::SplitString(answer, ",");
        // A stray datagram that is no module's answer is skipped.
        if (fields.size() < 3 || static_cast<int>(addresses.size()) >= kSearchMaxModules)
            continue;
        // One line per module: a line break or other control character in an answer would split
        // it or reach the picker.
        const std::string address = plat::SingleLineText(fields[0]);
        FModsList.Add(address + "," + plat::SingleLineText(fields[2]));
        addresses.push_back(address);
    }

    // Shared ownership, because the queries run on their own threads and may still be busy when
    // this function stops waiting.
    auto results = std::make_shared<TWiFiSearchResults>(static_cast<int>(addresses.size()));
    for (size_t j = 0; j < addresses.size(); ++j) {
        // The fields have to be set before Launch, and the pointer is not used after it.
        auto query = new TCheckWiFi(true, results, static_cast<int>(j), FLink);
        query->RemoteIP = addresses[j];
        query->RemotePort = kWiFiConfigPort;
        query->FWifiPassword = FWifiPassword;
        query->AnswerMs = FTimings.ModuleAnswerMs;
        query->Launch();
    }
    bool filled = false;
    for (int round = 1; round <= FTimings.SearchRounds && !filled; ++round) {
        // The wait is bounded by SearchRounds times SearchRoundMs: 20 rounds of 100 ms, for
        // instance, give up after about 2 seconds.
        filled = results->AllFilled();
        if (!FActionLink.Pause(FTimings.SearchRoundMs))
            break;
    }
    const std::vector<std::string> InfoArray = results->Close();
    // A cancelled search posts neither a status nor a list; Execute still posts the close message.
    if (FActionLink.Cancelled())
        return;
    if (!filled) {
        Status(kWiFiSearchTimeoutStatus, blstatus::Failure);
        ActionStatus(-1);
        return;
    }
    for (int k = FModsList.Count() - 1; k >= 0; --k) {
        const std::string& slot = InfoArray[static_cast<size_t>(k)];
        if (slot == "error") {
            FModsList.Delete(k);
            continue;
        }
        // The module's settings answer goes into its line as cleaned as its name.
        std::string entry = FModsList[k];
        const size_t comma = entry.find(',');
        // The settings go right after the first comma with no separator added: "A,N" with the slot
        // "S," becomes "A,S,N". A line without a comma gets them at its end.
        entry.insert(comma == std::string::npos ? entry.size() : comma + 1, plat::SingleLineText(slot));
        FModsList.SetString(k, entry);
    }
    // Sorting has to wait until here, as it breaks the match between lines and slots.
    FModsList.Sort();
    // If every slot held "error", an empty list is still posted, with count 0 and action status 0.
    PostText(WM_QXBL_WIFI_LIST, FModsList.Text(), FModsList.Count());
    ActionStatus(0);
}
