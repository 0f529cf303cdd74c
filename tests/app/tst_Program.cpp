// The whole program, started as a user starts it, against the simulated clock inside a private
// network: it polls from port 8899 until the clock answers, and a restart brings back the address,
// port, module name and window places it stored.
#include "app/AppTexts.h"
#include "components/device/QxFormSR.h"
#include "platform/classes/StringList.h"
#include "platform/win/Registry.h"
#include "platform/win/RegistryStore.h"

#include "NetNamespace.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <csignal>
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
    RunningProgram()
    {
        const std::string exe = std::string(std::getenv("TESSALY_BINARY_DIR")) + "/src/app/tessaly";
        char* argv[] = { const_cast<char*>(exe.c_str()), nullptr };
        EXPECT_EQ(posix_spawn(&pid_, exe.c_str(), nullptr, nullptr, argv, environ), 0);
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
