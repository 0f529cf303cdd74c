// Downloads over HTTP, HTTPS and FTP from peers on 127.0.0.1: contents, progress, cancel, the
// message loop during a transfer, logins, the proxy and certificates.

#include "NuNetWorld.h"

#include "platform/classes/Thread.h"
#include "platform/forms/Timer.h"

#include <algorithm>

namespace {

using namespace nutest;

// The parameter interface is added alone because NetTest is already a test fixture; TestWithParam
// would bring in the base class a second time.
class Transfers : public NetTest, public ::testing::WithParamInterface<Transport> { };

TEST_P(Transfers, FilesArriveByteIdenticalWithProgressUpToTheirSize)
{
    ASSERT_TRUE(connect(GetParam()));
    // The sizes lie around the 4096-byte block: a single byte, exactly one block, one byte more,
    // and 5 MiB for a long run.
    for (const size_t size : { size_t(1), size_t(4096), size_t(4097), size_t(5) << 20 }) {
        SCOPED_TRACE(size);
        const std::string name = "f" + std::to_string(size) + ".bin";
        // The size is also the seed of the pattern.
        const std::string data = pattern(size, static_cast<unsigned>(size));
        peers().put(name, data);
        // Emptied before each fetch, as the count and the order below are meant for one file.
        progress.clear();
        ASSERT_TRUE(fetch(urlOf(GetParam(), name)));
        EXPECT_TRUE(testenv::readFile(target(name)) == data);
        // The division rounds up: 1 and 4096 bytes give one call, 4097 give two, and 5 MiB give
        // 1280.
        ASSERT_EQ(progress.size(), (size + 4095) / 4096);
        EXPECT_EQ(progress.back(), std::make_pair(int64_t(size), int64_t(size)));
        // Pairs compare by position first, so this shows that progress never runs backwards.
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    }
    EXPECT_EQ(world.workListing().size(), 4u) << "no temporary file stays";
}

TEST_P(Transfers, AnEmptyFileAnswersFalseAndKeepsTheTarget)
{
    ASSERT_TRUE(connect(GetParam()));
    peers().put("empty.bin", "");
    testenv::writeFile(target("empty.bin"), "old");
    // The file exists on the peer but has no bytes. This counts as a failed download, so the old
    // target must not be replaced by an empty file.
    EXPECT_FALSE(fetch(urlOf(GetParam(), "empty.bin")));
    EXPECT_TRUE(testenv::readFile(target("empty.bin")) == "old");
    EXPECT_EQ(world.workListing(), std::vector<std::string>({ "empty.bin" }));
}

TEST_P(Transfers, ACancelFromTheProgressQuestionEndsIt)
{
    ASSERT_TRUE(connect(GetParam()));
    peers().put("big.bin", pattern(size_t(5) << 20));
    int asked = 0;
    // Yes at the third question, while most of the 1280 blocks are still to come.
    update().OnProgressCancel = [&](plat::TObject*, bool& cancel) { cancel = ++asked == 3; };
    EXPECT_FALSE(fetch(urlOf(GetParam(), "big.bin")));
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(update().FCancelled);
    EXPECT_EQ(update().Ids().back(), 964);
    EXPECT_TRUE(world.workListing().empty());
}

std::string TransportName(const ::testing::TestParamInfo<Transport>& info)
{
    // The enumerator's number is the index, so this order has to follow the order in Transport.
    static const char* const names[] = { "http", "https", "ftp_passive", "ftp_active" };
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Each, Transfers,
    ::testing::Values(Transport::Http, Transport::Https, Transport::FtpPassive, Transport::FtpActive),
    TransportName);

using MessageLoop = NetTest;

TEST_F(MessageLoop, APacedTransferSeesTimerTicks)
{
    ASSERT_TRUE(connect(Transport::Http));
    peers().put("paced.bin", pattern(400 * 1024));
    int ticks = 0;
    plat::TTimer timer(nullptr);
    // A tick can arrive during fetch() only if the transfer lets the message loop run.
    timer.SetInterval(50);
    timer.SetOnTimer([&](plat::TObject*) { ++ticks; });
    timer.SetEnabled(true);
    ASSERT_TRUE(fetch(peers().http->base("http") + "/paced/paced.bin"));
    timer.SetEnabled(false);
    // The exact number depends on the machine's speed, so one tick is enough.
    EXPECT_GE(ticks, 1);
    EXPECT_TRUE(testenv::readFile(target("paced.bin")) == pattern(400 * 1024));
}

TEST_F(MessageLoop, AMessagePostedBeforeTheTransferIsHandledBeforeTheSecondBlock)
{
    ASSERT_TRUE(connect(Transport::Http));
    // 8192 bytes are two blocks and so two progress calls.
    peers().put("two.bin", pattern(8192));
    bool handled = false;
    std::vector<bool> handledAtBlock;
    update().OnFileProgress
        = [&](plat::TObject*, const std::string&, int64_t, int64_t) { handledAtBlock.push_back(handled); };
    // Queued before the fetch and not run yet; it waits for the first time the transfer serves
    // messages. Each progress call then notes whether it has run.
    plat::TThread::Queue([&] { handled = true; });
    ASSERT_TRUE(fetch(urlOf(Transport::Http, "two.bin")));
    ASSERT_EQ(handledAtBlock.size(), 2u);
    EXPECT_TRUE(handledAtBlock[0]);
}

// ---- Logins

using Logins = NetTest;

TEST_F(Logins, NeverAndA401GiveTheStatusWithoutADialog)
{
    ASSERT_TRUE(connect(Transport::Http));
    peers().put("secret.bin", "data");
    update().Authenticate = waNever;
    // Drops the reports made while connecting, so the list below holds those of the download
    // alone.
    update().ClearReports();
    EXPECT_FALSE(fetch(peers().http->base("http") + "/auth/secret.bin"));
    // The 401 ends the download with the status report, whose error field carries the HTTP code.
    EXPECT_EQ(update().Ids(), std::vector<int>({ 915, 916 }));
    EXPECT_EQ(update().reports.back().text, "Http status : 401");
    EXPECT_EQ(update().reports.back().error, 401);
    EXPECT_TRUE(dialogs->captions.empty());
}

TEST_F(Logins, AutoAsksAfterA401AndKeepsTheValues)
{
    ASSERT_TRUE(connect(Transport::Http));
    peers().put("secret.bin", "data");
    update().Authenticate = waAuto;
    // The scripted answer for the next dialog: OK or cancel, then the user and the password.
    dialogs->logins.push_back({ true, kSiteUser, kSitePassword });
    EXPECT_TRUE(fetch(peers().http->base("http") + "/auth/secret.bin"));
    EXPECT_TRUE(testenv::readFile(target("secret.bin")) == "data");
    // The caption names the host and its port, so the user can see who is asking.
    EXPECT_EQ(dialogs->captions,
        std::vector<std::string>({ "Connect to 127.0.0.1:" + std::to_string(peers().http->port()) }));
    // The typed values are written back to the component, so a caller that stores its settings
    // will find them there.
    EXPECT_EQ(update().UserID, kSiteUser);
    EXPECT_EQ(update().Password, kSitePassword);
    // The values stay: the next download sends them at once.
    EXPECT_TRUE(fetch(peers().http->base("http") + "/auth/secret.bin"));
    // Still one dialog after two downloads.
    EXPECT_EQ(dialogs->captions.size(), 1u);
}

TEST_F(Logins, AutoCancelledReports956)
{
    ASSERT_TRUE(connect(Transport::Http));
    peers().put("secret.bin", "data");
    update().Authenticate = waAuto;
    // A cancelled dialog reports 956 in place of the status report that follows a plain 401, and
    // nothing is stored.
    dialogs->logins.push_back({ false, "", "" });
    update().ClearReports();
    EXPECT_FALSE(fetch(peers().http->base("http") + "/auth/secret.bin"));
    EXPECT_EQ(update().Ids(), std::vector<int>({ 915, 956 }));
    EXPECT_TRUE(update().UserID.empty());
}

TEST_F(Logins, AlwaysWithBothValuesSendsTheBasicHeaderAtOnce)
{
    ASSERT_TRUE(connect(Transport::Http));
    peers().put("secret.bin", "data");
    update().Authenticate = waAlways;
    update().UserID = kSiteUser;
    update().Password = kSitePassword;
    // Counted after connecting, so the difference is the download's own requests.
    const size_t before = peers().http->requests().size();
    EXPECT_TRUE(fetch(peers().http->base("http") + "/auth/secret.bin"));
    EXPECT_TRUE(dialogs->captions.empty());
    const auto requests = peers().http->requests();
    ASSERT_EQ(requests.size(), before + 1) << "the first request already passes";
    // The peer compares with Python's own base64 of "upd:s3cr:et".
    EXPECT_EQ(requests.back().headers.at("authorization"), "Basic dXBkOnMzY3I6ZXQ=");
}

TEST_F(Logins, AlwaysWithAnEmptyValueAsksFirst)
{
    ASSERT_TRUE(connect(Transport::Http));
    peers().put("secret.bin", "data");
    update().Authenticate = waAlways;
    // The user is set but the password is not; one empty value is enough to bring up the dialog.
    update().UserID = kSiteUser;
    dialogs->logins.push_back({ true, kSiteUser, kSitePassword });
    const size_t before = peers().http->requests().size();
    EXPECT_TRUE(fetch(peers().http->base("http") + "/auth/secret.bin"));
    EXPECT_EQ(dialogs->captions.size(), 1u);
    // One request in total: the question came first, without a refused attempt before it.
    EXPECT_EQ(peers().http->requests().size(), before + 1);
    EXPECT_EQ(update().Password, kSitePassword);
}

TEST_F(Logins, FtpPassesTheLoginOnlyWhenBothValuesAreSet)
{
    peers().put("ftpfile.bin", "ftp data");
    struct Case {
        std::string user, password, expectedLogin;
    };
    // In the second case the password is missing, so the user name is not sent either and the
    // login is anonymous.
    for (const Case& c :
        { Case { kSiteUser, kSitePassword, kSiteUser }, Case { kSiteUser, "", "anonymous" } }) {
        SCOPED_TRACE(c.user + "/" + c.password);
        update().UserID = c.user;
        update().Password = c.password;
        ASSERT_TRUE(connect(Transport::FtpPassive));
        EXPECT_TRUE(fetch(urlOf(Transport::FtpPassive, "ftpfile.bin")));
        // The peer's log covers both cases, so the last LOGIN entry is the one that belongs to
        // this pass.
        std::string lastLogin;
        for (const PeerRequest& r : peers().ftp->requests())
            if (r.method == "LOGIN")
                lastLogin = r.path;
        EXPECT_EQ(lastLogin, c.expectedLogin);
        // Closes the session so that the next pass has to log in with its own values.
        update().StopConnection();
    }
}

// ---- Proxy

using ProxyUse = NetTest;

TEST_F(ProxyUse, TheProxyGetsItsCredentialsAndTheOriginNever)
{
    peers().put("via.bin", pattern(10000));
    // The proxy and its login are set before connect(), which opens the root handle.
    update().Proxy = "127.0.0.1:" + std::to_string(peers().proxy->port());
    update().ProxyUserID = kProxyUser;
    update().ProxyPassword = kProxyPassword;
    for (const Transport transport : { Transport::Http, Transport::Https }) {
        SCOPED_TRACE(static_cast<int>(transport));
        ASSERT_TRUE(connect(transport));
        // Counts taken before the fetch separate this pass's requests from those of earlier ones.
        const size_t proxied = peers().proxy->requests().size();
        Peer& origin = transport == Transport::Http ? *peers().http : *peers().https;
        const size_t reached = origin.requests().size();
        ASSERT_TRUE(fetch(urlOf(transport, "via.bin")));
        EXPECT_TRUE(testenv::readFile(target("via.bin")) == pattern(10000));
        const auto atProxy = peers().proxy->requests();
        ASSERT_GT(atProxy.size(), proxied);
        // Plain HTTP passes through the proxy as a GET. For HTTPS the proxy is asked for a tunnel
        // with CONNECT, and the request itself travels inside it.
        EXPECT_EQ(atProxy.back().method, transport == Transport::Http ? "GET" : "CONNECT");
        // The credentials go to the proxy on both transports, for HTTPS with the CONNECT.
        EXPECT_EQ(atProxy.back().headers.at("proxy-authorization"), "Basic cHU6cHA=");
        const auto atOrigin = origin.requests();
        ASSERT_EQ(atOrigin.size(), reached + 1);
        // Neither kind of login may reach the origin: the proxy's is meant for the proxy, and no
        // site login was set.
        EXPECT_EQ(atOrigin.back().headers.count("proxy-authorization"), 0u);
        EXPECT_EQ(atOrigin.back().headers.count("authorization"), 0u);
        update().StopConnection();
    }
}

TEST_F(ProxyUse, WithoutCredentialsTheProxyRefuses)
{
    peers().put("via.bin", "x");
    update().Proxy = "127.0.0.1:" + std::to_string(peers().proxy->port());
    ASSERT_TRUE(connect(Transport::Http));
    update().ClearReports();
    EXPECT_FALSE(fetch(urlOf(Transport::Http, "via.bin")));
    // A 407 from the proxy is reported like any other HTTP status, with 916 and the code in the
    // error field.
    EXPECT_EQ(update().Ids(), std::vector<int>({ 915, 916 }));
    EXPECT_EQ(update().reports.back().error, 407);
}

// ---- Certificates

using Certificates = NetTest;

TEST_F(Certificates, SelfSignedIsRefusedUnlessDisabledOrItsAuthorityIsGiven)
{
    // The same URL is used in three steps that differ only in how the certificate is checked; each
    // step opens the connection again after changing its settings.
    peers().put("tls.bin", "secure");
    const std::string url = urlOf(Transport::Https, "tls.bin");
    update().UpdateType = httpUpdate;
    {
        SCOPED_TRACE("system store only");
        ASSERT_EQ(update().StartConnection(), 0);
        update().ClearReports();
        EXPECT_FALSE(fetch(url));
        // The refusal shows as 976 with the error code, followed by 917 for the failed download,
        // and no file is created.
        EXPECT_EQ(update().Ids(), std::vector<int>({ 915, 976, 917 }));
        EXPECT_EQ(update().reports[1].error, 12045);
        EXPECT_FALSE(plat::FileExists(target("tls.bin")));
    }
    {
        SCOPED_TRACE("ccDisable");
        update().CertCheck = ccDisable;
        ASSERT_EQ(update().StartConnection(), 0);
        EXPECT_TRUE(fetch(url));
        // Back to checking, so that the last step passes because of the given authority and not
        // because the check is off.
        update().CertCheck = ccEnable;
    }
    {
        SCOPED_TRACE("the test's authority");
        // The variable is held for this block and has to be set before the connection is started
        // below.
        testenv::ScopedEnv ca("TESSALY_CA_FILE", peers().cert);
        // The file from the step before is removed, so that the one read at the end must come from
        // this download.
        plat::DeleteFile(target("tls.bin"));
        ASSERT_EQ(update().StartConnection(), 0);
        EXPECT_TRUE(fetch(url));
        EXPECT_TRUE(testenv::readFile(target("tls.bin")) == "secure");
    }
}

} // namespace
