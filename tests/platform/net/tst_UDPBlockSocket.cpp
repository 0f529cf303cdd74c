/*
 * Runs TUDPBlockSocket on real sockets and checks what a caller sees: the returned text, LastError
 * and the remote address. Pair binds two loopback sockets and aims a at b, so a test sends through
 * a and then reads from b with a time limit. A receive returns an empty string both for a time-out
 * and for an empty datagram, so LastError has to be read after it to tell them apart. Waits that
 * the test itself must end run in a BlockingCall, and tests that need their own interfaces or
 * hosts file ask for a private network first.
 */
#include "platform/net/UDPBlockSocket.h"

#include "LogCapture.h"
#include "NetNamespace.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>

using plat::TUDPBlockSocket;

namespace {

// Every test case runs in a process of its own, in parallel with the others: each takes its own
// pair of loopback addresses 127.61.<test>.1 and .2 (this file only), all on one port.
constexpr const char* kPort = "7101";

// address(4, 2) gives 127.61.4.2. Both numbers fill one part of the address, so they have to stay
// within 0 to 255.
std::string address(int test, int host)
{
    return "127.61." + std::to_string(test) + "." + std::to_string(host);
}

// Two bound sockets on loopback; a sends to b.
struct Pair {
    std::string ipA, ipB;
    TUDPBlockSocket a;
    TUDPBlockSocket b;
    explicit Pair(int test)
        : ipA(address(test, 1))
        , ipB(address(test, 2))
    {
        a.Bind(ipA, kPort);
        b.Bind(ipB, kPort);
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor. A failed bind is therefore reported and the test goes on.
        EXPECT_EQ(a.LastError(), 0) << a.LastErrorDesc();
        EXPECT_EQ(b.LastError(), 0) << b.LastErrorDesc();
        a.Connect(ipB, kPort);
    }
    void send(const std::string& data)
    {
        a.SendString(data);
        // A failure here leaves only send; the calling test carries on with its next line.
        ASSERT_EQ(a.LastError(), 0) << a.LastErrorDesc();
    }
};

long long msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

TEST(UDPBlockSocket, DatagramArrivesWholeWithItsSenderAndAReplyGoesBack)
{
    Pair p(1);
    // The length 5 is given because the text holds a NUL: without it the string would end after
    // the carriage return and lose the last two bytes.
    p.send(std::string("AT\r\0\xff", 5));
    ASSERT_TRUE(p.b.CanRead(2000));
    EXPECT_EQ(p.b.RecvPacket(100), std::string("AT\r\0\xff", 5));
    EXPECT_EQ(p.b.LastError(), 0);
    EXPECT_EQ(p.b.GetRemoteSinIP(), p.ipA);
    EXPECT_EQ(p.b.GetRemoteSinPort(), 7101);

    p.b.SendString("OK"); // the receive made the sender the destination
    // Nothing has come for b, so the reply did not go to its own sender; the next line finds it at
    // a.
    EXPECT_EQ(p.b.RecvPacket(0), "");
    EXPECT_EQ(p.a.RecvPacket(2000), "OK");
    EXPECT_EQ(p.a.GetRemoteSinIP(), p.ipB);
}

TEST(UDPBlockSocket, TerminatedReadKeepsTheRestOfTheDatagramForTheNextRead)
{
    Pair p(2);
    p.send("one\rtwo\rthree");
    // The first read takes the whole datagram off the system's queue and hands out "one". The
    // remainder "two\rthree" stays in the object, so CanRead and the reads below succeed with a
    // limit of 0, and RecvPacket returns what is left although no terminator follows it.
    EXPECT_EQ(p.b.RecvTerminated(2000, "\r"), "one");
    EXPECT_TRUE(p.b.CanRead(0)) << "the rest of the datagram is waiting";
    EXPECT_EQ(p.b.RecvTerminated(0, "\r"), "two");
    EXPECT_EQ(p.b.RecvPacket(0), "three");
    EXPECT_FALSE(p.b.CanRead(0));
    EXPECT_EQ(p.b.LastError(), 0) << "a plain time-out of can-read is no error";
}

TEST(UDPBlockSocket, LineMaySpanDatagramsArrivingWithinTheLimit)
{
    Pair p(3);
    // No terminator in the first datagram, so the read goes on into the second: "AB" and "C" make
    // the line, and "D" is left for the next read.
    p.send("AB");
    p.send("C\rD");
    EXPECT_EQ(p.b.RecvTerminated(2000, "\r"), "ABC");
    EXPECT_EQ(p.b.RecvPacket(0), "D");
}

TEST(UDPBlockSocket, TimedOutLineIsDroppedAndDoesNotPrefixTheNext)
{
    Pair p(4);
    p.send("stale");
    const auto start = std::chrono::steady_clock::now();
    // "stale" has no terminator, so the read runs into its limit and gives up the five bytes it
    // had. Were they kept, the next line would read "stalefresh".
    EXPECT_EQ(p.b.RecvTerminated(60, "\r"), "");
    // The bound lies 5 ms below the limit, which leaves room for msSince cutting to whole
    // milliseconds.
    EXPECT_GE(msSince(start), 55);
    EXPECT_EQ(p.b.LastError(), ETIMEDOUT);
    EXPECT_EQ(p.b.LastErrorDesc(), "Connection timed out");
    p.send("fresh\r");
    EXPECT_EQ(p.b.RecvTerminated(2000, "\r"), "fresh");
    EXPECT_EQ(p.b.LastError(), 0);
}

TEST(UDPBlockSocket, ReceivePacketTimesOutWithoutData)
{
    Pair p(5);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(p.b.RecvPacket(50), "");
    EXPECT_GE(msSince(start), 45);
    EXPECT_EQ(p.b.LastError(), ETIMEDOUT);
}

TEST(UDPBlockSocket, EmptyDatagramIsAnEmptyPacketNotAnError)
{
    Pair p(6);
    p.send("");
    EXPECT_EQ(p.b.RecvPacket(2000), "");
    // The returned text is the same as after a time-out; the error of 0 and the sender's address
    // show that a datagram did arrive.
    EXPECT_EQ(p.b.LastError(), 0);
    EXPECT_EQ(p.b.GetRemoteSinIP(), p.ipA);
}

TEST(UDPBlockSocket, LineEndConversionTable)
{
    struct Row {
        const char* name;
        bool convert;
        std::string terminator;
        std::string datagram;
        std::vector<std::string> lines;
    };
    // With conversion a lone \n or \r ends a line just as \r\n does, so the second row gives four
    // lines where the first, without it, keeps "b\nc" together. Conversion acts for the \r\n
    // terminator only: in the fourth row the terminator is the two letters LF, and the real line
    // feed stays in "y\n".
    const Row rows[] = {
        { "crlf plain", false, "\r\n", "a\r\nb\nc\r\n", { "a", "b\nc" } },
        { "crlf converted", true, "\r\n", "a\r\nb\nc\rd\r\n", { "a", "b", "c", "d" } },
        { "converted empty line", true, "\r\n", "a\n\nb\r\n", { "a", "", "b" } },
        { "other terminator ignores conversion", true, "LF", "xLFy\nLF", { "x", "y\n" } },
        { "cr only", false, "\r", "p\r\nq\r", { "p", "\nq" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Made anew for each row, so the former row's sockets are gone before the same addresses
        // are bound again, and no remainder passes from row to row.
        Pair p(7);
        p.b.ConvertLineEnd = row.convert;
        p.send(row.datagram);
        for (const std::string& line : row.lines) {
            EXPECT_EQ(p.b.RecvTerminated(2000, row.terminator), line);
            EXPECT_EQ(p.b.LastError(), 0);
        }
        // Nothing may be left over, neither in the system's queue nor as a remainder in the
        // object.
        EXPECT_FALSE(p.b.CanRead(0));
    }
}

TEST(UDPBlockSocket, ReceiveByteTakesBytesOfOneDatagramInTurn)
{
    Pair p(8);
    p.send("\x01\xfe");
    EXPECT_EQ(p.b.RecvByte(2000), 0x01);
    // A byte above 0x7f comes back as 254 and not as a negative number.
    EXPECT_EQ(p.b.RecvByte(0), 0xfe);
    // A time-out gives 0, which a received zero byte would give as well, so the error tells the
    // two apart.
    EXPECT_EQ(p.b.RecvByte(20), 0);
    EXPECT_EQ(p.b.LastError(), ETIMEDOUT);
    p.a.SendByte(0x41);
    EXPECT_EQ(p.b.RecvByte(2000), 0x41);
    EXPECT_EQ(p.b.LastError(), 0);
}

TEST(UDPBlockSocket, BindFailures)
{
    const std::string ip = address(9, 1);
    // Has to stay open through the loop: the first row fails only because this socket still holds
    // the address and port.
    TUDPBlockSocket holder;
    holder.Bind(ip, "7102");
    ASSERT_EQ(holder.LastError(), 0);

    struct Row {
        std::string ip;
        const char* port;
        int error;
        const char* text;
    } const rows[] = {
        { ip, "7102", EADDRINUSE, "Address already in use" },
        { "10.255.255.254", "7102", EADDRNOTAVAIL, "Cannot assign requested address" },
        { "300.1.1.1", "7102", EINVAL, "Invalid argument" },
        { "127.0.0.1", "70000", EINVAL, "Invalid argument" },
        { "127.0.0.1", "http", EINVAL, "Invalid argument" },
        { "", "", EINVAL, "Invalid argument" },
    };
    // Each row gets a fresh socket, so the error seen comes from that row's Bind. The EINVAL rows
    // fail on the text itself: 300 does not fit an address part, 70000 is above 65535, and a
    // service name is not taken as a port.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ip + ":" + row.port);
        TUDPBlockSocket s;
        s.Bind(row.ip, row.port);
        EXPECT_EQ(s.LastError(), row.error);
        EXPECT_EQ(s.LastErrorDesc(), row.text);
    }
}

TEST(UDPBlockSocket, DestinationErrors)
{
    const std::string other = address(10, 2);
    TUDPBlockSocket s;
    s.Bind(address(10, 1), "7103");
    // Bind gives only the local side, so the first send has no destination. The failed Connect
    // must come before the good one, to show that it leaves none behind.
    s.SendString("x");
    EXPECT_EQ(s.LastError(), EDESTADDRREQ) << "nothing to send to before connect or receive";
    s.Connect("not an address", "7103");
    EXPECT_EQ(s.LastError(), EINVAL);
    s.SendString("x");
    EXPECT_EQ(s.LastError(), EDESTADDRREQ) << "a failed connect sets no destination";
    s.Connect(other, "7103");
    EXPECT_EQ(s.LastError(), 0);
    EXPECT_EQ(s.GetRemoteSinIP(), other);
    EXPECT_EQ(s.GetRemoteSinPort(), 7103);
}

TEST(UDPBlockSocket, AbortEndsAWaitAtOnceFromAnotherThread)
{
    TUDPBlockSocket s;
    s.Bind(address(11, 1), "7104");
    const auto start = std::chrono::steady_clock::now();
    testenv::BlockingCall<bool> wait([&] { return s.CanRead(20000); });
    // Makes sure that the other thread is already waiting, so that Abort ends a wait under way and
    // not one still to come.
    ASSERT_TRUE(wait.waitUntilWaiting());
    s.Abort();
    EXPECT_FALSE(wait.get());
    // Far below the 20000 ms limit, so the wait cannot have ended by running out.
    EXPECT_LT(msSince(start), 5000);
    EXPECT_EQ(s.LastError(), ECANCELED);
    EXPECT_EQ(s.RecvPacket(20000), "") << "an aborted socket never waits again";
    EXPECT_EQ(s.LastError(), ECANCELED);
}

TEST(UDPBlockSocket, WakeEndsOneReadinessWaitWithoutAnError)
{
    TUDPBlockSocket s;
    s.Bind(address(11, 2), "7108");
    const auto start = std::chrono::steady_clock::now();
    testenv::BlockingCall<bool> wait([&] { return s.CanRead(20000); });
    ASSERT_TRUE(wait.waitUntilWaiting());
    s.Wake();
    EXPECT_FALSE(wait.get());
    EXPECT_LT(msSince(start), 5000);
    EXPECT_EQ(s.LastError(), 0);

    // A wake before the wait ends the next one; it is used up by it and receives never see it.
    s.Wake();
    s.Wake();
    EXPECT_FALSE(s.CanRead(20000));
    EXPECT_FALSE(s.CanRead(0));
    s.Wake();
    // The pending wake does not count as data or as an end for a receive: it runs into its own
    // limit and reports the time-out.
    EXPECT_EQ(s.RecvPacket(50), "");
    EXPECT_EQ(s.LastError(), ETIMEDOUT);

    TUDPBlockSocket peer;
    // The peer is not bound; Connect gives it a destination and the system picks its own address
    // and port.
    peer.Connect(address(11, 2), "7108");
    peer.SendString("after");
    EXPECT_TRUE(s.CanRead(5000)) << "a datagram still wins over a pending wake";
    EXPECT_EQ(s.RecvPacket(0), "after");
}

// A wait without a limit sleeps until a datagram, a wake or an abort ends it.
TEST(UDPBlockSocket, WaitWithoutALimitEndsOnlyByWhatComes)
{
    struct Row {
        const char* name;
        // Called on the test's thread while another one waits in CanRead. It gets the waiting
        // socket and its address, and each row uses the one it needs.
        std::function<void(TUDPBlockSocket&, const std::string& ip)> end;
        bool readable;
        int error;
    };
    const Row rows[] = {
        { "datagram",
            [](TUDPBlockSocket&, const std::string& ip) {
                TUDPBlockSocket peer;
                peer.Connect(ip, "7109");
                peer.SendString("in");
            },
            true, 0 },
        { "wake", [](TUDPBlockSocket& s, const std::string&) { s.Wake(); }, false, 0 },
        { "abort", [](TUDPBlockSocket& s, const std::string&) { s.Abort(); }, false, ECANCELED },
    };
    int host = 1;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string ip = address(15, host++);
        TUDPBlockSocket s;
        s.Bind(ip, "7109");
        ASSERT_EQ(s.LastError(), 0) << s.LastErrorDesc();
        testenv::BlockingCall<bool> wait([&] { return s.CanRead(TUDPBlockSocket::kNoLimit); });
        ASSERT_TRUE(wait.waitUntilWaiting());
        r.end(s, ip);
        EXPECT_EQ(wait.get(), r.readable);
        EXPECT_EQ(s.LastError(), r.error);
    }
}

TEST(UDPBlockSocket, OptionsCreateTheSocketWhenNeeded)
{
    TUDPBlockSocket s;
    // Nothing has been bound or connected yet, so the option calls have to make the socket
    // themselves, and the Bind further down then works on it.
    s.SetTimeout(20000);
    EXPECT_EQ(s.LastError(), 0);
    s.SetMulticastTTL(64);
    EXPECT_EQ(s.LastError(), 0);
    s.EnableBroadcast(true);
    EXPECT_EQ(s.LastError(), 0);
    s.Bind("0.0.0.0", "0");
    EXPECT_EQ(s.LastError(), 0);
    s.CloseSocket();
    s.Bind(address(12, 1), "7105");
    EXPECT_EQ(s.LastError(), 0) << "a closed socket can be made again";
}

TEST(UDPBlockSocket, LocalNameIsTheHostName)
{
    // The kernel's file ends in a line feed that is not part of the name, so it is taken off
    // before comparing.
    std::string expected = testenv::readFile("/proc/sys/kernel/hostname");
    while (!expected.empty() && expected.back() == '\n')
        expected.pop_back();
    EXPECT_FALSE(TUDPBlockSocket::LocalName().empty());
    EXPECT_EQ(TUDPBlockSocket::LocalName(), expected);
}

TEST(UDPBlockSocket, BroadcastNeedsTheSwitchInsideAPrivateNetwork)
{
    TESSALY_REQUIRE_PRIVATE_NETWORK("ip link add v0 type veth peer name v1", "ip addr add 10.9.0.1/24 dev v0",
        "ip addr add 10.9.0.2/24 dev v1", "ip link set v0 up", "ip link set v1 up");
    TUDPBlockSocket listener;
    listener.Bind("0.0.0.0", "7106");
    ASSERT_EQ(listener.LastError(), 0);

    TUDPBlockSocket sender;
    // Bound to a known address with a free port, so that the listener can check the sender's
    // address at the end.
    sender.Bind("10.9.0.1", "0");
    sender.Connect("10.9.0.255", "7106");
    sender.SendString("nope");
    EXPECT_EQ(sender.LastError(), EACCES) << "a broadcast without the switch is refused";

    sender.EnableBroadcast(true);
    sender.SendString("hello all");
    ASSERT_EQ(sender.LastError(), 0) << sender.LastErrorDesc();
    EXPECT_EQ(listener.RecvPacket(2000), "hello all");
    EXPECT_EQ(listener.GetRemoteSinIP(), "10.9.0.1");
}

TEST(UDPBlockSocket, HostNamesAreResolvedAndOtherTextIsNoAddress)
{
    // The test's own hosts file, in its own mount and network namespaces: no query leaves them.
    TESSALY_REQUIRE_PRIVATE_NETWORK("sh -c 'f=$(mktemp) && printf \"127.61.30.2 clock.example\\n\" >$f"
                                    " && mount --bind $f /etc/hosts && rm $f'");
    TUDPBlockSocket receiver;
    receiver.Bind("clock.example", kPort);
    ASSERT_EQ(receiver.LastError(), 0) << receiver.LastErrorDesc();
    TUDPBlockSocket s;
    s.Bind(address(30, 1), kPort);
    s.Connect("clock.example", kPort);
    ASSERT_EQ(s.LastError(), 0);
    EXPECT_EQ(s.GetRemoteSinIP(), address(30, 2));
    s.SendString("AT");
    ASSERT_TRUE(receiver.CanRead(2000));
    EXPECT_EQ(receiver.RecvPacket(100), "AT");

    // Text that can be a host name is looked up and fails as not found. Blanks, a part above 255
    // or an empty text make it an invalid argument.
    const struct {
        const char* ip;
        int error;
        const char* text;
    } rows[] = {
        { "nowhere.example", plat::kHostNotFound, "Host not found" },
        { "not an address", EINVAL, "Invalid argument" },
        { "No network adapter on the local computer.", EINVAL, "Invalid argument" },
        { "300.1.1.1", EINVAL, "Invalid argument" },
        { "", EINVAL, "Invalid argument" },
    };
    for (const auto& row : rows) {
        s.Connect(row.ip, kPort);
        EXPECT_EQ(s.LastError(), row.error) << row.ip;
        EXPECT_EQ(s.LastErrorDesc(), row.text) << row.ip;
        // The last good destination survives each failed row, so the order matters: the successful
        // Connect has to come before this loop.
        EXPECT_EQ(s.GetRemoteSinIP(), address(30, 2)) << "a failed connect keeps the destination";
    }
    // A destination needs a port a datagram can go to; binding to port 0 still picks a free one.
    for (const char* port : { "0", "00000", "65536", "70000", "-1", "abc", "" }) {
        s.Connect(address(30, 2), port);
        EXPECT_EQ(s.LastError(), EINVAL) << "port " << port;
        EXPECT_EQ(s.GetRemoteSinPort(), std::stoi(kPort)) << "a failed connect keeps the destination";
    }
    TUDPBlockSocket any;
    any.Bind(address(30, 1), "0");
    EXPECT_EQ(any.LastError(), 0) << any.LastErrorDesc();
}

TEST(UDPBlockSocket, DottedIPv4Text)
{
    for (const char* yes : { "10.9.0.1", "0.0.0.0", "255.255.255.255" })
        EXPECT_TRUE(plat::IsDottedIPv4(yes)) << yes;
    // Exactly four parts count: "10.9.0" is refused although inet_aton would take it, and so is a
    // leading blank.
    for (const char* no : { "", "300.1.1.1", "10.9.0", "clock.example", "fe80::1", " 10.9.0.1",
             "No network adapter on the local computer." })
        EXPECT_FALSE(plat::IsDottedIPv4(no)) << no;
}

TEST(UDPBlockSocket, TraceWritesOneHexLinePerDatagramEachWay)
{
    testenv::LogCapture log(static_cast<unsigned>(plat::TTraceChannel::Udp));
    Pair p(13);
    p.send(std::string("AT\r\0\xff", 5));
    EXPECT_EQ(p.b.RecvPacket(2000), std::string("AT\r\0\xff", 5));
    // The same text is expected in both directions: five bytes in hex, then as characters, with a
    // dot for each of 0d, 00 and ff.
    const std::string bytes = "5 bytes: 41 54 0d 00 ff |AT...|";
    EXPECT_EQ(log.lines(),
        (std::vector<std::string> {
            "udp to " + p.ipB + ":7101 " + bytes, "udp from " + p.ipA + ":7101 " + bytes }));
}

TEST(UDPBlockSocket, NoTraceWhenItsChannelIsOff)
{
    testenv::LogCapture log(static_cast<unsigned>(plat::TTraceChannel::Serial));
    Pair p(14);
    p.send("AT");
    // Shows that a datagram really passed, so the empty log is not due to missing traffic.
    EXPECT_EQ(p.b.RecvPacket(2000), "AT");
    EXPECT_TRUE(log.lines().empty());
}
