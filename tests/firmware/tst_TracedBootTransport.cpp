/*
 * Sends and receives through a tracing wrapper around a scripted transport, then compares the
 * wrapper's return values, the bytes that reached the inner transport and the captured log lines.
 * Replies are queued up front and taken from the front of the queue, so the receive calls must
 * follow the order of the replies. The capture is opened first, and the channel it is given
 * decides whether the boot lines show up.
 */
#include "firmware/TracedBootTransport.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// A line that keeps what was sent and hands out queued replies.
class ScriptedLine : public TBootTransport {
public:
    std::string sent;
    std::deque<std::string> replies;

    void SendByte(uint8_t data) override { sent += static_cast<char>(data); }
    void SendString(const std::string& data) override { sent += data; }
    bool CanRead(int) override { return !replies.empty(); }
    int RecvByte(int) override
    {
        if (replies.empty())
            return -1;
        // The unsigned cast keeps a byte such as 0xFF at 255, so it cannot be mistaken for the -1
        // that means no reply.
        const auto byte = static_cast<unsigned char>(replies.front()[0]);
        replies.front().erase(0, 1);
        // A used-up reply leaves the queue at once, because CanRead and LastError judge only by
        // whether the queue is empty.
        if (replies.front().empty())
            replies.pop_front();
        return byte;
    }
    std::string RecvPacket(int) override { return next(); }
    std::string RecvTerminated(int, char) override { return next(); }
    int LastError() const override { return replies.empty() ? 110 : 0; }
    std::string LastErrorDesc() const override { return replies.empty() ? "Connection timed out" : ""; }

private:
    std::string next()
    {
        if (replies.empty())
            return {};
        std::string r = replies.front();
        replies.pop_front();
        return r;
    }
};

constexpr unsigned kBoot = static_cast<unsigned>(plat::TTraceChannel::Boot);

} // namespace

TEST(TracedBootTransport, ExchangeAppearsInTheBootTraceAndPassesThroughUnchanged)
{
    testenv::LogCapture log(kBoot);
    ScriptedLine line;
    line.replies = { "?", "xyz&128,F800*", "@" };
    TTracedBootTransport traced(line);
    traced.SendByte('i');
    EXPECT_EQ(traced.RecvByte(100), '?');
    EXPECT_EQ(traced.RecvTerminated(100, '*'), "xyz&128,F800*");
    // The length 2 is given because the text holds a zero byte; built from the literal alone, the
    // string would end after the first byte.
    traced.SendString(std::string("\x01\x00", 2));
    EXPECT_EQ(traced.RecvPacket(100), "@");
    EXPECT_EQ(traced.RecvPacket(100), "") << "a time-out writes no line";
    EXPECT_EQ(traced.RecvByte(100), -1);
    EXPECT_EQ(traced.LastError(), 110);
    EXPECT_EQ(line.sent, std::string("i\x01\x00", 3));
    EXPECT_EQ(log.lines(),
        (std::vector<std::string> { "boot sent 1 bytes: 69 |i|", "boot received 1 bytes: 3f |?|",
            "boot received line 13 bytes: 78 79 7a 26 31 32 38 2c 46 38 30 30 2a |xyz&128,F800*|",
            "boot sent 2 bytes: 01 00 |..|", "boot received 1 bytes: 40 |@|" }));
}

TEST(TracedBootTransport, SilentWhenTheBootChannelIsOff)
{
    testenv::LogCapture log(static_cast<unsigned>(plat::TTraceChannel::Udp));
    ScriptedLine line;
    line.replies = { "?" };
    TTracedBootTransport traced(line);
    traced.SendByte('i');
    EXPECT_EQ(traced.RecvByte(100), '?');
    EXPECT_TRUE(log.lines().empty());
}
