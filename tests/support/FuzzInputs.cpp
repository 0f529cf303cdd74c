#include "FuzzInputs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace testenv {

std::vector<std::string> fuzzInputs(const std::vector<std::string>& folders)
{
    std::vector<std::string> out;
    const char* source = std::getenv("TESSALY_SOURCE_DIR");
    for (const auto& folder : folders) {
        const std::filesystem::path top = std::filesystem::path(source ? source : ".") / folder;
        if (!std::filesystem::is_directory(top))
            continue;
        for (const auto& e : std::filesystem::recursive_directory_iterator(top))
            if (e.is_regular_file() && e.path().filename() != "README.md")
                out.push_back(e.path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

void fuzzRequire(bool ok, const char* what)
{
    if (ok)
        return;
    std::fprintf(stderr, "fuzz harness: %s\n", what);
    std::abort();
}

} // namespace testenv
