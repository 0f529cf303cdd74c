/*
 * Reads the machine's IPv4 interfaces from the kernel and turns them into text lists.
 * ReadNetworkAdapters joins three sources by interface name: getifaddrs for address, mask and
 * flags, the route table parsed by DefaultGateways, and an ioctl on a QuerySocket for the hardware
 * address. Its result carries a status, from which GetAdapterList writes either the wanted field
 * of the adapters or one failure line. FirstAdapterMAC goes its own way through if_nameindex, so
 * an interface without an IPv4 address can still supply the MAC.
 */
#include "platform/net/NetAdapters.h"

#include "platform/classes/SysUtils.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <net/route.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat {

namespace {

std::string addressText(const sockaddr* sa)
{
    char text[INET_ADDRSTRLEN] = "0.0.0.0";
    if (sa && sa->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(sa)->sin_addr, text, sizeof text);
    return text;
}

// An inet datagram socket, only for the interface queries (ioctl).
class QuerySocket {
public:
    QuerySocket()
        : FFd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    {
    }
    ~QuerySocket()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    QuerySocket(const QuerySocket&) = delete;
    QuerySocket& operator=(const QuerySocket&) = delete;

    // Answers 0 when the socket or the query failed. That reads as "not up", so FirstAdapterMAC
    // passes over the interface.
    short Flags(const std::string& name) const
    {
        ifreq req {};
        // The zeroed request and the copy limit of IFNAMSIZ - 1 together keep the name terminated.
        std::strncpy(req.ifr_name, name.c_str(), IFNAMSIZ - 1);
        return (FFd >= 0 && ioctl(FFd, SIOCGIFFLAGS, &req) == 0) ? req.ifr_flags : 0;
    }

    std::string HardwareAddress(const std::string& name) const
    {
        ifreq req {};
        std::strncpy(req.ifr_name, name.c_str(), IFNAMSIZ - 1);
        if (FFd < 0 || ioctl(FFd, SIOCGIFHWADDR, &req) != 0)
            return {};
        switch (req.ifr_hwaddr.sa_family) {
        case ARPHRD_ETHER:
        case ARPHRD_IEEE802:
        case ARPHRD_IEEE80211:
            // The length is given because the address may contain zero bytes, which would end a C
            // string early.
            return std::string(req.ifr_hwaddr.sa_data, 6);
        default:
            return {}; // tunnels and the like carry no hardware address
        }
    }

private:
    int FFd;
};

// Also true for an empty string, so callers that care must test for emptiness themselves.
bool allZero(const std::string& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; });
}

void addDescription(const TAdapterInfo& a, TStringList& list)
{
    list.Add("Desc: " + a.Description);
    list.Add("Name: " + a.Name);
    list.Add("MAC: " + FormatMAC(a.MAC, "-"));
    list.Add("IP: " + a.IP);
    list.Add("Mask: " + a.Mask);
    list.Add("Gateway: " + a.Gateway);
    list.Add(std::string("DHCP enabled: ") + (a.DhcpEnabled ? "1" : "0"));
    list.Add("DHCP: " + a.DhcpServer);
}

} // namespace

std::map<std::string, std::string> DefaultGateways(const std::string& routeTable)
{
    std::map<std::string, std::string> gateways;
    std::map<std::string, unsigned long> metrics;
    std::istringstream lines(routeTable);
    std::string line;
    std::getline(lines, line); // column titles
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string iface, dest, gateway, flags, refCnt, use, metric, mask;
        // A line with fewer than eight fields, such as a blank one, is skipped before any number
        // is parsed.
        if (!(fields >> iface >> dest >> gateway >> flags >> refCnt >> use >> metric >> mask))
            continue;
        try {
            const unsigned long f = std::stoul(flags, nullptr, 16);
            // Destination 0 with mask 0 matches every address, which is what makes a route the
            // default one.
            if (std::stoul(dest, nullptr, 16) != 0 || std::stoul(mask, nullptr, 16) != 0)
                continue;
            if (!(f & RTF_UP) || !(f & RTF_GATEWAY))
                continue;
            const unsigned long m = std::stoul(metric);
            // On equal metrics the route listed first stays.
            if (metrics.count(iface) && metrics[iface] <= m)
                continue;
            // The kernel prints the address as the 32-bit value it holds in network order.
            in_addr addr {};
            // On a little-endian machine "0101A8C0" parses to 0x0101A8C0, which lies in memory as
            // C0 A8 01 01 and prints as 192.168.1.1. A further byte swap would reverse the
            // address.
            addr.s_addr = static_cast<in_addr_t>(std::stoul(gateway, nullptr, 16));
            char text[INET_ADDRSTRLEN];
            inet_ntop(AF_INET, &addr, text, sizeof text);
            gateways[iface] = text;
            metrics[iface] = m;
        } catch (const std::exception&) {
            continue; // a line we cannot read names no gateway
        }
    }
    return gateways;
}

TAdapterQuery ReadNetworkAdapters()
{
    TAdapterQuery query;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        // errno is saved before any other call can overwrite it.
        query.Error = errno;
        query.Status = (query.Error == ENOSYS || query.Error == EOPNOTSUPP || query.Error == EAFNOSUPPORT)
            ? TAdapterStatus::NotSupported
            : TAdapterStatus::Failed;
        return query;
    }
    std::ifstream routeFile("/proc/net/route");
    std::stringstream routeText;
    routeText << routeFile.rdbuf();
    const auto gateways = DefaultGateways(routeText.str());
    const QuerySocket sock;

    std::vector<std::pair<unsigned, TAdapterInfo>> found;
    for (const ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET)
            continue;
        // The loopback is dropped here, and so is an interface that has an address but is down.
        if (!(it->ifa_flags & IFF_UP) || (it->ifa_flags & IFF_LOOPBACK))
            continue;
        const std::string name = it->ifa_name;
        const bool seen
            = std::any_of(found.begin(), found.end(), [&](const auto& f) { return f.second.Name == name; });
        if (seen)
            continue; // the first address of an interface stands for it
        TAdapterInfo info;
        info.Name = name;
        info.Description = name;
        info.IP = addressText(it->ifa_addr);
        info.Mask = addressText(it->ifa_netmask);
        if (const auto gw = gateways.find(name); gw != gateways.end())
            info.Gateway = gw->second;
        info.MAC = sock.HardwareAddress(name);
        // The interface index is kept beside the adapter solely as the sort key used below.
        found.emplace_back(if_nametoindex(name.c_str()), std::move(info));
    }
    // The names and addresses were copied into strings in the loop, so nothing in found points
    // into this list any more.
    freeifaddrs(list);
    std::stable_sort(
        found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& f : found)
        query.Adapters.push_back(std::move(f.second));
    query.Status = query.Adapters.empty() ? TAdapterStatus::NoData : TAdapterStatus::Ok;
    return query;
}

std::string AdapterFailureLine(const TAdapterQuery& query)
{
    switch (query.Status) {
    case TAdapterStatus::Ok:
        return {};
    case TAdapterStatus::NotSupported:
        return "GetAdaptersInfo is not supported by the operating system running on the local computer.";
    case TAdapterStatus::NoData:
        return "No network adapter on the local computer.";
    case TAdapterStatus::Failed:
        break;
    }
    return "GetAdaptersInfo failed with error #" + IntToStr(query.Error);
}

void GetAdapterList(const TAdapterQuery& query, TAdapterField field, bool withGateway, TStringList& list)
{
    list.Clear();
    if (query.Status != TAdapterStatus::Ok || query.Adapters.empty()) {
        // The query is copied because it is const. An Ok status with no adapters would give an
        // empty failure line, so the copy is changed to NoData to get a readable one.
        TAdapterQuery failed = query;
        if (failed.Status == TAdapterStatus::Ok)
            failed.Status = TAdapterStatus::NoData;
        list.Add(AdapterFailureLine(failed));
        return;
    }
    for (const TAdapterInfo& a : query.Adapters) {
        // If this filter drops every adapter the list stays empty: the failure line is written for
        // a failed or empty query, not for a filtered one.
        if (a.IP == "0.0.0.0" || (withGateway && a.Gateway == "0.0.0.0"))
            continue;
        switch (field) {
        case TAdapterField::IP:
            list.Add(a.IP);
            break;
        case TAdapterField::MAC:
            list.Add(FormatMAC(a.MAC, "-"));
            break;
        case TAdapterField::Description:
            addDescription(a, list);
            break;
        }
    }
}

std::string FormatMAC(const std::string& bytes, const std::string& separator)
{
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            text += separator;
        // Where char is signed, a byte such as 0xAB would be negative without the cast. The bytes
        // 00 1A 2B with separator "-" give "00-1A-2B"; empty input gives empty text.
        text += IntToHex(static_cast<unsigned char>(bytes[i]), 2);
    }
    return text;
}

std::string FirstAdapterMAC()
{
    std::string mac = "000000000000";
    struct if_nameindex* names = if_nameindex();
    if (!names)
        return mac;
    std::vector<std::pair<unsigned, std::string>> interfaces;
    // The array ends with an entry whose index is 0, so the index is the loop's end mark.
    for (const struct if_nameindex* it = names; it->if_index != 0; ++it)
        interfaces.emplace_back(it->if_index, it->if_name);
    if_freenameindex(names);
    // Pairs compare by their first member, so this orders the interfaces by index.
    std::sort(interfaces.begin(), interfaces.end());
    const QuerySocket sock;
    for (const auto& [index, name] : interfaces) {
        const short flags = sock.Flags(name);
        if (!(flags & IFF_UP) || (flags & IFF_LOOPBACK))
            continue;
        const std::string bytes = sock.HardwareAddress(name);
        // An empty result means the query failed or the link type carries no such address. The
        // search then goes on with the next interface.
        if (!bytes.empty() && !allZero(bytes))
            return FormatMAC(bytes, "");
    }
    return mac;
}

} // namespace plat
