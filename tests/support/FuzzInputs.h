#pragma once
// Inputs the regression tests replay through a fuzz harness: the checked-in seed corpus and the
// inputs that once crashed the target.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testenv {

// Every regular file below the folders (relative to the source folder), README.md aside, sorted.
std::vector<std::string> fuzzInputs(const std::vector<std::string>& folders);

// Stops the process with the message when a harness finds a broken promise (a fuzzer crash).
void fuzzRequire(bool ok, const char* what);

// A file Name in a private folder made once per prefix under TMPDIR, else on tmpfs where there is one
// (every run of a harness replaces it); the file and its folder go when the process ends normally.
const std::string& fuzzScratchFile(const std::string& prefix, const std::string& name);

// A private folder made once per prefix in the same place, for harnesses that write several files;
// it goes with all it holds when the process ends normally.
const std::string& fuzzScratchFolder(const std::string& prefix);

inline const uint8_t* fuzzBytes(const std::string& s)
{
    return reinterpret_cast<const uint8_t*>(s.data());
}

} // namespace testenv
