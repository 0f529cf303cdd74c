// Splitting the benchmark corpus (about 220 MB in 3,000 files) into 100 MB volumes at mode 1,
// against zip -1 -s 100m in the same run. Each runs three times, interleaved; the best time
// counts. Ratios are engine / zip, for time and for the bytes of all volumes.

#include "BenchRounds.h"
#include "MixedCorpus.h"
#include "ZipTestSupport.h"
#include "platform/classes/Component.h"
#include "platform/fs/FileStream.h"
#include "zip/ZipVault.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;
using ziptest::Quote;
using ziptest::Shell;

// Kept outside the benchmark states so that the figures of all rounds meet here under one name and
// main can read them after the last run.
std::map<std::string, double> gBest; // seconds
std::map<std::string, int64_t> gSize; // bytes of all volumes
std::map<std::string, int> gVolumes;

// Both contenders go through this one function, so each gets the same corpus, an emptied output
// folder and the same stopwatch around run alone.
template <typename F> void Timed(benchmark::State& state, const std::string& name, F&& run)
{
    ziptest::MixedCorpus& c = ziptest::TheMixedCorpus();
    const std::string folder = c.dir.file("out");
    for (auto _ : state) {
        state.PauseTiming();
        // Volumes left by the previous run would otherwise be added to this run's size and count.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Data still waiting to be written from earlier work is flushed first, so its disk traffic
        // is not charged to this run.
        Shell("sync");
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        run(c.source, folder + "/out.zip");
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        auto it = gBest.find(name);
        if (it == gBest.end() || s < it->second)
            gBest[name] = s;
        // Summed after the clock has stopped. Each iteration overwrites these two figures, so the
        // report shows the sizes of the last one, next to the time of the fastest.
        int64_t bytes = 0;
        int volumes = 0;
        for (const auto& e : fs::directory_iterator(folder)) {
            bytes += static_cast<int64_t>(e.file_size());
            ++volumes;
        }
        gSize[name] = bytes;
        gVolumes[name] = volumes;
    }
    state.SetBytesProcessed(state.iterations() * c.bytes);
}

void Engine(benchmark::State& state)
{
    // The clock covers the whole life of the vault, from its construction through CloseArchive to
    // its release. The splitting mode and volume size are set before OpenArchive creates the
    // archive.
    Timed(state, "engine", [](const std::string& source, const std::string& arc) {
        std::unique_ptr<TZipVault, plat::ComponentDeleter> zv(new TZipVault(nullptr));
        zv->SetFileName(arc);
        zv->SetCompressionMode(1);
        zv->SetSpanningMode(TZVSpanningMode::smSplitting);
        zv->SpanningOptions().SetVolumeSize(TZVVolumeSize::vs100MB);
        zv->OpenArchive(plat::fmCreate);
        zv->SetBaseDir(source);
        zv->BeginUpdate();
        zv->AddFiles("*", kAllAttributes, "");
        zv->EndUpdate();
        zv->CloseArchive();
    });
}

void Zip(benchmark::State& state)
{
    Timed(state, "zip", [](const std::string& source, const std::string& arc) {
        // The cd makes the entry names relative to the corpus, as SetBaseDir does above. The time
        // includes starting the shell.
        Shell("cd " + Quote(source) + " && zip -q -r -1 -s 100m " + Quote(arc) + " .");
    });
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The 3 must agree with the "best of 3" printed below.
    ziptest::RegisterRounds(3,
        {
            { "EngineSplit1", [](benchmark::State& s) { Engine(s); } },
            { "ZipSplit1", [](benchmark::State& s) { Zip(s); } },
        });
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nbest of 3 (seconds, MB, volumes) and ratios engine / zip:\n");
    for (const auto& [name, s] : gBest)
        std::printf("%-8s %7.2f s %8.2f MB %3d\n", name.c_str(), s, gSize[name] / 1048576.0, gVolumes[name]);
    // Below 1 the engine wins: 2 s against 4 s prints 0.50.
    std::printf("mode 1 split: time engine/zip %.2f, size engine/zip %.3f\n", gBest["engine"] / gBest["zip"],
        static_cast<double>(gSize["engine"]) / static_cast<double>(gSize["zip"]));
    benchmark::Shutdown();
    return 0;
}
