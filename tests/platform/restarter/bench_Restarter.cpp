// The restarter's swap of a 50 MB program and 200 small files, against `cp` of the same files beside
// their targets followed by `mv` over them, in interleaved rounds of the same run. Counter
// "x_cp_mv": the restarter's best round over the peers' best round (goal: at most 1.5). The restarter
// writes every new file through before it renames it, which cp does not: "x_cp_sync_mv" compares it
// with peers that do the same (`sync` of the copied files between cp and mv). The working folder's
// files are on the disk before each round, as the update leaves them.
//
// BM_RestartToWindow: a restart, from the moment the old program ends to the new program's window
// shown, against a cold start of the same program to its window, with a 90 MB program and a 50 MB
// data file to check and swap. The program is NUSETUP_BENCH_PROGRAM (bench_startup for the program
// itself, bench_bare_window for a bare Qt window: both note when their window shows, see
// tests/app/BenchFigures.h); without it the benchmark is skipped. NUSETUP_BENCH_BEFORE names another
// restarter (an earlier build) to time in the same rounds. Counters: medians in milliseconds and
// their ratios ("x_restart_cold", "x_before_cold").

#include "RestarterSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <thread>
#include <time.h>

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

double MonotonicMs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct RestartBench {
    RestarterWorld world;
    std::string programImage, dataImage;
    std::string shownFile;
    std::unique_ptr<testenv::ScopedEnv> shownEnv, platformEnv;

    explicit RestartBench(const std::string& program)
    {
        programImage = testenv::readFile(program);
        // Padded to 90 MB: the bytes past the program's own are never loaded, only read by the check.
        programImage.resize(std::max(programImage.size(), size_t(90) << 20), '\0');
        dataImage.resize(size_t(50) << 20);
        uint32_t x = 777;
        for (char& c : dataImage) {
            x = x * 1103515245u + 12345u;
            c = static_cast<char>(x >> 24);
        }
        shownFile = world.work("shown.txt");
        shownEnv = std::make_unique<testenv::ScopedEnv>("BENCH_SHOWN_FILE", shownFile);
        platformEnv = std::make_unique<testenv::ScopedEnv>("QT_QPA_PLATFORM", "offscreen");
    }
    // The old program and data in place, the new ones (other last bytes) in the working folder, on disk.
    void Reset()
    {
        RestarterWorld::put(world.app("prog"), programImage, 0755);
        RestarterWorld::put(world.app("data.bin"), dataImage, 0644);
        std::string fresh = programImage;
        fresh.back() = 'n';
        RestarterWorld::put(world.work("prog"), fresh, 0644);
        fresh = dataImage;
        fresh.back() = 'n';
        RestarterWorld::put(world.work("data.bin"), fresh, 0644);
        fs::remove(shownFile);
        benchmark::DoNotOptimize(std::system(("sync -f '" + world.workDir() + "'").c_str()));
    }
    // Milliseconds from start to the window shown, -1 when it did not show.
    double Shown(double start)
    {
        for (int i = 0; i < 30000; ++i) {
            std::ifstream in(shownFile);
            double at = 0;
            if (in >> at)
                return at - start;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return -1;
    }
    double Cold()
    {
        Reset();
        const double start = MonotonicMs();
        const pid_t pid = Spawn({ world.app("prog") });
        const double ms = Shown(start);
        WaitExit(pid, 30);
        return ms;
    }
    // The old program runs until the click; the restarter, started with it, runs from there.
    double Restart(const std::string& restarter)
    {
        Reset();
        const pid_t old = Spawn({ "/bin/sleep", "600" });
        std::vector<std::string> command
            = world.command(old, "X", world.app("prog"), " ", { "prog", "data.bin" });
        command[0] = restarter;
        // As on Restart: the restarter is started, then the program ends.
        const double start = MonotonicMs();
        const pid_t pid = Spawn(command);
        ::kill(old, SIGKILL);
        WaitExit(old, 10);
        const double ms = Shown(start);
        WaitExit(pid, 60);
        return ms;
    }
};

void BM_RestartToWindow(benchmark::State& state)
{
    const char* program = std::getenv("NUSETUP_BENCH_PROGRAM");
    if (!program || !*program) {
        state.SkipWithError("NUSETUP_BENCH_PROGRAM names no program");
        for (auto _ : state) { }
        return;
    }
    const char* before = std::getenv("NUSETUP_BENCH_BEFORE");
    RestartBench bench(program);
    std::vector<double> cold, restart, earlier;
    for (auto _ : state) {
        for (int round = 0; round < 7; ++round) {
            cold.push_back(bench.Cold());
            restart.push_back(bench.Restart(NUSETUP_PROGRAM));
            if (before && *before)
                earlier.push_back(bench.Restart(before));
        }
    }
    state.counters["cold_ms"] = Median(cold);
    state.counters["restart_ms"] = Median(restart);
    state.counters["x_restart_cold"] = Median(restart) / Median(cold);
    if (!earlier.empty()) {
        state.counters["before_ms"] = Median(earlier);
        state.counters["x_before_cold"] = Median(earlier) / Median(cold);
    }
}

} // namespace

BENCHMARK(BM_RestarterSwap)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestartToWindow)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
