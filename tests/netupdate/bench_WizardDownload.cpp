// An application update through the update wizard's download page over HTTPS from the local peer: a
// 90 MB program (an application component, hashed for the restarter) and a 50 MB data file for the
// program's folder (the bars and the file name repainting after every block), shown as a ratio to
// `curl` fetching the same two files from the same peer followed by `sha256sum` of both, in the same
// run (counter "x_curl_sha256sum": 1.0 = as fast as the tools; the fastest of the interleaved rounds
// on each side).

#include "NuNetPeers.h"
#include "netupdate/NUpdate.h"
#include "netupdate/NUpdateWiz.h"
#include "netupdate/NuWizForm.h"
#include "platform/fs/FileSystem.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

using namespace nutest;
using Clock = std::chrono::steady_clock;

constexpr size_t kProgramSize = size_t(90) << 20;
constexpr size_t kDataSize = size_t(50) << 20;

// Writes whole blocks, so a size that is not a multiple of the block is rounded up.
void WriteFile(const std::string& path, size_t size, unsigned seed)
{
    std::ofstream out(path, std::ios::binary);
    const std::string block = pattern(1 << 20, seed);
    for (size_t i = 0; i < size; i += block.size())
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
}

struct World {
    NoProxyEnvironment noProxy;
    testenv::TempDir root;
    testenv::TempDir work;
    testenv::TempDir app;
    testenv::TempDir certs;
    std::string cert, key;
    std::unique_ptr<Peer> https;
    std::unique_ptr<testenv::ScopedEnv> caFile;
    // The order matters: the certificate must exist before the peer starts with it, and the peer
    // must exist before update.ini is written, as url() asks it for its address.
    World()
    {
        makeCertificate(certs.path(), cert, key);
        caFile = std::make_unique<testenv::ScopedEnv>("TESSALY_CA_FILE", cert);
        WriteFile(root.file("prog.bin"), kProgramSize, 1);
        WriteFile(root.file("data.bin"), kDataSize, 2);
        https = std::make_unique<Peer>(
            "http", std::vector<std::string> { "--root", root.path(), "--tls", cert, key });
        // [file1] has no targetdir, so the benchmark looks for the program in the work folder,
        // while [file2] names the application's folder. The temporary stream closes with the
        // statement, so the file is complete before the first fetch.
        std::ofstream(root.file("update.ini"))
            << "[update]\nunconditional=1\n[application]\nappupdate=1\nappname=" << app.file("prog.bin")
            << "\nappcomps=prog.bin\n[files]\ncount=2\n[file1]\nurl=" << url("prog.bin")
            << "\nhidden=1\nnewsize=" << kProgramSize << "\n[file2]\nurl=" << url("data.bin")
            << "\ntargetdir=" << app.path() << "\nhidden=1\n";
    }
    std::string url(const std::string& name) const { return https->base("https") + "/files/" + name; }
};

World& TheWorld()
{
    // First used inside the benchmark, so the files and the peer are made after main has created
    // the QApplication, and the rounds share them.
    static World world;
    return world;
}

void WizardDownload(benchmark::State& state)
{
    World& w = TheWorld();
    double ours = 1e9, theirs = 1e9;
    for (auto _ : state) {
        // Component and form are new in each round, so neither carries state over; the component
        // is declared first and so outlives the form that is given its address.
        TNetUpdate update(nullptr);
        update.URL = w.url("update.ini");
        update.UseWinTempDir = false;
        update.TempDirectory = w.work.path();
        TWUWIZ form(nullptr);
        const TNetUpdateWizardLanguage english(nullptr);
        TNetUpdateWizard::InitLanguage(form, english);
        form.SetNetUpdate(&update);
        form.Show();
        // Pressed before the clock starts: only the click on ControlButton below is timed.
        form.StartButtonClick(form.StartButton);
        const auto t0 = Clock::now();
        form.ControlButtonClick(form.ControlButton);
        const auto t1 = Clock::now();
        // Checked straight after the click returns, so the handler must have finished both
        // downloads by then. The sizes are read outside the timed span.
        bool ok = form.PageControl1->ActivePage() == form.TabSheet7
            && plat::FileSizeOf(w.work.file("prog.bin")) == int64_t(kProgramSize)
            && plat::FileSizeOf(w.app.file("data.bin")) == int64_t(kDataSize);
        plat::DeleteFile(w.work.file("prog.bin"));
        plat::DeleteFile(w.app.file("data.bin"));
        const std::string a = w.work.file("curl-prog.bin"), b = w.work.file("curl-data.bin");
        const auto t2 = Clock::now();
        // The tools run only if the wizard's round succeeded, and sha256sum only if curl did, so
        // one exit status covers both.
        ok = ok
            && testenv::runCommand("curl -s --cacert '" + w.cert + "' -o '" + a + "' '" + w.url("prog.bin")
                   + "' -o '" + b + "' '" + w.url("data.bin") + "' && sha256sum '" + a + "' '" + b
                   + "' >/dev/null")
                == 0;
        const auto t3 = Clock::now();
        plat::DeleteFile(a);
        plat::DeleteFile(b);
        if (!ok) {
            state.SkipWithError("a download failed");
            return;
        }
        const double mine = std::chrono::duration<double>(t1 - t0).count();
        ours = std::min(ours, mine);
        theirs = std::min(theirs, std::chrono::duration<double>(t3 - t2).count());
        // Only the wizard's time is reported; the tools' time goes into the ratio alone.
        state.SetIterationTime(mine);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kProgramSize + kDataSize));
    // Best against best: 0.6 s for the wizard and 0.5 s for the tools give 1.2.
    state.counters["x_curl_sha256sum"] = ours / theirs;
}

BENCHMARK(WizardDownload)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The form needs a QApplication, and Qt takes its own options out of argv before the benchmark
    // library parses the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
