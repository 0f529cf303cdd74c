/*
 * Feeds arbitrary bytes to both unpackers, first as a cabinet and then as an SZDD file. Each call
 * writes the bytes to one input file, unpacks it into a target folder beside it and requires that
 * a failure carries a message and that no other entry appears in the root. The target is removed
 * at the end, so calls start without earlier output.
 */
#include "MsCompressedFuzz.h"

#include "FuzzInputs.h"
#include "platform/cab/MsCompressed.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A private folder for the whole run: the input file and the target folder beside it.
const std::string& Root()
{
    return testenv::fuzzScratchFolder("tessaly-fuzz-mscab");
}

// Whether the root holds nothing but the input file and the target folder.
bool NothingOutside(const std::string& input, const std::string& target)
{
    for (const auto& entry : fs::directory_iterator(Root()))
        if (entry.path() != input && entry.path() != target)
            return false;
    return true;
}

} // namespace

void FuzzMsCompressed(const uint8_t* data, size_t size)
{
    const std::string input = Root() + "/input.ex_";
    const std::string target = Root() + "/target";
    {
        // The inner block closes the stream, so all bytes are on disk before unpacking.
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Small caps, 4 MiB and 64 entries, keep a tiny input from expanding into a slow run.
    plat::TUnpackLimits limits;
    limits.MaxTotalBytes = 4 << 20;
    limits.MaxEntries = 64;
    fs::create_directories(target);
    const plat::TUnpackResult cab = plat::ExtractCabinetFile(input, target, limits);
    testenv::fuzzRequire(cab.Ok || !cab.Error.empty(), "a failed extraction says why");
    testenv::fuzzRequire(NothingOutside(input, target), "a cabinet wrote outside its folder");
    // rfind at position 0 is a prefix test; the added slash rejects a sibling such as target2.
    for (const std::string& file : cab.Files)
        testenv::fuzzRequire(file.rfind(target + "/", 0) == 0, "an entry landed outside its folder");
    const plat::TExpandResult szdd = plat::ExpandSzddFile(input, target, limits);
    testenv::fuzzRequire(szdd.Ok || !szdd.Error.empty(), "a failed expansion says why");
    testenv::fuzzRequire(NothingOutside(input, target), "an SZDD file wrote outside its folder");
    std::error_code ec;
    fs::remove_all(target, ec);
}
