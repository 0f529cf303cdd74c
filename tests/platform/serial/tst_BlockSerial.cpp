// The serial port against a pseudo-terminal: the test holds the master side as the "device".
#include "platform/serial/BlockSerial.h"

#include "platform/classes/SysUtils.h"

#include "LogCapture.h"
#include "TestEnv.h"
#include "TimeFactor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

using plat::TBlockSerial;

namespace {

using Clock = std::chrono::steady_clock;

// A bound that tells a wait that ended from one that waited for its far longer limit, wide enough
// for a busy machine: bound ms scaled by the time factor, but never past most.
double scaledMs(double bound, double most)
{
    return std::min(bound * testenv::timeFactor(), most);
}

long long msSince(Clock::time_point t0)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

// A pseudo-terminal whose slave name the port connects to; the master plays the device.
class Pty {
public:
    Pty()
    {
        int slave = -1;
        char name[256] = {};
        if (openpty(&master_, &slave, name, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        // Keep the slave open so the line stays up between the port's open and close.
        slave_ = slave;
        name_ = name;
    }
    ~Pty()
    {
        closeMaster();
        if (slave_ >= 0)
            ::close(slave_);
    }
    const std::string& name() const { return name_; }
    int master() const { return master_; }
    void write(const std::string& s) const
    {
        ASSERT_EQ(::write(master_, s.data(), s.size()), static_cast<ssize_t>(s.size()));
    }
    // Reads what the port sent, waiting up to the limit for each further chunk until want bytes came.
    std::string read(size_t want, int timeoutMs = 2000) const
    {
        std::string out;
        while (out.size() < want) {
            pollfd p { master_, POLLIN, 0 };
            if (::poll(&p, 1, timeoutMs) <= 0)
                break;
            char buf[4096];
            ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0)
                break;
            out.append(buf, static_cast<size_t>(n));
        }
        return out;
    }
    // Anything that arrives within the time (for "nothing came back" checks).
    std::string drain(int timeoutMs) const
    {
        std::string out;
        pollfd p { master_, POLLIN, 0 };
        while (::poll(&p, 1, timeoutMs) > 0) {
            char buf[4096];
            ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0)
                break;
            out.append(buf, static_cast<size_t>(n));
        }
        return out;
    }
    void closeMaster()
    {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }
    void closeSlave()
    {
        if (slave_ >= 0)
            ::close(slave_);
        slave_ = -1;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string name_;
};

std::string allBytes()
{
    std::string s;
    for (int i = 0; i < 256; ++i)
        s.push_back(static_cast<char>(i));
    return s;
}

class BlockSerialPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        port.Connect(pty.name());
        ASSERT_EQ(port.LastError(), 0) << port.LastErrorDesc();
        port.Config(115200, 8, 'N', 1, false, false);
        ASSERT_EQ(port.LastError(), 0) << port.LastErrorDesc();
    }
    Pty pty;
    TBlockSerial port;
};

} // namespace

TEST(BlockSerial, ConnectFailuresKeepNumberAndDescription)
{
    testenv::TempDir dir;
    testenv::writeFile(dir.file("plain"), "x");
    struct Case {
        const char* name;
        std::string port;
        int error;
    } cases[] = {
        { "missing device", dir.file("nope"), ENOENT },
        { "plain file", dir.file("plain"), ENOTTY },
        { "empty name", "", ENOENT },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBlockSerial port;
        port.Connect(c.port);
        EXPECT_EQ(port.LastError(), c.error);
        EXPECT_FALSE(port.LastErrorDesc().empty());
        EXPECT_FALSE(port.InstanceActive());
    }
}

TEST(BlockSerial, CallsOnAClosedPortReportNotOpen)
{
    TBlockSerial port;
    port.SendByte(1);
    EXPECT_EQ(port.LastError(), plat::ErrPortNotOpen);
    EXPECT_EQ(port.RecvByte(10), 0);
    EXPECT_EQ(port.LastError(), plat::ErrPortNotOpen);
    EXPECT_FALSE(port.CanRead(0));
}

TEST(BlockSerial, RaiseExceptTurnsFailuresIntoExceptions)
{
    TBlockSerial port;
    port.RaiseExcept = true;
    EXPECT_THROW(port.Connect("/nonexistent/tty"), plat::Exception);
    EXPECT_EQ(port.LastError(), ENOENT);
}

TEST(BlockSerial, ASecondInstanceCannotOwnTheSamePort)
{
    Pty pty;
    TBlockSerial first, second;
    first.Connect(pty.name());
    ASSERT_EQ(first.LastError(), 0);
    second.Connect(pty.name());
    EXPECT_EQ(second.LastError(), plat::ErrAlreadyOwned);
    first.CloseSocket();
    second.Connect(pty.name());
    EXPECT_EQ(second.LastError(), 0);
}

TEST(BlockSerial, ConfigSetsRateFrameAndRawLine)
{
    struct Case {
        int baud, bits;
        char parity;
        int stop;
        bool hardflow;
        speed_t speed;
        tcflag_t size;
    } cases[] = {
        { 115200, 8, 'N', 1, false, B115200, CS8 },
        { 9600, 7, 'E', 2, true, B9600, CS7 },
        { 57600, 8, 'O', 1, false, B57600, CS8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baud);
        Pty pty;
        TBlockSerial port;
        port.Connect(pty.name());
        port.Config(c.baud, c.bits, c.parity, c.stop, false, c.hardflow);
        ASSERT_EQ(port.LastError(), 0) << port.LastErrorDesc();
        termios tio {};
        ASSERT_EQ(tcgetattr(pty.master(), &tio), 0);
        EXPECT_EQ(cfgetospeed(&tio), c.speed);
        // The pseudo-terminal driver keeps character size and parity at 8N; only 8N1 is checked there.
        if (c.parity == 'N') {
            EXPECT_EQ(tio.c_cflag & CSIZE, c.size);
            EXPECT_EQ(tio.c_cflag & PARENB, 0u);
        }
        EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.stop == 2);
        EXPECT_EQ((tio.c_cflag & CRTSCTS) != 0, c.hardflow);
        EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL), 0u);
        EXPECT_EQ(tio.c_lflag & (ECHO | ICANON | ISIG), 0u);
        EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    }
}

TEST(BlockSerial, ConfigRejectsUnknownRates)
{
    Pty pty;
    TBlockSerial port;
    port.Connect(pty.name());
    for (int baud : { 0, -1, 12345 }) {
        port.Config(baud, 8, 'N', 1, false, false);
        EXPECT_EQ(port.LastError(), plat::ErrWrongParameter) << baud;
    }
}

TEST_F(BlockSerialPty, EveryByteValuePassesBothWaysWithoutEcho)
{
    const std::string bytes = allBytes();
    port.SendString(bytes);
    ASSERT_EQ(port.LastError(), 0);
    EXPECT_EQ(pty.read(bytes.size()), bytes);

    pty.write(bytes);
    std::string got;
    while (got.size() < bytes.size()) {
        std::string part = port.RecvPacket(1000);
        if (part.empty())
            break;
        got += part;
    }
    EXPECT_EQ(got, bytes);
    // Nothing the port received was echoed back to the device.
    EXPECT_EQ(pty.drain(100), "");
}

TEST_F(BlockSerialPty, SendByteAndRecvByte)
{
    port.SendByte(0x75);
    port.SendByte(0x00);
    EXPECT_EQ(pty.read(2), std::string("u\0", 2));
    pty.write("?@");
    EXPECT_EQ(port.RecvByte(1000), '?');
    EXPECT_EQ(port.RecvByte(1000), '@');
    EXPECT_EQ(port.LastError(), 0);
}

TEST_F(BlockSerialPty, TraceShowsTheBytesEachWay)
{
    testenv::LogCapture log(static_cast<unsigned>(plat::TTraceChannel::Serial));
    port.SendString(std::string("U\0", 2));
    EXPECT_EQ(pty.read(2), std::string("U\0", 2));
    pty.write("ok\r");
    EXPECT_EQ(port.RecvTerminated(2000, "\r"), "ok");
    EXPECT_EQ(log.lines(),
        (std::vector<std::string> { "serial to " + pty.name() + " 2 bytes: 55 00 |U.|",
            "serial from " + pty.name() + " 3 bytes: 6f 6b 0d |ok.|" }));
}

TEST_F(BlockSerialPty, SilentLineTimesOutWithinTheLimit)
{
    auto t0 = Clock::now();
    EXPECT_FALSE(port.CanRead(150));
    EXPECT_GE(msSince(t0), 140);
    EXPECT_EQ(port.LastError(), 0);

    t0 = Clock::now();
    EXPECT_EQ(port.RecvByte(150), 0);
    EXPECT_EQ(port.LastError(), plat::ErrTimeout);
    EXPECT_GE(msSince(t0), 140);
    EXPECT_LT(msSince(t0), scaledMs(2000, 1e9));

    EXPECT_EQ(port.RecvPacket(50), "");
    EXPECT_EQ(port.LastError(), plat::ErrTimeout);
}

TEST_F(BlockSerialPty, CanReadSeesWaitingData)
{
    pty.write("x");
    EXPECT_TRUE(port.CanRead(1000));
    EXPECT_TRUE(port.CanRead(0)); // still buffered
    EXPECT_EQ(port.RecvByte(0), 'x');
}

TEST_F(BlockSerialPty, RecvTerminatedSplitsAtTheTerminator)
{
    // The device answers the rest only once the port has taken the first part and waits for more.
    pty.write("xyz&128,7C");
    testenv::BlockingCall<std::string> read([&] { return port.RecvTerminated(2000, "*"); });
    ASSERT_TRUE(read.waitUntilWaiting());
    pty.write("00,atmega644p*rest");
    EXPECT_EQ(read.get(), "xyz&128,7C00,atmega644p");
    EXPECT_EQ(port.LastError(), 0);
    // What followed the terminator is kept for the next read.
    EXPECT_EQ(port.RecvPacket(100), "rest");
}

TEST_F(BlockSerialPty, RecvTerminatedTimeOutKeepsThePartialReply)
{
    pty.write("abc");
    EXPECT_EQ(port.RecvTerminated(100, "*"), "");
    EXPECT_EQ(port.LastError(), plat::ErrTimeout);
    pty.write("d*");
    EXPECT_EQ(port.RecvTerminated(1000, "*"), "abcd");
}

TEST_F(BlockSerialPty, WholeReadLimitWithoutInterPacketTimeout)
{
    // A device that keeps trickling bytes without a terminator, one every 40 ms, until the test stops
    // it or it has sent enough to outlast the second read (18 bytes, about 720 ms, after the first).
    testenv::Latch stop;
    testenv::Latch secondRead;
    std::thread device([&] {
        int afterFirst = 0;
        while (!stop.released() && afterFirst < 18) {
            pty.write("x");
            if (secondRead.released())
                ++afterFirst;
            stop.wait(std::chrono::milliseconds(40));
        }
    });
    port.InterPacketTimeout = false;
    auto t0 = Clock::now();
    EXPECT_EQ(port.RecvTerminated(300, "*"), "");
    const auto whole = msSince(t0);
    EXPECT_EQ(port.LastError(), plat::ErrTimeout);
    EXPECT_GE(whole, 290);
    EXPECT_LT(whole, 300 + scaledMs(2000, 1e9)); // bytes go on coming: a restarted limit never ends

    // With the inter-packet limit every byte restarts the limit, so the read outlasts it.
    port.InterPacketTimeout = true;
    t0 = Clock::now();
    secondRead.release();
    port.RecvTerminated(150, "*");
    EXPECT_GE(msSince(t0), 650);
    stop.release();
    device.join();
}

TEST_F(BlockSerialPty, ModemLinesOnAPseudoTerminalAreNoFailure)
{
    port.SetDTR(false);
    EXPECT_EQ(port.LastError(), 0) << port.LastErrorDesc();
    port.SetDTR(true);
    port.SetRTS(false);
    port.SetRTS(true);
    EXPECT_EQ(port.LastError(), 0) << port.LastErrorDesc();
}

TEST_F(BlockSerialPty, HangUpOfTheDeviceIsAnErrorNotATimeout)
{
    pty.closeMaster();
    auto t0 = Clock::now();
    port.RecvByte(60000);
    EXPECT_EQ(port.LastError(), EIO);
    EXPECT_LT(msSince(t0), scaledMs(5000, 30000));
}

TEST_F(BlockSerialPty, AbortEndsAWaitAtOnceAndEveryLaterOne)
{
    auto t0 = Clock::now();
    testenv::BlockingCall<int> read([&] { return static_cast<int>(port.RecvByte(60000)); });
    ASSERT_TRUE(read.waitUntilWaiting());
    port.Abort();
    read.get();
    EXPECT_EQ(port.LastError(), ECANCELED);
    EXPECT_LT(msSince(t0), scaledMs(5000, 30000));

    pty.write("x");
    EXPECT_FALSE(port.CanRead(1000));
    EXPECT_EQ(port.LastError(), ECANCELED);
}
