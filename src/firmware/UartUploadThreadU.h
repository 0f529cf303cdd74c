#pragma once
// The worker of one bootloader action: a check or an upload over a serial port or over UDP through
// a WiFi bridge module, or the WiFi module search. It reports only by messages to the component's
// hidden window and frees itself when it ends.

#include "firmware/BootProtocol.h"
#include "firmware/BootloadLink.h"
#include "firmware/QxBootloadGlobalsU.h"
#include "platform/classes/StringList.h"
#include "platform/classes/Thread.h"
#include "platform/forms/Messages.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class TUdpBootTransport;

// What a worker takes from its component when it is made.
struct TUploadThreadSetup {
    std::shared_ptr<TBootloadLink> Link;
    std::string LocalIP;
    std::string OwnerHeader;
    TBootloadTimings Timings;
    // The component's: false from the worker's making until its end (the owner may not close).
    std::atomic<bool>* CanClose = nullptr;
};

class TUploadThread : public plat::TThread, private TBootReporter {
public:
    // On the GUI thread: takes the component's link, local address and owner header, and marks
    // the component busy (it may not close until this worker has ended).
    TUploadThread(bool CreateSuspended, const TUploadThreadSetup& setup, plat::HWND AParentHandle);
    ~TUploadThread() override;

    // Settings, given by the component before Start.
    bool FUseBRENVIK_WIFI = false;
    bool FGetWiFiList = false;
    std::string FWifiPassword;
    std::string FRemoteIP;
    std::string FRemotePort;
    std::string FWsadBin;
    std::string FWsadHex;
    std::string FBaudRate;
    std::string FComPort;
    bool FResetDTR = false;
    bool FResetRTS = false;
    bool FUseSoftReset = false;
    bool FUseBluetooth = false;
    std::string FSoftResetCmd;
    bool FUseCRinRSTcommand = false;
    bool FCheckBLS = false;

    // The owner's chip verdict: -1 none yet, 0 go on, 1 stop. Written by the GUI thread.
    std::atomic<int> StopBadTarget { -1 };

    // Callable from any thread while the worker lives: ends this action at once, silently; an
    // upload whose bootloader has answered ends the bootloader's session first.
    void Stop();

protected:
    void Execute() override;

private:
    void RunSerial();
    void RunWiFi();
    // Part of the WiFi path: the socket is open and bound.
    void RunWiFiSearch(TUdpBootTransport& line);
    // Answers the action status of the exchange after the reset; reset sends the reset again.
    int RunExchange(TBootTransport& line, const TBootTimings& timings, const std::string& lineName,
        const std::string& sendErrorPrefix, std::function<bool()> reset);
    std::string ImageBytes() const;
    std::string ResetCommand() const;

    void Post(plat::UINT msg, plat::LPARAM lParam);
    void PostText(plat::UINT msg, const std::string& text, plat::LPARAM lParam);
    void ActionStatus(int status) { Post(WM_QXBL_ACTION_STATUS, status); }

    // TBootReporter
    void Status(const std::string& text, int code) override;
    void InfoReply(const std::string& reply, bool checkOnly) override;
    void UploadStart(int paddedSize) override;
    void Progress(const std::string& elapsed, int percent) override;
    void UploadOK() override;
    void ActionChange(TMBaction action) override;

    plat::HWND FParentHandle;
    std::atomic<bool>* FCanClose;
    std::shared_ptr<TBootloadLink> FLink;
    // This action's own stop, so that ending one upload leaves the component's other threads alone.
    TBootloadLink FActionLink;
    std::string FLocalIP;
    std::string FMarkFolder;
    TBootDialect FDialect;
    TBootloadTimings FTimings;
    plat::TStringList FModsList;
    TBLSINFO FBLSInfo;
    int FProgress = 0;
};
