// The tools an install uses: the patch tool (a fake one in the current folder), RunAndWait with its
// exit codes and busy indicator, and URLGetFile's own unpacking of what arrives.

#include "NuInstallSupport.h"

#include "platform/win/Process.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

using namespace nutest;
namespace fs = std::filesystem;

namespace {

// Drives the patch step, the process runner and the unpacking of arrivals against real files in a
// temporary world, judging them by the resulting folder trees, the report ids and the log. The
// patch tests run a whole install through a control file, with a shell script as the tool that
// records its arguments, so a test can tell whether and how it was started. The runner tests call
// the update object directly with small scripts. The unpacking tests hand it a cabinet or a
// compressed file and compare the target folder with what was packed.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t i = 0;
    while (i < text.size()) {
        const size_t j = std::min(text.find('\n', i), text.size());
        lines.push_back(text.substr(i, j - i));
        i = j + 1;
    }
    return lines;
}

// Each test starts with prog.bin holding "base" in the app folder, a patch "+patch" in the source
// folder and the tool in the current folder; Run then installs the patch as one entry.
class Patch : public testing::Test {
protected:
    void SetUp() override
    {
        app = world.home() + "/app";
        current = world.home() + "/current";
        fs::create_directories(app);
        fs::create_directories(current);
        cwd = std::make_unique<ScopedCurrentFolder>(current);
        // Appends the patch to the copy; says so on its output; fails when told to.
        writeScript(current + "/patcher.exe",
            "here=$(dirname \"$0\")\nprintf '%s\\n' \"$@\" > \"$here/args.txt\"\necho \"patcher ran\"\n"
            "[ -f \"$here/fail\" ] && exit 5\n[ \"$1\" = -v ] && shift\ncat \"$1\" >> \"$2\"\n");
        testenv::writeFile(app + "/prog.bin", "base");
        testenv::writeFile(world.source("prog.pat"), "+patch");
        world.update().UpdateUpdate = nuuSilent;
        world.update().ApplyPatch = true;
    }
    // The entry's localversion names the file to patch, and newchecksum is what the patched result
    // must match, so passing a wrong value makes a successful tool run fail.
    int Run(int32_t checksum)
    {
        world.writeControl(ControlWithFiles({ { world.source("prog.pat"), app,
            "localversion=" + app + "/prog.bin\nnewchecksum=" + std::to_string(checksum) } }));
        return InstallAll(world.update());
    }
    std::string LogText() { return testenv::readFile(world.documents() + "/NUPDATE.LOG"); }

    // Members are destroyed in reverse order, so cwd ends before the world whose folder it stands
    // in.
    UpdateWorld world;
    std::string app, current;
    std::unique_ptr<ScopedCurrentFolder> cwd;
    // The expected checksum is the byte sum of "base+patch" minus one: 982 - 1 = 981.
    const int32_t patchedSum = -1 + 'b' + 'a' + 's' + 'e' + '+' + 'p' + 'a' + 't' + 'c' + 'h';
};

TEST_F(Patch, PatchesACopyAndChecksIt)
{
    ASSERT_EQ(Run(patchedSum), 0);
    EXPECT_EQ(testenv::readFile(app + "/prog.bin"), "base+patch");
    const std::vector<std::string> args = Lines(testenv::readFile(current + "/args.txt"));
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(fs::path(args[0]).filename(), "prog.pat");
    EXPECT_EQ(fs::path(args[1]).filename(), "prog.bin");
    // Both arguments are staged copies in the working folder, so the tool never writes to the
    // app's own prog.bin.
    for (const std::string& arg : args)
        EXPECT_TRUE(arg.rfind(world.workDir() + "/NUPD", 0) == 0 && arg.find("-stage-") != std::string::npos)
            << arg;
    EXPECT_EQ(LogText().find("patcher ran"), std::string::npos);
    EXPECT_FALSE(fs::exists(app + "/prog.pat"));
}

TEST_F(Patch, WithLoggingTheOutputGoesToTheLog)
{
    world.update().Logging = true;
    ASSERT_EQ(Run(patchedSum), 0);
    EXPECT_EQ(Lines(testenv::readFile(current + "/args.txt")).front(), "-v");
    EXPECT_NE(LogText().find("patcher ran"), std::string::npos);
}

TEST_F(Patch, AFailedPatchOrAWrongResultLeavesTheLocalFile)
{
    // Here the tool succeeds, but the result sums to 981 while the control file says 982.
    EXPECT_EQ(Run(patchedSum + 1), -1);
    EXPECT_EQ(testenv::readFile(app + "/prog.bin"), "base");
    // With this file present the script exits with 5 before it appends anything, so this run fails
    // by exit code and not by checksum.
    testenv::writeFile(current + "/fail", "");
    EXPECT_EQ(Run(patchedSum), -1);
    EXPECT_EQ(testenv::readFile(app + "/prog.bin"), "base");
    EXPECT_EQ(tree(app).size(), 1u);
}

// A patch tool an earlier run left in the working folder is never started.
TEST_F(Patch, AToolLeftInTheWorkingFolderIsRefused)
{
    // The old scope must end first: a plain assignment would build the new one and only then
    // destroy the old, whose destructor would have the last word on the current folder.
    cwd.reset();
    cwd = std::make_unique<ScopedCurrentFolder>(world.workDir());
    fs::copy_file(current + "/patcher.exe", world.work("patcher.exe"));
    EXPECT_EQ(Run(patchedSum), -1);
    EXPECT_EQ(testenv::readFile(app + "/prog.bin"), "base");
    // The script writes args.txt beside itself as its first act, so its absence shows the tool was
    // not started.
    EXPECT_FALSE(fs::exists(world.work("args.txt")));
    const std::vector<int> ids = world.update().Ids();
    EXPECT_NE(std::find(ids.begin(), ids.end(), 980), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), 946), ids.end());
}

TEST_F(Patch, ExtractPatcherWritesNothing)
{
    fs::remove(current + "/patcher.exe");
    TNetUpdateUtility utility(nullptr);
    world.update().SetUtility(&utility);
    const auto before = tree(world.home());
    world.update().ExtractPatcher();
    EXPECT_EQ(tree(world.home()), before);
    EXPECT_EQ(Run(patchedSum), -1);
    EXPECT_FALSE(fs::exists(current + "/patcher.exe"));
    EXPECT_FALSE(fs::exists(world.work("patcher.exe")));
    EXPECT_EQ(testenv::readFile(app + "/prog.bin"), "base");
    // The utility is local to this test while the update lives on in the fixture, so the pointer
    // is cleared before it dangles.
    world.update().SetUtility(nullptr);
}

// ---- RunAndWait

TEST(RunAndWait, ExitCodesAndLastError)
{
    UpdateWorld world;
    const std::string tool = world.home() + "/tool.sh";
    writeScript(tool, "exit \"$1\"\n");
    EXPECT_TRUE(world.update().RunAndWait("\"" + tool + "\" 0", false, "", "", false));
    // Cleared so that the value read below can only come from the run that exits with 3, expected
    // as 8192 + 3 = 8195.
    plat::SetLastError(0);
    EXPECT_FALSE(world.update().RunAndWait(tool + " 3", false, "", "", false));
    EXPECT_EQ(plat::GetLastError(), 8195u);
    EXPECT_FALSE(world.update().RunAndWait(world.home() + "/missing.exe", false, "", "", false));
    EXPECT_EQ(world.update().reports.back().id, 18);
    EXPECT_EQ(world.update().reports.back().text, "Exec: " + world.home() + "/missing.exe");
}

TEST(RunAndWait, ShowsTheBusyIndicator)
{
    UpdateWorld world;
    ScriptedScreen screen;
    const std::string tool = world.home() + "/tool.sh";
    writeScript(tool, "exit 0\n");
    EXPECT_TRUE(world.update().RunAndWait(tool, true, "Applying the patch", "Update", true));
    EXPECT_EQ(screen.events(), std::vector<std::string>({ "busy:Update|Applying the patch", "busy end" }));
    // The last argument alone decides on the indicator: with false the texts are ignored and the
    // event count stays at two.
    EXPECT_TRUE(world.update().RunAndWait(tool, true, "quiet", "Update", false));
    EXPECT_EQ(screen.events().size(), 2u);
}

// ---- URLGetFile's own unpacking

class ArrivalUnpacking : public testing::Test {
protected:
    // Packs from inside cab.d so the cabinet holds relative names, and writes it beside that
    // folder; without gcab the tests are skipped.
    void SetUp() override
    {
        if (!testenv::haveProgram("gcab"))
            GTEST_SKIP() << "gcab is needed";
        dest = world.home() + "/dest/";
        fs::create_directories(dest);
        const std::string folder = world.source("cab.d");
        fs::create_directories(folder + "/sub");
        testenv::writeFile(folder + "/a.txt", "A");
        testenv::writeFile(folder + "/sub/b.txt", "B");
        ASSERT_EQ(testenv::runCommand(
                      "cd '" + folder + "' && gcab -c -z '" + world.source("pack.cab") + "' a.txt sub/b.txt"),
            0);
    }
    const std::map<std::string, std::string> unpacked { { "a.txt", "A" }, { "sub/b.txt", "B" } };
    UpdateWorld world;
    std::string dest;
};

TEST_F(ArrivalUnpacking, CabinetIntoTheTargetFolder)
{
    ASSERT_TRUE(world.update().URLGetFile(nullptr, world.source("pack.cab"), dest, true));
    // An exact match also shows that pack.cab itself was removed after unpacking;
    // KeepIntermediateFiles below leaves it there.
    EXPECT_EQ(tree(dest), unpacked);
    const auto ids = world.update().Ids();
    ASSERT_NE(std::find(ids.begin(), ids.end(), 965), ids.end());
    for (const auto& r : world.update().reports) {
        if (r.id == 965) {
            EXPECT_EQ(r.text, "Extract CAB file : " + dest + "pack.cab");
        }
    }

    world.update().KeepIntermediateFiles = true;
    ASSERT_TRUE(world.update().URLGetFile(nullptr, world.source("pack.cab"), dest, true));
    EXPECT_TRUE(fs::exists(dest + "pack.cab"));
}

TEST_F(ArrivalUnpacking, SzddBesideItself)
{
    // The explicit length of 20 is needed because the data holds zero bytes, and the literal is
    // split so that "A" is not read as part of the hex escape before it. The "e" replaces the
    // underscore, turning greet.tx_ into greet.txe.
    std::string szdd("SZDD\x88\xF0\x27\x33"
                     "Ae\x05\0\0\0\xFFhello",
        20);
    testenv::writeFile(world.source("greet.tx_"), szdd);
    ASSERT_TRUE(world.update().URLGetFile(nullptr, world.source("greet.tx_"), dest, true));
    EXPECT_EQ(tree(dest), (std::map<std::string, std::string>({ { "greet.txe", "hello" } })));
    world.update().KeepIntermediateFiles = true;
    // Removed so that the two files counted below are the kept greet.tx_ and a freshly unpacked
    // greet.txe.
    fs::remove(dest + "greet.txe");
    ASSERT_TRUE(world.update().URLGetFile(nullptr, world.source("greet.tx_"), dest, true));
    EXPECT_EQ(tree(dest).size(), 2u);
}

TEST_F(ArrivalUnpacking, WhatAHandlerDelivered)
{
    world.update().UpdateType = httpUpdate;
    // The handler stands in for the download: it places the cabinet and sets both flags, and
    // unpacking must still follow. It joins tgt and the name without a separator, so tgt has to
    // end in a slash as dest does.
    world.update().OnBeforeUrlToFile
        = [&](void*, const std::string&, const std::string& tgt, bool&, bool& handled, bool& success) {
              fs::copy_file(world.source("pack.cab"), tgt + "pack.cab");
              handled = success = true;
          };
    ASSERT_TRUE(world.update().URLGetFile(nullptr, "http://127.0.0.1:9/pack.cab", dest, true));
    EXPECT_EQ(tree(dest), unpacked);
    const auto ids = world.update().Ids();
    EXPECT_NE(std::find(ids.begin(), ids.end(), 965), ids.end());
}

TEST_F(ArrivalUnpacking, AHostileCabinetReportsNothingAndWritesNothing)
{
    std::string cab = testenv::readFile(world.source("pack.cab"));
    // The new name is also five characters long, so the offsets inside the cabinet still hold;
    // unpacked into dest it would land one level up, as ab in the home folder.
    cab.replace(cab.find("a.txt"), 5, "..\\ab");
    testenv::writeFile(world.source("bad.cab"), cab);
    // True here does not mean unpacked: the cabinet arrived and stays in dest as it was, with no
    // 947 report.
    EXPECT_TRUE(world.update().URLGetFile(nullptr, world.source("bad.cab"), dest, true));
    EXPECT_EQ(tree(dest), (std::map<std::string, std::string>({ { "bad.cab", cab } })));
    EXPECT_FALSE(fs::exists(world.home() + "/ab"));
    const auto ids = world.update().Ids();
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 947), ids.end());
}

} // namespace
