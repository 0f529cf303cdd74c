// The transfer library is loaded while a session exists and unloaded when the last one goes, except
// when a transfer was given up while its name look-up may still run on the library's own thread.
#include "platform/net/CurlApi.h"
#include "platform/net/InetErrors.h"
#include "platform/net/InternetRequest.h"
#include "platform/net/InternetSession.h"

#include "ChildRun.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

constexpr const char* kChild = "TESSALY_TRANSFER_LIBRARY_CHILD";

// Looks through the process's own memory map, where a loaded shared object shows up with its path,
// so the answer needs no call into the library itself.
bool TransferLibraryMapped()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libcurl.so") != std::string::npos)
            return true;
    return false;
}

// A loopback listener (port 0: the system picks); Backlog 0 with one connection left waiting fills
// its queue, so that a further connect stays unanswered.
class TLoopbackListener {
public:
    explicit TLoopbackListener(int Backlog = 8)
    {
        FSocket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(FSocket, Backlog);
        // Port 0 let the system choose at bind, so the port it gave is read back and turned into
        // host byte order.
        socklen_t size = sizeof address;
        getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &size);
        FPort = ntohs(address.sin_port);
    }
    ~TLoopbackListener()
    {
        // The answering thread uses FSocket, so it is joined before the socket is closed. The join
        // lasts until the thread's accept has returned, so after AnswerOnce a client has to
        // connect.
        if (FServer.joinable())
            FServer.join();
        close(FSocket);
    }
    int Port() const { return FPort; }
    // Answers one request with a short body, on a thread of its own.
    void AnswerOnce()
    {
        // One call for each listener: assigning to FServer while it is still joinable would end
        // the program.
        FServer = std::thread([this] {
            const int client = accept(FSocket, nullptr, nullptr);
            char request[4096];
            std::string head;
            // The request head may come in pieces, so they are gathered until the blank line that
            // ends it; a closed or failed connection ends the loop too.
            while (head.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = read(client, request, sizeof request);
                if (n <= 0)
                    break;
                head.append(request, static_cast<size_t>(n));
            }
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            [[maybe_unused]] const ssize_t sent = write(client, answer.data(), answer.size());
            close(client);
        });
    }

private:
    int FSocket = -1;
    int FPort = 0;
    std::thread FServer;
};

// A port that refuses: bound once by the system, then closed.
int ClosedPort()
{
    TLoopbackListener listener;
    return listener.Port();
}

plat::TRequestSetup Get(int Port)
{
    plat::TRequestSetup setup;
    setup.Url = "http://127.0.0.1:" + std::to_string(Port) + "/control.ini";
    return setup;
}

plat::TInternetOptions Options()
{
    plat::TInternetOptions options;
    options.Agent = "test";
    options.ConnectTimeoutMs = 5000;
    options.ReceiveTimeoutMs = 5000;
    return options;
}

} // namespace

// How a transfer ended, in the four values that LookUpMayStillRun judges, and the answer it has to
// give. In the rows a connectTime of 0 stands for a transfer that got no connection.
struct TLookUpCase {
    const char* name;
    bool endedByLibrary;
    CURLcode result;
    curl_off_t connectTime;
    long redirects;
    bool mayRun;
};

class LookUpLeftBehind : public testing::TestWithParam<TLookUpCase> { };

TEST_P(LookUpLeftBehind, OnlyWhenTheTransferMayHaveEndedBeforeTheAnswer)
{
    const TLookUpCase& c = GetParam();
    EXPECT_EQ(plat::LookUpMayStillRun(c.endedByLibrary, c.result, c.connectTime, c.redirects), c.mayRun);
}

// A refusal or an unknown name shows that the look-up was over, so a time of 0 gives false there,
// while giving up or timing out at 0 gives true. For a transfer cut short, a connect time settles
// it only without redirects: 1200 with 0 redirects gives false, 1200 with 1 gives true, as the
// time may come from an earlier hop.
INSTANTIATE_TEST_SUITE_P(Ends, LookUpLeftBehind,
    testing::Values(TLookUpCase { "GivenUpConnected", false, CURLE_OK, 1200, 0, false },
        TLookUpCase { "GivenUpBeforeConnecting", false, CURLE_OK, 0, 0, true },
        TLookUpCase { "GivenUpAfterARedirect", false, CURLE_OK, 1200, 1, true },
        TLookUpCase { "CompletedAfterRedirects", true, CURLE_OK, 2400, 2, false },
        TLookUpCase { "Refused", true, CURLE_COULDNT_CONNECT, 0, 0, false },
        TLookUpCase { "NameUnknown", true, CURLE_COULDNT_RESOLVE_HOST, 0, 0, false },
        TLookUpCase { "ProxyNameUnknown", true, CURLE_COULDNT_RESOLVE_PROXY, 0, 1, false },
        TLookUpCase { "TimedOutUnconnected", true, CURLE_OPERATION_TIMEDOUT, 0, 0, true },
        TLookUpCase { "TimedOutConnected", true, CURLE_OPERATION_TIMEDOUT, 1200, 0, false },
        TLookUpCase { "TlsFailedAfterARedirect", true, CURLE_SSL_CONNECT_ERROR, 1200, 1, true }),
    [](const testing::TestParamInfo<TLookUpCase>& row) { return std::string(row.param.name); });

TEST(TransferLibrary, GoesWithTheLastSessionAndComesBackForTheNext)
{
    // Whether the library is mapped is a matter of the whole process, so the checks run in a
    // child; the parent starts it and returns.
    if (!testenv::InChildRun(kChild)) {
        testenv::RunCurrentTestInChild(kChild, {});
        return;
    }
    ASSERT_FALSE(TransferLibraryMapped()) << "nothing has transferred yet";
    {
        TLoopbackListener server;
        server.AnswerOnce();
        auto session = plat::TInternetSession::Open(Options());
        ASSERT_TRUE(session);
        EXPECT_TRUE(TransferLibraryMapped());
        auto request = plat::TInternetRequest::Open(session, Get(server.Port()));
        ASSERT_TRUE(request);
        EXPECT_EQ(request->StatusCode(), 200);
        auto second = plat::TInternetSession::Open(Options());
        // The holders go one at a time, session, request, then second, with a check after each:
        // the library must outlast the first two and go with the third.
        session.reset();
        EXPECT_TRUE(TransferLibraryMapped()) << "a request still holds its session";
        request.reset();
        EXPECT_TRUE(TransferLibraryMapped()) << "another session is open";
        second.reset();
    }
    EXPECT_FALSE(TransferLibraryMapped()) << "the last session went";

    // Loaded again, and working: a refused connection is told as such.
    auto session = plat::TInternetSession::Open(Options());
    ASSERT_TRUE(session);
    EXPECT_TRUE(TransferLibraryMapped());
    EXPECT_FALSE(plat::TInternetRequest::Open(session, Get(ClosedPort())));
    EXPECT_EQ(plat::InternetLastError(), plat::inetCannotConnect);
    session.reset();
    EXPECT_FALSE(TransferLibraryMapped()) << "a refused connection leaves nothing running";
}

TEST(TransferLibrary, StaysWhenATransferWasGivenUpBeforeItConnected)
{
    if (!testenv::InChildRun(kChild)) {
        testenv::RunCurrentTestInChild(kChild, {});
        return;
    }
    // A listener whose queue is full leaves a further connect unanswered.
    TLoopbackListener full(0);
    // The connect succeeds although nobody calls accept, and the connection keeps its place in the
    // queue. It is closed only at the end, so the queue is still full while the request tries.
    const int waiting = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(full.Port()));
    ASSERT_EQ(connect(waiting, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    {
        auto session = plat::TInternetSession::Open(Options());
        ASSERT_TRUE(session);
        plat::TRequestSetup setup = Get(full.Port());
        int waits = 0;
        // True for the first two calls and false for the third, so the request is given up while
        // still connecting, and the error is a cancellation and not a time-out.
        setup.KeepWaiting = [&waits] { return ++waits < 3; };
        EXPECT_FALSE(plat::TInternetRequest::Open(session, setup));
        EXPECT_EQ(plat::InternetLastError(), plat::inetOperationCancelled);
    }
    // The session ended with the block above, which would otherwise unload the library. Unloading
    // code that a thread may still be running could crash the process.
    EXPECT_TRUE(TransferLibraryMapped()) << "its look-up could still have been running";
    close(waiting);
}
