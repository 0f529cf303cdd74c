#pragma once
// The computer's network identity: its adapters with address, mask, default gateway and hardware
// address, read from the kernel (getifaddrs, /proc/net/route, SIOCGIFHWADDR), and the adapter lists
// with their failure lines as the UDP link shows them.
//
// An adapter is an interface that is up, is not the loopback and has an IPv4 address (its first one);
// an interface that is down counts as a disconnected adapter and is left out.

#include "platform/classes/StringList.h"

#include <map>
#include <string>
#include <vector>

namespace plat {

struct TAdapterInfo {
    std::string Name; // interface name ("eth0")
    std::string Description; // the interface name too: the kernel keeps no separate description
    std::string MAC; // hardware address bytes; empty when the link has none
    std::string IP = "0.0.0.0";
    std::string Mask = "0.0.0.0";
    std::string Gateway = "0.0.0.0"; // the adapter's default gateway
    bool DhcpEnabled = false; // not known to the kernel; always reported as off
    std::string DhcpServer;
};

enum class TAdapterStatus { Ok, NotSupported, NoData, Failed };

struct TAdapterQuery {
    TAdapterStatus Status = TAdapterStatus::NoData;
    int Error = 0; // errno of a failed read
    std::vector<TAdapterInfo> Adapters;
};

// Reads the adapters of the network namespace the process runs in. NoData when there is none.
TAdapterQuery ReadNetworkAdapters();

enum class TAdapterField { IP, MAC, Description };

// The adapter list: for each adapter (address not "0.0.0.0"; with withGateway also a gateway that is
// not "0.0.0.0") its address, its MAC ("00-1A-2B-..."), or eight descriptive lines. On a failed query
// the list holds the one failure line instead.
void GetAdapterList(const TAdapterQuery& query, TAdapterField field, bool withGateway, TStringList& list);

// "No network adapter on the local computer." and the other failure lines; empty for Ok.
std::string AdapterFailureLine(const TAdapterQuery& query);

// Hardware address bytes as upper-case hexadecimal pairs joined by separator.
std::string FormatMAC(const std::string& bytes, const std::string& separator);

// Default gateway of each interface, from the text of /proc/net/route (lowest metric wins).
std::map<std::string, std::string> DefaultGateways(const std::string& routeTable);

// MAC of the first interface (by index) that is up, is not the loopback and has a hardware address
// other than all zeros, as 12 hexadecimal digits, whether or not it has an IPv4 address;
// "000000000000" when there is none.
std::string FirstAdapterMAC();

} // namespace plat
