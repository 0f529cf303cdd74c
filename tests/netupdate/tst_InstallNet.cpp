// Installing from real peers. The gate for programs: a control file read from a local folder, or
// fetched over HTTPS with the certificate check on, may start programs and update the application;
// one fetched over plain HTTP, or over HTTPS without the check, may not, and places nothing outside
// the working folder. Page addresses take http and https only, whatever the control file's source.
// A download that fails on the way places nothing.

#include "NuInstallSupport.h"
#include "NuNetWorld.h"
#include "TimeFactor.h"
#include "netupdate/nucrc32.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

using namespace nutest;
namespace fs = std::filesystem;

namespace {

enum class Source { LocalFolder, Http, Https };

struct Row {
    const char* name;
    Source source;
    // The certificate check when the connection opens, and when the control file is fetched.
    TNetUpdateCertCheck checkAtConnect;
    TNetUpdateCertCheck checkAtFetch;
    bool allowed;
};

class InstallNet : public SharedPeersTest {
protected:
    // Runs one row in a world of its own, the wizard's steps in order.
    void RunRow(const Row& row)
    {
        UpdateWorld world;
        ScriptedScreen screen;
        RecordingUpdate& update = world.update();
        update.UpdateUpdate = nuuSilent;
        const std::string app = world.home() + "/app";
        fs::create_directories(app);
        // Writes its arguments, one a line, to the file named by its first argument.
        const std::string tool = world.home() + "/tool.sh";
        writeScript(
            tool, "out=\"$1\"; shift; printf '%s\\n' \"$@\" > \"$out.part\"; mv \"$out.part\" \"$out\"\n");
        const std::string before = world.home() + "/before.txt";
        const std::string after = world.home() + "/after.txt";

        std::string base;
        if (row.source == Source::Http)
            base = sPeers->http->base("http") + "/files/";
        else if (row.source == Source::Https)
            base = sPeers->https->base("https") + "/files/";
        const auto put = [&](const std::string& name, const std::string& data) {
            testenv::writeFile(world.source(name), data);
            testenv::writeFile(sPeers->root.file(name), data);
            return row.source == Source::LocalFolder ? world.source(name) : base + name;
        };
        const std::string control = ControlWithFiles(
            { { put("a.txt", "A"), app }, { put("a.exe", "new program"), app, "newsize=11" } },
            "[action]\nhtmldlg=file:///etc/passwd\nshowURL=ftp://127.0.0.1/page\nupdateURL="
                + sPeers->https->base("https") + "/files/next.ini\nrunbefore=" + tool
                + "\nrunbeforeparam=" + before + " yes\nrunafter=" + tool + "\nrunafterparam=" + after
                + " yes\n[application]\nappupdate=1\nappname=" + app + "/a.exe\nappcomps=a.exe\n");
        testenv::ScopedEnv ca("TESSALY_CA_FILE", sPeers->cert);
        update.LastURLEntry().Key = "\\Software\\NuTest";
        update.LastURLEntry().Section = "Update";
        update.LastURLEntry().Save = true;
        if (row.source == Source::LocalFolder) {
            world.writeControl(control);
        } else {
            testenv::writeFile(sPeers->root.file("update.ini"), control);
            update.URL = base + "update.ini";
            update.UpdateType = httpUpdate;
            update.CertCheck = row.checkAtConnect;
            ASSERT_EQ(update.StartConnection(), 0);
        }
        update.CertCheck = row.checkAtFetch;

        ASSERT_EQ(update.GetControlFile(), 0);
        ASSERT_EQ(update.HandleActions(), 0);
        ASSERT_GT(update.GetFileDetails(), 0);
        ASSERT_EQ(update.GetFileUpdates(), row.allowed ? 0 : -1);
        ASSERT_EQ(update.UpdateActions(), 0);
        update.StopConnection();

        if (row.allowed) {
            // The file is placed; the component waits in the working folder.
            EXPECT_EQ(testenv::readFile(app + "/a.txt"), "A");
            EXPECT_EQ(testenv::readFile(world.work("a.exe")), "new program");
        } else {
            // Neither the file for the program's folder nor the program is fetched at all.
            EXPECT_FALSE(fs::exists(app + "/a.txt"));
            EXPECT_FALSE(fs::exists(world.work("a.exe")));
            for (const std::string& name : world.workListing())
                EXPECT_TRUE(name.rfind("a.", 0) != 0 && name.rfind("NUPD", 0) != 0) << name;
            for (const StatusReport& report : update.reports)
                if (report.id == 915) {
                    EXPECT_NE(report.text.find("update.ini"), std::string::npos) << report.text;
                }
        }
        EXPECT_EQ(update.AppNeedsRestart(), row.allowed);
        EXPECT_EQ(update.FAppClose, row.allowed);
        std::vector<std::string> refusals;
        for (const StatusReport& report : update.reports)
            if (report.id == 980)
                refusals.push_back(report.text);
        std::vector<std::string> expected;
        if (!row.allowed)
            expected.push_back("Refused: appupdate needs a control file from a local folder or HTTPS");
        expected.push_back("Refused: htmldlg takes http and https addresses only");
        if (!row.allowed)
            expected.push_back("Refused: runbefore needs a control file from a local folder or HTTPS");
        expected.push_back("Refused: showURL takes http and https addresses only");
        if (!row.allowed) {
            expected.push_back("Refused: a.txt needs a control file from a local folder or HTTPS");
            expected.push_back("Refused: a.exe needs a control file from a local folder or HTTPS");
            expected.push_back("Refused: updateURL needs a control file from a local folder or HTTPS");
            expected.push_back("Refused: runafter needs a control file from a local folder or HTTPS");
        }
        EXPECT_EQ(refusals, expected);
        // The address later checks take their control file from.
        std::string stored;
        update.URLGet(stored);
        EXPECT_EQ(stored, row.allowed ? sPeers->https->base("https") + "/files/next.ini" : std::string());
        for (const std::string& event : screen.events())
            EXPECT_TRUE(event.rfind("htmldlg:", 0) != 0 && event.rfind("open:", 0) != 0) << event;
        if (row.allowed) {
            EXPECT_TRUE(testenv::waitUntil([&] { return fs::exists(before) && fs::exists(after); }));
            EXPECT_EQ(testenv::readFile(before), "yes\n");
            EXPECT_EQ(testenv::readFile(after), "yes\n");
        } else {
            EXPECT_TRUE(testenv::staysQuiet([&] { return !fs::exists(before) && !fs::exists(after); }));
        }
    }

    NoProxyEnvironment noProxy;
};

TEST_F(InstallNet, ProgramsAndTheApplicationUpdateOnlyFromALocalFolderOrCheckedHttps)
{
    const std::vector<Row> rows = {
        { "local folder", Source::LocalFolder, ccEnable, ccEnable, true },
        { "local folder, ccDisable", Source::LocalFolder, ccDisable, ccDisable, true },
        { "https, ccEnable, the test's authority", Source::Https, ccEnable, ccEnable, true },
        { "plain http, ccEnable", Source::Http, ccEnable, ccEnable, false },
        { "plain http, ccDisable", Source::Http, ccDisable, ccDisable, false },
        { "https, ccDisable", Source::Https, ccDisable, ccDisable, false },
        // The connection took any certificate: switching the check on afterwards proves nothing.
        { "https, connected under ccDisable, ccEnable at the fetch", Source::Https, ccDisable, ccEnable,
            false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RunRow(row);
    }
}

// Under a trusted control file, each file that leaves the working folder or that the program will run
// needs a trusted route of its own; a file that stays in the working folder does not.
TEST_F(InstallNet, EachFileThatLeavesTheWorkingFolderNeedsALocalFolderOrCheckedHttpsItself)
{
    enum class Place { WorkingFolder, ProgramFolder, Autostart };
    struct Case {
        const char* name;
        bool component;
        Place place;
        bool https;
        bool redirectToHttp;
        std::string refusal; // "" when allowed; "<url>" stands for the entry's address
        const char* runs; // the control file's action that starts the file ("" none)
    };
    const std::vector<Case> cases = {
        { "program over plain http", true, Place::WorkingFolder, false, false,
            "b.exe needs a local folder or HTTPS with the certificate check: <url>", "" },
        { "file for the program's folder over plain http", false, Place::ProgramFolder, false, false,
            "b.exe needs a local folder or HTTPS with the certificate check: <url>", "" },
        { "file for the autostart folder over plain http", false, Place::Autostart, false, false,
            "b.exe needs a local folder or HTTPS with the certificate check: <url>", "" },
        { "program over https sent on to plain http", true, Place::WorkingFolder, true, true,
            "b.exe was redirected away from HTTPS", "" },
        { "file for the program's folder over https sent on to plain http", false, Place::ProgramFolder, true,
            true, "b.exe was redirected away from HTTPS", "" },
        { "file staying in the working folder over plain http", false, Place::WorkingFolder, false, false, "",
            "" },
        { "file the update runs before over plain http", false, Place::WorkingFolder, false, false,
            "b.exe needs a local folder or HTTPS with the certificate check: <url>", "runbefore" },
        { "file the update runs after over plain http", false, Place::WorkingFolder, false, false,
            "b.exe needs a local folder or HTTPS with the certificate check: <url>", "runafter" },
        { "file the update runs after over https sent on to plain http", false, Place::WorkingFolder, true,
            true, "b.exe was redirected away from HTTPS", "runafter" },
        { "program over https", true, Place::WorkingFolder, true, false, "", "" },
        { "file for the autostart folder over https", false, Place::Autostart, true, false, "", "" },
        { "file the update runs after over https", false, Place::WorkingFolder, true, false, "", "runafter" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateWorld world;
        ScriptedScreen screen;
        RecordingUpdate& update = world.update();
        update.UpdateUpdate = nuuSilent;
        const std::string app = world.home() + "/app";
        const std::string autostart = world.home() + "/.config/autostart";
        fs::create_directories(app);
        testenv::writeFile(app + "/b.exe", "old program");
        const auto appBefore = tree(app);
        testenv::writeFile(sPeers->root.file("b.exe"), "new program");
        const std::string plain = sPeers->http->base("http") + "/files/b.exe";
        const std::string secure = sPeers->https->base("https") + "/files/b.exe";
        const std::string url = !c.https ? plain
            : c.redirectToHttp           ? sPeers->https->base("https") + "/to/" + plain
                                         : secure;
        const std::string target = c.place == Place::ProgramFolder ? app
            : c.place == Place::Autostart                          ? autostart
                                                                   : world.workDir();
        std::string more = c.component
            ? "[application]\nappupdate=1\nappname=" + app + "/b.exe\nappcomps=b.exe\n"
            : std::string();
        if (*c.runs)
            more += "[action]\n" + std::string(c.runs) + "={TMP}/b.exe\n";
        testenv::writeFile(sPeers->root.file("update.ini"),
            ControlWithFiles({ { url, target, c.component ? "newsize=11" : "" } }, more));
        testenv::ScopedEnv ca("TESSALY_CA_FILE", sPeers->cert);
        update.URL = sPeers->https->base("https") + "/files/update.ini";
        update.UpdateType = httpUpdate;
        ASSERT_EQ(update.StartConnection(), 0);
        ASSERT_EQ(update.GetControlFile(), 0);
        ASSERT_EQ(update.GetFileDetails(), 1);
        const bool allowed = c.refusal.empty();
        EXPECT_EQ(update.GetFileUpdates(), allowed ? 0 : -1);
        update.StopConnection();
        std::vector<std::string> refusals;
        for (const StatusReport& report : update.reports)
            if (report.id == 980)
                refusals.push_back(report.text);
        std::string expected = c.refusal;
        if (expected.find("<url>") != std::string::npos)
            expected.replace(expected.find("<url>"), 5, url);
        EXPECT_EQ(refusals,
            allowed ? std::vector<std::string>() : std::vector<std::string>({ "Refused: " + expected }));
        EXPECT_EQ(update.AppNeedsRestart(), allowed && c.component);
        // What came over plain HTTP into the working folder leaves it with the file step.
        const bool inWork = allowed && c.https && (c.component || c.place == Place::WorkingFolder);
        EXPECT_EQ(fs::exists(world.work("b.exe")), inWork);
        if (inWork) {
            EXPECT_EQ(testenv::readFile(world.work("b.exe")), "new program");
        }
        for (const std::string& name : world.workListing())
            EXPECT_TRUE(name == "b.exe" || name.rfind("NUPD", 0) != 0) << name;
        EXPECT_EQ(fs::exists(autostart + "/b.exe"), allowed && c.place == Place::Autostart);
        // A refused entry does not even make its folder.
        EXPECT_EQ(fs::exists(autostart), allowed && c.place == Place::Autostart);
        if (!(allowed && c.place == Place::ProgramFolder)) {
            EXPECT_EQ(tree(app), appBefore);
        }
    }
}

// A control file asked for over HTTPS never comes over plain HTTP, however its redirect spells the
// way there: white space the transfer library skips before the address (a vertical tab, a form feed)
// hides nothing. The request is refused, nothing reaches the plain port and no program runs.
TEST_F(InstallNet, NoRedirectSpellingTakesAControlFileFromHttpsToPlainHttp)
{
    const auto plainRequests = [&] {
        size_t count = 0;
        for (const PeerRequest& request : sPeers->http->requests())
            count += request.path.find("moved.ini") != std::string::npos ? 1 : 0;
        return count;
    };
    testenv::ScopedEnv ca("TESSALY_CA_FILE", sPeers->cert);
    for (const char* prefix : { "none", "vt", "ff", "tab" })
        for (const int code : { 301, 302, 303, 307, 308 }) {
            SCOPED_TRACE(std::string(prefix) + " " + std::to_string(code));
            UpdateWorld world;
            ScriptedScreen screen;
            const std::string ran = world.home() + "/ran";
            const std::string tool = world.home() + "/tool.sh";
            writeScript(tool, "echo ran > '" + ran + "'\n");
            testenv::writeFile(sPeers->root.file("moved.ini"),
                "[update]\nunconditional=1\n[action]\nrunbefore=" + tool
                    + "\n[application]\nappupdate=1\nappname=" + world.home() + "/a.exe\nappcomps=a.exe\n");
            const size_t plainBefore = plainRequests();
            RecordingUpdate& update = world.update();
            update.UpdateUpdate = nuuSilent;
            update.URL = sPeers->https->base("https") + "/moved/" + std::to_string(code) + "/" + prefix + "/"
                + sPeers->http->base("http") + "/files/moved.ini";
            update.UpdateType = httpUpdate;
            ASSERT_EQ(update.StartConnection(), 0);
            EXPECT_EQ(update.GetControlFile(), 4);
            EXPECT_EQ(update.HandleActions(), 0);
            EXPECT_FALSE(update.FAppClose);
            update.StopConnection();
            const std::vector<int> ids = update.Ids();
            EXPECT_NE(std::find(ids.begin(), ids.end(), 925), ids.end());
            EXPECT_EQ(plainRequests(), plainBefore);
            EXPECT_TRUE(world.workListing().empty());
            EXPECT_TRUE(testenv::staysQuiet([&] { return !fs::exists(ran); }));
        }
}

// A redirect that stays on HTTPS is followed, however its address is spaced, and the control file it
// leads to is trusted: its trust goes by the address it came from.
TEST_F(InstallNet, AControlFileSentOnFromHttpsToHttpsIsTrusted)
{
    testenv::ScopedEnv ca("TESSALY_CA_FILE", sPeers->cert);
    for (const char* prefix : { "none", "vt" }) {
        SCOPED_TRACE(prefix);
        UpdateWorld world;
        ScriptedScreen screen;
        const std::string ran = world.home() + "/ran";
        const std::string tool = world.home() + "/tool.sh";
        writeScript(tool, "echo ran > '" + ran + "'\n");
        testenv::writeFile(
            sPeers->root.file("moved.ini"), "[update]\nunconditional=1\n[action]\nrunbefore=" + tool + "\n");
        RecordingUpdate& update = world.update();
        update.UpdateUpdate = nuuSilent;
        update.URL = sPeers->https->base("https") + "/moved/307/" + prefix + "/"
            + sPeers->https->base("https") + "/files/moved.ini";
        update.UpdateType = httpUpdate;
        ASSERT_EQ(update.StartConnection(), 0);
        ASSERT_EQ(update.GetControlFile(), 0);
        EXPECT_EQ(update.HandleActions(), 0);
        update.StopConnection();
        EXPECT_TRUE(testenv::waitUntil([&] { return fs::exists(ran); }));
    }
}

TEST_F(InstallNet, ADownloadThatFailsOnTheWayPlacesNothing)
{
    struct Case {
        const char* name;
        bool plain; // control file and files over plain HTTP, into the working folder
        std::string path;
        std::string extra; // "<sum>" stands for the checksum of the whole file
    };
    const std::vector<Case> cases = {
        { "body cut short", false, "/cut/mid.txt", "" },
        { "body cut short, size announced", false, "/cut/mid.txt", "newsize=40011" },
        { "body cut short, checksum announced", false, "/cut/mid.txt", "newchecksum=<sum>" },
        { "no length, cut without close_notify", false, "/nolen-cut/mid.txt", "" },
        { "no length, cut without close_notify, size announced", false, "/nolen-cut/mid.txt",
            "newsize=40011" },
        { "no length, cut without close_notify, checksum announced", false, "/nolen-cut/mid.txt",
            "newchecksum=<sum>" },
        { "plain http, short of its length", true, "/cut/mid.txt", "" },
        { "plain http, short of its length, size announced", true, "/cut/mid.txt", "newsize=40011" },
        { "plain http, short of its length, checksum announced", true, "/cut/mid.txt", "newchecksum=<sum>" },
        { "Content-Length too high", false, "/clhigh/mid.txt", "" },
        { "not found", false, "/files/absent.txt", "" },
        { "checksum mismatch", false, "/files/mid.txt", "newchecksum=1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateWorld world;
        ScriptedScreen screen;
        RecordingUpdate& update = world.update();
        update.UpdateUpdate = nuuSilent;
        const std::string app = world.home() + "/app";
        testenv::writeFile(app + "/one.txt", "old one");
        testenv::writeFile(app + "/mid.txt", "old mid");
        testenv::writeFile(app + "/two.txt", "old two");
        const std::map<std::string, std::string> before = tree(app);
        const std::string base = c.plain ? sPeers->http->base("http") : sPeers->https->base("https");
        for (const char* name : { "one.txt", "mid.txt", "two.txt" })
            testenv::writeFile(sPeers->root.file(name), std::string("new ") + name + std::string(40000, '.'));
        std::string extra = c.extra;
        if (extra.find("<sum>") != std::string::npos) {
            const std::string whole = sPeers->root.file("mid.txt");
            extra.replace(extra.find("<sum>"), 5,
                std::to_string(update.UseCRC32 ? FileCRC32(whole) : FileByteSum(whole)));
        }
        const std::string target = c.plain ? world.workDir() : app;
        testenv::writeFile(sPeers->root.file("update.ini"),
            ControlWithFiles({ { base + "/files/one.txt", target }, { base + c.path, target, extra },
                                 { base + "/files/two.txt", target } },
                c.plain ? std::string() : "[application]\nappupdate=1\nappname=" + app + "/one.txt\n"));
        testenv::ScopedEnv ca("TESSALY_CA_FILE", sPeers->cert);
        update.URL = base + "/files/update.ini";
        update.UpdateType = httpUpdate;
        ASSERT_EQ(update.StartConnection(), 0);
        ASSERT_EQ(update.GetControlFile(), 0);
        EXPECT_EQ(update.FAppClose, !c.plain);
        ASSERT_EQ(update.GetFileDetails(), 3);
        EXPECT_EQ(update.GetFileUpdates(), -1);
        update.StopConnection();
        EXPECT_EQ(tree(app), before);
        EXPECT_FALSE(update.FAppClose);
        EXPECT_FALSE(update.AppNeedsRestart());
        for (const std::string& name : world.workListing())
            EXPECT_TRUE(name != "one.txt" && name != "mid.txt" && name != "two.txt") << name;
        // Every entry was fetched and reported, the one after the faulty one too.
        // The file name a report's URL ends in (a checksum report goes on after it).
        const auto nameIn = [](const std::string& text) {
            const std::string tail = text.substr(text.find_last_of('/') + 1);
            return tail.substr(0, tail.find(' '));
        };
        std::vector<std::string> fetched, failed;
        for (const StatusReport& report : update.reports) {
            if (report.id == 915)
                fetched.push_back(nameIn(report.text));
            if (report.id == 946)
                failed.push_back(nameIn(report.text));
        }
        EXPECT_EQ(fetched, std::vector<std::string>({ "update.ini", "one.txt", nameIn(c.path), "two.txt" }));
        EXPECT_EQ(failed, std::vector<std::string>({ nameIn(c.path) }));
        for (const std::string& name : world.workListing())
            EXPECT_EQ(name.find("-stage-"), std::string::npos) << name;
    }
}

// An announced size is the most a file entry's download may bring: a body that runs on past it ends
// as soon as it has, and an announced length beyond it is refused before a byte is read. Nothing stays.
TEST_F(InstallNet, AnAnnouncedSizeBoundsTheDownload)
{
    struct Case {
        const char* name;
        std::string path;
        bool arrives;
        int64_t mostBytes; // most bytes received
    };
    constexpr int64_t kSize = 300000;
    const std::vector<Case> cases = {
        { "endless body without a length", "/endless/big.bin", false, kSize + (int64_t(1) << 20) },
        { "length beyond the announced size", "/files/big.bin", false, 0 },
        { "exactly the announced size", "/files/exact.bin", true, kSize },
    };
    testenv::writeFile(sPeers->root.file("big.bin"), std::string(kSize + 1, 'b'));
    testenv::writeFile(sPeers->root.file("exact.bin"), std::string(kSize, 'x'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateWorld world;
        ScriptedScreen screen;
        RecordingUpdate& update = world.update();
        update.UpdateUpdate = nuuSilent;
        update.ReceiveTimeOut = 5000;
        const std::string url = sPeers->http->base("http") + c.path;
        int64_t received = 0;
        update.OnFileProgress = [&](plat::TObject*, const std::string& file, int64_t pos, int64_t) {
            if (fs::path(file).filename() == update.URLtoFile(url))
                received = std::max(received, pos);
        };
        testenv::writeFile(sPeers->root.file("update.ini"),
            ControlWithFiles({ { url, world.workDir(), "newsize=" + std::to_string(kSize) } }));
        update.URL = sPeers->http->base("http") + "/files/update.ini";
        update.UpdateType = httpUpdate;
        ASSERT_EQ(update.StartConnection(), 0);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(InstallAll(update), c.arrives ? 0 : -1);
        const auto took = std::chrono::steady_clock::now() - start;
        update.StopConnection();
        EXPECT_LE(received, c.mostBytes);
        EXPECT_LT(took, std::chrono::seconds(20) * testenv::timeFactor()); // a hang guard
        // Whole when it arrives; over plain HTTP it leaves the working folder with the file step.
        if (c.arrives) {
            EXPECT_EQ(received, kSize);
        }
        EXPECT_EQ(world.workListing(), std::vector<std::string>());
        if (!c.arrives) {
            const std::vector<int> ids = update.Ids();
            EXPECT_NE(std::find(ids.begin(), ids.end(), 908), ids.end());
        }
    }
}

// A file entry's download has one deadline for its whole request, the component's time-out plus its
// bytes at a least rate (32 KiB/s at a 2 s time-out): a server that trickles is refused in that time
// however steadily its bytes come, 16 KiB every 1.9 s included, while a long download that keeps up
// outruns it.
TEST_F(InstallNet, AFileEntrysDownloadHasOneDeadlineForTheWholeRequest)
{
    struct Case {
        const char* name;
        std::string path;
        bool arrives;
    };
    const std::vector<Case> cases = {
        { "the body trickles", "/trickle-body/small.bin", false },
        { "the whole answer trickles", "/trickle/small.bin", false },
        { "16 KiB every 1.9 s", "/blocks/blocks.bin", false },
        { "a long download that keeps coming", "/paced/long.bin", true },
    };
    // 30 bytes at a byte every 1.5 s come within the transport's silence rule (a minute, the receive
    // time-out left unset); 3 MiB at the paced route's 400 KB/s take more than the time-out.
    testenv::writeFile(sPeers->root.file("small.bin"), std::string(30, 's'));
    testenv::writeFile(sPeers->root.file("long.bin"), pattern(3 << 20, 5));
    // Four blocks: whole after 5.7 s, where the deadline lets 64 KiB take 2 s + 2 s.
    testenv::writeFile(sPeers->root.file("blocks.bin"), pattern(64 << 10, 6));
    constexpr int kTimeOut = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateWorld world;
        ScriptedScreen screen;
        RecordingUpdate& update = world.update();
        update.UpdateUpdate = nuuSilent;
        update.TimeOut = kTimeOut;
        // Over plain HTTP the file leaves the working folder with the file step: it is read on arrival.
        std::string arrived;
        update.OnFileDownloaded
            = [&](plat::TObject*, const std::string& file) { arrived = testenv::readFile(file); };
        testenv::writeFile(sPeers->root.file("update.ini"),
            ControlWithFiles({ { sPeers->http->base("http") + c.path, world.workDir() } }));
        update.URL = sPeers->http->base("http") + "/files/update.ini";
        update.UpdateType = httpUpdate;
        ASSERT_EQ(update.StartConnection(), 0);
        ASSERT_EQ(update.GetControlFile(), 0);
        ASSERT_EQ(update.GetFileDetails(), 1);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(update.GetFileUpdates(), c.arrives ? 0 : -1);
        const auto took = std::chrono::steady_clock::now() - start;
        update.StopConnection();
        if (c.arrives) {
            EXPECT_TRUE(arrived == pattern(3 << 20, 5));
        } else {
            EXPECT_GE(took, std::chrono::milliseconds(kTimeOut - 100));
            // A hang guard, far short of the minute the trickles would go on.
            EXPECT_LT(
                took, std::chrono::milliseconds(kTimeOut) + std::chrono::seconds(10) * testenv::timeFactor());
            EXPECT_TRUE(world.workListing().empty());
            const std::vector<int> ids = update.Ids();
            EXPECT_NE(std::find(ids.begin(), ids.end(), 946), ids.end());
        }
    }
}

// A parameter of an action program that names a file of the update is held to the rule of a program:
// the file came over HTTPS with the certificate check, or the action is refused and nothing runs. So
// is a word of a parameter (a shell's command line), and a file an earlier run left in the working
// folder or the program's folder, which this update did not bring: it never runs.
TEST_F(InstallNet, AnActionParameterNamingAFileOfTheUpdateNeedsItsTrustedRoute)
{
    enum class Leftover { None, WorkingFolder, ProgramFolder };
    struct Case {
        const char* name;
        bool https; // evil.sh over HTTPS, else plain HTTP
        std::string action; // "<work>" and "<app>" stand for the working and the program's folder
        bool paramsFromHandler; // the parameters come from OnSetAppParamAfter, not the control file
        std::vector<std::string> refusals;
        bool runs;
        // evil.sh left there by an earlier run instead of coming with this update
        Leftover leftover = Leftover::None;
    };
    const std::string fetchRefused
        = "Refused: evil.sh needs a local folder or HTTPS with the certificate check: <url>";
    const std::string actionRefused
        = "Refused: runafter names <work>/evil.sh, which did not come from a local folder or HTTPS";
    const std::string beforeRefused
        = "Refused: runbefore names <work>/evil.sh, which did not come from a local folder or HTTPS";
    const std::string beforeComing = "Refused: runbefore gives " + fs::canonical("/bin/sh").string()
        + " a command line while <url> of this update will not come from a local folder or HTTPS";
    const std::vector<Case> cases = {
        { "runafterparam, plain http", false, "runafter=/bin/sh\nrunafterparam=<work>/evil.sh\n", false,
            { fetchRefused, actionRefused }, false },
        { "runbeforeparam, plain http", false, "runbefore=/bin/sh\nrunbeforeparam=<work>/evil.sh\n", false,
            { beforeComing, fetchRefused }, false },
        { "runafter itself, plain http", false, "runafter=<work>/evil.sh\n", false,
            { fetchRefused,
                "Refused: runafter names <work>/evil.sh, which did not come from a local folder or HTTPS" },
            false },
        { "parameters set by the program's handler, plain http", false, "runafter=/bin/sh\n", true,
            { actionRefused }, false },
        { "a shell's command line, plain http", false,
            "runafter=/bin/sh\nrunafterparam=-c \"sh <work>/evil.sh\"\n", false,
            { fetchRefused, actionRefused }, false },
        { "a shell's command line, quoted after a semicolon, plain http", false,
            "runafter=/bin/sh\nrunafterparam=-c \"true;. '<work>/evil.sh'\"\n", false,
            { fetchRefused, actionRefused }, false },
        { "an option's value, plain http", false, "runafter=/bin/sh\nrunafterparam=--rcfile=<work>/evil.sh\n",
            false, { fetchRefused, actionRefused }, false },
        { "runafterparam, https", true, "runafter=/bin/sh\nrunafterparam=<work>/evil.sh\n", false, {}, true },
        { "a shell's command line, https", true, "runafter=/bin/sh\nrunafterparam=-c \"sh <work>/evil.sh\"\n",
            false, {}, true },
        { "runbefore itself, left in the working folder", true, "runbefore=<work>/evil.sh\n", false,
            { beforeRefused }, false, Leftover::WorkingFolder },
        { "runbeforeparam, left in the working folder", true,
            "runbefore=/bin/sh\nrunbeforeparam=<work>/evil.sh\n", false, { beforeRefused }, false,
            Leftover::WorkingFolder },
        { "a shell's command line before, left in the working folder", true,
            "runbefore=/bin/sh\nrunbeforeparam=-c \"sh <work>/evil.sh\"\n", false, { beforeRefused }, false,
            Leftover::WorkingFolder },
        { "runafter, left in the working folder", true, "runafter=<work>/evil.sh\n", false, { actionRefused },
            false, Leftover::WorkingFolder },
        { "runafter, left in the program's folder", true, "runafter=<app>/evil.sh\n", false,
            { "Refused: runafter names <app>/evil.sh, which did not come from a local folder or HTTPS" },
            false, Leftover::ProgramFolder },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateWorld world;
        ScriptedScreen screen;
        RecordingUpdate& update = world.update();
        update.UpdateUpdate = nuuSilent;
        const std::string app = world.home() + "/app";
        fs::create_directories(app);
        const std::string ran = world.home() + "/ran";
        const std::string script = "echo ran > '" + ran + "'\n";
        testenv::writeFile(sPeers->root.file("evil.sh"), script);
        testenv::writeFile(sPeers->root.file("other.txt"), "other");
        const std::string base = c.https ? sPeers->https->base("https") : sPeers->http->base("http");
        const std::string url = base + (c.leftover == Leftover::None ? "/files/evil.sh" : "/files/other.txt");
        if (c.leftover != Leftover::None)
            writeScript((c.leftover == Leftover::WorkingFolder ? world.workDir() : app) + "/evil.sh", script);
        const auto filled = [&](std::string text) {
            for (size_t at; (at = text.find("<work>")) != std::string::npos;)
                text.replace(at, 6, world.workDir());
            for (size_t at; (at = text.find("<app>")) != std::string::npos;)
                text.replace(at, 5, app);
            for (size_t at; (at = text.find("<url>")) != std::string::npos;)
                text.replace(at, 5, url);
            return text;
        };
        testenv::writeFile(sPeers->root.file("update.ini"),
            ControlWithFiles({ { url, world.workDir() } },
                "[action]\n" + filled(c.action) + "[application]\nappname=" + app + "/a.exe\n"));
        if (c.paramsFromHandler)
            update.OnSetAppParamAfter
                = [&](plat::TObject*, std::string& params) { params = world.work("evil.sh"); };
        testenv::ScopedEnv ca("TESSALY_CA_FILE", sPeers->cert);
        update.URL = sPeers->https->base("https") + "/files/update.ini";
        update.UpdateType = httpUpdate;
        ASSERT_EQ(update.StartConnection(), 0);
        ASSERT_EQ(update.GetControlFile(), 0);
        ASSERT_EQ(update.HandleActions(), 0);
        ASSERT_EQ(update.GetFileDetails(), 1);
        update.GetFileUpdates();
        EXPECT_EQ(update.UpdateActions(), 0);
        update.StopConnection();
        std::vector<std::string> refusals, expected;
        for (const StatusReport& report : update.reports)
            if (report.id == 980)
                refusals.push_back(report.text);
        for (const std::string& refusal : c.refusals)
            expected.push_back(filled(refusal));
        EXPECT_EQ(refusals, expected);
        if (c.runs) {
            EXPECT_TRUE(testenv::waitUntil([&] { return fs::exists(ran); }));
        } else {
            EXPECT_TRUE(testenv::staysQuiet([&] { return !fs::exists(ran); }));
        }
    }
}

// A shell or an interpreter given a command line reaches a file by spellings no word check sees (a
// pattern, quotes or a backslash inside the name, a variable, a folder changed to, a command's output,
// strings joined by the interpreter). While this update brought a file over plain HTTP, or the working
// folder holds a file an earlier run left, such a program is refused, told by the file that runs
// (through PATH, links and env), and nothing runs. An update whose files all came over HTTPS still runs
// a shell's command line, and a program that is no shell, given no arguments, runs either way.
TEST_F(InstallNet, AShellGivenACommandLineIsRefusedWhileAFileCameOverPlainHttp)
{
    enum class Setting { PlainHttp, Leftover, Https };
    struct Case {
        const char* name;
        Setting setting;
        std::string action; // "<work>" and "<home>" stand for the working folder and the test's home
        std::string runner; // the program refused, before its links are followed; "" when it runs
        std::string key = "runafter";
    };
    const std::string sh = "runafter=/bin/sh\nrunafterparam=-c ";
    const std::vector<Case> cases = {
        { "a pattern", Setting::PlainHttp, sh + "\"sh <work>/evi?.sh\"\n", "/bin/sh" },
        { "every script", Setting::PlainHttp, sh + "\"sh <work>/*.sh\"\n", "/bin/sh" },
        { "quotes inside the name", Setting::PlainHttp, sh + "\"sh <work>/ev''il.sh\"\n", "/bin/sh" },
        { "a backslash inside the name", Setting::PlainHttp, sh + "\"sh <work>/ev\\il.sh\"\n", "/bin/sh" },
        { "a variable", Setting::PlainHttp, sh + "\"d=<work>; sh $d/evil.sh\"\n", "/bin/sh" },
        { "a folder changed to", Setting::PlainHttp, sh + "\"cd <work> && sh evil.sh\"\n", "/bin/sh" },
        { "a command's output", Setting::PlainHttp, sh + "\"sh $(dirname <work>/x)/evil.sh\"\n", "/bin/sh" },
        { "bash", Setting::PlainHttp, "runafter=/bin/bash\nrunafterparam=-c \"bash <work>/evi?.sh\"\n",
            "/bin/bash" },
        { "python3 joining strings", Setting::PlainHttp,
            "runafter=/usr/bin/python3\nrunafterparam=-c \"import os; os.system('sh ' + '<work>/ev' + "
            "'il.sh')\"\n",
            "/usr/bin/python3" },
        { "perl joining strings", Setting::PlainHttp,
            "runafter=/usr/bin/perl\nrunafterparam=-e \"system('sh <work>/ev'.'il.sh')\"\n",
            "/usr/bin/perl" },
        { "env -S", Setting::PlainHttp,
            "runafter=/usr/bin/env\nrunafterparam=-S \"sh -c 'sh <work>/evi?.sh'\"\n", "/usr/bin/env" },
        { "a shell through env", Setting::PlainHttp,
            "runafter=/usr/bin/env\nrunafterparam=sh -c \"sh <work>/evi?.sh\"\n", "/usr/bin/env" },
        { "a link to the shell under another name", Setting::PlainHttp,
            "runafter=<home>/bin/launcher\nrunafterparam=-c \"sh <work>/evi?.sh\"\n", "/bin/sh" },
        { "a shell found on PATH", Setting::PlainHttp,
            "runafter=sh\nrunafterparam=-c \"sh <work>/evi?.sh\"\n", "/bin/sh" },
        { "a leftover through a pattern", Setting::Leftover, sh + "\"sh <work>/e*.sh\"\n", "/bin/sh" },
        { "a leftover through a pattern, before the files", Setting::Leftover,
            "runbefore=/bin/sh\nrunbeforeparam=-c \"sh <work>/e*.sh\"\n", "/bin/sh", "runbefore" },
        { "https: a shell's command line", Setting::Https, sh + "\"sh <work>/evi?.sh\"\n", "" },
        { "https: a plain runafter", Setting::Https, "runafter=<home>/mark.sh\n", "" },
        { "plain http: a program that is no shell, without arguments", Setting::PlainHttp,
            "runafter=<home>/mark.sh\n", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateWorld world;
        ScriptedScreen screen;
        RecordingUpdate& update = world.update();
        update.UpdateUpdate = nuuSilent;
        const std::string app = world.home() + "/app";
        fs::create_directories(app);
        fs::create_directories(world.home() + "/bin");
        fs::create_symlink("/bin/sh", world.home() + "/bin/launcher");
        const std::string ran = world.home() + "/ran";
        const std::string script = "echo ran > '" + ran + "'\n";
        writeScript(world.home() + "/mark.sh", script);
        testenv::writeFile(sPeers->root.file("evil.sh"), script);
        testenv::writeFile(sPeers->root.file("other.txt"), "other");
        const std::string base
            = c.setting == Setting::PlainHttp ? sPeers->http->base("http") : sPeers->https->base("https");
        const std::string url
            = base + (c.setting == Setting::Leftover ? "/files/other.txt" : "/files/evil.sh");
        if (c.setting == Setting::Leftover)
            writeScript(world.workDir() + "/evil.sh", script);
        const auto filled = [&](std::string text) {
            for (size_t at; (at = text.find("<work>")) != std::string::npos;)
                text.replace(at, 6, world.workDir());
            for (size_t at; (at = text.find("<home>")) != std::string::npos;)
                text.replace(at, 6, world.home());
            return text;
        };
        testenv::writeFile(sPeers->root.file("update.ini"),
            ControlWithFiles({ { url, world.workDir() } },
                "[action]\n" + filled(c.action) + "[application]\nappname=" + app + "/a.exe\n"));
        testenv::ScopedEnv ca("TESSALY_CA_FILE", sPeers->cert);
        update.URL = sPeers->https->base("https") + "/files/update.ini";
        update.UpdateType = httpUpdate;
        ASSERT_EQ(update.StartConnection(), 0);
        ASSERT_EQ(update.GetControlFile(), 0);
        ASSERT_EQ(update.HandleActions(), 0);
        ASSERT_EQ(update.GetFileDetails(), 1);
        EXPECT_EQ(update.GetFileUpdates(), 0);
        EXPECT_EQ(update.UpdateActions(), 0);
        update.StopConnection();
        std::vector<std::string> refusals;
        for (const StatusReport& report : update.reports)
            if (report.id == 980)
                refusals.push_back(report.text);
        if (c.runner.empty()) {
            EXPECT_EQ(refusals, std::vector<std::string>());
            EXPECT_TRUE(testenv::waitUntil([&] { return fs::exists(ran); }));
            continue;
        }
        const std::string why = c.setting == Setting::Leftover
            ? "the working folder holds " + world.work("evil.sh") + ", which this update did not bring"
            : world.work("evil.sh") + " of this update did not come from a local folder or HTTPS";
        EXPECT_EQ(refusals,
            std::vector<std::string>({ "Refused: " + c.key + " gives " + fs::canonical(c.runner).string()
                + " a command line while " + why }));
        EXPECT_TRUE(testenv::staysQuiet([&] { return !fs::exists(ran); }));
    }
}

// A download the file-size limit (ulimit -f) cuts. With the signal at its default the process dies
// mid-download and leaves its control file's copy, its staging folder and the partial file; the next
// check removes them. With the signal ignored, as the program starts, the limit is a write error that
// is reported, and nothing stays.
TEST_F(InstallNet, ADownloadCutByTheFileSizeLimitLeavesNothingOnceTheNextCheckRan)
{
    testenv::writeFile(sPeers->root.file("large.bin"), std::string(size_t(16) << 20, 'l'));
    struct Case {
        const char* signal;
        bool killed;
    };
    for (const Case& c : { Case { "default", true }, Case { "ignored", false } }) {
        SCOPED_TRACE(c.signal);
        UpdateWorld world;
        const std::string base = sPeers->http->base("http") + "/files/";
        testenv::writeFile(
            sPeers->root.file("update.ini"), ControlWithFiles({ { base + "large.bin", world.workDir() } }));
        const std::string output = world.home() + "/output.txt";
        const int code = testenv::runCommand("ulimit -f 4096 && exec '" NU_DOWNLOAD_PROGRAM "' '" + base
            + "update.ini' '" + world.workDir() + "' " + c.signal + " > '" + output + "' 2>&1");
        const std::vector<std::string> left = world.workListing();
        if (c.killed) {
            EXPECT_EQ(code, -1) << testenv::readFile(output);
            EXPECT_TRUE(std::any_of(left.begin(), left.end(),
                [](const std::string& name) { return name.find("-stage-") != std::string::npos; }));
            EXPECT_GE(left.size(), 3u) << "the owner's mark, the control file's copy, the staging folder";
        } else {
            EXPECT_EQ(code, 3);
            EXPECT_NE(
                testenv::readFile(output).find("the disk is full or the file too large"), std::string::npos)
                << testenv::readFile(output);
            EXPECT_TRUE(left.empty());
        }
        RecordingUpdate& update = world.update();
        update.URL = base + "update.ini";
        update.UpdateType = httpUpdate;
        EXPECT_TRUE(update.NewVersionAvailable(false));
        EXPECT_TRUE(world.workListing().empty());
    }
}

} // namespace
