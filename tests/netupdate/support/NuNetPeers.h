#pragma once
// Network peers of the update download tests: the Python HTTP, HTTPS, FTP and proxy peers on
// 127.0.0.1 (peers/nu_peer.py), their request logs, a self-signed certificate, scripted dialogs
// and an environment without proxy settings.

#include "netupdate/NuDialogs.h"

#include "SimProcess.h"
#include "TestEnv.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nutest {

struct PeerRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;
};

class Peer {
public:
    // kind: "http", "ftp" or "proxy"; args as nu_peer.py takes them (without --log).
    Peer(const std::string& kind, std::vector<std::string> args);
    bool started() const { return FProcess && FProcess->Started() && FPort > 0; }
    int port() const { return FPort; }
    std::string base(const std::string& scheme) const
    {
        return scheme + "://127.0.0.1:" + std::to_string(FPort);
    }
    // Ends the peer as a server that goes away does: its connections close mid-answer.
    void stop() { FProcess->Stop(); }
    // Every request the peer logged so far, oldest first.
    std::vector<PeerRequest> requests() const;

private:
    testenv::TempDir FDir;
    std::string FLog;
    std::unique_ptr<SimProcess> FProcess;
    int FPort = 0;
};

// A self-signed certificate for 127.0.0.1 (its own authority) made with openssl in dir; false
// when openssl failed.
bool makeCertificate(const std::string& dir, std::string& cert, std::string& key);

// A port on 127.0.0.1 where nothing listens.
int closedPort();

// Deterministic bytes.
std::string pattern(size_t size, unsigned seed = 1);

// The proxy variables of the environment emptied for the fixture's lifetime.
class NoProxyEnvironment {
public:
    NoProxyEnvironment();

private:
    std::vector<std::unique_ptr<testenv::ScopedEnv>> FVars;
};

// Dialogs that answer from a script: each login request takes the next answer (none left: Cancel).
// (The install tests' ScriptedDialogs records messages and questions; both link into one test.)
class ScriptedNetDialogs : public INUDialogs {
public:
    struct Login {
        bool ok;
        std::string user;
        std::string password;
    };
    void ProcessMessages() override;
    bool ShowLoginDialog(const std::string& Caption, std::string& UserID, std::string& Password) override;
    void ShowError(const std::string& Text) override { errors.push_back(Text); }

    std::deque<Login> logins;
    std::vector<std::string> captions;
    std::vector<std::string> errors;
    int passes = 0;
};

} // namespace nutest
