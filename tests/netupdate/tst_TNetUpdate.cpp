// The component as the main window uses it: the check on a folder, its connection steps, its
// version, its companions and the registry values.

#include "NuTestSupport.h"

#include "platform/fs/FileSystem.h"
#include "platform/win/Registry.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace nutest;

namespace {

// SetVersion has no visible effect: the component keeps reporting its own version, whatever a
// caller assigns.
TEST(TNetUpdate, VersionReadsTheSameWhateverIsAssigned)
{
    TNetUpdate u(nullptr);
    EXPECT_EQ(u.Version(), "3.1.0.0");
    u.SetVersion("9.9.9.9");
    EXPECT_EQ(u.Version(), "3.1.0.0");
}

TEST(TNetUpdate, DefaultsAndTheProgramWideLogName)
{
    // A different name is set first, so that the check below shows the constructor putting the
    // program-wide name back to NUPDATE.LOG.
    SetNuLogFileName("other.log");
    TNetUpdate u(nullptr);
    EXPECT_EQ(u.Agent, "TNetUpdate");
    EXPECT_EQ(u.Signature, "NetUpdate");
    EXPECT_EQ(u.UpdateType, httpUpdate);
    EXPECT_EQ(u.Port, 21);
    EXPECT_TRUE(u.UseWinTempDir);
    EXPECT_EQ(u.LogFileName(), "NUPDATE.LOG");
    EXPECT_EQ(NuLogFileName(), "NUPDATE.LOG");
    // Setting the name on one component changes the program-wide name too.
    u.SetLogFileName("x.log");
    EXPECT_EQ(NuLogFileName(), "x.log");
    // The name outlives this component, so it is put back for tests that run later in the same
    // process.
    SetNuLogFileName("NUPDATE.LOG");
    EXPECT_FALSE(u.PostUpdateInfo().Enabled);
    EXPECT_TRUE(u.LastURLEntry().Key.empty());
    EXPECT_TRUE(u.UACEnabled());
}

// The component holds a plain pointer to a utility that it does not keep alive. Freeing the
// utility elsewhere must reset that pointer to null, or Utility() would hand out a dangling one.
TEST(TNetUpdate, FreedUtilityIsForgotten)
{
    TNetUpdate u(nullptr);
    auto* utility = new TNetUpdateUtility(nullptr);
    u.SetUtility(utility);
    EXPECT_EQ(u.Utility(), utility);
    plat::Free(utility);
    EXPECT_EQ(u.Utility(), nullptr);
}

TEST(TNetUpdate, NewVersionOnAFolderLeavesTheWorkingFolderAsItWas)
{
    UpdateWorld world;
    // These two files bear the names of the control file and the text in the source folder. A
    // check that copied over them, or deleted them when clearing up, would show in the listing or
    // the contents below.
    testenv::writeFile(world.work("update.ini"), "mine");
    testenv::writeFile(world.work("whatsnew.txt"), "mine too");
    testenv::writeFile(world.source("whatsnew.txt"), "line 1\r\nline 2\r\n");
    // With unconditional=1 an update is offered without a date or version to compare. The a.bin it
    // lists is not created here, as the check alone does not need it.
    world.writeControl("[update]\nunconditional=1\n[files]\ncount=1\n[file1]\nurl=a.bin\n[whatsnew]\nfile="
        + world.source("whatsnew.txt") + "\n");
    std::vector<std::string> text;
    int res = 0;
    world.update().OnDownloadedWhatsNew = [&](plat::TObject*, plat::TStringList& list, int& r) {
        // The lines are copied out one by one to be compared after the call, when the event's list
        // may be gone.
        for (int i = 0; i < list.Count(); ++i)
            text.push_back(list[i]);
        res = r;
    };
    EXPECT_TRUE(world.update().NewVersionAvailable(false));
    EXPECT_EQ(text, std::vector<std::string>({ "line 1", "line 2" }));
    // res started at 0, so the 1 can have come from the event alone.
    EXPECT_EQ(res, 1);
    EXPECT_EQ(world.workListing(), std::vector<std::string>({ "update.ini", "whatsnew.txt" }));
    EXPECT_EQ(testenv::readFile(world.work("update.ini")), "mine");
    EXPECT_EQ(testenv::readFile(world.work("whatsnew.txt")), "mine too");
    // The check clears up after itself: without a call to StopConnection, no control file name is
    // left behind.
    EXPECT_TRUE(world.update().FControlFileName.empty());
}

// The text exists and the control file names it, so the missing update is what keeps the event
// from being raised. The date of 01/01/1970 is too old to offer one.
TEST(TNetUpdate, NoUpdateRaisesNoWhatsNew)
{
    UpdateWorld world;
    testenv::writeFile(world.source("whatsnew.txt"), "text");
    world.writeControl("[update]\ndate=01/01/1970\n[whatsnew]\nfile=" + world.source("whatsnew.txt") + "\n");
    bool raised = false;
    world.update().OnDownloadedWhatsNew = [&](plat::TObject*, plat::TStringList&, int&) { raised = true; };
    EXPECT_FALSE(world.update().NewVersionAvailable(false));
    EXPECT_FALSE(raised);
}

// The text is one byte over kMaxTextBytes. Being too long costs just the text: the update is still
// announced, the event stays silent and no partial copy remains in the working folder.
TEST(TNetUpdate, OversizedWhatsNewRaisesNothing)
{
    UpdateWorld world;
    testenv::writeFile(world.source("whatsnew.txt"), std::string(TNetUpdate::kMaxTextBytes + 1, 'w'));
    world.writeControl("[update]\nunconditional=1\n[files]\ncount=1\n[whatsnew]\nfile="
        + world.source("whatsnew.txt") + "\n");
    bool raised = false;
    world.update().OnDownloadedWhatsNew = [&](plat::TObject*, plat::TStringList&, int&) { raised = true; };
    EXPECT_TRUE(world.update().NewVersionAvailable(false));
    EXPECT_FALSE(raised);
    EXPECT_TRUE(world.workListing().empty());
}

TEST(TNetUpdate, TextDownloadsFollowTheLanguageAndTheDownloadEvent)
{
    UpdateWorld world;
    testenv::writeFile(world.source("eula-pl.txt"), "umowa\n");
    testenv::writeFile(world.source("news.txt"), "wrong\n");
    testenv::writeFile(world.source("news2.txt"), "right\n");
    // The language is appended to the section name, so "pl" selects [whatsnewpl] and [eulapl]. The
    // plain [eula] points to an absent file, so falling back to it by mistake would yield nothing.
    world.writeControl("[whatsnewpl]\nfile=" + world.source("news.txt") + "\n[eulapl]\nfile="
        + world.source("eula-pl.txt") + "\n[eula]\nfile=" + world.source("absent.txt") + "\n");
    TNetUpdate& u = world.update();
    u.LanguageID = "pl";
    std::vector<std::string> asked;
    // The handler may change the url it is given. Here it sends news.txt to news2.txt, and reading
    // "right" proves that the changed address was used.
    u.OnBeforeFileDownload
        = [&](plat::TObject*, int index, const std::string& description, std::string& url) {
              asked.push_back(std::to_string(index) + " " + description);
              url = world.source("news2.txt");
          };
    ASSERT_EQ(u.GetControlFile(), 0);
    // Drops what fetching the control file reported, so that the ids compared below come from the
    // two text downloads alone.
    world.update().ClearReports();
    auto eula = u.GetEULA();
    ASSERT_TRUE(eula);
    // The list form ends its lines with CR LF although the file has a bare LF; the stream form
    // below keeps the bytes as they are.
    EXPECT_EQ(eula->Text(), "umowa\r\n");
    auto news = u.GetWhatsNewStream();
    ASSERT_TRUE(news);
    EXPECT_EQ(news->DataString(), "right\n");
    // One entry for two downloads: the licence text is fetched without asking the handler.
    EXPECT_EQ(asked, std::vector<std::string>({ "0 " + world.source("news.txt") }));
    EXPECT_EQ(world.update().Ids(), std::vector<int>({ 939, 915, 937, 915 }));
    u.LanguageID.clear();
    // Without a language the plain sections count. [eula] names an absent file and there is no
    // [whatsnew], so both calls return null.
    EXPECT_FALSE(u.GetEULAStream());
    EXPECT_FALSE(u.GetWhatsNew());
    u.StopConnection();
    EXPECT_TRUE(world.workListing().empty());
}

TEST(TNetUpdate, StopConnectionOnAFolderReportsNothingAndDeletesOnlyTheControlFile)
{
    UpdateWorld world;
    testenv::writeFile(world.work("keep.txt"), "k");
    world.writeControl("[update]\n");
    ASSERT_EQ(world.update().GetControlFile(), 0);
    // The name is copied before StopConnection, as the path is still needed afterwards to see that
    // the file is gone.
    const std::string control = world.update().FControlFileName;
    // rfind with position 0 tests for a prefix: the private copy lies in the working folder under
    // a name starting with NUPD.
    EXPECT_EQ(control.rfind(world.workDir() + "/NUPD", 0), 0u);
    EXPECT_TRUE(plat::FileExists(control));
    world.update().ClearReports();
    EXPECT_EQ(world.update().StopConnection(), 0);
    EXPECT_TRUE(world.update().reports.empty());
    EXPECT_FALSE(plat::FileExists(control));
    EXPECT_EQ(world.workListing(), std::vector<std::string>({ "keep.txt" }));
    // Just the private copy is deleted; the control file in the source folder must survive.
    EXPECT_EQ(testenv::readFile(world.source("update.ini")), "[update]\n");
}

TEST(TNetUpdate, ControlFileDeliveredByTheEventMovesToThePrivateName)
{
    UpdateWorld world;
    world.update().URL = "http://update.tessaly.example/tessaly.ini";
    world.update().UpdateType = fileUpdate;
    // The handler stands in for the transfer. tgt is used as a folder ending in a separator, so
    // the file name is appended directly. Setting handled says that the transfer was dealt with
    // here, and success that it worked, so the http address is not contacted.
    world.update().OnBeforeUrlToFile
        = [&](void*, const std::string&, const std::string& tgt, bool&, bool& handled, bool& success) {
              testenv::writeFile(tgt + "tessaly.ini", "[update]\nunconditional=1\n");
              handled = true;
              success = true;
          };
    ASSERT_EQ(world.update().GetControlFile(), 0);
    EXPECT_EQ(world.update().DoVersionCheck(), 8);
    // The private copy and the mark of its owner, this run.
    EXPECT_EQ(world.workListing().size(), 2u);
    // Removes the owner's mark together with the private copy, leaving the folder empty.
    world.update().StopConnection();
    EXPECT_TRUE(world.workListing().empty());
}

TEST(TNetUpdate, NetworkTypesWithoutConnectionFetchNothing)
{
    UpdateWorld world;
    // This control file would offer an update if it were read, so the False below shows that it
    // was not.
    world.writeControl("[update]\nunconditional=1\n");
    world.update().UpdateType = httpUpdate;
    world.update().UpdateConnect = nucNone;
    EXPECT_FALSE(world.update().NewVersionAvailable(false));
    EXPECT_EQ(world.update().Ids(), std::vector<int>({ 918, 949 }));
}

TEST(TNetUpdate, LastURLAndLastDateRoundTrip)
{
    UpdateWorld world;
    TNetUpdate& u = world.update();
    u.LastURLEntry().Key = "\\Software\\NuTest";
    u.LastURLEntry().Section = "Update";
    // Save is still off, so the address is dropped and URLGet gives an empty text. The same call
    // is repeated with Save on.
    u.URLPut("file:///elsewhere/u.ini");
    std::string url;
    u.URLGet(url);
    EXPECT_EQ(url, "") << "nothing is kept without Save";
    u.LastURLEntry().Save = true;
    u.URLPut("file:///elsewhere/u.ini");
    u.URLGet(url);
    EXPECT_EQ(url, "file:///elsewhere/u.ini");
    std::string controlURL;
    // The saved address is also the one the control file is fetched from.
    u.GetControlFileURL(controlURL);
    EXPECT_EQ(controlURL, "file:///elsewhere/u.ini");

    const plat::TDateTime when = plat::EncodeDateTime(2026, 3, 2, 14, 5, 6, 0);
    u.UpdateDatePut(when);
    EXPECT_DOUBLE_EQ(u.UpdateDateGet(), when);
    const plat::TDateTime day = plat::EncodeDateTime(2026, 4, 1, 0, 0, 0, 0);
    plat::TRegistry reg;
    // Key and Section join to one registry path. Passing false opens without creating, so this
    // also shows that the calls above made the key.
    ASSERT_TRUE(reg.OpenKey("\\Software\\NuTest\\Update", false));
    // The first date had a time of day and may have left this value. It is deleted so that the
    // check below speaks for the second put alone: a date at midnight writes no time, and reading
    // it back without one still gives the same day.
    reg.DeleteValue("LastTime");
    u.UpdateDatePut(day);
    EXPECT_FALSE(reg.ValueExists("LastTime"));
    EXPECT_DOUBLE_EQ(u.UpdateDateGet(), day);
}

TEST(TNetUpdate, MachineWideRootReadsAndWritesNothing)
{
    UpdateWorld world;
    TNetUpdate& u = world.update();
    u.LastURLEntry().Key = "\\Software\\NuMachine";
    u.LastURLEntry().Section = "Update";
    u.LastURLEntry().Save = true;
    u.LastURLEntry().RegRoot = lurLOCALMACHINE;
    u.URLPut("x");
    u.UpdateDatePut(plat::EncodeDateTime(2026, 1, 1, 0, 0, 0, 0));
    plat::TRegistry reg;
    EXPECT_FALSE(reg.KeyExists("\\Software\\NuMachine"));
    // Filled beforehand to show that URLGet empties the text rather than leaving it untouched.
    std::string url = "before";
    u.URLGet(url);
    EXPECT_EQ(url, "");
    // The date itself is not compared; the call is made for FSaveUpdate, which must be false after
    // it.
    u.UpdateDateGet();
    EXPECT_FALSE(u.FSaveUpdate);
}

TEST(TNetUpdate, EnvironmentTexts)
{
    TNetUpdate u(nullptr);
    // The system's own os-release file (the reading itself is tested over files of the test's own).
    const std::string system = NuOSVersionText("/etc/os-release");
    // The text differs between machines, so it is worked out here in the same order:
    // /etc/os-release first, then /usr/lib/os-release if that gives "Unknown".
    EXPECT_EQ(u.GetOSVersion(), system != "Unknown" ? system : NuOSVersionText("/usr/lib/os-release"));
    if (std::filesystem::is_regular_file("/etc/os-release")) {
        EXPECT_NE(u.GetOSVersion(), "Unknown");
    }
    EXPECT_EQ(u.GetIEVersion(), "(not found)");
    EXPECT_FALSE(u.GetIDE().empty());
    EXPECT_EQ(u.GetInstalledIDEs(), "");
}

} // namespace
