// The restarter's swap of a 50 MB program and 200 small files, against `cp` of the same files beside
// their targets followed by `mv` over them, in interleaved rounds of the same run. Counter
// "x_cp_mv": the restarter's best round over the peers' best round (goal: at most 1.5). The restarter
// writes every new file through before it renames it, which cp does not: "x_cp_sync_mv" compares it
// with peers that do the same (`sync` of the copied files between cp and mv). The working folder's
// files are on the disk before each round, as the update leaves them.
//
// BM_RestartToWindow: a restart with a 90 MB program and a 50 MB data file to check and swap, up to
// the new program's window shown, against a cold start of the same program to its window, in
// interleaved rounds. Two kinds of restart:
//  - "restart": the old program is a sleeping process killed just after the restarter starts; timed
//    from the restarter's start. Nothing of the old program's own ending is there to overlap with.
//  - "from_window": the old program is the program itself with its window shown and its start-up
//    work over; as on Restart, the restarter is started and then the program is terminated (asked
//    through its standard input, see tests/app/BenchFigures.h) and ends; timed from the restarter's
//    start, so the program's teardown runs inside the time, as it does after a click. Not inside: the
//    program's own work before it starts the restarter (writing the restarter and the hand-over
//    files).
// The program is NUSETUP_BENCH_PROGRAM (bench_startup for the program itself, bench_bare_window for
// a bare Qt window: both note when their window shows); without it the benchmark is skipped.
// NUSETUP_BENCH_BEFORE names another restarter (an earlier build) to time in the same rounds. The
// hand-over list carries the digests of the pieces the update records (NUSETUP_BENCH_CHUNK_BYTES for
// another size).
// Counters: medians in milliseconds and their ratios to the cold start's median ("x_restart_cold",
// "x_from_window_cold", "x_before_*"), the same of the least times ("min_*", "x_min_*");
// "teardown_ms" is the old program's time from the request to end to its exit; "leftovers" counts
// programs a round left running that the benchmark had to kill.

#include "RestarterSupport.h"

#include "platform/restarter/Sha256.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>

extern char** environ;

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

double Least(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

struct RestartBench {
    RestarterWorld world;
    std::string programImage, dataImage;
    std::string shownFile, oldShownFile;
    std::unique_ptr<testenv::ScopedEnv> shownEnv, platformEnv;
    int leftovers = 0;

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
        // The list gives the digests of the files' pieces, as the update writes it; an earlier
        // restarter reads past them. NUSETUP_BENCH_CHUNK_BYTES sets another piece size.
        const char* piece = std::getenv("NUSETUP_BENCH_CHUNK_BYTES");
        world.chunked(piece && *piece ? std::atoll(piece) : plat::kSha256ChunkBytes);
        shownFile = world.work("shown.txt");
        oldShownFile = world.documents("old-shown.txt");
        shownEnv = std::make_unique<testenv::ScopedEnv>("BENCH_SHOWN_FILE", shownFile);
        platformEnv = std::make_unique<testenv::ScopedEnv>("QT_QPA_PLATFORM", "offscreen");
    }
    ~RestartBench() { EndPrograms(0); }
    // Waits up to seconds for every program running from the program's folder to end, then kills
    // what is left, so that no round's program outlives it (they are the restarter's children, not
    // ours, and the last one would hold our output open).
    void EndPrograms(double seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        std::vector<pid_t> running;
        while (
            !(running = RunningFrom(world.appDir())).empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (const pid_t pid : running) {
            ++leftovers;
            ::kill(pid, SIGKILL);
        }
        for (int i = 0; i < 2000 && !RunningFrom(world.appDir()).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The old program and data in place, the new ones (other last bytes) in the working folder, on disk.
    void Reset()
    {
        EndPrograms(10);
        RestarterWorld::put(world.app("prog"), programImage, 0755);
        RestarterWorld::put(world.app("data.bin"), dataImage, 0644);
        std::string fresh = programImage;
        fresh.back() = 'n';
        RestarterWorld::put(world.work("prog"), fresh, 0644);
        fresh = dataImage;
        fresh.back() = 'n';
        RestarterWorld::put(world.work("data.bin"), fresh, 0644);
        fs::remove(shownFile);
        fs::remove(oldShownFile);
        benchmark::DoNotOptimize(std::system(("sync -f '" + world.workDir() + "'").c_str()));
    }
    // Milliseconds from start to the window shown (noted in file), -1 when it did not show.
    static double Shown(const std::string& file, double start)
    {
        for (int i = 0; i < 30000; ++i) {
            std::ifstream in(file);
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
        const double ms = Shown(shownFile, start);
        WaitExit(pid, 30);
        return ms;
    }
    std::vector<std::string> Command(const std::string& restarter, pid_t old)
    {
        std::vector<std::string> command
            = world.command(old, "X", world.app("prog"), " ", { "prog", "data.bin" });
        command[0] = restarter;
        return command;
    }
    // The old program runs until the click; the restarter, started with it, runs from there.
    double Restart(const std::string& restarter)
    {
        Reset();
        const pid_t old = Spawn({ "/bin/sleep", "600" });
        const std::vector<std::string> command = Command(restarter, old);
        // As on Restart: the restarter is started, then the program ends.
        const double start = MonotonicMs();
        const pid_t pid = Spawn(command);
        ::kill(old, SIGKILL);
        WaitExit(old, 10);
        const double ms = Shown(shownFile, start);
        WaitExit(pid, 60);
        return ms;
    }
    // The old program with its window shown, asked to end through its standard input.
    pid_t StartOldProgram(int& input)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return -1;
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "BENCH_SHOWN_FILE=", 17) != 0)
                env.emplace_back(*e);
        env.push_back("BENCH_SHOWN_FILE=" + oldShownFile);
        env.push_back("BENCH_END_ON_INPUT=1");
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string path = world.app("prog");
        char* argv[] = { path.data(), nullptr };
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        pid_t pid = -1;
        if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data()) != 0)
            pid = -1;
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(fds[0]);
        input = fds[1];
        return pid;
    }
    // The processor time the process has had so far, in clock ticks.
    static long long CpuTicks(pid_t pid)
    {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string all;
        std::getline(in, all);
        std::istringstream fields(all.substr(std::min(all.size(), all.rfind(')') + 2)));
        std::string field;
        long long ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i >= 14)
                ticks += std::atoll(field.c_str());
        return ticks;
    }
    // Waits until the program has had no processor time for 200 ms (at most 5 s): Restart is pressed
    // on a program whose start-up work (timers and workers after its window showed) is over.
    static void Settle(pid_t pid)
    {
        long long last = CpuTicks(pid);
        for (int i = 0; i < 25; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const long long now = CpuTicks(pid);
            if (now == last)
                return;
            last = now;
        }
    }
    // A restart from the program's own window: restarter started, then the program ends itself.
    double FromWindow(const std::string& restarter, double& teardown)
    {
        Reset();
        int input = -1;
        const pid_t old = StartOldProgram(input);
        if (old < 0 || Shown(oldShownFile, MonotonicMs()) < 0)
            return -1;
        Settle(old);
        const std::vector<std::string> command = Command(restarter, old);
        // Reaped as soon as it ends, as the session's process that started it would.
        double ended = 0;
        const double start = MonotonicMs();
        const pid_t pid = Spawn(command);
        std::thread reaper([&] {
            int status = 0;
            ::waitpid(old, &status, 0);
            ended = MonotonicMs();
        });
        const char byte = 'q';
        benchmark::DoNotOptimize(::write(input, &byte, 1));
        const double asked = MonotonicMs();
        ::close(input);
        const double ms = Shown(shownFile, start);
        reaper.join();
        teardown = ended - asked;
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
    const bool withBefore = before && *before;
    RestartBench bench(program);
    std::vector<double> cold, restart, fromWindow, teardown, earlier, earlierFromWindow;
    double ms = 0;
    for (auto _ : state) {
        for (int round = 0; round < 7; ++round) {
            cold.push_back(bench.Cold());
            restart.push_back(bench.Restart(NUSETUP_PROGRAM));
            fromWindow.push_back(bench.FromWindow(NUSETUP_PROGRAM, ms));
            teardown.push_back(ms);
            if (withBefore) {
                earlier.push_back(bench.Restart(before));
                earlierFromWindow.push_back(bench.FromWindow(before, ms));
                teardown.push_back(ms);
            }
        }
    }
    // Medians, and the least of each kind ("min_*") with their ratios, which a busy machine
    // disturbs less.
    auto report = [&](const std::string& name, const std::vector<double>& times) {
        state.counters[name + "_ms"] = Median(times);
        state.counters["x_" + name + "_cold"] = Median(times) / Median(cold);
        state.counters["min_" + name + "_ms"] = Least(times);
        state.counters["x_min_" + name + "_cold"] = Least(times) / Least(cold);
    };
    state.counters["cold_ms"] = Median(cold);
    state.counters["min_cold_ms"] = Least(cold);
    report("restart", restart);
    report("from_window", fromWindow);
    state.counters["teardown_ms"] = Median(teardown);
    if (withBefore) {
        report("before", earlier);
        report("before_from_window", earlierFromWindow);
    }
    bench.EndPrograms(10);
    state.counters["leftovers"] = bench.leftovers;
}

} // namespace

BENCHMARK(BM_RestarterSwap)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestartToWindow)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
