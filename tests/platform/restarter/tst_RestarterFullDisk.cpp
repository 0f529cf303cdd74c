// The restarter on a full disk: the program's folder is a small file system the test mounts in a mount
// namespace of its own (see tests/zip/support/in_mount_namespace.sh), the working folder lies on
// another one, so every new file is copied. A copy that does not fit rolls everything back, and the
// note the old program finds says that the disk is full.

#include "RestarterSupport.h"

#include "TimeFactor.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/mount.h>

using namespace restartertest;
namespace fs = std::filesystem;

namespace {

std::string ReadOr(const std::string& path, const std::string& missing)
{
    return fs::exists(path) ? testenv::readFile(path) : missing;
}

TEST(RestarterFullDisk, ACopyThatDoesNotFitRollsBackAndTheNoteSaysTheDiskIsFull)
{
    const char* own = std::getenv("TESSALY_OWN_MOUNT_NAMESPACE");
    if (!own || std::string(own) != "1")
        GTEST_SKIP() << "not in a mount namespace of its own";
    RestarterWorld w;
    if (::mount("tmpfs", w.appDir().c_str(), "tmpfs", 0, "size=262144") != 0)
        GTEST_SKIP() << "no private mount namespace to make a small disk in";
    struct Unmount {
        std::string Path;
        ~Unmount() { ::umount2(Path.c_str(), MNT_DETACH); }
    } unmount { w.appDir() };

    struct Case {
        const char* name;
        size_t bigSize; // the new data file's size
        const char* failing; // the component the note names
    };
    // The first copy fits and the second does not; or the first alone is larger than the disk.
    const Case cases[] = {
        { "the second copy fills the disk", 200000, "zz.dat" },
        { "the first copy is larger than the disk", 1 << 20, "big.dat" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(w.appDir()))
            fs::remove_all(e.path());
        fs::remove(w.documents("NUPDATE.INI"));
        RestarterWorld::program(w.app("prog"), "old");
        RestarterWorld::put(w.app("big.dat"), "old big", 0644);
        RestarterWorld::put(w.app("zz.dat"), "old zz", 0644);
        RestarterWorld::program(w.work("prog"), "new");
        RestarterWorld::put(w.work("big.dat"), std::string(c.bigSize, 'b'), 0644);
        RestarterWorld::put(w.work("zz.dat"), std::string(100000, 'z'), 0644);
        const std::string oldProgram = testenv::readFile(w.app("prog"));

        const pid_t restarter
            = Spawn(w.command(EndedProcess(), "X", w.app("prog"), " ", { "big.dat", "zz.dat", "prog" }));
        ASSERT_EQ(WaitExit(restarter, 10 * testenv::timeFactor()), 1);
        EXPECT_EQ(testenv::readFile(w.app("prog")), oldProgram);
        EXPECT_EQ(testenv::readFile(w.app("big.dat")), "old big");
        EXPECT_EQ(testenv::readFile(w.app("zz.dat")), "old zz");
        const std::string failing = c.failing;
        EXPECT_EQ(ReadOr(w.documents("NUPDATE.INI"), ""),
            "\r\n[RESULT]\r\nROLLEDBACK=Cannot copy " + w.work(failing) + " beside " + w.app(failing)
                + ": No space left on device\r\n");
        EXPECT_TRUE(testenv::waitUntil([&] { return ReadOr(w.app("ran.txt"), "").size() > 4; }));
        EXPECT_EQ(ReadOr(w.app("ran.txt"), ""), "old|" + w.appDir() + "|");
        for (const auto& e : fs::directory_iterator(w.appDir()))
            EXPECT_NE(e.path().filename().string().rfind(".nusetup-", 0), 0u) << e.path();
    }
}

} // namespace
