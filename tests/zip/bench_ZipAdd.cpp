// Adding a generated corpus (about 220 MB in 3,000 files of mixed compressibility) to a new
// archive at modes 1 and 6, against zip -1 / zip -6 and single-threaded 7z at its fastest level,
// in the same run. Each method runs three times, interleaved; the best time counts. Ratios are
// engine / peer, for time and for archive size.

#include "BenchRounds.h"
#include "MixedCorpus.h"
#include "ZipTestSupport.h"
#include "platform/classes/Component.h"
#include "zip/ZipVault.h"

#include "TestEnv.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;
using ziptest::Quote;
using ziptest::Shell;

using Corpus = ziptest::MixedCorpus;

Corpus& TheCorpus()
{
    return ziptest::TheMixedCorpus();
}

// Keyed by the label given to Timed, such as "engine -1". main builds the same labels for its
// ratios, and operator[] answers 0 for an unknown key instead of failing, so a label has to change
// in both places.
std::map<std::string, double> gBest; // seconds
std::map<std::string, int64_t> gSize; // archive bytes

// Each pass deletes the archive and syncs, then times run alone. The seconds go both to the
// benchmark state and to gBest, which keeps the smallest value per name for the summary in main.
template <typename F> void Timed(benchmark::State& state, const std::string& name, F&& run)
{
    Corpus& c = TheCorpus();
    const std::string arc = c.dir.file("out.zip");
    for (auto _ : state) {
        state.PauseTiming();
        // zip and 7z update an archive that already exists, so a leftover from the method before
        // would turn creating into updating.
        fs::remove(arc);
        // Writes out what the previous method left in the page cache, so that its writeback does
        // not slow the next one.
        Shell("sync");
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        run(c, arc);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        auto it = gBest.find(name);
        if (it == gBest.end() || s < it->second)
            gBest[name] = s;
        // Overwritten in each round: the size printed is that of the latest run, while the time is
        // that of the fastest.
        gSize[name] = static_cast<int64_t>(fs::file_size(arc));
    }
    // Counts the uncompressed input, so the throughput shown compares methods whose archives
    // differ in size.
    state.SetBytesProcessed(state.iterations() * c.bytes);
}

// The vault is made, opened and closed inside the timed call, as the start and end of the process
// count for the peers.
void Engine(benchmark::State& state, int mode)
{
    Timed(state, "engine -" + std::to_string(mode), [mode](Corpus& c, const std::string& arc) {
        std::unique_ptr<TZipVault, plat::ComponentDeleter> zv(new TZipVault(nullptr));
        zv->SetFileName(arc);
        zv->SetCompressionMode(static_cast<uint8_t>(mode));
        zv->OpenArchive();
        zv->SetBaseDir(c.source);
        zv->AddFiles("*", kAllAttributes, "");
        zv->CloseArchive();
    });
}

void Zip(benchmark::State& state, int mode)
{
    Timed(state, "zip -" + std::to_string(mode), [mode](Corpus& c, const std::string& arc) {
        // Changing into the source folder first makes zip store names relative to it, as
        // SetBaseDir does for the engine.
        Shell("cd " + Quote(c.source) + " && zip -q -r -" + std::to_string(mode) + " " + Quote(arc) + " .");
    });
}

void SevenZip(benchmark::State& state)
{
    Timed(state, "7z -mx1", [](Corpus& c, const std::string& arc) {
        Shell("cd " + Quote(c.source) + " && 7z a -tzip -mx1 -mmt1 -bd " + Quote(arc) + " . > /dev/null");
    });
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The heading printed below says "best of 3" as fixed text and has to follow the number of
    // rounds given here.
    ziptest::RegisterRounds(3,
        {
            { "Engine1", [](benchmark::State& s) { Engine(s, 1); } },
            { "Zip1", [](benchmark::State& s) { Zip(s, 1); } },
            { "SevenZip1", [](benchmark::State& s) { SevenZip(s); } },
            { "Engine6", [](benchmark::State& s) { Engine(s, 6); } },
            { "Zip6", [](benchmark::State& s) { Zip(s, 6); } },
        });
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nbest of 3 (seconds, MB) and ratios engine / peer:\n");
    for (const auto& [name, s] : gBest)
        std::printf("%-10s %7.2f s %8.2f MB\n", name.c_str(), s, gSize[name] / 1048576.0);
    // Below 1 the engine is faster or smaller: 2 s against 4 s prints 0.50.
    for (int mode : { 1, 6 }) {
        const std::string e = "engine -" + std::to_string(mode), z = "zip -" + std::to_string(mode);
        std::printf("mode %d: time engine/zip %.2f, size engine/zip %.3f\n", mode, gBest[e] / gBest[z],
            static_cast<double>(gSize[e]) / static_cast<double>(gSize[z]));
    }
    std::printf("mode 1: time engine/7z %.2f, size engine/7z %.3f\n", gBest["engine -1"] / gBest["7z -mx1"],
        static_cast<double>(gSize["engine -1"]) / static_cast<double>(gSize["7z -mx1"]));
    benchmark::Shutdown();
    return 0;
}
