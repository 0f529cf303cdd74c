// The rules of the editing operations: renaming changes only the leading part of each name and
// never makes a duplicate, operations that match nothing name their code, a read-only opening
// refuses every change, a batch delete asks about each entry in order, and attribute changes
// keep the Unix mode.

#include "ArchiveFixture.h"
#include "EditPeers.h"
#include "NativeError.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/FileStream.h"
#include "zip/ZVException.h"

#include <filesystem>
#include <functional>

using namespace ziptest;
namespace fs = std::filesystem;

namespace {

class EditRules : public ArchiveTest {
protected:
    // Reads the file on disk rather than asking the engine, so a comparison shows whether anything
    // was really written.
    std::string Bytes() const { return testenv::readFile(dir.file("a.zip")); }
};

// The names are near misses for a rename of "a": a folder entry of that name (0x10 is the DOS
// folder attribute), a folder "A" below it, a file that merely begins with the letter, and an "a"
// deeper down.
Archive Folders()
{
    return Archive { { { "a/", "", 0, 0x10 }, { "a/data.txt", "d" }, { "a/A/x.txt", "x" }, { "ab.txt", "ab" },
        { "keep/a/y.txt", "y" } } };
}

TEST_F(EditRules, RenamingAFolderChangesOnlyTheLeadingFolderOfEachName)
{
    Vault zv = Writable(Folders());
    EXPECT_EQ(NativeOf([&] { zv->RenameFile("A", "b"); }), zneRenameNotFound) << "names keep their case";
    // Matches "a" as a whole leading folder: a/data.txt becomes b/data.txt, while ab.txt and
    // keep/a/y.txt stay, as the match must end at a slash and start at the front.
    zv->RenameFile("a", "b");
    const std::vector<std::string> renamed { "b", "b/data.txt", "b/A/x.txt", "ab.txt", "keep/a/y.txt" };
    EXPECT_EQ(Names(*zv), renamed);
    zv->CloseArchive();
    Vault again = OpenFile(dir.file("a.zip"));
    EXPECT_EQ(Names(*again), renamed);
    TZVArchiveItem f;
    ASSERT_TRUE(again->FindFirst("b", f, kAllAttributes, ""));
    // Names lists the folder without its slash, so the attribute is what shows that it is still a
    // folder.
    EXPECT_NE(f.ExternalFileAttributes & 0x10, 0u) << "still a folder";
    std::string text;
    again->ExtractToString("b/A/x.txt", text);
    EXPECT_EQ(text, "x");
}

TEST_F(EditRules, RenamingAFileKeepsTheRestOfTheArchive)
{
    Vault zv = Writable(Folders());
    zv->RenameFile("ab.txt", "ba.txt");
    zv->RenameFile("keep/a/y.txt", "keep/a/z.txt");
    EXPECT_EQ(
        Names(*zv), (std::vector<std::string> { "a", "a/data.txt", "a/A/x.txt", "ba.txt", "keep/a/z.txt" }));
    // Twice in one transaction: the archive's name is still the one the commit looks for.
    zv->BeginUpdate();
    // The second rename has to find the entry by a name that exists only in the pending
    // transaction.
    zv->RenameFile("ba.txt", "c.txt");
    zv->RenameFile("c.txt", "d.txt");
    zv->EndUpdate();
    zv->CloseArchive();
    Vault again = OpenFile(dir.file("a.zip"));
    std::string text;
    again->ExtractToString("d.txt", text);
    // The contents of the former ab.txt show that both renames followed the same entry.
    EXPECT_EQ(text, "ab");
}

TEST_F(EditRules, RenamingOntoAnExistingNameIsRefusedAndChangesNothing)
{
    Vault zv = Writable(
        Archive { { { "x.txt", "x" }, { "y.txt", "y" }, { "a/1.txt", "1" }, { "b/1.txt", "2" } } });
    const std::string before = Bytes();
    try {
        zv->RenameFile("x.txt", "y.txt");
        FAIL() << "renamed onto an existing name";
    } catch (const EZVException& e) {
        EXPECT_EQ(e.NativeError(), zneEntryExists);
        EXPECT_EQ(e.Message(), "Entry \"y.txt\" already exists in the archive - Native error: 00068");
    }
    // There is no entry "b" itself; the clash arises one level down, where a/1.txt would become
    // the existing b/1.txt.
    EXPECT_EQ(NativeOf([&] { zv->RenameFile("a", "b"); }), zneEntryExists)
        << "a folder onto a file below another";
    EXPECT_EQ(Names(*zv), (std::vector<std::string> { "x.txt", "y.txt", "a/1.txt", "b/1.txt" }));
    EXPECT_EQ(Bytes(), before);
    zv->RenameFile("x.txt", "X.TXT"); // its own name in other case is no duplicate
    EXPECT_EQ(Names(*zv)[0], "X.TXT");
}

TEST_F(EditRules, OperationsThatMatchNothingNameTheirCode)
{
    Vault zv = Writable(Folders());
    const std::string before = Bytes();
    // These calls are made outside a transaction, so a failing one must also leave none open,
    // which the last line checks.
    EXPECT_EQ(NativeOf([&] { zv->RenameFile("none.txt", "x"); }), zneRenameNotFound);
    EXPECT_EQ(NativeOf([&] { zv->ChangeFilesAttr("none.txt", 0x20); }), zneChangeNotFound);
    EXPECT_EQ(NativeOf([&] { zv->ChangeFilesComment("none.txt", "c"); }), zneChangeNotFound);
    EXPECT_EQ(NativeOf([&] { zv->ChangeFilesIntAttr("none.txt", 1); }), zneIntAttrNotFound);
    // ab.txt exists, so this failure comes from the target, whose ".." would lead out of the
    // archive's root.
    EXPECT_EQ(NativeOf([&] { zv->RenameFile("ab.txt", "../up.txt"); }), zneCannotCreateFile);
    EXPECT_EQ(Bytes(), before);
    EXPECT_FALSE(zv->InUpdate());
}

TEST_F(EditRules, AReadOnlyOpeningRefusesEveryChange)
{
    testenv::writeFile(dir.file("a.zip"), Build(Folders()));
    const std::string before = Bytes();
    Vault zv = OpenFile(dir.file("a.zip"), 0);
    // The calls are wrapped so that NativeOf can run them one by one and catch their codes. They
    // name the existing ab.txt where they need an entry, so a refusal can't be mistaken for a mask
    // that matches nothing.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        { "BeginUpdate", [&] { zv->BeginUpdate(); } },
        { "DeleteFiles", [&] { zv->DeleteFiles("ab.txt", kAllAttributes, ""); } },
        { "RenameFile", [&] { zv->RenameFile("ab.txt", "x.txt"); } },
        { "ChangeFilesAttr", [&] { zv->ChangeFilesAttr("ab.txt", 1); } },
        { "SetComment", [&] { zv->SetComment("c"); } },
        { "AddFromString", [&] { zv->AddFromString("n.txt", "n", 0x20, 0); } },
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        EXPECT_EQ(NativeOf(change), zneReadOnlyUpdate);
        EXPECT_FALSE(zv->InUpdate());
    }
    EXPECT_EQ(Bytes(), before);
}

TEST_F(EditRules, ABatchDeleteAsksAboutEachEntryInOrderAndKeepsTheRefusedOnes)
{
    Vault zv = Writable(Folders());
    std::vector<std::string> asked;
    zv->OnConfirmProcessFile
        = [&](plat::TObject*, const std::string& name, TZVProcessOperation op, bool& confirm) {
              EXPECT_EQ(op, TZVProcessOperation::poDelete);
              asked.push_back(name);
              // Clearing confirm keeps the entry. Of the five names only ab.txt contains "ab", so
              // the other four are deleted.
              confirm = name.find("ab") == std::string::npos;
          };
    std::vector<TZVProgressPhase> phases;
    zv->OnFileProgress = [&](plat::TObject*, const std::string&, double, TZVProcessOperation,
                             TZVProgressPhase p, bool&) { phases.push_back(p); };
    zv->Options().SetRecurse(true);
    zv->DeleteFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(asked.size(), 5u);
    // The callback gets the name as stored, with the folder's slash, whereas Names would list it
    // as "a".
    EXPECT_EQ(asked.front(), "a/");
    EXPECT_EQ(asked.back(), "keep/a/y.txt");
    EXPECT_TRUE(phases.empty()) << "a deletion reports no file progress";
    EXPECT_EQ(Names(*zv), std::vector<std::string> { "ab.txt" });
    zv->CloseArchive();
    EXPECT_EQ(Names(*OpenFile(dir.file("a.zip"))), std::vector<std::string> { "ab.txt" });
}

TEST_F(EditRules, AttributeChangesKeepTheUnixModeAndMapReadOnlyOntoItsWriteBits)
{
    // The high 16 bits hold the Unix mode and the low ones the DOS attributes: 0x20 is archive and
    // 0x01 read-only, so 0x21 is both.
    const uint32_t exec = 0100755u << 16 | 0x20, readOnly = 0100444u << 16 | 0x21;
    Vault zv = Writable(
        Archive { { { "run", "r", 8, exec }, { "ro", "o", 8, readOnly }, { "dos", "d", 8, 0x20 } } });
    // "run" gets the attributes it already has, so its mode must come through unchanged. "ro"
    // loses read-only, which gives the owner's write bit back: 0444 becomes 0644, not 0666. "dos"
    // has nothing in the high half, so 0x20 is simply replaced by 0x01.
    zv->ChangeFilesAttr("run", 0x20);
    zv->ChangeFilesAttr("ro", 0x20);
    zv->ChangeFilesAttr("dos", 0x01);
    zv->CloseArchive();
    Vault again = OpenFile(dir.file("a.zip"));
    TZVArchiveItem f;
    ASSERT_TRUE(again->FindFirst("run", f, kAllAttributes, ""));
    EXPECT_EQ(f.ExternalFileAttributes, 0100755u << 16 | 0x20) << "the executable stays one";
    ASSERT_TRUE(again->FindFirst("ro", f, kAllAttributes, ""));
    EXPECT_EQ(f.ExternalFileAttributes, 0100644u << 16 | 0x20) << "no longer read-only: the owner may write";
    ASSERT_TRUE(again->FindFirst("dos", f, kAllAttributes, ""));
    EXPECT_EQ(f.ExternalFileAttributes, 0x01u) << "an entry without a mode gets the value as it is";
}

TEST_F(EditRules, TheArchiveCommentIsWrittenThroughACommitAndDroppedWithACancel)
{
    Vault zv = Writable(Folders());
    // Outside a transaction the change is committed at once, so the cancel further down has this
    // value to fall back to.
    zv->SetComment("first");
    EXPECT_EQ(zv->Comment(), "first");
    zv->BeginUpdate();
    zv->SetComment("dropped");
    zv->CancelUpdate();
    EXPECT_EQ(zv->Comment(), "first");
    zv->CloseArchive();
    // Read through a fresh opening, which shows that the file holds the first comment and not
    // merely the component.
    EXPECT_EQ(OpenFile(dir.file("a.zip"))->Comment(), "first");
}

} // namespace
