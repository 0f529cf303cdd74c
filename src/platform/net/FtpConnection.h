#pragma once
// An FTP connection on a root handle: logs in when made, keeps a current server folder, answers a
// file's size and opens a file for reading. Every command runs over the root handle's shared
// control connection, so the login is made once.

#include "platform/net/InternetRequest.h"
#include "platform/net/InternetSession.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace plat {

// A path segment as it goes into a URL: everything but letters, digits and "-._~" as %XX (upper-case
// hex), so "a b/c" is "a%20b%2Fc".
std::string EscapeUrlSegment(const std::string& segment);

class TFtpConnection {
public:
    // Most bytes of a listing read for a size query.
    static constexpr size_t kMaxListing = 64 * 1024;

    // nullptr (with the last error set) when the server cannot be reached or refuses the login.
    // User and Password empty: anonymous.
    static std::unique_ptr<TFtpConnection> Connect(std::shared_ptr<TInternetSession> Session,
        const std::string& Host, int Port, const std::string& User, const std::string& Password,
        bool Passive);

    // Changes the server folder (relative to the current one, or absolute with a leading '/').
    bool SetCurrentDirectory(const std::string& Folder);
    const std::string& CurrentDirectory() const { return FFolder; }
    // The size of a file in the current folder from its listing line; false (last error 18) when
    // there is none.
    bool FindFile(const std::string& Name, int64_t& Size);
    // Starts the download of a file in the current folder; the request fails as timed out past the
    // deadline, when one is given (put off as TRequestSetup::MinimumRate says).
    std::unique_ptr<TInternetRequest> OpenFile(const std::string& Name,
        std::optional<std::chrono::steady_clock::time_point> Deadline = std::nullopt, double MinimumRate = 0);
    const std::shared_ptr<TInternetSession>& Session() const { return FSession; }

private:
    TFtpConnection(std::shared_ptr<TInternetSession> Session, const std::string& Host, int Port,
        const std::string& User, const std::string& Password, bool Passive);
    // The URL of a path under the current folder (the folder itself for an empty name).
    std::string UrlOf(const std::string& Folder, const std::string& Name) const;
    TRequestSetup Setup(const std::string& Url, bool NoBody) const;

    std::shared_ptr<TInternetSession> FSession;
    std::string FHost;
    int FPort;
    std::string FUser;
    std::string FPassword;
    bool FPassive;
    std::string FFolder; // "" the login folder; '/'-separated
};

} // namespace plat
