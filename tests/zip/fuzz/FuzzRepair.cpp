/*
 * Writes the input to a scratch file, has one vault repair it into a second file, and checks the
 * result with another vault. A repair may refuse by throwing, but then no output may remain.
 * Broken promises abort the process, and an exception while reopening or testing the output is not
 * caught here either.
 */
#include "FuzzHarness.h"

#include "FuzzInputs.h"

#include "zip/ZipVault.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

using Vault = std::unique_ptr<TZipVault, plat::ComponentDeleter>;

const std::string& Folder()
{
    return testenv::fuzzScratchFolder("tessaly-fuzz-repair");
}

// A file that cannot be opened reads as an empty string.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

} // namespace

void FuzzRepair(const uint8_t* data, size_t size)
{
    const std::string in = Folder() + "/in.zip", out = Folder() + "/out.zip";
    const std::string original(reinterpret_cast<const char*>(data), size);
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the vault opens it.
    std::ofstream(in, std::ios::binary | std::ios::trunc) << original;
    ::unlink(out.c_str());
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(in);
    bool repaired = true;
    try {
        zv->RepairArchive(out);
    } catch (const std::exception&) {
        repaired = false;
    }
    // The damaged archive is only ever read.
    if (Read(in) != original)
        std::abort();
    if (!repaired) {
        if (::access(out.c_str(), F_OK) == 0)
            std::abort(); // a failed repair leaves no output behind
        return;
    }
    // Collected before the test below, whose failure handler looks names up here by reference.
    std::set<std::string> unverified;
    for (const TZVRepairNote& note : zv->RepairNotes())
        if (note.Kept)
            unverified.insert(note.Name);
    // The repaired archive opens from its own directory, and every entry that was not reported
    // as kept unchecked passes its test.
    Vault check(new TZipVault(nullptr));
    check->SetFileName(out);
    // Opening must succeed without tolerance for damage, or a bad repair could go unnoticed.
    check->SetOpenCorruptedArchives(false);
    check->OnPassword = [](plat::TObject*, const std::string&, std::string&, bool& skip) { skip = true; };
    check->OnProcessFileFailure = [&](plat::TObject*, const std::string& name, TZVProcessOperation, int, int,
                                      const std::string&, TZVAction& action) {
        if (!unverified.count(name)) {
            std::fprintf(stderr, "kept entry \"%s\" fails its test\n", name.c_str());
            std::abort();
        }
        action = TZVAction::fxaIgnore;
    };
    check->Options().SetRecurse(true);
    check->OpenArchive(0);
    if (check->DirectoryRebuilt())
        std::abort();
    check->TestFiles("*.*", kAllAttributes, "");
}
