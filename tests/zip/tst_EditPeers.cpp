// Every kind of edit on archives that Info-ZIP (encrypted, so every entry has a data
// descriptor), 7z, Python (also streamed, with descriptors), bsdtar and this engine made: after
// each, unzip, 7z, Python and a streaming bsdtar accept the archive and read the expected names,
// contents, modes and comments, and the entries the edit did not touch keep their stored bytes.

#include "ArchiveFixture.h"
#include "EditPeers.h"
#include "platform/fs/DosTime.h"

#include <filesystem>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <utime.h>

using namespace ziptest;
namespace fs = std::filesystem;

namespace {

// What the archive should hold after an edit.
struct Model {
    // Entry names, with "/" between folders, mapped to their unpacked contents. Folder entries
    // don't belong here but in folders, because the test counts the two kinds separately.
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> comments;
    std::map<std::string, unsigned> modes; // checked where the maker stored one
    std::string comment;
    std::set<std::string> touched; // entries whose stored bytes may change
    std::set<std::string> folders; // folder entries expected besides the files
};

// Built before the edit runs and handed to both halves of an Edit, so "first", "third" and "last"
// mean the same entry to the engine and to the model.
struct EditContext {
    std::string work;
    std::vector<std::string> order; // the archive's names before the edit
};

// One edit told twice: apply carries it out on the open archive, and expect makes the same change
// to the model. The two must be kept in step, since the test compares their results.
struct Edit {
    const char* name;
    std::function<void(TZipVault&, const EditContext&)> apply;
    std::function<void(Model&, const EditContext&)> expect;
};

// Two times well apart, so that under omIfNewer an addition with kFuture replaces the archive's
// entry and one with kPast does not.
constexpr time_t kFuture = 1900000000; // 2030
constexpr time_t kPast = 700000000; // 1992

// Moves the contents to the new name and marks that name as touched. The mark is needed because
// the archive before the edit has no entry of the new name to compare stored bytes with. A mode or
// comment under the old name is not carried over, so the renamed entry's mode goes unchecked. A
// name that isn't in files throws.
void RenameIn(Model& m, const std::string& from, const std::string& to)
{
    m.files[to] = m.files.at(from);
    m.files.erase(from);
    m.touched.insert(to);
}

// Gives the edit and the final check that the sources are gone the same path.
std::string MoveRoot(const EditContext& c)
{
    return c.work + "/moveroot";
}

// The test takes its second parameter as an index into this table, and the name becomes part of
// the test's name. Names must therefore be unique and hold only letters, digits and underscores,
// as GoogleTest demands.
const Edit kEdits[] = {
    { "DeleteFirst",
        [](TZipVault& zv, const EditContext& c) { zv.DeleteFiles(c.order.front(), kAllAttributes, ""); },
        [](Model& m, const EditContext& c) { m.files.erase(c.order.front()); } },
    { "DeleteMiddle",
        [](TZipVault& zv, const EditContext& c) { zv.DeleteFiles(c.order[2], kAllAttributes, ""); },
        [](Model& m, const EditContext& c) { m.files.erase(c.order[2]); } },
    { "DeleteLast",
        [](TZipVault& zv, const EditContext& c) { zv.DeleteFiles(c.order.back(), kAllAttributes, ""); },
        [](Model& m, const EditContext& c) { m.files.erase(c.order.back()); } },
    { "DeleteAll",
        [](TZipVault& zv, const EditContext&) {
            // Recursion is on because the model expects entries in subfolders, such as
            // dir/sub/c.bin, to go as well.
            zv.Options().SetRecurse(true);
            zv.DeleteFiles("*.*", kAllAttributes, "");
        },
        [](Model& m, const EditContext&) { m.files.clear(); } },
    { "RenameFile", [](TZipVault& zv, const EditContext&) { zv.RenameFile("a.txt", "renamed/Ä.txt"); },
        [](Model& m, const EditContext&) { RenameIn(m, "a.txt", "renamed/Ä.txt"); } },
    { "RenameFolder", [](TZipVault& zv, const EditContext&) { zv.RenameFile("dir", "folder"); },
        [](Model& m, const EditContext&) {
            // The model is a flat map without a notion of folders, so a folder's new name is
            // spelled out for both files below it.
            RenameIn(m, "dir/b.txt", "folder/b.txt");
            RenameIn(m, "dir/sub/c.bin", "folder/sub/c.bin");
        } },
    { "ReplaceAlways",
        [](TZipVault& zv, const EditContext&) {
            // With omAlways the time plays no part: the addition is dated kPast and still has to
            // win.
            zv.Options().SetOverwriteMode(TZVOverwriteMode::omAlways);
            zv.AddFromString("dir/b.txt", "replaced\n", plat::faArchive, kPast);
        },
        [](Model& m, const EditContext&) {
            m.files["dir/b.txt"] = "replaced\n";
            m.touched.insert("dir/b.txt");
            // The string is added with a DOS attribute and no Unix mode, so the mode the maker
            // stored can't be expected any longer.
            m.modes.erase("dir/b.txt");
        } },
    { "ReplaceIfNewer",
        [](TZipVault& zv, const EditContext&) {
            zv.Options().SetOverwriteMode(TZVOverwriteMode::omIfNewer);
            // Both additions go into one commit, one accepted and one turned down, so the
            // turned-down one must not disturb the other.
            zv.BeginUpdate();
            zv.AddFromString("a.txt", "newer\n", plat::faArchive, kFuture);
            zv.AddFromString("z.txt", "older\n", plat::faArchive, kPast);
            zv.EndUpdate();
        },
        [](Model& m, const EditContext&) {
            // z.txt is left out on purpose: it stays untouched in the model, so its old contents
            // and its stored bytes are both checked.
            m.files["a.txt"] = "newer\n";
            m.touched.insert("a.txt");
            m.modes.erase("a.txt");
        } },
    { "UpdateFiles",
        [](TZipVault& zv, const EditContext& c) {
            const std::string base = c.work + "/update";
            fs::create_directories(base + "/dir");
            testenv::writeFile(base + "/run.sh", "#!/bin/sh\necho updated\n");
            testenv::writeFile(base + "/dir/b.txt", "not newer\n");
            ::chmod((base + "/run.sh").c_str(), 0755);
            // The times are set after the files are written, because writing would set them to the
            // present. run.sh becomes newer than its entry and dir/b.txt older, so just run.sh may
            // be replaced.
            const struct utimbuf newer {
                kFuture, kFuture
            }, older { kPast, kPast };
            ::utime((base + "/run.sh").c_str(), &newer);
            ::utime((base + "/dir/b.txt").c_str(), &older);
            zv.SetBaseDir(base);
            zv.Options().SetOverwriteMode(TZVOverwriteMode::omIfNewer);
            zv.Options().SetRecurse(true);
            zv.UpdateFiles("*.*", kAllAttributes, "");
        },
        [](Model& m, const EditContext&) {
            m.files["run.sh"] = "#!/bin/sh\necho updated\n";
            m.touched.insert("run.sh");
            // The mode comes from the file on disk, so it is expected even where the maker stored
            // none. 0100755 is a regular file with rwxr-xr-x; the comparison uses its low nine
            // bits.
            m.modes["run.sh"] = 0100755;
        } },
    { "MoveFilesAndFolders",
        [](TZipVault& zv, const EditContext& c) {
            const std::string root = MoveRoot(c);
            fs::create_directories(root + "/moved/inner");
            testenv::writeFile(root + "/moved/m1.txt", "moved one\n");
            testenv::writeFile(root + "/moved/inner/m2.txt", "moved two\n");
            testenv::writeFile(root + "/top.txt", "moved top\n");
            // Entry names are relative to the base folder, so root/moved/m1.txt is expected as
            // moved/m1.txt.
            zv.SetBaseDir(root);
            zv.Options().SetRecurse(true);
            zv.MoveFiles("*", kAllAttributes, "");
        },
        [](Model& m, const EditContext&) {
            // New names have no counterpart in the archive before the edit, so they must be marked
            // as touched or the lookup of their old bytes would throw.
            for (const char* n : { "moved/m1.txt", "moved/inner/m2.txt", "top.txt" })
                m.touched.insert(n);
            m.files["moved/m1.txt"] = "moved one\n";
            m.files["moved/inner/m2.txt"] = "moved two\n";
            m.files["top.txt"] = "moved top\n";
            // A move by "*" also stores entries for the folders themselves. Filling this set also
            // switches on the test's check that the sources have left the disk.
            m.folders = { "moved/", "moved/inner/" };
        } },
    { "Attributes",
        [](TZipVault& zv, const EditContext&) {
            // The model has no change for run.sh: setting a DOS attribute must leave its execute
            // bits alone. For a.txt the read-only flag clears the write bits, so 0100644 becomes
            // 0100444. No entry is marked as touched, because attributes live outside the stored
            // data.
            zv.ChangeFilesAttr("run.sh", plat::faArchive);
            zv.ChangeFilesAttr("a.txt", plat::faArchive | plat::faReadOnly);
            zv.ChangeFilesIntAttr("z.txt", 1);
        },
        [](Model& m, const EditContext&) {
            if (m.modes.count("a.txt"))
                m.modes["a.txt"] &= ~0222u;
        } },
    { "Comments",
        [](TZipVault& zv, const EditContext&) {
            zv.ChangeFilesComment("a.txt", "entry note");
            zv.SetComment("archive note");
        },
        [](Model& m, const EditContext&) {
            m.comments["a.txt"] = "entry note";
            m.comment = "archive note";
        } },
    { "Mixed",
        [](TZipVault& zv, const EditContext&) {
            // Six kinds of change share one commit. Only first.txt and new.txt count as touched,
            // so dir/b.txt and run.sh must keep their stored bytes although their comment and
            // attributes change.
            zv.BeginUpdate();
            zv.DeleteFiles("z.txt", kAllAttributes, "");
            zv.RenameFile("a.txt", "first.txt");
            zv.AddFromString("new.txt", "fresh\n", plat::faArchive, kFuture);
            zv.ChangeFilesComment("dir/b.txt", "c");
            zv.ChangeFilesAttr("run.sh", plat::faArchive);
            zv.SetComment("mixed");
            zv.EndUpdate();
        },
        [](Model& m, const EditContext&) {
            m.files.erase("z.txt");
            RenameIn(m, "a.txt", "first.txt");
            m.files["new.txt"] = "fresh\n";
            m.touched.insert("new.txt");
            m.comments["dir/b.txt"] = "c";
            m.comment = "mixed";
        } },
};

using Case = std::tuple<int, int>; // maker, edit

class EditedPeerArchives : public ::testing::TestWithParam<Case> { };

// The edit is applied to the archive by the engine and to the model by hand, and then other
// programs' reading of the archive is compared with the model.
TEST_P(EditedPeerArchives, PeersReadTheExpectedArchive)
{
    const ArchiveMaker& maker = kArchiveMakers[std::get<0>(GetParam())];
    const Edit& edit = kEdits[std::get<1>(GetParam())];
    // A tool that isn't installed skips the case instead of failing it.
    for (const char* p : { "unzip", "7z", "bsdtar", maker.program })
        if (!testenv::haveProgram(p))
            GTEST_SKIP() << p << " is not installed";
    testenv::TempDir dir;
    const std::string arc = dir.file("a.zip");
    ASSERT_TRUE(MakePeerArchive(maker.name, arc, dir.path()));
    // This reading is the baseline: it supplies the entry order, the modes and the stored bytes
    // that untouched entries must still have afterwards.
    const PeerView before = ReadWithPython(arc);
    ASSERT_EQ(before.error, "");

    Model model;
    for (const auto& [name, data] : EditSourceFiles()) {
        model.files[name] = data;
        // A mode of 0 means the maker stored none; leaving it out of the model turns the check off
        // for that entry.
        if (before.entries.at(name).mode != 0)
            model.modes[name] = before.entries.at(name).mode;
    }
    EditContext context { dir.path(), before.order };
    {
        // The inner block destroys the component before other programs open the file, so they see
        // the archive as it was closed.
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(arc);
        zv->OpenArchive();
        zv->SetPassword(kEditPassword);
        edit.apply(*zv, context);
        zv->CloseArchive();
    }
    edit.expect(model, context);

    EXPECT_EQ(CheckWithPeers(arc, dir.file("check"), model.files), "");
    const PeerView after = ReadWithPython(arc);
    ASSERT_EQ(after.error, "");
    EXPECT_EQ(after.comment, model.comment);
    std::set<std::string> folders;
    for (const auto& [name, e] : after.entries) {
        SCOPED_TRACE(name);
        // A trailing slash marks a folder entry, which is collected and skips the file checks. The
        // test for an empty name comes first because back() on an empty string is undefined.
        if (!name.empty() && name.back() == '/') {
            folders.insert(name);
            continue;
        }
        ASSERT_TRUE(model.files.count(name)) << "unexpected entry";
        // Comparing inside EXPECT_TRUE keeps binary contents out of the failure message.
        EXPECT_TRUE(e.data == model.files.at(name)) << "contents differ";
        EXPECT_EQ(e.comment, model.comments.count(name) ? model.comments.at(name) : "");
        if (model.modes.count(name)) {
            EXPECT_EQ(e.mode & 0777, model.modes.at(name) & 0777);
        }
        if (!model.touched.count(name)) {
            const PeerEntry& old = before.entries.at(name);
            EXPECT_EQ(e.raw, old.raw) << "an untouched entry keeps its stored bytes";
            EXPECT_EQ(e.flags, old.flags);
        }
    }
    // The loop has shown that the file entries found are all in the model, so equal counts mean
    // that none of the model's files is absent.
    EXPECT_EQ(after.entries.size() - folders.size(), model.files.size());
    EXPECT_EQ(folders, model.folders);
    if (!model.folders.empty()) {
        // Moved sources are gone once the archive holds them.
        EXPECT_FALSE(fs::exists(MoveRoot(context) + "/moved"));
        EXPECT_FALSE(fs::exists(MoveRoot(context) + "/top.txt"));
    }
    Vault reread = Vault(new TZipVault(nullptr));
    reread->SetFileName(arc);
    reread->OpenArchive(0);
    // The directory must be usable as written, without the engine having to rebuild it.
    EXPECT_FALSE(reread->DirectoryRebuilt());
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return std::string(kArchiveMakers[std::get<0>(info.param)].name) + "_"
        + kEdits[std::get<1>(info.param)].name;
}

// Range leaves out its end, so std::size covers the last row, and rows added to either table are
// picked up without a change here.
INSTANTIATE_TEST_SUITE_P(AllMakersAndEdits, EditedPeerArchives,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kArchiveMakers))),
        ::testing::Range(0, static_cast<int>(std::size(kEdits)))),
    CaseName);

} // namespace
