#include "components/device/QxUDPS.h"

#include "platform/classes/SysUtils.h"
#include "platform/classes/Thread.h"
#include "platform/classes/WorkerReports.h"
#include "platform/forms/Application.h"
#include "platform/net/Charset.h"
#include "platform/net/NetAdapters.h"
#include "platform/net/UDPBlockSocket.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>

using plat::TThread;

// What the worker threads share with their component. Owner is touched on the GUI thread only.
struct TQxUDPSShared {
    TQxUDPS* Owner = nullptr;
    std::atomic<bool> ClientsDetached { false };

    // Client sockets still collecting replies, so that a component going away can end their waits.
    void AddClient(plat::TUDPBlockSocket* sock)
    {
        std::lock_guard<std::mutex> lock(FClientLock);
        FClients.insert(sock);
        if (ClientsDetached)
            sock->Abort();
    }
    void RemoveClient(plat::TUDPBlockSocket* sock)
    {
        std::lock_guard<std::mutex> lock(FClientLock);
        FClients.erase(sock);
    }
    void DetachClients()
    {
        std::lock_guard<std::mutex> lock(FClientLock);
        ClientsDetached = true;
        for (plat::TUDPBlockSocket* sock : FClients)
            sock->Abort();
    }

    struct Settings {
        bool UTF8 = false;
        std::string LineEndRx;
        int RxTimeout = 100;
        TQxUDPSTimings Timings;
    };
    Settings Snapshot()
    {
        std::lock_guard<std::mutex> lock(FLock);
        return FSettings;
    }
    template <class Fn> void Change(Fn fn)
    {
        std::lock_guard<std::mutex> lock(FLock);
        fn(FSettings);
    }

    // Where the datagrams for a destination as given ("name:port") last went ("a.b.c.d:port").
    void NoteSent(const std::string& destination, const std::string& address)
    {
        std::lock_guard<std::mutex> lock(FLock);
        // Typed addresses come and go; only the last few can still be answering.
        if (FSent.size() >= kSentKept && !FSent.count(destination))
            FSent.clear();
        FSent[destination] = address;
    }
    std::string SentTo(const std::string& destination)
    {
        std::lock_guard<std::mutex> lock(FLock);
        const auto it = FSent.find(destination);
        return it == FSent.end() ? std::string() : it->second;
    }

private:
    static constexpr size_t kSentKept = 16;
    std::mutex FLock;
    Settings FSettings;
    std::map<std::string, std::string> FSent;
    std::mutex FClientLock;
    std::set<plat::TUDPBlockSocket*> FClients;
};

namespace {

constexpr int kSocketTimeout = 20000;
constexpr int kMulticastTTL = 64;

// Guards every send queue.
plat::TCriticalSection gSendLock;

std::string lineEnd(const std::string& setting)
{
    if (plat::SameText(setting, "CRLF"))
        return "\r\n";
    if (plat::SameText(setting, "CR"))
        return "\r";
    return setting;
}

std::string hexForm(const std::string& bytes)
{
    std::string text = "HEX(" + plat::IntToStr(static_cast<long long>(bytes.size())) + ") ";
    for (unsigned char c : bytes)
        text += plat::IntToHex(c, 2);
    return text;
}

// The windows' text (UTF-8 here) goes out in the system ANSI code page, windows-1250, or with UTF8
// switched on as UTF-8 of the same characters; what comes in is read back the same way.
std::string toWire(const std::string& text, bool utf8)
{
    const std::string ansi = plat::Utf8ToWin1250(text);
    return utf8 ? plat::Win1250ToUtf8(ansi) : ansi;
}

std::string fromWire(const std::string& bytes, bool utf8)
{
    return plat::Win1250ToUtf8(utf8 ? plat::Utf8ToWin1250(bytes) : bytes);
}

// The resolved address of a socket's destination, once Connect took it.
std::string sentTo(const plat::TUDPBlockSocket& sock)
{
    return sock.GetRemoteSinIP() + ":" + plat::IntToStr(sock.GetRemoteSinPort());
}

} // namespace

// One queued datagram.
class TmyData : public plat::TObject {
public:
    TmyData(std::string str, std::string ip, std::string port)
        : Mstr(std::move(str))
        , Mip(std::move(ip))
        , mPort(std::move(port))
    {
    }
    std::string Mstr; // already ends with the transmit line end
    std::string Mip;
    std::string mPort;
};

class TUDPThread : public TThread {
public:
    TUDPThread(std::shared_ptr<TQxUDPSShared> shared, plat::TWorkerReports reports)
        : FShared(std::move(shared))
        , FReports(std::move(reports))
    {
    }

    plat::TUDPBlockSocket FSock;
    std::atomic<bool> F_STOP { false };
    std::string FLocalIP;
    std::string FRxPort;
    bool FBroadcast = false;
    plat::TStringList FUDPSendList;
    // Set on the GUI thread when the component stopped waiting for this thread.
    bool FOrphaned = false;

    // The component, when this thread may still call it (GUI thread only).
    TQxUDPS* Owner() const { return FOrphaned ? nullptr : FShared->Owner; }

protected:
    void Execute() override;

private:
    bool Bind();
    void ReceiveOne();
    void SendQueued();
    // Reports a destination that cannot be reached (a name that does not resolve, text that is no
    // address, a bad port) once, until it works again.
    void NoteDestination(const std::string& ip, const std::string& port);
    // Drops the datagram just taken and every other one waiting for the same destination.
    void DropQueuedFor(const std::string& ip, const std::string& port);
    // Runs fn with the component on the GUI thread, marked as one of this thread's events.
    template <class Fn> void CallOwner(Fn fn);

    std::shared_ptr<TQxUDPSShared> FShared;
    plat::TWorkerReports FReports;
    std::string FBadDestination; // the destination ("ip:port") last reported
};

template <class Fn> void TUDPThread::CallOwner(Fn fn)
{
    FReports.Send([&] {
        TQxUDPS* owner = Owner();
        if (!owner)
            return;
        owner->FInListenEvent = true;
        const auto leave = [this, owner] {
            if (FReports.ReceiverAlive() && Owner()) // the handler may have freed the component
                owner->FInListenEvent = false;
        };
        try {
            fn(owner);
        } catch (...) {
            leave();
            throw; // ends the thread, as an exception in a synchronized call does
        }
        leave();
    });
}

void TUDPThread::Execute()
{
    if (!Bind())
        return;
    while (!Terminated() && !F_STOP) {
        ReceiveOne();
        SendQueued();
    }
    FSock.CloseSocket();
}

bool TUDPThread::Bind()
{
    FSock.CreateSocket();
    FSock.SetTimeout(kSocketTimeout);
    FSock.Bind(FLocalIP, FRxPort);
    if (FSock.LastError() == 0)
        FSock.SetMulticastTTL(kMulticastTTL);
    const int error = FSock.LastError();
    const std::string desc = FSock.LastErrorDesc();
    CallOwner([&](TQxUDPS* owner) {
        owner->FLastError = error;
        owner->FLastErrorDesc = desc;
        owner->FUDPActive = error == 0;
        owner->DoUDPStatus();
    });
    return error == 0;
}

void TUDPThread::ReceiveOne()
{
    bool sendWaiting;
    {
        std::lock_guard<plat::TCriticalSection> lock(gSendLock);
        sendWaiting = !FUDPSendList.Empty();
    }
    // Sleeps on the socket until a datagram, a queued send (it wakes the wait) or the stop.
    if (!FSock.CanRead(sendWaiting ? 0 : FShared->Snapshot().Timings.IdleWaitMs))
        return;
    // Taken after the wait: settings changed while the link slept apply to this datagram.
    TQxUDPSShared::Settings s = FShared->Snapshot();
    if (s.RxTimeout < 1) {
        s.RxTimeout = 1;
        FShared->Change([](TQxUDPSShared::Settings& w) { w.RxTimeout = std::max(w.RxTimeout, 1); });
    }
    std::string text;
    if (plat::SameText(s.LineEndRx, "CR")) {
        text = FSock.RecvTerminated(s.Timings.PollMs, "\r");
        if (!text.empty() && text.front() == '\n')
            text.erase(0, 1);
    } else if (!s.LineEndRx.empty()) {
        FSock.ConvertLineEnd = true;
        text = FSock.RecvTerminated(s.RxTimeout, lineEnd(s.LineEndRx));
    } else {
        text = FSock.RecvPacket(s.RxTimeout);
    }
    if (FSock.LastError() != 0 || text.empty())
        return;

    const std::string hex = hexForm(text);
    text = fromWire(text, s.UTF8);
    const std::string peerIP = FSock.GetRemoteSinIP();
    const std::string peerPort = plat::IntToStr(FSock.GetRemoteSinPort());
    std::string response;
    CallOwner([&](TQxUDPS* owner) {
        owner->FPacketUDP = text;
        owner->FPacketUDPHex = hex;
        owner->FPeerIP = peerIP;
        owner->FPeerPort = peerPort;
        owner->DoGetPacketUDP();
        if (FReports.ReceiverAlive() && Owner())
            response.swap(owner->FResponse);
    });
    s = FShared->Snapshot();
    response = toWire(response, s.UTF8);
    if (!response.empty())
        FSock.SendString(response + lineEnd(s.LineEndRx));
}

void TUDPThread::SendQueued()
{
    try {
        std::string text, ip, port;
        {
            std::lock_guard<plat::TCriticalSection> lock(gSendLock);
            if (FUDPSendList.Empty())
                return;
            const auto* item = dynamic_cast<const TmyData*>(FUDPSendList.Objects(0));
            if (item) {
                text = item->Mstr;
                ip = item->Mip;
                port = item->mPort;
            }
        }
        FSock.EnableBroadcast(FBroadcast);
        FSock.Connect(ip, port);
        NoteDestination(ip, port);
        if (FSock.LastError() != 0) {
            DropQueuedFor(ip, port);
            return;
        }
        FShared->NoteSent(ip + ":" + port, sentTo(FSock));
        if (!text.empty())
            FSock.SendString(text + lineEnd(FShared->Snapshot().LineEndRx));
    } catch (...) {
        // A queued datagram that cannot be sent is dropped like one that could not be taken.
    }
    std::lock_guard<plat::TCriticalSection> lock(gSendLock);
    if (!FUDPSendList.Empty())
        FUDPSendList.Delete(0);
}

void TUDPThread::DropQueuedFor(const std::string& ip, const std::string& port)
{
    // Everything waiting was queued before this answer came: asking again for each (a name server that
    // does not answer takes seconds a time) would hold back the datagrams queued behind them.
    std::lock_guard<plat::TCriticalSection> lock(gSendLock);
    for (int i = FUDPSendList.Count() - 1; i >= 0; --i) {
        const auto* item = dynamic_cast<const TmyData*>(FUDPSendList.Objects(i));
        if (i == 0 || (item && item->Mip == ip && item->mPort == port))
            FUDPSendList.Delete(i);
    }
}

void TUDPThread::NoteDestination(const std::string& ip, const std::string& port)
{
    const std::string destination = ip + ":" + port;
    if (FSock.LastError() == 0) {
        if (destination == FBadDestination)
            FBadDestination.clear(); // it works again: a later failure is news
        return;
    }
    if (destination == FBadDestination)
        return;
    FBadDestination = destination;
    const int error = FSock.LastError();
    // A name that does not resolve is told by the name; text that is no address, or no port, with both.
    const std::string desc = FSock.LastErrorDesc() + ": " + (error == plat::kHostNotFound ? ip : destination);
    // The link stays up; the error is reported, not kept, so the end of the thread still reports 0.
    CallOwner([&](TQxUDPS* owner) {
        owner->FLastError = error;
        owner->FLastErrorDesc = desc;
        owner->DoUDPStatus();
        if (TQxUDPS* still = Owner()) {
            still->FLastError = 0;
            still->FLastErrorDesc.clear();
        }
    });
}

class TUDPClientThread : public TThread {
public:
    TUDPClientThread(std::shared_ptr<TQxUDPSShared> shared, plat::TWorkerReports reports, std::string ip,
        std::string port, std::string data)
        : FRemoteIP(std::move(ip))
        , FRemotePort(std::move(port))
        , FData(std::move(data))
        , FShared(std::move(shared))
        , FReports(std::move(reports))
    {
        FreeOnTerminate = true;
    }

    std::string FRemoteIP;
    std::string FRemotePort;
    std::string FData;

protected:
    void Execute() override;

private:
    // Delivers one reply; answers the response the handler left.
    std::string Deliver(
        const std::string& text, const std::string& hex, const std::string& ip, const std::string& port);

    std::shared_ptr<TQxUDPSShared> FShared;
    plat::TWorkerReports FReports;
};

void TUDPClientThread::Execute()
{
    const std::string text = toWire(FData, FShared->Snapshot().UTF8);
    plat::TUDPBlockSocket sock;
    FShared->AddClient(&sock);
    struct Registration {
        TQxUDPSShared& shared;
        plat::TUDPBlockSocket* sock;
        ~Registration() { shared.RemoveClient(sock); }
    } registration { *FShared, &sock };
    sock.Bind("0.0.0.0", "0");
    sock.SetTimeout(kSocketTimeout);
    sock.SetMulticastTTL(kMulticastTTL);
    sock.EnableBroadcast(plat::Pos("255", FRemoteIP) > 0);
    sock.Connect(FRemoteIP, FRemotePort);
    if (sock.LastError() == 0)
        FShared->NoteSent(FRemoteIP + ":" + FRemotePort, sentTo(sock));
    if (sock.LastError() == 0 && !text.empty())
        sock.SendString(text + lineEnd(FShared->Snapshot().LineEndRx));

    while (!FShared->ClientsDetached && sock.CanRead(FShared->Snapshot().Timings.ClientReplyWindowMs)) {
        TQxUDPSShared::Settings s = FShared->Snapshot();
        const int readMs = s.Timings.ClientReadMs;
        std::string reply = s.LineEndRx.empty() ? sock.RecvPacket(readMs)
                                                : sock.RecvTerminated(readMs, lineEnd(s.LineEndRx));
        if (sock.LastError() != 0 || reply.empty())
            continue;
        const std::string hex = hexForm(reply);
        reply = fromWire(reply, s.UTF8);
        std::string response
            = Deliver(reply, hex, sock.GetRemoteSinIP(), plat::IntToStr(sock.GetRemoteSinPort()));
        s = FShared->Snapshot();
        response = toWire(response, s.UTF8);
        if (!response.empty())
            sock.SendString(response + lineEnd(s.LineEndRx));
    }
    sock.CloseSocket();
}

std::string TUDPClientThread::Deliver(
    const std::string& text, const std::string& hex, const std::string& ip, const std::string& port)
{
    std::string response;
    FReports.Send([&] {
        TQxUDPS* owner = FShared->ClientsDetached ? nullptr : FShared->Owner;
        if (!owner)
            return;
        owner->FClientPacketUDP = text;
        owner->FClientPacketUDPHex = hex;
        owner->FClientPeerIP = ip;
        owner->FClientPeerPort = port;
        owner->DoGetClientPacketUDP();
        if (FReports.ReceiverAlive())
            response.swap(owner->FClientResponse);
    });
    return response;
}

// ---------------------------------------------------------------------------------------------

TQxUDPS::TQxUDPS(plat::TComponent* AOwner)
    : plat::TComponent(AOwner)
    , FShared(std::make_shared<TQxUDPSShared>())
{
    FShared->Owner = this;
    const plat::TAdapterQuery adapters = plat::ReadNetworkAdapters();
    plat::GetAdapterList(adapters, plat::TAdapterField::IP, false, FpcIPs);
    FpcIP = FpcIPs.Empty() ? std::string() : FpcIPs[0];
    FpcName = plat::TUDPBlockSocket::LocalName();
    FpcMAC = plat::FirstAdapterMAC();
}

TQxUDPS::~TQxUDPS()
{
    MarkDestroying();
    FShared->DetachClients();
    StopListening();
    FShared->Owner = nullptr;
}

bool TQxUDPS::UTF8() const
{
    return FShared->Snapshot().UTF8;
}

void TQxUDPS::SetUTF8(bool Value)
{
    FShared->Change([&](TQxUDPSShared::Settings& s) { s.UTF8 = Value; });
}

std::string TQxUDPS::SentTo(const std::string& ip, const std::string& port) const
{
    return FShared->SentTo(ip + ":" + port);
}

std::string TQxUDPS::UDPLineEndRx() const
{
    return FShared->Snapshot().LineEndRx;
}

void TQxUDPS::SetUDPLineEndRx(const std::string& Value)
{
    FShared->Change([&](TQxUDPSShared::Settings& s) { s.LineEndRx = Value; });
}

int TQxUDPS::UDPRxTimeout() const
{
    return FShared->Snapshot().RxTimeout;
}

void TQxUDPS::SetUDPRxTimeout(int Value)
{
    FShared->Change([&](TQxUDPSShared::Settings& s) { s.RxTimeout = Value; });
}

TQxUDPSTimings TQxUDPS::Timings() const
{
    return FShared->Snapshot().Timings;
}

void TQxUDPS::SetTimings(const TQxUDPSTimings& Value)
{
    FShared->Change([&](TQxUDPSShared::Settings& s) { s.Timings = Value; });
}

void TQxUDPS::SetpcIP(const std::string&)
{
    plat::TStringList list;
    plat::GetAdapterList(plat::ReadNetworkAdapters(), plat::TAdapterField::IP, true, list);
    FpcIP = list.Empty() ? std::string() : list[0];
}

void TQxUDPS::SetpcIPs(const plat::TStringList&)
{
    plat::GetAdapterList(plat::ReadNetworkAdapters(), plat::TAdapterField::IP, false, FpcIPs);
}

void TQxUDPS::SetpcName(const std::string&)
{
    FpcName = plat::TUDPBlockSocket::LocalName();
}

void TQxUDPS::SetpcMAC(const std::string&)
{
    plat::TStringList list;
    plat::GetAdapterList(plat::ReadNetworkAdapters(), plat::TAdapterField::MAC, true, list);
    std::string mac = list.Empty() ? std::string() : list[0];
    std::erase(mac, '-');
    FpcMAC = mac;
}

void TQxUDPS::SetUDPActive(bool Value)
{
    if (ComponentState().csDesigning)
        return;
    if (Value)
        StartListening();
    else
        StopListening();
}

void TQxUDPS::StartListening()
{
    if (FUDPActive || FUDPThread)
        return;
    auto* thread = new TUDPThread(FShared, plat::TWorkerReports(*this));
    thread->FreeOnTerminate = true;
    // Runs after the thread's last report; the stop wait of a component being destroyed gets here too.
    thread->OnTerminate = [shared = FShared, alive = AliveToken()](TThread* t) {
        auto* self = static_cast<TUDPThread*>(t);
        TQxUDPS* owner = self->Owner();
        if (!owner)
            return;
        owner->FUDPThread = nullptr;
        owner->FUDPActive = false;
        if (alive)
            owner->DoUDPStatus();
    };
    thread->FBroadcast = FUDPBroadcast;
    thread->FLocalIP = FUDPLocalIP;
    thread->FRxPort = FUDPRxPort;
    thread->F_STOP = false;
    FUDPThread = thread;
    thread->Start();
}

void TQxUDPS::StopListening()
{
    if (!FUDPThread)
        return;
    FUDPThread->F_STOP = true;
    FUDPThread->FSock.Abort();
    // Called from one of the thread's own events: it ends as soon as the handler returns, and its
    // end handler finishes the switch-off.
    if (FInListenEvent)
        return;
    // The thread's end handler clears FUDPThread; meanwhile its synchronized calls and posted
    // messages keep running here.
    plat::ServeCallsUntil(
        [this] { return FUDPThread == nullptr; }, std::chrono::milliseconds(Timings().StopDeadlineMs));
    if (FUDPThread) {
        // It cannot reach us any more; a later activation starts a new thread.
        FUDPThread->FOrphaned = true;
        FUDPThread = nullptr;
        FUDPActive = false;
    }
}

void TQxUDPS::UDPServerSendTo(const std::string& ip, const std::string& port, const std::string& data)
{
    const std::string text = toWire(data, UTF8()) + lineEnd(FUDPLineEndTx);
    // Without a destination nothing would leave: the sleeping listener is not woken for it.
    if (!FUDPThread || ip.empty())
        return;
    {
        std::lock_guard<plat::TCriticalSection> lock(gSendLock);
        FUDPThread->FUDPSendList.AddObject(text, std::make_unique<TmyData>(text, ip, port));
    }
    // Woken after the lock is let go, so that it does not wake only to wait for the lock.
    FUDPThread->FSock.Wake();
}

void TQxUDPS::UDPClientSendTo(const std::string& sIP, const std::string& sPort, const std::string& AData)
{
    auto* thread = new TUDPClientThread(
        FShared, plat::TWorkerReports(*this), sIP, sPort, AData + lineEnd(FUDPLineEndTx));
    thread->Start();
}

std::string TQxUDPS::ConvertWin1250toUTF8(const std::string& s) const
{
    return plat::Win1250ToUtf8(s);
}

std::string TQxUDPS::ConvertUTF8toWin1250(const std::string& s) const
{
    return plat::Utf8ToWin1250(s);
}

void TQxUDPS::DoUDPStatus()
{
    if (OnUDPStatus)
        OnUDPStatus(this, FUDPActive, FLastError, FLastErrorDesc);
}

void TQxUDPS::DoGetPacketUDP()
{
    if (OnGetPacketUDP)
        OnGetPacketUDP(this, FPacketUDP, FPacketUDPHex, FPeerIP, FPeerPort, FResponse);
}

void TQxUDPS::DoGetClientPacketUDP()
{
    if (OnGetPacketUDP)
        OnGetPacketUDP(
            this, FClientPacketUDP, FClientPacketUDPHex, FClientPeerIP, FClientPeerPort, FClientResponse);
}

void TQxUDPS::Loaded()
{
    plat::TComponent::Loaded();
    // Loading assigns the identity properties, which reads them again.
    SetpcIPs(FpcIPs);
    SetpcIP(FpcIP);
    auto* form = dynamic_cast<plat::TForm*>(Owner());
    if (!form || FFormHook.Form() || ComponentState().csDesigning)
        return;
    FFormHook.AfterClose = [this](plat::TObject*, plat::TCloseAction&) { OwnerFormClosing(); };
    // A form freed without closing (or closed while the thread was still binding) must not get the
    // thread's last reports while it is half destroyed.
    FFormHook.BeforeDestroy
        = [this](plat::TObject*) { plat::HandleHookException([this] { StopListening(); }); };
    FFormHook.Hook(form);
}

void TQxUDPS::OwnerFormClosing()
{
    plat::HandleHookException([this] {
        // Also while the thread is still binding: FUDPActive is set only by its first report.
        if (FFormHook.Form() && FFormHook.Form()->HandleAllocated() && (FUDPActive || FUDPThread))
            SetUDPActive(false);
    });
}
