// The WiFi module search, run only inside network namespaces that the test makes: the test
// process re-runs itself under `unshare -rn` (its own network), and the simulated modules live in
// a further namespace behind a veth pair. The broadcast to 255.255.255.255 never leaves them.
#include "BootEvents.h"
#include "ShortTimings.h"
#include "SimProcess.h"
#include "TimeFactor.h"

#include "firmware/QxBootLoad.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

bool insideNamespace()
{
    const char* v = std::getenv("TESSALY_FW_NETNS");
    return v && std::string(v) == "1";
}

// Runs the current test again inside a new user and network namespace. Answers false (with
// the reason) when this host does not allow that.
bool runInNamespace(std::string& why)
{
    if (!testenv::haveProgram("unshare") || !testenv::haveProgram("ip")) {
        why = "unshare or ip (iproute2) is missing";
        return false;
    }
    if (testenv::runCommand("unshare -rn sh -c 'ip link add v0 type veth peer name v1' >/dev/null 2>&1")
        != 0) {
        why = "this kernel does not let an unprivileged user make network namespaces with veth pairs";
        return false;
    }
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        why = "cannot find the test program";
        return false;
    }
    testenv::TempDir dir;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
    const std::string skipFile = dir.file("skipped");
    const int rc = testenv::runCommand("unshare -rn env TESSALY_FW_NETNS=1 TESSALY_FW_SKIPFILE='" + skipFile
        + "' '" + std::string(self, static_cast<size_t>(n)) + "' --gtest_filter='" + filter + "'");
    const std::string skipped = testenv::readFile(skipFile);
    if (!skipped.empty()) {
        why = skipped;
        return false;
    }
    EXPECT_EQ(rc, 0) << "the test failed inside its network namespace (see its output above)";
    return true;
}

void skipInside(const std::string& why)
{
    if (const char* f = std::getenv("TESSALY_FW_SKIPFILE"))
        testenv::writeFile(f, why);
}

// Inside the namespace: this side is 10.0.0.1 with a default route over v0; the modules sit on v1 in
// a namespace of their own.
class ModuleNetwork {
public:
    explicit ModuleNetwork(const std::vector<std::string>& modules)
    {
        testenv::runCommand("ip link set lo up");
        std::vector<std::string> args { "--iface", "v1", "--log", log.file("modules.log") };
        for (const std::string& m : modules) {
            args.push_back("--module");
            args.push_back(m);
        }
        sim = std::make_unique<SimProcess>("modsim.py", args, std::vector<std::string> { "unshare", "-n" });
        if (sim->Ready().empty() || sim->Ready()[0] != "STARTED")
            return;
        const std::string pid = std::to_string(sim->Pid());
        if (testenv::runCommand("ip link add v0 type veth peer name v1 netns " + pid) != 0
            || testenv::runCommand("ip addr add 10.0.0.1/24 dev v0") != 0
            || testenv::runCommand("ip link set v0 up") != 0
            || testenv::runCommand("ip route add default dev v0") != 0)
            return;
        const std::vector<std::string> ready = sim->ReadLine(10000);
        // The search broadcasts once: until the kernel has marked the link up (which a loaded
        // machine can put off for a while), its packets are dropped.
        ok = !ready.empty() && ready[0] == "READY"
            && testenv::waitUntil(
                [] { return testenv::runCommand("ip -o link show dev v0 | grep -q 'state UP'") == 0; },
                std::chrono::seconds(10));
    }
    std::string Log() const { return testenv::readFile(log.file("modules.log")); }

    bool ok = false;
    testenv::TempDir log;
    std::unique_ptr<SimProcess> sim;
};

// Each query spends one answer wait on the "+ok" that no module answers; the waits leave the
// simulated modules ample time on a loaded machine. The rounds leave the queries' threads several
// seconds even when they start late, and the search still ends as soon as every query has, well
// inside its 31 rounds.
TBootloadTimings searchTimings()
{
    const double factor = std::max(1.0, testenv::timeFactor());
    TBootloadTimings timings = shortTimings();
    timings.ModuleAnswerMs = static_cast<int>(300 * factor);
    timings.SearchRoundMs = static_cast<uint32_t>(200 * factor);
    timings.SearchSilentPolls = static_cast<int>(25 * factor);
    return timings;
}

} // namespace

TEST(WiFiModuleSearch, ListsAnsweringModulesSortedAndLeavesOutFailingOnes)
{
    if (!insideNamespace()) {
        std::string why;
        if (!runInNamespace(why))
            GTEST_SKIP() << "module search needs network namespaces: " << why;
        return;
    }
    // Answer order 10.0.0.3 before 10.0.0.2: the list comes sorted all the same.
    // 10.0.0.7 names itself with a line break and an escape sequence.
    ModuleNetwork net({ "10.0.0.3,clock-a,ok", "10.0.0.2,Clock-B,ok", "10.0.0.4,Clock-C,fail-netp",
        "10.0.0.5,Clock-D,silent", "10.0.0.6,Stray,short", "10.0.0.7,Clock\\x1b[2J\\r\\nE\\t1,ok" });
    if (!net.ok) {
        skipInside("the module network could not be set up");
        GTEST_SKIP();
    }
    TQxBootload bl(nullptr);
    const TBootloadTimings timings = searchTimings();
    bl.SetTimings(timings);
    BootEvents ev(bl);
    const auto t0 = Clock::now();
    bl.GetWiFiModulesList();
    ASSERT_TRUE(testenv::waitUntil([&] { return ev.ends > 0; }, 20s));
    EXPECT_LT(Clock::now() - t0,
        std::chrono::milliseconds(timings.SearchPollMs * (timings.SearchSilentPolls + 1)
            + timings.SearchRounds * timings.SearchRoundMs));
    EXPECT_EQ(ev.endAction, _wifi_list);
    EXPECT_EQ(ev.endStatus, 0);
    EXPECT_TRUE(ev.statuses.empty());
    ASSERT_EQ(ev.wifiCount, 3) << "the modules' log:\n" << net.Log();
    ASSERT_EQ(ev.wifiList.size(), 3u);
    const TWIFIitem& b = ev.wifiList[0];
    EXPECT_EQ(b.IP, "10.0.0.2");
    EXPECT_EQ(b.Port, "8899");
    EXPECT_EQ(b.UDP_TCP, "UDP");
    EXPECT_EQ(b.cln_srv, "Server");
    EXPECT_EQ(b.Baudrate, "115200");
    EXPECT_EQ(b.Name, "Clock-B");
    EXPECT_EQ(ev.wifiList[1].IP, "10.0.0.3");
    EXPECT_EQ(ev.wifiList[1].Name, "clock-a");
    EXPECT_EQ(ev.wifiList[2].IP, "10.0.0.7");
    EXPECT_EQ(ev.wifiList[2].Port, "8899");
    EXPECT_EQ(ev.wifiList[2].Name, "Clock[2JE 1") << "one line, without control characters";
    // The silent module heard the broadcast (with the default password) and never answered.
    EXPECT_NE(net.Log().find("10.0.0.5 'QZ-B47MARLOWPIKES'"), std::string::npos) << net.Log();
    // The failing module was asked for its network settings.
    EXPECT_NE(net.Log().find("10.0.0.4 'AT+NETP=?\\r'"), std::string::npos) << net.Log();
}

// A module that puts line breaks and control characters into its network and UART settings: its
// list line holds each field on one line, without them.
TEST(WiFiModuleSearch, AModulesSettingsEnterItsLineCleaned)
{
    if (!insideNamespace()) {
        std::string why;
        if (!runInNamespace(why))
            GTEST_SKIP() << "module search needs network namespaces: " << why;
        return;
    }
    ModuleNetwork net({ "10.0.0.8,Clock-F,hostile" });
    if (!net.ok) {
        skipInside("the module network could not be set up");
        GTEST_SKIP();
    }
    TQxBootload bl(nullptr);
    bl.SetTimings(searchTimings());
    BootEvents ev(bl);
    bl.GetWiFiModulesList();
    ASSERT_TRUE(testenv::waitUntil([&] { return ev.ends > 0; }, 20s));
    EXPECT_EQ(ev.endAction, _wifi_list);
    EXPECT_EQ(ev.endStatus, 0) << (ev.statuses.empty() ? "" : ev.statuses.front().first);
    ASSERT_EQ(ev.wifiList.size(), 1u) << net.Log();
    const TWIFIitem& f = ev.wifiList[0];
    EXPECT_EQ(f.IP, "10.0.0.8");
    EXPECT_EQ(f.Port, "8899\u203A") << "one line, without control characters";
    EXPECT_EQ(f.UDP_TCP, "UDP[2J");
    EXPECT_EQ(f.cln_srv, "Server");
    EXPECT_EQ(f.Baudrate, "115200");
    EXPECT_EQ(f.Name, "Clock-F");
}

TEST(WiFiModuleSearch, NoModuleEndsInTheTimeoutStatus)
{
    if (!insideNamespace()) {
        std::string why;
        if (!runInNamespace(why))
            GTEST_SKIP() << "module search needs network namespaces: " << why;
        return;
    }
    ModuleNetwork net({});
    if (!net.ok) {
        skipInside("the module network could not be set up");
        GTEST_SKIP();
    }
    TQxBootload bl(nullptr);
    bl.SetTimings(shortTimings());
    BootEvents ev(bl);
    const auto t0 = Clock::now();
    bl.GetWiFiModulesList();
    ASSERT_TRUE(testenv::waitUntil([&] { return ev.ends > 0; }, 20s));
    const auto took = Clock::now() - t0;
    EXPECT_GE(took, 420ms); // six silent polls of 20 ms and 31 rounds of 10 ms
    EXPECT_LT(took, 10s * testenv::timeFactor()); // a hang guard
    EXPECT_EQ(ev.statuses,
        (std::vector<std::pair<std::string, int>> { { "Get WiFi modules list - Timeout", -200 } }));
    EXPECT_EQ(ev.wifiCount, -1);
    EXPECT_EQ(ev.endAction, _wifi_list);
    EXPECT_EQ(ev.endStatus, -1);
}

TEST(WiFiModuleSearch, ModuleThatFallsSilentMakesTheSearchTimeOutAndItsLateResultIsDropped)
{
    if (!insideNamespace()) {
        std::string why;
        if (!runInNamespace(why))
            GTEST_SKIP() << "module search needs network namespaces: " << why;
        return;
    }
    ModuleNetwork net({ "10.0.0.2,Clock-A,ok", "10.0.0.3,Clock-M,mute" });
    if (!net.ok) {
        skipInside("the module network could not be set up");
        GTEST_SKIP();
    }
    auto bl = std::make_unique<TQxBootload>(nullptr);
    // The search waits 31 rounds of 10 ms for the queries; the mute module's query waits a second for "+ok"
    // and as long for "AT+". Rounds stretched by a loaded machine still end long before that query.
    TBootloadTimings timings = shortTimings();
    timings.ModuleAnswerMs = 1000;
    timings.SearchSilentPolls = static_cast<int>(25 * std::max(1.0, testenv::timeFactor()));
    bl->SetTimings(timings);
    BootEvents ev(*bl);
    const auto firstSearch = Clock::now();
    bl->GetWiFiModulesList();
    ASSERT_TRUE(testenv::waitUntil([&] { return ev.ends > 0; }, 20s));
    EXPECT_EQ(ev.statuses,
        (std::vector<std::pair<std::string, int>> { { "Get WiFi modules list - Timeout", -200 } }));
    EXPECT_EQ(ev.wifiCount, -1);
    // The mute module's query is still waiting for "AT+" and ends after the search; a second search
    // meanwhile is not disturbed by it, nor by the first query's late result.
    ev.ends = 0;
    ev.statuses.clear();
    bl->GetWiFiModulesList();
    ASSERT_TRUE(testenv::waitUntil([&] { return ev.ends > 0; }, 20s));
    const auto firstQueryEnded = firstSearch + 2 * std::chrono::milliseconds(timings.ModuleAnswerMs) + 500ms;
    testenv::pumpFor(
        std::max(0ms, std::chrono::duration_cast<std::chrono::milliseconds>(firstQueryEnded - Clock::now())));
    EXPECT_EQ(ev.statuses,
        (std::vector<std::pair<std::string, int>> { { "Get WiFi modules list - Timeout", -200 } }));
    EXPECT_EQ(ev.ends, 1);
    EXPECT_EQ(ev.wifiCount, -1);
    // Destroying the component ends the queries still running at once, long answer waits and all.
    TBootloadTimings longAnswers = timings;
    longAnswers.ModuleAnswerMs = 60000;
    bl->SetTimings(longAnswers);
    bl->GetWiFiModulesList();
    testenv::pumpFor(300ms);
    const auto t0 = Clock::now();
    bl.reset();
    EXPECT_LT(Clock::now() - t0, 10s * testenv::timeFactor()); // far short of the minute's wait
}
