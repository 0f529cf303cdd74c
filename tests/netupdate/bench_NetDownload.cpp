// A 256 MB download over HTTP, HTTPS and FTP (passive) from the local peers, each also shown as a
// ratio to `curl -o` fetching the same file from the same peer in the same run (counter "x_curl":
// 1.0 = as fast as curl; the fastest of the runs on each side). A message-loop pass runs after every block,
// as in the program.

#include "NuNetPeers.h"
#include "netupdate/NUpdate.h"
#include "platform/fs/FileSystem.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>

namespace {

using namespace nutest;
using Clock = std::chrono::steady_clock;

constexpr size_t kFileSize = size_t(256) << 20;

struct World {
    NoProxyEnvironment noProxy;
    testenv::TempDir root;
    testenv::TempDir work;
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
        SetNUDialogs(std::make_shared<ScriptedDialogs>());
    }
};

World& TheWorld()
{
    static World world;
    return world;
}

void Download(benchmark::State& state, int kind)
{
    World& w = TheWorld();
    const std::string url = kind == 0 ? w.http->base("http") + "/files/big.bin"
        : kind == 1                   ? w.https->base("https") + "/files/big.bin"
                                      : w.ftp->base("ftp") + "/big.bin";
    testenv::ScopedEnv ca("TESSALY_CA_FILE", kind == 1 ? w.cert : "");
    // The fastest run of each: the peer and the machine's load make single runs noisy.
    double ours = 1e9, theirs = 1e9;
    for (auto _ : state) {
        TNetUpdate update(nullptr);
        update.UpdateType = kind == 2 ? ftpUpdate : httpUpdate;
        update.Host = "127.0.0.1";
        update.Port = w.ftp->port();
        update.FTPPassive = true;
        const auto t0 = Clock::now();
        bool ok = update.StartConnection() == 0 && (kind != 2 || update.FTPConnect() == 0)
            && update.URLGetFile(update.FHintConnect, url, w.work.path() + "/", false);
        const auto t1 = Clock::now();
        ok = ok && plat::FileSizeOf(w.work.file("big.bin")) == int64_t(kFileSize);
        plat::DeleteFile(w.work.file("big.bin"));
        const std::string curl = "curl -s -o '" + w.work.file("curl.bin") + "' "
            + (kind == 1 ? "--cacert '" + w.cert + "' " : std::string()) + "'" + url + "'";
        const auto t2 = Clock::now();
        ok = ok && testenv::runCommand(curl) == 0;
        const auto t3 = Clock::now();
        plat::DeleteFile(w.work.file("curl.bin"));
        if (!ok) {
            state.SkipWithError("a download failed");
            return;
        }
        const double mine = std::chrono::duration<double>(t1 - t0).count();
        ours = std::min(ours, mine);
        theirs = std::min(theirs, std::chrono::duration<double>(t3 - t2).count());
        state.SetIterationTime(mine);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
    state.counters["x_curl"] = ours / theirs;
}

BENCHMARK_CAPTURE(Download, http, 0)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Download, https, 1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Download, ftp, 2)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
