// A 100 MB package through the update wizard's download page over HTTP from the local peer (the
// bars and the file name repainting after every block), shown as a ratio to `curl -o` fetching the
// same file from the same peer in the same run (counter "x_curl": 1.0 = as fast as curl; the
// fastest of the interleaved rounds on each side).

#include "NuNetPeers.h"
#include "netupdate/NUpdate.h"
#include "netupdate/NUpdateWiz.h"
#include "netupdate/NuWizForm.h"
#include "platform/fs/FileSystem.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>

namespace {

using namespace nutest;
using Clock = std::chrono::steady_clock;

constexpr size_t kFileSize = size_t(100) << 20;

struct World {
    NoProxyEnvironment noProxy;
    testenv::TempDir root;
    testenv::TempDir work;
    std::unique_ptr<Peer> http;
    World()
    {
        std::ofstream out(root.file("package.bin"), std::ios::binary);
        const std::string block = pattern(1 << 20);
        for (size_t i = 0; i < kFileSize; i += block.size())
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        out.close();
        http = std::make_unique<Peer>("http", std::vector<std::string> { "--root", root.path() });
        std::ofstream(root.file("update.ini"))
            << "[update]\nunconditional=1\n[files]\ncount=1\n[file1]\nurl=" << url()
            << "\ntargetdir=" << work.path() << "\nhidden=1\n";
    }
    std::string url() const { return http->base("http") + "/files/package.bin"; }
};

World& TheWorld()
{
    static World world;
    return world;
}

void WizardDownload(benchmark::State& state)
{
    World& w = TheWorld();
    double ours = 1e9, theirs = 1e9;
    for (auto _ : state) {
        TNetUpdate update(nullptr);
        update.URL = w.http->base("http") + "/files/update.ini";
        update.UseWinTempDir = false;
        update.TempDirectory = w.work.path();
        TWUWIZ form(nullptr);
        const TNetUpdateWizardLanguage english(nullptr);
        TNetUpdateWizard::InitLanguage(form, english);
        form.SetNetUpdate(&update);
        form.Show();
        form.StartButtonClick(form.StartButton);
        const auto t0 = Clock::now();
        form.ControlButtonClick(form.ControlButton);
        const auto t1 = Clock::now();
        // Over plain HTTP a file may only stay in the working folder.
        const std::string placed = w.work.file("package.bin");
        bool ok = form.PageControl1->ActivePage() == form.TabSheet7
            && plat::FileSizeOf(placed) == int64_t(kFileSize);
        plat::DeleteFile(placed);
        const auto t2 = Clock::now();
        ok = ok && testenv::runCommand("curl -s -o '" + w.work.file("curl.bin") + "' '" + w.url() + "'") == 0;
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

BENCHMARK(WizardDownload)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
