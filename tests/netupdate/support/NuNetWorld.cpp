/*
 * Builds the four peers around one served folder and connects an update component to them. The
 * peers live in a static pointer from suite set-up to tear-down, while the dialogs, progress list
 * and update world are new for each case. A case puts a file, calls connect for its transport,
 * then passes urlOf to fetch, which uses the handle that connect left in FHintConnect.
 */
#include "NuNetWorld.h"

namespace nutest {

NetPeers* NetTest::sPeers = nullptr;
NetPeers* SharedPeersTest::sPeers = nullptr;

NetPeers::NetPeers()
{
    certMade = makeCertificate(certDir.path(), cert, key);
    const std::vector<std::string> site { "--root", root.path(), "--user", kSiteUser, "--password",
        kSitePassword };
    http = std::make_unique<Peer>("http", site);
    std::vector<std::string> tls = site;
    tls.insert(tls.end(), { "--tls", cert, key });
    // Without a certificate https stays null, so users must test the pointer before calling
    // started().
    if (certMade)
        https = std::make_unique<Peer>("http", tls);
    ftp = std::make_unique<Peer>("ftp", site);
    proxy = std::make_unique<Peer>(
        "proxy", std::vector<std::string> { "--user", kProxyUser, "--password", kProxyPassword });
}

void NetPeers::put(const std::string& name, const std::string& data) const
{
    testenv::writeFile(root.file(name), data);
}

void NetTest::SetUpTestSuite()
{
    sPeers = new NetPeers();
}

void NetTest::TearDownTestSuite()
{
    delete sPeers;
    sPeers = nullptr;
}

void NetTest::SetUp()
{
    ASSERT_TRUE(peers().http->started());
    ASSERT_TRUE(peers().https && peers().https->started()) << "openssl or the TLS peer failed";
    ASSERT_TRUE(peers().ftp->started()) << "python3-pyftpdlib is missing (scripts/setup.sh installs it)";
    ASSERT_TRUE(peers().proxy->started());
    SetNUDialogs(dialogs);
    update().OnFileProgress = [this](plat::TObject*, const std::string&, int64_t pos, int64_t size) {
        progress.emplace_back(pos, size);
    };
}

void NetTest::TearDown()
{
    SetNUDialogs(nullptr);
}

bool NetTest::connect(Transport transport)
{
    RecordingUpdate& u = update();
    // The certificate is its own authority, so the client is pointed at it before the connection
    // starts.
    if (transport == Transport::Https && !caFile)
        caFile = std::make_unique<testenv::ScopedEnv>("TESSALY_CA_FILE", peers().cert);
    if (transport == Transport::Http || transport == Transport::Https) {
        u.UpdateType = httpUpdate;
        return u.StartConnection() == 0 && u.FHintConnect;
    }
    u.UpdateType = ftpUpdate;
    u.Host = "127.0.0.1";
    u.Port = peers().ftp->port();
    u.FTPPassive = transport == Transport::FtpPassive;
    // FTP needs a second step: StartConnection alone does not open the FTP connection.
    return u.StartConnection() == 0 && u.FTPConnect() == 0;
}

std::string NetTest::urlOf(Transport transport, const std::string& name) const
{
    switch (transport) {
    case Transport::Http:
        return peers().http->base("http") + "/files/" + name;
    case Transport::Https:
        return peers().https->base("https") + "/files/" + name;
    default:
        // No port appears here because connect already gave it to the component in Port.
        return "ftp://127.0.0.1/" + name;
    }
}

bool NetTest::fetch(const std::string& url)
{
    // The slash marks the target as a folder, since workDir() ends without one.
    return update().URLGetFile(update().FHintConnect, url, world.workDir() + "/", false);
}

} // namespace nutest
