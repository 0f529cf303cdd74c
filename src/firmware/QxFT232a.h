#pragma once
// The FT232 access component: keeps a table of the attached FTDI devices (built by a scan thread
// from the host's device list, started by a timer and by device notices), chooses the active one,
// and drives the spare pins of an FT232R: bit-bang, CBUS pins, EEPROM user area, clock output and
// the reset pulse of the programmer board. Every device access goes through the D2XX layer; the
// notices its own accesses cause (the tty leaving and coming back) are not taken as device changes.

#include "firmware/FT232Reset.h"
#include "firmware/QxFT232aScan.h"
#include "platform/classes/Component.h"
#include "platform/classes/Thread.h"
#include "platform/forms/Control.h"
#include "platform/usb/DeviceChangeSink.h"
#include "platform/usb/DeviceMonitor.h"
#include "platform/usb/FtdiBackend.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat {
class TTimer;
}

using TOnUsbDetect
    = std::function<void(plat::TObject* Sender, bool InOut, TFTBrenvikDefListFlags& BrenvikFTList,
        int& DevCount, std::string& ActiveSerial, const std::string& NewPort)>;
using TOnChangeChip
    = std::function<void(plat::TObject* Sender, int ActiveIdx, const std::string& ActiveSerial)>;

// The component's waits.
struct TQxFT232aTimings {
    unsigned RescanMs = 1000;
    int PulseMs = 40;
    int BitBangOffMs = 10;
    // How long after its own device access a notice is taken as caused by it.
    int OwnAccessQuietMs = 2000;
};

class TQxFT232a : public plat::TComponent, public IFT232Reset, private plat::IDeviceChangeSink {
public:
    explicit TQxFT232a(plat::TComponent* AOwner);
    ~TQxFT232a() override;

    // Reading tells whether a scan runs; writing allows scanning.
    bool Active() const { return FQxFT232aCheckThread != nullptr; }
    void SetActive(bool value) { FActive = value; }
    bool InfoShort = true;
    bool DetailedInfo = false;
    bool DetailedInfoEnabled = false;
    TOnUsbDetect OnDetectUSB;
    TOnChangeChip OnChangeChip;

    void SetTimings(const TQxFT232aTimings& timings);
    const TQxFT232aTimings& Timings() const { return FTimings; }

    void DetectFT232();
    bool OpenPortBySerial(const std::string& aSerial);
    bool Init_ControllerBySerial(const std::string& aSerial);
    void CloseUsbPort();
    bool SetActiveSerial(const std::string& aSerial);
    int GetActiveIDX() const;
    std::string GetActiveComPort() const;
    uint32_t GetActiveLocation() const;
    std::string GetActiveChipType() const;
    // Read from the chip when the table does not know it yet (the device is opened and closed).
    std::string GetActiveChipID();
    std::string GetActiveDescription() const;
    void BitBangON(uint8_t ft232_dir, uint8_t ft232_val);
    void BitBangWrite(uint8_t val);
    uint8_t BitBangRead();
    void BitBangOFF();
    void SetCbusPinVal(uint8_t pin, uint8_t val) override;
    uint8_t GetCbusVal();
    void ResetPulse(const std::string& aSerial, bool onepulse, uint8_t ChosenResetLine) override;
    std::string ReadFTUserData();
    std::string ReadFTUserDataWLEN();
    std::string GetFFTUserData();
    bool WriteFTUserData(const std::string& buf);
    bool WriteFTUserDataWLEN(uint8_t alen, const std::string& buf);
    // clk 0..3 puts a 6, 12, 24 or 48 MHz clock on CBUS0.
    void ProgramFTclkOUT(int clk, const std::string& aSersial, const std::string& aDescription);
    // The active device's EEPROM clock setting (its CBUS0 code) into the table; false when unreadable.
    bool ReadActiveClkOut();
    void DoOnChangeChip(int ActIDX, const std::string& ActSerial);
    void SetParentFocus();
    void CloseFrmList();

    const TFTBrenvikDefListFlags& List() const { return FTBrenvikDefListFlags; }
    int ListCount() const { return FListCount; }
    const std::string& ActiveSerial() const { return FActiveSerial; }
    const std::string& NewPort() const { return FNewPort; }
    uint8_t CBusBitIO() const { return FCBusBitIO; }
    // True while the rescan timer runs.
    bool Waiting() const;

    // The device notices (the host's monitor feeds them; tests call them).
    void PortArrived(const std::string& port) override;
    void DevicesChanged() override;

private:
    class TOwnAccess;
    void ConnectTimerTick();
    void Report(const TFT232aScanResult& result);
    bool OwnAccessQuiet() const;
    bool UserAreaAllowed() const;
    bool OpenActive();
    // The active device's user area as read; false when it may not or cannot be read.
    bool ReadUserArea(std::vector<uint8_t>& data);
    std::string UserDataWithLength(const std::vector<uint8_t>& data) const;
    int MatchingIndex() const;

    bool FActive = false;
    plat::TThread* FQxFT232aCheckThread = nullptr;
    bool FBitBangMode = false;
    std::string FNewPort;
    plat::TTimer* FConnectTimer = nullptr;
    uint8_t FCBusBitIO = 0;
    std::string FActiveSerial;
    int FListCount = 0;
    TFTBrenvikDefListFlags FTBrenvikDefListFlags;
    bool bDiscoverError = false;
    plat::TComponent* FParent = nullptr;
    TQxFT232aTimings FTimings;

    // The awaited port ("*": any change), whether it was seen and confirmed, whether a scan runs,
    // and whether the next report follows a port arrival.
    std::string seekport = "*";
    bool bseekport = false;
    bool bseekPortOK = false;
    bool bseekportBusy = false;
    bool seekportIN = false;

    int FOwnAccessDepth = 0;
    uint32_t FQuietUntil = 0;
    bool FQuietArmed = false;
    plat::TDeviceSubscription FDeviceNotices;
};
