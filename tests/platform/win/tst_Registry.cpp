/*
 * Exercises the registry class on a settings file: keys are opened, typed values written and read
 * back, and names, paths, deletions and failures checked. A TRegistry works on the one key it has
 * open, so the order of OpenKey calls decides where the values that follow go. Objects made
 * without an argument use the program's own store, while one given a new RegistryStore starts from
 * the file. The tests use the second kind, and a helper run as another process, to show that a
 * value reached the file and not just memory.
 */
#include "RegistryFixture.h"

#include <climits>
#include <sys/stat.h>

using namespace plat;

namespace {

using registrytest::raised;

TEST_F(RegistryTest, FirstUseFindsNothingAndReadsCreateNoFile)
{
    TRegistry reg;
    EXPECT_FALSE(reg.KeyExists("\\Software\\tessaly"));
    EXPECT_FALSE(reg.OpenKey("\\Software\\tessaly", false));
    EXPECT_FALSE(reg.OpenKeyReadOnly("\\Software\\tessaly"));
    EXPECT_FALSE(reg.HasCurrentKey());
    EXPECT_FALSE(reg.ValueExists("ip_addr"));
    EXPECT_EQ(reg.ReadString("ip_addr"), "");
    // Asking and opening without the create flag must leave the disk untouched.
    EXPECT_FALSE(StampOf(registryFile()).exists);
}

TEST_F(RegistryTest, OpenKeyCreatesKeyParentsAndAPrivateFile)
{
    TRegistry reg;
    // One call with the create flag makes the missing parents too, and the file is there
    // afterwards though no value was written.
    ASSERT_TRUE(reg.OpenKey("\\Software\\tessaly\\Form1", true));
    EXPECT_EQ(reg.CurrentPath(), "Software\\tessaly\\Form1");
    EXPECT_TRUE(reg.KeyExists("\\Software"));
    EXPECT_TRUE(reg.KeyExists("\\Software\\tessaly"));
    struct stat st { };
    ASSERT_EQ(stat(registryFile().c_str(), &st), 0);
    // The mask drops the file type bits. The file is open to its owner alone; the folder below
    // also needs the execute bit, or its owner could not enter it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((dir.path() + "/" + ProgramName()).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(RegistryTest, TypedValuesRoundTrip)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\T", true));
    // The negative numbers matter because a DWORD is kept unsigned: -1 is stored as 4294967295 and
    // has to come back with its sign.
    const int ints[] = { 0, 1, -1, 8899, INT_MAX, INT_MIN };
    for (int v : ints) {
        reg.WriteInteger("i", v);
        EXPECT_EQ(reg.ReadInteger("i"), v);
        EXPECT_EQ(reg.GetDataType("i"), TRegDataType::rdInteger);
    }
    // The bytes E9 9A FF are not valid UTF-8, yet they must come back unchanged, as must blanks at
    // the ends and line breaks.
    const std::string texts[] = { "", "192.168.4.1", "  blanks kept  ", "z\xC3\xA1ho\xC5\x99", "\xE9\x9A\xFF",
        std::string("line\r\nbreak") };
    for (const std::string& s : texts) {
        reg.WriteString("s", s);
        EXPECT_EQ(reg.ReadString("s"), s);
        EXPECT_EQ(reg.GetDataType("s"), TRegDataType::rdString);
    }
    // The length of 5 is needed to get the zero byte into the string; reading stops at that byte
    // and gives "ab".
    reg.WriteString("nul", std::string("ab\0cd", 5));
    EXPECT_EQ(reg.ReadString("nul"), "ab");
    reg.WriteBool("b", true);
    EXPECT_TRUE(reg.ReadBool("b"));
    // A Boolean is stored as an integer, so it can be read as one, and a nonzero number such as -7
    // reads as true.
    EXPECT_EQ(reg.ReadInteger("b"), 1);
    reg.WriteBool("b", false);
    EXPECT_FALSE(reg.ReadBool("b"));
    reg.WriteInteger("b", -7);
    EXPECT_TRUE(reg.ReadBool("b"));
    EXPECT_EQ(reg.GetDataType("missing"), TRegDataType::rdUnknown);
}

TEST_F(RegistryTest, WrongTypesAndMissingValuesRaiseLikeTheClassLibrary)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\T", true));
    reg.WriteString("port", "8899");
    reg.WriteInteger("dword", 5);
    // Text is not converted, even when it holds a number as "8899" does. A wrong type and a
    // missing value raise different messages, which callers can tell apart.
    EXPECT_EQ(raised([&] { reg.ReadInteger("port"); }), "Invalid data type for 'port'");
    EXPECT_EQ(raised([&] { reg.ReadBool("port"); }), "Invalid data type for 'port'");
    EXPECT_EQ(raised([&] { reg.ReadString("dword"); }), "Invalid data type for 'dword'");
    EXPECT_EQ(raised([&] { reg.ReadInteger("none"); }), "Failed to get data for 'none'");
    EXPECT_EQ(raised([&] { reg.ReadBool("none"); }), "Failed to get data for 'none'");
    EXPECT_EQ(reg.ReadString("none"), ""); // a missing string is empty, not an error
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Tessaly\\Form1", true));
    reg.WriteString("Width", "640");
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\tessaly\\form1", false));
    EXPECT_EQ(reg.ReadString("WIDTH"), "640");
    // Writes under another spelling of the same name. The single entry below shows that the value
    // was replaced, not added beside the first, and that the name kept its old spelling.
    reg.WriteString("width", "800");
    TStringList names;
    reg.GetValueNames(names);
    ASSERT_EQ(names.Count(), 1);
    EXPECT_EQ(names[0], "Width");
    EXPECT_EQ(reg.ReadString("Width"), "800");
    ASSERT_TRUE(reg.OpenKey("\\software", false));
    // The list still holds "Width" from before; a count of 1 shows that the call replaces its
    // contents rather than adding to them.
    reg.GetKeyNames(names);
    ASSERT_EQ(names.Count(), 1);
    EXPECT_EQ(names[0], "Tessaly");
}

TEST_F(RegistryTest, RelativeAndAbsolutePaths)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software", true)); // no key open: from the root
    EXPECT_EQ(reg.CurrentPath(), "Software");
    ASSERT_TRUE(reg.OpenKey("App", true)); // below the open key
    EXPECT_EQ(reg.CurrentPath(), "Software\\App");
    EXPECT_TRUE(reg.KeyExists("\\Software\\App"));
    EXPECT_FALSE(reg.KeyExists("Software")); // relative: Software\App\Software
    EXPECT_FALSE(reg.OpenKey("Missing", false));
    EXPECT_EQ(reg.CurrentPath(), "Software\\App"); // a failed open keeps the open key
    ASSERT_TRUE(reg.OpenKey("\\Software", false));
    EXPECT_EQ(reg.CurrentPath(), "Software");
    ASSERT_TRUE(reg.OpenKey("\\Software\\App\\", false)); // a trailing separator is harmless
    EXPECT_EQ(reg.CurrentPath(), "Software\\App");
    TStringList keys;
    // A lone separator opens the root. Its list has the direct children alone, so App does not
    // appear.
    ASSERT_TRUE(reg.OpenKey("\\", false));
    reg.GetKeyNames(keys);
    ASSERT_EQ(keys.Count(), 1);
    EXPECT_EQ(keys[0], "Software");
}

TEST_F(RegistryTest, ReadOnlyAndClosedKeysRefuseWrites)
{
    {
        TRegistry setup;
        ASSERT_TRUE(setup.OpenKey("\\Software\\T", true));
        setup.WriteString("v", "1");
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\T"));
    EXPECT_EQ(reg.ReadString("v"), "1");
    // Refused both for a value that exists and for a new one. A write raises, while DeleteValue
    // just answers false.
    EXPECT_EQ(raised([&] { reg.WriteString("v", "2"); }), "Failed to set data for 'v'");
    EXPECT_EQ(raised([&] { reg.WriteInteger("w", 2); }), "Failed to set data for 'w'");
    EXPECT_FALSE(reg.DeleteValue("v"));
    reg.CloseKey();
    EXPECT_FALSE(reg.HasCurrentKey());
    EXPECT_EQ(reg.CurrentPath(), "");
    EXPECT_FALSE(reg.ValueExists("v"));
    // With no key open, reading a string still gives an empty one, but a write raises as it does
    // on a read-only key.
    EXPECT_EQ(reg.ReadString("v"), "");
    EXPECT_EQ(raised([&] { reg.WriteBool("v", true); }), "Failed to set data for 'v'");
    ASSERT_TRUE(reg.OpenKey("\\Software\\T", false)); // opened again for writing
    reg.WriteString("v", "3");
    EXPECT_EQ(reg.ReadString("v"), "3");
}

TEST_F(RegistryTest, DeleteValueAndDeleteKey)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\T\\A\\Deep", true));
    reg.WriteString("x", "1");
    ASSERT_TRUE(reg.OpenKey("\\Software\\T\\B", true));
    reg.WriteString("y", "2");
    // Deleting ignores case as well: "Y" removes "y", which leaves nothing for the second call.
    EXPECT_TRUE(reg.DeleteValue("Y"));
    EXPECT_FALSE(reg.DeleteValue("y"));
    EXPECT_FALSE(reg.ValueExists("y"));

    EXPECT_TRUE(reg.DeleteKey("\\software\\t\\a")); // with everything below it
    EXPECT_FALSE(reg.KeyExists("\\Software\\T\\A"));
    EXPECT_FALSE(reg.KeyExists("\\Software\\T\\A\\Deep"));
    EXPECT_TRUE(reg.KeyExists("\\Software\\T\\B"));
    EXPECT_FALSE(reg.DeleteKey("\\Software\\T\\A"));
    EXPECT_FALSE(reg.DeleteKey("\\")); // the root stays
    EXPECT_TRUE(reg.KeyExists("\\Software\\T\\B")); // nothing else went with the root attempt

    // The open key deleted under the caller: its values are gone and writes fail.
    EXPECT_TRUE(reg.DeleteKey("\\Software\\T"));
    // The object keeps the path of the deleted key. The write has to fail rather than bring the
    // key back, which the last check confirms.
    EXPECT_EQ(reg.CurrentPath(), "Software\\T\\B");
    EXPECT_FALSE(reg.ValueExists("y"));
    EXPECT_EQ(raised([&] { reg.WriteString("z", "3"); }), "Failed to set data for 'z'");
    EXPECT_FALSE(reg.KeyExists("\\Software\\T\\B"));
}

TEST_F(RegistryTest, ValuesSurviveARestartAndAreSeenByAnotherProcess)
{
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\tessaly", true));
        reg.WriteString("ip_addr", "192.168.1.50");
        reg.WriteInteger("count", 3);
    }
    // A fresh store read from the file alone, as after a restart.
    TRegistry restarted(std::make_shared<RegistryStore>(registryFile()));
    // Opened without the create flag, so this fails if the key never reached the file.
    ASSERT_TRUE(restarted.OpenKey("\\Software\\tessaly", false));
    EXPECT_EQ(restarted.ReadString("ip_addr"), "192.168.1.50");
    EXPECT_EQ(restarted.ReadInteger("count"), 3);

    std::string out;
    // A second process has nothing of this one in memory. Its exit code tells a value found (0)
    // from one that is absent (1).
    EXPECT_EQ(tool({ "read", "\\Software\\tessaly", "ip_addr" }, &out), 0);
    EXPECT_EQ(out, "192.168.1.50");
    EXPECT_EQ(tool({ "read", "\\Software\\tessaly", "absent" }), 1);
}

TEST_F(RegistryTest, AnotherProcessesWritesAreKept)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\tessaly", true));
    reg.WriteString("mine", "1");
    ASSERT_EQ(tool({ "write", "\\Software\\tessaly", "theirs", "2" }), 0);
    EXPECT_EQ(reg.ReadString("theirs"), "2"); // seen without reopening
    // Saving the tree as it was when the key was opened would wipe out the other process's value.
    reg.WriteString("mine", "3");
    TRegistry fresh(std::make_shared<RegistryStore>(registryFile()));
    ASSERT_TRUE(fresh.OpenKey("\\Software\\tessaly", false));
    EXPECT_EQ(fresh.ReadString("theirs"), "2");
    EXPECT_EQ(fresh.ReadString("mine"), "3");
}

TEST_F(RegistryTest, ConcurrentWritersInSeveralProcessesLoseNothing)
{
    // Four helper processes and this one write 30 values each under their own prefix, so no name
    // is written twice. 150 names must be there at the end; fewer means that one writer saved over
    // another's work.
    constexpr int kEach = 30;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const char* prefix : { "a", "b", "c", "d" }) {
        auto p = std::make_unique<QProcess>();
        p->start(REGISTRY_TOOL,
            { QString::fromStdString(registryFile()), "many", "\\Software\\race", prefix,
                QString::number(kEach) });
        writers.push_back(std::move(p));
    }
    {
        // Runs while the helpers do: they have been started but not waited for.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\race", true));
        for (int i = 0; i < kEach; ++i)
            reg.WriteInteger("m" + std::to_string(i), i);
    }
    for (auto& p : writers) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    // Made after the last helper has ended, so the count is taken on a file that no longer
    // changes.
    TRegistry reg(std::make_shared<RegistryStore>(registryFile()));
    ASSERT_TRUE(reg.OpenKey("\\Software\\race", false));
    TStringList names;
    reg.GetValueNames(names);
    EXPECT_EQ(names.Count(), 5 * kEach);
    // Looks at a value as well as the count: the number in the name must match what is stored.
    EXPECT_EQ(reg.ReadInteger("c29"), 29);
}

} // namespace
