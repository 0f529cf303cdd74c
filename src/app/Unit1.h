#pragma once
// The main window: the clock's address, the device link and its state poll, every clock setting,
// and the tab that receives the firmware window.

#include "netupdate/NUpdate/NUpdateTypes.h"
#include "netupdate/NUpdate/NuInterruptedSwap.h"
#include "platform/forms/ComCtrls.h"
#include "platform/forms/CustomControl.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Form.h"
#include "platform/forms/StdCtrls.h"
#include "platform/forms/Timer.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class TQxUDPS;
class TNetUpdate;
class TNetUpdateWizard;
class TNetUpdateWizardEnglish;
class TNetUpdateWizardPolish;
class TQxFormSR;
class TQxBootload;
struct TWIFIitem;
class TDizGlassButton;
class TDizOfficeStatusBar;
class TLinkPortRetry;
namespace clock_protocol {
struct StateReport;
}

class TForm1 : public plat::TForm {
public:
    explicit TForm1(plat::TComponent* AOwner);
    ~TForm1() override;

    // Components and controls, named as the handlers and the other windows know them.
    TQxUDPS* QxUDPS1 = nullptr;
    TLinkPortRetry* LinkRetry = nullptr; // binds the link's port again while another program holds it
    TQxFormSR* QxFormSR1 = nullptr;
    TQxBootload* QxBootload1 = nullptr; // only its WiFi-module search is used
    TDizOfficeStatusBar* StatusBar1 = nullptr;
    TNetUpdate* NetUpdate1 = nullptr;
    TNetUpdateWizard* NetUpdateWizard1 = nullptr;
    TNetUpdateWizardEnglish* NetUpdateWizardEnglish1 = nullptr;
    TNetUpdateWizardPolish* NetUpdateWizardPolish1 = nullptr;
    plat::TTimer* Timer1 = nullptr;
    plat::TTimer* Timer2 = nullptr;
    plat::TTimer* Timer3 = nullptr;
    plat::TPageControl* PageControl1 = nullptr;
    plat::TTabSheet* Alarm = nullptr;
    plat::TTabSheet* TabSheet2 = nullptr;
    plat::TTabSheet* TabSheet3 = nullptr;
    plat::TTabSheet* TabSheet1 = nullptr;
    plat::TTabSheet* TabSheet4 = nullptr;
    plat::TEdit* edIP = nullptr;
    plat::TEdit* edPort = nullptr;
    plat::TLabel* lbIpName = nullptr;
    plat::TImage* imgLupa = nullptr;
    // Holds the magnifier: the search from the keyboard (Tab to it, Enter or Space).
    plat::TCustomControl* SearchKey = nullptr;
    plat::TPanel* pnlSrv = nullptr;
    plat::TLabel* Label9 = nullptr;
    plat::TLabel* lbVer = nullptr;
    TDizGlassButton* DizGlassButton1 = nullptr; // GET DATA
    TDizGlassButton* DizGlassButton2 = nullptr; // PC time SYNC
    TDizGlassButton* DizGlassButton3 = nullptr; // RST
    TDizGlassButton* DizGlassButton4 = nullptr; // Set color
    TDizGlassButton* DizGlassButton5 = nullptr; // Default colors
    TDizGlassButton* DizGlassButton6 = nullptr; // NTP SYNC
    TDizGlassButton* DizGlassButton7 = nullptr; // SAVE SPEED
    TDizGlassButton* DizGlassButton8 = nullptr; // SEND TEXT
    TDizGlassButton* DizGlassButton9 = nullptr; // SAVE (alarm)
    TDizGlassButton* DizGlassButton10 = nullptr; // SAVE Voice
    plat::TCheckBox* cbxAbri = nullptr;
    plat::TTrackBar* TrackBar1 = nullptr;
    plat::TCheckBox* cbxRainbow = nullptr;
    plat::TCheckBox* cbxRainbowDate = nullptr;
    plat::TEdit* edHH = nullptr;
    plat::TEdit* edMM = nullptr;
    plat::TCheckBox* cbxAlarmOn = nullptr;
    plat::TComboBox* cbSnoozeCnt = nullptr;
    plat::TComboBox* cbSnoozeTime = nullptr;
    plat::TRadioButton* rbTime = nullptr;
    plat::TRadioButton* rbColon = nullptr;
    plat::TRadioButton* rbSecBar = nullptr;
    plat::TRadioButton* rbTemp = nullptr;
    plat::TRadioButton* rbCelsius = nullptr;
    plat::TRadioButton* rbDate = nullptr;
    plat::TScrollBar* sbHsv = nullptr;
    plat::TScrollBar* sbHsvTXT = nullptr;
    plat::TPanel* pnlHsvColor = nullptr;
    plat::TPanel* pnlHsvTXT = nullptr;
    plat::TScrollBar* sbSpeed = nullptr;
    plat::TLabel* lbSpeed = nullptr;
    plat::TCheckBox* cbxTimeVoice = nullptr;
    plat::TRadioButton* rbEveryMin = nullptr;
    plat::TRadioButton* rbEvery15min = nullptr;
    plat::TRadioButton* rbEveryHour = nullptr;
    plat::TEdit* edTEXT = nullptr;
    plat::TLabel* lberrorTXT = nullptr;

    // Hues as the clock keeps them (bytes), one per display element.
    std::array<int, 6> ElementHues {};
    int CurrentHue = 0;
    int TextHue = 0;
    std::string TempText;

    // The start-up update check's outcome: whether it announced a newer version, and that version.
    bool UpdateAvailable = false;
    std::string NewVersionText;
    // The control file's address: TESSALY_UPDATE_URL when set, else the update server's.
    static std::string UpdateControlURL();
    // The update log: tessaly/update.log in the user's XDG state folder.
    static std::string UpdateLogFileName();
    // Panel 2's texts after the check.
    static constexpr const char* kUpdateCurrent = "It's current ver. of Tessaly";
    static constexpr const char* kUpdateFailed = "Update check failed";
    static std::string UpdateNotice(const std::string& Version);
    // Panel 2 as a button that announces the version.
    void ShowUpdateNotice(const std::string& Version);
    void StatusBar1PanelClick(int PanelIndex);

    // Sends one command to the clock's address and port through the device link (its server port, or
    // a port of its own); none while the Firmware tab holds the clock.
    void SendCommand(const std::string& command, bool fromClientPort = false);
    // Hands a received datagram to the reply reader (what the link's packet event does for the clock's).
    void HandlePacket(const std::string& packet);
    // Whether a datagram's sender is the clock: the address and port the commands went to.
    bool FromClock(const std::string& peerIP, const std::string& peerPort) const;
    // The chosen module's name above the address field, cut to its room with the whole as the hint.
    void ShowModuleName(const std::string& Name);

    // Event handlers of the WiFi-module search (public so the picker's filling can be driven directly).
    void imgLupaClick();
    void QxBootload1GetWiFiList(const std::vector<TWIFIitem>& list, int count);
    void QxBootload1Status(const std::string& Description, int Error);
    // The address the device link listens on: the PC's address, or all addresses when it has none.
    static std::string ListenAddress(const std::string& pcIP);
    // Whether a status of the bootloader component ends a running WiFi-module search without modules.
    static bool SearchFailed(int Error);

private:
    void BuildHeader();
    void BuildSettingsPanels();
    void BuildAlarmTab();
    void BuildColorsTab();
    void BuildOtherTab();
    void BuildTextTab();
    void BuildStatusBar();
    // A glass button with the size, colours and font the button table stores for its caption.
    TDizGlassButton* MakeButton(plat::TControl* parent, const std::string& caption, int left, int top);

    void FormCreate();
    void FormShow();
    void FormClose();
    void FormCloseQuery(bool& CanClose);
    void BuildUpdate();
    // The one-time update check (WM_USER+100).
    void CheckForUpdate();
    // The check's answer, back on the GUI thread.
    void UpdateCheckDone(bool Available, const std::string& Failure);
    void NetUpdate1AppRestart(bool& Allow);
    void PageControl1Change();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void QxUDPS1UDPStatus(bool Active, int Error, const std::string& ErrorDesc);
    // Status panel 0: the link's state, or why it has none.
    void ShowLinkState(const std::string& Text);
    void ApplyState(const clock_protocol::StateReport& state);
    void ShowColorHue(int hue);
    void ShowTemperature(const std::string& text);
    int CheckedElement() const;
    // The firmware window holds the bridge module or the clock's bootloader: the timers send nothing.
    bool FirmwareHoldsClock() const;

    bool FWiFiSearching = false; // the magnifier started a search that has not answered yet
    bool FUpdateChecked = false;
    bool FUpdateChecking = false;
    // A close asked for while the check ran: the check is cancelled and the window closes after it.
    // Both are read by the check's worker (its cancel question and its status reports).
    std::atomic<bool> FCloseAfterCheck { false };
    std::atomic<bool> FControlFileRead { false };
    std::atomic<bool> FUpdateErrorLogged { false };
};

// The program's log line of an update status ("" for none): every failure, and the control file's
// own in words that say what was wrong with it.
std::string UpdateLogLine(
    const std::string& Text, int ErrCode, bool ControlFileRead, bool ErrorLogged, TNuLengthFault LengthFault);

// What the program's start finished of an update that was cut short (NuFinishInterruptedSwap), set
// before the main window shows: told once, in a box and in the logs, when it has been shown.
void SetStartRecovery(const TNuSwapRecovery& Recovery);

extern TForm1* Form1;
