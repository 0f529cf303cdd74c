// Extraction options, events and the built-in dialogs.

#include "ArchiveFixture.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/FileSystem.h"
#include "zip/ZVException.h"

#include <filesystem>
#include <sys/stat.h>

using namespace ziptest;

namespace {

class ExtractOptions : public ArchiveTest { };

// A DOS date packs the years since 1980 into the top seven bits, then month and day: 0x52A1 is 41,
// 5 and 1, or 1 May 2021. The hour sits in the top five bits of the time, so 0x6000 is 12:00.
const uint16_t kDate = 0x52A1, kTime = 0x6000;
// The date is the high half, so comparing two such values as integers puts them in time order.
const int32_t kEntryAge = int32_t(kDate) << 16 | kTime;

struct OverwriteCase {
    const char* name;
    TZVOverwriteMode mode;
    int32_t existingAge; // 0: same as the entry
    bool replaced;
};

class Overwrite : public ExtractOptions, public ::testing::WithParamInterface<OverwriteCase> { };

TEST_P(Overwrite, DecidesByModeAndAge)
{
    const auto& c = GetParam();
    auto zv = Open(Archive { { Entry { "f.txt", "new" } } });
    Put("f.txt", "old");
    // The age is set after Put, because writing the file gives it the current time.
    plat::FileSetDate(dir.file("out/f.txt"), c.existingAge ? c.existingAge : kEntryAge);
    zv->Options().SetOverwriteMode(c.mode);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(Out("f.txt"), c.replaced ? "new" : "old");
}

const int32_t kOlder = int32_t(0x4A21) << 16; // 2017
const int32_t kNewer = int32_t(0x5A21) << 16; // 2025

// Newer and older describe the entry, not the file on disk: omIfNewer replaces a 2017 file with
// the 2021 entry and keeps a 2025 one, and omIfOlder does the reverse. Equal ages keep the file in
// both modes.
INSTANTIATE_TEST_SUITE_P(Table, Overwrite,
    ::testing::Values(OverwriteCase { "Always", TZVOverwriteMode::omAlways, 0, true },
        OverwriteCase { "Never", TZVOverwriteMode::omNever, 0, false },
        OverwriteCase { "IfNewerEqualKeeps", TZVOverwriteMode::omIfNewer, 0, false },
        OverwriteCase { "IfOlderEqualKeeps", TZVOverwriteMode::omIfOlder, 0, false },
        OverwriteCase { "IfNewerReplacesOlderFile", TZVOverwriteMode::omIfNewer, kOlder, true },
        OverwriteCase { "IfNewerKeepsNewerFile", TZVOverwriteMode::omIfNewer, kNewer, false },
        OverwriteCase { "IfOlderReplacesNewerFile", TZVOverwriteMode::omIfOlder, kNewer, true },
        OverwriteCase { "IfOlderKeepsOlderFile", TZVOverwriteMode::omIfOlder, kOlder, false }),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(ExtractOptions, ReadOnlyFilesAreReplacedUnlessTheOptionSaysNo)
{
    auto zv = Open(Archive { { Entry { "f.txt", "new" } } });
    Put("f.txt", "old");
    plat::FileSetAttr(dir.file("out/f.txt"), plat::faReadOnly);
    // Both runs use the same open archive and target, so a changed option is seen to act at the
    // next extraction.
    zv->Options().SetReplaceReadOnly(false);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(Out("f.txt"), "old");
    zv->Options().SetReplaceReadOnly(true);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(Out("f.txt"), "new");
}

TEST_F(ExtractOptions, PromptHandlerMayRedirect)
{
    auto zv = Open(Archive { { Entry { "f.txt", "new" }, Entry { "g.txt", "second" } } });
    Put("f.txt", "old");
    Put("g.txt", "old g");
    zv->Options().SetOverwriteMode(TZVOverwriteMode::omPrompt);
    std::vector<std::string> asked;
    // src is the entry's name and dest the full target path, which the handler may rewrite.
    // confirm arrives as false, so a handler that leaves it alone refuses.
    zv->OnConfirmOverwrite = [&](plat::TObject*, const std::string& src, std::string& dest, bool& confirm) {
        asked.push_back(src + ">" + plat::ExtractFileName(dest));
        EXPECT_FALSE(confirm);
        confirm = src == "f.txt";
        // The path is changed for both entries, but g.txt is not confirmed, so elsewhere.txt must
        // end up with "new" and not "second".
        dest = dir.file("elsewhere.txt");
    };
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(asked, (std::vector<std::string> { "f.txt>f.txt", "g.txt>g.txt" }));
    EXPECT_EQ(testenv::readFile(dir.file("elsewhere.txt")), "new");
    EXPECT_EQ(Out("f.txt"), "old");
    EXPECT_EQ(Out("g.txt"), "old g");
}

TEST_F(ExtractOptions, DefaultPromptYesToAllSilencesLaterOverwrites)
{
    DialogScope dialogs;
    // One answer is supplied for two existing files, so the second must be replaced without a box.
    dialogs->answers = { TZVModalResult::mrYesToAll };
    auto zv = Open(Archive { { Entry { "f.txt", "new" }, Entry { "g.txt", "new g" } } });
    Put("f.txt", "old");
    Put("g.txt", "old");
    zv->Options().SetOverwriteMode(TZVOverwriteMode::omPrompt);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0], "Overwrite file \"" + dir.file("out/f.txt") + "\" with \"f.txt\"");
    EXPECT_EQ(dialogs->buttons[0],
        (std::vector<TZVModalResult> { TZVModalResult::mrYes, TZVModalResult::mrNo, TZVModalResult::mrNoToAll,
            TZVModalResult::mrYesToAll }));
    // Yes to all is remembered by changing the option itself, so it outlasts the extraction in
    // which it was given.
    EXPECT_EQ(zv->Options().OverwriteMode(), TZVOverwriteMode::omAlways);
    EXPECT_EQ(Out("g.txt"), "new g");
}

TEST_F(ExtractOptions, DefaultPromptNoToAllAndClosedBox)
{
    DialogScope dialogs;
    // Closing the box counts as No for f.txt alone, so g.txt asks again. No to all then covers
    // h.txt as well, which makes two boxes for three files.
    dialogs->answers = { TZVModalResult::mrNone, TZVModalResult::mrNoToAll };
    auto zv = Open(
        Archive { { Entry { "f.txt", "new" }, Entry { "g.txt", "new g" }, Entry { "h.txt", "new h" } } });
    for (const char* n : { "f.txt", "g.txt", "h.txt" })
        Put(n, "old");
    zv->Options().SetOverwriteMode(TZVOverwriteMode::omPrompt);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(dialogs->messages.size(), 2u);
    EXPECT_EQ(zv->Options().OverwriteMode(), TZVOverwriteMode::omNever);
    EXPECT_EQ(Out("f.txt") + Out("g.txt") + Out("h.txt"), "oldoldold");
}

TEST_F(ExtractOptions, FlatExtractionWithoutFolders)
{
    auto zv = Open(Archive { { Entry { "a/b/c.txt", "c" }, Entry { "a/", "", 0, 0x10 } } });
    // Without folders the file loses its a/b/ part and lands in the target itself, and the folder
    // entry a/ makes nothing.
    zv->Options().SetCreateDirs(false);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(ListTree(dir.file("out")), (std::vector<std::string> { "c.txt" }));
}

TEST_F(ExtractOptions, FolderEntriesMakeFoldersOnly)
{
    // Either sign is enough for a folder: the trailing slash of sub/ with no attributes, or the
    // directory bit 0x10 of marked with no slash.
    auto zv = Open(Archive { { Entry { "sub/", "", 0, 0 }, Entry { "marked", "", 0, 0x10 } } });
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(ListTree(dir.file("out")), (std::vector<std::string> { "marked/", "sub/" }));
}

// Folders are made for the entries written: one skipped for its password, or failing its check,
// leaves no folder behind (folder entries still make theirs).
TEST_F(ExtractOptions, EntriesNotWrittenLeaveNoFolders)
{
    Entry secret { "deep/er/secret.txt", Text(20) }, secret2 { "kept/secret.txt", Text(30) };
    secret.password = secret2.password = "right";
    Entry bad { "bad/x.txt", Text(10) };
    bad.crc = 0x12345678;
    // kept/ has an entry of its own, so it stays although its file is not written. deep/ comes
    // from deep/other/, while deep/er and bad are named just by entries that fail, so both must be
    // missing.
    auto zv = Open(Archive { { secret, Entry { "kept/", "", 0, 0x10 }, secret2, bad,
        Entry { "plain/open.txt", "open" }, Entry { "deep/other/", "", 0, 0x10 } } });
    for (const char* password : { "", "wrong" }) {
        SCOPED_TRACE(password);
        // Folders left from the first password would blur the result for the second.
        std::filesystem::remove_all(dir.file("out"));
        zv->SetPassword(password);
        int asked = 0;
        // The handler refers to this round's counter, so it has to be set anew before the
        // extraction.
        zv->OnPassword = [&](plat::TObject*, const std::string&, std::string&, bool& skip) {
            ++asked;
            skip = true;
        };
        FailureLog failures;
        failures.Attach(*zv);
        zv->ExtractFiles("*.*", kAllAttributes, "");
        EXPECT_EQ(asked, 2);
        // Two entries skipped for their password and one with a wrong check sum: a skip counts as
        // a failure too.
        EXPECT_EQ(failures.natives.size(), 3u);
        EXPECT_EQ(ListTree(dir.file("out")),
            (std::vector<std::string> { "deep/", "deep/other/", "kept/", "plain/", "plain/open.txt" }));
    }
}

TEST_F(ExtractOptions, AttributesAndTimes)
{
    Entry ro { "ro.txt", "r" };
    // 0x21 is the archive bit 0x20 and the read-only bit 0x01, with no Unix mode in the high half.
    ro.externalAttr = 0x21;
    Entry exe { "tool", "#!/bin/sh\n" };
    exe.externalAttr = (S_IFREG | 04755u) << 16;
    auto zv = Open(Archive { { ro, exe } });
    zv->ExtractFiles("*.*", kAllAttributes, "");
    struct stat st { };
    ASSERT_EQ(stat(dir.file("out/ro.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0222, 0u);
    ASSERT_EQ(stat(dir.file("out/tool").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u) << "no set-user-id bit";
    EXPECT_EQ(plat::FileAge(dir.file("out/tool")), kEntryAge);
    testenv::TempDir plain;
    // A second target keeps the read-only file of the first run out of the way, so the mode
    // checked is that of a newly made file.
    zv->SetBaseDir(plain.path());
    zv->Options().SetSetAttributes(false);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    ASSERT_EQ(stat(plain.file("ro.txt").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & 0200, 0u);
}

// Files are created with their final permissions; bits the umask would take are still given.
TEST_F(ExtractOptions, StoredModesAreGivenWhateverTheUmask)
{
    // A usual umask of 022 would turn 0666 into 0644 and 0777 into 0755, so the first two rows
    // would show a mode cut by it. The name serves as the content as well.
    const std::pair<const char*, unsigned> modes[] = { { "rw-all", 0666 }, { "rwx-all", 0777 },
        { "group", 0640 }, { "owner-only", 0700 }, { "ro", 0444 } };
    Archive a;
    for (const auto& [name, mode] : modes) {
        Entry e { name, name };
        e.externalAttr = (S_IFREG | mode) << 16;
        a.entries.push_back(e);
    }
    auto zv = Open(a);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(zv->FailedEntryCount(), 0);
    for (const auto& [name, mode] : modes) {
        struct stat st { };
        ASSERT_EQ(stat(dir.file(std::string("out/") + name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 07777, mode) << name;
        EXPECT_EQ(Out(name), name);
    }
}

TEST_F(ExtractOptions, ExtractFileHandlerRenamesAndRedirects)
{
    auto zv = Open(Archive { { Entry { "a.txt", "a" }, Entry { "b.txt", "b" } } });
    const std::string absolute = dir.file("abs/target.txt");
    zv->OnExtractFile = [&](plat::TObject*, std::string& name, uint32_t& attr, const std::string&) {
        // A relative name is placed below the target folder, and its missing folder is made. An
        // absolute one is used as it stands, outside the base folder.
        if (name == "a.txt")
            name = "renamed/a2.txt";
        else
            name = absolute;
        attr = 0x20;
    };
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(Out("renamed/a2.txt"), "a");
    EXPECT_EQ(testenv::readFile(absolute), "b");
    EXPECT_FALSE(Exists("b.txt"));
}

TEST_F(ExtractOptions, ConfirmProcessFileSkips)
{
    auto zv = Open(Archive { { Entry { "a.txt", "a" }, Entry { "b.txt", "b" } } });
    zv->OnConfirmProcessFile
        = [](plat::TObject*, const std::string& name, TZVProcessOperation op, bool& confirm) {
              EXPECT_EQ(op, TZVProcessOperation::poExtract);
              confirm = name != "a.txt";
          };
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(ListTree(dir.file("out")), (std::vector<std::string> { "b.txt" }));
}

TEST_F(ExtractOptions, ProgressEventsInOrder)
{
    auto zv = Open(Archive { { Entry { "a.txt", Text(10) }, Entry { "b/c.txt", Text(20), 0 } } });
    std::vector<std::string> log;
    zv->OnOverallProgress = [&](plat::TObject*, double p, TZVProcessOperation, TZVProgressPhase ph, bool&) {
        log.push_back("all " + std::to_string(int(ph)) + " " + std::to_string(int(p)));
    };
    zv->OnFileProgress
        = [&](plat::TObject*, const std::string& n, double p, TZVProcessOperation, TZVProgressPhase ph,
              bool&) { log.push_back(n + " " + std::to_string(int(ph)) + " " + std::to_string(int(p))); };
    zv->ExtractFiles("*.*", kAllAttributes, "");
    // Phases appear as numbers and shares are cut to whole percents. The overall events enclose
    // those of the entries, and the overall share is reported before an entry's own last event:
    // "all 1 0" stands before "a.txt 2 100".
    const std::vector<std::string> expected = { "all 0 0", "a.txt 0 0", "a.txt 1 0", "all 1 0", "a.txt 2 100",
        "b/c.txt 0 0", "b/c.txt 1 100", "all 1 100", "b/c.txt 2 100", "all 2 100" };
    EXPECT_EQ(log, expected);
}

TEST_F(ExtractOptions, CancelStopsAndDeletesThePartFile)
{
    // Three MiB take more than one process event, so the cancel at the second comes before the
    // file is finished.
    const std::string big(3 * 1024 * 1024, 'x');
    auto zv = Open(Archive { { Entry { "big.txt", big }, Entry { "after.txt", "later" } } });
    int calls = 0;
    zv->OnFileProgress = [&](plat::TObject*, const std::string&, double, TZVProcessOperation,
                             TZVProgressPhase ph, bool& cancel) {
        if (ph == TZVProgressPhase::ppProcess && ++calls == 2)
            cancel = true;
    };
    zv->ExtractFiles("*.*", kAllAttributes, "");
    // Exactly two also proves that no process event follows the cancel.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(ListTree(dir.file("out")).empty());
}

TEST_F(ExtractOptions, CloseInsideAnEventEndsTheOperation)
{
    auto zv = Open(Archive { { Entry { "a.txt", "a" }, Entry { "b.txt", "b" } } });
    // The archive is closed at the first file event, while ExtractFiles is still at work on it,
    // and the call must come back without an exception.
    zv->OnFileProgress = [&](plat::TObject*, const std::string&, double, TZVProcessOperation,
                             TZVProgressPhase, bool&) { zv->CloseArchive(); };
    EXPECT_NO_THROW(zv->ExtractFiles("*.*", kAllAttributes, ""));
    EXPECT_FALSE(zv->Active());
    EXPECT_FALSE(Exists("b.txt"));
}

TEST_F(ExtractOptions, HandlersMayCallBackIntoTheEngine)
{
    auto zv = Open(Archive { { Entry { "a.txt", "a" }, Entry { "b.txt", "b" } } });
    auto other = Open(Archive { { Entry { "c.txt", "c" } } }, "other.zip");
    testenv::TempDir otherOut;
    other->SetBaseDir(otherOut.path());
    int nested = 0;
    zv->OnFileProgress
        = [&](plat::TObject*, const std::string&, double, TZVProcessOperation, TZVProgressPhase ph, bool&) {
              if (ph != TZVProgressPhase::ppStart)
                  return;
              ++nested;
              other->ExtractFiles("*.*", kAllAttributes, ""); // the engine lock is held here and taken again
              std::string text;
              // This reads from the very archive being extracted. The count of 2 below, one for
              // each entry, shows that the nested read raises no start event; one would run this
              // handler again.
              zv->ExtractToString("b.txt", text);
              EXPECT_EQ(text, "b");
          };
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(nested, 2);
    EXPECT_EQ(Out("a.txt") + Out("b.txt"), "ab");
    EXPECT_EQ(testenv::readFile(otherOut.file("c.txt")), "c");
}

TEST_F(ExtractOptions, CorruptEntryKeptWhenAsked)
{
    Entry bad { "bad.txt", "payload" };
    bad.crc = 1;
    auto zv = Open(Archive { { bad } });
    FailureLog failures;
    failures.Attach(*zv);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(failures.natives, (std::vector<int> { zneEntryDamaged }));
    EXPECT_FALSE(Exists("bad.txt"));
    zv->SetExtractCorruptedFiles(true);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(Out("bad.txt"), "payload");
    // The count stays at the one failure of the first run: with the option on, the damaged entry
    // is written and not reported.
    EXPECT_EQ(failures.natives.size(), 1u);
}

TEST_F(ExtractOptions, FailureBoxRetryIgnoreAbort)
{
    DialogScope dialogs;
    Entry bad { "bad.txt", "payload" };
    bad.crc = 1;
    auto zv = Open(Archive { { bad, Entry { "good.txt", "fine" }, bad } });
    // The first entry fails, is retried, fails again and is ignored; good.txt is written; the
    // third entry fails and aborts. FailedEntryCount is 3 for two bad entries because the failed
    // retry counts too.
    dialogs->answers = { TZVModalResult::mrRetry, TZVModalResult::mrIgnore, TZVModalResult::mrAbort };
    zv->ExtractFiles("*.*", kAllAttributes, "");
    ASSERT_EQ(dialogs->messages.size(), 3u);
    EXPECT_EQ(dialogs->messages[0],
        "Invalid size or check sum of file or unsupported compression format - Native error: "
        "00008. File processing error, possibly disk is full");
    EXPECT_EQ(dialogs->buttons[0],
        (std::vector<TZVModalResult> {
            TZVModalResult::mrAbort, TZVModalResult::mrRetry, TZVModalResult::mrIgnore }));
    EXPECT_EQ(Out("good.txt"), "fine");
    EXPECT_EQ(zv->FailedEntryCount(), 3);
}

TEST_F(ExtractOptions, NoDialogsInstalledMeansAbort)
{
    Entry bad { "bad.txt", "payload" };
    bad.crc = 1;
    auto zv = Open(Archive { { bad, Entry { "good.txt", "fine" } } });
    // With neither a DialogScope nor a failure handler, the first failure ends the extraction
    // before good.txt is reached.
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_FALSE(Exists("good.txt"));
}

} // namespace
