/*
 * Serves a single FTDI device handle to the whole program and passes each call on to an
 * exchangeable back end. The device wrappers take FLock, answer FT_INVALID_HANDLE without calling
 * the back end when no device is open, and, except for ReadChipId, send the status through Report,
 * which may show or log it. The lock is recursive, so a caller can hold Lock() from open to close
 * while the wrappers lock again inside. Device listing works apart from this under FListLock:
 * CreateDeviceInfoList takes a snapshot and GetDeviceInfoList copies it out.
 */
#include "platform/usb/D2XXUnit.h"

#include "platform/classes/Log.h"
#include "platform/classes/Thread.h"
#include "platform/forms/Dialogs.h"
#include "platform/usb/LibFtdiBackend.h"

#include <array>

namespace plat {

namespace {

// The status code is the index, so the order must not change. The texts bring their own leading
// separator because Report appends them straight to the caption: "FT_Close" with status 1 reads
// "FT_Close - Invalid handle...".
const std::array<const char*, 18> kStatusTexts = { "", " - Invalid handle...", " - Device not found...",
    " - Device not opened...", " - General IO error...", " - Insufficient resources...",
    " - Invalid parameter...", " - Invalid baud rate...", " Device not opened for erase...",
    " Device not opened for write...", " - Failed to write...", " - EEPROM read failed...",
    " - EEPROM write failed...", " - EEPROM erase failed...", " - EEPROM not present...",
    " - EEPROM not programmed...", " - Invalid arguments...", " - Other error ..." };

// Indexed by the chip type number. The "unknown" at index 3 holds the place that keeps the later
// names on their numbers, such as 4 for "FT2232C/L/D".
const std::array<const char*, 9> kChipNames = { "FTU232BM", "FT8U232AM", "FT_DEVICE_100AX", "unknown",
    "FT2232C/L/D", "FT232R", "FT2232H", "FT4232H", "FT232H" };

} // namespace

std::string FtStatusText(FT_STATUS status)
{
    return status < kStatusTexts.size() ? kStatusTexts[status] : "";
}

std::string ChipTypeName(uint32_t type)
{
    return type < kChipNames.size() ? kChipNames[type] : "unknown";
}

TD2XX& TD2XX::Instance()
{
    // Never destroyed: a device scan thread that frees itself may still be at work while the
    // program's statics go at exit.
    static TD2XX* const instance = new TD2XX;
    return *instance;
}

TD2XX::TD2XX()
    : FBackend(std::make_shared<TLibFtdiBackend>())
{
}

// The open device is closed while FBackend is still the back end that issued its handle. FLock is
// taken before FListLock, and code that needs both must keep that order to avoid a deadlock. The
// device list is emptied because it describes what the former back end found.
void TD2XX::SetBackend(std::shared_ptr<IFtdiBackend> backend)
{
    const std::lock_guard<std::recursive_mutex> hold(FLock);
    if (FHandle != 0)
        Close();
    const std::lock_guard<std::mutex> list(FListLock);
    FBackend = backend ? std::move(backend) : std::make_shared<TLibFtdiBackend>();
    FDeviceList.clear();
}

std::unique_lock<std::recursive_mutex> TD2XX::Lock()
{
    return std::unique_lock<std::recursive_mutex>(FLock);
}

// Answers 0 when no device is open. The value is a snapshot: unless the caller holds Lock(),
// another thread may close the device right afterwards.
FT_HANDLE TD2XX::Handle()
{
    const std::lock_guard<std::recursive_mutex> hold(FLock);
    return FHandle;
}

// Takes no lock itself. The caller must hold FLock for as long as it uses the reference, since
// SetBackend could otherwise replace the object during the call.
IFtdiBackend& TD2XX::Backend()
{
    return *FBackend;
}

FT_STATUS TD2XX::Report(const char* caption, FT_STATUS status)
{
    if (status == FT_OK || !FErrorSwitch)
        return status;
    const std::string text = std::string(caption) + FtStatusText(status);
    // A message box belongs to the GUI thread, so a failure on another thread is written to the
    // log instead.
    if (IsMainThread())
        MessageBox(text, "", MB_OK | MB_ICONERROR);
    else
        LogError(text);
    return status;
}

FT_STATUS TD2XX::OpenBySerial(const std::string& serial)
{
    const std::lock_guard<std::recursive_mutex> hold(FLock);
    FT_HANDLE handle = 0;
    // A longer serial number is cut, not refused: of 60 characters the first 49 are passed on.
    const FT_STATUS status = Backend().OpenBySerial(serial.substr(0, kSerialMax), handle);
    if (status == FT_OK)
        FHandle = handle;
    return Report("Open_USB_Device_By_Serial_Number", status);
}

FT_STATUS TD2XX::Close()
{
    const std::lock_guard<std::recursive_mutex> hold(FLock);
    if (FHandle == 0)
        return Report("FT_Close", FT_INVALID_HANDLE);
    const FT_STATUS status = Backend().Close(FHandle);
    // Cleared even when the back end reports a failure, so the old handle is not used again and a
    // second Close answers FT_INVALID_HANDLE.
    FHandle = 0;
    return Report("FT_Close", status);
}

uint32_t TD2XX::Write(const std::vector<uint8_t>& data)
{
    const std::lock_guard<std::recursive_mutex> hold(FLock);
    uint32_t written = 0;
    // The status is kept apart because the return value carries the byte count, which is 0 when no
    // device is open. A caller that wants the status of its own write holds Lock() across Write
    // and LastWriteStatus, or another thread's write may come between.
    FLastWriteStatus = FHandle ? Backend().Write(FHandle, data, written) : FT_INVALID_HANDLE;
    Report("FT_Write", FLastWriteStatus);
    return written;
}

FT_STATUS TD2XX::LastWriteStatus()
{
    const std::lock_guard<std::recursive_mutex> hold(FLock);
    return FLastWriteStatus;
}

FT_STATUS TD2XX::ResetDevice()
{
    const std::lock_guard<std::recursive_mutex> hold(FLock);
    return Report("FT_ResetDevice", FHandle ? Backend().ResetDevice(FHandle) : FT_INVALID_HANDLE);
}

FT_STATUS TD2XX::ResetPort()
{
    const std::lock_guard<std::recursive_mutex> hold(FLock);
    return Report("FT_ResetPort", FHandle ? Backend().ResetPort(FHandle) : FT_INVALID_HANDLE);
}

FT_STATUS TD2XX::GetQueueStatus(uint32_t& count)
{
    const std::lock_guard<std::recursive_mutex> hold(FLock);
    // Without an open device count keeps the value the caller gave it, so the status has to be
    // looked at first.
    return Report(
        "FT_GetQueueStatus", FHandle ? Backend().GetQueueStatus(FHandle, count) : FT_INVALID_HANDLE);
}

// The lock is held only to copy the pointer and to store the result, not during the listing
// itself. The copied shared_ptr keeps the back end alive if SetBackend replaces it meanwhile.
// Finding no devices is no failure: the answer is FT_OK with a count of 0.
FT_STATUS TD2XX::CreateDeviceInfoList(uint32_t& count)
{
    std::shared_ptr<IFtdiBackend> backend;
    {
        const std::lock_guard<std::mutex> hold(FListLock);
        backend = FBackend;
    }
    std::vector<TFtDeviceNode> list = backend->ListDevices();
    const std::lock_guard<std::mutex> hold(FListLock);
    FDeviceList = std::move(list);
    count = static_cast<uint32_t>(FDeviceList.size());
    return FT_OK;
}

FT_STATUS TD2XX::GetDeviceInfoList(std::vector<TFtDeviceNode>& list)
{
    const std::lock_guard<std::mutex> hold(FListLock);
    // A copy, so a later listing does not change what the caller holds. It is empty until
    // CreateDeviceInfoList has run.
    list = FDeviceList;
    return FT_OK;
}

FT_STATUS TD2XX::EERead(TFtProgramData& data)
{
    const std::lock_guard<std::recursive_mutex> hold(FLock);
    // Reset first, so a call without an open device leaves default values and not those of an
    // earlier read.
    data = TFtProgramData {};
    return Report("FT_EE_Read ", FHandle ? Backend().EERead(FHandle, data) : FT_INVALID_HANDLE);
}

FT_STATUS TD2XX::EEProgram(const TFtProgramData& data)
{
    const std::lock_guard<std::recursive_mutex> hold(FLock);
    return Report("FT_EE_Program", FHandle ? Backend().EEProgram(FHandle, data) : FT_INVALID_HANDLE);
}

FT_STATUS TD2XX::UARead(std::vector<uint8_t>& data)
{
    const std::lock_guard<std::recursive_mutex> hold(FLock);
    data.clear();
    const FT_STATUS status = FHandle ? Backend().EEUARead(FHandle, data, kUserAreaMax) : FT_INVALID_HANDLE;
    // Holds the limit whatever the back end delivers: 70 bytes would be cut to 64.
    if (data.size() > kUserAreaMax)
        data.resize(kUserAreaMax);
    return Report("FT_EE_UARead ", status);
}

FT_STATUS TD2XX::UAWrite(const std::vector<uint8_t>& data)
{
    const std::lock_guard<std::recursive_mutex> hold(FLock);
    // Too much data is refused as a whole, not cut: 65 bytes give FT_INVALID_ARGS and nothing is
    // written. The test comes before the handle check, so this is the answer even with no device
    // open.
    if (data.size() > kUserAreaMax)
        return Report("FT_EE_UAWrite ", FT_INVALID_ARGS);
    return Report("FT_EE_UAWrite ", FHandle ? Backend().EEUAWrite(FHandle, data) : FT_INVALID_HANDLE);
}

FT_STATUS TD2XX::UASize(uint32_t& size)
{
    const std::lock_guard<std::recursive_mutex> hold(FLock);
    size = 0;
    return Report("FT_EE_UASize ", FHandle ? Backend().EEUASize(FHandle, size) : FT_INVALID_HANDLE);
}

FT_STATUS TD2XX::SetLatencyTimer(uint8_t milliseconds)
{
    const std::lock_guard<std::recursive_mutex> hold(FLock);
    return Report("FT_SetLatencyTimer ",
        FHandle ? Backend().SetLatencyTimer(FHandle, milliseconds) : FT_INVALID_HANDLE);
}

FT_STATUS TD2XX::GetBitMode(uint8_t& value)
{
    const std::lock_guard<std::recursive_mutex> hold(FLock);
    return Report("FT_GetBitMode ", FHandle ? Backend().GetBitMode(FHandle, value) : FT_INVALID_HANDLE);
}

FT_STATUS TD2XX::SetBitMode(uint8_t mask, uint8_t mode)
{
    const std::lock_guard<std::recursive_mutex> hold(FLock);
    return Report("FT_SetBitMode ", FHandle ? Backend().SetBitMode(FHandle, mask, mode) : FT_INVALID_HANDLE);
}

// Bypasses Report, so a failure brings neither box nor log line even with the error switch on; the
// caller learns of it from the status alone, with chipId set to 0 beforehand.
FT_STATUS TD2XX::ReadChipId(uint32_t& chipId)
{
    const std::lock_guard<std::recursive_mutex> hold(FLock);
    chipId = 0;
    return FHandle ? Backend().ReadChipId(FHandle, chipId) : FT_INVALID_HANDLE;
}

void TD2XX::SetErrorSwitch(bool on)
{
    const std::lock_guard<std::recursive_mutex> hold(FLock);
    FErrorSwitch = on;
}

bool TD2XX::ErrorSwitch()
{
    const std::lock_guard<std::recursive_mutex> hold(FLock);
    return FErrorSwitch;
}

} // namespace plat
