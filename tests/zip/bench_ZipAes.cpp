// AES-256 against 7-Zip (one thread) in the same run: the test of 7-Zip AES-256 archives of
// generated corpora: 4,000 small files (where the key derivation of each entry weighs most), 25
// large ones (where the cipher and the authentication code do), and a mixed corpus of about
// 220 MB in some thousands of files, which is also added at mode 1. Methods run in interleaved
// rounds; the best and the median time count; ratios are engine / 7z. The key derivation of one
// entry is timed on its own to show its share of the test.
//
//   bench_zip_aes [--rounds=N] [--no-mixed]

#include "ZipTestSupport.h"
#include "platform/classes/Component.h"
#include "zip/ZVAesCrypt.h"
#include "zip/ZipVault.h"

#include "TestEnv.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ziptest::Quote;
using ziptest::Shell;
using TVault = std::unique_ptr<TZipVault, plat::ComponentDeleter>;

const std::string kPassword = "bench pass";

// Text, random and noisy repeated files; sizes log-normal around 8 KB up to 4 MB.
int64_t MakeCorpus(const std::string& src)
{
    std::mt19937_64 rng(1234);
    std::lognormal_distribution<double> size(9.6, 1.5);
    int64_t bytes = 0;
    for (int i = 0; bytes < 220LL << 20; ++i) {
        const std::string folder = src + "/d" + std::to_string(i / 200);
        fs::create_directories(folder);
        std::string data(static_cast<size_t>(std::min(size(rng), 4e6)), '\0');
        for (size_t k = 0; k < data.size(); ++k)
            data[k] = static_cast<char>(i % 3 == 0 ? 'a' + rng() % 16
                    : i % 3 == 1                   ? rng()
                                                   : (k % 700) ^ (rng() % 9 == 0));
        testenv::writeFile(folder + "/f" + std::to_string(i) + ".dat", data);
        bytes += static_cast<int64_t>(data.size());
    }
    return bytes;
}

// 4,000 files of 200 bytes to 4 KB, text and random, in 20 folders.
void MakeSmallCorpus(const std::string& src)
{
    std::mt19937_64 rng(99);
    for (int i = 0; i < 4000; ++i) {
        const std::string folder = src + "/s" + std::to_string(i / 200);
        fs::create_directories(folder);
        std::string data(200 + rng() % 3800, '\0');
        for (char& c : data)
            c = static_cast<char>(i % 2 == 0 ? 'a' + rng() % 16 : rng());
        testenv::writeFile(folder + "/f" + std::to_string(i) + ".dat", data);
    }
}

// 25 files of 8 MB, text and random.
void MakeLargeCorpus(const std::string& src)
{
    std::mt19937_64 rng(7);
    fs::create_directories(src);
    for (int i = 0; i < 25; ++i) {
        std::string data(8 << 20, '\0');
        for (char& c : data)
            c = static_cast<char>(i % 2 == 0 ? 'a' + rng() % 16 : rng());
        testenv::writeFile(src + "/l" + std::to_string(i) + ".dat", data);
    }
}

double Seconds(const std::function<void()>& run)
{
    const auto t0 = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void EngineAdd(const std::string& src, const std::string& archive)
{
    fs::remove(archive);
    TVault zv(new TZipVault(nullptr));
    zv->SetFileName(archive);
    zv->SetCompressionMode(1);
    zv->SetEncryptionMethod(TZVCryptoAlgorithm::caAES_256);
    zv->SetPassword(kPassword);
    zv->OpenArchive();
    zv->SetBaseDir(src);
    zv->AddFiles("*", kAllAttributes, "");
}

void EngineTest(const std::string& archive)
{
    TVault zv(new TZipVault(nullptr));
    zv->SetFileName(archive);
    zv->OpenArchive(0);
    zv->SetPassword(kPassword);
    zv->TestFiles("*.*", kAllAttributes, "");
    if (zv->FailedEntryCount() != 0)
        std::abort();
}

// Seconds per AES-256 entry for the key material (keys and verifier) over a fresh salt.
// The best of five batches: a busy machine stretches a single one.
double KeyDerivation()
{
    constexpr int kRuns = 200;
    double best = 1e9;
    for (int batch = 0; batch < 5; ++batch)
        best = std::min(best, Seconds([] {
            for (int i = 0; i < kRuns; ++i)
                if (TPBKDF2(kPassword, 16, kAesIterations)
                        .GetKeyBytes(2 * 32 + kAesPasswordVerifierSize)
                        .empty())
                    std::abort();
        }));
    return best / kRuns;
}

void SevenZipAdd(const std::string& src, const std::string& archive)
{
    fs::remove(archive);
    if (Shell("cd " + Quote(src) + " && 7z a -tzip -mem=AES256 -mx1 -mmt1 -p" + Quote(kPassword) + " "
            + Quote(archive) + " . > /dev/null")
        != 0)
        std::abort();
}

// The best and the median of the times of one method.
struct Times {
    std::vector<double> t;
    double Best() const { return *std::min_element(t.begin(), t.end()); }
    double Median() const
    {
        std::vector<double> s = t;
        std::sort(s.begin(), s.end());
        return s[s.size() / 2];
    }
};

void SevenZipTest(const std::string& archive)
{
    if (Shell("7z t -mmt1 -p" + Quote(kPassword) + " " + Quote(archive) + " > /dev/null") != 0)
        std::abort();
}

void Report(const char* what, int rounds, const Times& engine, const Times& sevenZip)
{
    std::printf("%s, %d rounds (seconds): engine best %.3f median %.3f  7z best %.3f median %.3f  "
                "engine/7z best %.2f median %.2f\n",
        what, rounds, engine.Best(), engine.Median(), sevenZip.Best(), sevenZip.Median(),
        engine.Best() / sevenZip.Best(), engine.Median() / sevenZip.Median());
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 3;
    bool mixed = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
        if (std::strcmp(argv[i], "--no-mixed") == 0)
            mixed = false;
    }
    testenv::TempDir dir;
    const std::string small = dir.file("small.zip"), large = dir.file("large.zip");
    MakeSmallCorpus(dir.file("small"));
    SevenZipAdd(dir.file("small"), small);
    MakeLargeCorpus(dir.file("large"));
    SevenZipAdd(dir.file("large"), large);
    Times smallE, small7, largeE, large7;
    for (int r = 0; r < rounds; ++r) {
        smallE.t.push_back(Seconds([&] { EngineTest(small); }));
        small7.t.push_back(Seconds([&] { SevenZipTest(small); }));
        largeE.t.push_back(Seconds([&] { EngineTest(large); }));
        large7.t.push_back(Seconds([&] { SevenZipTest(large); }));
    }
    Report("AES-256 test of 4,000 small entries", rounds, smallE, small7);
    const double kdf4000 = KeyDerivation() * 4000;
    std::printf("key derivation of 4,000 entries alone: %.3f s, %.0f%% of the engine's test\n", kdf4000,
        100 * kdf4000 / smallE.Best());
    Report("AES-256 test of 25 entries of 8 MB", rounds, largeE, large7);
    std::fflush(stdout);
    if (!mixed)
        return 0;

    const std::string src = dir.file("src");
    const int64_t bytes = MakeCorpus(src);
    int64_t files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(src))
        files += e.is_regular_file() ? 1 : 0;
    const std::string ref = dir.file("7z.zip"), ours = dir.file("ours.zip");
    SevenZipAdd(src, ref);
    std::fprintf(stderr, "corpus: %lld MB, 7z archive %lld MB\n", static_cast<long long>(bytes >> 20),
        static_cast<long long>(fs::file_size(ref) >> 20));
    double addE = 1e9, add7 = 1e9, testE = 1e9, test7 = 1e9, kdf = 1e9;
    for (int r = 0; r < rounds; ++r) {
        Shell("sync");
        addE = std::min(addE, Seconds([&] { EngineAdd(src, ours); }));
        add7 = std::min(add7, Seconds([&] { SevenZipAdd(src, ref); }));
        testE = std::min(testE, Seconds([&] { EngineTest(ref); }));
        test7 = std::min(test7, Seconds([&] {
            if (Shell("7z t -mmt1 -p" + Quote(kPassword) + " " + Quote(ref) + " > /dev/null") != 0)
                std::abort();
        }));
        kdf = std::min(kdf, KeyDerivation());
        std::fprintf(stderr, "round %d done\n", r + 1);
    }
    // Our archive passes 7-Zip's own test.
    if (Shell("7z t -p" + Quote(kPassword) + " " + Quote(ours) + " > /dev/null") != 0)
        std::abort();
    std::printf("best of %d (seconds): AES-256 test engine %.3f  7z %.3f  engine/7z %.2f\n", rounds, testE,
        test7, testE / test7);
    const double kdfAll = kdf * static_cast<double>(files);
    std::printf("key derivation: %.3f ms per entry x %lld entries = %.3f s, %.0f%% of the engine's test, "
                "alone %.2fx 7z's test\n",
        kdf * 1e3, static_cast<long long>(files), kdfAll, 100 * kdfAll / testE, kdfAll / test7);
    std::printf("best of %d (seconds): AES-256 add mode 1 engine %.3f  7z %.3f  engine/7z %.2f\n", rounds,
        addE, add7, addE / add7);
    return 0;
}
