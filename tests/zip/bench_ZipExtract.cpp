// Extract-all and test of a generated corpus (about 220 MB in 3,000 files of mixed
// compressibility, archived by Info-ZIP), against unzip and single-threaded 7z in the same run.
// Each method runs several times; the best time counts; ratios are engine / peer.

#include "ZipTestSupport.h"
#include "platform/classes/Component.h"
#include "zip/ZipVault.h"

#include "TestEnv.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>

namespace {

namespace fs = std::filesystem;
using ziptest::Quote;
using ziptest::Shell;

struct Corpus {
    testenv::TempDir dir;
    std::string archive;
    int64_t bytes = 0;
    int files = 0;
};

Corpus& TheCorpus()
{
    static Corpus c;
    static bool made = [] {
        Corpus& k = c;
        const std::string src = k.dir.file("src");
        std::mt19937_64 rng(42);
        std::lognormal_distribution<double> size(10.0, 1.6);
        const std::string words[]
            = { "clock ", "display ", "matrix ", "firmware ", "bootloader ", "brightness ", "alarm " };
        while (k.bytes < 220LL << 20) {
            const std::string folder = src + "/d" + std::to_string(k.files / 100);
            fs::create_directories(folder);
            const size_t n = static_cast<size_t>(std::min(size(rng), 4e6));
            std::string data(n, '\0');
            switch (k.files % 3) {
            case 0: // text
                for (size_t i = 0; i < n;) {
                    const std::string& w = words[rng() % 7];
                    for (size_t j = 0; j < w.size() && i < n; ++j)
                        data[i++] = w[j];
                }
                break;
            case 1: // incompressible
                for (auto& ch : data)
                    ch = static_cast<char>(rng());
                break;
            default: // repeated blocks with noise
                for (size_t i = 0; i < n; ++i)
                    data[i] = static_cast<char>((i % 512) ^ ((rng() % 16) == 0 ? rng() : 0));
                break;
            }
            testenv::writeFile(folder + "/f" + std::to_string(k.files) + ".dat", data);
            k.bytes += static_cast<int64_t>(n);
            ++k.files;
        }
        k.archive = k.dir.file("corpus.zip");
        Shell("cd " + Quote(src) + " && zip -q -r " + Quote(k.archive) + " .");
        std::printf("corpus: %d files, %lld MB, archive %lld MB\n", k.files,
            static_cast<long long>(k.bytes >> 20), static_cast<long long>(fs::file_size(k.archive) >> 20));
        return true;
    }();
    (void)made;
    return c;
}

std::map<std::string, double> gBest; // seconds

void Record(const std::string& name, double seconds)
{
    auto it = gBest.find(name);
    if (it == gBest.end() || seconds < it->second)
        gBest[name] = seconds;
}

template <typename F> void Timed(benchmark::State& state, const std::string& name, F&& run)
{
    Corpus& c = TheCorpus();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(c.dir.file("out"));
        Shell("sync");
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        run(c);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        Record(name, s);
    }
    state.SetBytesProcessed(state.iterations() * c.bytes);
}

void EngineExtract(benchmark::State& state)
{
    Timed(state, "engine extract", [](Corpus& c) {
        std::unique_ptr<TZipVault, plat::ComponentDeleter> zv(new TZipVault(nullptr));
        zv->SetFileName(c.archive);
        zv->OpenArchive(0);
        zv->SetBaseDir(c.dir.file("out"));
        zv->ExtractFiles("*.*", kAllAttributes, "");
        if (zv->FailedEntryCount() != 0)
            std::abort();
    });
}

void EngineTest(benchmark::State& state)
{
    Timed(state, "engine test", [](Corpus& c) {
        std::unique_ptr<TZipVault, plat::ComponentDeleter> zv(new TZipVault(nullptr));
        zv->SetFileName(c.archive);
        zv->OpenArchive(0);
        zv->TestFiles("*.*", kAllAttributes, "");
        if (zv->FailedEntryCount() != 0)
            std::abort();
    });
}

void UnzipExtract(benchmark::State& state)
{
    Timed(state, "unzip extract",
        [](Corpus& c) { Shell("unzip -q -o " + Quote(c.archive) + " -d " + Quote(c.dir.file("out"))); });
}

void UnzipTest(benchmark::State& state)
{
    Timed(state, "unzip test", [](Corpus& c) { Shell("unzip -tq " + Quote(c.archive) + " > /dev/null"); });
}

void SevenZipExtract(benchmark::State& state)
{
    Timed(state, "7z extract", [](Corpus& c) {
        Shell("7z x -mmt1 -y -bd -o" + Quote(c.dir.file("out")) + " " + Quote(c.archive) + " > /dev/null");
    });
}

void SevenZipTest(benchmark::State& state)
{
    Timed(state, "7z test", [](Corpus& c) { Shell("7z t -mmt1 -bd " + Quote(c.archive) + " > /dev/null"); });
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Interleaved rounds, so that a slower phase of the machine does not fall on one method alone.
    for (int round = 0; round < 3; ++round) {
        for (auto [name, fn] :
            { std::pair { "EngineExtract", &EngineExtract }, { "UnzipExtract", &UnzipExtract },
                { "SevenZipExtract", &SevenZipExtract }, { "EngineTest", &EngineTest },
                { "UnzipTest", &UnzipTest }, { "SevenZipTest", &SevenZipTest } })
            benchmark::RegisterBenchmark((std::string(name) + "/round" + std::to_string(round)).c_str(), fn)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nbest of 3 (seconds) and ratios engine / peer:\n");
    for (const char* what : { "extract", "test" }) {
        const double e = gBest["engine " + std::string(what)], u = gBest["unzip " + std::string(what)],
                     s = gBest["7z " + std::string(what)];
        std::printf("%-8s engine %.2f  unzip %.2f  7z -mmt1 %.2f   engine/unzip %.2f  engine/7z %.2f\n", what,
            e, u, s, e / u, e / s);
    }
    benchmark::Shutdown();
    return 0;
}
