/*
 * Keeps the table of connected FTDI adapters current and works the selected one through the single
 * shared D2XX object. A device notice arms the timer, its tick starts a scan thread through
 * DetectFT232, and Report takes over the result: it either stops the timer and raises OnDetectUSB
 * or arms the timer for another pass. The device methods hold a TOwnAccess while they work, which
 * takes the library's lock and mutes the notices they cause themselves. Except in bit-bang mode
 * and after OpenPortBySerial or Init_ControllerBySerial, a method closes the device it has opened
 * before it returns.
 */
#include "firmware/QxFT232a.h"

#include "components/device/QxTools.h"
#include "firmware/QxFT232aCheckThreadU.h"
#include "firmware/qxFT232LibA.h"
#include "platform/classes/SysUtils.h"
#include "platform/classes/WorkerReports.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"
#include "platform/usb/D2XXUnit.h"
#include "platform/usb/FTChipID.h"

#include <algorithm>
#include <cstdio>

using namespace plat;

namespace {

constexpr uint8_t kLatencyMs = 16;
// FT232R CBUS function codes.
constexpr uint8_t kCbusIoMode = 10;
constexpr uint8_t kCbusTxLed = 2;
constexpr uint8_t kCbusRxLed = 3;
constexpr uint8_t kCbusTxDen = 0;
constexpr uint16_t kMaxPowerMa = 450;
// "BRV USB <->", a no-break space (one byte in the device's 8-bit text), "Serial".
const char* const kDefaultDescription = "BRV USB <->\xA0Serial";
const char* const kManufacturer = "BRENVIK";

} // namespace

// Marks the component's own device access: the notices it causes (the tty leaving while the device
// is open, coming back after) are not device changes.
class TQxFT232a::TOwnAccess {
public:
    // The lock is taken before the depth is counted up. It is recursive, so a method that holds an
    // access may call another that takes its own, as BitBangON does with Init_ControllerBySerial;
    // the depth counts these levels.
    explicit TOwnAccess(TQxFT232a& owner)
        : FOwner(owner)
        , FLock(TD2XX::Instance().Lock())
    {
        ++FOwner.FOwnAccessDepth;
    }
    // The body runs before FLock is destroyed, so depth and deadline change while the lock is
    // still held. The quiet time starts anew at the end of each access, because the tty can come
    // back some time after the close.
    ~TOwnAccess()
    {
        --FOwner.FOwnAccessDepth;
        FOwner.FQuietUntil = GetTickCount() + static_cast<uint32_t>(FOwner.FTimings.OwnAccessQuietMs);
        FOwner.FQuietArmed = true;
    }
    TOwnAccess(const TOwnAccess&) = delete;
    TOwnAccess& operator=(const TOwnAccess&) = delete;

private:
    TQxFT232a& FOwner;
    std::unique_lock<std::recursive_mutex> FLock;
};

TQxFT232a::TQxFT232a(TComponent* AOwner)
    : TComponent(AOwner)
    , FParent(AOwner)
{
    std::string version;
    CFTChipID().GetDllVersion(version);
    FConnectTimer = new TTimer(this);
    FConnectTimer->SetInterval(FTimings.RescanMs);
    FConnectTimer->SetOnTimer([this](TObject*) { ConnectTimerTick(); });
    FConnectTimer->SetEnabled(true);
    // Subscribed last, because a notice uses FConnectTimer, which must exist by then.
    FDeviceNotices = TDeviceMonitor::Subscribe(static_cast<IDeviceChangeSink&>(*this));
}

// The subscription goes before the timer is stopped; a notice arriving in between would enable the
// timer again. The handler is cleared because it captures this.
TQxFT232a::~TQxFT232a()
{
    MarkDestroying();
    FDeviceNotices = TDeviceSubscription();
    FConnectTimer->SetEnabled(false);
    FConnectTimer->SetOnTimer(nullptr);
}

void TQxFT232a::SetTimings(const TQxFT232aTimings& timings)
{
    FTimings = timings;
    FConnectTimer->SetInterval(FTimings.RescanMs);
}

bool TQxFT232a::Waiting() const
{
    return FConnectTimer->Enabled();
}

// Works as a one-shot: the timer is switched off before the pass, and Report arms it again if
// another is needed. While a pass runs, the tick leaves the timer on, so the request is not lost
// but looked at again on the next tick.
void TQxFT232a::ConnectTimerTick()
{
    if (bseekportBusy)
        return;
    FConnectTimer->SetEnabled(false);
    DetectFT232();
}

void TQxFT232a::DetectFT232()
{
    if (ComponentState().csDesigning)
        return;
    try {
        if (!FActive)
            return;
        // Only one scan thread at a time: with one still present the request is put off to a later
        // tick.
        if (FQxFT232aCheckThread) {
            FConnectTimer->SetEnabled(true);
            return;
        }
        bseekportBusy = true;
        TFT232aScanInput input { FActiveSerial, seekport, FTBrenvikDefListFlags };
        FQxFT232aCheckThread = new TQxFT232aCheckThread(
            std::move(input), TWorkerReports(*this), [this](const TFT232aScanResult& r) { Report(r); });
    } catch (...) {
        // A pass that cannot start is retried on the next notice or tick.
    }
}

// The thread pointer and the busy flag are cleared before anything else, so a new pass can be
// started from the OnDetectUSB handler. The table, its count and the active serial are taken over
// together, since MatchingIndex relies on their agreeing.
void TQxFT232a::Report(const TFT232aScanResult& result)
{
    FQxFT232aCheckThread = nullptr;
    bseekportBusy = false;
    FTBrenvikDefListFlags = result.Table;
    FListCount = result.ListCount;
    FActiveSerial = result.ActiveSerial;
    bDiscoverError = result.DiscoverError;
    bseekport = result.SeekPortSeen;
    // A negative SeekPortOK carries no verdict and leaves the earlier bseekPortOK standing.
    if (result.SeekPortOK >= 0)
        bseekPortOK = result.SeekPortOK == 1;
    if ((bseekport || bseekPortOK) && !bDiscoverError) {
        FConnectTimer->SetEnabled(false);
        seekport.clear();
        if (OnDetectUSB) {
            // The handler may destroy this component, so the token is checked before any member is
            // touched again.
            const TAliveToken alive = AliveToken();
            int count = FListCount;
            std::string active = FActiveSerial;
            OnDetectUSB(this, seekportIN, FTBrenvikDefListFlags, count, active, FNewPort);
            if (!alive)
                return;
        }
        // Cleared after the event, so that the handler still learns that a port had arrived.
        if (bseekPortOK)
            seekportIN = false;
    } else {
        // Nothing usable was found, or the search failed: the timer runs again, and the next pass
        // gets "*" instead of a port name.
        FConnectTimer->SetEnabled(true);
        seekport = "*";
    }
}

bool TQxFT232a::OwnAccessQuiet() const
{
    if (FOwnAccessDepth > 0)
        return true;
    // The signed difference stays right when the 32-bit tick counter wraps: a deadline of 0x10
    // seen at 0xFFFFFFF0 is still 32 ms ahead. FQuietArmed keeps the deadline out of play until a
    // first access has set it.
    return FQuietArmed && static_cast<int32_t>(FQuietUntil - GetTickCount()) > 0;
}

void TQxFT232a::DevicesChanged()
{
    if (ComponentState().csDesigning || OwnAccessQuiet())
        return;
    // A port name already awaited is kept; only a blank one or one with a question mark is widened
    // to "*".
    if (Trim(seekport).empty() || seekport.find('?') != std::string::npos)
        seekport = "*";
    FConnectTimer->SetEnabled(true);
}

void TQxFT232a::PortArrived(const std::string& port)
{
    if (ComponentState().csDesigning || OwnAccessQuiet())
        return;
    // Tty paths are case-sensitive: the awaited port is kept as the host names it.
    seekport = port.substr(0, 101);
    FNewPort = seekport;
    // The arrival is passed on to OnDetectUSB through seekportIN, and the success of an earlier
    // port is withdrawn so that it cannot count for this one.
    seekportIN = true;
    bseekPortOK = false;
    FConnectTimer->SetEnabled(true);
}

// On success the device stays open for the caller, who ends the session with CloseUsbPort. The
// lock is released on return, so it does not cover the whole session.
bool TQxFT232a::OpenPortBySerial(const std::string& aSerial)
{
    TOwnAccess access(*this);
    TD2XX& d2xx = TD2XX::Instance();
    d2xx.Close();
    if (d2xx.OpenBySerial(aSerial) != FT_OK)
        return false;
    uint32_t queued = 0;
    d2xx.GetQueueStatus(queued);
    return true;
}

// Opens the device and sets its latency timer to 16 ms; true needs both. The device is then left
// open for the caller, as BitBangON requires.
bool TQxFT232a::Init_ControllerBySerial(const std::string& aSerial)
{
    TOwnAccess access(*this);
    TD2XX& d2xx = TD2XX::Instance();
    // One shared handle: a device still open would be lost without a close.
    if (d2xx.Handle() != 0)
        d2xx.Close();
    if (d2xx.OpenBySerial(aSerial) != FT_OK)
        return false;
    return d2xx.Handle() != 0 && d2xx.SetLatencyTimer(kLatencyMs) == FT_OK;
}

void TQxFT232a::CloseUsbPort()
{
    TOwnAccess access(*this);
    TD2XX::Instance().Close();
}

// Moves the selection within the first FListCount rows. Active is 0 for the selected row and 1 for
// one that could be selected; rows with 2 are neither chosen nor changed. An unknown serial
// changes nothing.
bool TQxFT232a::SetActiveSerial(const std::string& aSerial)
{
    const auto match = std::find_if(FTBrenvikDefListFlags.begin(), FTBrenvikDefListFlags.begin() + FListCount,
        [&](const TRFTBrenvikDefListFlags& e) { return e.SerialNumber == aSerial && e.Active != 2; });
    if (match == FTBrenvikDefListFlags.begin() + FListCount)
        return false;
    // All selectable rows are set back first, so that just one ends up with 0: choosing the second
    // of rows 0, 1, 2 gives 1, 0, 2.
    for (int i = 0; i < FListCount; ++i) {
        TRFTBrenvikDefListFlags& e = FTBrenvikDefListFlags[static_cast<size_t>(i)];
        if (e.Active != 2)
            e.Active = 1;
    }
    match->Active = 0;
    FActiveSerial = aSerial;
    return true;
}

// The getters of the active device go through this search. The row must be marked 0 and also carry
// FActiveSerial, so a selection whose device has left the table gives -1 rather than another
// device's data.
int TQxFT232a::MatchingIndex() const
{
    if (Trim(FActiveSerial).empty())
        return -1;
    for (int i = 0; i < FListCount; ++i) {
        const TRFTBrenvikDefListFlags& e = FTBrenvikDefListFlags[static_cast<size_t>(i)];
        if (e.Active == 0 && e.SerialNumber == FActiveSerial)
            return i;
    }
    return -1;
}

int TQxFT232a::GetActiveIDX() const
{
    return MatchingIndex();
}

// An empty text means that no serial is selected; kFTUnknownPort means that one is, but the table
// has no matching row.
std::string TQxFT232a::GetActiveComPort() const
{
    if (Trim(FActiveSerial).empty())
        return "";
    const int i = MatchingIndex();
    return i < 0 ? kFTUnknownPort : FTBrenvikDefListFlags[static_cast<size_t>(i)].ComPort;
}

uint32_t TQxFT232a::GetActiveLocation() const
{
    const int i = MatchingIndex();
    return i < 0 ? 0 : FTBrenvikDefListFlags[static_cast<size_t>(i)].LocID;
}

std::string TQxFT232a::GetActiveChipType() const
{
    const int i = MatchingIndex();
    return i < 0 ? "" : FTBrenvikDefListFlags[static_cast<size_t>(i)].chip;
}

std::string TQxFT232a::GetActiveChipID()
{
    const int i = MatchingIndex();
    if (i < 0)
        return "";
    TRFTBrenvikDefListFlags& e = FTBrenvikDefListFlags[static_cast<size_t>(i)];
    // The ID is read from the device once and kept in the row. After a failed read the field stays
    // empty, so the next call tries again.
    if (e.FTChipID.empty()) {
        TOwnAccess access(*this);
        uint32_t id = 0;
        if (CFTChipID::ReadChipIdBySerial(e.SerialNumber, id) == FT_OK) {
            // Eight hex digits and the closing zero: 0x1A2B becomes "00001A2B".
            char text[9];
            std::snprintf(text, sizeof text, "%08X", id);
            e.FTChipID = text;
        }
    }
    return e.FTChipID;
}

// Stores the function code of CBUS0 in the row's clkout; ProgramFTclkOUT writes that code as 9 -
// clk. A device that was open on the shared handle is closed by this.
bool TQxFT232a::ReadActiveClkOut()
{
    const int i = MatchingIndex();
    if (i < 0)
        return false;
    TOwnAccess access(*this);
    TD2XX& d2xx = TD2XX::Instance();
    d2xx.Close();
    if (d2xx.OpenBySerial(FActiveSerial) != FT_OK)
        return false;
    TFtProgramData data;
    const bool read = d2xx.EERead(data) == FT_OK;
    d2xx.Close();
    if (read)
        FTBrenvikDefListFlags[static_cast<size_t>(i)].clkout = data.Cbus0;
    return read;
}

std::string TQxFT232a::GetActiveDescription() const
{
    const int i = MatchingIndex();
    return i < 0 ? "" : FTBrenvikDefListFlags[static_cast<size_t>(i)].Description;
}

// ft232_dir has a 1 for each pin that becomes an output, and ft232_val is their first level. The
// device stays open afterwards, because BitBangWrite and BitBangRead use the same handle until
// BitBangOFF closes it.
void TQxFT232a::BitBangON(uint8_t ft232_dir, uint8_t ft232_val)
{
    if (Trim(FActiveSerial).empty())
        return;
    TOwnAccess access(*this);
    if (!Init_ControllerBySerial(FActiveSerial))
        return;
    TD2XX& d2xx = TD2XX::Instance();
    d2xx.SetBitMode(ft232_dir, FT_BITMODE_ASYNC_BITBANG);
    d2xx.Write({ ft232_val });
    FBitBangMode = true;
}

void TQxFT232a::BitBangWrite(uint8_t val)
{
    if (Trim(FActiveSerial).empty() || !FBitBangMode)
        return;
    TOwnAccess access(*this);
    TD2XX::Instance().Write({ val });
}

uint8_t TQxFT232a::BitBangRead()
{
    if (Trim(FActiveSerial).empty() || !FBitBangMode)
        return 0;
    TOwnAccess access(*this);
    uint8_t value = 0;
    TD2XX::Instance().GetBitMode(value);
    return value;
}

// Does nothing unless BitBangON succeeded before. CBUS pin 1 is driven to 0 while the device is
// still open, and after the pause the pins go back to their serial function. A notice arriving
// during the pause is ignored, as the access is still held.
void TQxFT232a::BitBangOFF()
{
    if (Trim(FActiveSerial).empty() || !FBitBangMode)
        return;
    TOwnAccess access(*this);
    TD2XX& d2xx = TD2XX::Instance();
    CbusDrivePin(FActiveSerial, 1, 0);
    DelayWithMessages(FTimings.BitBangOffMs);
    d2xx.SetBitMode(0xFF, FT_BITMODE_RESET);
    d2xx.Close();
    // Opened once more only to set the latency timer, then closed for good.
    Init_ControllerBySerial(FActiveSerial);
    d2xx.Close();
    FBitBangMode = false;
}

// Opens the selected device on the shared handle, closing whatever was open there. It takes no
// access of its own, so callers must hold a TOwnAccess.
bool TQxFT232a::OpenActive()
{
    if (Trim(FActiveSerial).empty())
        return false;
    TD2XX& d2xx = TD2XX::Instance();
    if (d2xx.Handle() != 0)
        d2xx.Close();
    return d2xx.OpenBySerial(FActiveSerial) == FT_OK;
}

void TQxFT232a::SetCbusPinVal(uint8_t pin, uint8_t val)
{
    TOwnAccess access(*this);
    if (!OpenActive())
        return;
    // The level is inverted: val 0 drives the pin to 1, and any other value, 5 as well as 1,
    // drives it to 0.
    CbusUpdatePin(FActiveSerial, pin, val == 0 ? 1 : 0, FCBusBitIO);
    TD2XX::Instance().Close();
}

// 0 is also the answer when the device cannot be opened, so it does not prove that the pins are
// low.
uint8_t TQxFT232a::GetCbusVal()
{
    TOwnAccess access(*this);
    if (!OpenActive())
        return 0;
    const uint8_t value = CbusReadPins(FActiveSerial);
    TD2XX::Instance().Close();
    return value;
}

// Pulses the reset line by bit-bang; an empty aSerial means the active device. ChosenResetLine is
// both the output mask and the idle level: with 0x10 only bit 4 is an output, 0x00 pulls it low
// and 0x10 lets it go high again.
void TQxFT232a::ResetPulse(const std::string& aSerial, bool onepulse, uint8_t ChosenResetLine)
{
    const std::string serial = aSerial.empty() ? FActiveSerial : aSerial;
    if (serial.empty())
        return;
    TOwnAccess access(*this);
    TD2XX& d2xx = TD2XX::Instance();
    // A device left open by an earlier session is reset and closed first, as the shared handle is
    // needed for the open below.
    if (d2xx.Handle() != 0) {
        d2xx.ResetDevice();
        d2xx.ResetPort();
        d2xx.Close();
    }
    if (d2xx.OpenBySerial(serial) != FT_OK)
        return;
    if (d2xx.SetBitMode(ChosenResetLine, FT_BITMODE_ASYNC_BITBANG) == FT_OK) {
        // True gives a train of eleven pulses, each with PulseMs low and PulseMs high; false gives
        // a single low phase.
        if (onepulse) {
            for (int i = 0; i < 11; ++i) {
                d2xx.Write({ 0x00 });
                CbusDrivePin(serial, 1, 0);
                DelayWithMessages(FTimings.PulseMs);
                d2xx.Write({ ChosenResetLine });
                CbusDrivePin(serial, 1, 1);
                DelayWithMessages(FTimings.PulseMs);
            }
        } else {
            d2xx.Write({ 0x00 });
            CbusDrivePin(serial, 1, 0);
            DelayWithMessages(FTimings.PulseMs);
            d2xx.Write({ ChosenResetLine });
        }
    }
    // Gives the pins back to the serial port; left in bit-bang mode, the adapter would not carry
    // serial data.
    d2xx.SetBitMode(0xFF, FT_BITMODE_RESET);
    d2xx.Close();
}

bool TQxFT232a::UserAreaAllowed() const
{
    return !ComponentState().csDesigning && !ComponentState().csLoading && !Trim(FActiveSerial).empty();
}

// The first byte holds the length and the text follows it. The length is cut to the bytes present,
// so a damaged or blank area cannot cause a read past the end: a 4-byte area starting with 9 gives
// 3 characters.
std::string TQxFT232a::UserDataWithLength(const std::vector<uint8_t>& data) const
{
    if (data.empty())
        return "";
    int n = data[0];
    if (static_cast<int>(data.size()) < n)
        n = static_cast<int>(data.size()) - 1;
    // Catches the length equal to the area size, which the test above lets through: 4 of 4 bytes
    // becomes 3.
    n = std::min(n, static_cast<int>(data.size()) - 1);
    return std::string(data.begin() + 1, data.begin() + 1 + n);
}

// True says that the device was opened, not that bytes came; both callers turn an empty vector
// into an empty text. The bit mode read on the way refreshes FCBusBitIO, which SetCbusPinVal
// passes on.
bool TQxFT232a::ReadUserArea(std::vector<uint8_t>& data)
{
    if (!UserAreaAllowed())
        return false;
    TOwnAccess access(*this);
    if (!OpenActive())
        return false;
    TD2XX& d2xx = TD2XX::Instance();
    d2xx.GetBitMode(FCBusBitIO);
    uint32_t size = 0;
    d2xx.UASize(size);
    d2xx.UARead(data);
    d2xx.Close();
    return true;
}

std::string TQxFT232a::ReadFTUserData()
{
    std::vector<uint8_t> data;
    if (!ReadUserArea(data))
        return "";
    // The text ends at the first zero byte; without one the whole area is taken.
    const auto zero = std::find(data.begin(), data.end(), uint8_t { 0 });
    return std::string(data.begin(), zero);
}

std::string TQxFT232a::ReadFTUserDataWLEN()
{
    std::vector<uint8_t> data;
    if (!ReadUserArea(data))
        return "";
    return UserDataWithLength(data);
}

// Unlike ReadFTUserDataWLEN it neither opens nor closes the device, so it needs one already open
// on the shared handle.
std::string TQxFT232a::GetFFTUserData()
{
    if (!UserAreaAllowed())
        return "";
    TOwnAccess access(*this);
    TD2XX& d2xx = TD2XX::Instance();
    uint32_t size = 0;
    d2xx.UASize(size);
    std::vector<uint8_t> data;
    d2xx.UARead(data);
    return UserDataWithLength(data);
}

bool TQxFT232a::WriteFTUserData(const std::string& buf)
{
    if (!UserAreaAllowed() || buf.size() > TD2XX::kUserAreaMax)
        return false;
    TOwnAccess access(*this);
    if (!OpenActive())
        return false;
    TD2XX& d2xx = TD2XX::Instance();
    uint32_t size = 0;
    // A size of 0 must stop here, because s - 1 below would wrap to a huge number.
    bool ok = d2xx.UASize(size) == FT_OK && size > 0;
    if (ok) {
        const size_t s = std::min<size_t>(size, TD2XX::kUserAreaMax);
        // Room for the closing zero.
        const size_t length = std::min(buf.size(), s - 1);
        // The whole area is written, zeros included, so nothing of a longer earlier text remains.
        // With s = 32 a longer buf is cut to 31 characters.
        std::vector<uint8_t> area(s, 0);
        std::copy(buf.begin(), buf.begin() + static_cast<long>(length), area.begin());
        ok = d2xx.UAWrite(area) == FT_OK;
    }
    d2xx.Close();
    return ok;
}

bool TQxFT232a::WriteFTUserDataWLEN(uint8_t alen, const std::string& buf)
{
    if (!UserAreaAllowed())
        return false;
    TOwnAccess access(*this);
    if (!OpenActive())
        return false;
    TD2XX& d2xx = TD2XX::Instance();
    uint32_t size = 0;
    // A failed size query counts as no room, so the check below refuses the write. An alen of 30
    // needs an area of at least 32 bytes.
    const size_t s = d2xx.UASize(size) == FT_OK ? std::min<size_t>(size, TD2XX::kUserAreaMax) : 0;
    // The length byte, alen bytes and a closing zero must fit.
    bool ok = size_t { alen } + 2 <= s;
    if (ok) {
        std::vector<uint8_t> area(s, 0);
        area[0] = alen;
        // A buf shorter than alen leaves zeros in the rest, which ReadFTUserDataWLEN returns as
        // part of the text; a longer one is cut.
        for (size_t i = 0; i < alen && i < buf.size(); ++i)
            area[i + 1] = static_cast<uint8_t>(buf[i]);
        ok = d2xx.UAWrite(area) == FT_OK;
    }
    d2xx.Close();
    return ok;
}

void TQxFT232a::ProgramFTclkOUT(int clk, const std::string& aSersial, const std::string& aDescription)
{
    // 9 - clk must name one of the four clock outputs; anything else would program a wrong function.
    if (clk < 0 || clk > 3)
        return;
    const std::string description = Trim(aDescription).empty() ? kDefaultDescription : aDescription;
    TOwnAccess access(*this);
    TD2XX& d2xx = TD2XX::Instance();
    if (d2xx.Handle() != 0)
        d2xx.Close();
    if (d2xx.OpenBySerial(aSersial) != FT_OK)
        return;
    TFtProgramData data;
    // EEProgram writes the complete record, so the current one is read first: fields not assigned
    // here keep the chip's own values. If the read fails, nothing is programmed.
    if (d2xx.EERead(data) == FT_OK) {
        data.Description = description;
        data.Manufacturer = kManufacturer;
        // clk 0 gives code 9 and clk 3 gives code 6.
        data.Cbus0 = static_cast<uint8_t>(9 - clk);
        // A CBUS pin can be driven by software only in I/O mode; ResetPulse and BitBangOFF drive
        // pin 1.
        data.Cbus1 = kCbusIoMode;
        data.Cbus2 = kCbusTxDen;
        data.Cbus3 = kCbusTxLed;
        data.Cbus4 = kCbusRxLed;
        data.MaxPower = kMaxPowerMa;
        data.HighDriveIOs = 0;
        d2xx.EEProgram(data);
    }
    d2xx.Close();
}

void TQxFT232a::DoOnChangeChip(int ActIDX, const std::string& ActSerial)
{
    if (OnChangeChip)
        OnChangeChip(this, ActIDX, ActSerial);
}

void TQxFT232a::SetParentFocus()
{
    // An owner that is not a form gives a null pointer here, and nothing happens.
    if (auto* form = dynamic_cast<TForm*>(FParent)) {
        form->BringToFront();
        form->SetFocus();
    }
}

void TQxFT232a::CloseFrmList()
{
    // No device-list window is attached in this program.
}
