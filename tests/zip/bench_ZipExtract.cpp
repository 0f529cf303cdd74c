// Extract-all and test of generated corpora against unzip, 7z (one thread) and bsdtar in the same
// run, and open+list of a large directory. Corpora: about 25,000 small files; 25,000 files of a
// few dozen bytes; about 220 MB in 3,000 files of mixed compressibility; 70,000 entries to list.
// All archived by Info-ZIP.
// Methods run in several interleaved rounds; the best and the median time count; ratios are
// engine / peer. The load average before and after is printed: the machine may be shared.
//
//   bench_zip_extract [--rounds=N] [--corpora=small,large,list] [benchmark flags]
//   (--benchmark_filter=test runs the test methods alone)
//   bench_zip_extract --make small|tiny|large|list FOLDER   writes that corpus, prints the archive
//   bench_zip_extract --extract ARCHIVE FOLDER         one engine extraction (for strace -c -f)
//   bench_zip_extract --test ARCHIVE                   one engine test
//   bench_zip_extract --list ARCHIVE                   one engine open+list, timed

#include "ZipTestSupport.h"
#include "platform/classes/Component.h"
#include "zip/ZipVault.h"

#include "TestEnv.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ziptest::Quote;
using ziptest::Shell;

using TVault = std::unique_ptr<TZipVault, plat::ComponentDeleter>;

// The caller owns the open vault. The engine functions below let it go out of scope instead of
// closing it, so its destruction falls within their measured time.
TVault OpenVault(const std::string& archive)
{
    TVault zv(new TZipVault(nullptr));
    zv->SetFileName(archive);
    zv->OpenArchive(0);
    return zv;
}

// Aborts when an entry failed, because the time of an incomplete extraction must not enter the
// comparison.
void EngineExtractTo(const std::string& archive, const std::string& out)
{
    TVault zv = OpenVault(archive);
    zv->SetBaseDir(out);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    if (zv->FailedEntryCount() != 0)
        std::abort();
}

void EngineTestOf(const std::string& archive)
{
    TVault zv = OpenVault(archive);
    zv->TestFiles("*.*", kAllAttributes, "");
    if (zv->FailedEntryCount() != 0)
        std::abort();
}

// Counts the entries found with a name. Callers use the number to see that the walk really
// happened: the list method aborts on 0.
int EngineList(const std::string& archive)
{
    TVault zv = OpenVault(archive);
    int n = 0;
    TZVArchiveItem f;
    // FindFirst fills f with the first match and FindNext moves the same item on, until one of
    // them answers false.
    for (bool found = zv->FindFirst("*.*", f, kAllAttributes, ""); found; found = zv->FindNext(f))
        n += f.FileName.empty() ? 0 : 1;
    return n;
}

// Text draws an index with rng() % 8, so the count of words here and that divisor have to change
// together.
const std::string kWords[]
    = { "clock ", "display ", "matrix ", "firmware ", "bootloader ", "brightness ", "alarm ", "\n" };

// Adds whole words until there are at least n bytes, then cuts to exactly n: for n = 10, "clock "
// and "display " make 14 bytes and leave "clock disp". For n = 0 the result is empty.
std::string Text(std::mt19937_64& rng, size_t n)
{
    std::string data;
    data.reserve(n);
    while (data.size() < n)
        data += kWords[rng() % 8];
    data.resize(n);
    return data;
}

// Small text files, a hundred to a folder, two levels deep.
int64_t MakeSmall(const std::string& src)
{
    // The fixed seed repeats the same corpus in each run with the same standard library, so that
    // results can be compared between runs.
    std::mt19937_64 rng(7);
    std::lognormal_distribution<double> size(7.5, 1.0); // median about 1.8 KB
    int64_t bytes = 0;
    for (int i = 0; i < 25000; ++i) {
        // For i = 2600 the folder is s1/d1, since 2600 / 2500 is 1 and 26 % 25 is 1.
        const std::string folder
            = src + "/s" + std::to_string(i / 2500) + "/d" + std::to_string(i / 100 % 25);
        // i / 100 changes only at multiples of 100, so the folder is made once, with its first
        // file.
        if (i % 100 == 0)
            fs::create_directories(folder);
        // The cap of 200,000 bytes cuts off the long tail of the distribution, so that a few files
        // cannot outweigh the many small ones.
        const std::string data = Text(rng, static_cast<size_t>(std::min(size(rng), 2e5)));
        testenv::writeFile(folder + "/f" + std::to_string(i) + ".txt", data);
        bytes += static_cast<int64_t>(data.size());
    }
    return bytes;
}

// About 220 MB of text, incompressible and repeated blocks with noise.
int64_t MakeLarge(const std::string& src)
{
    std::mt19937_64 rng(42);
    // The median is e^10, about 22 KB. The long tail is cut at 4,000,000 bytes below.
    std::lognormal_distribution<double> size(10.0, 1.6);
    int64_t bytes = 0;
    // The total decides when to stop, not a count of files. The size is checked before each file,
    // so the last one may carry the sum past 220 MB by less than 4,000,000 bytes.
    for (int files = 0; bytes < 220LL << 20; ++files) {
        const std::string folder = src + "/d" + std::to_string(files / 100);
        fs::create_directories(folder);
        const size_t n = static_cast<size_t>(std::min(size(rng), 4e6));
        std::string data(n, '\0');
        // The three kinds take turns, so each is about a third of the files, though not exactly a
        // third of the bytes.
        switch (files % 3) {
        case 0:
            data = Text(rng, n);
            break;
        case 1:
            // One fresh draw per byte leaves deflate nothing to find: this kind measures how fast
            // stored or barely packed data passes through.
            for (auto& ch : data)
                ch = static_cast<char>(rng());
            break;
        default:
            // The cast keeps the low byte, so 300 becomes 44 and the ramp repeats every 256 bytes.
            // About one byte in 16 is mixed with a random one, which breaks the long matches.
            for (size_t i = 0; i < n; ++i)
                data[i] = static_cast<char>((i % 512) ^ ((rng() % 16) == 0 ? rng() : 0));
            break;
        }
        testenv::writeFile(folder + "/f" + std::to_string(files) + ".dat", data);
        bytes += static_cast<int64_t>(n);
    }
    return bytes;
}

// 25,000 entries of a few dozen bytes, a hundred to a folder: the time per entry, not per byte.
int64_t MakeTiny(const std::string& src)
{
    int64_t bytes = 0;
    for (int i = 0; i < 25000; ++i) {
        const std::string folder
            = src + "/t" + std::to_string(i / 2500) + "/d" + std::to_string(i / 100 % 25);
        if (i % 100 == 0)
            fs::create_directories(folder);
        // The texts differ only in their number, so there is hardly any data to unpack and the
        // cost of opening, creating and closing each file stands out.
        const std::string data = "entry " + std::to_string(i) + " of the clock's settings, brightness 7\n";
        testenv::writeFile(folder + "/f" + std::to_string(i) + ".txt", data);
        bytes += static_cast<int64_t>(data.size());
    }
    return bytes;
}

// 70,000 short entries in 700 folders.
int64_t MakeList(const std::string& src)
{
    for (int i = 0; i < 70000; ++i) {
        // Ten outer folders with 70 inner ones each: i = 7100 goes to p1/q1.
        const std::string folder
            = src + "/p" + std::to_string(i / 7000) + "/q" + std::to_string(i / 100 % 70);
        if (i % 100 == 0)
            fs::create_directories(folder);
        testenv::writeFile(folder + "/entry" + std::to_string(i) + ".txt", std::to_string(i));
    }
    // The size of this corpus is not counted, so the message of MakeCorpus shows 0 MB of files for
    // it.
    return 0;
}

// Writes the files, packs them with zip and answers the archive's path. Any kind other than small,
// tiny or large makes the list corpus.
std::string MakeCorpus(const std::string& kind, const std::string& folder)
{
    const std::string src = folder + "/src-" + kind;
    const int64_t bytes = kind == "small" ? MakeSmall(src)
        : kind == "tiny"                  ? MakeTiny(src)
        : kind == "large"                 ? MakeLarge(src)
                                          : MakeList(src);
    const std::string archive = folder + "/" + kind + ".zip";
    // zip would add to an archive left by an earlier --make in the same folder.
    fs::remove(archive);
    Shell("cd " + Quote(src) + " && zip -q -r " + Quote(archive) + " .");
    // The methods only read the archive, so the unpacked files need not take up disk space during
    // the runs.
    fs::remove_all(src);
    // file_size throws when the archive does not exist, so a zip command that produced nothing
    // stops the program here and not in the middle of the rounds.
    std::fprintf(stderr, "corpus %s: %lld MB of files, archive %lld MB\n", kind.c_str(),
        static_cast<long long>(bytes >> 20), static_cast<long long>(fs::file_size(archive) >> 20));
    return archive;
}

struct Corpus {
    std::string archive;
    std::string out;
};

// Created on first use, so the one-shot modes of main, which write to the folders they are given,
// make no temporary folder.
testenv::TempDir& Scratch()
{
    static testenv::TempDir dir;
    return dir;
}

// Builds a corpus the first time a method asks for its kind, so a kind that the benchmark filter
// leaves out costs nothing. The references stay valid when later kinds are added, because a
// std::map does not move its elements.
Corpus& TheCorpus(const std::string& kind)
{
    static std::map<std::string, Corpus> made;
    auto it = made.find(kind);
    if (it == made.end())
        it = made.emplace(kind, Corpus { MakeCorpus(kind, Scratch().path()), Scratch().file("out-" + kind) })
                 .first;
    return it->second;
}

std::map<std::string, std::vector<double>> gTimes; // seconds of each round, by "corpus/method"

// Answers 0 for a method that never ran; Summary takes that as a sign to leave the line out.
double Best(const std::string& key)
{
    const auto it = gTimes.find(key);
    return it == gTimes.end() ? 0 : *std::min_element(it->second.begin(), it->second.end());
}

double Median(const std::string& key)
{
    const auto it = gTimes.find(key);
    if (it == gTimes.end())
        return 0;
    // Sorts a copy, so that gTimes keeps the order of the rounds.
    std::vector<double> s = it->second;
    std::sort(s.begin(), s.end());
    // With an even number of rounds the two middle times are averaged: 1, 2, 4 and 9 give 3.
    return s.size() % 2 ? s[s.size() / 2] : (s[s.size() / 2 - 1] + s[s.size() / 2]) / 2;
}

// Reads the first three fields of Linux's /proc/loadavg, the averages over 1, 5 and 15 minutes.
// Where the file does not exist they stay empty.
std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

using TRun = std::function<void(const Corpus&)>;

// Looks up the corpus before the loop, so building it is not timed. Each pass adds one time to
// gTimes under "kind/method", the key that Summary reads.
void Timed(benchmark::State& state, const std::string& kind, const std::string& method, const TRun& run)
{
    const Corpus& c = TheCorpus(kind);
    for (auto _ : state) {
        state.PauseTiming();
        // An empty folder for each run makes every extraction create its files instead of
        // overwriting those of the method before.
        fs::remove_all(c.out);
        fs::create_directories(c.out);
        // Gets the deletions and the previous method's output onto the disk before the clock
        // starts.
        Shell("sync");
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        run(c);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Takes effect through UseManualTime in main, so the report shows the same seconds as
        // gTimes.
        state.SetIterationTime(s);
        gTimes[kind + "/" + method].push_back(s);
    }
}

// Name is half of the key in gTimes and part of the benchmark's name, so Summary and a
// --benchmark_filter both depend on its wording.
struct TMethod {
    const char* Name;
    TRun Run;
};

// Quiet peers: their output is not part of the work measured.
std::string Peer(const std::string& command)
{
    return command + " > /dev/null";
}

// The order here is the order within a round. Extract and test methods share the table because
// they use the same corpora.
const std::vector<TMethod>& ExtractMethods()
{
    static const std::vector<TMethod> m {
        { "engine extract", [](const Corpus& c) { EngineExtractTo(c.archive, c.out); } },
        { "unzip extract",
            [](const Corpus& c) { Shell(Peer("unzip -q -o " + Quote(c.archive) + " -d " + Quote(c.out))); } },
        { "7z extract",
            [](const Corpus& c) {
                // 7z wants the folder joined to -o without a space, and -y answers its questions,
                // so that it cannot stop and wait for input.
                Shell(Peer("7z x -mmt1 -y -bd -o" + Quote(c.out) + " " + Quote(c.archive)));
            } },
        { "bsdtar extract",
            [](const Corpus& c) { Shell(Peer("bsdtar -xf " + Quote(c.archive) + " -C " + Quote(c.out))); } },
        { "engine test", [](const Corpus& c) { EngineTestOf(c.archive); } },
        { "unzip test", [](const Corpus& c) { Shell(Peer("unzip -tq " + Quote(c.archive))); } },
        { "7z test", [](const Corpus& c) { Shell(Peer("7z t -mmt1 -bd " + Quote(c.archive))); } },
    };
    return m;
}

const std::vector<TMethod>& ListMethods()
{
    static const std::vector<TMethod> m {
        { "engine list",
            [](const Corpus& c) {
                // An empty listing would be very fast, so it ends the program rather than count as
                // a time.
                if (EngineList(c.archive) == 0)
                    std::abort();
            } },
        { "unzip list", [](const Corpus& c) { Shell(Peer("unzip -l " + Quote(c.archive))); } },
        { "7z list", [](const Corpus& c) { Shell(Peer("7z l -bd " + Quote(c.archive))); } },
        { "bsdtar list", [](const Corpus& c) { Shell(Peer("bsdtar -tf " + Quote(c.archive))); } },
    };
    return m;
}

// Prints one block of best and one of median times, with the corpora in the order given. Nothing
// is measured here; the figures come from gTimes.
void Summary(const std::vector<std::string>& corpora)
{
    for (const char* which : { "best", "median" }) {
        const bool best = std::strcmp(which, "best") == 0;
        std::printf("\n%s times (seconds) and ratios engine / peer:\n", which);
        for (const std::string& kind : corpora) {
            auto time = [&](const std::string& method) {
                return best ? Best(kind + "/" + method) : Median(kind + "/" + method);
            };
            // The list corpus is never extracted or tested, so it gets its own line and skips the
            // two below.
            if (kind == "list") {
                std::printf("%-6s open+list engine %.3f  unzip -l %.3f  7z l %.3f  bsdtar -tf %.3f\n",
                    kind.c_str(), time("engine list"), time("unzip list"), time("7z list"),
                    time("bsdtar list"));
                continue;
            }
            // Either is 0 when its method did not run: with --benchmark_filter=test the extract
            // line is left out and the test line remains.
            const double e = time("engine extract"), t = time("engine test");
            if (e > 0)
                std::printf("%-6s extract engine %.3f  unzip %.3f  7z %.3f  bsdtar %.3f   engine/unzip %.2f  "
                            "engine/7z %.2f  engine/bsdtar %.2f\n",
                    kind.c_str(), e, time("unzip extract"), time("7z extract"), time("bsdtar extract"),
                    e / time("unzip extract"), e / time("7z extract"), e / time("bsdtar extract"));
            if (t > 0)
                std::printf(
                    "%-6s test    engine %.3f  unzip %.3f  7z %.3f   engine/unzip %.2f  engine/7z %.2f\n",
                    kind.c_str(), t, time("unzip test"), time("7z test"), t / time("unzip test"),
                    t / time("7z test"));
        }
    }
}

// Cuts at commas and drops empty pieces: "small,,list" gives small and list, and an empty text
// gives no corpora at all.
std::vector<std::string> Split(const std::string& list)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i <= list.size()) {
        // find answers npos after the last comma; min turns that into the end of the text, so the
        // last piece is taken like the others.
        const size_t j = std::min(list.find(',', i), list.size());
        if (j > i)
            out.push_back(list.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

} // namespace

// A one-shot mode applies only with its exact number of arguments and returns before the benchmark
// library starts, so a trace of --extract shows the engine's work without the harness. Otherwise
// the arguments are split between this program and the library.
int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--make") == 0) {
        std::printf("%s\n", MakeCorpus(argv[2], argv[3]).c_str());
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--extract") == 0) {
        EngineExtractTo(argv[2], argv[3]);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--test") == 0) {
        EngineTestOf(argv[2]);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--list") == 0) {
        // The clock covers opening the archive, walking the entries and releasing the vault.
        const auto t0 = std::chrono::steady_clock::now();
        const int n = EngineList(argv[2]);
        std::printf("%d entries listed in %.3f s\n", n,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        return 0;
    }
    int rounds = 3;
    std::vector<std::string> corpora { "small", "tiny", "large", "list" };
    std::vector<char*> rest;
    // Starts at 0 so that the program's name comes first in rest, where Initialize expects it. The
    // options of this program are kept out, since the library does not know them.
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
        else if (std::strncmp(argv[i], "--corpora=", 10) == 0)
            corpora = Split(argv[i] + 10);
        else
            rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    // Interleaved rounds, so that a slower phase of the machine does not fall on one method alone.
    for (int round = 0; round < rounds; ++round)
        for (const std::string& kind : corpora)
            for (const TMethod& m : kind == "list" ? ListMethods() : ExtractMethods()) {
                // Copies for the lambda, which runs only later, in RunSpecifiedBenchmarks, when
                // the loop variables are gone.
                const std::string method = m.Name;
                const TRun run = m.Run;
                // The round in the name, as in "small/engine test/round0", tells the repeats
                // apart. One iteration each means that a method ends with as many times in gTimes
                // as there are rounds.
                benchmark::RegisterBenchmark((kind + "/" + method + "/round" + std::to_string(round)).c_str(),
                    [kind, method, run](benchmark::State& s) { Timed(s, kind, method, run); })
                    ->Iterations(1)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
            }
    // Taken before any corpus is built, because that happens inside the runs; the second reading
    // also reflects the load of this program itself.
    const std::string loadBefore = LoadAverage();
    benchmark::RunSpecifiedBenchmarks();
    std::printf(
        "\n%d rounds; load average before %s, after %s\n", rounds, loadBefore.c_str(), LoadAverage().c_str());
    Summary(corpora);
    benchmark::Shutdown();
    return 0;
}
