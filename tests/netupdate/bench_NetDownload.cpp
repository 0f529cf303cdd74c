// A 256 MB download over HTTP, HTTPS and FTP (passive) from the local peers, each also shown as a
// ratio to `curl -o` fetching the same file from the same peer in the same run (counter "x_curl":
// 1.0 = as fast as curl; the fastest of the runs on each side, taken in turns). A message-loop pass
// runs after every block, as in the program. The files land in the temporary folder (a disk here:
// the download's closing fsync is part of its time, curl does none) and, in the "_tmpfs" runs, in
// /dev/shm, which shows the transfer without the disk.

#include "NuNetPeers.h"
#include "netupdate/NUpdate.h"
#include "platform/fs/FileSystem.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace nutest;
using Clock = std::chrono::steady_clock;

constexpr size_t kFileSize = size_t(256) << 20;

struct World {
    NoProxyEnvironment noProxy;
    testenv::TempDir root;
    testenv::TempDir work;
    std::string shm;
    testenv::TempDir certs;
    std::string cert, key;
    std::unique_ptr<Peer> http, https, ftp;
    World()
    {
        makeCertificate(certs.path(), cert, key);
        std::ofstream out(root.file("big.bin"), std::ios::binary);
        const std::string block = pattern(1 << 20);
        for (size_t i = 0; i < kFileSize; i += block.size())
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        out.close();
        http = std::make_unique<Peer>("http", std::vector<std::string> { "--root", root.path() });
        https = std::make_unique<Peer>(
            "http", std::vector<std::string> { "--root", root.path(), "--tls", cert, key });
        ftp = std::make_unique<Peer>("ftp", std::vector<std::string> { "--root", root.path() });
        SetNUDialogs(std::make_shared<ScriptedNetDialogs>());
        char name[] = "/dev/shm/tessaly-bench-XXXXXX";
        if (mkdtemp(name))
            shm = name;
    }
    ~World()
    {
        if (!shm.empty())
            std::filesystem::remove_all(shm);
    }
};

World& TheWorld()
{
    static World world;
    return world;
}

void Download(benchmark::State& state, int kind, bool tmpfs)
{
    World& w = TheWorld();
    if (tmpfs && w.shm.empty()) {
        state.SkipWithError("no /dev/shm");
        return;
    }
    const std::string folder = tmpfs ? w.shm : w.work.path();
    const std::string ours = folder + "/big.bin", theirs = folder + "/curl.bin";
    const std::string url = kind == 0 ? w.http->base("http") + "/files/big.bin"
        : kind == 1                   ? w.https->base("https") + "/files/big.bin"
                                      : w.ftp->base("ftp") + "/big.bin";
    testenv::ScopedEnv ca("TESSALY_CA_FILE", kind == 1 ? w.cert : "");
    // The fastest run of each: the peer and the machine's load make single runs noisy.
    double oursBest = 1e9, theirsBest = 1e9;
    for (auto _ : state) {
        TNetUpdate update(nullptr);
        update.UpdateType = kind == 2 ? ftpUpdate : httpUpdate;
        update.Host = "127.0.0.1";
        update.Port = w.ftp->port();
        update.FTPPassive = true;
        const auto t0 = Clock::now();
        bool ok = update.StartConnection() == 0 && (kind != 2 || update.FTPConnect() == 0)
            && update.URLGetFile(update.FHintConnect, url, folder + "/", false);
        const auto t1 = Clock::now();
        ok = ok && plat::FileSizeOf(ours) == int64_t(kFileSize);
        plat::DeleteFile(ours);
        const std::string curl = "curl -s -o '" + theirs + "' "
            + (kind == 1 ? "--cacert '" + w.cert + "' " : std::string()) + "'" + url + "'";
        const auto t2 = Clock::now();
        ok = ok && testenv::runCommand(curl) == 0;
        const auto t3 = Clock::now();
        plat::DeleteFile(theirs);
        if (!ok) {
            state.SkipWithError("a download failed");
            return;
        }
        const double mine = std::chrono::duration<double>(t1 - t0).count();
        oursBest = std::min(oursBest, mine);
        theirsBest = std::min(theirsBest, std::chrono::duration<double>(t3 - t2).count());
        state.SetIterationTime(mine);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
    state.counters["x_curl"] = oursBest / theirsBest;
}

BENCHMARK_CAPTURE(Download, http, 0, false)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Download, https, 1, false)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Download, ftp, 2, false)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Download, http_tmpfs, 0, true)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Download, https_tmpfs, 1, true)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Download, ftp_tmpfs, 2, true)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
