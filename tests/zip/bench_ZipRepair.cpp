// Repairing a damaged archive against "zip -FF" in the same run: a corpus archive (about 60 MB
// in 700 files, made by zip) with its directory cut off, and the same with bytes inserted
// between two entries while the directory stays. Each method runs three times, interleaved,
// into a fresh output file; the best time counts. Ratios are engine / zip.

#include "ZipTestSupport.h"
#include "platform/classes/Component.h"
#include "zip/ZipVault.h"

#include "TestEnv.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>

namespace {

namespace fs = std::filesystem;
using ziptest::Quote;
using ziptest::Shell;
using Vault = std::unique_ptr<TZipVault, plat::ComponentDeleter>;

std::string MakeCorpus(const testenv::TempDir& dir)
{
    const std::string source = dir.file("src");
    std::mt19937_64 rng(42);
    std::lognormal_distribution<double> size(10.5, 1.6);
    int64_t bytes = 0;
    int files = 0;
    while (bytes < 60LL << 20) {
        const std::string folder = source + "/d" + std::to_string(files / 100);
        fs::create_directories(folder);
        const size_t n = static_cast<size_t>(std::min(size(rng), 4e6));
        std::string data(n, '\0');
        for (size_t i = 0; i < n; ++i)
            data[i] = files % 2 ? static_cast<char>(rng()) : static_cast<char>('a' + (i * 7 + (i >> 5)) % 26);
        testenv::writeFile(folder + "/f" + std::to_string(files) + ".dat", data);
        bytes += static_cast<int64_t>(n);
        ++files;
    }
    const std::string corpus = dir.file("corpus.zip");
    Shell("cd " + Quote(source) + " && zip -q -r -1 " + Quote(corpus) + " .");
    std::printf("corpus: %d files, %lld MB\n", files, static_cast<long long>(bytes >> 20));
    return corpus;
}

std::map<std::string, double> gBest;

void Time(const std::string& name, const std::string& out, const std::function<void()>& run)
{
    fs::remove(out);
    Shell("sync");
    const auto t0 = std::chrono::steady_clock::now();
    run();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    auto it = gBest.find(name);
    if (it == gBest.end() || s < it->second)
        gBest[name] = s;
    std::string count;
    Shell("unzip -Z1 " + Quote(out) + " | wc -l", &count);
    std::printf("%-22s %8.3f s  %s", name.c_str(), s, count.c_str());
}

} // namespace

int main()
{
    testenv::TempDir dir;
    const std::string whole = testenv::readFile(MakeCorpus(dir));
    const size_t central = whole.rfind(std::string("PK\x05\x06", 4));
    const size_t dirStart = static_cast<size_t>(static_cast<uint8_t>(whole[central + 16]))
        | static_cast<size_t>(static_cast<uint8_t>(whole[central + 17])) << 8
        | static_cast<size_t>(static_cast<uint8_t>(whole[central + 18])) << 16
        | static_cast<size_t>(static_cast<uint8_t>(whole[central + 19])) << 24;
    const size_t middle = whole.find(std::string("PK\x03\x04", 4), whole.size() / 2);
    const std::map<std::string, std::string> damaged {
        { "directory cut", whole.substr(0, dirStart) },
        { "bytes inserted", whole.substr(0, middle) + std::string(5000, 'G') + whole.substr(middle) },
    };
    const std::string in = dir.file("damaged.zip"), out = dir.file("out.zip");
    for (int round = 0; round < 3; ++round)
        for (const auto& [what, bytes] : damaged) {
            testenv::writeFile(in, bytes);
            Time(what + "/us", out, [&] {
                Vault zv(new TZipVault(nullptr));
                zv->SetFileName(in);
                zv->RepairArchive(out);
            });
            Time(what + "/zip", out, [&] {
                Shell("yes | timeout 120 zip -FF " + Quote(in) + " --out " + Quote(out) + " >/dev/null 2>&1");
            });
        }
    for (const auto& [what, bytes] : damaged)
        std::printf("%-16s us %.3f s, zip -FF %.3f s: %.2fx zip\n", what.c_str(), gBest[what + "/us"],
            gBest[what + "/zip"], gBest[what + "/us"] / gBest[what + "/zip"]);
    return 0;
}
