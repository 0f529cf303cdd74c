/*
 * Feeds arbitrary bytes to the registry file parser: a rejection must come with a reason, and an
 * accepted tree must survive writing and parsing again.
 */
#include "RegistryFileFuzz.h"

#include "FuzzInputs.h"
#include "platform/win/RegistryStore.h"

#include <string>

using testenv::fuzzRequire;

void FuzzRegistryFile(const uint8_t* data, size_t size)
{
    // The explicit length keeps zero bytes inside the input.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string reason;
    const auto tree = plat::RegistryStore::Parse(text, &reason);
    if (!tree) {
        fuzzRequire(!reason.empty(), "a rejected file without a reason");
        return;
    }
    const std::string written = plat::RegistryStore::Serialize(*tree);
    std::string again;
    const auto back = plat::RegistryStore::Parse(written, &again);
    fuzzRequire(back.has_value(), "a written file does not read back");
    fuzzRequire(*back == *tree, "a written file reads back different");
}
