// Whole-file reads of settings files: what is not a regular file is refused at once, without waiting.
// Atomic writes: the drafts of killed saves are swept, nothing else.
#include "platform/classes/AtomicFile.h"
#include "platform/classes/LeftoverFiles.h"

#include "TestEnv.h"
#include "TimeFactor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace plat;
using namespace std::chrono_literals;

TEST(AtomicFile, WhatIsNoRegularFileIsRefusedWithoutWaiting)
{
    testenv::TempDir dir;
    testenv::writeFile(dir.file("plain"), "{}");
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.file("folder"));
    std::filesystem::create_symlink("loop", dir.file("loop"));
    std::filesystem::create_symlink("plain", dir.file("link"));
    struct Row {
        const char* name;
        std::optional<std::string> content;
        bool missing;
        const char* reason; // part of the error
    } rows[] = {
        { "plain", "{}", false, "" },
        { "link", "{}", false, "" }, // a link to a file reads the file
        { "fifo", std::nullopt, false, "is not a regular file" }, // no writer: an open would wait
        { "folder", std::nullopt, false, "is a folder, not a file" },
        { "loop", std::nullopt, false, "Too many levels of symbolic links" },
        { "absent", std::nullopt, true, "No such file" },
    };
    for (const Row& r : rows) {
        std::string error;
        bool missing = true;
        const auto start = std::chrono::steady_clock::now();
        const auto content = ReadWholeFile(dir.file(r.name), &error, &missing);
        // A hang guard: an open of the fifo would wait for a writer forever.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s * testenv::timeFactor()) << r.name;
        EXPECT_EQ(content, r.content) << r.name;
        EXPECT_EQ(missing, r.missing) << r.name;
        EXPECT_NE(error.find(r.reason), std::string::npos) << r.name << ": " << error;
    }
}

namespace {

// Bytes this process has read through read() and the like so far.
uint64_t bytesRead()
{
    std::ifstream io("/proc/self/io");
    for (std::string word; io >> word;)
        if (word == "rchar:") {
            uint64_t n = 0;
            io >> n;
            return n;
        }
    return 0;
}

} // namespace

TEST(AtomicFile, AFileOverTheCapIsRefusedFromItsSizeWithoutReadingIt)
{
    testenv::TempDir dir;
    const std::string big = dir.file("big");
    testenv::writeFile(big, "{}");
    std::filesystem::resize_file(big, 64u << 20);
    if (bytesRead() == 0)
        GTEST_SKIP() << "/proc/self/io is not readable here";
    const struct {
        size_t cap;
        bool read;
    } rows[] = { { 16u << 20, false }, { 64u << 20, true } };
    for (const auto& row : rows) {
        std::string error;
        const uint64_t before = bytesRead();
        const auto content = ReadWholeFile(big, &error, nullptr, row.cap);
        const uint64_t read = bytesRead() - before;
        EXPECT_EQ(content.has_value(), row.read) << row.cap;
        if (row.read) {
            EXPECT_GE(read, 64u << 20);
        } else {
            EXPECT_LT(read, 64u << 10) << "read before it was refused";
            EXPECT_EQ(error, big + " is larger than " + std::to_string(row.cap) + " bytes");
        }
    }
}

namespace {

// A process that made a draft beside a file, as a save does, and holds its writer lock: alive, a
// save still writing; killed, a save killed before its rename.
class DraftWriter {
public:
    DraftWriter(const std::string& Draft, const std::string& Content)
    {
        int ready[2], hold[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(hold, O_CLOEXEC) != 0)
            return;
        // Nothing is made after the fork: the child only makes system calls.
        const char* name = Draft.c_str();
        const char* data = Content.data();
        const ssize_t size = static_cast<ssize_t>(Content.size());
        FPid = ::fork();
        if (FPid == 0) {
            const int fd = ::open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            const char ok = fd >= 0 && ::write(fd, data, static_cast<size_t>(size)) == size
                    && plat::LockWriterByte(fd, F_WRLCK, false)
                ? 'y'
                : 'n';
            if (::write(ready[1], &ok, 1) == 1) {
                char c;
                while (::read(hold[0], &c, 1) < 0) // until killed, or the test program is gone
                    ;
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        FHold = hold[1];
        char ok = 'n';
        FReady = FPid > 0 && ::read(ready[0], &ok, 1) == 1 && ok == 'y';
        ::close(ready[0]);
    }
    ~DraftWriter()
    {
        Kill();
        ::close(FHold);
    }
    bool Ready() const { return FReady; }
    void Kill()
    {
        if (FPid <= 0)
            return;
        ::kill(FPid, SIGKILL);
        ::waitpid(FPid, nullptr, 0);
        FPid = -1;
    }

private:
    pid_t FPid = -1;
    int FHold = -1;
    bool FReady = false;
};

std::set<std::string> NamesIn(const std::string& Folder)
{
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Folder))
        names.insert(e.path().filename().string());
    return names;
}

} // namespace

// A save killed before its rename leaves its draft beside the file. The next save of that file,
// by its own name or through a link, removes such drafts, and only those: a live save's draft, an
// empty one (its writer may not have locked it yet) and whatever merely looks like one stay.
TEST(AtomicFile, ASaveRemovesTheDraftsOfKilledSavesAndNothingElse)
{
    for (const bool throughALink : { false, true }) {
        SCOPED_TRACE(throughALink ? "saved through a link" : "saved by its name");
        testenv::TempDir dir, links;
        const std::string target = dir.file("layout.ini");
        testenv::writeFile(target, "[old]\n");
        DraftWriter killed(dir.file("layout.ini.tmp-K1lled"), "[killed]\n");
        DraftWriter live(dir.file("layout.ini.tmp-L1ving"), "[live]\n");
        ASSERT_TRUE(killed.Ready() && live.Ready());
        killed.Kill();
        // Left by a save of a program that took no lock yet.
        testenv::writeFile(dir.file("layout.ini.tmp-0ldVer"), "[unlocked]\n");

        testenv::writeFile(dir.file("victim"), "[victim]\n");
        testenv::writeFile(dir.file("kept"), "[kept]\n");
        for (const char* name : { "layout.ini.tmp-abc12", "layout.ini.tmp-abc1234", "layout.ini.tmp-ab_c12",
                 "layout.ini.tmp-", "xlayout.ini.tmp-abc123", "other.ini.tmp-abc123", "layout.ini-tmp-abc123",
                 ".layout.ini.new-abc123", ".zv-new-abc123", "layout.ini.bak" })
            testenv::writeFile(dir.file(name), "[look-alike]\n");
        testenv::writeFile(dir.file("layout.ini.tmp-Empty1"), "");
        std::filesystem::create_symlink("victim", dir.file("layout.ini.tmp-Link01"));
        std::filesystem::create_hard_link(dir.file("kept"), dir.file("layout.ini.tmp-Hard01"));
        std::filesystem::create_directory(dir.file("layout.ini.tmp-Fold01"));
        ASSERT_EQ(mkfifo(dir.file("layout.ini.tmp-Fifo01").c_str(), 0600), 0);
        testenv::writeFile(dir.file("layout.ini.tmp-Other1"), "[another user's]\n");
        const bool othersDraft
            = ::geteuid() == 0 && ::chown(dir.file("layout.ini.tmp-Other1").c_str(), 65534, 65534) == 0;
        if (!othersDraft)
            std::filesystem::remove(dir.file("layout.ini.tmp-Other1"));

        std::set<std::string> stay = NamesIn(dir.path());
        stay.erase("layout.ini.tmp-K1lled");
        stay.erase("layout.ini.tmp-0ldVer");
        std::string saved = target;
        if (throughALink) {
            saved = links.file("alias.ini");
            std::filesystem::create_symlink(target, saved);
            // The link's name makes no drafts: they are made beside the file it names.
            testenv::writeFile(links.file("alias.ini.tmp-abc123"), "[beside the link]\n");
        }
        const std::set<std::string> linksStay = NamesIn(links.path());

        ASSERT_EQ(WriteFileAtomically(saved, "[new]\n"), "");
        EXPECT_EQ(NamesIn(dir.path()), stay);
        EXPECT_EQ(NamesIn(links.path()), linksStay);
        EXPECT_EQ(testenv::readFile(target), "[new]\n");
        EXPECT_EQ(testenv::readFile(dir.file("layout.ini.tmp-L1ving")), "[live]\n");
        EXPECT_EQ(testenv::readFile(dir.file("victim")), "[victim]\n");
        EXPECT_EQ(testenv::readFile(dir.file("kept")), "[kept]\n");
        // Once its writer is gone, the live save's draft goes with the next save.
        live.Kill();
        ASSERT_EQ(WriteFileAtomically(saved, "[newer]\n"), "");
        stay.erase("layout.ini.tmp-L1ving");
        EXPECT_EQ(NamesIn(dir.path()), stay);
    }
}

// Saves of one file running at once sweep while the others write: none takes another's draft, so
// every save succeeds, and none is left behind.
TEST(AtomicFile, SavesAtOnceNeverTakeEachOthersDrafts)
{
    testenv::TempDir dir;
    const std::string target = dir.file("layout.ini");
    constexpr int kWriters = 4, kSaves = 300;
    std::vector<std::string> errors(kWriters);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            const std::string text(4096, static_cast<char>('a' + w));
            for (int i = 0; i < kSaves && errors[w].empty(); ++i)
                errors[w] = WriteFileAtomically(target, text);
        });
    for (std::thread& t : writers)
        t.join();
    for (int w = 0; w < kWriters; ++w)
        EXPECT_EQ(errors[w], "") << "writer " << w;
    EXPECT_EQ(NamesIn(dir.path()), std::set<std::string> { "layout.ini" });
    const std::string text = testenv::readFile(target);
    EXPECT_EQ(text.size(), 4096u);
    EXPECT_EQ(text.find_first_not_of(text[0]), std::string::npos) << "one writer's whole text";
}
