// Programs started with argument lists and no shell: exit codes, output appended to a file,
// programs that cannot start, and the command-line splitter.

#include "platform/win/Process.h"

#include "TestEnv.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Each pair is a command line and the arguments it must split into, so a new quoting rule needs
// just one more row here.
TEST(SplitCommandLine, HonoursDoubleQuotes)
{
    // Quotes switch splitting at blanks off and on inside a word rather than ending it, so pre"fix
    // mid"post gives the one argument "prefix midpost". A doubled quote inside quotes stands for
    // one literal quote, a bare "" is an empty argument, and a quote left open runs to the end of
    // the text. Shell characters such as $( ; & | come through as plain text.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        { "", {} },
        { "  a  b\tc ", { "a", "b", "c" } },
        { "\"two words\" plain", { "two words", "plain" } },
        { "pre\"fix mid\"post", { "prefix midpost" } },
        { "\"\" x", { "", "x" } },
        { "\"say \"\"hi\"\"\"", { "say \"hi\"" } },
        { "$(rm -rf x) ;&|", { "$(rm", "-rf", "x)", ";&|" } },
        { "\"open", { "open" } },
        { "  \t ", {} },
        { "-U flash:w:\"/tmp/a b/BLS.hex\":i", { "-U", "flash:w:/tmp/a b/BLS.hex:i" } },
        { "-C +\"/x y/p.conf\"", { "-C", "+/x y/p.conf" } },
        { "a \"b c", { "a", "b c" } },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(plat::SplitCommandLine(text), expected) << text;
}

class Process : public testing::Test {
protected:
    // The script goes to the same tool.sh on each call, so a later one replaces the earlier;
    // finish with the first before asking for another.
    std::string Script(const std::string& body)
    {
        const std::string path = dir.file("tool.sh");
        testenv::writeFile(path, "#!/bin/sh\n" + body);
        ::chmod(path.c_str(), 0755);
        return path;
    }
    testenv::TempDir dir;
};

TEST_F(Process, AnswersTheExitCodeAndAppendsOutput)
{
    const std::string log = dir.file("log.txt");
    testenv::writeFile(log, "before\n");
    // The brackets show where each argument begins and ends: a shell in between would split "a b"
    // and expand $HOME and *.
    const std::string tool = Script("for a in \"$@\"; do echo \"[$a]\"; done; echo err >&2; exit 3\n");
    const plat::TProcessResult result = plat::RunAndWaitProcess({ tool, "a b", "$HOME", "*" }, log);
    EXPECT_TRUE(result.Started);
    EXPECT_EQ(result.ExitCode, 3);
    // The old line survives because the log is appended to, and the script's standard error lands
    // in the same file after its standard output.
    EXPECT_EQ(testenv::readFile(log), "before\n[a b]\n[$HOME]\n[*]\nerr\n");
    EXPECT_EQ(plat::RunAndWaitProcess({ Script("exit 0\n") }).ExitCode, 0);
}

TEST_F(Process, ReportsAProgramThatCannotStart)
{
    // One program is given by path, the other as a bare name that has to be looked up in PATH;
    // both must fail with a message.
    for (const std::string& program : { dir.file("missing"), std::string("no-such-program-here") }) {
        const plat::TProcessResult result = plat::RunAndWaitProcess({ program });
        EXPECT_FALSE(result.Started) << program;
        EXPECT_FALSE(result.Error.empty());
    }
    // This file exists but, unlike those from Script, is given no execute permission.
    testenv::writeFile(dir.file("plain.txt"), "not a program");
    EXPECT_FALSE(plat::RunAndWaitProcess({ dir.file("plain.txt") }).Started);
    EXPECT_FALSE(plat::RunAndWaitProcess({}).Started);
    EXPECT_FALSE(plat::IsExecutableFile(dir.file("plain.txt")));
}

TEST_F(Process, StartsWithoutWaiting)
{
    const std::string mark = dir.file("mark");
    std::string error;
    ASSERT_TRUE(plat::StartDetachedProcess({ Script("echo \"$1\" > \"$2\"\n"), "ran", mark }, error))
        << error;
    // The starter returns before the script has run, so the mark may be absent or still empty at
    // first and has to be polled.
    EXPECT_TRUE(testenv::waitUntil([&] { return testenv::readFile(mark) == "ran\n"; }));
    EXPECT_FALSE(plat::StartDetachedProcess({ dir.file("missing") }, error));
    EXPECT_FALSE(error.empty());
}

// A bare name is the first runnable file of that name in PATH's folders (an empty entry is the current
// folder), a name with '/' is taken as it stands; the starters run exactly the file found, so a caller
// that judged it judged what runs.
TEST_F(Process, FindsAProgramAsTheStartersRunIt)
{
    for (const char* folder : { "first", "second", "here" })
        std::filesystem::create_directories(dir.file(folder));
    const auto tool = [&](const std::string& folder, int code) {
        const std::string path = dir.file(folder + "/tool");
        testenv::writeFile(path, "#!/bin/sh\nexit " + std::to_string(code) + "\n");
        ::chmod(path.c_str(), 0755);
    };
    // The exit code tells which copy ran: 4 is the one in second, 5 the one in here.
    tool("second", 4);
    tool("here", 5);
    testenv::writeFile(dir.file("first/tool"), "not runnable");
    struct Case {
        const char* name;
        std::string path; // PATH
        std::string program;
        std::string found; // "" when none
        int exitCode; // -1: does not start
    };
    const std::vector<Case> cases = {
        { "a file that is not runnable is passed over", dir.file("first") + ":" + dir.file("second"), "tool",
            dir.file("second/tool"), 4 },
        { "the first runnable one wins", dir.file("here") + ":" + dir.file("second"), "tool",
            dir.file("here/tool"), 5 },
        { "an empty entry is the current folder", ":" + dir.file("second"), "tool", "./tool", 5 },
        { "a name with a slash stands", dir.file("second"), "./tool", "./tool", 5 },
        { "none of that name", dir.file("first"), "tool", "", -1 },
    };
    const std::string old = std::filesystem::current_path().string();
    // Makes an empty PATH entry and ./tool both lead to the copy that exits with 5. The current
    // folder belongs to the whole process, so it is set back after the loop.
    std::filesystem::current_path(dir.file("here"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::ScopedEnv path("PATH", c.path);
        // The lookup and the start run under the same PATH, so a difference between them shows up
        // as a wrong exit code.
        EXPECT_EQ(plat::FindProgram(c.program), c.found);
        const plat::TProcessResult result = plat::RunAndWaitProcess({ c.program });
        EXPECT_EQ(result.Started, c.exitCode >= 0);
        if (c.exitCode >= 0) {
            EXPECT_EQ(result.ExitCode, c.exitCode);
        }
    }
    std::filesystem::current_path(old);
}

} // namespace
