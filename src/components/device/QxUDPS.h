#pragma once
// The device link: a non-visual component that listens on a local UDP address and port in a worker
// thread, hands each received datagram to its owner on the GUI thread (with an optional response
// going back to the sender), sends the datagrams the owner queues, and sends one-shot client
// datagrams that collect replies until a second passes without one. It also reports the PC's own
// address, addresses, host name and MAC address.
//
// The component takes and gives the windows' text (UTF-8); on the wire that text is in the system
// ANSI code page, windows-1250, or with UTF8 on in UTF-8. Characters windows-1250 cannot hold become
// '?'. The hex form of a packet shows the bytes as they came.
//
// Worker threads never outlive their right to call back: they reach the component through a shared
// record that the component detaches when it goes away, and they end on their own within moments
// of being told to stop. No event fires while the component is being destroyed.

#include "platform/classes/Component.h"
#include "platform/classes/StringList.h"
#include "platform/forms/FormHook.h"
#include "platform/net/UDPBlockSocket.h"

#include <functional>
#include <memory>
#include <string>

// The link's waits, in ms. The defaults are the device's; tests shorten them.
struct TQxUDPSTimings {
    int PollMs = 10; // limit of reading the rest of a CR-ended line
    // Longest wait of the listening thread for a datagram; a queued send or a stop wakes it at once,
    // so by default it sleeps until one of them comes (an idle link costs no wake-ups).
    int IdleWaitMs = plat::TUDPBlockSocket::kNoLimit;
    int ClientReplyWindowMs = 1000; // a client send collects replies until this long passes without one
    int ClientReadMs = 5000; // limit of reading one reply
    int StopDeadlineMs = 30000; // switching off waits this long for the listening thread to end
};

class TUDPThread;
class TUDPClientThread;
struct TQxUDPSShared;

using TOnGetPacketUDP
    = std::function<void(plat::TObject* Sender, const std::string& PacketUDP, const std::string& PacketUDPHex,
        const std::string& PeerIP, const std::string& PeerPort, std::string& Response)>;
using TOnUDPStatus
    = std::function<void(plat::TObject* Sender, bool Active, int Error, const std::string& ErrorDesc)>;

class TQxUDPS : public plat::TComponent {
public:
    explicit TQxUDPS(plat::TComponent* AOwner);
    ~TQxUDPS() override;

    // True once the listening thread has bound its socket; setting it starts or stops the thread.
    bool UDPActive() const { return FUDPActive; }
    void SetUDPActive(bool Value);
    bool UTF8() const;
    void SetUTF8(bool Value);
    const std::string& UDPRxPort() const { return FUDPRxPort; }
    void SetUDPRxPort(const std::string& Value) { FUDPRxPort = Value; }
    const std::string& UDPTxPort() const { return FUDPTxPort; }
    void SetUDPTxPort(const std::string& Value) { FUDPTxPort = Value; }
    // The identity properties: an assignment ignores the value and reads the system again.
    const std::string& pcIP() const { return FpcIP; }
    void SetpcIP(const std::string& Value);
    const plat::TStringList& pcIPs() const { return FpcIPs; }
    void SetpcIPs(const plat::TStringList& Value);
    const std::string& pcName() const { return FpcName; }
    void SetpcName(const std::string& Value);
    const std::string& pcMAC() const { return FpcMAC; }
    void SetpcMAC(const std::string& Value);
    const std::string& UDPLocalIP() const { return FUDPLocalIP; }
    void SetUDPLocalIP(const std::string& Value) { FUDPLocalIP = Value; }
    bool UDPBroadcast() const { return FUDPBroadcast; }
    void SetUDPBroadcast(bool Value) { FUDPBroadcast = Value; }
    // Line ends: "CRLF" (any case) is CR LF, "CR" is CR, anything else is taken literally.
    const std::string& UDPLineEndTx() const { return FUDPLineEndTx; }
    void SetUDPLineEndTx(const std::string& Value) { FUDPLineEndTx = Value; }
    std::string UDPLineEndRx() const;
    void SetUDPLineEndRx(const std::string& Value);
    TOnGetPacketUDP OnGetPacketUDP;
    TOnUDPStatus OnUDPStatus;
    // Receive limit in ms; a value below 1 becomes 1 when the next datagram is read.
    int UDPRxTimeout() const;
    void SetUDPRxTimeout(int Value);
    std::string Version() const { return "1.5"; }
    // Read by the threads when they next wait.
    TQxUDPSTimings Timings() const;
    void SetTimings(const TQxUDPSTimings& Value);

    // Queues a datagram for the listening thread to send; dropped when the link is down.
    void UDPServerSendTo(const std::string& ip, const std::string& port, const std::string& data);
    // Sends one datagram from a fresh socket and reports the replies until the reply window passes
    // in silence (one second by default).
    void UDPClientSendTo(const std::string& sIP, const std::string& sPort, const std::string& AData);
    // Where the link last sent a datagram for ip and port as they were given, resolved
    // ("10.9.0.2:8899"); empty before the first. A reply from anywhere else is no answer to it.
    std::string SentTo(const std::string& ip, const std::string& port) const;
    std::string ConvertWin1250toUTF8(const std::string& s) const;
    std::string ConvertUTF8toWin1250(const std::string& s) const;

protected:
    virtual void DoUDPStatus();
    virtual void DoGetPacketUDP();
    virtual void DoGetClientPacketUDP();
    void Loaded() override;

private:
    friend class TUDPThread;
    friend class TUDPClientThread;

    void StartListening();
    void StopListening();
    void OwnerFormClosing();
    void ReadAddresses();

    std::shared_ptr<TQxUDPSShared> FShared;
    TUDPThread* FUDPThread = nullptr;
    bool FInListenEvent = false; // inside an event that the listening thread waits for

    bool FUDPActive = false;
    std::string FUDPRxPort = "0";
    std::string FUDPTxPort = "0";
    std::string FpcIP;
    plat::TStringList FpcIPs;
    std::string FpcName;
    std::string FpcMAC;
    std::string FUDPLocalIP = "127.0.0.1";
    bool FUDPBroadcast = false;
    std::string FUDPLineEndTx;

    // Listening path.
    std::string FPacketUDP, FPacketUDPHex, FPeerIP, FPeerPort, FResponse;
    // Client path.
    std::string FClientPacketUDP, FClientPacketUDPHex, FClientPeerIP, FClientPeerPort, FClientResponse;
    int FLastError = 0;
    std::string FLastErrorDesc;

    plat::TFormHook FFormHook;
};
