#pragma once
// Archives made by the common archivers for the editing tests, and what every peer reads from an
// edited archive: each entry's data and raw stored bytes, its mode and comment, and whether
// unzip, 7z, Python and a streaming bsdtar accept the whole archive.

#include <map>
#include <string>
#include <vector>

namespace ziptest {

constexpr const char* kEditPassword = "pw";

// The maker of an archive: its name and the program it needs.
struct ArchiveMaker {
    const char* name;
    const char* program;
};
extern const ArchiveMaker kArchiveMakers[6];

// The files every made archive holds, stored in this order (no folder entries): name and bytes.
// "run.sh" is stored with mode 0755.
const std::vector<std::pair<std::string, std::string>>& EditSourceFiles();

// Writes the archive arc as maker makes it from EditSourceFiles (work is a scratch folder).
// Info-ZIP's archive is encrypted with kEditPassword. False when the maker failed.
bool MakePeerArchive(const std::string& maker, const std::string& arc, const std::string& work);

// One entry as Python reads it.
struct PeerEntry {
    std::string data; // decompressed (decrypted with kEditPassword when encrypted)
    std::string raw; // the stored bytes behind the local header
    unsigned mode = 0; // the Unix mode half of the external attributes
    unsigned flags = 0;
    std::string comment;
};
struct PeerView {
    std::map<std::string, PeerEntry> entries;
    std::vector<std::string> order;
    std::string comment;
    std::string error; // "" when Python read everything
};
PeerView ReadWithPython(const std::string& arc);

// Runs unzip -t, 7z t and a streaming "bsdtar -xf - <" (into work) on arc, each with the
// password; answers "" when all pass, else what failed. The streamed files are compared with
// the expected contents (name to bytes).
std::string CheckWithPeers(
    const std::string& arc, const std::string& work, const std::map<std::string, std::string>& expected);

} // namespace ziptest
