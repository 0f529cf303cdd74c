/*
 * Drives a UDP link component over loopback and virtual adapters and checks what reaches the wire,
 * what its events report and how its listening thread starts and ends. A test usually pairs a
 * Link, which logs status and packet events, with a Peer, a plain socket acting as the remote
 * device. Events arrive while the test thread serves its message queue, so the waits pump that
 * queue instead of blocking. A listening link is configured first, then activated, and has to
 * report success before traffic starts. That something does not happen is shown by a fixed quiet
 * period, or by a marker datagram sent after it.
 */
#include "components/device/QxUDPS.h"

#include "platform/net/UDPBlockSocket.h"

#include "NetNamespace.h"
#include "TestEnv.h"
#include "TimeFactor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <net/if.h>

using namespace std::chrono_literals;
using plat::TUDPBlockSocket;

namespace {

// One status event as logged. The defaulted comparison lets a test check a whole history at once,
// so a duplicate or missing report fails as well as a wrong one.
struct Status {
    bool active;
    int error;
    std::string desc;
    bool operator==(const Status&) const = default;
};

// GoogleTest picks this up to print both sides of a failed comparison in readable form.
std::ostream& operator<<(std::ostream& os, const Status& s)
{
    return os << "{" << s.active << ", " << s.error << ", \"" << s.desc << "\"}";
}

// One received packet as the handler saw it: the converted text, the hex form of the raw bytes,
// and the sender's address and port.
struct Packet {
    std::string text, hex, ip, port;
    bool operator==(const Packet&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Packet& p)
{
    // PrintToString quotes the text and escapes control characters, so a stray carriage return
    // shows up in a failure message instead of garbling it.
    return os << "{" << testing::PrintToString(p.text) << ", " << p.hex << ", " << p.ip << ":" << p.port
              << "}";
}

// Each test takes its own pair of loopback addresses (127.62.<test>.1 for the link, .2 for the peer),
// so the tests stay apart even where they cannot have a network namespace of their own.
std::string address(int test, int host)
{
    // For example, address(5, 1) gives 127.62.5.1. Linux treats the whole 127 block as local, so
    // these addresses can be bound without being set up. A new test needs a number not used yet,
    // from 0 to 255.
    return "127.62." + std::to_string(test) + "." + std::to_string(host);
}

// A link with logs of its events; Respond is what the packet handler answers.
struct Link {
    // Held by pointer so that a test can destroy the component while the logs around it live on.
    std::unique_ptr<TQxUDPS> udp = std::make_unique<TQxUDPS>(nullptr);
    std::vector<Status> statuses;
    std::vector<Packet> packets;
    std::string Respond;

    // Both handlers capture this, so a Link has to stay where it was built; a moved one would go
    // on logging into the old object.
    Link()
    {
        udp->OnUDPStatus = [this](plat::TObject*, bool active, int error, const std::string& desc) {
            statuses.push_back({ active, error, desc });
        };
        udp->OnGetPacketUDP = [this](plat::TObject*, const std::string& text, const std::string& hex,
                                  const std::string& ip, const std::string& port, std::string& response) {
            packets.push_back({ text, hex, ip, port });
            // Whatever the handler leaves here is sent back to the datagram's sender; an empty
            // string sends nothing.
            response = Respond;
        };
    }

    // Starts listening on ip:port and waits for the thread's report.
    void listen(const std::string& ip, const std::string& port = "8899")
    {
        udp->SetUDPLocalIP(ip);
        udp->SetUDPRxPort(port);
        // Reports from an earlier run may still be in the log, so the wait is for one more than
        // now, not for a first one.
        const size_t before = statuses.size();
        udp->SetUDPActive(true);
        // A failed ASSERT leaves this helper but not the calling test, which then carries on with
        // a link that may not be up.
        ASSERT_TRUE(testenv::waitUntil([&] { return statuses.size() > before; }));
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        ASSERT_EQ(statuses.back(), (Status { true, 0, "" }));
        ASSERT_TRUE(udp->UDPActive());
    }
};

// The other end: a plain socket; every wait keeps the GUI thread's queue running so the link's
// events can fire meanwhile.
struct Peer {
    TUDPBlockSocket sock;
    explicit Peer(const std::string& ip, const std::string& port = "8899")
    {
        // The failure is reported with EXPECT because GoogleTest's ASSERT macros cannot be used in
        // a constructor.
        sock.Bind(ip, port);
        EXPECT_EQ(sock.LastError(), 0) << ip << ":" << port << " " << sock.LastErrorDesc();
    }
    // Returns false if nothing came within the limit, which is how tests prove silence. The socket
    // is polled with a zero wait so that the waiting itself happens in waitUntil.
    bool wait(std::chrono::milliseconds limit = 5s)
    {
        return testenv::waitUntil([&] { return sock.CanRead(0); }, limit);
    }
    std::string recv()
    {
        // EXPECT rather than ASSERT, since a function that returns a value cannot use ASSERT.
        // After a time-out the read still runs and the caller's comparison fails too.
        EXPECT_TRUE(wait()) << "nothing arrived";
        return sock.RecvPacket(0);
    }
    void sendTo(const std::string& ip, const std::string& port, const std::string& data)
    {
        // Names the destination explicitly, so unlike reply it needs no datagram received
        // beforehand.
        sock.Connect(ip, port);
        sock.SendString(data);
        ASSERT_EQ(sock.LastError(), 0) << sock.LastErrorDesc();
    }
    // Needs an earlier recv on this socket, as the target is the sender of the datagram read last.
    void reply(const std::string& data)
    {
        sock.SendString(data); // back to the sender of the last datagram
        ASSERT_EQ(sock.LastError(), 0) << sock.LastErrorDesc();
    }
};

} // namespace

TEST(QxUDPS, Defaults)
{
    // No owner and no start: the values checked are those the constructor leaves, and nothing is
    // bound.
    TQxUDPS udp(nullptr);
    EXPECT_FALSE(udp.UDPActive());
    EXPECT_FALSE(udp.UTF8());
    EXPECT_EQ(udp.UDPRxPort(), "0");
    EXPECT_EQ(udp.UDPTxPort(), "0");
    EXPECT_EQ(udp.UDPLocalIP(), "127.0.0.1");
    EXPECT_FALSE(udp.UDPBroadcast());
    EXPECT_EQ(udp.UDPLineEndTx(), "");
    EXPECT_EQ(udp.UDPLineEndRx(), "");
    EXPECT_EQ(udp.UDPRxTimeout(), 100);
    EXPECT_EQ(udp.Version(), "1.5");
}

// The clock's exchange on loopback: command out from 127.0.0.1:8899, its answer in, a response back.
TEST(QxUDPS, ListeningLinkTalksToAPeerOnLoopback)
{
    TESSALY_PREFER_PRIVATE_NETWORK();
    // In its own namespace the test uses the clock's real addresses; on a shared host a pair of its own.
    const bool own = netns::InsideNamespace();
    const std::string self = own ? "127.0.0.1" : address(1, 1);
    const std::string peerIP = own ? "127.0.0.2" : address(1, 2);
    Peer clock(peerIP);
    Link link;
    link.udp->SetUDPLineEndTx("CR");
    link.listen(self);

    link.udp->UDPServerSendTo(peerIP, "8899", "AT+GCONF=?");
    EXPECT_EQ(clock.recv(), "AT+GCONF=?\r");
    EXPECT_EQ(clock.sock.GetRemoteSinIP(), self);
    // The sender's port is the listening port, so the command left through the listening socket,
    // and a reply to it comes back to the link.
    EXPECT_EQ(clock.sock.GetRemoteSinPort(), 8899);

    link.Respond = "OK";
    clock.reply("\x41\x54\x0d");
    ASSERT_TRUE(testenv::waitUntil([&] { return !link.packets.empty(); }));
    // The hex form is the byte count followed by two digits a byte. No receive line end is set, so
    // the carriage return stays in the text.
    EXPECT_EQ(link.packets[0], (Packet { "AT\r", "HEX(3) 41540D", peerIP, "8899" }));
    // The reply carries no carriage return although the transmit line end is CR: responses are
    // ended by the receive line end, which is empty here.
    EXPECT_EQ(clock.recv(), "OK") << "the handler's response goes back to the sender";

    link.Respond.clear();
    clock.reply("again");
    ASSERT_TRUE(testenv::waitUntil([&] { return link.packets.size() == 2; }));
    EXPECT_FALSE(clock.wait(300ms)) << "an empty response sends nothing";

    link.udp->SetUDPActive(false);
    EXPECT_FALSE(link.udp->UDPActive());
    // Compared without pumping first, so the stop report has to be delivered before
    // SetUDPActive(false) returns.
    EXPECT_EQ(link.statuses, (std::vector<Status> { { true, 0, "" }, { false, 0, "" } }));
}

TEST(QxUDPS, ClientSendCollectsRepliesUntilTheReplyWindowPassesInSilence)
{
    TESSALY_PREFER_PRIVATE_NETWORK();
    const std::string peerIP = address(2, 2);
    Peer clock(peerIP);
    Link link;
    EXPECT_EQ(link.udp->Timings().ClientReplyWindowMs, 1000) << "the device's window is one second";
    TQxUDPSTimings timings;
    // A quarter of the normal window keeps the test short, yet leaves room for the 80 ms pauses
    // below.
    timings.ClientReplyWindowMs = 250;
    link.udp->SetTimings(timings);
    link.udp->SetUDPLineEndTx("CR");
    link.Respond = "ACK";
    // The link is never started here; a client send works through a socket of its own.
    link.udp->UDPClientSendTo(peerIP, "8899", "AT+GCONF=?");
    EXPECT_EQ(clock.recv(), "AT+GCONF=?\r");
    EXPECT_NE(clock.sock.GetRemoteSinPort(), 8899) << "the client socket has a port of its own";

    clock.reply("\x41\x54\x0d");
    ASSERT_TRUE(testenv::waitUntil([&] { return link.packets.size() == 1; }));
    EXPECT_EQ(link.packets[0], (Packet { "AT\r", "HEX(3) 41540D", peerIP, "8899" }));
    EXPECT_EQ(clock.recv(), "ACK");

    // Replies keep coming in while each follows the last within the window.
    link.Respond.clear();
    // Each pause of 80 ms is well inside the 250 ms window. One packet is already logged, so the
    // expected counts run 2, 3, 4.
    for (int i = 0; i < 3; ++i) {
        testenv::pumpFor(80ms);
        clock.reply("more");
        ASSERT_TRUE(testenv::waitUntil([&] { return link.packets.size() == static_cast<size_t>(2 + i); }));
    }
    EXPECT_FALSE(link.udp->UDPActive()) << "the client path needs no listening thread";

    // 400 ms of silence outlasts the 250 ms window, so the collecting has ended before the next
    // reply is sent.
    testenv::pumpFor(400ms);
    clock.reply("too late");
    testenv::pumpFor(80ms);
    // One first answer plus three from the loop; the late one is not counted.
    EXPECT_EQ(link.packets.size(), 4u) << "after a silent window the client has gone";
}

TEST(QxUDPS, PortInUseReportsTheFailureTwice)
{
    TESSALY_PREFER_PRIVATE_NETWORK();
    const std::string ip = address(3, 1);
    // Kept behind a pointer so that the port can be released in the middle of the test.
    auto holder = std::make_unique<TUDPBlockSocket>();
    holder->Bind(ip, "8899");
    ASSERT_EQ(holder->LastError(), 0);

    Link link;
    link.udp->SetUDPLocalIP(ip);
    link.udp->SetUDPRxPort("8899");
    link.udp->SetUDPActive(true);
    // Waits for both reports, so that the second cannot slip into the log after it is cleared
    // below.
    ASSERT_TRUE(testenv::waitUntil([&] { return link.statuses.size() == 2; }));
    const Status failed { false, EADDRINUSE, "Address already in use" };
    EXPECT_EQ(link.statuses, (std::vector<Status> { failed, failed }));
    EXPECT_FALSE(link.udp->UDPActive());

    // Destroying the holder gives the port back, which the restart below depends on.
    holder.reset();
    link.statuses.clear();
    link.listen(ip); // the thread reference was cleared, so a new start works
}

TEST(QxUDPS, AddressNotPresentIsABindFailure)
{
    Link link;
    // The port stays at its default of "0", for which the system picks a free one, so a port
    // conflict cannot be the cause of the failure.
    link.udp->SetUDPLocalIP("10.255.255.254");
    link.udp->SetUDPActive(true);
    ASSERT_TRUE(testenv::waitUntil([&] { return link.statuses.size() == 2; }));
    EXPECT_EQ(link.statuses[0], (Status { false, EADDRNOTAVAIL, "Cannot assign requested address" }));
    EXPECT_EQ(link.statuses[1], link.statuses[0]);
}

TEST(QxUDPS, TransmitLineEndTable)
{
    TESSALY_PREFER_PRIVATE_NETWORK();
    const std::string peerIP = address(4, 2);
    Peer peer(peerIP);
    Link link;
    link.listen(address(4, 1));
    // CR and CRLF, in either letter case, turn into control characters; other text, LF included,
    // is appended as it stands. The transmit line end comes first and the receive line end after
    // it: X with CR and CRLF goes out as X\r\r\n.
    struct Row {
        const char* tx;
        const char* rx;
        const char* bytes;
    } const rows[] = {
        { "crlf", "", "X\r\n" },
        { "CRLF", "", "X\r\n" },
        { "CR", "", "X\r" },
        { "cr", "", "X\r" },
        { "LF", "", "XLF" },
        { "", "", "X" },
        { "CR", "CRLF", "X\r\r\n" },
        { "", "END", "XEND" },
        { ";", "", "X;" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("tx '") + row.tx + "' rx '" + row.rx + "'");
        // Changed while the link is listening: the new line ends have to apply to the next send
        // without a restart.
        link.udp->SetUDPLineEndTx(row.tx);
        link.udp->SetUDPLineEndRx(row.rx);
        link.udp->UDPServerSendTo(peerIP, "8899", "X");
        // Read before the client send, so that the two identical datagrams are told apart by their
        // order.
        EXPECT_EQ(peer.recv(), row.bytes);
        link.udp->UDPClientSendTo(peerIP, "8899", "X");
        EXPECT_EQ(peer.recv(), row.bytes) << "the client path ends its datagram the same way";
    }
}

TEST(QxUDPS, ReceiveLineEndModes)
{
    TESSALY_PREFER_PRIVATE_NETWORK();
    const std::string self = address(5, 1);
    Peer peer(address(5, 2));
    // The receive line end cuts a datagram into packets, one event each, and is removed from the
    // text. With CR, "\nA\rB\r" gives A and B, the stray line feed being dropped; with CRLF a bare
    // line feed also cuts, so "A\r\nB\nC\r\n" gives three. Responses are closed with the same line
    // end.
    struct Row {
        const char* rx;
        std::string datagram;
        std::vector<std::string> packets;
        const char* response; // bytes of the response "OK" on the wire
    } const rows[] = {
        { "", "A\rB\n", { "A\rB\n" }, "OK" }, { "CR", "\nA\rB\r", { "A", "B" }, "OK\r" },
        { "CRLF", "A\r\nB\nC\r\n", { "A", "B", "C" }, "OK\r\n" }, { "crlf", "A\r\n", { "A" }, "OK\r\n" },
        { "END", "oneENDtwoEND", { "one", "two" }, "OKEND" },
        { "CR", "\r\n\r", {}, nullptr }, // nothing but line ends: empty reads, no event
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("rx '") + row.rx + "'");
        // A fresh link for each row keeps the packet log free of the rows before it, while the
        // peer socket is shared.
        Link link;
        link.udp->SetUDPLineEndRx(row.rx);
        link.Respond = row.response ? "OK" : "";
        link.listen(self);
        peer.sendTo(self, "8899", row.datagram);
        // With no event to wait for, a fixed time has to pass before the empty log means anything.
        if (row.packets.empty()) {
            testenv::pumpFor(300ms);
        } else {
            ASSERT_TRUE(testenv::waitUntil([&] { return link.packets.size() == row.packets.size(); }));
        }
        std::vector<std::string> texts;
        for (const Packet& p : link.packets)
            texts.push_back(p.text);
        EXPECT_EQ(texts, row.packets);
        // Takes one response for each packet, which also leaves the shared peer with nothing to
        // mistake for the next row's answer.
        for (size_t i = 0; row.response && i < row.packets.size(); ++i)
            EXPECT_EQ(peer.recv(), row.response);
        // The next row binds the same address and port, so this link has to let go of them first.
        link.udp->SetUDPActive(false);
    }
}

TEST(QxUDPS, DeviceTextIsWindows1250OnTheWireOrUTF8WhenSwitchedOn)
{
    // The windows' text is UTF-8; the wire carries windows-1250, or UTF-8 with UTF8 on.
    TESSALY_PREFER_PRIVATE_NETWORK();
    const std::string self = address(6, 1);
    const std::string peerIP = address(6, 2);
    Peer peer(peerIP);
    Link link;
    link.listen(self);

    link.udp->UDPServerSendTo(peerIP, "8899", "łóż");
    // Three characters become three bytes in windows-1250, against six in UTF-8.
    EXPECT_EQ(peer.recv(), "\xb3\xf3\xbf");
    link.Respond = "Ł";
    peer.sendTo(self, "8899", "\xbf");
    ASSERT_TRUE(testenv::waitUntil([&] { return link.packets.size() == 1; }));
    EXPECT_EQ(link.packets[0].text, "ż");
    // The hex form is made from the byte received, not from the converted text, which is two bytes
    // long in UTF-8.
    EXPECT_EQ(link.packets[0].hex, "HEX(1) BF");
    EXPECT_EQ(peer.recv(), "\xa3");
    link.udp->SetUDPActive(false);

    // Switched while the link is stopped, then started again. Respond still holds the same letter,
    // so the later replies show it encoded the new way.
    link.udp->SetUTF8(true);
    link.listen(self);
    link.udp->UDPServerSendTo(peerIP, "8899", "łóż");
    EXPECT_EQ(peer.recv(), "łóż");
    peer.sendTo(self, "8899", "ż");
    ASSERT_TRUE(testenv::waitUntil([&] { return link.packets.size() == 2; }));
    EXPECT_EQ(link.packets[1].text, "ż");
    EXPECT_EQ(link.packets[1].hex, "HEX(2) C5BC") << "the hex form shows the bytes as they came";
    EXPECT_EQ(peer.recv(), "Ł");

    link.udp->UDPClientSendTo(peerIP, "8899", "ł");
    EXPECT_EQ(peer.recv(), "ł");
    peer.reply("ó");
    // The client path converts in both directions too: the reply is read as UTF-8 and the
    // handler's answer goes out as UTF-8.
    ASSERT_TRUE(testenv::waitUntil([&] { return link.packets.size() == 3; }));
    EXPECT_EQ(link.packets[2].text, "ó");
    EXPECT_EQ(peer.recv(), "Ł");

    // UTF8 is still on at this point, so the two converters work regardless of that setting.
    EXPECT_EQ(link.udp->ConvertWin1250toUTF8("\x8c"), "Ś");
    EXPECT_EQ(link.udp->ConvertUTF8toWin1250("Ś"), "\x8c");
}

TEST(QxUDPS, ReceiveTimeoutBelowOneBecomesOneWhenADatagramIsRead)
{
    TESSALY_PREFER_PRIVATE_NETWORK();
    const std::string self = address(7, 1);
    Peer peer(address(7, 2));
    Link link;
    // The setter keeps 0 as given. It is raised to 1 when a datagram is read, and the raised value
    // is written back to the property.
    link.udp->SetUDPRxTimeout(0);
    link.listen(self);
    EXPECT_EQ(link.udp->UDPRxTimeout(), 0) << "nothing read yet";
    peer.sendTo(self, "8899", "x");
    ASSERT_TRUE(testenv::waitUntil([&] { return link.packets.size() == 1; }));
    EXPECT_EQ(link.udp->UDPRxTimeout(), 1);
}

TEST(QxUDPS, StartingAndStoppingTwiceDoesNothingMore)
{
    TESSALY_PREFER_PRIVATE_NETWORK();
    const std::string self = address(8, 1);
    Link link;
    link.udp->SetUDPActive(false);
    // Gives a wrongly sent report time to arrive before the log is checked for being empty.
    testenv::pumpFor(100ms);
    EXPECT_TRUE(link.statuses.empty()) << "stopping a link that never started does nothing";

    link.listen(self);
    link.udp->SetUDPActive(true);
    testenv::pumpFor(200ms);
    EXPECT_EQ(link.statuses.size(), 1u) << "starting an active link does nothing";

    link.udp->SetUDPActive(false);
    link.udp->SetUDPActive(false);
    // One report for the start and one for the stop, although each was asked for twice.
    EXPECT_EQ(link.statuses, (std::vector<Status> { { true, 0, "" }, { false, 0, "" } }));
}

TEST(QxUDPS, StopEndsTheThreadEvenWithALongReceiveLimit)
{
    TESSALY_PREFER_PRIVATE_NETWORK();
    const std::string self = address(9, 1);
    Peer peer(address(9, 2));
    Link link;
    // Ten minutes. A stop that waited for this limit would run far past the bound checked below.
    link.udp->SetUDPRxTimeout(600000);
    // Without a receive line end the datagram would be delivered at once and the thread would not
    // be left waiting for more.
    link.udp->SetUDPLineEndRx("CRLF");
    link.listen(self);
    peer.sendTo(self, "8899", "no line end yet"); // the thread now waits for the rest of the line
    testenv::pumpFor(100ms);
    const auto start = std::chrono::steady_clock::now();
    link.udp->SetUDPActive(false);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s * testenv::timeFactor())
        << "not the receive time-out";
    EXPECT_FALSE(link.udp->UDPActive());
    EXPECT_EQ(link.statuses.back(), (Status { false, 0, "" }));
    // Binding the same address and port again shows that the thread has closed its socket, not
    // merely that the flag was cleared.
    link.listen(self); // the port is free again
}

TEST(QxUDPS, QueuedDatagramWithABadAddressIsDroppedAndTheNextOneGoes)
{
    TESSALY_PREFER_PRIVATE_NETWORK();
    const std::string peerIP = address(10, 2);
    Peer peer(peerIP);
    Link link;
    link.listen(address(10, 1));
    // Three entries that must put nothing on the wire, queued ahead of a good one. If one of them
    // blocked the queue or were sent, the first datagram read would not be "next".
    link.udp->UDPServerSendTo("not an address", "8899", "lost");
    link.udp->UDPServerSendTo(peerIP, "bad port", "lost too");
    link.udp->UDPServerSendTo(peerIP, "8899", ""); // nothing to send
    link.udp->UDPServerSendTo(peerIP, "8899", "next");
    EXPECT_EQ(peer.recv(), "next");
    // The client path meets a bad address just as quietly as far as the peer can tell.
    link.udp->UDPClientSendTo("not an address", "8899", "nowhere");
    EXPECT_FALSE(peer.wait(300ms));
}

// The listening thread sleeps on its socket: a long idle wait delays neither queued sends (each
// wakes it; they leave in their order, one per pass) nor the stop.
TEST(QxUDPS, QueuedSendsAndTheStopWakeAnIdleListener)
{
    TESSALY_PREFER_PRIVATE_NETWORK();
    const std::string peerIP = address(18, 2);
    Peer peer(peerIP);
    Link link;
    TQxUDPSTimings timings;
    // Ten minutes, against the five seconds recv waits by default. If a send did not wake the
    // thread, the reads below would time out.
    timings.IdleWaitMs = 600000;
    link.udp->SetTimings(timings);
    link.listen(address(18, 1));
    // Queued back to back with no pumping in between, so several can be waiting at once; the reads
    // then check that their order is kept.
    for (const char* text : { "one", "two", "three" })
        link.udp->UDPServerSendTo(peerIP, "8899", text);
    for (const char* text : { "one", "two", "three" })
        EXPECT_EQ(peer.recv(), text);
    // Quiet, then a datagram in and a send out while the thread sleeps.
    EXPECT_FALSE(peer.wait(200ms));
    link.Respond = "pong";
    peer.sendTo(address(18, 1), "8899", "ping");
    EXPECT_EQ(peer.recv(), "pong");
    link.udp->UDPServerSendTo(peerIP, "8899", "late");
    EXPECT_EQ(peer.recv(), "late");
    // The stop has to wake the sleeping thread as well, or it would have to sit out the idle wait.
    link.udp->SetUDPActive(false);
    EXPECT_FALSE(link.udp->UDPActive());
    EXPECT_EQ(link.statuses.back(), (Status { false, 0, "" })) << "the thread itself ended and reported";
}

TEST(QxUDPS, SendingWhileTheLinkIsDownIsDroppedSilently)
{
    TESSALY_PREFER_PRIVATE_NETWORK();
    const std::string peerIP = address(11, 2);
    Peer peer(peerIP);
    Link link;
    // Sent before the first start. Had it been kept, it would reach the peer ahead of "sent" and
    // fail the read below.
    link.udp->UDPServerSendTo(peerIP, "8899", "dropped");
    link.listen(address(11, 1));
    link.udp->UDPServerSendTo(peerIP, "8899", "sent");
    EXPECT_EQ(peer.recv(), "sent") << "the earlier datagram was never queued";
}

TEST(QxUDPS, HandlerMayStopTheLinkFromItsOwnEvent)
{
    TESSALY_PREFER_PRIVATE_NETWORK();
    const std::string self = address(12, 1);
    Peer peer(address(12, 2));
    Link link;
    // Replaces the logging packet handler but not the status handler, so the start and the stop
    // still land in statuses.
    link.udp->OnGetPacketUDP = [&](plat::TObject*, const std::string& text, const std::string&,
                                   const std::string&, const std::string&, std::string&) {
        link.packets.push_back({ text, "", "", "" });
        // Runs inside the delivery of the thread's own packet. If the stop and the thread waited
        // for each other, the second status would not come and the wait below would fail.
        link.udp->SetUDPActive(false);
    };
    link.listen(self);
    const auto start = std::chrono::steady_clock::now();
    peer.sendTo(self, "8899", "stop");
    ASSERT_TRUE(testenv::waitUntil([&] { return link.statuses.size() == 2; }, 10s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s * testenv::timeFactor());
    EXPECT_EQ(link.statuses.back(), (Status { false, 0, "" }));
    EXPECT_FALSE(link.udp->UDPActive());
}

TEST(QxUDPS, HandlerMayFreeTheComponent)
{
    TESSALY_PREFER_PRIVATE_NETWORK();
    const std::string self = address(13, 1);
    Peer peer(address(13, 2));
    Link link;
    int events = 0;
    link.udp->OnGetPacketUDP = [&](plat::TObject*, const std::string&, const std::string&, const std::string&,
                                   const std::string&, std::string& response) {
        ++events;
        response = "never sent";
        // Destroys the component whose event is running, so it is the last statement and nothing
        // of the component is touched after it. The response set above must not be sent any more.
        link.udp.reset();
    };
    link.listen(self);
    peer.sendTo(self, "8899", "bye");
    ASSERT_TRUE(testenv::waitUntil([&] { return !link.udp; }));
    EXPECT_FALSE(peer.wait(300ms)) << "a freed component leaves no response";
    EXPECT_EQ(events, 1);
    TUDPBlockSocket again;
    // Binding is tried repeatedly because the thread may need a moment to close its socket after
    // the component has gone.
    EXPECT_TRUE(testenv::waitUntil([&] {
        again.Bind(self, "8899");
        return again.LastError() == 0;
    })) << "the thread ended and let its port go";
}

TEST(QxUDPS, DestroyingStopsTheLinkWithoutEventsAndDetachesClients)
{
    TESSALY_PREFER_PRIVATE_NETWORK();
    const std::string self = address(14, 1);
    const std::string peerIP = address(14, 2);
    Peer peer(peerIP);
    // Shared by value with both handlers, so the counter stays valid for whichever copy of them
    // lives longest, even after the Link is gone.
    auto counts = std::make_shared<int>(0);
    {
        Link link;
        link.listen(self);
        // Installed after listen, so the start report is not counted and the expected total is
        // zero.
        link.udp->OnUDPStatus = [counts](plat::TObject*, bool, int, const std::string&) { ++*counts; };
        link.udp->OnGetPacketUDP = [counts](plat::TObject*, const std::string&, const std::string&,
                                       const std::string&, const std::string&, std::string&) { ++*counts; };
        link.udp->UDPClientSendTo(peerIP, "8899", "who is there");
        // Reading the datagram first makes sure the client send is under way when the component is
        // destroyed.
        EXPECT_EQ(peer.recv(), "who is there");
        link.udp.reset();
    }
    EXPECT_EQ(*counts, 0) << "no event fires while the component goes";
    peer.reply("late reply"); // the client thread is still collecting
    testenv::pumpFor(300ms);
    EXPECT_EQ(*counts, 0);
    TUDPBlockSocket again;
    again.Bind(self, "8899");
    EXPECT_EQ(again.LastError(), 0) << "the listening thread has let its port go";
}

TEST(QxUDPS, OwnerFormCloseSwitchesTheLinkOffAfterTheFormsOwnHandler)
{
    TESSALY_PREFER_PRIVATE_NETWORK();
    plat::TForm form(nullptr);
    std::vector<std::string> log;
    form.OnClose = [&](plat::TObject*, plat::TCloseAction&) { log.push_back("form"); };
    // The component is created between BeginLoading and EndLoading, and that is when it attaches
    // itself to the form's OnClose. The form's own handler is set before that, so there is one to
    // chain to.
    form.BeginLoading();
    auto* udp = new TQxUDPS(&form);
    form.EndLoading();
    udp->OnUDPStatus
        = [&](plat::TObject*, bool active, int, const std::string&) { log.push_back(active ? "on" : "off"); };
    udp->SetUDPLocalIP(address(15, 1));
    udp->SetUDPRxPort("8899");
    udp->SetUDPActive(true);
    ASSERT_TRUE(testenv::waitUntil([&] { return udp->UDPActive(); }));
    form.Show();
    form.Close();
    // The start, then the form's handler, then the link switching off. The last entry is there as
    // soon as Close returns.
    EXPECT_EQ(log, (std::vector<std::string> { "on", "form", "off" }));
    EXPECT_FALSE(udp->UDPActive());

    // Deleting the component has to undo the chaining, otherwise the next Close would call into a
    // freed object.
    delete udp;
    log.clear();
    form.Close();
    EXPECT_EQ(log, std::vector<std::string> { "form" }) << "the form's own handler is back";
}

// The main window once crashed at exit: its link's thread was still binding when the window went,
// and the bind report reached the window's handler while another component's destruction served
// calls, after the window's own part was gone.
TEST(QxUDPS, FormGoingAwayGetsNoReportFromAThreadStillBinding)
{
    TESSALY_PREFER_PRIVATE_NETWORK();
    // A derived destructor's body runs before the base class is torn down. Pumping there serves
    // calls while the link still exists but the window's own part is already going.
    struct GoingForm : plat::TForm {
        using plat::TForm::TForm;
        bool gone = false;
        ~GoingForm() override
        {
            gone = true;
            testenv::pumpFor(300ms); // as a component freed before the link serves calls while it waits
        }
    };
    auto* form = new GoingForm(nullptr);
    form->BeginLoading();
    auto* udp = new TQxUDPS(form);
    form->EndLoading();
    int late = 0;
    // Counts just the reports that arrive once the destructor has begun; an earlier one would be
    // legitimate.
    udp->OnUDPStatus = [form, &late](plat::TObject*, bool, int, const std::string&) {
        if (form->gone)
            ++late;
    };
    udp->SetUDPLocalIP(address(17, 1));
    udp->SetUDPRxPort("8899");
    udp->SetUDPActive(true); // no pumping: its first report is still on the way
    plat::Free(form);
    EXPECT_EQ(late, 0);
}

TEST(QxUDPS, ComponentMadeOutsideLoadingLeavesTheFormAlone)
{
    plat::TForm form(nullptr);
    int calls = 0;
    form.OnClose = [&](plat::TObject*, plat::TCloseAction&) { ++calls; };
    // Made without BeginLoading and EndLoading around it, in contrast to the form test above, so
    // it must not hook OnClose.
    auto* udp = new TQxUDPS(&form);
    (void)udp;
    form.Show();
    form.Close();
    EXPECT_EQ(calls, 1);
}

TEST(QxUDPS, IdentityWithoutAnyAdapter)
{
    // Needs a network namespace of its own, as a normal host has adapters that would be listed.
    TESSALY_REQUIRE_PRIVATE_NETWORK();
    const std::string none = "No network adapter on the local computer.";
    TQxUDPS udp(nullptr);
    EXPECT_EQ(udp.pcIP(), none);
    // The message stands in the list as its single entry, so the list is not empty and a count of
    // 1 does not mean an adapter was found.
    ASSERT_EQ(udp.pcIPs().Count(), 1);
    EXPECT_EQ(udp.pcIPs()[0], none);
    EXPECT_EQ(udp.pcMAC(), "000000000000");
    EXPECT_EQ(udp.pcName(), TUDPBlockSocket::LocalName());
    // The value is not stored; the assignment leaves whatever the system reports.
    udp.SetpcIP("1.2.3.4");
    EXPECT_EQ(udp.pcIP(), none);
    udp.SetpcMAC("x");
    // Before the assignment the MAC read as twelve zeros; afterwards it carries the message
    // instead.
    EXPECT_EQ(udp.pcMAC(), none);
}

TEST(QxUDPS, IdentityPrefersTheAdapterWithAGateway)
{
    // Two linked adapters, each with an address and a known MAC. The default route goes through
    // v1, so that is the one with a gateway.
    TESSALY_REQUIRE_PRIVATE_NETWORK("ip link add v0 type veth peer name v1",
        "ip link set v0 address 02:00:00:00:00:a0", "ip link set v1 address 02:00:00:00:00:b1",
        "ip addr add 10.9.0.1/24 dev v0", "ip addr add 10.9.1.1/24 dev v1", "ip link set v0 up",
        "ip link set v1 up", "ip route add default via 10.9.1.254 dev v1");
    // The order of the two adapters is not assumed: the expected first address and MAC are taken
    // from their interface indexes.
    const bool v0First = if_nametoindex("v0") < if_nametoindex("v1");
    plat::TComponent form(nullptr);
    form.BeginLoading();
    auto* udp = new TQxUDPS(&form);
    ASSERT_EQ(udp->pcIPs().Count(), 2);
    EXPECT_EQ(udp->pcIPs()[0], v0First ? "10.9.0.1" : "10.9.1.1");
    EXPECT_EQ(udp->pcIP(), udp->pcIPs()[0]) << "at creation: the first address";
    EXPECT_EQ(udp->pcMAC(), v0First ? "0200000000A0" : "0200000000B1") << "at creation: the first MAC";
    form.EndLoading();
    EXPECT_EQ(udp->pcIP(), "10.9.1.1") << "after loading: the first address with a gateway";

    udp->SetpcMAC("ignored");
    EXPECT_EQ(udp->pcMAC(), "0200000000B1");
    udp->SetpcName("ignored");
    EXPECT_EQ(udp->pcName(), TUDPBlockSocket::LocalName());
    ASSERT_EQ(testenv::runCommand("ip addr add 10.9.2.1/24 dev v0"), 0);
    ASSERT_EQ(testenv::runCommand("ip addr del 10.9.0.1/24 dev v0"), 0);
    // The empty list assigned here is not kept; it just triggers the reading.
    udp->SetpcIPs(plat::TStringList());
    EXPECT_EQ(udp->pcIPs().Count(), 2);
    EXPECT_NE(udp->pcIPs().IndexOf("10.9.2.1"), -1) << "an assignment reads the system again";
}

TEST(QxUDPS, ClientSendToABroadcastAddressEnablesBroadcast)
{
    TESSALY_REQUIRE_PRIVATE_NETWORK("ip link add v0 type veth peer name v1", "ip addr add 10.9.0.1/24 dev v0",
        "ip addr add 10.9.0.2/24 dev v1", "ip link set v0 up", "ip link set v1 up");
    // Bound to the wildcard address, because on Linux a socket bound to one unicast address does
    // not receive datagrams sent to the broadcast address.
    Peer module("0.0.0.0", "8899");
    Link link;
    link.udp->SetUDPLineEndTx("CR");
    link.udp->UDPClientSendTo("10.9.0.255", "8899", "AT+SEARCH");
    EXPECT_EQ(module.recv(), "AT+SEARCH\r");
    module.reply("module here");
    ASSERT_TRUE(testenv::waitUntil([&] { return link.packets.size() == 1; }));
    EXPECT_EQ(link.packets[0].text, "module here");

    // The listening socket broadcasts only when allowed to.
    link.listen("10.9.0.1", "8898");
    link.udp->UDPServerSendTo("10.9.0.255", "8899", "refused");
    EXPECT_FALSE(module.wait(300ms));
    // Stopped before broadcasting is allowed and started again after, so the new socket is opened
    // with the setting in place.
    link.udp->SetUDPActive(false);
    link.udp->SetUDPBroadcast(true);
    link.listen("10.9.0.1", "8898");
    link.udp->UDPServerSendTo("10.9.0.255", "8899", "allowed");
    EXPECT_EQ(module.recv(), "allowed\r");
}

TEST(QxUDPS, DatagramsQueuedForANameDuringItsFailedLookupGoWithIt)
{
    // A name server of the test's own that never answers: every lookup takes its full second. A poll
    // a second to such a name must not pile up lookups ahead of the datagrams for a corrected address.
    TESSALY_REQUIRE_PRIVATE_NETWORK("sh -c 'f=$(mktemp) && printf \"nameserver 127.0.0.1\\noptions timeout:1"
                                    " attempts:1\\n\" >$f && mount --bind $f /etc/resolv.conf && rm $f'");
    // Bound but never answered by the test. The lookups pile up in its receive queue, where they
    // can be counted later.
    TUDPBlockSocket nameServer;
    nameServer.Bind("127.0.0.1", "53");
    ASSERT_EQ(nameServer.LastError(), 0) << nameServer.LastErrorDesc();
    Peer peer(address(20, 2));
    Link link;
    link.listen(address(20, 1));
    for (int i = 0; i < 5; ++i)
        link.udp->UDPServerSendTo("clock.unanswered", "8899", "AT+GCONF=?");
    link.udp->UDPServerSendTo(address(20, 2), "8899", "marker");
    // Far longer than the default wait, as the marker is queued behind a lookup that first has to
    // time out.
    ASSERT_TRUE(peer.wait(30s));
    EXPECT_EQ(peer.sock.RecvPacket(0), "marker");
    int queries = 0;
    // Counts the queries by draining the queue without waiting. An empty read ends the loop as
    // well.
    while (nameServer.CanRead(0) && !nameServer.RecvPacket(0).empty())
        ++queries;
    EXPECT_EQ(queries, 1) << "one lookup for the datagrams queued while it ran";
    // The start report and one failure, although five datagrams were queued for the name.
    ASSERT_EQ(link.statuses.size(), 2u);
    EXPECT_EQ(link.statuses[1], (Status { true, plat::kHostNotFound, "Host not found: clock.unanswered" }));

    // One queued after the failure is looked up again.
    link.udp->UDPServerSendTo("clock.unanswered", "8899", "AT+GCONF=?");
    // A new query at the server is proof enough of a second lookup, so the test does not wait for
    // it to fail.
    EXPECT_TRUE(testenv::waitUntil([&] { return nameServer.CanRead(0); }, 10s));
}

TEST(QxUDPS, ADestinationThatIsNoAddressIsReportedOnce)
{
    // What a user can type into the address and port fields; none of it asks the resolver.
    Peer peer(address(19, 2));
    Link link;
    link.listen(address(19, 1));
    // One row has a malformed address with a good port, the others a good address with a port that
    // is not a number from 1 to 65535.
    const struct {
        const char* name;
        std::string ip;
        std::string port;
    } rows[] = {
        { "address out of range", "999.1.1.1", "8899" },
        { "letters in the port", address(19, 2), "abc" },
        { "port zero", address(19, 2), "0" },
        { "port above 65535", address(19, 2), "70000" },
        { "no port", address(19, 2), "" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The log grows across the rows on one running link, so each row checks for exactly one
        // more entry.
        const size_t before = link.statuses.size();
        link.udp->UDPServerSendTo(row.ip, row.port, "lost");
        link.udp->UDPServerSendTo(row.ip, row.port, "lost");
        // Queued behind the two bad datagrams, so its arrival means that both have been dealt
        // with.
        link.udp->UDPServerSendTo(address(19, 2), "8899", "marker");
        EXPECT_EQ(peer.recv(), "marker") << "nothing of the bad destination arrived first";
        ASSERT_EQ(link.statuses.size(), before + 1) << "reported once, not per datagram";
        EXPECT_EQ(
            link.statuses.back(), (Status { true, EINVAL, "Invalid argument: " + row.ip + ":" + row.port }));
    }
    EXPECT_FALSE(peer.wait(300ms)) << "nothing else arrived";
    EXPECT_TRUE(link.udp->UDPActive());
    link.udp->SetUDPActive(false);
    EXPECT_EQ(link.statuses.back(), (Status { false, 0, "" }));
}

TEST(QxUDPS, AnUnresolvableDestinationIsReportedOncePerName)
{
    // Names from the test's own hosts file, in its own mount and network namespaces.
    TESSALY_REQUIRE_PRIVATE_NETWORK("sh -c 'f=$(mktemp) && printf \"127.62.16.2 clock.example\\n\" >$f"
                                    " && mount --bind $f /etc/hosts && rm $f'");
    Peer peer(address(16, 2));
    Link link;
    link.listen(address(16, 1));
    // Three datagrams for one unknown name, followed by one for a name that the hosts file maps to
    // the peer's address.
    for (int i = 0; i < 3; ++i)
        link.udp->UDPServerSendTo("nowhere.example", "8899", "lost");
    link.udp->UDPServerSendTo("clock.example", "8899", "found");
    EXPECT_EQ(peer.recv(), "found") << "the name resolves through the hosts file";
    // The start report and one failure; the name that resolved adds nothing.
    ASSERT_EQ(link.statuses.size(), 2u);
    EXPECT_EQ(link.statuses[1], (Status { true, plat::kHostNotFound, "Host not found: nowhere.example" }));

    // Another name is news; the first one again is not, until it has resolved in between.
    link.udp->UDPServerSendTo("elsewhere.example", "8899", "lost");
    link.udp->UDPServerSendTo("elsewhere.example", "8899", "lost");
    // An address needs no lookup, and as it is queued last its arrival shows that both failing
    // sends are over.
    link.udp->UDPServerSendTo(address(16, 2), "8899", "marker");
    EXPECT_EQ(peer.recv(), "marker");
    ASSERT_EQ(link.statuses.size(), 3u);
    EXPECT_EQ(link.statuses[2].desc, "Host not found: elsewhere.example");

    // The link stays up, and its end still reports no error.
    EXPECT_TRUE(link.udp->UDPActive());
    link.udp->SetUDPActive(false);
    // The earlier lookup failures must not leak into the stop report, whose error is 0 and whose
    // text is empty.
    EXPECT_EQ(link.statuses.back(), (Status { false, 0, "" }));
}
