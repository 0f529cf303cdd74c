// The restarter's swap of a 50 MB program and 200 small files, against `cp` of the same files beside
// their targets followed by `mv` over them, in interleaved rounds of the same run. Counter
// "x_cp_mv": the restarter's best round over the peers' best round (goal: at most 1.5). The restarter
// writes every new file through before it renames it, which cp does not: "x_cp_sync_mv" compares it
// with peers that do the same (`sync` of the copied files between cp and mv). The working folder's
// files are on the disk before each round, as the update leaves them.

#include "RestarterSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

using namespace restartertest;
namespace fs = std::filesystem;

namespace {

constexpr size_t kProgramBytes = size_t(50) << 20;
constexpr int kSmallFiles = 200;
constexpr int kRounds = 5;

struct SwapBench {
    RestarterWorld world;
    std::vector<std::string> names;
    std::string program, small;

    SwapBench()
    {
        program.resize(kProgramBytes);
        uint32_t x = 12345;
        for (char& c : program) {
            x = x * 1103515245u + 12345u;
            c = static_cast<char>(x >> 24);
        }
        small = std::string(3000, 's');
        names.push_back("tessaly");
        for (int i = 0; i < kSmallFiles; ++i)
            names.push_back("part" + std::to_string(i) + ".dat");
        world.handOver("INSTALLDIR=" + world.appDir() + "/\r\n");
    }
    // Old files in the program's folder, new ones in the working folder.
    void Reset()
    {
        for (const std::string& name : names) {
            const bool big = name == "tessaly";
            RestarterWorld::put(world.app(name), big ? program : small, big ? 0755 : 0644);
            RestarterWorld::put(world.work(name), big ? program : small + "new", 0644);
        }
        fs::remove_all(world.app("stage"));
        // The update writes every file it fetches through to the disk when it arrives, long
        // before the swap; so does the setup here, outside the timed part.
        benchmark::DoNotOptimize(std::system(("sync -f '" + world.workDir() + "'").c_str()));
    }
    static double Time(const std::function<void()>& run)
    {
        const auto start = std::chrono::steady_clock::now();
        run();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double Restarter()
    {
        Reset();
        const std::vector<std::string> command = world.command(EndedProcess(), "X", "null", " ", names);
        return Time([&] { WaitExit(Spawn(command), 600); });
    }
    // With flush, the copies are written through (`sync` of the files) before they are moved.
    double CopyAndMove(bool flush)
    {
        Reset();
        const std::string stage = "'" + world.app("stage") + "'";
        const std::string line = "mkdir " + stage + " && cd '" + world.workDir() + "' && cp -p * " + stage
            + "/" + (flush ? " && sync " + stage + "/*" : "") + " && mv -f " + stage + "/* '" + world.appDir()
            + "/'";
        return Time([&] { benchmark::DoNotOptimize(std::system(line.c_str())); });
    }
};

void BM_RestarterSwap(benchmark::State& state)
{
    SwapBench bench;
    double restarter = 1e9, peers = 1e9, flushedPeers = 1e9;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            restarter = std::min(restarter, bench.Restarter());
            peers = std::min(peers, bench.CopyAndMove(false));
            flushedPeers = std::min(flushedPeers, bench.CopyAndMove(true));
        }
    }
    state.counters["restarter_ms"] = restarter * 1000;
    state.counters["cp_mv_ms"] = peers * 1000;
    state.counters["cp_sync_mv_ms"] = flushedPeers * 1000;
    state.counters["x_cp_mv"] = restarter / peers;
    state.counters["x_cp_sync_mv"] = restarter / flushedPeers;
}

} // namespace

BENCHMARK(BM_RestarterSwap)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
