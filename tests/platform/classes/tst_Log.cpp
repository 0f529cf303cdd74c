#include "platform/classes/Log.h"

#include "LogCapture.h"
#include "QtMessageGuard.h"
#include "TestEnv.h"

#include <QString>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <thread>

using namespace plat;
using testenv::LogCapture;

namespace {

constexpr unsigned bit(TTraceChannel c)
{
    return static_cast<unsigned>(c);
}

} // namespace

TEST(Log, LinesBelowTheLevelAreDropped)
{
    struct Case {
        TLogLevel level;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        { TLogLevel::Debug, { "debug", "info", "warning", "error" } },
        { TLogLevel::Info, { "info", "warning", "error" } },
        { TLogLevel::Warning, { "warning", "error" } },
        { TLogLevel::Error, { "error" } },
    };
    for (const Case& c : cases) {
        LogCapture log(0, c.level);
        LogDebug("debug");
        LogInfo("info");
        LogWarning("warning");
        LogError("error");
        EXPECT_EQ(log.lines(), c.kept) << static_cast<int>(c.level);
        EXPECT_EQ(LogLevel(), c.level);
    }
}

TEST(Log, TheSinkReceivesEachLineWithItsLevel)
{
    LogCapture log;
    LogError("disk full");
    LogWarning("slow reply");
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], std::make_pair(TLogLevel::Error, std::string("disk full")));
    EXPECT_EQ(entries[1], std::make_pair(TLogLevel::Warning, std::string("slow reply")));
}

TEST(Log, WithoutASinkLinesGoToStandardError)
{
    SetLogSink({});
    testing::internal::CaptureStderr();
    LogError("registry damaged");
    LogDebug("not at the default level");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "registry damaged\n");
}

TEST(Log, LinesFromManyThreadsArriveWhole)
{
    LogCapture log;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i)
                LogInfo("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    for (std::thread& t : threads)
        t.join();
    const auto lines = log.lines("thread ");
    EXPECT_EQ(lines.size(), 400u);
}

TEST(Log, TraceChannelsParseFromTheirNames)
{
    struct Case {
        const char* text;
        unsigned mask;
    };
    const Case cases[] = {
        { "", 0 },
        { "udp", bit(TTraceChannel::Udp) },
        { "udp,boot", bit(TTraceChannel::Udp) | bit(TTraceChannel::Boot) },
        { "udp,serial,boot",
            bit(TTraceChannel::Udp) | bit(TTraceChannel::Serial) | bit(TTraceChannel::Boot) },
        { " Serial , UDP ", bit(TTraceChannel::Udp) | bit(TTraceChannel::Serial) },
        { "usb,boot,,x", bit(TTraceChannel::Boot) }, // unknown names and blanks are ignored
        { "udpx,bo", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseTraceChannels(c.text), c.mask) << '"' << c.text << '"';
}

TEST(Log, TheEnvironmentNamesTheChannels)
{
    {
        testenv::ScopedEnv trace("TESSALY_TRACE", "udp,serial,boot");
        EXPECT_EQ(TraceChannelsFromEnvironment(),
            bit(TTraceChannel::Udp) | bit(TTraceChannel::Serial) | bit(TTraceChannel::Boot));
    }
    testenv::ScopedEnv none("TESSALY_TRACE", "");
    EXPECT_EQ(TraceChannelsFromEnvironment(), 0u);
}

TEST(Log, TraceLinesFollowTheirChannelNotTheLevel)
{
    LogCapture log(bit(TTraceChannel::Serial), TLogLevel::Error);
    EXPECT_TRUE(TraceOn(TTraceChannel::Serial));
    EXPECT_FALSE(TraceOn(TTraceChannel::Udp));
    const char bytes[] = { 'A', 'T', '\r', '\0', '\xff' };
    TraceBytes(TTraceChannel::Serial, "to /dev/ttyS0", bytes, sizeof bytes);
    TraceBytes(TTraceChannel::Udp, "to 127.0.0.1:8899", bytes, sizeof bytes);
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first, TLogLevel::Trace);
    EXPECT_EQ(entries[0].second, "serial to /dev/ttyS0 5 bytes: 41 54 0d 00 ff |AT...|");
}

TEST(Log, HexDumpOfEdgeBytes)
{
    EXPECT_EQ(HexDump("", 0), " ||");
    EXPECT_EQ(HexDump(" ~\x1f\x7f", 4), "20 7e 1f 7f | ~..|");
}

TEST(Log, QtMessagesGoToTheLoggerWhileRouted)
{
    LogCapture log(0, TLogLevel::Debug);
    RouteQtMessagesToLog(true);
    RouteQtMessagesToLog(true); // twice is once: off still finds the handler that was there first
    qWarning("font %s not found", "Tahoma");
    qCritical("no screen");
    RouteQtMessagesToLog(false);
    const testenv::ScopedQtMessageAllowance allow(
        "after routing", "the test shows where Qt messages go once routing ends");
    testing::internal::CaptureStderr();
    qWarning("after routing");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.entries(),
        (std::vector<std::pair<TLogLevel, std::string>> {
            { TLogLevel::Warning, "font Tahoma not found" }, { TLogLevel::Error, "no screen" } }));
}

TEST(Log, URLsAreLoggedWithoutTheirUserInformation)
{
    struct Row {
        const char* name;
        std::string text;
        std::string logged;
    } rows[] = {
        { "user and password", "update: http://ann:s3cret@update.example/tessaly.ini: 404",
            "update: http://***@update.example/tessaly.ini: 404" },
        { "user only", "fetching https://ann@update.example/f", "fetching https://***@update.example/f" },
        { "port and query", "ftp://a:b@h.example:21?x=y", "ftp://***@h.example:21?x=y" },
        { "at sign in the password", "https://a:p@ss@h.example/", "https://***@h.example/" },
        { "two URLs", "from http://a:1@x.example/ to https://b:2@y.example/z",
            "from http://***@x.example/ to https://***@y.example/z" },
        { "quoted", "\"http://a:b@h.example\" refused", "\"http://***@h.example\" refused" },
        { "an at sign only in the path", "http://h.example/a@b", "http://h.example/a@b" },
        { "an e-mail address, no URL", "mail ann@h.example", "mail ann@h.example" },
        { "no scheme before the mark", "://a:b@h.example", "://a:b@h.example" },
        { "nothing after the mark", "see http://", "see http://" },
    };
    for (const Row& r : rows) {
        EXPECT_EQ(MaskUrlCredentials(r.text), r.logged) << r.name;
        LogCapture log;
        LogWarning(r.text);
        EXPECT_EQ(log.lines(), std::vector<std::string> { r.logged }) << r.name;
    }
}
