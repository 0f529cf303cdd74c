#pragma once
// The shared world of the network download tests: one HTTP, HTTPS, FTP and proxy peer per test
// suite, serving one folder, and an update world whose component talks to them.

#include "NuNetPeers.h"
#include "NuTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace nutest {

// Credentials the peers want.
inline const std::string kSiteUser = "upd";
inline const std::string kSitePassword = "s3cr:et";
inline const std::string kProxyUser = "pu";
inline const std::string kProxyPassword = "pp";

struct NetPeers {
    NetPeers();
    testenv::TempDir root;
    testenv::TempDir certDir;
    std::string cert;
    std::string key;
    bool certMade = false;
    std::unique_ptr<Peer> http;
    std::unique_ptr<Peer> https;
    std::unique_ptr<Peer> ftp;
    std::unique_ptr<Peer> proxy;
    // A file under the served folder.
    void put(const std::string& name, const std::string& data) const;
};

enum class Transport { Http, Https, FtpPassive, FtpActive };

// A suite whose cases share one set of peers, started once for the suite; each case needs the HTTP
// and HTTPS peers up.
class SharedPeersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sPeers = new NetPeers(); }
    static void TearDownTestSuite()
    {
        delete sPeers;
        sPeers = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(sPeers->http->started());
        ASSERT_TRUE(sPeers->https && sPeers->https->started()) << "openssl or the TLS peer failed";
    }
    static NetPeers* sPeers;
};

class NetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static NetPeers& peers() { return *sPeers; }
    RecordingUpdate& update() { return world.update(); }
    // Opens the connection for a transport (the FTP connection included); false when it failed.
    bool connect(Transport transport);
    // The URL of a served file for a transport.
    std::string urlOf(Transport transport, const std::string& name) const;
    // URLGetFile into the working folder.
    bool fetch(const std::string& url);
    std::string target(const std::string& name) const { return world.work(name); }

    NoProxyEnvironment noProxy;
    std::unique_ptr<testenv::ScopedEnv> caFile;
    UpdateWorld world;
    std::shared_ptr<ScriptedNetDialogs> dialogs = std::make_shared<ScriptedNetDialogs>();
    // Every OnFileProgress (position, size).
    std::vector<std::pair<int64_t, int64_t>> progress;

private:
    static NetPeers* sPeers;
};

} // namespace nutest
