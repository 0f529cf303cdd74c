// The program's end while the programmer tool runs, and two instances side by side: a program of
// its own made as the real one is (FirmwareProgram.cpp), the fake tool first on PATH.
#include "FakeAvrDude.h"
#include "SimProcess.h"

#include "TestEnv.h"
#include "TimeFactor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

std::chrono::milliseconds scaled(std::chrono::milliseconds bound)
{
    return std::chrono::milliseconds(
        static_cast<long>(static_cast<double>(bound.count()) * testenv::timeFactor()));
}

int ms(std::chrono::milliseconds d)
{
    return static_cast<int>(d.count());
}

class ProgramEnd : public ::testing::Test {
protected:
    std::unique_ptr<SimProcess> start(const std::string& mode, const std::string& gate = "")
    {
        std::vector<std::string> argv { FIRMWARE_PROGRAM, mode };
        if (!gate.empty())
            argv.push_back(gate);
        return SimProcess::Program(argv);
    }
    // The folder the instance printed; empty when it printed none in time.
    static std::string folderOf(SimProcess& program)
    {
        const std::vector<std::string> line = program.ReadLine(30000);
        return line.size() == 2 && line[0] == "FOLDER" ? line[1] : std::string();
    }

    testenv::TempDir tmp;
    testenv::ScopedEnv tmpdir { "TMPDIR", tmp.path() };
    testenv::ScopedEnv qpa { "QT_QPA_PLATFORM", "offscreen" };
    FakeAvrDude fake;
};

} // namespace

TEST_F(ProgramEnd, QuitWhileTheToolRunsShowsWhyAndEndsRightAfterTheTool)
{
    fake.play(1, "wait_for go\n");
    const std::unique_ptr<SimProcess> program = start("tool");
    ASSERT_TRUE(program->Started());
    const std::string folder = folderOf(*program);
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(testenv::waitUntil([&] { return fake.pid(1) > 0; }, 30s));
    const pid_t tool = fake.pid(1);

    // The notice comes while the tool still waits for its go (hang guards on a busy machine, far
    // short of the minute the end waits for a tool left alone).
    ASSERT_EQ(kill(program->Pid(), SIGTERM), 0);
    EXPECT_EQ(program->ReadLine(ms(scaled(10000ms))), std::vector<std::string> { "NOTICE" });
    // The fuse write is not cut: tool and program wait on.
    EXPECT_EQ(program->WaitExit(300), -1);
    EXPECT_FALSE(FakeAvrDude::gone(tool));

    fake.open("go");
    EXPECT_EQ(program->WaitExit(std::min(ms(scaled(20000ms)), 50000)), 0);
    EXPECT_TRUE(FakeAvrDude::gone(tool));
    EXPECT_EQ(fake.count(), 1); // no later step started
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(ProgramEnd, TwoInstancesStartedTogetherUnpackIntoFoldersOfTheirOwn)
{
    const std::string gate = tmp.file("gate");
    const std::unique_ptr<SimProcess> first = start("idle", gate);
    const std::unique_ptr<SimProcess> second = start("idle", gate);
    ASSERT_TRUE(first->Started());
    ASSERT_TRUE(second->Started());
    testenv::writeFile(gate, "");
    const std::string folders[] = { folderOf(*first), folderOf(*second) };
    EXPECT_NE(folders[0], folders[1]);
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        ASSERT_FALSE(folder.empty());
        EXPECT_EQ(fs::path(folder).parent_path().parent_path().parent_path(), fs::path(tmp.path()));
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
        EXPECT_EQ(testenv::readFile(folder + "programmer.conf").size(), 674u);
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string> { "programmer.conf" });
    }
    for (SimProcess* program : { first.get(), second.get() }) {
        ASSERT_EQ(kill(program->Pid(), SIGTERM), 0);
        EXPECT_EQ(program->WaitExit(ms(scaled(10000ms))), 0);
    }
    for (const std::string& folder : folders)
        EXPECT_FALSE(fs::exists(folder)) << folder;
}

// A tool that never ends: the wait notice's stop button, or closing the notice, ends the tool and
// then the program; no process is left.
class ProgramEndStopped : public ProgramEnd, public ::testing::WithParamInterface<const char*> { };

TEST_P(ProgramEndStopped, TheNoticeEndsAHangingToolAndTheProgram)
{
    fake.play(1, "exec sleep 1000\n");
    const std::unique_ptr<SimProcess> program = start(GetParam());
    ASSERT_TRUE(program->Started());
    const std::string folder = folderOf(*program);
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(testenv::waitUntil([&] { return fake.pid(1) > 0; }, 30s));
    const pid_t tool = fake.pid(1);

    ASSERT_EQ(kill(program->Pid(), SIGTERM), 0);
    EXPECT_EQ(program->ReadLine(ms(scaled(5000ms))), std::vector<std::string> { "NOTICE" });
    // Well before the minute the end would wait for a tool left alone.
    EXPECT_EQ(program->WaitExit(std::min(ms(scaled(20000ms)), 50000)), 0);
    EXPECT_TRUE(FakeAvrDude::gone(tool));
    EXPECT_EQ(fake.count(), 1);
    EXPECT_FALSE(fs::exists(folder));
}

INSTANTIATE_TEST_SUITE_P(ProgramEnd, ProgramEndStopped, ::testing::Values("tool-stop", "tool-close"),
    [](const auto& row) { return std::string(row.param) == "tool-stop" ? "StopButton" : "NoticeClosed"; });

// A program killed while it writes pages leaves the clock's bootloader in its page state, where it
// takes the next reset as page data; the next program knows of the cut-off upload and completes.
TEST_F(ProgramEnd, AnUploadKilledDuringItsPagesIsRecoveredByTheNextStart)
{
    testenv::TempDir config;
    const testenv::ScopedEnv xdg("XDG_CONFIG_HOME", config.path());
    testenv::TempDir simDir;
    // After its first page the bootloader holds the next request until the PC sends again.
    SimProcess sim("bootsim.py",
        { "--pty", "--mcu", "atmega1284p", "--dialect", "m1284p", "--page", "256", "--page-hold", "60",
            "--sessions", "2", "--log", simDir.file("sim.log"), "--out", simDir.file("image.bin") });
    ASSERT_TRUE(sim.Started());
    const std::string port = sim.Ready().at(1);

    const std::unique_ptr<SimProcess> first = start("upload", port);
    ASSERT_TRUE(first->Started());
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            const std::vector<std::string> log = SimLog(simDir.file("sim.log"));
            return std::find(log.begin(), log.end(), "page 1") != log.end();
        },
        30s));
    ASSERT_EQ(kill(first->Pid(), SIGKILL), 0);
    ASSERT_NE(first->WaitExit(ms(scaled(10000ms))), -1);

    const std::unique_ptr<SimProcess> second = start("upload", port);
    ASSERT_TRUE(second->Started());
    std::vector<std::string> status;
    for (int lines = 0; lines < 3 && (status.empty() || status[0] != "STATUS"); ++lines)
        status = second->ReadLine(ms(scaled(40000ms)));
    EXPECT_EQ(status, (std::vector<std::string> { "STATUS", "Upload", "OK" }));
    const std::string image = testenv::readFile(std::string(FIRMWARE_STORED_DIR) + "/TESSALY_m1284p.bin");
    EXPECT_EQ(testenv::readFile(simDir.file("image.bin")), image + std::string(512 - image.size(), '\xFF'));
    ASSERT_EQ(kill(second->Pid(), SIGTERM), 0);
    EXPECT_EQ(second->WaitExit(ms(scaled(10000ms))), 0);
}
