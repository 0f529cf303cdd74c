// What each broken peer does to a download: it answers False, reports in order, leaves the target
// as it was and no temporary file behind, and ends in bounded time.

#include "NuNetWorld.h"

#include "TimeFactor.h"

#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace nutest;

// A listener on 127.0.0.1 whose accept queue is full: a further connect is never answered.
class FullListener {
public:
    FullListener()
    {
        FListen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(FListen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(FListen, 0);
        socklen_t len = sizeof a;
        getsockname(FListen, reinterpret_cast<sockaddr*>(&a), &len);
        FPort = ntohs(a.sin_port);
        // Park connections until one stays unanswered: the queue is then full.
        for (int i = 0; i < 8; ++i) {
            const int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            FParked.push_back(s);
            connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
            pollfd p { s, POLLOUT, 0 };
            if (poll(&p, 1, 200) == 0) {
                FFull = true;
                break;
            }
        }
    }
    ~FullListener()
    {
        for (const int s : FParked)
            close(s);
        close(FListen);
    }
    bool full() const { return FFull; }
    int port() const { return FPort; }

private:
    int FListen = -1;
    int FPort = 0;
    bool FFull = false;
    std::vector<int> FParked;
};

struct Fault {
    const char* name;
    Transport transport;
    // Sets the component up and answers the URL to fetch (the file "f.bin" is served).
    std::function<std::string(RecordingUpdate&, const NetPeers&)> arrange;
    std::vector<int> ids; // after 915
    int firstError; // error code of the report after 915 (-1: not checked)
    TNuLengthFault length = TNuLengthFault::None; // what the transfer says of a wrong length (908)
    const char* told = ""; // in the text of the report after 915, when given
};

std::string httpPath(const NetPeers& p, const std::string& path)
{
    return p.http->base("http") + path;
}

std::vector<Fault> FaultTable()
{
    return {
        { "server_down", Transport::Http,
            [](RecordingUpdate&, const NetPeers&) {
                return "http://127.0.0.1:" + std::to_string(closedPort()) + "/files/f.bin";
            },
            { 976, 917 }, 12029 },
        { "not_found", Transport::Http,
            [](RecordingUpdate&, const NetPeers& p) { return httpPath(p, "/files/missing.bin"); }, { 916 },
            404 },
        { "never_answers", Transport::Http,
            [](RecordingUpdate& u, const NetPeers& p) {
                u.ReceiveTimeOut = 300;
                return httpPath(p, "/never/f.bin");
            },
            { 976, 917 }, 12002 },
        { "silence_in_body", Transport::Http,
            [](RecordingUpdate& u, const NetPeers& p) {
                u.ReceiveTimeOut = 300;
                return httpPath(p, "/silent-body/f.bin");
            },
            { 976 }, 12002 },
        // A byte every 1.5 s within a 2 s receive time-out is a stall, however steadily it comes.
        { "trickling_body", Transport::Http,
            [](RecordingUpdate& u, const NetPeers& p) {
                u.ReceiveTimeOut = 2000;
                return httpPath(p, "/trickle-body/f.bin");
            },
            { 976 }, 12002 },
        { "body_cut_short", Transport::Http,
            [](RecordingUpdate&, const NetPeers& p) { return httpPath(p, "/cut/f.bin"); }, { 908 }, 10,
            TNuLengthFault::CutShort },
        { "content_length_too_high", Transport::Http,
            [](RecordingUpdate&, const NetPeers& p) { return httpPath(p, "/clhigh/f.bin"); }, { 908 }, 10,
            TNuLengthFault::CutShort },
        { "content_length_too_low", Transport::Http,
            [](RecordingUpdate&, const NetPeers& p) { return httpPath(p, "/cllow/s.bin"); }, { 908 }, 10,
            TNuLengthFault::TooLarge },
        // No length was announced: the cut is told as the connection's end, not as a size that differs.
        { "https_without_length_cut_without_close_notify", Transport::Https,
            [](RecordingUpdate&, const NetPeers& p) { return p.https->base("https") + "/nolen-cut/f.bin"; },
            { 976 }, 12030, TNuLengthFault::CutShort,
            "The connection ended before the whole file came (the server announced no length)" },
        { "endless_headers", Transport::Http,
            [](RecordingUpdate&, const NetPeers& p) { return httpPath(p, "/endless-headers/f.bin"); },
            { 976, 917 }, 12152 },
        { "redirect_loop", Transport::Http,
            [](RecordingUpdate&, const NetPeers& p) { return httpPath(p, "/loop/0"); }, { 976 }, 12156,
            TNuLengthFault::None, "redirected the request too many times (a redirect loop)" },
        { "https_redirect_loop", Transport::Https,
            [](RecordingUpdate&, const NetPeers& p) { return p.https->base("https") + "/loop/0"; }, { 976 },
            12156, TNuLengthFault::None, "redirected the request too many times (a redirect loop)" },
        { "connection_reset", Transport::Http,
            [](RecordingUpdate&, const NetPeers& p) { return httpPath(p, "/reset/f.bin"); }, { 976 }, 12031,
            TNuLengthFault::None, "The connection with the server was reset" },
        { "https_to_http", Transport::Https,
            [](RecordingUpdate&, const NetPeers& p) {
                return p.https->base("https") + "/to/" + p.http->base("http") + "/files/f.bin";
            },
            { 976 }, 12156 },
        // The transfer library skips a vertical tab or form feed before the address: so does the check.
        { "https_to_http_after_vertical_tab", Transport::Https,
            [](RecordingUpdate&, const NetPeers& p) {
                return p.https->base("https") + "/moved/302/vt/" + p.http->base("http") + "/files/f.bin";
            },
            { 976 }, 12156 },
        { "https_to_http_after_form_feed", Transport::Https,
            [](RecordingUpdate&, const NetPeers& p) {
                return p.https->base("https") + "/moved/308/ff/" + p.http->base("http") + "/files/f.bin";
            },
            { 976 }, 12156 },
        { "ftp_file_missing", Transport::FtpPassive,
            [](RecordingUpdate&, const NetPeers&) { return std::string("ftp://127.0.0.1/missing.bin"); },
            { 925, 946, 976, 917 }, 18 },
        { "ftp_folder_change_fails", Transport::FtpPassive,
            [](RecordingUpdate& u, const NetPeers&) {
                u.FTPDirectory = "no-such-folder";
                return std::string("ftp://127.0.0.1/f.bin");
            },
            { 974, 975 }, 0 },
        { "ftp_transfer_cut_short", Transport::FtpPassive,
            [](RecordingUpdate&, const NetPeers&) { return std::string("ftp://127.0.0.1/cut-f.bin"); },
            { 908 }, 10, TNuLengthFault::CutShort },
    };
}

class Faults : public NetTest, public ::testing::WithParamInterface<Fault> { };

TEST_P(Faults, FalseReportsInOrderTargetKeptNothingLeft)
{
    const Fault& fault = GetParam();
    peers().put("f.bin", pattern(20000));
    peers().put("cut-f.bin", pattern(20000));
    peers().put("s.bin", pattern(2000)); // arrives in one read with its head
    ASSERT_TRUE(connect(fault.transport));
    const std::string url = fault.arrange(update(), peers());
    if (fault.transport == Transport::Http || fault.transport == Transport::Https) {
        ASSERT_EQ(update().StartConnection(), 0); // the time-outs set above
    }
    const std::string name = update().URLtoFile(url);
    testenv::writeFile(target(name), "old content");
    update().ClearReports();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(fetch(url));
    const auto took = std::chrono::steady_clock::now() - start;
    std::vector<int> expected { 915 };
    expected.insert(expected.end(), fault.ids.begin(), fault.ids.end());
    EXPECT_EQ(update().Ids(), expected);
    if (fault.firstError >= 0 && update().reports.size() > 1) {
        EXPECT_EQ(update().reports[1].error, fault.firstError);
    }
    // Each failure is named as it was, never as a missing file.
    if (*fault.told && update().reports.size() > 1) {
        EXPECT_NE(update().reports[1].text.find(fault.told), std::string::npos) << update().reports[1].text;
    }
    EXPECT_EQ(update().LengthFault(), fault.length);
    EXPECT_TRUE(testenv::readFile(target(name)) == "old content");
    EXPECT_EQ(world.workListing(), std::vector<std::string>({ name }));
    EXPECT_LT(took, std::chrono::seconds(20) * testenv::timeFactor());
    // Without a status handler and not silent, a transport error is also shown in a box.
    const bool transportError = std::find(expected.begin(), expected.end(), 976) != expected.end();
    EXPECT_EQ(dialogs->errors.size(), transportError ? 1u : 0u);
}

std::string FaultName(const ::testing::TestParamInfo<Fault>& fault)
{
    return fault.param.name;
}

INSTANTIATE_TEST_SUITE_P(Table, Faults, ::testing::ValuesIn(FaultTable()), FaultName);

using ConnectTimeout = NetTest;

TEST_F(ConnectTimeout, AFullAcceptQueueTimesOutAfterTimeOut)
{
    FullListener listener;
    if (!listener.full())
        GTEST_SKIP() << "the kernel kept accepting connections";
    update().TimeOut = 300;
    ASSERT_TRUE(connect(Transport::Http));
    update().ClearReports();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(fetch("http://127.0.0.1:" + std::to_string(listener.port()) + "/files/f.bin"));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(update().Ids(), std::vector<int>({ 915, 976, 917 }));
    EXPECT_EQ(update().reports[1].error, 12002);
    EXPECT_GE(took, std::chrono::milliseconds(250));
    EXPECT_LT(took, std::chrono::seconds(20) * testenv::timeFactor());
}

using ErrorBox = NetTest;

TEST_F(ErrorBox, OnlyWithoutAStatusHandlerAndNotSilent)
{
    ASSERT_TRUE(connect(Transport::Http));
    const std::string url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/files/f.bin";
    update().UpdateUpdate = nuuSilent;
    EXPECT_FALSE(fetch(url));
    EXPECT_TRUE(dialogs->errors.empty());
    update().UpdateUpdate = nuuPromptOnce;
    std::vector<std::string> texts;
    update().OnStatus = [&](plat::TObject*, const std::string& text, int, int) { texts.push_back(text); };
    EXPECT_FALSE(fetch(url));
    EXPECT_TRUE(dialogs->errors.empty());
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                  "System error : A connection with the server could not be established"),
        texts.end());
    update().OnStatus = nullptr;
    EXPECT_FALSE(fetch(url));
    EXPECT_EQ(dialogs->errors,
        std::vector<std::string>({ "A connection with the server could not be established" }));
}

} // namespace

namespace {

using Stalls = NetTest;

// A server that stops sending mid-file: a cancel (the wizard's button hands it over through
// OnProgressCancel) ends the transfer at once, long before the receive time-out's minute, with no
// partial file and the cancel reported.
TEST_F(Stalls, ACancelEndsAStalledTransferAtOnce)
{
    peers().put("f.bin", pattern(20000));
    ASSERT_TRUE(connect(Transport::Http)); // the receive time-out stays at its minute
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> firstAsk, cancelled;
    update().OnProgressCancel = [&](plat::TObject*, bool& cancel) {
        const Clock::time_point now = Clock::now();
        if (!firstAsk)
            firstAsk = now;
        // Pressed well after the server went quiet.
        cancel = now - *firstAsk > std::chrono::milliseconds(300);
        if (cancel && !cancelled)
            cancelled = now;
    };
    const int passesBefore = dialogs->passes;
    EXPECT_FALSE(fetch(peers().http->base("http") + "/silent-body/f.bin"));
    const Clock::time_point ended = Clock::now();
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_LT(ended - *cancelled, std::chrono::seconds(10) * testenv::timeFactor()); // a hang guard
    EXPECT_TRUE(update().FCancelled);
    EXPECT_EQ(update().Ids().back(), 964);
    EXPECT_TRUE(world.workListing().empty()) << "no partial file";
    // The window was served while the server said nothing.
    EXPECT_GT(dialogs->passes - passesBefore, 10);
}

// Without an announced length an HTTPS body ends with the connection: it is whole when the server
// said so (TLS close_notify) first, and cut otherwise (the fault table's row).
TEST_F(Stalls, AnHttpsBodyWithoutLengthCountsWhenTheServerSaysItEnded)
{
    const std::string data = pattern(300000, 7);
    peers().put("whole.bin", data);
    ASSERT_TRUE(connect(Transport::Https));
    EXPECT_TRUE(fetch(peers().https->base("https") + "/nolen-whole/whole.bin"));
    EXPECT_TRUE(testenv::readFile(target("whole.bin")) == data);
    EXPECT_EQ(world.workListing(), std::vector<std::string>({ "whole.bin" }));
}

// A server that takes the connection and never answers: the control-file request ends at the
// component's receive time-out (from the connect to the first byte), the check fails with its status,
// and the message loop keeps running meanwhile.
TEST_F(Stalls, ASilentServerFailsTheCheckWithinItsTimeOutWhileTheLoopRuns)
{
    struct Case {
        const char* name;
        std::string path;
    };
    const std::vector<Case> cases = {
        { "no answer at all", "/never/update.ini" },
        { "silent after the first bytes", "/silent-body/update.ini" },
    };
    peers().put("update.ini", "[update]\nunconditional=1\n" + std::string(20000, ';'));
    ASSERT_TRUE(connect(Transport::Http));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        update().URL = peers().http->base("http") + c.path;
        update().TimeOut = 2000;
        update().ReceiveTimeOut = 700;
        update().ClearReports();
        const int passesBefore = dialogs->passes;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(update().NewVersionAvailable(false));
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_GE(took, std::chrono::milliseconds(600));
        // A hang guard, far short of the minute a request left to the default time-outs would take.
        EXPECT_LT(took, std::chrono::milliseconds(700) + std::chrono::seconds(10) * testenv::timeFactor());
        const std::vector<int> ids = update().Ids();
        EXPECT_NE(std::find(ids.begin(), ids.end(), 925), ids.end());
        EXPECT_GT(dialogs->passes - passesBefore, 20);
        EXPECT_TRUE(world.workListing().empty());
    }
}

// A server that keeps the request alive with a byte every 1.5 s: the component's time-out bounds the
// control file's whole request (connect, head and body), whichever of the two time-outs is set.
TEST_F(Stalls, ATrickleFailsTheCheckAtItsTimeOut)
{
    struct Case {
        const char* name;
        std::string path;
        int timeOut;
        int receiveTimeOut;
    };
    const std::vector<Case> cases = {
        { "the answer trickles, connect time-out", "/trickle/update.ini", 2000, 0 },
        { "the answer trickles, receive time-out", "/trickle/update.ini", 0, 2000 },
        { "the answer trickles, both", "/trickle/update.ini", 2000, 2000 },
        { "the body trickles, connect time-out", "/trickle-body/update.ini", 2000, 0 },
        { "the body trickles, receive time-out", "/trickle-body/update.ini", 0, 2000 },
    };
    peers().put("update.ini", "[update]\nunconditional=1\n" + std::string(200, ';'));
    ASSERT_TRUE(connect(Transport::Http));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        update().URL = peers().http->base("http") + c.path;
        update().TimeOut = c.timeOut;
        update().ReceiveTimeOut = c.receiveTimeOut;
        update().ClearReports();
        const int passesBefore = dialogs->passes;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(update().NewVersionAvailable(false));
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_GE(took, std::chrono::milliseconds(1900));
        // A hang guard, far short of the minute the trickle would keep the request alive.
        EXPECT_LT(took, std::chrono::seconds(2) + std::chrono::seconds(10) * testenv::timeFactor());
        const std::vector<int> ids = update().Ids();
        EXPECT_NE(std::find(ids.begin(), ids.end(), 925), ids.end());
        EXPECT_GT(dialogs->passes - passesBefore, 20);
        EXPECT_TRUE(world.workListing().empty());
    }
}

} // namespace
