// Extracting a 200 MB cabinet of 800 files (gcab, MSZIP) with our unpacking, shown as a ratio to
// `cabextract` over the same cabinet in the same run (counter "x_cabextract": 1.0 = as fast).

#include "platform/cab/MsCompressed.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// 800 files of 256 KiB make 209715200 bytes, counted before compression.
constexpr int kFiles = 800;
constexpr size_t kFileSize = size_t(256) << 10;

double Seconds(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The input shared by both benchmarks. The constructor packs the files, deletes the sources and
// times cabextract, so the reference time exists before the first measurement; the destructor
// removes the folder.
struct BenchCabinet {
    std::string folder, cab;
    double cabextractSeconds = 0;
    BenchCabinet()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/cab-bench-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so it needs the writable buffer and tmpl holds the
        // real name afterwards.
        folder = mkdtemp(tmpl.data()) ? tmpl : std::string("/tmp");
        cab = folder + "/big.cab";
        const char* words[] = { "clock ", "matrix ", "display ", "update ", "firmware ", "0x55AA55 ", "\n" };
        // The fixed seed gives the same file contents in every run, which keeps results
        // comparable.
        uint32_t x = 12345;
        std::string list;
        for (int f = 0; f < kFiles; ++f) {
            std::string data;
            data.reserve(kFileSize + 16);
            while (data.size() < kFileSize) {
                x = x * 1103515245u + 12345u;
                // The top four bits are below 3 in 3 of 16 cases, so about a fifth of the steps
                // add one pseudo-random byte and the others a repeated word. The data thus
                // compresses, but not trivially.
                if ((x >> 28) < 3)
                    data += static_cast<char>(x >> 16);
                else
                    data += words[(x >> 20) % 7];
            }
            // The last word may overshoot by up to 8 bytes; the cut makes every file exactly
            // kFileSize.
            data.resize(kFileSize);
            const std::string sub = std::string("d").append(std::to_string(f % 10));
            const std::string name = sub + std::string("/f").append(std::to_string(f)).append(".bin");
            std::filesystem::create_directories(folder + "/src/" + sub);
            std::ofstream(folder + "/src/" + name, std::ios::binary) << data;
            list += " " + name;
        }
        if (std::system(("cd '" + folder + "/src' && gcab -c -z '" + cab + "'" + list).c_str()) != 0)
            cab.clear();
        std::filesystem::remove_all(folder + "/src");
        std::vector<double> runs;
        for (int i = 0; i < 4; ++i)
            runs.push_back(RunCabextract());
        std::sort(runs.begin() + 1, runs.end()); // the first run warms the page cache
        // The median of the three sorted runs: times of 9, 4, 6, 5 become 9, 4, 5, 6 and give 5.
        cabextractSeconds = runs[2];
    }
    ~BenchCabinet()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // Returns the wall time of one extraction, process start included, or 0 if the command fails.
    // Deleting the output comes after the clock is read and lets the next run start without old
    // files.
    double RunCabextract() const
    {
        const std::string out = folder + "/theirs";
        const auto start = std::chrono::steady_clock::now();
        if (std::system(("cabextract -q -d '" + out + "' '" + cab + "'").c_str()) != 0)
            return 0;
        const double seconds = Seconds(start);
        std::filesystem::remove_all(out);
        return seconds;
    }
};

const BenchCabinet& Cabinet()
{
    // Built on first use and kept until the program exits, so both benchmarks read the same
    // cabinet.
    static const BenchCabinet cabinet;
    return cabinet;
}

void BM_ExtractCabinet(benchmark::State& state)
{
    const BenchCabinet& c = Cabinet();
    const std::string out = c.folder + "/ours";
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const plat::TUnpackResult result = plat::ExtractCabinetFile(c.cab, out);
        // Summed separately from the library's own timer, because the ratio below needs the
        // seconds inside the function.
        total += Seconds(start);
        if (!result.Ok)
            state.SkipWithError(result.Error.c_str());
        state.PauseTiming();
        std::filesystem::remove_all(out);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations()) * kFiles * static_cast<int64_t>(kFileSize));
    // Mean seconds per extraction over cabextract's median: 6 s for 3 iterations against 1 s gives
    // 2.0, twice as slow.
    state.counters["x_cabextract"] = total / static_cast<double>(state.iterations()) / c.cabextractSeconds;
}

void BM_Cabextract(benchmark::State& state)
{
    const BenchCabinet& c = Cabinet();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.RunCabextract());
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations()) * kFiles * static_cast<int64_t>(kFileSize));
}

// Real time is needed because cabextract works in a child process, whose CPU time is not counted
// for this one.
BENCHMARK(BM_ExtractCabinet)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Cabextract)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
