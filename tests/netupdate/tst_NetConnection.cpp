// The connection steps over the network transport: dial-up state, root handle, its closing during
// a transfer, the check over HTTP, and the update-information post.

#include "NuNetWorld.h"

#include "NetNamespace.h"
#include "platform/net/DialUp.h"

namespace {

using namespace nutest;

// Dial-up calls as a test wants them.
class FakeDialUp : public plat::TDialUp {
public:
    int GetConnectedState(uint32_t& Flags) override
    {
        // The flags are the same in both states; the return value alone tells whether there is a
        // connection.
        Flags = 1;
        return connected ? 1 : 0;
    }
    int Autodial(uint32_t Flags) override
    {
        // Attempts are recorded whether they work or not, so a test can check how often and with
        // which flags dialling was tried.
        dialFlags.push_back(Flags);
        if (dialWorks)
            connected = true;
        return dialWorks ? 1 : 0;
    }
    int AutodialHangup() override
    {
        ++hangups;
        connected = false;
        return 1;
    }
    // The fake starts unconnected and unable to dial; a test turns on what it needs through the
    // pointer from installDialUp().
    bool connected = false;
    bool dialWorks = false;
    std::vector<uint32_t> dialFlags;
    int hangups = 0;
};

class Connection : public NetTest {
protected:
    void TearDown() override
    {
        // The fake goes before the base class cleans up, so it does not stay installed for the
        // next test.
        plat::SetDialUp(nullptr);
        NetTest::TearDown();
    }
    std::shared_ptr<FakeDialUp> installDialUp()
    {
        // The test shares ownership with the platform, so it can change the fake's answers and
        // read its counters while it is in use.
        auto fake = std::make_shared<FakeDialUp>();
        plat::SetDialUp(fake);
        return fake;
    }
};

// No fake is installed here, so this is the path without any dial-up support. StartConnection
// answers 0 for success.
TEST_F(Connection, WithoutDialUpLibraryTheMachineCountsAsConnected)
{
    update().UpdateType = httpUpdate;
    EXPECT_TRUE(update().Connected());
    EXPECT_EQ(update().StartConnection(), 0);
    EXPECT_EQ(update().Ids(), std::vector<int>({ 918, 921 }));
    update().ClearReports();
    update().StopConnection();
    EXPECT_EQ(update().Ids(), std::vector<int>({ 949, 949 })) << "root handle closed, then the end";
    EXPECT_EQ(update().FHint, nullptr);
}

TEST_F(Connection, NoneAndNoConnectFetchNothing)
{
    // The update is unconditional, so a fetched control file would give true. A false answer below
    // therefore comes from the connection step, not from comparing versions.
    peers().put("update.ini", "[update]\nunconditional=1\n[files]\ncount=1\n[file1]\nurl=a.bin\n");
    const auto fake = installDialUp();
    update().UpdateType = httpUpdate;
    // The host is given by name. This URL is not taken as an address on this machine, unlike the
    // one from base() used at the end, so the dial-up state decides.
    update().URL = "http://localhost:" + std::to_string(peers().http->port()) + "/files/update.ini";
    // The peer's log keeps growing, so the test compares counts to show that no request was sent.
    const size_t before = peers().http->requests().size();

    update().UpdateConnect = nucNone;
    EXPECT_FALSE(update().NewVersionAvailable(false));
    EXPECT_EQ(update().Ids(), std::vector<int>({ 918, 949 }));

    update().ClearReports();
    update().UpdateConnect = nucNoConnect;
    EXPECT_EQ(update().StartConnection(), 1);
    EXPECT_EQ(update().Ids(), std::vector<int>({ 918 }));
    EXPECT_EQ(peers().http->requests().size(), before);

    // An address on this machine counts as connected whatever the system says.
    update().URL = peers().http->base("http") + "/files/update.ini";
    // UpdateConnect is still nucNoConnect and the fake still says unconnected; the changed URL
    // alone makes the check go through, with one request.
    EXPECT_TRUE(update().NewVersionAvailable(false));
    EXPECT_EQ(peers().http->requests().size(), before + 1);
}

TEST_F(Connection, DiallingFailsOrSucceedsAndHangsUp)
{
    const auto fake = installDialUp();
    update().UpdateType = httpUpdate;
    update().URL = "http://updates.example/update.ini";
    update().UpdateConnect = nucConnectPrompt;
    // Dialling is tried once and fails: 919 announces the attempt with a prompt, 953 ends it, and
    // the answer is 3.
    EXPECT_EQ(update().StartConnection(), 3);
    EXPECT_EQ(update().Ids(), std::vector<int>({ 918, 919, 953 }));
    EXPECT_EQ(fake->dialFlags, std::vector<uint32_t>({ 1 }));

    update().ClearReports();
    fake->dialWorks = true;
    // The silent mode reports 920 where the prompting one reported 919.
    update().UpdateConnect = nucConnectSilentHangup;
    EXPECT_EQ(update().StartConnection(), 0);
    EXPECT_TRUE(update().FDialed);
    update().StopConnection();
    // The list covers both calls: the first three ids come from StartConnection, the last three
    // from StopConnection, with 955 for hanging up between the two 949.
    EXPECT_EQ(update().Ids(), std::vector<int>({ 918, 920, 921, 949, 955, 949 }));
    EXPECT_EQ(fake->hangups, 1);
}

TEST_F(Connection, TheCheckRunsOverHttp)
{
    peers().put("update.ini", "[update]\nunconditional=1\n[files]\ncount=1\n[file1]\nurl=a.bin\n");
    update().UpdateType = httpUpdate;
    update().URL = peers().http->base("http") + "/files/update.ini";
    EXPECT_TRUE(update().NewVersionAvailable(false)) << ::testing::PrintToString(update().Ids());
    EXPECT_TRUE(world.workListing().empty()) << "the control file goes with StopConnection";
    EXPECT_EQ(update().Ids().back(), 949);
}

TEST_F(Connection, FtpWithoutHostClosesTheRootHandleBeforeTheException)
{
    update().UpdateType = ftpUpdate;
    // The empty host makes the check fail after the root handle has been opened.
    update().Host.clear();
    EXPECT_THROW(update().NewVersionAvailable(false), plat::Exception);
    EXPECT_EQ(update().FHint, nullptr);
    // The flag has to be reset on the way out with the exception as well, or the component would
    // go on looking busy.
    EXPECT_FALSE(update().FInProgress);
}

TEST_F(Connection, StopConnectionFromAProgressHandlerEndsTheTransferCleanly)
{
    // 1 MiB, so the second progress call comes long before the end of the file.
    peers().put("long.bin", pattern(1 << 20));
    for (const Transport transport : { Transport::Http, Transport::FtpPassive }) {
        SCOPED_TRACE(static_cast<int>(transport));
        ASSERT_TRUE(connect(transport));
        testenv::writeFile(target("long.bin"), "old");
        int calls = 0;
        update().OnFileProgress = [&](plat::TObject*, const std::string&, int64_t, int64_t) {
            // The handler closes the connection that the running transfer is using. The transfer
            // has to notice this when the handler returns and must not touch the closed handles.
            if (++calls == 2)
                update().StopConnection();
        };
        EXPECT_FALSE(fetch(urlOf(transport, "long.bin")));
        // No third call: the transfer ends right after the handler that closed the connection.
        EXPECT_EQ(calls, 2);
        EXPECT_TRUE(testenv::readFile(target("long.bin")) == "old");
        EXPECT_EQ(world.workListing(), std::vector<std::string>({ "long.bin" }));
        EXPECT_EQ(update().FHint, nullptr);
        EXPECT_TRUE(update().FCancelled) << "a closed connection ends the transfer as a cancel does";
        // Reset by hand so that the second transport has to set the flag itself.
        update().FCancelled = false;
    }
}

TEST_F(Connection, TheComponentFreedDuringATransferLeavesNothing)
{
    peers().put("long.bin", pattern(1 << 20));
    // Created with plain new because the progress handler deletes it; nothing else owns it.
    auto* doomed = new RecordingUpdate(nullptr);
    doomed->UseWinTempDir = false;
    doomed->TempDirectory = world.workDir();
    doomed->UpdateType = httpUpdate;
    ASSERT_EQ(doomed->StartConnection(), 0);
    // The object is gone while its own URLGetFile is still on the stack. After this the transfer
    // may no longer use any member, yet it still has to remove its temporary file and answer
    // false.
    doomed->OnFileProgress = [&](plat::TObject*, const std::string&, int64_t, int64_t) { delete doomed; };
    EXPECT_FALSE(doomed->URLGetFile(
        doomed->FHintConnect, urlOf(Transport::Http, "long.bin"), world.workDir() + "/", false));
    // From here on the test uses the world alone, since the pointer no longer leads to an object.
    EXPECT_TRUE(world.workListing().empty());
}

TEST(UpdatePost, GoesToPort80WithBodyAndContentTypeAndKeepsTheAnswer)
{
    TESSALY_REQUIRE_PRIVATE_NETWORK();
    NoProxyEnvironment noProxy;
    testenv::TempDir root;
    // The post is given a server and no port, so the peer has to listen on port 80. This is why
    // the test needs a private network.
    Peer server("http", { "--root", root.path(), "--port", "80" });
    ASSERT_TRUE(server.started());
    UpdateWorld world;
    TPostUpdateInfo& info = world.update().PostUpdateInfo();
    info.Server = "127.0.0.1";
    info.Action = "/stats/post";
    info.Data = "app=tessaly&version=1.2";
    world.update().DoPostUpdateInfo();
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/stats/post");
    EXPECT_EQ(requests[0].body, info.Data);
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/x-www-form-urlencoded");
    // The peer answers with "thanks:" and the body it received, so the result proves both
    // directions.
    EXPECT_EQ(info.PostResult(), "thanks:" + info.Data);
    // A successful post leaves no status report.
    EXPECT_TRUE(world.update().reports.empty());
}

TEST(UpdatePost, NothingListeningIsReported)
{
    TESSALY_REQUIRE_PRIVATE_NETWORK();
    NoProxyEnvironment noProxy;
    // No peer is started, so nothing answers at the address. The failure comes back as report 976
    // and an empty result, without an exception.
    UpdateWorld world;
    TPostUpdateInfo& info = world.update().PostUpdateInfo();
    info.Server = "127.0.0.1";
    info.Action = "/stats/post";
    info.Data = "a=1";
    world.update().DoPostUpdateInfo();
    EXPECT_EQ(world.update().Ids(), std::vector<int>({ 976 }));
    EXPECT_TRUE(info.PostResult().empty());
}

} // namespace
