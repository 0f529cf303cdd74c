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

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iostream>
#include <spawn.h>
#include <sstream>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    // errors: a file that takes the program's standard error (empty: the test's own). wrapper: a
    // program and its arguments that start it (empty: started itself).
    explicit RunningProgram(const std::string& errors = "", std::vector<std::string> wrapper = {})
    {
        const std::string exe = std::string(std::getenv("TESSALY_BINARY_DIR")) + "/src/app/tessaly";
        // The start-up update check asks a closed loopback port: nothing leaves the machine.
        setenv("TESSALY_UPDATE_URL", "http://127.0.0.1:1/tessaly.ini", 0);
        wrapper.push_back(exe);
        std::vector<char*> argv;
        for (std::string& arg : wrapper)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!errors.empty())
            posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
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

namespace {

// Counts the times a file in a folder is replaced (a save renames its new content over it).
class Replacements {
public:
    Replacements(const std::string& folder, std::string name)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
        , name_(std::move(name))
    {
        EXPECT_GE(inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO), 0);
    }
    ~Replacements() { ::close(fd_); }
    int count()
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                count_ += event->len > 0 && name_ == event->name;
                at += sizeof(inotify_event) + event->len;
            }
        return count_;
    }

private:
    int fd_;
    std::string name_;
    int count_ = 0;
};

// About 2 MiB of settings: a key of 20,000 values beside the program's own.
std::string bigSettings()
{
    std::string values;
    for (int i = 0; i < 20000; ++i)
        values += std::string(i ? "," : "") + "\"v" + std::to_string(i)
            + "\": {\"type\": \"REG_SZ\", \"data\": \"" + std::string(60, 'a' + i % 26) + "\"}";
    return "{\"format\": \"tessaly registry 1\", \"HKEY_CURRENT_USER\": {\"Software\\\\tessaly\": "
           "{\"ip_addr\": {\"type\": \"REG_SZ\", \"data\": \"127.0.0.1\"}}, \"Software\\\\big\": {"
        + values + "}}}";
}

std::vector<std::string> linesWith(const std::string& text, const std::string& part)
{
    std::vector<std::string> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.find(part) != std::string::npos)
            out.push_back(line);
    return out;
}

} // namespace

// What may sit where the settings file should be. Each run: the window comes at once (a FIFO
// without a writer would hold the start), one warning names what is wrong, the close writes the
// file once (a settings file of megabytes was rewritten per value) and says once when it cannot.
TEST(Program, SettingsFilesOfEveryKindStartAtOnceAndTheCloseWritesOnce)
{
    TESSALY_REQUIRE_PRIVATE_NETWORK("ip link add v0 type veth peer name v1", "ip addr add 10.9.0.1/24 dev v0",
        "ip link set v0 up", "ip link set v1 up");
    testenv::ScopedEnv qpa("QT_QPA_PLATFORM", "offscreen");
    const std::vector<std::string> noCapabilities { "/usr/bin/setpriv", "--bounding-set",
        "-dac_override,-dac_read_search" };
    struct Row {
        const char* name;
        std::function<void(const std::string& file)> make;
        const char* warning; // part of the one line about the file ("" for none)
        bool saves; // the close can write the file
        std::vector<std::string> wrapper;
    };
    const Row rows[] = {
        { "FIFO", [](const std::string& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
            "is not a regular file", true, {} },
        { "symlink loop", [](const std::string& f) { std::filesystem::create_symlink("registry.json", f); },
            "Too many levels of symbolic links", true, {} },
        { "directory", [](const std::string& f) { std::filesystem::create_directory(f); },
            "is a folder, not a file", true, {} },
        // Unreadable even for the superuser: started without the capabilities that pass over modes.
        { "unreadable",
            [](const std::string& f) {
                testenv::writeFile(f, "{\"format\": \"tessaly registry 1\", \"HKEY_CURRENT_USER\": {}}");
                ASSERT_EQ(chmod(f.c_str(), 0), 0);
            },
            "Permission denied", true, noCapabilities },
        { "2 MiB", [](const std::string& f) { testenv::writeFile(f, bigSettings()); }, "", true, {} },
        // Over the cap: refused from its size, kept aside whole.
        { "64 MiB",
            [](const std::string& f) {
                testenv::writeFile(f, bigSettings());
                std::filesystem::resize_file(f, 64u << 20);
            },
            "is larger than", true, {} },
        // A read-only folder: nothing can be saved, said once.
        { "read-only folder",
            [](const std::string& f) {
                testenv::writeFile(f, "{\"format\": \"tessaly registry 1\", \"HKEY_CURRENT_USER\": {}}");
                const std::string folder = std::filesystem::path(f).parent_path();
                ASSERT_EQ(testenv::runCommand("mount --bind '" + folder + "' '" + folder
                              + "' && mount -o "
                                "remount,bind,ro '"
                              + folder + "'"),
                    0);
            },
            "", false, {} },
    };
    std::ostringstream table;
    table << "kind | first window ms | close ms | warnings | writes\n";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testenv::TempDir home;
        testenv::ScopedEnv xdg("XDG_CONFIG_HOME", home.path());
        const std::string folder = home.path() + "/tessaly";
        const std::string file = folder + "/registry.json";
        std::filesystem::create_directories(folder);
        struct Unmount {
            std::string folder;
            ~Unmount() { testenv::runCommand("umount -l '" + folder + "' 2>/dev/null"); } // if mounted
        } unmount { folder };
        row.make(file);
        if (::testing::Test::HasFatalFailure())
            return;
        Replacements writes(folder, "registry.json");
        const std::string errors = home.file("stderr.txt");
        const auto started = std::chrono::steady_clock::now();
        RunningProgram program(errors, row.wrapper);
        ASSERT_TRUE(testenv::waitUntil([&] { return program.catchesTerminate(); }, 20s));
        const auto shown = std::chrono::steady_clock::now();
        EXPECT_EQ(writes.count(), 0) << "the start writes nothing";
        const auto closing = std::chrono::steady_clock::now();
        EXPECT_EQ(program.close(), 0);
        const auto ended = std::chrono::steady_clock::now();
        const std::string out = testenv::readFile(errors);
        const auto aboutFile = linesWith(out, "registry.json");
        const auto cannotSave = linesWith(out, "settings cannot be saved");
        const int written = writes.count();
        const auto ms
            = [](auto d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
        table << row.name << " | " << ms(shown - started) << " | " << ms(ended - closing) << " | "
              << aboutFile.size() + cannotSave.size() << " | " << written << "\n";

        if (*row.warning) {
            ASSERT_EQ(aboutFile.size(), 1u) << out;
            EXPECT_NE(aboutFile[0].find(row.warning), std::string::npos) << aboutFile[0];
            EXPECT_NE(aboutFile[0].find("default settings are used"), std::string::npos) << aboutFile[0];
        } else {
            EXPECT_TRUE(aboutFile.empty()) << out;
        }
        EXPECT_EQ(cannotSave.size(), row.saves ? 0u : 1u) << out;
        EXPECT_EQ(written, row.saves ? 1 : 0) << "one write per close";
        if (row.saves) {
            TRegistry reg(RegistryStore::ForFile(file));
            EXPECT_NE(readValue(reg, "\\Software\\tessaly\\Form1", "Width"), "<no key>")
                << "the new file is whole";
            if (*row.warning) {
                EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(file + ".damaged")));
                if (std::string(row.name) == "64 MiB") {
                    EXPECT_EQ(std::filesystem::file_size(file + ".damaged"), 64u << 20);
                }
            } else {
                EXPECT_EQ(readValue(reg, "\\Software\\big", "v19999"), std::string(60, 'a' + 19999 % 26));
            }
        }
    }
    std::cout << table.str();
}
