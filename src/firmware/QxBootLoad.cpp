/*
 * Starts firmware uploads, bootloader checks and WiFi module searches on worker threads and passes
 * their reports to the owner's events. An action goes through GuardsPass, gets its settings in a
 * new TUploadThread and starts in StartThread; reports then come back as window messages to
 * WndProc, and ThreadEnded closes the action. FUploadThread marks that a worker is active and
 * blocks a second one. The image comes from a BIN or HEX loader, and loading one kind drops the
 * other. FLink is shared with the workers and lets the destructor cancel them and wait.
 */
#include "firmware/QxBootLoad.h"

#include "firmware/BootloadLink.h"
#include "firmware/CheckWiFiThreadU.h"
#include "firmware/IntelHexReader.h"
#include "firmware/UartUploadThreadU.h"
#include "firmware/WaitOnCloseQuery.h"
#include "platform/classes/ScopedRestore.h"
#include "platform/classes/StringList.h"
#include "platform/classes/SysUtils.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/fs/Stream.h"

#include <filesystem>

TQxBootload::TQxBootload(plat::TComponent* AOwner)
    : plat::TComponent(AOwner)
    , FLink(std::make_shared<TBootloadLink>())
{
    // Without an owner there is no form to hook, so nothing holds back a close; an owner of
    // another kind is an error.
    if (AOwner) {
        FMasterForm = dynamic_cast<plat::TForm*>(AOwner);
        if (!FMasterForm)
            throw plat::Exception("Invalid class typecast");
    }
    FQxBootLoadHWND = plat::AllocateHWnd([this](plat::TMessage& m) { WndProc(m); });
    if (FMasterForm) {
        FFormHook.AfterCloseQuery
            = [this](plat::TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
        FFormHook.Hook(FMasterForm);
    }
}

TQxBootload::~TQxBootload()
{
    FDestroying = true;
    MarkDestroying(); // reports and end handlers still queued are dropped
    // Messages still on their way are dropped with the window.
    plat::DeallocateHWnd(FQxBootLoadHWND);
    // Cancel comes first, or the wait could last as long as a whole upload. The wait itself is
    // needed because upload workers hold a pointer to QxBootCanClose, a member of this object.
    FLink->Cancel();
    FLink->WaitForThreads();
    FWiFiList.clear();
}

void TQxBootload::Status(const std::string& text, int code)
{
    if (OnStatus)
        OnStatus(this, text, code);
}

// Answers whether a new action may start, and reports the reason through Status if not. The WiFi
// tests are left out for a module search, which needs no connection.
bool TQxBootload::GuardsPass(bool withWiFiGuards)
{
    // ThreadEnded clears this pointer, so the component counts as busy until the end handler has
    // run, even if the worker has already sent its last message.
    if (FUploadThread) {
        Status("Thread is Active, try again", blstatus::Busy);
        return false;
    }
    if (!withWiFiGuards)
        return true;
    if (FUseBRENVIK_WIFI && !FWiFiActive) {
        Status("WiFi not connected", blstatus::Failure);
        return false;
    }
    // Each flag stays set until its setter accepts a value: the address in use again, or any value
    // once the WiFi is disconnected.
    if (FChangeIpProblem || FChangePortProblem) {
        Status("Can't change IP address or port while WiFi is connected!", blstatus::Failure);
        return false;
    }
    return true;
}

void TQxBootload::StartThread(std::unique_ptr<TUploadThread> thread)
{
    // Runs after every message of the worker. It counts the worker out first: the worker needs
    // nothing more from the GUI thread, so the handler may free the component, whose destructor
    // waits for the workers that are still counted.
    thread->OnTerminate = [this, link = FLink, alive = AliveToken()](plat::TThread*) {
        link->ThreadEnded();
        if (alive)
            ThreadEnded();
    };
    // Set before Start, so the end handler cannot be overtaken by this assignment. The component
    // holds a plain pointer and does not delete the worker itself.
    FUploadThread = thread.release();
    FUploadThread->Start();
}

// Common path of check and upload. At most one of bin and hex is given, which tells the worker the
// kind of image; a check passes neither.
void TQxBootload::StartAction(TMBaction action, const std::string* bin, const std::string* hex)
{
    // Tested before FAction changes, so a refused call does not alter the action that a running
    // worker will report at its end.
    if (!GuardsPass(true))
        return;
    FAction = action;
    auto t = std::make_unique<TUploadThread>(true,
        TUploadThreadSetup { FLink, FLocalIP, OwnerHeader, FTimings, &QxBootCanClose }, FQxBootLoadHWND);
    // All settings are handed over before StartThread; a property changed during the run does not
    // restart or redirect the action.
    t->FCheckBLS = action == _check_bls;
    t->FUseSoftReset = FUseSoftRST;
    t->FResetDTR = FHwRstDTR;
    t->FResetRTS = FHwRstRTS;
    t->FSoftResetCmd = FSoftRSTCommand;
    t->FUseCRinRSTcommand = FUseCRafterSoftRST;
    if (bin)
        t->FWsadBin = *bin;
    if (hex)
        t->FWsadHex = *hex;
    t->FUseBRENVIK_WIFI = FUseBRENVIK_WIFI;
    // Only the settings of the chosen link are filled in: address and port for WiFi, else port
    // name, speed and the Bluetooth choice.
    if (FUseBRENVIK_WIFI) {
        t->FRemoteIP = FRemoteIP;
        t->FRemotePort = FRemotePort;
    } else {
        t->FComPort = FComPort;
        t->FBaudRate = FBaudrate;
        t->FUseBluetooth = FUseBluetooth;
    }
    StartThread(std::move(t));
}

void TQxBootload::CheckBLS()
{
    StartAction(_check_bls, nullptr, nullptr);
}

void TQxBootload::UploadBIN()
{
    StartAction(_upload, &FWsadBIN, nullptr);
}

void TQxBootload::UploadHEX()
{
    StartAction(_upload, nullptr, &FWsadHEX);
}

void TQxBootload::GetWiFiModulesList()
{
    if (!GuardsPass(false))
        return;
    FAction = _wifi_list;
    auto t = std::make_unique<TUploadThread>(true,
        TUploadThreadSetup { FLink, FLocalIP, OwnerHeader, FTimings, &QxBootCanClose }, FQxBootLoadHWND);
    // Set whatever the component's own FUseBRENVIK_WIFI says, since a search goes over WiFi even
    // when uploads use a serial port.
    t->FUseBRENVIK_WIFI = true;
    t->FGetWiFiList = true;
    StartThread(std::move(t));
}

void TQxBootload::StopAction()
{
    // A module search is left to run to its end; without a worker the call does nothing.
    if (FUploadThread && !FUploadThread->FGetWiFiList)
        FUploadThread->Stop();
}

void TQxBootload::ThreadEnded()
{
    // Cleared before the handler is called, so the handler can start the next action without being
    // told that a thread is active.
    FUploadThread = nullptr;
    if (FDestroying || !OnActionEnd)
        return;
    // A copy: the handler may free the component, and with it the event it runs from.
    const TOnActionEnd handler = OnActionEnd;
    // Action and status are captured by value, so the call does not depend on members that the
    // handler may free.
    plat::HandleHookException(
        [&handler, this, action = FAction, status = FActionStatus] { handler(this, action, status); });
}

// While connected, a different address is not stored but remembered as a problem, and GuardsPass
// then refuses actions. Setting the current address again clears the problem.
void TQxBootload::SetRemoteIP(const std::string& Value)
{
    if (FWiFiActive && Value != FRemoteIP) {
        FChangeIpProblem = true;
        return;
    }
    FRemoteIP = Value;
    FChangeIpProblem = false;
}

// Same rule as for the address, with its own flag, so correcting one does not hide a problem with
// the other.
void TQxBootload::SetRemotePort(const std::string& Value)
{
    if (FWiFiActive && Value != FRemotePort) {
        FChangePortProblem = true;
        return;
    }
    FRemotePort = Value;
    FChangePortProblem = false;
}

// Switching off takes effect at once. Switching on only launches a test of the module: FWiFiActive
// stays false until WndProc receives a connect message with LParam 1.
void TQxBootload::SetWiFiActive(bool Value)
{
    if (Value == FWiFiActive)
        return;
    if (!Value) {
        // Cleared before the stop and the notice, so a handler called from here already sees the
        // link as down.
        FWiFiActive = false;
        // An upload or check over the link stops with it, at once, rather than running on into
        // its time limits while the main window's poll takes the bridge module back.
        if (FUploadThread && FUploadThread->FUseBRENVIK_WIFI
            && !FUploadThread->FGetWiFiList) // a search needs no link
            FUploadThread->Stop();
        ConnectNotice(false);
        return;
    }
    // A blank password is replaced in the member itself, so the default stays in use for later
    // connections too.
    if (plat::Trim(FWifiPassword).empty())
        FWifiPassword = kDefaultWifiPassword;
    auto test = new TCheckWiFi(true, nullptr, -1, FLink);
    test->RemoteIP = FRemoteIP;
    test->RemotePort = kWiFiConfigPort;
    test->FWifiPassword = FWifiPassword;
    test->AnswerMs = FTimings.ModuleAnswerMs;
    test->pParent = FQxBootLoadHWND;
    test->Launch();
}

// OnWiFiConnect is called before the status text. Without that handler the status is not reported
// either.
void TQxBootload::ConnectNotice(bool Success)
{
    if (!OnWiFiConnect)
        return;
    OnWiFiConnect(this, Success);
    if (Success)
        Status("WiFi Connected Success", 0);
    else
        Status("WiFi Disconnected", blstatus::WiFiDisconnected);
}

// The header is kept in two forms: the text goes to the workers, and the parsed dialect is used by
// HandleInfo to read a bootloader's reply.
void TQxBootload::SetOwnerHeader(const std::string& hd)
{
    OwnerHeader = hd;
    FDialect = ParseOwnerHeader(hd);
}

void TQxBootload::WndProc(plat::TMessage& Message)
{
    const auto number = [&Message] { return static_cast<plat::LPARAM>(Message.WParam); };
    plat::HandleHookException([&] {
        switch (Message.Msg) {
        case WM_QXBL_PROGRESS:
            // Progress is capped at 100, so a report of 104 reaches the handler as 100; there is
            // no lower bound.
            if (OnUploadProgress)
                OnUploadProgress(this, Message.Text, static_cast<int>(std::min<plat::LPARAM>(number(), 100)));
            break;
        case WM_QXBL_INFO:
            HandleInfo(Message.Text, number() == 1);
            break;
        case WM_QXBL_STATUS:
            Status(Message.Text, static_cast<int>(number()));
            break;
        case WM_QXBL_UPLOAD_OK:
            if (OnUploadOK)
                OnUploadOK(this);
            break;
        case WM_QXBL_UPLOAD_START:
            if (OnUploadStart)
                OnUploadStart(this, static_cast<int>(Message.LParam));
            break;
        case WM_QXBL_CLOSE:
            // A refused close is carried out now; inside the close query itself the query sees the end.
            if (FWaitOnClose && FMasterForm && !FInCloseQuery) {
                // Cleared before Close, because Close runs the close query again and the old
                // request must not still be pending.
                FWaitOnClose = false;
                FMasterForm->SetEnabled(true);
                FMasterForm->Close();
            }
            break;
        case WM_QXBL_WIFI_LIST:
            HandleWiFiList(Message.Text, static_cast<int>(number()));
            break;
        case WM_QXBL_WIFI_CONNECT:
            // The link is up for LParam 1 alone. A 0 reports a connection problem first and then
            // the disconnect notice; other values give just the notice.
            FWiFiActive = Message.LParam == 1;
            if (Message.LParam == 0)
                Status("WIFI Connection problem", blstatus::Failure);
            ConnectNotice(Message.LParam == 1);
            break;
        case WM_QXBL_ACTION_STATUS:
            // Only stored here; ThreadEnded passes it to OnActionEnd once the worker has ended.
            FActionStatus = static_cast<int>(Message.LParam);
            break;
        case WM_QXBL_ACTION:
            // A worker can change the action it runs under, and OnActionEnd then names the changed
            // one.
            FAction = static_cast<TMBaction>(Message.LParam);
            break;
        default:
            break;
        }
    });
}

void TQxBootload::HandleInfo(const std::string& reply, bool checkOnly)
{
    // Reset for each reply, so a target refused in an earlier run does not stop this one.
    FStopBadTarget = false;
    const TBLSINFO info = ParseInfoFields(reply, FDialect.hstart, 128);
    if (OnInfoBLS)
        OnInfoBLS(this, info, FAction, FStopBadTarget);
    // Checked after the handler, as no worker may be active by then. The answer is written in both
    // cases, 1 to stop and 0 to go on.
    if (FUploadThread)
        FUploadThread->StopBadTarget = FStopBadTarget ? 1 : 0;
}

void TQxBootload::HandleWiFiList(const std::string& lines, int count)
{
    // The list gets its full size at once with empty items, and a negative count becomes 0. With a
    // count of 3 and two good lines, the third item stays empty.
    FWiFiList.assign(static_cast<size_t>(std::max(count, 0)), TWIFIitem {});
    plat::TStringList list;
    list.SetText(lines);
    // Bounded by both the lines and the items, so a count that is too small cuts the list and one
    // that is too large reads no missing line.
    for (int i = 0; i < list.Count() && static_cast<size_t>(i) < FWiFiList.size(); ++i) {
        const std::vector<std::string> p = plat::SplitString(list[i], ",");
        // Six fields are read below, so a shorter line must stop here; fields after the sixth are
        // ignored.
        if (p.size() < 6)
            break; // a broken line ends the filling; the rest of the list stays empty
        FWiFiList[static_cast<size_t>(i)] = TWIFIitem { p[0], p[1], p[2], p[3], p[4], p[5] };
    }
    if (OnGetWiFiList)
        OnGetWiFiList(this, FWiFiList, count);
}

void TQxBootload::FormCloseQuery(plat::TObject*, bool& CanClose)
{
    // The state is passed on as FWaitOnClose, which WndProc uses to close the form later, and
    // FInCloseQuery, which keeps WndProc from closing it while the query still runs.
    AskToWaitOnClose({ *FMasterForm, FWaitOnClose, FInCloseQuery, [this] { return QxBootCanClose == true; },
                         OnWaitThreadEnd ? std::function<void()>([this] { OnWaitThreadEnd(this); })
                                         : std::function<void()>() },
        "Wait for QxBootloader Thread end", CanClose);
}

std::string TQxBootload::StreamToString(plat::TStream* aStream)
{
    if (!aStream)
        return {};
    plat::TMemoryStream copy;
    // Rewinds first, so a stream that was already read is taken from its start; the caller's
    // position is not restored.
    aStream->SetPosition(0);
    copy.CopyFrom(*aStream, 0);
    return copy.DataString();
}

void TQxBootload::LoadBINfromStream(plat::TStream& astream)
{
    FWsadBIN = StreamToString(&astream);
    // Only one image is kept, so a HEX image loaded earlier cannot be uploaded by mistake after a
    // BIN.
    FWsadHEX.clear();
}

void TQxBootload::SetHexText(const std::string& text)
{
    const TIntelHexReader::Result r = TIntelHexReader::Reduce(text);
    // For a rejected text the digits are empty and FHexError holds the reason, so the earlier
    // image is gone in either case. An accepted text clears the old reason.
    FWsadHEX = r.Digits;
    FHexError = r.Error;
    FWsadBIN.clear();
}

void TQxBootload::LoadHEXfromStream(plat::TStream& astream)
{
    SetHexText(StreamToString(&astream));
}

namespace {

// Text of a file read as lines: a byte-order mark selects UTF-8 or UTF-16, else the bytes are the
// 8-bit text already. UTF-16 characters beyond 8 bits become '?', which no HEX record accepts.
std::string fileText(const std::string& bytes)
{
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return bytes.substr(3);
    const bool le = bytes.compare(0, 2, "\xFF\xFE") == 0;
    const bool be = bytes.compare(0, 2, "\xFE\xFF") == 0;
    if (!le && !be)
        return bytes;
    std::string text;
    // Starts behind the two bytes of the mark and takes whole units; an odd last byte is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        // The byte order decides which byte is the low one: 3A 00 in little-endian and 00 3A in
        // big-endian both give 0x3A, the ':'.
        const unsigned lo = static_cast<unsigned char>(bytes[le ? i : i + 1]);
        const unsigned hi = static_cast<unsigned char>(bytes[le ? i + 1 : i]);
        const unsigned unit = hi * 256 + lo;
        text.push_back(unit < 256 ? static_cast<char>(unit) : '?');
    }
    return text;
}

} // namespace

// True means that the file was read, not that its records were accepted; for that the caller has
// to look at FHexError.
bool TQxBootload::ReadHexFromFile(const std::string& fname)
{
    std::error_code ec;
    // The form with an error code does not throw for a path that cannot be examined. On false the
    // image loaded before stays as it was.
    if (!std::filesystem::is_regular_file(fname, ec))
        return false;
    plat::TMemoryStream file;
    file.LoadFromFile(fname);
    SetHexText(fileText(file.DataString()));
    return true;
}

bool TQxBootload::ReadBinFromFile(const std::string& fname)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fname, ec))
        return false;
    plat::TMemoryStream file;
    file.LoadFromFile(fname);
    // The bytes go in unchanged, without fileText: a binary image may begin with the same bytes as
    // a byte-order mark, and they belong to the firmware.
    LoadBINfromStream(file);
    return true;
}
