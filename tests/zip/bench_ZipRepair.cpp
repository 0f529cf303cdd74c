// Repairing a damaged archive against "zip -FF" in the same run: a corpus archive (about 60 MB
// in 700 files, made by zip) with its directory cut off, and the same with bytes inserted
// between two entries while the directory stays. Each method runs three times (or as many as the
// first argument says), interleaved, into a fresh output file; the best time counts. Ratios are
// engine / zip. By default our repair makes its output durable before it renames it and zip does
// not: ours is timed both ways (FlushBuffers on and off), and zip also with a sync of its output.
// Processor times (ours, and zip's with its shell and "yes") are the best seen too.

#include "MixedCorpus.h"
#include "ZipTestSupport.h"
#include "platform/classes/Component.h"
#include "zip/ZipVault.h"

#include "TestEnv.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using ziptest::Quote;
using ziptest::Shell;
using Vault = std::unique_ptr<TZipVault, plat::ComponentDeleter>;

std::string MakeCorpus(const testenv::TempDir& dir)
{
    const std::string source = dir.file("src");
    int64_t bytes = 0;
    const int files = ziptest::WriteTwoKindTree(source, 60LL << 20, 10.5, bytes);
    const std::string corpus = dir.file("corpus.zip");
    Shell("cd " + Quote(source) + " && zip -q -r -1 " + Quote(corpus) + " .");
    std::printf("corpus: %d files, %lld MB\n", files, static_cast<long long>(bytes >> 20));
    return corpus;
}

std::map<std::string, double> gBest, gBestCpu;

double CpuSeconds(int who)
{
    rusage use {};
    getrusage(who, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec)
        + static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

void Keep(std::map<std::string, double>& best, const std::string& name, double s)
{
    auto it = best.find(name);
    if (it == best.end() || s < it->second)
        best[name] = s;
}

void Time(const std::string& name, const std::string& out, const std::function<void()>& run)
{
    fs::remove(out);
    Shell("sync");
    const int who = name.find("/us") != std::string::npos ? RUSAGE_SELF : RUSAGE_CHILDREN;
    const double cpu0 = CpuSeconds(who);
    const auto t0 = std::chrono::steady_clock::now();
    run();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = CpuSeconds(who) - cpu0;
    Keep(gBest, name, s);
    Keep(gBestCpu, name, cpu);
    std::string count;
    Shell("unzip -Z1 " + Quote(out) + " | wc -l", &count);
    std::printf("%-22s %8.3f s  cpu %6.3f s  %s", name.c_str(), s, cpu, count.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    testenv::TempDir dir;
    const std::string whole = testenv::readFile(MakeCorpus(dir));
    const size_t central = whole.rfind(std::string("PK\x05\x06", 4));
    const size_t dirStart = static_cast<size_t>(static_cast<uint8_t>(whole[central + 16]))
        | static_cast<size_t>(static_cast<uint8_t>(whole[central + 17])) << 8
        | static_cast<size_t>(static_cast<uint8_t>(whole[central + 18])) << 16
        | static_cast<size_t>(static_cast<uint8_t>(whole[central + 19])) << 24;
    const size_t middle = whole.find(std::string("PK\x03\x04", 4), whole.size() / 2);
    const std::map<std::string, std::string> damaged {
        { "directory cut", whole.substr(0, dirStart) },
        { "bytes inserted", whole.substr(0, middle) + std::string(5000, 'G') + whole.substr(middle) },
    };
    const std::string in = dir.file("damaged.zip"), out = dir.file("out.zip");
    const std::string zip
        = "yes | timeout 120 zip -FF " + Quote(in) + " --out " + Quote(out) + " >/dev/null 2>&1";
    for (int round = 0; round < rounds; ++round)
        for (const auto& [what, bytes] : damaged) {
            testenv::writeFile(in, bytes);
            for (const bool flush : { true, false })
                Time(what + (flush ? "/us" : "/us -flush"), out, [&] {
                    Vault zv(new TZipVault(nullptr));
                    zv->SetFileName(in);
                    zv->Options().SetFlushBuffers(flush);
                    zv->RepairArchive(out);
                });
            Time(what + "/zip", out, [&] { Shell(zip); });
            Time(what + "/zip+sync", out, [&] { Shell(zip + " && sync " + Quote(out)); });
        }
    for (const auto& [what, bytes] : damaged) {
        const double us = gBest[what + "/us"], unflushed = gBest[what + "/us -flush"],
                     plain = gBest[what + "/zip"], synced = gBest[what + "/zip+sync"];
        std::printf(
            "%-16s flushed %.3f s / (zip -FF and sync %.3f s): %.2fx; unflushed %.3f s / (zip -FF %.3f s): "
            "%.2fx; flushed / zip -FF: %.2fx\n",
            what.c_str(), us, synced, us / synced, unflushed, plain, unflushed / plain, us / plain);
        std::printf("%-16s processor: us %.3f s, zip -FF (with sh, yes) %.3f s\n", what.c_str(),
            gBestCpu[what + "/us"], gBestCpu[what + "/zip"]);
    }
    return 0;
}
