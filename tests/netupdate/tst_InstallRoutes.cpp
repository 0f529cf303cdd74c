// What decides whether the programs of an update run: the routes its files take, not what the programs
// are called. While any entry of the update comes (or, before its files, will come) over plain HTTP,
// or the working folder holds a file the update did not bring, no program is given arguments and no
// program the update brought runs, however it is started; with every file over HTTPS they run. What
// only passes through the working folder leaves it when its step ends. A file is taken only as checked:
// a program file needs a size or a checksum, an error page is no file, and a download without an
// announced size stops at a ceiling.

#include "NuInstallSupport.h"
#include "NuNetWorld.h"
#include "TimeFactor.h"

#include "CabinetSet.h"
#include "platform/fs/FileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace nutest;
namespace fs = std::filesystem;

namespace {

class InstallRoutes : public SharedPeersTest {
protected:
    // The wizard's steps for a control file fetched over HTTPS; the result of GetFileUpdates.
    static int RunUpdate(RecordingUpdate& update, const std::string& control)
    {
        testenv::writeFile(sPeers->root.file("update.ini"), control);
        testenv::ScopedEnv ca("TESSALY_CA_FILE", sPeers->cert);
        update.UpdateUpdate = nuuSilent;
        update.URL = sPeers->https->base("https") + "/files/update.ini";
        update.UpdateType = httpUpdate;
        update.ExtractCAB = true;
        EXPECT_EQ(update.StartConnection(), 0);
        EXPECT_EQ(update.GetControlFile(), 0);
        EXPECT_EQ(update.HandleActions(), 0);
        EXPECT_GT(update.GetFileDetails(), 0);
        const int result = update.GetFileUpdates();
        EXPECT_EQ(update.UpdateActions(), 0);
        update.StopConnection();
        return result;
    }
    static std::vector<std::string> Refusals(const RecordingUpdate& update)
    {
        std::vector<std::string> refusals;
        for (const StatusReport& report : update.reports)
            if (report.id == 980)
                refusals.push_back(report.text);
        return refusals;
    }
    static bool Requested(const Peer& peer, const std::string& name)
    {
        for (const PeerRequest& request : peer.requests())
            if (request.path.find(name) != std::string::npos)
                return true;
        return false;
    }

    NoProxyEnvironment noProxy;
};

// The dynamic loader of this machine's programs; empty when none of the usual places holds one.
std::string DynamicLoader()
{
    for (const char* path : { "/lib64/ld-linux-x86-64.so.2", "/lib/ld-linux-aarch64.so.1",
             "/lib/ld-linux-armhf.so.3", "/lib/ld-linux.so.2", "/lib/ld-musl-x86_64.so.1" })
        if (fs::exists(path))
            return path;
    return std::string();
}

// An update brings, over HTTPS, a cabinet that unpacks into the working folder a copy of the shell
// under a neutral name and a script (both marked as programs), and evil.sh over plain HTTP (or HTTPS in
// the trusted rows). None of the programs is on any list of shells or interpreters, and no action names
// evil.sh as it is spelt: the gate holds by the route evil.sh took alone.
TEST_F(InstallRoutes, NoProgramRunsAFileOfTheUpdateWhileAnyEntryTakesAnUntrustedRoute)
{
    const std::string loader = DynamicLoader();
    struct Case {
        const char* name;
        bool allHttps;
        std::string action; // <work>, <home> and <loader> stand for their paths
        const char* refusedKey; // the action refused; nullptr when it runs
        const char* named; // what the refusal names
        bool leftover = false; // an earlier run left NUPDevil.sh in the working folder
        bool needsTar = false;
    };
    const std::string line = "-c \"sh <work>/e*.sh\"";
    const std::vector<Case> cases = {
        { "a copy of the shell under a neutral name, given a command line", false,
            "runafter=<work>/tool\nrunafterparam=" + line, "runafter", "evil.sh" },
        { "that copy started as ./tool", false, "runafter=./tool\nrunafterparam=" + line, "runafter",
            "evil.sh" },
        { "that copy through the dynamic loader", false,
            "runafter=<loader>\nrunafterparam=<work>/tool " + line, "runafter", "evil.sh" },
        { "a script of this update, started without arguments", false, "runafter=<work>/launch", "runafter",
            "evil.sh" },
        { "a copy of the shell found earlier in PATH", false, "runafter=ls\nrunafterparam=" + line,
            "runafter", "evil.sh" },
        { "an archiver running a command at a checkpoint", false,
            "runafter=tar\nrunafterparam=-cf /dev/null /dev/null --checkpoint=1 "
            "\"--checkpoint-action=exec=sh <work>/e*.sh\"",
            "runafter", "evil.sh", false, true },
        { "runbefore: a shell line that waits for the file", false,
            "runbefore=/bin/sh\nrunbeforeparam=-c \"for i in $(seq 100); do for f in <work>/e*.sh; do "
            "[ -f $f ] && exec sh $f; done; sleep 0.1; done\"",
            "runbefore", "evil.sh" },
        { "a leftover named with the engine's prefix", true,
            "runafter=/bin/sh\nrunafterparam=-c \"sh <work>/NUPD*.sh\"", "runafter", "NUPDevil.sh", true },
        { "all over https: the copy given a command line", true,
            "runafter=<work>/tool\nrunafterparam=" + line, nullptr, nullptr },
        { "all over https: the script of this update", true, "runafter=<work>/launch", nullptr, nullptr },
        { "all over https: a copy found earlier in PATH", true, "runafter=ls\nrunafterparam=" + line, nullptr,
            nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if ((c.needsTar && !testenv::haveProgram("tar"))
            || (c.action.find("<loader>") != std::string::npos && loader.empty())) {
            std::printf("skipped: %s\n", c.name);
            continue;
        }
        UpdateWorld world;
        ScriptedScreen screen;
        RecordingUpdate& update = world.update();
        const std::string ran = world.home() + "/ran";
        const auto filled = [&](std::string text) {
            for (const auto& [from, to] : { std::pair<std::string, std::string> { "<work>", world.workDir() },
                     { "<home>", world.home() }, { "<loader>", loader } })
                for (size_t at; (at = text.find(from)) != std::string::npos;)
                    text.replace(at, from.size(), to);
            return text;
        };
        // A copy of the shell earlier in PATH than any real ls.
        fs::create_directories(world.home() + "/bin");
        fs::copy_file("/bin/sh", world.home() + "/bin/ls");
        testenv::ScopedEnv path("PATH", world.home() + "/bin:" + std::getenv("PATH"));
        const ScopedCurrentFolder here(world.workDir());
        if (c.leftover)
            writeScript(world.work("NUPDevil.sh"), "echo ran > '" + ran + "'\n");
        const std::vector<std::string> cabinet
            = testenv::CabinetSetOf({ { { { "tool", testenv::readFile("/bin/sh"), 0x60 },
                                            { "launch", filled("#!/bin/sh\nsh <work>/e*.sh\n"), 0x60 } },
                                        {} } },
                { "tools.cab" });
        sPeers->put("tools.cab", cabinet[0]);
        sPeers->put("evil.sh", "echo ran > '" + ran + "'\n");
        const std::string evil
            = (c.allHttps ? sPeers->https->base("https") : sPeers->http->base("http")) + "/files/evil.sh";
        const std::string control = ControlWithFiles(
            { { sPeers->https->base("https") + "/files/tools.cab", world.workDir(), "compressed=1" },
                { evil, world.workDir() } },
            "[action]\n" + filled(c.action) + "\n[application]\nappname=" + world.home() + "/app/a.exe\n");

        EXPECT_EQ(RunUpdate(update, control), 0);
        ASSERT_TRUE(fs::exists(world.work("tool")));
        const std::vector<std::string> refusals = Refusals(update);
        for (const std::string& event : screen.events())
            EXPECT_NE(event.rfind("open:", 0), 0u) << event;
        if (!c.refusedKey) {
            EXPECT_EQ(refusals, std::vector<std::string>());
            EXPECT_TRUE(testenv::waitUntil([&] { return fs::exists(ran); }));
            continue;
        }
        EXPECT_EQ(refusals.size(), 1u) << testing::PrintToString(refusals);
        const std::string refusal = refusals.empty() ? std::string() : refusals[0];
        EXPECT_EQ(refusal.rfind("Refused: " + std::string(c.refusedKey) + " ", 0), 0u) << refusal;
        EXPECT_NE(refusal.find(c.named), std::string::npos) << refusal;
        EXPECT_TRUE(testenv::staysQuiet([&] { return !fs::exists(ran); }));
    }
}

// A file that came over plain HTTP into the working folder, and the later cabinet of a set, are gone
// once the files are placed: the next update, all over HTTPS, finds nothing it did not bring and runs
// its program with arguments.
TEST_F(InstallRoutes, WhatOnlyPassesThroughTheWorkingFolderLeavesItWithItsStep)
{
    UpdateWorld world;
    ScriptedScreen screen;
    const std::string app = world.home() + "/app";
    fs::create_directories(app);
    const auto [cab1, cab2] = testenv::TwoCabinetSet({ { "readme.txt", "read me" } },
        { "bin\\tool", std::string(30000, 't') }, { { "notes.txt", "notes" } }, "disk1.cab", "disk2.cab");
    sPeers->put("disk1.cab", cab1);
    sPeers->put("disk2.cab", cab2);
    sPeers->put("plain.txt", "over plain http");
    const std::string https = sPeers->https->base("https") + "/files/";
    EXPECT_EQ(RunUpdate(world.update(),
                  ControlWithFiles({ { https + "disk2.cab", world.workDir() },
                      { https + "disk1.cab", app, "compressed=1" },
                      { sPeers->http->base("http") + "/files/plain.txt", world.workDir() } })),
        0);
    EXPECT_EQ(testenv::readFile(app + "/notes.txt"), "notes");
    EXPECT_EQ(world.workListing(), std::vector<std::string>());

    const std::string ran = world.home() + "/ran";
    sPeers->put("next.txt", "next");
    world.update().ClearReports();
    EXPECT_EQ(RunUpdate(world.update(),
                  ControlWithFiles({ { https + "next.txt", app } },
                      "[action]\nrunafter=/bin/sh\nrunafterparam=-c \"echo ran > " + ran + "\"\n")),
        0);
    EXPECT_EQ(Refusals(world.update()), std::vector<std::string>());
    EXPECT_TRUE(testenv::waitUntil([&] { return fs::exists(ran); }));
}

// The disk as the ceiling of a download without an announced size sees it.
class FreeDisk : public plat::IDriveQueries {
public:
    explicit FreeDisk(int64_t free)
        : FFree(free)
        , FOld(plat::SetDriveQueries(this))
    {
    }
    ~FreeDisk() override { plat::SetDriveQueries(FOld); }
    FreeDisk(const FreeDisk&) = delete;
    FreeDisk& operator=(const FreeDisk&) = delete;
    int64_t DiskFree(const std::string&) override { return FFree; }
    bool IsRemovablePath(const std::string& path) override
    {
        return plat::HostDriveQueries().IsRemovablePath(path);
    }

private:
    int64_t FFree;
    plat::IDriveQueries* FOld;
};

// Only a file that is what the control file says it is gets in: a program file needs a size or a
// checksum (refused before it is asked for), an HTML answer for a file that is no page is an error
// page, and without an announced size the download stops at its ceiling, or is not begun when the
// disk would keep less than its reserve. Nothing of a refused file stays in the working folder.
TEST_F(InstallRoutes, AFileIsTakenOnlyAsTheControlFileDescribesIt)
{
    constexpr int64_t kReserve = int64_t(64) << 20;
    const std::string page = "<!DOCTYPE html>\n<html><body>502 Bad Gateway</body></html>\n";
    struct Case {
        const char* name;
        std::string path; // served as /<path>
        std::string file; // the entry's file name
        std::string extra; // more lines of its section
        const char* refusal; // part of the refusal; nullptr when it is placed
        bool asked = true; // the server is asked for it
        int64_t free = -1; // the disk's free bytes as the ceiling sees them; -1: the host's
    };
    const std::string size = "newsize=" + std::to_string(page.size());
    const std::vector<Case> cases = {
        { "a program file without size or checksum", "files/a.exe", "a.exe", "",
            "a.exe is a program file without a size or a checksum to check it by", false },
        { "a program file with its size", "files/a.exe", "a.exe", size, nullptr },
        { "a program file answered as a page", "page/a.exe", "a.exe", size,
            "a.exe came as an HTML page, which it is not" },
        { "a data file answered as a page", "page/data.bin", "data.bin", "",
            "data.bin came as an HTML page, which it is not" },
        { "a data file whose body opens as a page", "files/data.bin", "data.bin", "",
            "data.bin came as an HTML page, which it is not" },
        { "a page answered as a page", "page/notes.html", "notes.html", "", nullptr },
        { "no announced size, an endless answer", "endless/data.bin", "data.bin", "",
            "data.bin has no announced size and ran past the 1048576 bytes it may bring", true,
            kReserve + (int64_t(1) << 20) },
        { "no announced size, the disk below its reserve", "endless/data.bin", "data.bin", "",
            "data.bin has no announced size and the disk keeps less than 64 MiB free", false, kReserve - 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateWorld world;
        ScriptedScreen screen;
        const std::string app = world.home() + "/app";
        fs::create_directories(app);
        sPeers->put(c.file,
            c.file == "notes.html" || c.path.rfind("page/", 0) == 0 || c.file == "data.bin"
                ? page
                : std::string(page.size(), 'p'));
        std::unique_ptr<FreeDisk> disk = c.free >= 0 ? std::make_unique<FreeDisk>(c.free) : nullptr;
        const size_t before = sPeers->https->requests().size();
        const int result = RunUpdate(world.update(),
            ControlWithFiles({ { sPeers->https->base("https") + "/" + c.path, world.workDir(), c.extra } },
                "[application]\nappupdate=1\nappname=" + app + "/a.exe\nappcomps=a.exe\n"));
        const std::vector<PeerRequest> requests = sPeers->https->requests();
        const bool asked = std::any_of(requests.begin() + long(before), requests.end(),
            [&](const PeerRequest& r) { return r.path == "/" + c.path; });
        EXPECT_EQ(asked, c.asked);
        const std::vector<std::string> refusals = Refusals(world.update());
        if (!c.refusal) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(refusals, std::vector<std::string>());
            EXPECT_TRUE(fs::exists(world.work(c.file)));
            continue;
        }
        EXPECT_EQ(result, -1);
        EXPECT_EQ(refusals, std::vector<std::string>({ "Refused: " + std::string(c.refusal) }));
        EXPECT_EQ(world.workListing(), std::vector<std::string>());
    }
}

} // namespace
