/*
 * Turns folder and file names into FTP URLs and runs each operation as its own TInternetRequest.
 * Connect logs in with a body-less request for the login folder, and SetCurrentDirectory tries a
 * folder the same way before storing it. The only state that changes afterwards is FFolder, a
 * piece of text: FindFile and OpenFile put it into the URL of each new request.
 */
#include "platform/net/FtpConnection.h"

#include "platform/net/InetErrors.h"

#include <optional>
#include <vector>

namespace plat {

std::string EscapeUrlSegment(const std::string& segment)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string result;
    // The unsigned type matters: for a byte such as 0xE9 the indexes are 14 and 9, giving "%E9",
    // while a signed char could index below the table.
    for (const unsigned char c : segment) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
            || c == '-' || c == '.' || c == '_' || c == '~';
        if (kept) {
            result += static_cast<char>(c);
        } else {
            result += '%';
            result += hex[c >> 4];
            result += hex[c & 15];
        }
    }
    return result;
}

namespace {

// Folder text joined to the current one: "." and empty parts dropped, ".." climbs.
std::string JoinFolder(const std::string& current, const std::string& folder)
{
    // With current "a/b/" and folder "../c", ".." cuts the path to "a/" and "c" makes it "a/c/".
    // The result is empty or ends in '/', provided current does, and UrlOf depends on that.
    std::string base = !folder.empty() && folder[0] == '/' ? "/" : current;
    std::string path = base;
    size_t start = 0;
    while (start <= folder.size()) {
        size_t end = folder.find('/', start);
        if (end == std::string::npos)
            end = folder.size();
        const std::string part = folder.substr(start, end - start);
        if (part == "..") {
            // Starting at size - 2 steps over the trailing slash, so the search finds the one
            // before the last part. Climbing from "" or "/" changes nothing.
            const size_t cut = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
            if (!path.empty() && path != "/")
                path = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
        } else if (!part.empty() && part != ".") {
            path += part + "/";
        }
        start = end + 1;
    }
    return path;
}

// The size column of the listing line of Name: Unix ("-rw-r--r-- 1 owner group SIZE Mon DD HH:MM name")
// or DOS ("MM-DD-YY HH:MMPM SIZE name") style.
std::optional<int64_t> ListedSize(const std::string& listing, const std::string& name)
{
    size_t start = 0;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        if (end == std::string::npos)
            end = listing.size();
        std::string line = listing.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields;
        size_t pos = 0;
        while (fields.size() < 8 && pos < line.size()) {
            const size_t first = line.find_first_not_of(' ', pos);
            if (first == std::string::npos)
                break;
            pos = line.find(' ', first);
            fields.push_back(line.substr(first, pos == std::string::npos ? std::string::npos : pos - first));
        }
        // A first field of ten characters, like "-rw-r--r--", puts the size at index 4, after
        // links, owner and group. A date like "01-31-24" has eight, so the size is at index 2,
        // after the time.
        const size_t sizeField = !fields.empty() && fields[0].size() == 10 ? 4 : 2;
        if (fields.size() <= sizeField || line.size() < name.size()
            || line.compare(line.size() - name.size(), name.size(), name) != 0)
            continue;
        const std::string& text = fields[sizeField];
        // Eighteen digits fit an int64_t, so stoll cannot overflow. The digit test also passes
        // over rows with a word such as "<DIR>" in the size column.
        if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
            continue;
        return std::stoll(text);
    }
    return std::nullopt;
}

} // namespace

TFtpConnection::TFtpConnection(std::shared_ptr<TInternetSession> Session, const std::string& Host, int Port,
    const std::string& User, const std::string& Password, bool Passive)
    : FSession(std::move(Session))
    , FHost(Host)
    , FPort(Port)
    , FUser(User)
    , FPassword(Password)
    , FPassive(Passive)
{
}

std::unique_ptr<TFtpConnection> TFtpConnection::Connect(std::shared_ptr<TInternetSession> Session,
    const std::string& Host, int Port, const std::string& User, const std::string& Password, bool Passive)
{
    if (!Session || Session->Closed()) {
        SetInternetLastError(inetInvalidHandle);
        return nullptr;
    }
    // The host enters the URL unescaped, so characters that would end or split the host part are
    // refused. A colon is allowed because UrlOf puts IPv6 addresses in brackets.
    if (Host.empty() || Host.find_first_of("/@?#\\ \r\n") != std::string::npos || Port <= 0 || Port > 65535) {
        SetInternetLastError(inetInvalidUrl);
        return nullptr;
    }
    std::unique_ptr<TFtpConnection> connection(
        new TFtpConnection(std::move(Session), Host, Port, User, Password, Passive));
    // The login happens now, as the system's connect does; the connection stays in the pool.
    if (!TInternetRequest::Open(connection->FSession, connection->Setup(connection->UrlOf("", ""), true)))
        return nullptr;
    return connection;
}

std::string TFtpConnection::UrlOf(const std::string& Folder, const std::string& Name) const
{
    const bool ipv6 = FHost.find(':') != std::string::npos;
    std::string url = "ftp://" + (ipv6 ? "[" + FHost + "]" : FHost) + ":" + std::to_string(FPort) + "/";
    // A plain path in an FTP URL starts at the login folder, so a path from the root needs an
    // escaped slash: "/pub/" with "a b" ends up as "/%2Fpub/a%20b".
    if (!Folder.empty() && Folder[0] == '/')
        url += "%2F";
    size_t start = Folder.empty() || Folder[0] != '/' ? 0 : 1;
    // Precondition: a folder that isn't empty ends in '/', so find succeeds for each part and
    // start moves forward.
    while (start < Folder.size()) {
        const size_t end = Folder.find('/', start);
        url += EscapeUrlSegment(Folder.substr(start, end - start)) + "/";
        start = end + 1;
    }
    return url + EscapeUrlSegment(Name);
}

TRequestSetup TFtpConnection::Setup(const std::string& Url, bool NoBody) const
{
    TRequestSetup setup;
    setup.Url = Url;
    setup.NoBody = NoBody;
    setup.User = FUser;
    setup.Password = FPassword;
    setup.Passive = FPassive;
    setup.FollowRedirects = false;
    return setup;
}

bool TFtpConnection::SetCurrentDirectory(const std::string& Folder)
{
    // FFolder changes only after the server has accepted the folder; on failure it stays as it was
    // and the last error is the one Open set.
    const std::string folder = JoinFolder(FFolder, Folder);
    if (!TInternetRequest::Open(FSession, Setup(UrlOf(folder, ""), true)))
        return false;
    FFolder = folder;
    return true;
}

bool TFtpConnection::FindFile(const std::string& Name, int64_t& Size)
{
    Size = 0;
    TRequestSetup setup = Setup(UrlOf(FFolder, ""), false);
    setup.Command = "LIST " + Name;
    std::string listing;
    bool failed = true;
    if (auto request = TInternetRequest::Open(FSession, setup)) {
        char block[4096];
        int64_t n = 0;
        // Sixteen full blocks of 4096 bytes reach kMaxListing. A seventeenth is read but dropped,
        // and as n is then positive the shortened listing is still searched.
        while ((n = request->Read(block, sizeof block)) > 0 && listing.size() < kMaxListing)
            listing.append(block, static_cast<size_t>(n));
        failed = n < 0;
    }
    const std::optional<int64_t> size = failed ? std::nullopt : ListedSize(listing, Name);
    // A failed request and a name that isn't listed end alike: the error Open or Read had set is
    // replaced by inetNoMoreFiles, and Size stays 0.
    if (!size) {
        SetInternetLastError(inetNoMoreFiles);
        return false;
    }
    Size = *size;
    return true;
}

std::unique_ptr<TInternetRequest> TFtpConnection::OpenFile(const std::string& Name,
    std::optional<std::chrono::steady_clock::time_point> Deadline, double MinimumRate)
{
    TRequestSetup setup = Setup(UrlOf(FFolder, Name), false);
    setup.Deadline = Deadline;
    setup.MinimumRate = MinimumRate;
    return TInternetRequest::Open(FSession, setup);
}

} // namespace plat
