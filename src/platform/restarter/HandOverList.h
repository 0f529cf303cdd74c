#pragma once
// The list of files the update hands over to the restarter ("NUPDATE.LST"), with what it checked of
// each when it arrived. One line a file:
//
//   <size> <sha256> <name>
//
// optionally followed by the digests of the file's pieces (see Sha256.h), which let the restarter
// check the file on every core at once:
//
//   chunks <piece size> <count>
//   chunk <sha256>               (count lines, the pieces in order)
//
// A list without piece lines is checked a whole file at a time. Digests are 64 lower-case hex
// digits. The list is read whole or not at all: a line that is none of these, a piece count that does
// not fit the size, a missing or extra piece line makes the whole list refused.

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct TListedFile {
    std::string Name;
    int64_t Size = 0;
    std::string Sha256;
    int64_t ChunkBytes = 0; // 0: no piece digests
    std::vector<std::string> Chunks;
};

// The bounds of a piece's size a list may give.
constexpr int64_t kListChunkMin = int64_t(4) << 10;
constexpr int64_t kListChunkMax = int64_t(1) << 30;

// The list's text.
std::string HandOverListText(const std::vector<TListedFile>& Files);
// The files of a list's text; false, with the line and what is wrong with it in Error, when the
// list is not one.
bool ParseHandOverList(const std::string& Text, std::vector<TListedFile>& Files, std::string& Error);

// The note the program leaves beside the hand-over file before it hands the list over, and the
// restarter removes once its swap is committed: a start that finds it knows an update was handed
// over and not seen through, and tells whether it is in place by one of its files. Lines:
//
//   new <version>
//   old <version>
//   tell <size> <sha256> <path>
//
// (a version may be empty; no tell line when no new file differs from what its place holds).
inline constexpr const char* kPendingUpdateName = "NUPDATE.PND";

struct TPendingUpdate {
    std::string NewVersion;
    std::string OldVersion; // the version that handed the update over
    // A file the update changes: its place, and the new file's size and SHA-256.
    std::string Tell;
    int64_t TellSize = 0;
    std::string TellSha256;
};

std::string PendingUpdateText(const TPendingUpdate& Note);
bool ParsePendingUpdate(const std::string& Text, TPendingUpdate& Note);
// Writes the note into Folder, durably; false when it could not.
bool WritePendingUpdate(const std::string& Folder, const TPendingUpdate& Note);
// Reads and removes the note in Folder; false when there is none or it cannot be read.
bool TakePendingUpdate(const std::string& Folder, TPendingUpdate& Note);
// Whether the update is in place: its telling file holds the new content.
bool PendingUpdateInstalled(const TPendingUpdate& Note);

} // namespace plat
