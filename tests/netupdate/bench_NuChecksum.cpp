// The local update check of a 36 MB file by byte sum and by the CRC variant, each also shown as a
// ratio to `cksum` over the same file in the same run (counter "x_cksum": 1.0 = as fast as cksum).

#include "netupdate/NUpdate.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// 37,748,736 bytes.
constexpr size_t kFileSize = size_t(36) << 20;

struct BenchFile {
    std::string folder, path;
    double cksumSeconds = 0;
    BenchFile()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/nu-bench-XXXXXX";
        folder = mkdtemp(tmpl.data()) ? tmpl : std::string("/tmp");
        path = folder + "/payload.bin";
        std::string data(kFileSize, '\0');
        uint32_t x = 12345;
        for (char& c : data) {
            // The seed is fixed and the state wraps modulo 2^32, so the payload is the same in
            // each run. The top byte is taken because the low bits of such a generator repeat
            // after short periods; the first step gives 0xD3.
            x = x * 1103515245u + 12345u;
            c = static_cast<char>(x >> 24);
        }
        // The temporary stream closes at the end of the statement, so the whole file is written
        // out before cksum reads it.
        std::ofstream(path, std::ios::binary) << data;
        RunCksum(); // warms the page cache
        std::vector<double> runs;
        for (int i = 0; i < 7; ++i)
            runs.push_back(RunCksum());
        std::sort(runs.begin(), runs.end());
        // Index 3 of the seven sorted times, the median, so that one slow or lucky run does not
        // shift the ratio.
        cksumSeconds = runs[runs.size() / 2];
    }
    ~BenchFile()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    double RunCksum() const
    {
        // The time covers starting the shell and the cksum process as well as the reading.
        const auto start = std::chrono::steady_clock::now();
        if (std::system(("cksum '" + path + "' > /dev/null").c_str()) != 0)
            return 0;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

const BenchFile& File()
{
    // Built at the first call, which the benchmarks make before their loops, so the setup is not
    // timed.
    static const BenchFile file;
    return file;
}

void LocalCheck(benchmark::State& state, bool crc)
{
    const BenchFile& f = File();
    TNetUpdate u(nullptr);
    u.UseCRC32 = crc;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Fresh strings for each pass, since the check takes them by non-const reference and may
        // change them.
        std::string version, local = f.path;
        benchmark::DoNotOptimize(u.IsNewerVersion(version, local, 0, 1));
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
    // Mean seconds per check over the median cksum time: 60 ms against 30 ms shows 2.0.
    state.counters["x_cksum"] = total / static_cast<double>(state.iterations()) / f.cksumSeconds;
}

void BM_Cksum(benchmark::State& state)
{
    const BenchFile& f = File();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.RunCksum());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

void BM_LocalCheckByteSum(benchmark::State& state)
{
    LocalCheck(state, false);
}

void BM_LocalCheckCRC32(benchmark::State& state)
{
    LocalCheck(state, true);
}

} // namespace

BENCHMARK(BM_Cksum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalCheckByteSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalCheckCRC32)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
