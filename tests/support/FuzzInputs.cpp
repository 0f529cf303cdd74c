/*
 * Lists the corpus files a harness replays, stops the process on a failed check and hands out
 * scratch paths. Scratch paths are kept in two maps by prefix, so a prefix gets its temporary
 * folder on the first request and the same path afterwards. The first folder made also registers
 * an exit handler that walks both maps and deletes what they name.
 */
#include "FuzzInputs.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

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
    // Directory iteration has no fixed order; sorting makes the replay order repeatable.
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

namespace {

// Prefix -> file; read by the exit handler, which can capture nothing.
std::map<std::string, std::string>& ScratchFiles()
{
    static std::map<std::string, std::string> files;
    return files;
}

std::map<std::string, std::string>& ScratchFolders()
{
    static std::map<std::string, std::string> folders;
    return folders;
}

void RemoveScratchFiles()
{
    // rmdir removes only an empty folder, so the folder goes only if nothing but the named file
    // was put in it.
    for (const auto& [prefix, file] : ScratchFiles()) {
        ::unlink(file.c_str());
        ::rmdir(std::filesystem::path(file).parent_path().c_str());
    }
    for (const auto& [prefix, folder] : ScratchFolders()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

std::string MakeScratchFolder(const std::string& prefix)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = tmp && *tmp ? tmp : access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    // mkdtemp writes over the six X in place, so the pattern must be a writable string; made
    // points into it and is copied into the returned string before the pattern goes.
    std::string pattern = base + "/" + prefix + "-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    fuzzRequire(made != nullptr, "no temporary folder");
    static const bool registered = [] {
        ScratchFiles(); // made before the handler is registered, so they outlive it
        ScratchFolders();
        return std::atexit(RemoveScratchFiles) == 0;
    }();
    (void)registered;
    return made;
}

} // namespace

const std::string& fuzzScratchFile(const std::string& prefix, const std::string& name)
{
    // A later call with the same prefix gets the first path, whatever name it passes.
    auto& files = ScratchFiles();
    if (const auto found = files.find(prefix); found != files.end())
        return found->second;
    return files[prefix] = MakeScratchFolder(prefix) + "/" + name;
}

const std::string& fuzzScratchFolder(const std::string& prefix)
{
    auto& folders = ScratchFolders();
    if (const auto found = folders.find(prefix); found != folders.end())
        return found->second;
    return folders[prefix] = MakeScratchFolder(prefix);
}

} // namespace testenv
