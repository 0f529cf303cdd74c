// AES-256 against 7-Zip (one thread) in the same run: the test of a 7-Zip AES-256 archive of a
// generated corpus (about 220 MB in some thousands of files), and adding that corpus at mode 1.
// Methods run in interleaved rounds; the best time counts; ratios are engine / 7z. The key
// derivation of one entry is timed on its own to show its share of the test.
//
//   bench_zip_aes [--rounds=N]

#include "ZipTestSupport.h"
#include "platform/classes/Component.h"
#include "zip/ZVAesCrypt.h"
#include "zip/ZipVault.h"

#include "TestEnv.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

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
double KeyDerivation()
{
    constexpr int kRuns = 200;
    const double total = Seconds([] {
        for (int i = 0; i < kRuns; ++i)
            if (TPBKDF2(kPassword, 16, kAesIterations).GetKeyBytes(2 * 32 + kAesPasswordVerifierSize).empty())
                std::abort();
    });
    return total / kRuns;
}

void SevenZipAdd(const std::string& src, const std::string& archive)
{
    fs::remove(archive);
    if (Shell("cd " + Quote(src) + " && 7z a -tzip -mem=AES256 -mx1 -mmt1 -p" + Quote(kPassword) + " "
            + Quote(archive) + " . > /dev/null")
        != 0)
        std::abort();
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 3;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
    testenv::TempDir dir;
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
