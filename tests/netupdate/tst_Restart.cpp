// Restarting into the new version: the steps of DoRestart, the restarter's command line argument
// by argument, the hand-over file, and the refusals that keep the program running. A stand-in
// restarter records its arguments; the carried restarter itself is written out and run once.

#include "NetNamespace.h"
#include "NuInstallSupport.h"

#include "platform/forms/Application.h"
#include "platform/fs/FileStream.h"
#include "platform/restarter/HandOverList.h"
#include "platform/restarter/Sha256.h"
#include "platform/win/ProcessInfo.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/inotify.h>
#include <unistd.h>

using namespace nutest;
namespace fs = std::filesystem;

namespace {

// The update with a stand-in restarter that writes its arguments, one a line, to ArgsFile.
class StandInUpdate : public RecordingUpdate {
public:
    using RecordingUpdate::RecordingUpdate;
    void ExtractRestarter() override
    {
        std::string work;
        WinTempDir(work);
        if (Startable)
            writeScript(work + "nusetup.exe",
                "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + ArgsFile + ".part'\nmv '" + ArgsFile
                    + ".part' '" + ArgsFile + "'\n");
        else
            testenv::writeFile(work + "nusetup.exe", "not a program");
    }
    std::string ArgsFile;
    bool Startable = true;
};

class Restart : public testing::Test {
protected:
    void SetUp() override
    {
        app = world.home() + "/app";
        fs::create_directories(app);
        update.UpdateType = fileUpdate;
        update.UseWinTempDir = false;
        update.TempDirectory = world.workDir();
        update.UpdateUpdate = nuuSilent;
        update.ArgsFile = world.home() + "/args.txt";
        update.OnAppDoClose = [this](plat::TObject*) { ++closed; };
        testenv::writeFile(world.source("tessaly"), "new program");
        testenv::writeFile(world.source("tessaly.dat"), "new data");
    }
    // Fetches an application update of "tessaly" and "tessaly.dat" into the working folder.
    void Fetch(const std::string& application)
    {
        const std::string control = ControlWithFiles(
            { { world.source("tessaly"), app, sizeOf(world.source("tessaly")) },
                { world.source("tessaly.dat"), app, sizeOf(world.source("tessaly.dat")) } },
            "[application]\nappupdate=1\n" + application);
        testenv::writeFile(world.source("update.ini"), control);
        update.URL = world.source("update.ini");
        ASSERT_EQ(InstallAll(update), 0);
        ASSERT_TRUE(update.AppNeedsRestart());
        update.ClearReports();
    }
    std::string Default() const { return "appname=" + app + "/tessaly\nappcomps=tessaly tessaly.dat\n"; }
    // The stand-in's arguments once it ran; empty when it did not run within the quiet period.
    std::vector<std::string> Arguments()
    {
        std::vector<std::string> args;
        if (!testenv::waitUntil([&] { return fs::exists(update.ArgsFile); }))
            return args;
        std::istringstream in(testenv::readFile(update.ArgsFile));
        for (std::string line; std::getline(in, line);)
            args.push_back(line);
        return args;
    }
    std::string Reported(int id) const
    {
        for (const auto& r : update.reports)
            if (r.id == id)
                return r.text;
        return "(none)";
    }
    std::string HandOver() const
    {
        const std::string path = world.documents() + "/NUPDATE.INI";
        return fs::exists(path) ? testenv::readFile(path) : "(none)";
    }
    void ExpectProgramKeepsRunning()
    {
        EXPECT_EQ(closed, 0);
        EXPECT_TRUE(testenv::staysQuiet([&] { return !fs::exists(update.ArgsFile); }));
        EXPECT_EQ(testenv::readFile(world.work("tessaly")), "new program");
        EXPECT_FALSE(fs::is_regular_file(app + "/tessaly"));
    }

    UpdateWorld world;
    ScriptedScreen screen;
    StandInUpdate update { nullptr };
    std::string app;
    int closed = 0;
};

TEST_F(Restart, StepsOfTheHandOver)
{
    struct Case {
        const char* name;
        bool cancel;
        int handler; // -1 none, else the Allow it gives
        bool silent;
        bool answer;
        bool asked;
        bool started;
    };
    const Case cases[] = {
        { "cancelled at the start", true, -1, false, true, false, false },
        { "question answered No", false, -1, false, false, true, false },
        { "question answered Yes", false, -1, false, true, true, true },
        { "handler answers False", false, 0, false, true, false, false },
        { "handler answers True", false, 1, false, false, false, true },
        { "silent restart", false, -1, true, false, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(update.ArgsFile);
        fs::remove(world.documents() + "/NUPDATE.INI");
        fs::remove(world.work("nusetup.exe"));
        closed = 0;
        update.OnProgressCancel = nullptr;
        Fetch(Default() + (c.silent ? "silentrestart=1\n" : ""));
        screen.events().clear();
        screen.dialogs().defaultAnswer = c.answer;
        update.OnProgressCancel = [&](plat::TObject*, bool& cancel) { cancel = c.cancel; };
        update.OnAppRestart = nullptr;
        if (c.handler >= 0)
            update.OnAppRestart = [&](plat::TObject*, bool& allow) { allow = c.handler == 1; };

        update.DoRestart();
        EXPECT_EQ(Reported(959), "Restart app in directory : " + plat::GetCurrentDir());
        EXPECT_EQ(Reported(964) != "(none)", c.cancel);
        EXPECT_EQ(screen.events(),
            c.asked ? std::vector<std::string>({ "query:Shutdown application to update executable files ?" })
                    : std::vector<std::string>());
        // Declined or cancelled is no failure.
        EXPECT_EQ(update.RestartFailure(), "");
        if (!c.started) {
            ExpectProgramKeepsRunning();
            EXPECT_FALSE(fs::exists(world.work("nusetup.exe")));
            EXPECT_EQ(HandOver(), "(none)");
            continue;
        }
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(Arguments().size(), 7u);
    }
}

// The restarter is handed the components as they were checked: size, SHA-256 and that of each piece.
TEST_F(Restart, TheListGivesEachComponentsSizeChecksumAndPieces)
{
    Fetch(Default() + "silentrestart=1\n");
    update.DoRestart();
    ASSERT_EQ(Arguments().size(), 7u);
    std::vector<plat::TListedFile> listed;
    std::string error;
    ASSERT_TRUE(plat::ParseHandOverList(testenv::readFile(world.documents() + "/NUPDATE.LST"), listed, error))
        << error;
    std::map<std::string, std::string> expected { { "tessaly", "new program" },
        { "tessaly.dat", "new data" } };
    ASSERT_EQ(listed.size(), expected.size());
    for (const plat::TListedFile& file : listed) {
        SCOPED_TRACE(file.Name);
        ASSERT_EQ(expected.count(file.Name), 1u);
        const std::string& bytes = expected[file.Name];
        EXPECT_EQ(file.Size, int64_t(bytes.size()));
        EXPECT_EQ(file.Sha256, plat::Sha256Hex(bytes));
        EXPECT_EQ(file.ChunkBytes, plat::kSha256ChunkBytes);
        EXPECT_EQ(file.Chunks, std::vector<std::string>({ plat::Sha256Hex(bytes) }));
    }
}

// Before the list is handed over the program leaves the pending note the next start tells by: the
// version it goes to, and a component whose place holds something else, with the new file's size and
// SHA-256. A restarter that does not start takes the note away again: this program says so itself.
TEST_F(Restart, TheHandOverLeavesAPendingNoteNamingAFileTheUpdateChanges)
{
    struct Case {
        const char* name;
        const char* program; // in the program's folder before the restart
        const char* data;
        bool startable;
        const char* tell; // "": no note left
        const char* tellData;
    };
    const std::vector<Case> cases = {
        { "the program differs", "old program", "new data", true, "tessaly", "new program" },
        { "only the data differ", "new program", "old data", true, "tessaly.dat", "new data" },
        { "the restarter does not start", "old program", "old data", false, "", "" },
    };
    const std::string note = world.documents() + "/" + plat::kPendingUpdateName;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(note);
        fs::remove(update.ArgsFile);
        testenv::writeFile(app + "/tessaly", c.program);
        testenv::writeFile(app + "/tessaly.dat", c.data);
        update.Startable = c.startable;
        Fetch(Default() + "silentrestart=1\n");
        update.FNewVersionInfo = "2.1.0.0";
        update.DoRestart();
        if (!*c.tell) {
            EXPECT_FALSE(update.RestartFailure().empty());
            EXPECT_FALSE(fs::exists(note));
            continue;
        }
        ASSERT_EQ(Arguments().size(), 7u);
        plat::TPendingUpdate pending;
        ASSERT_TRUE(plat::ParsePendingUpdate(testenv::readFile(note), pending)) << testenv::readFile(note);
        EXPECT_EQ(pending.NewVersion, "2.1.0.0");
        EXPECT_EQ(pending.Tell, app + "/" + c.tell);
        EXPECT_EQ(pending.TellSize, static_cast<int64_t>(std::string(c.tellData).size()));
        EXPECT_EQ(pending.TellSha256, plat::Sha256Hex(c.tellData));
        // Not in place yet: the next start would say the update was not installed.
        EXPECT_FALSE(plat::PendingUpdateInstalled(pending));
        testenv::writeFile(app + "/" + c.tell, c.tellData);
        EXPECT_TRUE(plat::PendingUpdateInstalled(pending));
    }
}

TEST_F(Restart, WithoutOnAppDoCloseTheApplicationEnds)
{
    plat::TApplication application;
    update.FSilentRestart = true;
    update.OnAppDoClose = nullptr;
    Fetch(Default());
    update.DoRestart();
    EXPECT_EQ(Arguments().size(), 7u);
    EXPECT_TRUE(application.Terminated());
}

// Restart waits for the hand-over: the hand-over file is written in one go, both with the program
// to start again ("INSTALLDIR" removed) and without ("INSTALLDIR" set).
TEST_F(Restart, TheHandOverFileIsWrittenOnce)
{
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(inotify_add_watch(watch, world.documents().c_str(), IN_CREATE), 0);
    // The new files a write makes beside the hand-over file before renaming them over it.
    const auto writes = [&] {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                count += event->len > 0 && std::string(event->name).rfind("NUPDATE.INI.", 0) == 0;
                at += sizeof(inotify_event) + event->len;
            }
        return count;
    };
    update.FSilentRestart = true;
    for (const bool again : { true, false }) {
        SCOPED_TRACE(again ? "started again" : "not started again");
        testenv::writeFile(world.documents() + "/NUPDATE.INI", "[CONFIG]\r\nINSTALLDIR=/elsewhere/\r\n");
        update.AutoRestart = again;
        Fetch(Default());
        writes();
        update.DoRestart();
        EXPECT_EQ(Arguments().size(), 7u);
        EXPECT_EQ(writes(), 1);
        EXPECT_EQ(HandOver().find("INSTALLDIR") == std::string::npos, again) << HandOver();
        EXPECT_NE(HandOver().find("LOGFILENAME"), std::string::npos) << HandOver();
        fs::remove(update.ArgsFile);
    }
    ::close(watch);
}

TEST_F(Restart, CommandLineArgumentByArgument)
{
    struct Case {
        const char* name;
        bool logging;
        bool autoRestart;
        std::string appName; // "@" stands for the program folder
        std::string appParam;
        std::string work;
        std::vector<std::string> expected; // after the process id; "@" and "%" stand for the folders
        std::string line; // the reported text after the process id, when checked
    };
    const std::string pid = std::to_string(plat::GetCurrentProcessId());
    const std::vector<Case> cases = {
        { "logging on", true, true, "@/tessaly", "-x", "work",
            { "L", "@/tessaly", "-x", "%/", "tessaly", "tessaly.dat" },
            " L @/tessaly -x \"%/\" tessaly tessaly.dat" },
        { "logging off", false, true, "@/tessaly", "-x", "work",
            { "X", "@/tessaly", "-x", "%/", "tessaly", "tessaly.dat" }, "" },
        { "no restart", false, false, "@/tessaly", "-x", "work",
            { "X", "null", "-x", "%/", "tessaly", "tessaly.dat" }, " X null -x \"%/\" tessaly tessaly.dat" },
        { "bare name in the current folder", false, true, "tessaly", "-x", "work",
            { "X", "@/tessaly", "-x", "%/", "tessaly", "tessaly.dat" }, "" },
        { "blanks quoted", false, true, "@/tessaly", "-a b", "work",
            { "X", "@/tessaly", "-a b", "%/", "tessaly", "tessaly.dat" },
            " X @/tessaly \"-a b\" \"%/\" tessaly tessaly.dat" },
        { "quotes in the parameters", false, true, "@/tessaly", "-a \"b c\"", "work",
            { "X", "@/tessaly", "-a \"b c\"", "%/", "tessaly", "tessaly.dat" },
            " X @/tessaly \"-a \"\"b c\"\"\" \"%/\" tessaly tessaly.dat" },
        { "empty parameters as a quoted blank", false, true, "@/tessaly", "", "work",
            { "X", "@/tessaly", " ", "%/", "tessaly", "tessaly.dat" },
            " X @/tessaly \" \" \"%/\" tessaly tessaly.dat" },
        { "working folder with a blank", false, true, "@/tessaly", "-x", "work dir",
            { "X", "@/tessaly", "-x", "%/", "tessaly", "tessaly.dat" },
            " X @/tessaly -x \"%/\" tessaly tessaly.dat" },
    };
    const std::string logName = "{APP}\\logs\\upd.log";
    update.SetLogFileName(logName);
    update.FSilentRestart = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string work = world.home() + "/" + c.work;
        fs::create_directories(work);
        fs::remove(update.ArgsFile);
        update.TempDirectory = work;
        update.Logging = c.logging;
        update.AutoRestart = c.autoRestart;
        const std::string appName = c.appName[0] == '@' ? app + c.appName.substr(1) : c.appName;
        const ScopedCurrentFolder current(app);
        Fetch("appname=" + appName + "\nappparam=" + c.appParam + "\nappcomps=tessaly tessaly.dat\n");
        update.DoRestart();
        auto place = [&](std::string s) {
            for (size_t at; (at = s.find('@')) != std::string::npos;)
                s.replace(at, 1, app);
            for (size_t at; (at = s.find('%')) != std::string::npos;)
                s.replace(at, 1, work);
            return s;
        };
        std::vector<std::string> expected { pid };
        for (const std::string& e : c.expected)
            expected.push_back(place(e));
        EXPECT_EQ(Arguments(), expected);
        if (!c.line.empty()) {
            EXPECT_EQ(Reported(958), "Spawn " + pid + place(c.line));
        }
        // The log file name as it was set, whatever Logging says.
        EXPECT_NE(HandOver().find("LOGFILENAME=" + logName), std::string::npos) << HandOver();
        EXPECT_EQ(HandOver().find("INSTALLDIR=" + app + "/") != std::string::npos, !c.autoRestart)
            << HandOver();
    }
}

TEST_F(Restart, AComponentWhosePlaceIsAFolderIsRefusedBeforeTheProgramEnds)
{
    update.FSilentRestart = true;
    // The component's name compares without regard to case.
    Fetch("appname=" + app + "/tessaly\nappcomps=TESSALY tessaly.dat\n");
    fs::create_directories(app + "/tessaly/inside");
    update.DoRestart();
    EXPECT_EQ(Reported(972), "Cannot delete file : " + app + "/tessaly");
    EXPECT_EQ(
        update.RestartFailure(), "The update cannot replace " + app + "/tessaly: a folder has its name.");
    ExpectProgramKeepsRunning();
    EXPECT_FALSE(fs::exists(world.work("nusetup.exe")));
}

TEST_F(Restart, AReadOnlyProgramFolderIsRefusedBeforeTheProgramEnds)
{
    // The copy of the test that runs in namespaces of its own has a mount namespace too, so the
    // read-only bind mount is seen by it alone.
    TESSALY_REQUIRE_PRIVATE_NETWORK();
    update.FSilentRestart = true;
    Fetch(Default());
    ASSERT_EQ(testenv::runCommand(
                  "mount --bind '" + app + "' '" + app + "' && mount -o remount,bind,ro '" + app + "'"),
        0);
    update.DoRestart();
    EXPECT_EQ(Reported(972), "Cannot delete file : " + app + "/tessaly");
    EXPECT_EQ(update.RestartFailure(),
        "The update cannot replace " + app + "/tessaly: its folder cannot be written.");
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(fs::exists(world.work("nusetup.exe")));
    EXPECT_EQ(testenv::readFile(world.work("tessaly")), "new program");
}

TEST_F(Restart, ARestarterThatDoesNotStartIsReportedAndTheProgramKeepsRunning)
{
    update.FSilentRestart = true;
    update.Startable = false;
    Fetch(Default());
    update.DoRestart();
    const std::string pid = std::to_string(plat::GetCurrentProcessId());
    EXPECT_EQ(Reported(950),
        "Failed to spawn updater process : " + world.workDir() + "/nusetup.exe " + pid + " X " + app
            + "/tessaly \" \" \"" + world.workDir() + "/\" tessaly tessaly.dat");
    EXPECT_EQ(update.RestartFailure(), Reported(950));
    ExpectProgramKeepsRunning();
}

TEST_F(Restart, AControlFileFromElsewhereGetsNoRestart)
{
    update.FSilentRestart = true;
    Fetch(Default());
    update.FControlSource = TNetUpdate::TControlSource::Other;
    update.DoRestart();
    EXPECT_EQ(Reported(kNuRefusedId), "Refused: restart needs a control file from a local folder or HTTPS");
    EXPECT_EQ(update.RestartFailure(), Reported(kNuRefusedId));
    ExpectProgramKeepsRunning();
}

// The restarter leaves a note when it put the old files back; the program started again takes it
// once, and the rest of the hand-over file stays.
TEST_F(Restart, TheRollBackNoteIsTakenOnce)
{
    const std::string ini = world.documents() + "/NUPDATE.INI";
    EXPECT_EQ(TNetUpdate::TakeRollBackNote(), "");
    testenv::writeFile(ini, "[CONFIG]\r\nLOGFILENAME=upd.log\r\n");
    EXPECT_EQ(TNetUpdate::TakeRollBackNote(), "");
    testenv::writeFile(ini,
        "[CONFIG]\r\nLOGFILENAME=upd.log\r\n\r\n[RESULT]\r\nROLLEDBACK=Cannot keep the old /a/tessaly\r\n");
    EXPECT_EQ(TNetUpdate::TakeRollBackNote(), "Cannot keep the old /a/tessaly");
    EXPECT_EQ(TNetUpdate::TakeRollBackNote(), "");
    EXPECT_EQ(HandOver().find("RESULT"), std::string::npos) << HandOver();
    EXPECT_NE(HandOver().find("LOGFILENAME=upd.log"), std::string::npos) << HandOver();
}

// ---- The carried restarter

// A running program fetches its update, hands over to the carried restarter and ends; the
// restarter puts the new program and its data file in place and starts it.
TEST(RestarterResource, ARunningProgramIsReplacedAndStartedAgain)
{
    UpdateWorld world;
    const std::string app = world.home() + "/app";
    fs::create_directories(app);
    fs::copy_file(NU_RESTART_PROGRAM, app + "/prog");
    ::chmod((app + "/prog").c_str(), 0750);
    testenv::writeFile(app + "/prog.dat", "old data");
    writeScript(world.source("prog"), "printf '%s|' \"$PWD\" \"$@\" > \"$(dirname \"$0\")/ran.txt\"\n");
    testenv::writeFile(world.source("prog.dat"), "new data");
    const std::string control = world.writeControl(
        ControlWithFiles({ { world.source("prog"), app, sizeOf(world.source("prog")) },
                             { world.source("prog.dat"), app, sizeOf(world.source("prog.dat")) } },
            "[application]\nappupdate=1\nsilentrestart=1\nappname=" + app
                + "/prog\nappparam=-a \"b c\"\n"
                  "appcomps=prog,prog.dat\n"));

    const std::string command = "'" + app + "/prog' '" + control + "' '" + world.workDir() + "'";
    ASSERT_EQ(testenv::runCommand(command), 0);
    ASSERT_TRUE(testenv::waitUntil([&] { return fs::exists(app + "/ran.txt"); }, std::chrono::seconds(20)));
    EXPECT_TRUE(testenv::waitUntil([&] { return testenv::readFile(app + "/ran.txt").size() > app.size(); }));
    EXPECT_EQ(testenv::readFile(app + "/ran.txt"), app + "|-a|b c|");
    EXPECT_EQ(testenv::readFile(app + "/prog.dat"), "new data");
    EXPECT_EQ(fs::status(app + "/prog").permissions(), fs::perms(0750));
    // The restarter clears the working folder's copies after the program has started.
    EXPECT_TRUE(testenv::waitUntil([&] { return !fs::exists(world.work("prog")); }));
}

TEST(RestarterResource, IsWrittenOutExpandedAndRuns)
{
    UpdateWorld world;
    // Names already taken by links are replaced, never written through.
    testenv::writeFile(world.home() + "/victim", "keep");
    fs::create_symlink(world.home() + "/victim", world.work("nusetup.ex_"));
    fs::create_symlink(world.home() + "/victim", world.work("nusetup.exe"));
    world.update().ExtractRestarter();
    EXPECT_EQ(world.workListing(), std::vector<std::string>({ "nusetup.exe" }));
    EXPECT_EQ(testenv::readFile(world.home() + "/victim"), "keep");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(world.work("nusetup.exe"))));
    // Without arguments it only says how it is called.
    EXPECT_EQ(testenv::runCommand("'" + world.work("nusetup.exe") + "' 2>/dev/null"), 2);
}

TEST(RestarterResource, AWriteFailureRaisesAndStartsNothing)
{
    UpdateWorld world;
    ScriptedScreen screen;
    RecordingUpdate& update = world.update();
    fs::create_directories(world.work("nusetup.ex_/taken"));
    update.FControlSource = TNetUpdate::TControlSource::LocalFolder;
    update.FSilentRestart = true;
    update.FAppName = world.home() + "/app/tessaly";
    int closed = 0;
    update.OnAppDoClose = [&](plat::TObject*) { ++closed; };
    EXPECT_THROW(update.DoRestart(), plat::EFCreateError);
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(fs::exists(world.work("nusetup.exe")));
    for (const auto& r : update.reports)
        EXPECT_NE(r.id, 958);
}

} // namespace
