/*
 * Checks how the settings file holds up when things go wrong: damaged, huge or odd things in its
 * place, saves that fail, writers killed midway, and changes gathered in a batch. A file that
 * cannot be used gives default settings and one message, and the next save moves it to a .damaged
 * name beside the new one. A save that fails leaves its changes in memory for a later save to
 * write. Messages are read by capturing standard error around the calls, and a TRegistry on a new
 * RegistryStore then reads the file to show what was really saved.
 */
#include "RegistryFixture.h"
#include "TimeFactor.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

using namespace plat;

namespace {

// A file written by the store, used whole and in damaged forms.
const std::string kGood = R"({
    "format": "tessaly registry 1",
    "HKEY_CURRENT_USER": {
        "Software\\tessaly": {
            "ip_addr": { "type": "REG_SZ", "data": "10.0.0.7" },
            "flag": { "type": "REG_DWORD", "data": 1 }
        }
    }
}
)";

// One way for the file to be bad. The name becomes part of the test's name, so it must be unique
// and made of letters and digits. The content is a std::string because it may hold zero bytes.
struct DamageCase {
    const char* name;
    std::string content;
    const char* reason; // part of the message
};

// kGood has to stay above this table, whose first row cuts it in half: objects in one file are
// initialised from top to bottom. The binary row gives its length of 8 because it contains zero
// bytes, and splits the literal so that the E is not read as another hex digit of \x7f.
const DamageCase kDamage[] = {
    { "Truncated", kGood.substr(0, kGood.size() / 2), "at byte" },
    { "Empty", "", "at byte" },
    { "Binary",
        std::string("\x7f"
                    "ELF\0\0\x01\xff",
            8),
        "at byte" },
    { "JsonArray", "[1, 2]", "not a \"tessaly registry 1\" file" },
    { "OtherFormat", R"({"format": "tessaly registry 9", "HKEY_CURRENT_USER": {}})",
        "not a \"tessaly registry 1\" file" },
    { "KeyNotObject", R"({"format": "tessaly registry 1", "HKEY_CURRENT_USER": {"Software": 5}})",
        "key \"Software\" is not an object" },
    { "DwordOutOfRange",
        R"({"format": "tessaly registry 1", "HKEY_CURRENT_USER": {"S": {"v": {"type": "REG_DWORD", "data": -1}}}})",
        "value \"v\" of key \"S\": a REG_DWORD value is not a number" },
    { "UnknownType",
        R"({"format": "tessaly registry 1", "HKEY_CURRENT_USER": {"S": {"v": {"type": "REG_BINARY", "data": ""}}}})",
        "a value has no known type" },
    { "BadHex",
        R"({"format": "tessaly registry 1", "HKEY_CURRENT_USER": {"S": {"v": {"type": "REG_SZ", "hex": "zz"}}}})",
        "neither text nor hex data" },
};

// Adds a table row to the ordinary fixture, so each kind of damage runs as a test of its own.
class DamagedRegistryTest : public RegistryTest, public ::testing::WithParamInterface<DamageCase> { };

TEST_P(DamagedRegistryTest, GivesDefaultsAMessageAndKeepsTheDamagedFile)
{
    const DamageCase& c = GetParam();
    // Nothing has been saved yet, so the folder has to be made before a file can be put into it.
    std::filesystem::create_directories(dir.path() + "/" + ProgramName());
    testenv::writeFile(registryFile(), c.content);

    // Capturing starts before the first question is asked, since that is when the damage gets
    // reported.
    testing::internal::CaptureStderr();
    TRegistry reg;
    EXPECT_FALSE(reg.KeyExists("\\Software\\tessaly"));
    EXPECT_FALSE(reg.OpenKey("\\Software\\tessaly", false));
    EXPECT_EQ(reg.ReadString("ip_addr"), "");
    EXPECT_FALSE(reg.KeyExists("\\Software")); // asked again: reported once only
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("settings file " + registryFile() + " is damaged"), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_NE(message.find("default settings are used"), std::string::npos) << message;
    // Counts the reports by searching on from one character past the last hit. The result of 1
    // shows that the later calls added no second message.
    size_t reports = 0;
    for (size_t at = message.find(" is damaged"); at != std::string::npos;
         at = message.find(" is damaged", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << message;

    // The report already said where the damaged file goes: the next save starts afresh, keeps it
    // beside the new one and says nothing more.
    EXPECT_NE(message.find("kept as " + registryFile() + ".damaged"), std::string::npos) << message;
    // A capture of its own separates what saving prints from the report made on reading; it must
    // be empty.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(reg.OpenKey("\\Software\\tessaly", true));
    reg.WriteString("ip_addr", "10.0.0.8");
    const std::string saved = testing::internal::GetCapturedStderr();
    EXPECT_EQ(saved, "");
    // The old content must be kept byte for byte, so that settings can still be rescued from it by
    // hand.
    EXPECT_EQ(testenv::readFile(registryFile() + ".damaged"), c.content);
    TRegistry fresh(std::make_shared<RegistryStore>(registryFile()));
    ASSERT_TRUE(fresh.OpenKey("\\Software\\tessaly", false));
    EXPECT_EQ(fresh.ReadString("ip_addr"), "10.0.0.8");
}

// The function names each test after its row, so a failure shows "Truncated" or "BadHex" instead
// of an index.
INSTANTIATE_TEST_SUITE_P(Files, DamagedRegistryTest, ::testing::ValuesIn(kDamage),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(RegistryTest, ASettingsFileFarLargerThanAnyStoreWritesIsNotReadWhole)
{
    // A settings file is a few kilobytes; one of 64 MiB (or a link to an endless device) is not read
    // into memory to the end.
    std::filesystem::create_directories(dir.path() + "/" + ProgramName());
    testenv::writeFile(registryFile(), kGood);
    // Growing the file leaves the good text at its front and fills the rest with zero bytes. 64u
    // << 20 is 67108864 bytes, four times the limit of 16777216 named in the message.
    std::filesystem::resize_file(registryFile(), 64u << 20);
    testing::internal::CaptureStderr();
    TRegistry reg;
    EXPECT_FALSE(reg.KeyExists("\\Software\\tessaly"));
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("settings file " + registryFile() + " cannot be read (" + registryFile()
                  + " is larger than 16777216 bytes); default settings are used"),
        std::string::npos)
        << message;

    // Saved afresh, the big file kept aside as a damaged one is.
    ASSERT_TRUE(reg.OpenKey("\\Software\\tessaly", true));
    reg.WriteString("ip_addr", "10.0.0.8");
    // The size is still 64 MiB, so the big file was set aside whole and not cut to the part that
    // may be read.
    EXPECT_EQ(std::filesystem::file_size(registryFile() + ".damaged"), 64u << 20);
    TRegistry fresh(std::make_shared<RegistryStore>(registryFile()));
    ASSERT_TRUE(fresh.OpenKey("\\Software\\tessaly", false));
    EXPECT_EQ(fresh.ReadString("ip_addr"), "10.0.0.8");
}

TEST_F(RegistryTest, ReadsAHandWrittenFile)
{
    std::filesystem::create_directories(dir.path() + "/" + ProgramName());
    testenv::writeFile(registryFile(), R"({"format": "tessaly registry 1", "HKEY_CURRENT_USER": {
        "\\Software\\\\tessaly\\": {"ip_addr": {"type": "REG_SZ", "data": "1.2.3.4"},
                                   "raw": {"type": "REG_SZ", "hex": "e99aff"},
                                   "big": {"type": "REG_DWORD", "data": 4294967295}}}})");
    testing::internal::CaptureStderr();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\tessaly", false));
    EXPECT_EQ(reg.ReadString("ip_addr"), "1.2.3.4");
    // The hex form carries bytes that are not valid UTF-8 and so could not stand as JSON text.
    EXPECT_EQ(reg.ReadString("raw"), "\xE9\x9A\xFF");
    // 4294967295 is 0xFFFFFFFF, the largest DWORD, and reads as -1 in a signed int. A -1 written
    // in the file itself is refused as damage.
    EXPECT_EQ(reg.ReadInteger("big"), -1);
    EXPECT_TRUE(reg.KeyExists("\\Software")); // parents come with their children
    // Untidy separators are accepted silently; they do not count as damage.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(RegistryTest, SerializedTreeParsesBackEqual)
{
    TRegTree tree;
    // The empty path is the root. Keys without values are entered as well, because the comparison
    // at the end covers them and a key must not vanish for being empty.
    tree[""];
    tree["Software"];
    tree["Software\\A"]["s"] = { TRegDataType::rdString, "t\xC3\xA9xt", 0 };
    // The length of 3 keeps the zero byte in the middle. The file has to carry it even though
    // TRegistry's ReadString would stop there.
    tree["Software\\A"]["bytes"] = { TRegDataType::rdString, std::string("\x80\x00\xff", 3), 0 };
    // An integer leaves the text empty and uses the number; a string does the reverse.
    tree["Software\\A"]["d"] = { TRegDataType::rdInteger, {}, 0xFFFFFFFFu };
    tree["Software\\Empty"];
    std::string reason;
    const auto back = RegistryStore::Parse(RegistryStore::Serialize(tree), &reason);
    ASSERT_TRUE(back) << reason;
    EXPECT_EQ(*back, tree);
}

// Saves that fail keep their changes in memory for the process, say so once (one line, one call
// of the handler), and the first save that succeeds writes them all.
TEST_F(RegistryTest, UnsavableFolderKeepsTheChangesAndSaysSoOnce)
{
    // A plain file where the configuration folder should be: nothing can be saved there.
    testenv::writeFile(dir.file("blocked"), "x");
    // The settings path now runs through a plain file, so no folder can be made below it.
    testenv::ScopedEnv blocked("XDG_CONFIG_HOME", dir.file("blocked"));
    std::vector<std::string> told;
    // The new handler refers to the local list, so the old one must be put back before this test
    // returns.
    const RegistryStore::TSaveFailureHandler old
        = RegistryStore::SetSaveFailureHandler([&](const std::string& m) { told.push_back(m); });
    testing::internal::CaptureStderr();
    {
        TRegistry reg;
        EXPECT_TRUE(reg.OpenKey("\\Software\\tessaly", true)) << "held in memory";
        // The write raises and yet keeps its value in memory: an exception here means "not saved",
        // not "not set".
        EXPECT_NE(registrytest::raised([&] { reg.WriteString("ip_addr", "10.0.0.9"); }), "(nothing raised)");
        EXPECT_NE(registrytest::raised([&] { reg.WriteString("port", "8899"); }), "(nothing raised)");
    }
    // A new object on the program's shared store, not on the file, which does not exist. It sees
    // both values because the store kept them.
    TRegistry again;
    ASSERT_TRUE(again.OpenKey("\\Software\\tessaly", false));
    EXPECT_EQ(again.ReadString("ip_addr"), "10.0.0.9");
    EXPECT_EQ(again.ReadString("port"), "8899");
    const std::string message = testing::internal::GetCapturedStderr();
    // Three saves failed, one for the new key and two for the values, but one line was printed.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_NE(message.find("settings cannot be saved: "), std::string::npos) << message;
    ASSERT_EQ(told.size(), 1u);
    // The handler is given text that also stands in the printed line, so both tell the user the
    // same thing.
    EXPECT_NE(message.find(told[0]), std::string::npos) << message;

    // The folder can be made now: the next save writes what was held too.
    std::filesystem::remove(dir.file("blocked"));
    // One new value is enough to trigger the save; the address held since the failure must go into
    // the file with it.
    again.WriteString("ip_name", "clock");
    const std::string file = dir.file("blocked") + "/" + ProgramName() + "/registry.json";
    TRegistry fresh(RegistryStore::ForFile(file));
    ASSERT_TRUE(fresh.OpenKey("\\Software\\tessaly", false));
    EXPECT_EQ(fresh.ReadString("ip_addr"), "10.0.0.9");
    EXPECT_EQ(fresh.ReadString("ip_name"), "clock");
    RegistryStore::SetSaveFailureHandler(old);
}

// A writer killed at random moments never leaves a damaged or older file behind.
TEST_F(RegistryTest, KilledWriterLeavesAWholeFile)
{
    // The counter left in the file by the round before. Each round must get beyond it, or an old
    // value could pass for a new write.
    int lastSeen = 0;
    for (int round = 0; round < 5; ++round) {
        QProcess writer;
        writer.start(REGISTRY_TOOL, { QString::fromStdString(registryFile()), "loop", "\\Software\\crash" });
        ASSERT_TRUE(writer.waitForStarted());
        // Let it get well into its writes (past what the previous round left), then kill it.
        const int target = lastSeen + 20 + round * 7;
        // The newest counter read from the file, and so known to be saved before the kill. The
        // first round waits for 20, the second for 27 more than was left.
        int seen = 0;
        ASSERT_TRUE(testenv::waitUntil(
            [&] {
                // A new store for each look makes it read the file, not memory. Until the key and
                // value exist the counter is taken as 0.
                TRegistry reg(std::make_shared<RegistryStore>(registryFile()));
                seen = reg.OpenKey("\\Software\\crash", false) && reg.ValueExists("n") ? reg.ReadInteger("n")
                                                                                       : 0;
                return seen >= target;
            },
            std::chrono::seconds(30)));
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        // Waits for the killed process to be gone, so that nothing changes the file during the
        // checks.
        writer.waitForFinished();

        testing::internal::CaptureStderr();
        TRegistry reg(std::make_shared<RegistryStore>(registryFile()));
        ASSERT_TRUE(reg.OpenKey("\\Software\\crash", false));
        const int n = reg.ReadInteger("n");
        // The writer may have saved again between the last look and the kill, so n can be larger
        // than seen. A smaller one would mean that an older file had come back.
        EXPECT_GE(n, seen);
        // Silence shows that the file was whole, as a half-written one would be reported as
        // damaged.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        lastSeen = n;
    }
}

TEST_F(RegistryTest, TemporariesOfDeadWritersAreRemoved)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\tessaly", true));
    // Has the settings file's name with a temporary's ending, as a writer that died before
    // finishing would leave it.
    const std::string stale = registryFile() + ".tmp-AbC123";
    testenv::writeFile(stale, "{\"half");
    // The leftover was made after OpenKey, so it is this save that has to clear it away.
    reg.WriteString("v", "1");
    EXPECT_FALSE(StampOf(stale).exists);
    EXPECT_TRUE(StampOf(registryFile()).exists);
}

// Things at the settings file's place that are no file: each reads as damaged with one message and
// at once (a FIFO without a writer would hold an open that waits), and the next save keeps it aside.
TEST_F(RegistryTest, WhatIsNoRegularFileIsDamagedAndKeptAside)
{
    // Each row's function puts something at the path it is given. The link's target is relative to
    // its own folder, so registry.json points to itself and can never be resolved.
    struct Row {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    } rows[] = {
        { "fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
            "is not a regular file" },
        { "loop of links", [](const std::string& p) { std::filesystem::create_symlink("registry.json", p); },
            "Too many levels of symbolic links" },
        { "folder", [](const std::string& p) { std::filesystem::create_directory(p); },
            "is a folder, not a file" },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new configuration folder for each row keeps what one row leaves behind away from the
        // next.
        testenv::TempDir home;
        testenv::ScopedEnv config("XDG_CONFIG_HOME", home.path());
        std::filesystem::create_directories(home.path() + "/" + ProgramName());
        const std::string file = home.path() + "/" + ProgramName() + "/registry.json";
        r.make(file);
        testing::internal::CaptureStderr();
        // The steady clock is not moved by changes to the system time, which could otherwise fake
        // or hide a hang.
        const auto start = std::chrono::steady_clock::now();
        TRegistry reg;
        EXPECT_FALSE(reg.KeyExists("\\Software\\tessaly"));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5) * testenv::timeFactor())
            << "a hang guard: an open of a fifo waits for a writer forever";
        ASSERT_TRUE(reg.OpenKey("\\Software\\tessaly", true));
        reg.WriteString("ip_addr", "10.0.0.8");
        const std::string message = testing::internal::GetCapturedStderr();
        // The capture spans the reading and both saves, so setting the thing aside must not print
        // a second line.
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_NE(message.find("settings file " + file + " cannot be read"), std::string::npos) << message;
        EXPECT_NE(message.find(r.reason), std::string::npos) << message;
        // symlink_status looks at the link itself. Following it would fail for the loop of links
        // even though it was kept.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(file + ".damaged")));
        TRegistry fresh(std::make_shared<RegistryStore>(file));
        ASSERT_TRUE(fresh.OpenKey("\\Software\\tessaly", false));
        EXPECT_EQ(fresh.ReadString("ip_addr"), "10.0.0.8");
    }
}

// A batch keeps its changes in memory, where reads see them, and writes them once at its end, over
// what another writer saved meanwhile.
TEST_F(RegistryTest, ABatchWritesOnceOverWhatOthersSavedMeanwhile)
{
    {
        // No batch is open yet, so these values reach the file at once and form the state that the
        // batch starts from.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\tessaly", true));
        reg.WriteString("kept", "old");
        reg.WriteString("dropped", "x");
        ASSERT_TRUE(reg.OpenKey("\\Software\\tessaly\\gone", true));
        reg.WriteString("v", "1");
    }
    const FileStamp before = StampOf(registryFile());
    // Opened on the same store that a plain TRegistry uses, so the writes below join the batch
    // without knowing of it.
    RegistryBatch batch(RegistryStore::ForProgram());
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\tessaly\\Form1", true));
    // Writes one value twenty times; the last, 19, is what the file must hold in the end.
    for (int i = 0; i < 20; ++i)
        reg.WriteString("Left", std::to_string(i));
    ASSERT_TRUE(reg.OpenKey("\\Software\\tessaly", false));
    EXPECT_TRUE(reg.DeleteValue("dropped"));
    EXPECT_TRUE(reg.DeleteKey("\\Software\\tessaly\\gone"));
    EXPECT_EQ(reg.ReadString("dropped"), "");
    EXPECT_EQ(StampOf(registryFile()), before) << "nothing written while the batch is open";

    // Another writer (another process's store of the same file) saves meanwhile.
    {
        // A store of its own stands outside the batch, so its writes are saved immediately.
        TRegistry other(std::make_shared<RegistryStore>(registryFile()));
        ASSERT_TRUE(other.OpenKey("\\Software\\tessaly", false));
        other.WriteString("kept", "theirs");
        ASSERT_TRUE(other.OpenKey("\\Software\\other", true));
        other.WriteString("w", "2");
    }
    const FileStamp theirs = StampOf(registryFile());
    // The file already says "theirs" here, but reads inside the batch do not mix in other writers'
    // changes.
    EXPECT_EQ(reg.ReadString("kept"), "old") << "the batch shows its own view until it ends";

    // Ending applies just the batch's own changes to what the file holds now: Left is set,
    // "dropped" and the key "gone" are removed. Writing its whole view instead would put "old"
    // back and lose the other writer's key.
    EXPECT_TRUE(batch.End());
    EXPECT_FALSE(StampOf(registryFile()) == theirs);
    TRegistry fresh(std::make_shared<RegistryStore>(registryFile()));
    ASSERT_TRUE(fresh.OpenKey("\\Software\\tessaly\\Form1", false));
    EXPECT_EQ(fresh.ReadString("Left"), "19");
    ASSERT_TRUE(fresh.OpenKey("\\Software\\tessaly", false));
    EXPECT_EQ(fresh.ReadString("kept"), "theirs") << "a value the batch left alone stays theirs";
    EXPECT_FALSE(fresh.ValueExists("dropped"));
    EXPECT_FALSE(fresh.KeyExists("\\Software\\tessaly\\gone"));
    ASSERT_TRUE(fresh.OpenKey("\\Software\\other", false));
    // The key made by the other writer was never part of the batch's view and must survive its
    // save.
    EXPECT_EQ(fresh.ReadString("w"), "2");
}

TEST_F(RegistryTest, ABatchThatCannotBeSavedSaysSoOnce)
{
    testenv::writeFile(dir.file("blocked"), "x");
    testenv::ScopedEnv blocked("XDG_CONFIG_HOME", dir.file("blocked"));
    testing::internal::CaptureStderr();
    {
        // Batches nest: ending the inner one saves nothing and so cannot fail, even in this
        // blocked folder. The save is tried when the outer one goes out of scope, which is why the
        // block closes before the message is read.
        RegistryBatch outer(RegistryStore::ForProgram());
        RegistryBatch inner(RegistryStore::ForProgram());
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\tessaly\\Form1", true));
        for (const char* name : { "maximized", "Width", "Height", "Top", "Left" })
            reg.WriteString(name, "1");
        EXPECT_TRUE(inner.End()) << "the outer batch still holds the changes";
    }
    const std::string message = testing::internal::GetCapturedStderr();
    // One key and five values were changed, yet there is a single line, as the batch reports its
    // one failed save.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_NE(message.find("settings cannot be saved"), std::string::npos) << message;
}

} // namespace
