// Editing archives against zip and 7z in the same run: deleting the first entry of a corpus
// archive (about 100 MB in 1,500 files, made by zip), freshening it after one file changed, and
// deleting half of 70,000 small entries by a mask. Each method runs three times, interleaved, on
// a fresh copy of the archive (the copy is not timed); the best time counts. Ratios are
// engine / peer. By default the engine flushes the new archive to the disk before it takes the
// old one's place, which zip does not: the engine is measured both ways, against zip and against
// zip followed by a sync of the archive. The first argument, when given, is the number of rounds.

#include "MixedCorpus.h"
#include "ZipTestSupport.h"
#include "platform/classes/Component.h"
#include "zip/ZipVault.h"

#include "TestEnv.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <utime.h>

namespace {

namespace fs = std::filesystem;
using ziptest::Quote;
using ziptest::Shell;
using Vault = std::unique_ptr<TZipVault, plat::ComponentDeleter>;

// The paths all lie under dir, apart from firstName and changed, which are names relative to the
// corpus root. work is the one archive that gets edited; corpus and many stay as they were made.
struct Setup {
    testenv::TempDir dir;
    std::string source, corpus, many, work;
    std::string firstName, changed;
};

void MakeCorpus(Setup& s)
{
    s.source = s.dir.file("src");
    int64_t bytes = 0;
    const int files = ziptest::WriteTwoKindTree(s.source, 100LL << 20, 10.0, bytes);
    s.corpus = s.dir.file("corpus.zip");
    Shell("cd " + Quote(s.source) + " && zip -q -r -1 " + Quote(s.corpus) + " .");
    std::string first;
    // unzip -Z1 prints the names one per line in archive order, and grep drops the folder entries,
    // which end in a slash. Deleting the first file leaves nearly the whole archive behind the
    // gap, so much data has to move.
    Shell("unzip -Z1 " + Quote(s.corpus) + " | grep -v '/$' | head -1", &first);
    s.firstName = first.substr(0, first.find('\n'));
    // This has to name a file that the tree holds, because zip -f only refreshes entries already
    // in the archive.
    s.changed = "d7/f750.dat";
    std::printf("corpus: %d files, %lld MB; first entry %s\n", files, static_cast<long long>(bytes >> 20),
        s.firstName.c_str());

    s.many = s.dir.file("many.zip");
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(s.many);
    zv->OpenArchive();
    zv->BeginUpdate();
    for (int i = 0; i < 35000; ++i)
        for (const char* folder : { "keep/", "drop/" })
            zv->AddFromString(
                folder + std::to_string(i) + ".txt", "entry " + std::to_string(i), 0x20, 1600000000);
    zv->EndUpdate();
    zv->CloseArchive();
    s.work = s.dir.file("work.zip");
}

std::map<std::string, double> gBest;

// Copies from over work, lets before prepare the files, syncs, and then times run alone. The
// fastest time per name stays in gBest; main looks it up by the same name.
void Time(const std::string& name, const std::string& from, const std::string& work,
    const std::function<void()>& before, const std::function<void()>& run)
{
    // Undoes the edit of the method before, so that each one finds the full archive again.
    fs::copy_file(from, work, fs::copy_options::overwrite_existing);
    before();
    // Comes after both the copy and before, so that neither the fresh archive nor a touched file
    // is still waiting to be written when the clock starts.
    Shell("sync");
    const auto t0 = std::chrono::steady_clock::now();
    run();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    auto it = gBest.find(name);
    if (it == gBest.end() || s < it->second)
        gBest[name] = s;
    // A check by eye, outside the timed part: after deleting half of the 70,000 entries each
    // method should show 35,000. The text from wc ends in a newline, which is why the format below
    // has none.
    std::string count;
    Shell("unzip -Z1 " + Quote(work) + " | wc -l", &count);
    std::printf("%-22s %8.3f s  %s", name.c_str(), s, count.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is not a number, and max raises that to one round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    Setup s;
    MakeCorpus(s);
    const std::string work = s.work;
    // engine captures this by reference and reads it at each run, so unflushed can switch it
    // around a single call.
    bool flush = true;
    // Opening and closing belong to the timed work, because a peer process also reads the
    // directory and finishes the archive within its time.
    auto engine = [&](const std::function<void(TZipVault&)>& edit) {
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(work);
        zv->OpenArchive();
        zv->Options().SetFlushBuffers(flush);
        edit(*zv);
        zv->CloseArchive();
    };
    auto none = [] {};
    const std::string changedPath = s.source + "/" + s.changed;
    auto touch = [&] {
        testenv::writeFile(changedPath, "changed " + std::to_string(std::rand()));
        // An hour ahead keeps the file newer than its archived entry, even with the two-second
        // steps of DOS times. Each round starts from a copy with the old entry, so the same file
        // can be freshened again.
        const time_t later = time(nullptr) + 3600;
        const struct utimbuf t {
            later, later
        };
        ::utime(changedPath.c_str(), &t);
    };
    auto deleteFirst
        = [&] { engine([&](TZipVault& zv) { zv.DeleteFiles(s.firstName, kAllAttributes, ""); }); };
    auto freshen = [&] {
        engine([&](TZipVault& zv) {
            zv.SetBaseDir(s.source);
            zv.Options().SetRecurse(true);
            zv.Options().SetOverwriteMode(TZVOverwriteMode::omIfNewer);
            zv.SetCompressionMode(1);
            zv.UpdateFiles("*.*", kAllAttributes, "");
        });
    };
    // Wraps an edit so that it runs with flushing off and puts the flag back to true for the next
    // method. The wrapper holds its own copy of run but refers to the shared flag.
    auto unflushed = [&](const std::function<void()>& run) {
        return [&flush, run] {
            flush = false;
            run();
            flush = true;
        };
    };
    // All methods run once per round rather than three times in a row, so a slow phase of the
    // machine is spread over them.
    for (int round = 0; round < rounds; ++round) {
        Time("delete first/us", s.corpus, work, none, deleteFirst);
        Time("delete first/us -flush", s.corpus, work, none, unflushed(deleteFirst));
        Time("delete first/zip", s.corpus, work, none,
            [&] { Shell("zip -q -d " + Quote(work) + " " + Quote(s.firstName)); });
        // The sync is given the archive's path and so waits for that file alone, which makes this
        // the fair peer of the flushing engine.
        Time("delete first/zip+sync", s.corpus, work, none, [&] {
            Shell("zip -q -d " + Quote(work) + " " + Quote(s.firstName) + " && sync " + Quote(work));
        });
        Time("delete first/7z", s.corpus, work, none,
            [&] { Shell("7z d -bd " + Quote(work) + " " + Quote(s.firstName) + " > /dev/null"); });
        Time("freshen/us", s.corpus, work, touch, freshen);
        Time("freshen/us -flush", s.corpus, work, touch, unflushed(freshen));
        Time("freshen/zip", s.corpus, work, touch,
            [&] { Shell("cd " + Quote(s.source) + " && zip -q -f -1 " + Quote(work)); });
        Time("freshen/zip+sync", s.corpus, work, touch, [&] {
            Shell("cd " + Quote(s.source) + " && zip -q -f -1 " + Quote(work) + " && sync " + Quote(work));
        });
        auto deleteHalf
            = [&] { engine([&](TZipVault& zv) { zv.DeleteFiles("drop/*", kAllAttributes, ""); }); };
        Time("delete half/us", s.many, work, none, deleteHalf);
        Time("delete half/us -flush", s.many, work, none, unflushed(deleteHalf));
        // The single quotes keep the shell from expanding the mask, so zip matches it against the
        // entry names.
        Time("delete half/zip", s.many, work, none, [&] { Shell("zip -q -d " + Quote(work) + " 'drop/*'"); });
    }
    std::printf(
        "\nbest of %d, ratios engine / peer (flushed: the default; unflushed: FlushBuffers off):\n", rounds);
    // Both names must be spelled as in the calls of Time above; operator[] would insert 0 for a
    // misspelt one and the ratio would mean nothing. With 0.3 s against 0.6 s it gives 0.50.
    auto ratio = [](const char* us, const char* peer) { return gBest[us] / gBest[peer]; };
    std::printf("delete first entry: unflushed/zip %.2f, flushed/(zip+sync) %.2f, flushed/zip %.2f, "
                "flushed/7z %.2f\n",
        ratio("delete first/us -flush", "delete first/zip"),
        ratio("delete first/us", "delete first/zip+sync"), ratio("delete first/us", "delete first/zip"),
        ratio("delete first/us", "delete first/7z"));
    std::printf("freshen one changed file: unflushed/zip %.2f, flushed/(zip+sync) %.2f, flushed/zip %.2f\n",
        ratio("freshen/us -flush", "freshen/zip"), ratio("freshen/us", "freshen/zip+sync"),
        ratio("freshen/us", "freshen/zip"));
    std::printf("delete half of 70,000: unflushed/zip %.2f, flushed/zip %.2f\n",
        ratio("delete half/us -flush", "delete half/zip"), ratio("delete half/us", "delete half/zip"));
    return 0;
}
