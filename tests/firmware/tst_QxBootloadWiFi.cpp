// The bootloader component over UDP, against the simulated bootloader behind a simulated bridge
// module on a loopback address of its own (127.x.y.z), with the module's configuration channel.
#include "BootSimFixture.h"
#include "NetNamespace.h"
#include "ShortTimings.h"

#include "firmware/QxBootLoad.h"

#include "TestEnv.h"
#include "TimeFactor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

// A loopback address that no other test is likely to use at the same time.
std::string randomLoopback()
{
    static std::mt19937 rng(std::random_device {}());
    return "127." + std::to_string(100 + rng() % 100) + "." + std::to_string(rng() % 250) + "."
        + std::to_string(1 + rng() % 250);
}

class WiFiUpload : public BootSimTest {
protected:
    // Starts the bridge simulator; the component gets its address and data port.
    void startSim(std::vector<std::string> args)
    {
        args.insert(args.begin(), { "--out", dir.file("image.bin"), "--log", dir.file("sim.log") });
        for (int attempt = 0; attempt < 5; ++attempt) {
            ip = randomLoopback();
            std::vector<std::string> all { "--udp", ip + ":0" };
            all.insert(all.end(), args.begin(), args.end());
            sim = std::make_unique<SimProcess>("bootsim.py", all);
            if (sim->Started())
                break;
        }
        ASSERT_TRUE(sim->Started()) << "bridge simulator did not start";
        port = sim->Ready().at(2);
        bl.SetUseBRENVIK_WIFI(true);
        bl.SetRemoteIP(ip);
        bl.SetRemotePort(port);
    }
    // The connection test against the simulated module.
    void connect()
    {
        // The module leaves "+ok" unanswered: that wait is cut from its device length of 2 s.
        TBootloadTimings timings = bl.Timings();
        timings.ModuleAnswerMs = 200;
        bl.SetTimings(timings);
        bl.SetWiFiActive(true);
        ASSERT_TRUE(testenv::waitUntil([&] { return !ev.connects.empty(); }, 10s));
        ASSERT_EQ(ev.connects, std::vector<bool> { true });
        ASSERT_TRUE(bl.WiFiActive());
        ASSERT_EQ(ev.statuses.back(), std::make_pair(std::string("WiFi Connected Success"), 0));
        ev.statuses.clear();
        ev.order.clear();
    }
    std::string ip;
    std::string port;
};

} // namespace

TEST_F(WiFiUpload, PaddedUploadInTheDefaultDialect)
{
    startSim({ "--page", "128" });
    connect();
    const std::string img = randomImage(5000, 3);
    bl.SetWsadBIN(img);
    bl.UploadBIN();
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(ev.endAction, _upload);
    EXPECT_EQ(ev.endStatus, 0);
    EXPECT_EQ(ev.Milestones(), (std::vector<std::string> { "info", "start", "ok", "end" }));
    EXPECT_EQ(ev.uploadStart, 5120);
    EXPECT_EQ(ev.progress.size(), 40u);
    ASSERT_TRUE(simLogged("end"));
    EXPECT_EQ(SimFile(dir.file("image.bin")), img + std::string(120, '\xFF'));
}

TEST_F(WiFiUpload, PaddedUploadInTheOwnerHeaderDialect)
{
    startSim({ "--dialect", "m1284p", "--page", "256", "--mcu", "atmega1284p" });
    connect();
    bl.SetOwnerHeader("!,*,&,256,0x1FC00");
    const std::string img = randomImage(1000, 4);
    bl.SetWsadBIN(img);
    bl.UploadBIN();
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(ev.endStatus, 0);
    EXPECT_EQ(ev.uploadStart, 1024);
    EXPECT_EQ(ev.infos.at(0).Microcontroller, "atmega1284p");
    ASSERT_TRUE(simLogged("end"));
    EXPECT_EQ(SimFile(dir.file("image.bin")), img + std::string(24, '\xFF'));
}

TEST_F(WiFiUpload, CheckOnlyRun)
{
    startSim({});
    connect();
    bl.CheckBLS();
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(ev.endAction, _check_bls);
    EXPECT_EQ(ev.endStatus, 0);
    EXPECT_EQ(ev.infoActions, std::vector<TMBaction> { _check_bls });
    EXPECT_EQ(SimLog(dir.file("sim.log")), (std::vector<std::string> { "reset", "info i" }));
}

TEST_F(WiFiUpload, SilentBootloaderIsNoResponse)
{
    startSim({ "--mode", "silent" });
    connect();
    TBootloadTimings timings = bl.Timings();
    timings.WiFi.PromptPollMs = 20;
    bl.SetTimings(timings);
    const auto t0 = Clock::now();
    bl.UploadBIN();
    ASSERT_TRUE(waitEnd());
    EXPECT_GE(Clock::now() - t0, 660ms); // about 35 silent polls of 20 ms
    EXPECT_LT(Clock::now() - t0, 10s * testenv::timeFactor()); // a hang guard
    ASSERT_EQ(ev.statuses.size(), 1u);
    EXPECT_EQ(ev.statuses[0], std::make_pair(ip + ":" + port + " - no response from BLS", -100));
    EXPECT_EQ(ev.endAction, _check_bls);
    EXPECT_EQ(ev.endStatus, -1);
}

TEST_F(WiFiUpload, BadPageSizeRefusedChipAndStall)
{
    struct Case {
        std::vector<std::string> args;
        bool refuse;
        std::pair<std::string, int> status;
    } cases[] = {
        { { "--mode", "bad-page" }, false,
            { "ERROR - Bad PageSize from BLS [BLS&0,F800,atmega644p,20000000,1.0]", -101 } },
        { {}, true, { "\"Stop Bad Target - atmega644p\"", -112 } },
        { { "--mode", "stall", "--stall-after", "1" }, false, { "Timeout", -200 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status.first);
        TQxBootload one(nullptr);
        one.SetTimings(shortTimings());
        BootEvents e(one);
        e.refuseChip = c.refuse;
        startSim(c.args);
        one.SetUseBRENVIK_WIFI(true);
        one.SetRemoteIP(ip);
        one.SetRemotePort(port);
        one.SetWiFiActive(true);
        ASSERT_TRUE(testenv::waitUntil([&] { return one.WiFiActive(); }, 10s));
        e.statuses.clear();
        one.SetWsadBIN(randomImage(300));
        one.UploadBIN();
        ASSERT_TRUE(testenv::waitUntil([&] { return e.ends > 0; }, 30s));
        ASSERT_FALSE(e.statuses.empty());
        EXPECT_EQ(e.statuses.back(), c.status);
        EXPECT_EQ(e.endStatus, -1);
        EXPECT_EQ(e.uploadOK, 0);
    }
}

TEST_F(WiFiUpload, ConnectionTestWithoutAModuleFails)
{
    // On the host's loopback another test's late datagram may reach the test's free port and end the
    // wait early.
    TESSALY_PREFER_PRIVATE_NETWORK();
    bl.SetRemoteIP(randomLoopback());
    const auto t0 = Clock::now();
    bl.SetWiFiActive(true);
    ASSERT_TRUE(testenv::waitUntil([&] { return !ev.connects.empty(); }, 10s));
    EXPECT_GE(Clock::now() - t0, 1900ms);
    EXPECT_EQ(ev.connects, std::vector<bool> { false });
    EXPECT_FALSE(bl.WiFiActive());
    EXPECT_EQ(ev.statuses,
        (std::vector<std::pair<std::string, int>> {
            { "WIFI Connection problem", -200 }, { "WiFi Disconnected", -215 } }));
}

TEST_F(WiFiUpload, PasswordAnswerMustNameTheModuleExactly)
{
    // The module at 127.a.b.c answers "127.a.b.c3,...": its address is only a prefix of that field.
    std::unique_ptr<SimProcess> module;
    std::string moduleIp;
    for (int attempt = 0; attempt < 5; ++attempt) {
        moduleIp = randomLoopback();
        module = std::make_unique<SimProcess>(
            "modsim.py", std::vector<std::string> { "--module", moduleIp + ",Clock,wrong-ip" });
        if (module->Started())
            break;
    }
    ASSERT_TRUE(module->Started());
    // An answer wait of a minute: a refusal well before it came from the answer, not from a time-out.
    TBootloadTimings timings = bl.Timings();
    timings.ModuleAnswerMs = 60000;
    bl.SetTimings(timings);
    bl.SetRemoteIP(moduleIp);
    bl.SetWiFiActive(true);
    const auto t0 = Clock::now();
    ASSERT_TRUE(testenv::waitUntil([&] { return !ev.connects.empty(); }, 30s));
    EXPECT_EQ(ev.connects, std::vector<bool> { false });
    EXPECT_LT(Clock::now() - t0, 10s * testenv::timeFactor());
}

TEST_F(WiFiUpload, MissingPortOrAddress)
{
    startSim({});
    bl.SetRemotePort(" ");
    connect(); // the test speaks to the configuration port, whatever the data port is
    bl.UploadBIN();
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(ev.statuses, (std::vector<std::pair<std::string, int>> { { "Missing or bad Port", -200 } }));
    EXPECT_EQ(ev.endStatus, -1);

    TQxBootload noAddress(nullptr);
    BootEvents e(noAddress);
    noAddress.SetUseBRENVIK_WIFI(true);
    noAddress.SetRemotePort("8899");
    plat::PostMessage(noAddress.Handle(), WM_QXBL_WIFI_CONNECT, 0, 1);
    ASSERT_TRUE(testenv::waitUntil([&] { return noAddress.WiFiActive(); }));
    e.statuses.clear();
    noAddress.UploadBIN();
    ASSERT_TRUE(testenv::waitUntil([&] { return e.ends > 0; }));
    EXPECT_EQ(
        e.statuses, (std::vector<std::pair<std::string, int>> { { "Missing or bad IP address", -200 } }));
}

TEST_F(WiFiUpload, SocketThatCannotBindReportsItsError)
{
    // 192.0.2.1 (a documentation address) is no address of this host: the bind fails, nothing is sent.
    bl.SetLocalIP("192.0.2.1");
    bl.SetRemoteIP("127.0.0.1");
    bl.SetRemotePort("8899");
    bl.SetUseBRENVIK_WIFI(true);
    plat::PostMessage(bl.Handle(), WM_QXBL_WIFI_CONNECT, 0, 1);
    ASSERT_TRUE(testenv::waitUntil([&] { return bl.WiFiActive(); }));
    ev.statuses.clear();
    bl.CheckBLS();
    ASSERT_TRUE(waitEnd());
    ASSERT_EQ(ev.statuses.size(), 1u);
    EXPECT_EQ(ev.statuses[0].first.rfind("WiFi error # ", 0), 0u) << ev.statuses[0].first;
    EXPECT_EQ(ev.statuses[0].second, 99); // EADDRNOTAVAIL
    EXPECT_EQ(ev.endStatus, -1);
}
