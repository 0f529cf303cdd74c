/*
 * Tests the adapter code on two levels. Hand-made queries and route text fix the exact wording,
 * filtering and number formats without touching the network. The last two tests read real
 * interfaces inside a private namespace, where the set-up commands decide what exists; their
 * bodies go on only in the copy of the process, and they are skipped where no namespace can be
 * made.
 */
#include "platform/net/NetAdapters.h"

#include "NetNamespace.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <net/if.h>

using namespace plat;

namespace {

std::vector<std::string> lines(const TStringList& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list[i]);
    return out;
}

std::vector<std::string> listOf(const TAdapterQuery& q, TAdapterField field, bool withGateway)
{
    TStringList list;
    // An old entry that must not appear in any expected list: GetAdapterList has to replace the
    // contents, not append to them.
    list.Add("left over");
    GetAdapterList(q, field, withGateway, list);
    return lines(list);
}

// Two adapters with a gateway on the second, one without an address yet.
TAdapterQuery fixtureQuery()
{
    TAdapterQuery q;
    q.Status = TAdapterStatus::Ok;
    TAdapterInfo wifi;
    wifi.Name = wifi.Description = "wlan0";
    // The length is given because the address begins with a zero byte, which would end a plain
    // literal at once.
    wifi.MAC = std::string("\x00\x1a\x2b\x3c\x4d\x5e", 6);
    wifi.IP = "192.168.1.20";
    wifi.Mask = "255.255.255.0";
    TAdapterInfo unplugged;
    unplugged.Name = unplugged.Description = "eth1";
    unplugged.MAC = std::string("\x02\x00\x00\x00\x00\x01", 6);
    // A gateway without an IP address. The adapter still has to stay out of the lists, even those
    // that ask for a gateway.
    unplugged.Gateway = "10.0.0.1";
    TAdapterInfo wired;
    wired.Name = wired.Description = "eth0";
    wired.MAC = std::string("\xfe\xdc\xba\x98\x76\x54", 6);
    wired.IP = "10.1.2.3";
    wired.Mask = "255.255.0.0";
    wired.Gateway = "10.1.0.1";
    q.Adapters = { wifi, unplugged, wired };
    return q;
}

} // namespace

TEST(NetAdapters, DefaultGatewaysFromTheRouteTable)
{
    // Addresses are hexadecimal with the lowest byte first: FE0200C0 reads backwards as
    // C0.00.02.FE, or 192.0.2.254. Its metric of 50 beats the 100 of the route before it. Flags
    // 0003 mean up with a gateway; 0001 lacks the gateway and 0002 is not up.
    const std::string table
        = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
          "eth0\t00000000\t010200C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
          "eth0\t00000000\t FE0200C0\t0003\t0\t0\t50\t00000000\t0\t0\t0\n"
          "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
          "wlan0\t0000A8C0\t0101A8C0\t0003\t0\t0\t0\t0000FFFF\t0\t0\t0\n"
          "tun0\t00000000\t0100000A\t0001\t0\t0\t0\t00000000\t0\t0\t0\n"
          "dead0\t00000000\t0100000A\t0002\t0\t0\t0\t00000000\t0\t0\t0\n"
          "broken line\n"
          "bad0\t0000000G\tZZ\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
    const auto gw = DefaultGateways(table);
    EXPECT_EQ(gw, (std::map<std::string, std::string> { { "eth0", "192.0.2.254" } }))
        << "lowest metric wins; routes to a network, without the gateway flag, down, or unreadable do not "
           "count";
    EXPECT_TRUE(DefaultGateways("").empty());
}

TEST(NetAdapters, ListVariants)
{
    const TAdapterQuery q = fixtureQuery();
    // eth1 is missing because it has no address; asking for a gateway also drops wlan0.
    EXPECT_EQ(listOf(q, TAdapterField::IP, false), (std::vector<std::string> { "192.168.1.20", "10.1.2.3" }));
    EXPECT_EQ(listOf(q, TAdapterField::IP, true), (std::vector<std::string> { "10.1.2.3" }));
    EXPECT_EQ(listOf(q, TAdapterField::MAC, false),
        (std::vector<std::string> { "00-1A-2B-3C-4D-5E", "FE-DC-BA-98-76-54" }));
    EXPECT_EQ(listOf(q, TAdapterField::MAC, true), (std::vector<std::string> { "FE-DC-BA-98-76-54" }));
    // Only eth0 has both address and gateway, so there is a single block. The DHCP line stays even
    // though its value is empty.
    EXPECT_EQ(listOf(q, TAdapterField::Description, true),
        (std::vector<std::string> { "Desc: eth0", "Name: eth0", "MAC: FE-DC-BA-98-76-54", "IP: 10.1.2.3",
            "Mask: 255.255.0.0", "Gateway: 10.1.0.1", "DHCP enabled: 0", "DHCP: " }));
}

TEST(NetAdapters, FailureLines)
{
    // A failure gives one line in place of the list, whichever field or gateway option is asked
    // for. A query that is Ok but has no adapters reads like NoData, and ENOMEM supplies the 12 in
    // the last row.
    struct Row {
        const char* name;
        TAdapterStatus status;
        int error;
        const char* line;
    } const rows[] = {
        { "not supported", TAdapterStatus::NotSupported, ENOSYS,
            "GetAdaptersInfo is not supported by the operating system running on the local computer." },
        { "no data", TAdapterStatus::NoData, 0, "No network adapter on the local computer." },
        { "ok but empty", TAdapterStatus::Ok, 0, "No network adapter on the local computer." },
        { "other error", TAdapterStatus::Failed, ENOMEM, "GetAdaptersInfo failed with error #12" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TAdapterQuery q;
        q.Status = row.status;
        q.Error = row.error;
        for (auto field : { TAdapterField::IP, TAdapterField::MAC, TAdapterField::Description })
            for (bool gw : { false, true })
                EXPECT_EQ(listOf(q, field, gw), std::vector<std::string> { row.line });
    }
    // With adapters present there is no failure to describe, so the line is empty.
    EXPECT_EQ(AdapterFailureLine(fixtureQuery()), "");
}

TEST(NetAdapters, FormatMAC)
{
    // Bytes below 16 keep their leading zero, and those above 127 must not turn negative: 0x0f
    // gives 0F and 0xff gives FF.
    EXPECT_EQ(FormatMAC(std::string("\x00\x0f\xf0\xff\x10\x01", 6), "-"), "00-0F-F0-FF-10-01");
    EXPECT_EQ(FormatMAC(std::string("\x00\x0f\xf0\xff\x10\x01", 6), ""), "000FF0FF1001");
    EXPECT_EQ(FormatMAC("", "-"), "");
}

TEST(NetAdapters, NoAdapterInAFreshNamespace)
{
    TESSALY_REQUIRE_PRIVATE_NETWORK();
    const TAdapterQuery q = ReadNetworkAdapters();
    EXPECT_EQ(q.Status, TAdapterStatus::NoData) << "the loopback is no adapter";
    EXPECT_EQ(listOf(q, TAdapterField::IP, false),
        std::vector<std::string> { "No network adapter on the local computer." });
    // Without an adapter the result is twelve zeros, not an empty string.
    EXPECT_EQ(FirstAdapterMAC(), "000000000000");
}

TEST(NetAdapters, AdaptersAddressesGatewaysAndMACsFromTheKernel)
{
    // v0 and v1 are the two ends of one cable and both are up. d0 has an address but is never
    // brought up. The fixed hardware addresses make the MAC checks predictable, and the second
    // address on v0 tests which one is chosen.
    TESSALY_REQUIRE_PRIVATE_NETWORK("ip link add v0 type veth peer name v1",
        "ip link add d0 type veth peer name d1", "ip link set v0 address 02:11:22:33:44:55",
        "ip link set v1 address 02:aa:bb:cc:dd:ee", "ip addr add 10.9.0.1/24 dev v0",
        "ip addr add 10.9.0.7/24 dev v0", "ip addr add 10.9.1.2/16 dev v1", "ip addr add 10.9.2.3/24 dev d0",
        "ip link set v0 up", "ip link set v1 up", "ip route add default via 10.9.0.254 dev v0");
    const TAdapterQuery q = ReadNetworkAdapters();
    ASSERT_EQ(q.Status, TAdapterStatus::Ok);
    // Stops the test on a mismatch, since both entries are indexed below.
    ASSERT_EQ(q.Adapters.size(), 2u) << "d0 is down and counts as disconnected";

    // The kernel numbers the two ends in an order of its own; the list follows it.
    const bool v0First = if_nametoindex("v0") < if_nametoindex("v1");
    const TAdapterInfo& v0 = q.Adapters[v0First ? 0 : 1];
    const TAdapterInfo& v1 = q.Adapters[v0First ? 1 : 0];
    EXPECT_EQ(v0.Name, "v0");
    EXPECT_EQ(v0.IP, "10.9.0.1") << "the first address stands for the adapter";
    EXPECT_EQ(v0.Mask, "255.255.255.0");
    EXPECT_EQ(v0.Gateway, "10.9.0.254");
    EXPECT_EQ(FormatMAC(v0.MAC, "-"), "02-11-22-33-44-55");
    EXPECT_EQ(v1.IP, "10.9.1.2");
    EXPECT_EQ(v1.Mask, "255.255.0.0");
    EXPECT_EQ(v1.Gateway, "0.0.0.0");

    EXPECT_EQ(listOf(q, TAdapterField::IP, true), std::vector<std::string> { "10.9.0.1" });
    EXPECT_EQ(listOf(q, TAdapterField::MAC, true), std::vector<std::string> { "02-11-22-33-44-55" });
    // Follows the order of the list and does not ask for a gateway, so either end may come first.
    EXPECT_EQ(FirstAdapterMAC(), v0First ? "021122334455" : "02AABBCCDDEE");
}
