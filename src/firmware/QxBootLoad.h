#pragma once
// TQxBootload: the non-visual component through which the windows talk to the clock's bootloader
// (check, upload over a serial port or over UDP through the WiFi bridge module) and search for WiFi
// bridge modules. One worker thread per action; the worker's messages to the component's hidden
// window become events on the GUI thread. It keeps its owner form from closing while a worker runs.

#include "firmware/BootProtocol.h"
#include "firmware/QxBootloadGlobalsU.h"
#include "platform/classes/Component.h"
#include "platform/forms/FormHook.h"
#include "platform/forms/Messages.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class TStream;
}
class TBootloadLink;
class TUploadThread;

class TQxBootload : public plat::TComponent {
public:
    // An owner that is not a form raises the class library's invalid-cast error.
    explicit TQxBootload(plat::TComponent* AOwner);
    // Stops the running threads and waits for them: none outlives the component.
    ~TQxBootload() override;

    // Actions; each answers at once, results come through the events.
    void CheckBLS();
    void UploadBIN();
    void UploadHEX();
    void GetWiFiModulesList();
    // Ends the running upload or check at once, silently (the end reports status -1); a bootloader
    // that has answered gets its session ended the protocol's way first.
    void StopAction();

    // Bootloader dialect: "info,start,stop,page size,address"; empty for the default one.
    void SetOwnerHeader(const std::string& hd);
    std::string GetOwnerHeader() const { return OwnerHeader; }

    // Image loading. Streams are read from their beginning, whatever their position.
    std::string StreamToString(plat::TStream* aStream);
    void LoadBINfromStream(plat::TStream& astream);
    void LoadHEXfromStream(plat::TStream& astream);
    // False when the file does not exist (nothing changes); a rejected HEX text still gives True,
    // with WsadHEX empty and the reason in HexError.
    bool ReadHexFromFile(const std::string& fname);
    bool ReadBinFromFile(const std::string& fname);
    // Why the last HEX text was rejected; empty when it was taken.
    const std::string& HexError() const { return FHexError; }

    // Properties.
    void SetWsadBIN(const std::string& value) { FWsadBIN = value; }
    void SetWsadHEX(const std::string& value) { FWsadHEX = value; }
    const std::string& WsadBIN() const { return FWsadBIN; }
    const std::string& WsadHEX() const { return FWsadHEX; }
    bool UseBRENVIK_WIFI() const { return FUseBRENVIK_WIFI; }
    void SetUseBRENVIK_WIFI(bool value) { FUseBRENVIK_WIFI = value; }
    const std::string& WifiPassword() const { return FWifiPassword; }
    void SetWifiPassword(const std::string& value) { FWifiPassword = value; }
    const std::string& RemoteIP() const { return FRemoteIP; }
    void SetRemoteIP(const std::string& Value);
    const std::string& RemotePort() const { return FRemotePort; }
    void SetRemotePort(const std::string& Value);
    const std::string& LocalIP() const { return FLocalIP; }
    void SetLocalIP(const std::string& value) { FLocalIP = value; }
    const std::string& ComPort() const { return FComPort; }
    void SetComPort(const std::string& value) { FComPort = value; }
    const std::string& Baudrate() const { return FBaudrate; }
    void SetBaudrate(const std::string& value) { FBaudrate = value; }
    bool UseBluetooth() const { return FUseBluetooth; }
    void SetUseBluetooth(bool value) { FUseBluetooth = value; }
    bool UseSoftRST() const { return FUseSoftRST; }
    void SetUseSoftRST(bool value) { FUseSoftRST = value; }
    bool UseCRafterSoftRST() const { return FUseCRafterSoftRST; }
    void SetUseCRafterSoftRST(bool value) { FUseCRafterSoftRST = value; }
    const std::string& SoftRSTCommand() const { return FSoftRSTCommand; }
    void SetSoftRSTCommand(const std::string& value) { FSoftRSTCommand = value; }
    bool HwRstDTR() const { return FHwRstDTR; }
    void SetHwRstDTR(bool value) { FHwRstDTR = value; }
    bool HwRstRTS() const { return FHwRstRTS; }
    void SetHwRstRTS(bool value) { FHwRstRTS = value; }
    bool WiFiActive() const { return FWiFiActive; }
    // False stops an upload or check running over the link.
    void SetWiFiActive(bool Value);
    // A worker of an action still runs (until its end handler has run).
    bool Busy() const { return FUploadThread != nullptr; }
    const std::string& Version() const { return FVersion; }
    // The pauses and limits of the actions; a change applies to the actions started after it.
    const TBootloadTimings& Timings() const { return FTimings; }
    void SetTimings(const TBootloadTimings& value) { FTimings = value; }
    // The hidden window that the worker threads post to.
    plat::HWND Handle() const { return FQxBootLoadHWND; }

    TOnUploadProgress OnUploadProgress;
    TOnUploadStart OnUploadStart;
    TOnInfoBLS OnInfoBLS;
    TOnStatus OnStatus;
    TOnGetWiFiList OnGetWiFiList;
    TOnWiFiConnect OnWiFiConnect;
    TOnActionEnd OnActionEnd;
    TBootNotifyEvent OnUploadOK;
    TBootNotifyEvent OnWaitThreadEnd;

private:
    // Starts a check or an upload after the guards; image as bytes or as HEX digits.
    void StartAction(TMBaction action, const std::string* bin, const std::string* hex);
    // The first guard that applies reports its status and answers false.
    bool GuardsPass(bool withWiFiGuards);
    void StartThread(std::unique_ptr<TUploadThread> thread);
    void ThreadEnded();
    void WndProc(plat::TMessage& Message);
    void HandleInfo(const std::string& reply, bool checkOnly);
    void HandleWiFiList(const std::string& lines, int count);
    void ConnectNotice(bool Success);
    void Status(const std::string& text, int code);
    void FormCloseQuery(plat::TObject* Sender, bool& CanClose);
    void SetHexText(const std::string& text);

    plat::HWND FQxBootLoadHWND = 0;
    plat::TForm* FMasterForm = nullptr;
    TUploadThread* FUploadThread = nullptr;
    std::string FWsadBIN;
    std::string FWsadHEX;
    bool FStopBadTarget = false;
    bool FUseBRENVIK_WIFI = false;
    std::string FWifiPassword;
    bool FWiFiActive = false;
    std::string FRemoteIP;
    std::string FRemotePort;
    std::string FLocalIP;
    bool FChangeIpProblem = false;
    bool FChangePortProblem = false;
    std::vector<TWIFIitem> FWiFiList;
    std::string FComPort;
    std::string FBaudrate;
    bool FUseBluetooth = false;
    bool FUseSoftRST = true;
    bool FUseCRafterSoftRST = true;
    std::string FSoftRSTCommand = "AT+RST?";
    bool FHwRstDTR = false;
    bool FHwRstRTS = false;
    bool FWaitOnClose = false;
    bool FInCloseQuery = false;
    plat::TFormHook FFormHook;
    TBootDialect FDialect;
    TBootloadTimings FTimings;
    std::string OwnerHeader;
    std::string FVersion = "1.1";
    TMBaction FAction = _none;
    int FActionStatus = 0;
    std::string FHexError;
    bool FDestroying = false;
    // No worker runs; the owner form may close. Written by the worker at its end.
    std::atomic<bool> QxBootCanClose { true };
    std::shared_ptr<TBootloadLink> FLink;
};
