// The self-update end to end, as a person does it, under Xvfb and driven with xdotool: a copy of
// the program in a temporary folder (the build's own binary is never touched), with its own home,
// inside a private network namespace, finds a newer copy on a local HTTPS server, announces it in
// its status bar, runs the wizard to Restart, ends, and the new program starts from the same path.

#include "platform/restarter/Sha256.h"
#include "platform/win/FileUtils.h"
#include "platform/win/Registry.h"
#include "platform/win/RegistryStore.h"

#include "NetNamespace.h"
#include "NuNetPeers.h"
#include "TestEnv.h"
#include "TimeFactor.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <signal.h>
#include <sys/stat.h>
#include <thread>

#include <QImage>
#include <QString>

// Last: Xlib's macros (None, Status) would change the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// The first window whose name contains text; empty when there is none.
std::string Window(const std::string& display, const std::string& text)
{
    const std::string ids
        = Output("DISPLAY=" + display + " xdotool search --name '" + text + "' 2>/dev/null");
    return ids.substr(0, ids.find('\n'));
}

void Click(const std::string& display, const std::string& window, int x, int y)
{
    testenv::runCommand("DISPLAY=" + display + " xdotool mousemove --window " + window + " "
        + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

class Xvfb {
public:
    Xvfb()
    {
        // Xvfb takes the first free display itself and writes its number once it listens. Without
        // -noreset the server resets when its last client leaves, and a program started just after
        // the old one ended (the restarter's) finds no display.
        testenv::runCommand("Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>'"
            + dir.file("display") + "' >/dev/null 2>&1 & echo $! > '" + dir.file("pid") + "'");
        started = testenv::waitUntil(
            [&] {
                const std::string number = testenv::readFile(dir.file("display"));
                if (number.empty() || number.back() != '\n')
                    return false;
                display = ":" + number.substr(0, number.size() - 1);
                return testenv::runCommand("DISPLAY=" + display + " xdotool getmouselocation >/dev/null 2>&1")
                    == 0;
            },
            30s);
    }
    ~Xvfb()
    {
        // Gone before the next test starts its own: a server still on its way out removes the
        // socket of a display number that a new one has just taken.
        const pid_t pid = std::atoi(testenv::readFile(dir.file("pid")).c_str());
        if (pid > 0 && kill(pid, SIGTERM) == 0)
            testenv::waitUntil([&] { return kill(pid, 0) != 0; }, 10s);
    }
    testenv::TempDir dir;
    std::string display;
    bool started = false;
};

// What the server offers: the same update over HTTPS or plain HTTP, extra lines for the program's
// entry, the route the program is served from (the peer's "paced" route sends it slowly), and a
// data file that goes with the program as a second application component.
struct Offer {
    bool https = true;
    std::string entryExtra;
    std::string route = "files";
    bool dataFile = false;
    // Where the program's entry points, under an HTTPS control file: "" (the offer's own server),
    // "plain" (a plain-HTTP server's copy) or "redirect" (HTTPS answering with a redirect to it).
    std::string programRoute;
    // In place of the application update, one entry that puts a file into the user's autostart folder.
    bool autostart = false;
};

// The copy, its server and its screen; Start() drives the program up to the wizard's first click,
// Run() on to its second.
class EndToEnd {
public:
    explicit EndToEnd(const Offer& offer = {})
        : app(root.file("app"))
        , srv(root.file("srv"))
        , home(root.file("home"))
        , dataFile(offer.dataFile)
    {
        for (const std::string& d : { app, srv, home + "/.config", root.file("tmp") })
            fs::create_directories(d);
        const std::string build = std::string(std::getenv("TESSALY_BINARY_DIR")) + "/src/app/tessaly";
        fs::copy_file(build, app + "/tessaly");
        fs::copy_file(build, srv + "/tessaly");
        const uint32_t words[4] = { 0xFEEF04BD, 0x00010000, 0x00010000, 0x00000002 };
        testenv::writeFile(root.file("rec"), std::string(reinterpret_cast<const char*>(words), sizeof words));
        EXPECT_EQ(testenv::runCommand("objcopy --update-section .tessaly_version=" + root.file("rec") + " '"
                      + srv + "/tessaly'"),
            0);
        EXPECT_TRUE(nutest::makeCertificate(root.path(), cert, key));
        std::vector<std::string> args { "--root", srv };
        if (offer.https)
            args.insert(args.end(), { "--tls", cert, key });
        peer = std::make_unique<nutest::Peer>("http", args);
        const std::string server = peer->base(offer.https ? "https" : "http");
        base = server + "/files/";
        std::string programUrl = server + "/" + offer.route + "/tessaly";
        if (!offer.programRoute.empty()) {
            plain = std::make_unique<nutest::Peer>("http", std::vector<std::string> { "--root", srv });
            programUrl = offer.programRoute == "plain"
                ? plain->base("http") + "/files/tessaly"
                : server + "/to/" + plain->base("http") + "/files/tessaly";
        }
        const int count = 1 + (dataFile ? 1 : 0);
        std::string control = "[update]\nnewversion=1.0.0.2\nlocalversion=" + app
            + "/tessaly\n[application]\nappupdate=1\nappname=" + app + "/tessaly\nappcomps=tessaly"
            + (dataFile ? " tessaly.dat" : "") + "\n[files]\ncount=" + std::to_string(count)
            + "\n[file1]\nurl=" + programUrl + "\ntargetdir=" + app + "\nhidden=1\nnewsize="
            + std::to_string(fs::file_size(srv + "/tessaly")) + "\n" + offer.entryExtra;
        if (offer.autostart) {
            testenv::writeFile(srv + "/run-me.desktop", "[Desktop Entry]\nExec=/bin/true\n");
            control = "[update]\nnewversion=1.0.0.2\nlocalversion=" + app
                + "/tessaly\n[files]\ncount=1\n[file1]\nurl=" + base + "run-me.desktop\ntargetdir=" + home
                + "/.config/autostart\nhidden=1\n";
        }
        if (dataFile) {
            testenv::writeFile(app + "/tessaly.dat", "old data");
            testenv::writeFile(srv + "/tessaly.dat", "new data");
            control += "[file2]\nurl=" + base + "tessaly.dat\ntargetdir=" + app + "\nhidden=1\nnewsize=8\n";
        }
        testenv::writeFile(srv + "/tessaly.ini", control);
        original = testenv::readFile(app + "/tessaly");
    }
    ~EndToEnd()
    {
        for (const char* text : { "build 1", "build 2" })
            if (const std::string w = Window(x.display, "Tessaly  ver: 1.0.0 " + std::string(text));
                !w.empty())
                kill(std::atoi(Output("DISPLAY=" + x.display + " xdotool getwindowpid " + w).c_str()),
                    SIGKILL);
        // Lazily: a killed program may still hold its folder for a moment.
        for (auto it = mounts.rbegin(); it != mounts.rend(); ++it)
            testenv::runCommand("umount -l '" + *it + "'");
    }
    // Binds from over onto (inside the test's own mount namespace), read-only when asked; 0 when done.
    int Mount(const std::string& from, const std::string& onto, bool readOnly)
    {
        const int rc = testenv::runCommand("mount --bind '" + from + "' '" + onto + "'"
            + (readOnly ? " && mount -o remount,bind,ro '" + onto + "'" : std::string()));
        if (rc == 0)
            mounts.push_back(onto);
        return rc;
    }
    // Starts the copy, clicks panel 2, waits for the wizard's check and clicks Get update.
    // Drives the wizard to its download; awaitFetch waits until the program is asked for.
    void Start(bool awaitFetch = true)
    {
        ASSERT_TRUE(peer->started());
        ASSERT_TRUE(x.started);
        const std::string env = "env -u QT_QPA_PLATFORM DISPLAY=" + x.display + " HOME='" + home
            + "' XDG_CONFIG_HOME='" + home + "/.config' XDG_STATE_HOME='" + home + "/.local/state' TMPDIR='"
            + root.file("tmp") + "' TESSALY_CA_FILE='" + cert + "' TESSALY_UPDATE_URL='" + base
            + "tessaly.ini'";
        testenv::runCommand("cd '" + app + "' && " + env + " ./tessaly >'" + root.file("out")
            + "' 2>&1 & echo $! > '" + root.file("pid") + "'");
        oldPid = std::atoi(testenv::readFile(root.file("pid")).c_str());
        std::string main;
        ASSERT_TRUE(testenv::waitUntil(
            [&] { return !(main = Window(x.display, "Tessaly  ver: 1.0.0 build 1")).empty(); }, 60s))
            << Out();
        ASSERT_TRUE(testenv::waitUntil([&] { return ControlReads() >= 1; }, 60s));
        // Status panel 2 opens the wizard once the program has taken in the control file's answer,
        // which a loaded machine may delay past the request: clicked again until the wizard shows
        // (the main window takes no click while the modal wizard is up).
        auto nextClick = std::chrono::steady_clock::now();
        ASSERT_TRUE(testenv::waitUntil(
            [&] {
                if (!(wizard = Window(x.display, "Tessaly update")).empty())
                    return true;
                if (std::chrono::steady_clock::now() >= nextClick) {
                    Click(x.display, main, 260, 468);
                    nextClick = std::chrono::steady_clock::now() + 3s;
                }
                return false;
            },
            60s));
        // The wizard checks by itself; its button is ready once it has read the control file.
        ASSERT_TRUE(testenv::waitUntil([&] { return ControlReads() >= 2; }, 60s));
        std::this_thread::sleep_for(1s);
        Click(x.display, wizard, 407, 246); // Get update
        if (awaitFetch) {
            ASSERT_TRUE(testenv::waitUntil([&] { return Fetched(); }, 60s));
        }
    }
    // Start(), then the wizard's button again (Restart, or Exit), once the new files sit in the
    // working folder (the download page's Cancel button is where Restart will be).
    void Run()
    {
        Start();
        if (::testing::Test::HasFatalFailure())
            return;
        const std::string staged = root.file("tmp") + "/tessaly-" + std::to_string(getuid()) + "/";
        std::vector<std::string> names { "tessaly" };
        if (dataFile)
            names.push_back("tessaly.dat");
        ASSERT_TRUE(testenv::waitUntil(
            [&] {
                for (const std::string& name : names) {
                    std::error_code ec;
                    if (fs::file_size(staged + name, ec) != fs::file_size(srv + "/" + name) || ec)
                        return false;
                }
                return true;
            },
            60s));
        std::this_thread::sleep_for(2s);
        Click(x.display, wizard, 407, 246); // Restart, or Exit
    }
    int ControlReads() const
    {
        int n = 0;
        for (const auto& r : peer->requests())
            n += r.path == "/files/tessaly.ini" ? 1 : 0;
        return n;
    }
    bool Fetched() const
    {
        for (const auto& r : peer->requests())
            if (r.path.size() > 8 && r.path.substr(r.path.size() - 8) == "/tessaly")
                return true;
        return false;
    }
    bool OldRunning() const
    {
        const std::string stat = testenv::readFile("/proc/" + std::to_string(oldPid) + "/stat");
        return !stat.empty() && stat.find(") Z ") == std::string::npos;
    }
    // How many windows on the screen show text in their title (a message box takes the wizard's).
    int Shown(const std::string& text) const
    {
        const std::string ids = Output(
            "DISPLAY=" + x.display + " xdotool search --onlyvisible --name '" + text + "' 2>/dev/null");
        return ids.empty() ? 0 : static_cast<int>(std::count(ids.begin(), ids.end(), '\n')) + 1;
    }
    void PressReturn() const { testenv::runCommand("DISPLAY=" + x.display + " xdotool key Return"); }
    std::string Out() const { return testenv::readFile(root.file("out")); }
    // The old program still runs, no new one came, and its file is the one it started from.
    void ExpectOldProgramKept() const
    {
        EXPECT_TRUE(
            testenv::staysQuiet([&] { return OldRunning() && Window(x.display, "build 2").empty(); }, 3s));
        EXPECT_TRUE(testenv::readFile(app + "/tessaly") == original);
        EXPECT_TRUE(OldRunning());
    }

    testenv::TempDir root;
    std::string app, srv, home, cert, key, base, original, wizard;
    bool dataFile = false;
    std::unique_ptr<nutest::Peer> peer;
    std::unique_ptr<nutest::Peer> plain;
    Xvfb x;
    int oldPid = 0;
    std::vector<std::string> mounts;
};

// The SHA-256 of every file below a folder, by relative path.
std::map<std::string, std::string> Hashes(const std::string& folder)
{
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        std::string sha;
        int64_t size = 0;
        if (entry.is_regular_file() && plat::FileSha256(entry.path().string(), sha, size))
            out[fs::relative(entry.path(), folder).string()] = sha;
    }
    return out;
}

bool ToolsMissing()
{
    return testenv::runCommand("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") != 0;
}

TEST(EndToEnd, WizardReplacesTheRunningProgramAndStartsTheNewOne)
{
    if (ToolsMissing())
        GTEST_SKIP() << "Xvfb and xdotool are needed";
    TESSALY_REQUIRE_PRIVATE_NETWORK();
    EndToEnd e;
    e.Run();
    std::string fresh;
    ASSERT_TRUE(testenv::waitUntil(
        [&] { return !(fresh = Window(e.x.display, "Tessaly  ver: 1.0.0 build 2")).empty(); }, 90s))
        << testenv::readFile(e.root.file("out"));
    const int newPid = std::atoi(Output("DISPLAY=" + e.x.display + " xdotool getwindowpid " + fresh).c_str());
    EXPECT_NE(newPid, e.oldPid);
    EXPECT_FALSE(e.OldRunning());
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(newPid) + "/exe").string(), e.app + "/tessaly");
    const auto version = plat::GetFileVersion(e.app + "/tessaly");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->LS, 2u);
    struct stat st { };
    ASSERT_EQ(stat((e.app + "/tessaly").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
}

// A package whose checksum is not the announced one: the failure is shown, nothing is replaced.
TEST(EndToEnd, WrongChecksumLeavesTheProgramAsItWas)
{
    if (ToolsMissing())
        GTEST_SKIP() << "Xvfb and xdotool are needed";
    TESSALY_REQUIRE_PRIVATE_NETWORK();
    Offer offer;
    offer.entryExtra = "newchecksum=1\n";
    EndToEnd e(offer);
    e.Start();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // No click until the failure box is up: the download page's Cancel button sits where the
    // second click would land, and a slow check would be cancelled instead of failing.
    ASSERT_TRUE(testenv::waitUntil([&] { return e.Shown("Tessaly update") >= 2; }, 60s)) << e.Out();
    e.PressReturn();
    e.ExpectOldProgramKept();
    EXPECT_NE(e.Out().find("checksum"), std::string::npos) << e.Out();
}

// The same update over plain HTTP: the gate refuses it, the wizard says so in a message box
// without fetching the program, which keeps running byte-identical.
TEST(EndToEnd, PlainHttpUpdateLeavesTheProgramAsItWas)
{
    if (ToolsMissing())
        GTEST_SKIP() << "Xvfb and xdotool are needed";
    TESSALY_REQUIRE_PRIVATE_NETWORK();
    Offer offer;
    offer.https = false;
    EndToEnd e(offer);
    e.Start(false);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(testenv::waitUntil([&] { return e.Shown("Tessaly update") >= 2; }, 60s)) << e.Out();
    EXPECT_FALSE(e.Fetched());
    e.PressReturn();
    e.ExpectOldProgramKept();
}

// The server goes away while the new program comes in slowly: the wizard says the download
// failed, and nothing is replaced.
TEST(EndToEnd, ServerStoppingMidDownloadLeavesTheProgramAsItWas)
{
    if (ToolsMissing())
        GTEST_SKIP() << "Xvfb and xdotool are needed";
    TESSALY_REQUIRE_PRIVATE_NETWORK();
    Offer offer;
    offer.route = "paced";
    EndToEnd e(offer);
    e.Start();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    std::this_thread::sleep_for(1s);
    e.peer->stop();
    ASSERT_TRUE(testenv::waitUntil([&] { return e.Shown("Tessaly update") >= 2; }, 60s)) << e.Out();
    e.PressReturn();
    e.ExpectOldProgramKept();
    EXPECT_NE(e.Out().find("Cannot download update file"), std::string::npos) << e.Out();
}

// A program folder the program may not write (a read-only mount): the restart is refused before
// the program ends, and the wizard says why.
TEST(EndToEnd, ReadOnlyProgramFolderIsRefusedAndTheProgramKeepsRunning)
{
    if (ToolsMissing())
        GTEST_SKIP() << "Xvfb and xdotool are needed";
    TESSALY_REQUIRE_PRIVATE_NETWORK();
    EndToEnd e;
    ASSERT_EQ(e.Mount(e.app, e.app, true), 0);
    e.Run();
    ASSERT_TRUE(testenv::waitUntil([&] { return e.Shown("Tessaly update") >= 2; }, 60s)) << e.Out();
    EXPECT_TRUE(e.OldRunning());
    e.PressReturn();
    e.ExpectOldProgramKept();
    EXPECT_NE(e.Out().find("Cannot delete file : " + e.app + "/tessaly"), std::string::npos) << e.Out();
}

// The restarter replaces the program, then cannot set the old data file aside (its place is held
// by a mount): it puts the old program back and starts it, which tells the user.
TEST(EndToEnd, RestarterRollBackStartsTheOldProgramAgain)
{
    if (ToolsMissing())
        GTEST_SKIP() << "Xvfb and xdotool are needed";
    TESSALY_REQUIRE_PRIVATE_NETWORK();
    Offer offer;
    offer.dataFile = true;
    EndToEnd e(offer);
    testenv::writeFile(e.root.file("held.dat"), "old data");
    ASSERT_EQ(e.Mount(e.root.file("held.dat"), e.app + "/tessaly.dat", false), 0);
    e.Run();
    ASSERT_TRUE(testenv::waitUntil([&] { return !e.OldRunning(); }, 60s)) << e.Out();
    std::string again;
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            again = Window(e.x.display, "Tessaly  ver: 1.0.0 build 1");
            return !again.empty() && e.Shown("Tessaly update") >= 1;
        },
        90s))
        << e.Out();
    const int pid = std::atoi(Output("DISPLAY=" + e.x.display + " xdotool getwindowpid " + again).c_str());
    EXPECT_NE(pid, e.oldPid);
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(pid) + "/exe").string(), e.app + "/tessaly");
    EXPECT_TRUE(testenv::readFile(e.app + "/tessaly") == e.original);
    EXPECT_EQ(testenv::readFile(e.app + "/tessaly.dat"), "old data");
    for (const auto& entry : fs::directory_iterator(e.app))
        EXPECT_NE(entry.path().filename().string().rfind(".nusetup-", 0), 0u) << entry.path();
    EXPECT_TRUE(Window(e.x.display, "build 2").empty());
    e.PressReturn();
}

// ---- The start-up check on a machine whose name server never answers

// A window's pixels as the X server holds them (0xRRGGBB), row by row; empty when it cannot be read.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Shot Grab(const std::string& display, const std::string& window)
{
    Shot shot;
    Display* dpy = XOpenDisplay(display.c_str());
    if (!dpy)
        return shot;
    const ::Window id = std::strtoul(window.c_str(), nullptr, 10);
    XWindowAttributes attributes {};
    if (XGetWindowAttributes(dpy, id, &attributes) && attributes.map_state == IsViewable) {
        if (XImage* image
            = XGetImage(dpy, id, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap)) {
            shot.width = attributes.width;
            shot.height = attributes.height;
            for (int y = 0; y < shot.height; ++y)
                for (int x = 0; x < shot.width; ++x)
                    shot.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
            XDestroyImage(image);
        }
    }
    XCloseDisplay(dpy);
    return shot;
}

// How many pixels of the box differ between two shots of the same window.
int Changed(const Shot& a, const Shot& b, int left, int top, int right, int bottom)
{
    if (a.width != b.width || a.height != b.height || a.pixels.empty())
        return -1;
    int n = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, a.height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, a.width); ++x)
            n += a.at(x, y) != b.at(x, y) ? 1 : 0;
    return n;
}

// Painted: most of the window is something other than the black of a window nothing drew into.
bool Painted(const Shot& shot)
{
    if (shot.pixels.empty())
        return false;
    const auto black = std::count(shot.pixels.begin(), shot.pixels.end(), 0u);
    return black * 4 < static_cast<long>(shot.pixels.size());
}

// A bound UDP socket on 127.0.0.1 at port; -1 when it cannot be had.
int LoopbackUdp(int port)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int Waiting(int fd)
{
    int bytes = 0;
    return ioctl(fd, FIONREAD, &bytes) == 0 ? bytes : 0;
}

std::chrono::milliseconds Scaled(std::chrono::milliseconds bound)
{
    return std::chrono::milliseconds(static_cast<long long>(bound.count() * testenv::timeFactor()));
}

// The program as a new user starts it, its default update address unchanged, on a machine whose
// name server takes every question and answers none (a socket on port 53 that nobody reads) and
// whose default route leads to an address nobody holds. The simulated clock is a socket the
// stored address points at.
class OfflineStart {
public:
    OfflineStart()
    {
        for (const std::string& d : { home + "/.config", home + "/.local/state" })
            fs::create_directories(d);
        testenv::writeFile(root.file("resolv.conf"), "nameserver 127.0.0.1\n");
        resolverBound = nameServer >= 0 && clock >= 0
            && testenv::runCommand("mount --bind '" + root.file("resolv.conf") + "' /etc/resolv.conf") == 0;
        plat::TRegistry reg(plat::RegistryStore::ForFile(home + "/.config/tessaly/registry.json"));
        stored = reg.OpenKey("\\Software\\tessaly", true);
        reg.WriteString("ip_addr", "127.0.0.1");
        reg.WriteString("port", "8898");
    }
    ~OfflineStart()
    {
        if (pid > 0)
            kill(pid, SIGKILL);
        if (resolverBound)
            testenv::runCommand("umount -l /etc/resolv.conf");
        for (int fd : { nameServer, clock })
            if (fd >= 0)
                close(fd);
    }
    // Starts the program and waits until its window is on the screen; answers that window.
    std::string Start()
    {
        const std::string exe = std::string(std::getenv("TESSALY_BINARY_DIR")) + "/src/app/tessaly";
        testenv::runCommand("cd '" + root.path()
            + "' && env -u QT_QPA_PLATFORM -u TESSALY_UPDATE_URL DISPLAY=" + x.display + " HOME='" + home
            + "' XDG_CONFIG_HOME='" + home + "/.config' XDG_STATE_HOME='" + home + "/.local/state' '" + exe
            + "' >'" + root.file("out") + "' 2>&1 & echo $! > '" + root.file("pid") + "'");
        pid = std::atoi(testenv::readFile(root.file("pid")).c_str());
        std::string window;
        testenv::waitUntil(
            [&] {
                window = Output("DISPLAY=" + x.display
                    + " xdotool search --onlyvisible --name 'Tessaly  ver:'" + " 2>/dev/null | head -n1");
                return !window.empty();
            },
            Scaled(60s));
        mapped = std::chrono::steady_clock::now();
        return window;
    }
    // Sends SIGTERM and answers whether the program ended within the bound.
    bool TerminatesWithin(std::chrono::milliseconds bound)
    {
        kill(pid, SIGTERM);
        // Started through a shell, it is not this process's child: gone, or a zombie, is ended.
        const bool ended = testenv::waitUntil(
            [&] {
                const std::string stat = testenv::readFile("/proc/" + std::to_string(pid) + "/stat");
                return stat.empty() || stat.find(") Z ") != std::string::npos;
            },
            bound);
        if (ended)
            pid = 0;
        return ended;
    }
    std::chrono::milliseconds SinceMapped() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - mapped);
    }
    std::string Out() const { return testenv::readFile(root.file("out")); }
    // The screen, the silent name server, the clock and the stored address are in place.
    bool Ready() const { return x.started && resolverBound && stored; }

    testenv::TempDir root;
    std::string home = root.file("home");
    int nameServer = LoopbackUdp(53);
    int clock = LoopbackUdp(8898);
    bool resolverBound = false;
    bool stored = false;
    Xvfb x;
    pid_t pid = 0;
    std::chrono::steady_clock::time_point mapped;
};

#define OFFLINE_MACHINE()                                                                                    \
    TESSALY_REQUIRE_PRIVATE_NETWORK("ip link add v0 type veth peer name v1",                                 \
        "ip addr add 10.9.0.1/24 dev v0", "ip link set v0 up", "ip link set v1 up",                          \
        "ip route add default via 10.9.0.254 dev v0")

TEST(EndToEnd, AnUnansweredNameLookUpHoldsNeitherTheWindowNorTheClockPoll)
{
    if (ToolsMissing())
        GTEST_SKIP() << "Xvfb and xdotool are needed";
    OFFLINE_MACHINE();
    OfflineStart e;
    ASSERT_TRUE(e.Ready());
    const std::string window = e.Start();
    ASSERT_FALSE(window.empty()) << e.Out();
    Shot first;
    EXPECT_TRUE(testenv::waitUntil([&] { return Painted(first = Grab(e.x.display, window)); }, Scaled(1s)))
        << e.Out();
    ASSERT_FALSE(first.pixels.empty());
    // Asked, and still unanswered: the check is waiting in its look-up.
    ASSERT_TRUE(testenv::waitUntil([&] { return Waiting(e.nameServer) > 0; }, Scaled(10s)));

    // A click on "Colors" at one second switches the page.
    std::this_thread::sleep_for(std::max(0ms, 1000ms - e.SinceMapped()));
    Click(e.x.display, window, 150, 197);
    EXPECT_TRUE(testenv::waitUntil(
        [&] { return Changed(first, Grab(e.x.display, window), 4, 215, 529, 450) > 1000; }, Scaled(1s)));

    // The poll reaches the clock on time.
    EXPECT_TRUE(testenv::waitUntil([&] { return Waiting(e.clock) > 0; }, Scaled(2s) - e.SinceMapped()))
        << e.SinceMapped().count() << " ms";
    std::array<char, 64> poll {};
    EXPECT_EQ(std::string(poll.data(), std::max<ssize_t>(0, recv(e.clock, poll.data(), poll.size(), 0))),
        "AT+GCONF=?\r");

    // The look-up gives up in the end: panel 2 gets its text, the failure goes to standard error.
    const int h = first.height;
    EXPECT_TRUE(testenv::waitUntil(
        [&] { return Changed(first, Grab(e.x.display, window), 230, h - 22, 520, h - 3) > 20; }, Scaled(60s)))
        << e.Out();
    EXPECT_TRUE(
        testenv::waitUntil([&] { return e.Out().find("tessaly: update:") != std::string::npos; }, Scaled(5s)))
        << e.Out();
    EXPECT_TRUE(e.TerminatesWithin(Scaled(1s)));
}

TEST(EndToEnd, TerminationDuringAnUnansweredLookUpEndsTheProgramAtOnce)
{
    if (ToolsMissing())
        GTEST_SKIP() << "Xvfb and xdotool are needed";
    OFFLINE_MACHINE();
    OfflineStart e;
    ASSERT_TRUE(e.Ready());
    ASSERT_FALSE(e.Start().empty()) << e.Out();
    ASSERT_TRUE(testenv::waitUntil([&] { return Waiting(e.nameServer) > 0; }, Scaled(10s)));
    EXPECT_TRUE(e.TerminatesWithin(Scaled(1s))) << e.Out();
}

} // namespace

namespace {

// The ways around the program gate, each refused with its text: nothing is fetched for the program's
// folder or run, nothing is written to the working folder or outside the install folder, and every
// file of the install folder is what it was (SHA-256 before and after).
TEST(EndToEnd, EveryRouteAroundTheGateIsRefusedAndWritesNothing)
{
    if (ToolsMissing())
        GTEST_SKIP() << "Xvfb and xdotool are needed";
    TESSALY_REQUIRE_PRIVATE_NETWORK();
    struct Row {
        const char* name;
        bool https;
        std::string programRoute;
        bool autostart;
        std::string refusal;
    };
    const std::vector<Row> rows = {
        { "plain-HTTP control file, application update", false, "", false,
            "Refused: appupdate needs a control file from a local folder or HTTPS" },
        { "HTTPS control file, program at a plain-HTTP address", true, "plain", false,
            "Refused: tessaly needs a local folder or HTTPS with the certificate check: http://" },
        { "HTTPS control file, program redirected to plain HTTP", true, "redirect", false,
            "Refused: tessaly was redirected away from HTTPS" },
        { "plain-HTTP control file, a file for the autostart folder", false, "", true,
            "Refused: run-me.desktop needs a control file from a local folder or HTTPS" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Offer offer;
        offer.https = row.https;
        offer.programRoute = row.programRoute;
        offer.autostart = row.autostart;
        EndToEnd e(offer);
        const auto before = Hashes(e.app);
        e.Start(false);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(testenv::waitUntil([&] { return e.Shown("Tessaly update") >= 2; }, 60s)) << e.Out();
        EXPECT_NE(e.Out().find(row.refusal), std::string::npos) << e.Out();
        // (Under "redirect" the HTTPS server is asked, and answers with the redirect only.)
        if (row.programRoute != "redirect") {
            EXPECT_FALSE(e.Fetched());
        }
        if (e.plain) {
            for (const auto& r : e.plain->requests())
                EXPECT_NE(r.path, "/files/tessaly");
        }
        e.PressReturn();
        e.ExpectOldProgramKept();
        EXPECT_EQ(Hashes(e.app), before);
        const std::string work = e.root.file("tmp") + "/tessaly-" + std::to_string(getuid());
        EXPECT_FALSE(fs::exists(work + "/tessaly"));
        // Nothing fetched stays in the working folder under any name, nor a staging folder of the
        // update (other parts of the program keep private folders of their own there: the programmer
        // tool's folder comes with the lock file that marks it as this run's).
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(work, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("avrdude-", 0) == 0)
                continue;
            EXPECT_TRUE(!entry.is_regular_file() && name.rfind("NUPD", 0) != 0)
                << entry.path() << " was left in the working folder";
        }
        EXPECT_FALSE(fs::exists(e.home + "/.config/autostart")) << "not even its folder";
    }
}

// What an earlier update left in the working folder (a program under a component's name that this
// update does not bring) is never put in place by a later, legitimate update: only its own files are.
TEST(EndToEnd, ALaterUpdatePlacesOnlyItsOwnFiles)
{
    if (ToolsMissing())
        GTEST_SKIP() << "Xvfb and xdotool are needed";
    TESSALY_REQUIRE_PRIVATE_NETWORK();
    EndToEnd e;
    // The control file names a data component that this update does not fetch; a stale copy waits.
    testenv::writeFile(e.app + "/tessaly.dat", "old data");
    std::string control = testenv::readFile(e.srv + "/tessaly.ini");
    control.replace(control.find("appcomps=tessaly"), 16, "appcomps=tessaly tessaly.dat");
    testenv::writeFile(e.srv + "/tessaly.ini", control);
    const std::string work = e.root.file("tmp") + "/tessaly-" + std::to_string(getuid());
    fs::create_directories(work);
    fs::permissions(work, fs::perms::owner_all);
    testenv::writeFile(work + "/tessaly.dat", "planted data");
    auto expected = Hashes(e.app);
    expected["tessaly"] = plat::Sha256Hex(testenv::readFile(e.srv + "/tessaly"));
    e.Run();
    std::string fresh;
    ASSERT_TRUE(testenv::waitUntil(
        [&] { return !(fresh = Window(e.x.display, "Tessaly  ver: 1.0.0 build 2")).empty(); }, 90s))
        << e.Out();
    EXPECT_EQ(Hashes(e.app), expected);
    EXPECT_EQ(testenv::readFile(e.app + "/tessaly.dat"), "old data");
}

// ---- Two copies of the program on one machine

// The second copy finds the clock link's port held by the first: its status panel 0 says so across
// the bar, where the first shows its link state ("connected": its clock answered) in the panel's
// own width. Both keep running. Loopback only: the machine has no other network.
TEST(EndToEnd, ASecondCopySaysThePortIsInUse)
{
    if (ToolsMissing())
        GTEST_SKIP() << "Xvfb and xdotool are needed";
    TESSALY_REQUIRE_PRIVATE_NETWORK();
    Xvfb screen;
    ASSERT_TRUE(screen.started);
    testenv::TempDir root;
    const std::string home = root.file("home");
    fs::create_directories(home + "/.config");
    const int clock = LoopbackUdp(8898);
    ASSERT_GE(clock, 0);
    {
        plat::TRegistry reg(plat::RegistryStore::ForFile(home + "/.config/tessaly/registry.json"));
        ASSERT_TRUE(reg.OpenKey("\\Software\\tessaly", true));
        reg.WriteString("ip_addr", "127.0.0.1");
        reg.WriteString("port", "8898");
    }
    std::vector<pid_t> pids;
    const auto start = [&](int copy) {
        const std::string exe = std::string(std::getenv("TESSALY_BINARY_DIR")) + "/src/app/tessaly";
        const std::string out = root.file("out" + std::to_string(copy));
        testenv::runCommand("cd '" + root.path() + "' && env -u QT_QPA_PLATFORM DISPLAY=" + screen.display
            + " HOME='" + home + "' XDG_CONFIG_HOME='" + home + "/.config' XDG_STATE_HOME='" + home
            + "/.local/state' TESSALY_UPDATE_URL=http://127.0.0.1:1/tessaly.ini '" + exe + "' >'" + out
            + "' 2>&1 & echo $! > '" + root.file("pid") + "'");
        pids.push_back(std::atoi(testenv::readFile(root.file("pid")).c_str()));
    };
    struct Ending {
        std::vector<pid_t>& pids;
        ~Ending()
        {
            for (pid_t pid : pids)
                kill(pid, SIGKILL);
        }
    } ending { pids };
    // The window of a copy, by its process.
    const auto windowOf = [&](pid_t pid) {
        const std::string ids = Output(
            "DISPLAY=" + screen.display + " xdotool search --onlyvisible --name 'Tessaly  ver:' 2>/dev/null");
        size_t at = 0;
        while (at < ids.size()) {
            const size_t end = std::min(ids.find('\n', at), ids.size());
            const std::string id = ids.substr(at, end - at);
            if (std::atoi(Output("DISPLAY=" + screen.display + " xdotool getwindowpid " + id).c_str()) == pid)
                return id;
            at = end + 1;
        }
        return std::string();
    };

    start(1);
    std::string first;
    ASSERT_TRUE(testenv::waitUntil([&] { return !(first = windowOf(pids[0])).empty(); }, Scaled(60s)));
    // Its link is up: its poll reaches the clock, which answers it.
    ASSERT_TRUE(testenv::waitUntil([&] { return Waiting(clock) > 0; }, Scaled(10s)));
    sockaddr_in from {};
    socklen_t fromSize = sizeof from;
    char poll[64];
    ASSERT_GT(recvfrom(clock, poll, sizeof poll, 0, reinterpret_cast<sockaddr*>(&from), &fromSize), 0);
    EXPECT_EQ(ntohs(from.sin_port), 8899);
    const std::string reply = "+GCONF:0,200,1,0,21,85,128,171,213,1,50,6,30,3,600,1,2,0,21,5";
    ASSERT_EQ(sendto(clock, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), fromSize),
        static_cast<ssize_t>(reply.size()));

    // The status bar's panels: 0 (85 wide, from the left), then 1 (140), which the program leaves
    // empty: dark text beyond panel 0 is the second copy's notice. The bar's text rows are the 11
    // above its bottom 8.
    const auto inkBeyondPanel0 = [](const Shot& s) {
        int n = 0;
        for (int y = s.height - 19; y < s.height - 8; ++y)
            for (int x = 95; x < 220; ++x) {
                const uint32_t p = s.at(x, y);
                n += ((p >> 16) * 299 + ((p >> 8) & 0xFF) * 587 + (p & 0xFF) * 114) / 1000 < 110;
            }
        return n;
    };
    // The first copy on its own (the second's window will lie over it), once it shows its link.
    Shot a, b;
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            a = Grab(screen.display, first);
            return Painted(a);
        },
        Scaled(10s)));
    testenv::pumpFor(500ms);
    a = Grab(screen.display, first);
    ASSERT_TRUE(Painted(a));
    EXPECT_EQ(inkBeyondPanel0(a), 0) << "the first copy's link state fits its panel";

    start(2);
    std::string second;
    ASSERT_TRUE(testenv::waitUntil([&] { return !(second = windowOf(pids[1])).empty(); }, Scaled(60s)));
    EXPECT_TRUE(testenv::waitUntil(
        [&] {
            b = Grab(screen.display, second);
            return Painted(b) && inkBeyondPanel0(b) > 40;
        },
        Scaled(10s)))
        << "the second copy's panel 0 tells why its link is down";
    ASSERT_TRUE(Painted(b));
    EXPECT_GT(Changed(a, b, 2, b.height - 19, 84, b.height - 8), 20) << "the two copies say different things";
    // Both still run.
    for (pid_t pid : pids)
        EXPECT_EQ(kill(pid, 0), 0);
    const std::string out = std::string(std::getenv("TESSALY_BINARY_DIR"));
    for (const auto& [name, shot] :
        { std::pair<const char*, const Shot*> { "first", &a }, { "second", &b } }) {
        QImage image(shot->width, shot->height, QImage::Format_RGB32);
        for (int y = 0; y < shot->height; ++y)
            for (int x = 0; x < shot->width; ++x)
                image.setPixel(x, y, 0xFF000000u | shot->at(x, y));
        EXPECT_TRUE(image.save(QString::fromStdString(out + "/two_copies_" + name + ".png")));
    }
    close(clock);
}

} // namespace
