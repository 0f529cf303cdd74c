// The [application] values and the file entries: reading, filtering and the events that decide.

#include "NuTestSupport.h"

#include <gtest/gtest.h>

using namespace nutest;

namespace {

// appupdate=1 has no effect without a program name, while silentrestart is read independently of
// it.
TEST(Application, EmptyAppNameClearsAppClose)
{
    UpdateWorld world;
    world.writeControl("[application]\nappupdate=1\nappname=\nsilentrestart=1\n");
    ASSERT_EQ(world.update().GetControlFile(), 0);
    EXPECT_FALSE(world.update().FAppClose);
    EXPECT_TRUE(world.update().FSilentRestart);
}

TEST(Application, AppUpdateWithNameSetsAppClose)
{
    UpdateWorld world;
    world.writeControl("[application]\nappupdate=1\nappname={TMP}\\bin\\tessaly\nappparam=-x\n");
    ASSERT_EQ(world.update().GetControlFile(), 0);
    EXPECT_TRUE(world.update().FAppClose);
    // {TMP} expands to the working folder followed by "/.", and backslashes become slashes, so
    // {TMP}\bin\tessaly ends in /./bin/tessaly.
    EXPECT_EQ(world.update().FAppName, world.workDir() + "/./bin/tessaly");
    EXPECT_EQ(world.update().FAppParam, "-x");
}

TEST(Application, FlagsCountOnlyWhenExactlyOne)
{
    UpdateWorld world;
    // Neither 2 nor yes counts as set, although a looser reading would take both as true.
    world.writeControl("[application]\nappupdate=2\nappname=a\nsilentrestart=yes\n");
    ASSERT_EQ(world.update().GetControlFile(), 0);
    EXPECT_FALSE(world.update().FAppClose);
    EXPECT_FALSE(world.update().FSilentRestart);
}

TEST(Application, EmptyAppParamBecomesOneBlankAfterTheEvent)
{
    UpdateWorld world;
    world.writeControl("[application]\nappparam=\n");
    std::vector<std::string> seen;
    world.update().OnSetAppParams = [&](plat::TObject*, std::string& params) { seen.push_back(params); };
    ASSERT_EQ(world.update().GetControlFile(), 0);
    // The handler sees the empty string itself; the single blank is put in only after it returns.
    EXPECT_EQ(seen, std::vector<std::string>({ "" }));
    EXPECT_EQ(world.update().FAppParam, " ");
}

TEST(Application, AppParamsEventMayChangeThem)
{
    UpdateWorld world;
    world.writeControl("[application]\nappparam=--a\n");
    // The string is passed by reference, and what the handler leaves in it becomes FAppParam.
    world.update().OnSetAppParams = [](plat::TObject*, std::string& params) { params += " --b"; };
    ASSERT_EQ(world.update().GetControlFile(), 0);
    EXPECT_EQ(world.update().FAppParam, "--a --b");
}

TEST(Application, AppCompsHaveTheirMacrosExpanded)
{
    UpdateWorld world;
    world.writeControl("[application]\nappcomps={tmp}tessaly;{Doc}\\x.dll\n");
    ASSERT_EQ(world.update().GetControlFile(), 0);
    // Macro names match in either case. Unlike appname, the list keeps its backslashes:
    // {Doc}\x.dll becomes the documents folder plus "/.\x.dll".
    EXPECT_EQ(world.update().FAppComps, world.workDir() + "/.tessaly;" + world.documents() + "/.\\x.dll");
    // {WIN} names no folder here: the whole list is refused, not given a "." in its place.
    world.writeControl("[application]\nappupdate=1\nappname={APP}tessaly\nappcomps={tmp}tessaly;{WIN}y\n");
    ASSERT_EQ(world.update().GetControlFile(), 0);
    // Empty also shows that the list from the first control file does not survive the second read.
    EXPECT_EQ(world.update().FAppComps, "");
}

// Holds three sections under count=2, to show that the count decides. @A@ stands for a local path
// known only at run time, which WithLocal fills in.
const char* const kThreeFiles = "[files]\ncount=2\n"
                                "[file1]\nurl=a.bin\ndescr=first\nnewsize=3\nlocalversion=@A@\nfilesize=100\n"
                                "targetdir={TMP}\\sub\nmandatory=1\npreselect=0\nhidden=1\ncompressed=1\n"
                                "[file2]\nurl=b.bin\ndescr=second\nnewversion=2.0\ncustomversion=c2\n"
                                "[file3]\nurl=c.bin\ndescr=third\n";

std::string WithLocal(const std::string& text, const std::string& local)
{
    std::string out = text;
    const size_t at = out.find("@A@");
    // Only the first marker is replaced, 3 being its length; text without one comes back
    // unchanged.
    if (at != std::string::npos)
        out.replace(at, 3, local);
    return out;
}

TEST(FileEntries, SectionsBeyondCountAreIgnored)
{
    UpdateWorld world;
    world.writeControl(WithLocal(kThreeFiles, world.source("a.bin")));
    ASSERT_EQ(world.update().GetControlFile(), 0);
    // Reading the entries does not compare them with local files: a.bin is never created here, yet
    // both entries are listed.
    ASSERT_EQ(world.update().GetFileDetails(), 2);
    const TFileList& list = world.update().FFileList;
    ASSERT_EQ(list.Count(), 2);
    const TFileDescription& first = list.Items(0);
    EXPECT_EQ(first.URL(), "a.bin");
    EXPECT_EQ(first.Description(), "first");
    EXPECT_EQ(first.NewSize(), 3);
    // -1 means that the control file gave no checksum.
    EXPECT_EQ(first.NewCheckSum(), -1);
    EXPECT_EQ(first.TargetDir(), world.workDir() + "/./sub/");
    EXPECT_TRUE(first.Mandatory());
    EXPECT_FALSE(first.Preselect());
    EXPECT_TRUE(first.Hidden());
    EXPECT_TRUE(first.Compressed());
    // The total adds up filesize, not newsize: 100 from the first entry and nothing from the
    // second, which has none.
    EXPECT_EQ(list.TotalSize(), 100);
    EXPECT_TRUE(list.Items(1).Preselect());
    EXPECT_EQ(list.Items(1).NewCustomVer(), "c2");
    EXPECT_EQ(world.update().reports.back().id, 943);
}

TEST(FileEntries, NoCountReadsNothing)
{
    UpdateWorld world;
    // A count that is no number reads as none, so file1 is ignored, and no status is reported
    // either.
    world.writeControl("[files]\ncount=x\n[file1]\nurl=a\n");
    ASSERT_EQ(world.update().GetControlFile(), 0);
    world.update().ClearReports();
    EXPECT_EQ(world.update().GetFileDetails(), 0);
    EXPECT_TRUE(world.update().reports.empty());
}

TEST(FileEntries, DateBasedEntriesAreRemovedByModificationTime)
{
    UpdateWorld world;
    const std::string older = world.source("older.bin"), newer = world.source("newer.bin");
    testenv::writeFile(older, "o");
    testenv::writeFile(newer, "n");
    // The dates are day first: 02/03/2026 is 2 March. The older file precedes 11:00 on that day
    // and the newer one follows it. Read month first, as 3 February, both files would count as
    // current.
    setLocalMTime(older, 2026, 3, 1, 8, 0);
    setLocalMTime(newer, 2026, 3, 2, 12, 0);
    world.writeControl("[files]\ncount=3\n"
                       "[file1]\nurl=1\nlocalversion="
        + older
        + "\ndate=02/03/2026\ntime=11:00\n"
          "[file2]\nurl=2\nlocalversion="
        + newer
        + "\ndate=02/03/2026\ntime=11:00\n"
          "[file3]\nurl=3\nlocalversion="
        + world.source("missing") + "\ndate=02/03/2026\n");
    ASSERT_EQ(world.update().GetControlFile(), 0);
    ASSERT_EQ(world.update().GetFileDetails(), 3);
    EXPECT_EQ(world.update().ProcessFileDetails(), 0);
    const TFileList& list = world.update().FFileList;
    // Entry 2 goes because its local file is newer than the update. Entry 3 stays because its
    // local file does not exist.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0).URL(), "1");
    EXPECT_EQ(list.Items(1).URL(), "3");
}

TEST(FileEntries, ProcessingReportsEachEntryAndRemovalsReadNoNewVersion)
{
    UpdateWorld world;
    const std::string local = world.source("a.bin");
    testenv::writeFile(local, "abc");
    world.writeControl(
        "[files]\ncount=1\n[file1]\nurl=http://h/a.bin\nlocalversion=" + local + "\nnewsize=3\n");
    world.update().HideURLInLogFile = true;
    ASSERT_EQ(world.update().GetControlFile(), 0);
    ASSERT_EQ(world.update().GetFileDetails(), 1);
    world.update().ClearReports();
    // The local file already has the 3 bytes that newsize asks for, so the only entry is removed;
    // an emptied list answers -1.
    EXPECT_EQ(world.update().ProcessFileDetails(), -1);
    const auto& r = world.update().reports;
    ASSERT_EQ(r.size(), 3u);
    // With HideURLInLogFile set, the report shows a.bin in place of the full address. Values
    // absent from the entry stay blank, except the checksum, which shows -1.
    EXPECT_EQ(r[0].text, "Processing file : a.bin[" + local + ",nv=,nd=,ns=3,nc=-1]");
    EXPECT_EQ(r[1].id, 979);
    EXPECT_EQ(r[2].id, 930);
    EXPECT_EQ(r[2].text, "No new version found");
    EXPECT_EQ(r[2].status, 0);
}

TEST(FileEntries, CustomVersionEventDecides)
{
    UpdateWorld world;
    world.writeControl(
        "[files]\ncount=3\n[file1]\nurl=1\ncustomversion=keep\n[file2]\nurl=2\ncustomversion=drop\n"
        "[file3]\nurl=3\n");
    std::vector<std::string> asked;
    world.update().OnFileVersionCheck
        = [&](plat::TObject*, const std::string& fresh, const std::string& local, bool& isNew) {
              asked.push_back(fresh + "|" + local);
              // The flag arrives as true, so a handler that leaves it alone keeps the entry.
              EXPECT_TRUE(isNew);
              isNew = fresh == "keep";
          };
    ASSERT_EQ(world.update().GetControlFile(), 0);
    ASSERT_EQ(world.update().GetFileDetails(), 3);
    EXPECT_EQ(world.update().ProcessFileDetails(), 0);
    // Entry 3 has no customversion, so the handler is not asked about it and it stays. The part
    // after the bar is empty because no local version was given.
    EXPECT_EQ(asked, std::vector<std::string>({ "keep|", "drop|" }));
    ASSERT_EQ(world.update().FFileList.Count(), 2);
    EXPECT_EQ(world.update().FFileList.Items(0).URL(), "1");
    EXPECT_EQ(world.update().FFileList.Items(1).URL(), "3");
}

TEST(FileEntries, EmptiedListRowsAreRemovedUnlessMandatory)
{
    UpdateWorld world;
    world.writeControl("[files]\ncount=4\n[file1]\nurl=1\ndescr=one\n[file2]\nurl=2\ndescr=two\nmandatory=1\n"
                       "[file3]\nurl=3\ndescr=three\n[file4]\nurl=4\ndescr=four\n");
    world.update().OnGetFileList = [](plat::TObject*, plat::TStringList& list) {
        // The assertion returns from this handler only, not from the test, so the checks below
        // still run.
        ASSERT_EQ(list.Count(), 4);
        EXPECT_EQ(list[0], "one");
        list.SetString(0, "");
        // This row belongs to the mandatory entry, which stays although its row is emptied.
        list.SetString(1, "");
        list.Delete(3); // rows beyond the list's end are kept
    };
    ASSERT_EQ(world.update().GetControlFile(), 0);
    ASSERT_EQ(world.update().GetFileDetails(), 4);
    EXPECT_EQ(world.update().ProcessFileDetails(), 0);
    const TFileList& list = world.update().FFileList;
    // Only entry 1 is removed: its row was emptied and it is not mandatory. Entry 4 lost its row
    // altogether, which does not count as emptied.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(0).URL(), "2");
    EXPECT_EQ(list.Items(1).URL(), "3");
    EXPECT_EQ(list.Items(2).URL(), "4");
}

TEST(FileEntries, UnconditionalWithEveryEntryFilteredAnswersFalse)
{
    UpdateWorld world;
    const std::string local = world.source("a.bin");
    testenv::writeFile(local, "abc");
    // With 293 the local "abc" counts as current and the entry is filtered out; with 294 it counts
    // as outdated. The matching value is thus not the plain byte sum, 97 + 98 + 99 = 294.
    world.writeControl("[update]\nunconditional=1\n[files]\ncount=1\n[file1]\nurl=a.bin\nlocalversion="
        + local + "\nnewchecksum=293\n");
    // unconditional=1 does not override the filter: with no entry left there is nothing to offer.
    EXPECT_FALSE(world.update().NewVersionAvailable(false));
    world.writeControl("[update]\nunconditional=1\n[files]\ncount=1\n[file1]\nurl=a.bin\nlocalversion="
        + local + "\nnewchecksum=294\n");
    EXPECT_TRUE(world.update().NewVersionAvailable(false));
}

TEST(FileEntries, UnconditionalWithoutEntriesAnswersFalse)
{
    UpdateWorld world;
    // There is no [files] section at all, so the answer is false without any entry having been
    // filtered.
    world.writeControl("[update]\nunconditional=1\n");
    EXPECT_FALSE(world.update().NewVersionAvailable(false));
}

} // namespace
