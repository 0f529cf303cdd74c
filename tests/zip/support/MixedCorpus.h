#pragma once
// The benchmarks' corpora: about 220 MB in 3,000 files of mixed compressibility (text, random
// bytes, repeated blocks with noise), made once per program in a private folder; and a smaller
// tree of two kinds of file that the editing and repair benchmarks size themselves.

#include "TestEnv.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace ziptest {

struct MixedCorpus {
    testenv::TempDir dir;
    std::string source;
    int64_t bytes = 0;
    int files = 0;
};

inline MixedCorpus& TheMixedCorpus()
{
    static MixedCorpus c;
    static bool made = [] {
        MixedCorpus& k = c;
        const std::string src = k.dir.file("src");
        std::mt19937_64 rng(42);
        std::lognormal_distribution<double> size(10.0, 1.6);
        const std::string words[]
            = { "clock ", "display ", "matrix ", "firmware ", "bootloader ", "brightness ", "alarm " };
        while (k.bytes < 220LL << 20) {
            const std::string folder = src + "/d" + std::to_string(k.files / 100);
            std::filesystem::create_directories(folder);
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
        k.source = src;
        std::printf("corpus: %d files, %lld MB\n", k.files, static_cast<long long>(k.bytes >> 20));
        return true;
    }();
    (void)made;
    return c;
}

// Writes below source files of about total bytes in folders of 100: every other file random
// bytes, the rest a letter pattern that deflates well; sizes are log-normal around e^logMedian.
// Answers the number of files; bytes gets what was written.
inline int WriteTwoKindTree(const std::string& source, int64_t total, double logMedian, int64_t& bytes)
{
    std::mt19937_64 rng(42);
    std::lognormal_distribution<double> size(logMedian, 1.6);
    bytes = 0;
    int files = 0;
    while (bytes < total) {
        const std::string folder = source + "/d" + std::to_string(files / 100);
        std::filesystem::create_directories(folder);
        const size_t n = static_cast<size_t>(std::min(size(rng), 4e6));
        std::string data(n, '\0');
        for (size_t i = 0; i < n; ++i)
            data[i] = files % 2 ? static_cast<char>(rng()) : static_cast<char>('a' + (i * 7 + (i >> 5)) % 26);
        testenv::writeFile(folder + "/f" + std::to_string(files) + ".dat", data);
        bytes += static_cast<int64_t>(n);
        ++files;
    }
    return files;
}

} // namespace ziptest
