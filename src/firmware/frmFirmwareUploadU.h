#pragma once
// The firmware window: uploads the stored firmware into the clock through its bootloader, over WiFi
// through the bridge module at the main window's address or, in the hidden service mode, over a
// serial port. It keeps the list of attached programmers, unpacks the programmer tool's archive
// into the program's private temporary folder at creation and shows the stored firmware's version.
// The main window docks it into its "Firmware" tab and consults its WiFi link flag. Its parts: the
// upload's end (TFirmwareUploadEnd) and the hardware programming path (TFirmwareProgrammerPath).

#include "firmware/FirmwareProgrammerPath.h"
#include "firmware/FirmwareUploadEnd.h"
#include "firmware/FirmwareWindowTexts.h"
#include "firmware/QxAvrDude.h"
#include "firmware/QxBootloadGlobalsU.h"
#include "firmware/QxFT232a.h"
#include "platform/classes/StringList.h"
#include "platform/forms/Form.h"
#include "platform/forms/Messages.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace plat {
class TComboBox;
class TImage;
class TLabel;
class TMemo;
class TRadioButton;
} // namespace plat
class TbxStorage;
class TDizGlassButton;
class TDizProgressBar;
class TQxAvrDude;
class TQxBootload;
class TQxFT232a;
class TQxUDPS;
class TQxUsbDetector;

// The bridge module's address and port as the main window shows them.
using TDeviceAddressSource = std::function<std::pair<std::string, std::string>()>;
void SetDeviceAddressSource(TDeviceAddressSource source);

class TfrmFirmwareUpload : public plat::TForm {
public:
    explicit TfrmFirmwareUpload(plat::TComponent* AOwner);
    ~TfrmFirmwareUpload() override;

    plat::TRadioButton* rbM1284p = nullptr;
    plat::TRadioButton* rbM644P = nullptr;
    plat::TRadioButton* rbM328p = nullptr;
    plat::TLabel* Label3 = nullptr;
    plat::TLabel* Label1 = nullptr;
    plat::TLabel* Label2 = nullptr;
    plat::TLabel* lbver = nullptr;
    plat::TComboBox* ComboBox3 = nullptr;
    plat::TLabel* Label18 = nullptr;
    plat::TLabel* lbProgCNT = nullptr;
    plat::TComboBox* cbComPort = nullptr;
    TDizGlassButton* btnWiFi = nullptr;
    TDizGlassButton* btnUpload = nullptr;
    // Shown beside "UPLOAD" while the programmer tool runs: stops it.
    TDizGlassButton* btnCancelTool = nullptr;
    TDizProgressBar* pbarUpload = nullptr;
    plat::TLabel* lbUploadStat1 = nullptr;
    plat::TMemo* Memo3 = nullptr;
    plat::TImage* Image1 = nullptr;
    plat::TImage* imgFish = nullptr;
    plat::TImage* imgFishDisabled = nullptr;
    TQxBootload* QxBootload1 = nullptr;
    TQxUDPS* QxUDPS1 = nullptr;
    TQxUsbDetector* QxUsbDetector1 = nullptr;
    TQxFT232a* QxFT232a = nullptr;
    TbxStorage* bxStorage1 = nullptr;
    TQxAvrDude* QxAvrDude1 = nullptr;

    // Program-wide list of attached programmers, shown in ComboBox3.
    plat::TStringList* ProgrammerList = nullptr;
    std::string LastUsbAspName;
    std::string FT232Label;

    // True while the bootloader component holds the WiFi bridge module.
    bool WiFiActive() const;
    // WiFi mode (the start) or the serial service mode.
    bool WiFiMode() const;
    // The link is up or a bootloader action still runs: the clock may be in its bootloader, where
    // the main window's commands would be taken as bootloader bytes.
    bool HoldsClock() const;
    // What an upload goes through: the bridge module's address and port, or the serial port.
    std::string UploadLineName() const;

    // Handlers.
    void FormCreate();
    void FormDestroy();
    void rbM644PClick();
    void Image1MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y);
    void cbComPortDropDown();
    void btnWiFiClick();
    void btnUploadClick();
    void QxBootload1WiFiConnect(bool Success);
    void QxBootload1UploadStart(int UploadSize);
    void QxBootload1UploadProgress(const std::string& UploadTime, int Progress);
    void QxBootload1UploadOK();
    void QxBootload1InfoBLS(const TBLSINFO& InfoBLS, TMBaction mbAction, bool& StopBadTarget);
    void QxBootload1Status(const std::string& Description, int Error);
    void QxBootload1ActionEnd(TMBaction action, int status);
    void QxUsbDetector1UsbDetect(
        const std::string& UsbName, const std::string& vid, const std::string& pid, int inout);
    void QxFT232aDetectUSB(const TFTBrenvikDefListFlags& BrenvikFTList, int DevCount);

    // Routines.
    std::string GetFirmwareVersion();
    bool AskServicePassword();
    void RemoveProgrammer(const std::string& name);
    void SetupBootloader();
    void SetProgressColor(plat::TColor Color);
    void StartUpload();
    void UploadFirmware();
    // The hardware programming path: writes bootloader, fuses and lock bits with a programmer.
    // Virtual so that tests can count the offers.
    virtual void ProgramBootloaderHW();
    // The hardware programming path with the programmer tool's private folder.
    TFirmwareProgrammerPath& HardwarePath() { return *FHardwarePath; }

    // A close of the program or of this window while an upload runs. Answers false when none runs.
    // Otherwise asks (unless ask is false, as for a termination signal, which stops at once, also
    // with the question open) whether to stop the upload, leaving the clock with an incomplete
    // firmware, or to wait for its end (the default); answers true and runs AfterEnd once the upload
    // has ended. The upload's end closes the question: an upload that ended while it was open
    // answers false, and the close goes on.
    // A programmer run is asked about the same way (a termination signal leaves it to the program's
    // end, which waits for the step under way).
    bool CloseWaitsForUpload(std::function<void()> AfterEnd, bool ask = true);

    // The chip's name as the bootloader reports it ("atmega1284p").
    std::string SelectedChip() const;
    // The stored image of the selected chip.
    std::string SelectedImageName() const;
    // The stored bootloader of the selected chip.
    std::string SelectedBootloaderName() const;

    // The programmer list's entry of the FT232R programmer board.
    static constexpr const char* BoardProgrammerName = "BRV-FT232R";
    static constexpr plat::UINT WM_MASK_PASSWORD = plat::WM_USER + 250;
    static constexpr plat::TColor UploadReadyColor = 0x80FFFF;
    static constexpr plat::TColor UploadIdleColor = 0xC9C9C9;

private:
    void BuildChipPanel();
    void BuildUploadPanel();
    void HookBootloader();
    // What the hardware path reaches of this window.
    TProgrammerPathWindow HardwarePathWindow();
    void ShowUploadReady(bool ready);
    void Log(const std::string& line);
    void ShowStep(const std::string& step);
    void CopyProgrammersToCombo();
    void MaskPasswordBox(plat::TMessage& Message);

    // The end of an upload and what it leaves in the clock, and a close that waits for it.
    TFirmwareUploadEnd FUploadEnd;
    std::unique_ptr<TFirmwareProgrammerPath> FHardwarePath;

    TMBaction FAction = _none;
};

extern TfrmFirmwareUpload* frmFirmwareUpload;
