/*
 * Runs the test servers as child processes and reads back what clients asked of them. A Peer takes
 * its port from the script's ready line and its requests from a log file of JSON lines, which is
 * parsed afresh on each call. The other helpers supply a certificate, an unused port, repeatable
 * data and scripted login answers.
 */
#include "NuNetPeers.h"

#include "platform/forms/Application.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace nutest {

Peer::Peer(const std::string& kind, std::vector<std::string> args)
    : FLog(FDir.file("requests.log"))
{
    std::vector<std::string> argv { "/usr/bin/python3", "-u", std::string(NU_PEER_SCRIPT), kind, "--log",
        FLog };
    argv.insert(argv.end(), args.begin(), args.end());
    FProcess = SimProcess::Program(argv);
    // The second ready item is the port. If it is missing or atoi finds no number, FPort is 0 and
    // started() answers false.
    if (FProcess->Started() && FProcess->Ready().size() > 1)
        FPort = std::atoi(FProcess->Ready()[1].c_str());
}

std::vector<PeerRequest> Peer::requests() const
{
    std::vector<PeerRequest> result;
    std::ifstream in(FLog);
    for (std::string line; std::getline(in, line);) {
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        PeerRequest request;
        request.method = o.value("method").toString().toStdString();
        request.path = o.value("path").toString().toStdString();
        // Latin-1 turns each character up to U+00FF into one byte; UTF-8 would lengthen a binary
        // body from U+0080 on.
        request.body = o.value("body").toString().toLatin1().toStdString();
        const QJsonObject headers = o.value("headers").toObject();
        for (auto it = headers.begin(); it != headers.end(); ++it)
            request.headers[it.key().toStdString()] = it.value().toString().toStdString();
        result.push_back(request);
    }
    return result;
}

bool makeCertificate(const std::string& dir, std::string& cert, std::string& key)
{
    cert = dir + "/cert.pem";
    key = dir + "/key.pem";
    return testenv::runCommand("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1"
                               " -addext subjectAltName=IP:127.0.0.1 -keyout '"
               + key + "' -out '" + cert + "' >/dev/null 2>&1")
        == 0;
}

int closedPort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port is 0 here, so the system picks a free port, which getsockname reads back. Without
    // listen, connections to it are refused.
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

std::string pattern(size_t size, unsigned seed)
{
    std::string data(size, '\0');
    uint32_t x = seed * 2654435761u + 1;
    for (char& c : data) {
        x = x * 1664525u + 1013904223u;
        // The top byte is used because the low bits of such a generator repeat quickly. Seed 0
        // starts at x = 1, steps to 1015568748 and gives 60 first.
        c = static_cast<char>(x >> 24);
    }
    return data;
}

NoProxyEnvironment::NoProxyEnvironment()
{
    for (const char* name : { "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "ftp_proxy",
             "FTP_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY", "TESSALY_CA_FILE" })
        FVars.push_back(std::make_unique<testenv::ScopedEnv>(name, ""));
}

void ScriptedNetDialogs::ProcessMessages()
{
    ++passes;
    plat::ProcessMessages();
}

bool ScriptedNetDialogs::ShowLoginDialog(
    const std::string& Caption, std::string& UserID, std::string& Password)
{
    captions.push_back(Caption);
    if (logins.empty())
        return false;
    const Login answer = logins.front();
    logins.pop_front();
    // A scripted cancel is used up too, and leaves UserID and Password as the caller had them.
    if (!answer.ok)
        return false;
    UserID = answer.user;
    Password = answer.password;
    return true;
}

} // namespace nutest
