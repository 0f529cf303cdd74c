/*
 * Queries one module over UDP: a password datagram, a reply that must name the module's address,
 * then AT commands for its network and UART settings. Execute owns the socket and delivers the
 * outcome, Query runs the exchange and Answer fetches the AT replies. The thread counts in the
 * shared link from constructor to destructor, and a stop request there breaks its socket waits.
 */
#include "firmware/CheckWiFiThreadU.h"

#include "firmware/BootloadLink.h"
#include "firmware/QxBootloadGlobalsU.h"
#include "firmware/WiFiSearchResults.h"
#include "platform/classes/SysUtils.h"
#include "platform/net/Charset.h"
#include "platform/net/UDPBlockSocket.h"

namespace {

// The fields after "=" of a "+ok=" answer; empty when the answer is not one.
std::vector<std::string> okFields(const std::string& answer)
{
    if (answer.compare(0, 4, "+ok=") != 0)
        return {};
    // "+ok=TCP,Server,8899" splits into "+ok" and "TCP,Server,8899", which gives three fields.
    const std::vector<std::string> sides = plat::SplitString(answer, "=");
    return plat::SplitString(sides.size() > 1 ? sides[1] : std::string(), ",");
}

} // namespace

TCheckWiFi::TCheckWiFi(bool CreateSuspended, std::shared_ptr<TWiFiSearchResults> AResults, int AIdx,
    std::shared_ptr<TBootloadLink> ALink)
    : plat::TThread()
    , FResults(std::move(AResults))
    , FLink(std::move(ALink))
    , Fidx(AIdx)
{
    FreeOnTerminate = true;
    // Counted here and not in Execute, so WaitForThreads also waits for a thread that has not run
    // yet.
    FLink->ThreadStarted();
    if (!CreateSuspended)
        Launch();
}

void TCheckWiFi::Launch()
{
    Start();
    FLaunched = true;
    FLaunched.notify_all();
}

TCheckWiFi::~TCheckWiFi()
{
    FLink->ThreadEnded();
}

bool TCheckWiFi::Answer(plat::TUDPBlockSocket& sock, bool waitFirst, std::string& text)
{
    if (waitFirst && !sock.CanRead(AnswerMs))
        return false;
    text = sock.RecvPacket(AnswerMs);
    if (sock.LastError() != 0)
        return false;
    text = RemoveWhiteSpace(text);
    return true;
}

bool TCheckWiFi::Query(plat::TUDPBlockSocket& sock)
{
    sock.Connect(RemoteIP, RemotePort);
    sock.SendString(plat::Utf8ToWin1250(FWifiPassword));
    if (sock.LastError() != 0 || !sock.CanRead(AnswerMs))
        return false;
    // The answer's first field must be this module's own address, exactly.
    const std::string hello = plat::Win1250ToUtf8(sock.RecvPacket(AnswerMs));
    if (sock.LastError() != 0 || plat::SplitString(hello, ",")[0] != RemoteIP)
        return false;

    sock.SendString("+ok");
    // A reply to "+ok" is optional, but one that comes must be read here, or it would be taken for
    // the answer to "AT+".
    if (sock.CanRead(AnswerMs))
        sock.RecvPacket(AnswerMs);

    std::string answer;
    sock.SendString("AT+\r");
    if (!Answer(sock, true, answer) || answer != "+ok")
        return false;

    sock.SendString("AT+NETP=?\r");
    if (!Answer(sock, true, answer))
        return false;
    const std::vector<std::string> netp = okFields(answer);
    if (netp.size() < 3)
        return false;
    // The third field moves to the front: TCP, Server, 8899 becomes "8899,TCP,Server,", and a UART
    // rate of 115200 then makes it "8899,TCP,Server,115200,".
    const std::string info = netp[2] + "," + netp[0] + "," + netp[1] + ",";

    sock.SendString("AT+UART\r");
    if (!Answer(sock, false, answer))
        return false;
    const std::vector<std::string> uart = okFields(answer);
    if (uart.empty())
        return false;
    FinfoString = plat::Win1250ToUtf8(info + uart[0] + ",");
    return true;
}

void TCheckWiFi::Execute()
{
    FLaunched.wait(false);
    bool ok = false;
    {
        plat::TUDPBlockSocket sock;
        // Declared after the socket, so it is destroyed first and no abort can reach a dead
        // socket.
        TScopedAbort abort(*FLink, [&sock] { sock.Abort(); });
        FinfoString.clear();
        try {
            sock.CreateSocket();
            sock.Bind("0.0.0.0", "0");
            sock.SetTimeout(20000);
            sock.SetMulticastTTL(64);
            sock.EnableBroadcast(true);
            ok = sock.LastError() == 0 && Query(sock);
        } catch (...) {
            // An answer that breaks the exchange is a failed query like any other.
            ok = false;
        }
        sock.CloseSocket();
    }
    // After a stop request nothing is delivered, neither a message nor a slot entry.
    if (FLink->Cancelled())
        return;
    if (!ok)
        FinfoString = "error";
    // The connection test learns only 1 or 0; the search's slot gets the text, or "error".
    if (Fidx == -1)
        plat::PostMessage(pParent, WM_QXBL_WIFI_CONNECT, 0, ok ? 1 : 0);
    else if (FResults)
        FResults->Put(Fidx, FinfoString);
}
