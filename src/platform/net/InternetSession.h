#pragma once
// The root handle of the Internet transport: agent, proxy, time-outs and the certificate switch
// that every request made on it inherits. Requests share its connections (an FTP control
// connection stays logged in between the folder change, the size query and the download).
// Closing it makes the requests still open fail at their next step; they free themselves.

#include <atomic>
#include <memory>
#include <string>

namespace plat {

struct TInternetOptions {
    std::string Agent;
    std::string Proxy; // empty: the environment's proxy settings
    std::string ProxyUser;
    std::string ProxyPassword;
    int ConnectTimeoutMs = 0; // 0: the default
    int ReceiveTimeoutMs = 0; // 0: the default; the longest silence once connected
    bool IgnoreCertificateErrors = false; // name, date and authority
};

class TInternetSession {
public:
    // Time-outs that 0 stands for: finite, like the system's.
    static constexpr int kDefaultTimeoutMs = 60000;

    // nullptr (with the last error set) when the transport cannot start.
    static std::shared_ptr<TInternetSession> Open(const TInternetOptions& Options);
    ~TInternetSession();
    TInternetSession(const TInternetSession&) = delete;
    TInternetSession& operator=(const TInternetSession&) = delete;

    const TInternetOptions& Options() const { return FOptions; }
    int ConnectTimeoutMs() const;
    int ReceiveTimeoutMs() const;
    // The extra authority file the environment names (TESSALY_CA_FILE), read when the handle opens.
    const std::string& CAFile() const { return FCAFile; }
    void Close() { FClosed = true; }
    bool Closed() const { return FClosed; }
    // The shared connection pool (a CURLSH*).
    void* Share() const { return FShare; }

private:
    explicit TInternetSession(const TInternetOptions& Options);

    TInternetOptions FOptions;
    std::string FCAFile;
    void* FShare = nullptr;
    std::atomic<bool> FClosed { false }; // closed from another thread to cancel
};

} // namespace plat
