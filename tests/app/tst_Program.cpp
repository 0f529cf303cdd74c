// The whole program, started as a user starts it, against the simulated clock inside a private
// network: it polls from port 8899 until the clock answers, and a restart brings back the address,
// port, module name and window places it stored.
#include "app/AppTexts.h"
#include "components/device/QxFormSR.h"
#include "platform/classes/StringList.h"
#include "platform/net/UDPBlockSocket.h"
#include "platform/win/Registry.h"
#include "platform/win/RegistryStore.h"

#include "NetNamespace.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

using namespace plat;
using namespace std::chrono_literals;

namespace {

const char* kReply = "+GCONF:0,200,1,0,21,85,128,171,213,1,50,6,30,3,600,1,2,0,21,5";

int countPolls(const std::string& log)
{
    std::istringstream lines(log);
    std::string line;
    int polls = 0;
    while (std::getline(lines, line))
        if (line.find("10.9.0.1 8899 41542b47434f4e463d3f0d") == 0) // "AT+GCONF=?" CR from the PC's port
            ++polls;
    return polls;
}

// Runs the program until it is told to close, the way a desktop session ends it.
class RunningProgram {
public:
    // errors: a file that takes the program's standard error (empty: the test's own).
    explicit RunningProgram(const std::string& errors = "")
    {
        const std::string exe = std::string(std::getenv("TESSALY_BINARY_DIR")) + "/src/app/tessaly";
        // The start-up update check asks a closed loopback port: nothing leaves the machine.
        setenv("TESSALY_UPDATE_URL", "http://127.0.0.1:1/tessaly.ini", 0);
        char* argv[] = { const_cast<char*>(exe.c_str()), nullptr };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!errors.empty())
            posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_EQ(posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    // True once it handles the request to close (its message loop is about to run).
    bool catchesTerminate() const
    {
        std::istringstream status(testenv::readFile("/proc/" + std::to_string(pid_) + "/status"));
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("SigCgt:", 0) == 0)
                return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
        return false;
    }
    // Asks it to close and answers its exit status.
    int close()
    {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~RunningProgram()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    pid_t pid_ = 0;
};

std::string readValue(TRegistry& reg, const std::string& key, const std::string& name)
{
    reg.CloseKey();
    if (!reg.OpenKeyReadOnly(key))
        return "<no key>";
    return reg.ReadString(name);
}

} // namespace

TEST(Program, PollsTheStoredClockAndRestoresItsSettingsAfterARestart)
{
    TESSALY_REQUIRE_PRIVATE_NETWORK("ip link add v0 type veth peer name v1", "ip addr add 10.9.0.1/24 dev v0",
        "ip addr add 10.9.0.2/24 dev v1", "ip link set v0 up", "ip link set v1 up",
        "ip route add default via 10.9.0.254 dev v0");
    testenv::TempDir home;
    testenv::ScopedEnv xdg("XDG_CONFIG_HOME", home.path());
    testenv::ScopedEnv qpa("QT_QPA_PLATFORM", "offscreen");
    const std::string storePath = home.path() + "/tessaly/registry.json";
    {
        TRegistry reg(RegistryStore::ForFile(storePath));
        ASSERT_TRUE(reg.OpenKey("\\Software\\tessaly", true));
        reg.WriteString(app_texts::RegIpAddr, "10.9.0.2");
        reg.WriteString(app_texts::RegPort, "8899");
        reg.WriteString(app_texts::RegIpName, "clock-room");
        ASSERT_TRUE(reg.OpenKey("\\Software\\tessaly\\Form1", true));
        reg.WriteString(formsr_value::Left, "30");
        reg.WriteString(formsr_value::Top, "40");
        reg.WriteString(formsr_value::Width, "533");
        reg.WriteString(formsr_value::Height, "560");
        reg.WriteString(formsr_value::Maximized, "0");
    }

    const std::string log = home.file("clock.log");
    const std::string script
        = std::string(std::getenv("TESSALY_SOURCE_DIR")) + "/tests/app/sim/fake_clock.py";
    testenv::runCommand("sh -c 'echo $$ > " + home.file("clock.pid") + "; exec /usr/bin/python3 " + script
        + " 10.9.0.2 8899 " + log + " --answer-after 3 --gconf " + kReply + "' >/dev/null 2>&1 &");
    ASSERT_TRUE(testenv::waitUntil([&] { return testenv::readFile(log).rfind("ready", 0) == 0; }, 10s));
    struct StopClock {
        std::string pidFile;
        ~StopClock() { kill(std::atoi(testenv::readFile(pidFile).c_str()), SIGTERM); }
    } stopClock { home.file("clock.pid") };

    for (int run = 0; run < 2; ++run) {
        const int before = countPolls(testenv::readFile(log));
        RunningProgram program;
        // Polled once a second until the third poll is answered; then the poll stops.
        ASSERT_TRUE(
            testenv::waitUntil([&] { return countPolls(testenv::readFile(log)) >= before + 1; }, 15s));
        if (run == 0) {
            ASSERT_TRUE(testenv::waitUntil([&] { return countPolls(testenv::readFile(log)) >= 3; }, 10s));
            // Two and a half poll periods: a poll that went on would show.
            EXPECT_TRUE(testenv::staysQuiet([&] { return countPolls(testenv::readFile(log)) == 3; }, 2500ms))
                << "the poll goes on after the clock answered";
        }
        EXPECT_EQ(program.close(), 0);

        TRegistry reg(RegistryStore::ForFile(storePath));
        EXPECT_EQ(readValue(reg, "\\Software\\tessaly", app_texts::RegIpAddr), "10.9.0.2");
        EXPECT_EQ(readValue(reg, "\\Software\\tessaly", app_texts::RegPort), "8899");
        EXPECT_EQ(readValue(reg, "\\Software\\tessaly", app_texts::RegIpName), "clock-room");
        EXPECT_EQ(readValue(reg, "\\Software\\tessaly\\Form1", formsr_value::Left), "30");
        EXPECT_EQ(readValue(reg, "\\Software\\tessaly\\Form1", formsr_value::Top), "40");
        EXPECT_EQ(readValue(reg, "\\Software\\tessaly\\Form1", formsr_value::Height), "560");
    }
}

namespace {

// Runs the program once on the screens of an offscreen set-up and answers where Form1 was stored.
struct Placement {
    std::string left, top;
};

Placement runOnScreens(const testenv::TempDir& home, const std::string& screens)
{
    const std::string config = home.file("screens.json");
    testenv::writeFile(config, "{ \"screens\": [ " + screens + " ] }");
    testenv::ScopedEnv qpa("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    TUDPBlockSocket clock; // the stored clock: its first poll comes once the message loop runs
    clock.Bind("127.0.0.1", "8898");
    EXPECT_EQ(clock.LastError(), 0);
    RunningProgram program;
    const std::string storePath = home.path() + "/tessaly/registry.json";
    EXPECT_TRUE(testenv::waitUntil([&] { return clock.CanRead(0); }, 10s)) << "the program polls";
    EXPECT_EQ(program.close(), 0);
    TRegistry reg(RegistryStore::ForFile(storePath));
    return { readValue(reg, "\\Software\\tessaly\\Form1", "Left"),
        readValue(reg, "\\Software\\tessaly\\Form1", "Top") };
}

} // namespace

TEST(Program, AWindowOnARemovedSecondScreenComesBackOntoTheFirst)
{
    TESSALY_REQUIRE_PRIVATE_NETWORK("ip link add v0 type veth peer name v1", "ip addr add 10.9.0.1/24 dev v0",
        "ip link set v0 up", "ip link set v1 up");
    testenv::TempDir home;
    testenv::ScopedEnv xdg("XDG_CONFIG_HOME", home.path());
    {
        TRegistry reg(RegistryStore::ForFile(home.path() + "/tessaly/registry.json"));
        ASSERT_TRUE(reg.OpenKey("\\Software\\tessaly", true));
        reg.WriteString("ip_addr", "127.0.0.1");
        reg.WriteString("port", "8898");
        ASSERT_TRUE(reg.OpenKey("\\Software\\tessaly\\Form1", true));
        reg.WriteString("Left", "1200");
        reg.WriteString("Top", "50");
        reg.WriteString("Width", "533");
        reg.WriteString("Height", "481");
        reg.WriteString("maximized", "0");
    }
    const std::string first
        = R"({ "name": "A", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96 })";
    const std::string second
        = R"({ "name": "B", "x": 1024, "y": 0, "width": 800, "height": 600, "logicalDpi": 96 })";

    const Placement both = runOnScreens(home, first + ", " + second);
    EXPECT_EQ(both.left, "1200") << "a place on the second screen is kept while it is there";
    EXPECT_EQ(both.top, "50");

    const Placement alone = runOnScreens(home, first);
    EXPECT_EQ(alone.left, "491") << "1024 - 533: the whole window on the remaining screen";
    EXPECT_EQ(alone.top, "50");
}

TEST(Program, ADamagedSettingsFileGivesOneWarningLine)
{
    TESSALY_REQUIRE_PRIVATE_NETWORK("ip link add v0 type veth peer name v1", "ip addr add 10.9.0.1/24 dev v0",
        "ip link set v0 up", "ip link set v1 up");
    testenv::TempDir home;
    testenv::ScopedEnv xdg("XDG_CONFIG_HOME", home.path());
    testenv::ScopedEnv qpa("QT_QPA_PLATFORM", "offscreen");
    const std::string storePath = home.path() + "/tessaly/registry.json";
    std::filesystem::create_directories(home.path() + "/tessaly");
    const std::string damaged = "{\"format\": \"tessaly registry 1\", \"HKEY_CURR";
    testenv::writeFile(storePath, damaged);

    const std::string errors = home.file("stderr.txt");
    {
        // A whole run: the start-up reads, the window shown, the saves of the close and the exit.
        RunningProgram program(errors);
        EXPECT_TRUE(testenv::waitUntil([&] { return program.catchesTerminate(); }, 10s));
        EXPECT_EQ(program.close(), 0);
    }
    std::istringstream lines(testenv::readFile(errors));
    std::vector<std::string> about;
    std::string line;
    while (std::getline(lines, line))
        if (line.find("registry.json") != std::string::npos)
            about.push_back(line);
    ASSERT_EQ(about.size(), 1u) << testenv::readFile(errors);
    EXPECT_NE(about[0].find("is damaged"), std::string::npos) << about[0];
    EXPECT_EQ(testenv::readFile(storePath + ".damaged"), damaged);
    TRegistry reg(RegistryStore::ForFile(storePath));
    EXPECT_NE(readValue(reg, "\\Software\\tessaly\\Form1", "Width"), "<no key>") << "the new file is whole";
}

TEST(Program, StartsWithoutTheLibrariesOnlySomeFeaturesNeed)
{
    // What the dynamic loader maps before the program's first line runs; transfers, FTDI adapters,
    // cabinets and encrypted archives bring their libraries when first used.
    const std::string exe = std::string(std::getenv("TESSALY_BINARY_DIR")) + "/src/app/tessaly";
    FILE* pipe = popen(("LD_TRACE_LOADED_OBJECTS=1 '" + exe + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string loaded;
    char buffer[4096];
    while (const size_t n = fread(buffer, 1, sizeof buffer, pipe))
        loaded.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0) << loaded;
    ASSERT_NE(loaded.find("libQt6Widgets.so"), std::string::npos) << loaded;
    for (const char* library : { "libcurl.so", "libssl.so", "libcrypto.so", "libgnutls.so", "libftdi1.so",
             "libusb-1.0.so", "libmspack.so", "libcrypto++.so" })
        EXPECT_EQ(loaded.find(library), std::string::npos) << library << " is loaded at start:\n" << loaded;
}
