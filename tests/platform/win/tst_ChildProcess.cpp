/*
 * Runs real child processes through TChildProcess and checks their arguments, output, exit results
 * and cleanup. The usual path is to start a child, read its output to the end and then poll for
 * its exit. Deadlines of 20 seconds keep a stuck child from hanging the run. Several tests probe
 * the process id afterwards to see that the child was reaped, and the last one covers the lookup
 * of programs on PATH.
 */
#include "platform/win/ChildProcess.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>

using namespace plat;
using namespace std::chrono_literals;

namespace {

// Everything the child writes, until its output ends.
std::string readAll(TChildProcess& p, size_t piece = 4096)
{
    std::string all;
    // At the deadline the text read so far is returned, and the caller's comparison shows what is
    // missing.
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!p.OutputEnded() && std::chrono::steady_clock::now() < end)
        all += p.Read(piece, 100ms);
    return all;
}

// Polls every 5 ms for the exit. A child that outlasts the deadline fails the test and is killed,
// so it does not outlive it.
TChildExit waitExit(TChildProcess& p)
{
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < end)
        if (const auto exit = p.TryWait())
            return *exit;
        else
            std::this_thread::sleep_for(5ms);
    ADD_FAILURE() << "the child did not end";
    return p.Kill();
}

// No process of that id any more: it was reaped, not left a zombie.
bool gone(pid_t pid)
{
    // Signal 0 delivers nothing and just probes the id. The call still succeeds for a zombie, so
    // ESRCH requires that the child was waited for.
    return kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

TEST(ChildProcess, PassesTheArgumentsAsTheyAre)
{
    TChildProcess p;
    // A shell would change each of these: it splits at the blank, drops the empty one, strips
    // quotes and expands the variable and the wildcard. printf repeats its format per argument, so
    // each comes back on its own line in brackets.
    const std::vector<std::string> args { "a b", "", "\"q\"", "$HOME", "*" };
    ASSERT_TRUE(p.Start("/usr/bin/printf", [&] {
        std::vector<std::string> all { "[%s]\\n" };
        all.insert(all.end(), args.begin(), args.end());
        return all;
    }()));
    EXPECT_EQ(readAll(p), "[a b]\n[]\n[\"q\"]\n[$HOME]\n[*]\n");
    EXPECT_TRUE(waitExit(p).Success());
}

TEST(ChildProcess, ErrorAndOutputShareOnePipeAndInputIsEmpty)
{
    TChildProcess p;
    // cat ends at once on /dev/null; a pipe left open as its input would keep it waiting.
    ASSERT_TRUE(p.Start("sh", { "-c", "echo out; echo err >&2; cat; echo done" }));
    EXPECT_EQ(readAll(p), "out\nerr\ndone\n");
    EXPECT_TRUE(waitExit(p).Success());
}

TEST(ChildProcess, ReadsInPiecesOfAtMostTheAskedSize)
{
    TChildProcess p;
    ASSERT_TRUE(p.Start("head", { "-c", "10000", "/dev/zero" }));
    size_t total = 0;
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!p.OutputEnded() && std::chrono::steady_clock::now() < end) {
        // A read may return less than asked. 10000 is no multiple of 2400, so at least one piece
        // must be shorter, and the sum shows that nothing is lost.
        const std::string piece = p.Read(2400, 100ms);
        EXPECT_LE(piece.size(), 2400u);
        total += piece.size();
    }
    EXPECT_EQ(total, 10000u);
    EXPECT_TRUE(waitExit(p).Success());
}

// How one shell script must end: code is the exit status when exited is true, otherwise the number
// of the signal that ended it.
struct ExitCase {
    const char* name;
    const char* script;
    bool exited;
    int code;
    bool success;
};

// googletest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes, so it must stay in the namespace of ExitCase.
void PrintTo(const ExitCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChildExitTable : public ::testing::TestWithParam<ExitCase> { };

TEST_P(ChildExitTable, ReportsHowTheChildEnded)
{
    TChildProcess p;
    ASSERT_TRUE(p.Start("sh", { "-c", GetParam().script }));
    readAll(p);
    const TChildExit exit = waitExit(p);
    EXPECT_EQ(exit.Exited, GetParam().exited);
    EXPECT_EQ(exit.Code, GetParam().code);
    EXPECT_EQ(exit.Success(), GetParam().success);
    EXPECT_FALSE(p.Running());
    // Pid still answers the old id after the exit, which is what makes this check possible.
    EXPECT_TRUE(gone(p.Pid()));
}

// In the scripts $$ is the shell's own process id, so the started child itself takes the signal.
INSTANTIATE_TEST_SUITE_P(ChildProcess, ChildExitTable,
    ::testing::Values(ExitCase { "Zero", "exit 0", true, 0, true },
        ExitCase { "Three", "exit 3", true, 3, false },
        ExitCase { "Killed", "kill -9 $$", false, SIGKILL, false },
        ExitCase { "Crashed", "kill -SEGV $$", false, SIGSEGV, false }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ChildProcess, AProgramThatCannotStartSaysWhy)
{
    testenv::TempDir dir;
    const std::string notExecutable = dir.file("tool");
    testenv::writeFile(notExecutable, "#!/bin/sh\n");
    // Three ways to fail: a path that does not exist, a file without the execute bit and a name
    // that is not on PATH.
    for (const std::string& program :
        { dir.file("missing"), notExecutable, std::string("no-such-tool-here") }) {
        TChildProcess p;
        EXPECT_FALSE(p.Start(program, {})) << program;
        EXPECT_NE(p.Error().find(program), std::string::npos) << p.Error();
        EXPECT_FALSE(p.Running());
        EXPECT_TRUE(p.Read(10, 0ms).empty());
    }
}

TEST(ChildProcess, KillEndsAndReapsAHangingChild)
{
    TChildProcess p;
    ASSERT_TRUE(p.Start("sleep", { "1000" }));
    // The child writes nothing, so the read comes back empty after its timeout while the output
    // stays open.
    EXPECT_TRUE(p.Read(100, 50ms).empty());
    EXPECT_FALSE(p.TryWait());
    EXPECT_TRUE(p.Running());
    const TChildExit exit = p.Kill();
    EXPECT_FALSE(exit.Exited);
    EXPECT_EQ(exit.Code, SIGKILL);
    EXPECT_TRUE(gone(p.Pid()));
}

TEST(ChildProcess, DestructionKillsAndReapsAChildStillRunning)
{
    pid_t pid = -1;
    {
        TChildProcess p;
        ASSERT_TRUE(p.Start("sleep", { "1000" }));
        pid = p.Pid();
        // Without this check a child that never ran would pass the last line as well.
        EXPECT_FALSE(gone(pid));
    }
    EXPECT_TRUE(gone(pid));
}

TEST(ChildProcess, AChildThatClosesItsOutputRunsOn)
{
    TChildProcess p;
    // exec with redirections alone moves the shell's own output to /dev/null. That closes the
    // pipe's last writing end, so the output ends while the shell runs on.
    ASSERT_TRUE(p.Start("sh", { "-c", "exec >/dev/null 2>&1; sleep 1000" }));
    readAll(p);
    EXPECT_TRUE(p.OutputEnded());
    EXPECT_TRUE(p.Running());
    p.Kill();
    EXPECT_TRUE(gone(p.Pid()));
}

TEST(ChildProcess, FindOnPathTakesTheFirstExecutableFile)
{
    testenv::TempDir first;
    testenv::TempDir second;
    // The first folder's tool lacks the execute bit, so the search must go on to the second
    // folder.
    testenv::writeFile(first.file("tool"), "not executable");
    testenv::writeFile(second.file("tool"), "#!/bin/sh\n");
    chmod(second.file("tool").c_str(), 0755);
    // Mode 0755 gives the folder execute bits too, so it must be turned down for not being a file.
    mkdir(first.file("dir").c_str(), 0755);
    testenv::ScopedEnv path("PATH", first.path() + ":" + second.path());
    EXPECT_EQ(FindOnPath("tool"), second.file("tool"));
    EXPECT_EQ(FindOnPath("dir"), "");
    EXPECT_EQ(FindOnPath("missing"), "");
    EXPECT_EQ(FindOnPath(""), "");
    EXPECT_EQ(FindOnPath(second.file("tool")), ""); // a path is not a name to look up
}
