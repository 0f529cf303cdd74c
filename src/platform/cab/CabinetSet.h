#pragma once
// A cabinet set read as one cabinet: the cabinets that belong with the one given are found and
// checked (same set ID, numbers in sequence, continued folders and files that match on both sides),
// and their folders are joined into one cabinet made of ranges of the set's files, which the cabinet
// library then reads as a single cabinet. Its own joining of a set drops the files that begin in a
// later cabinet inside a folder continued from an earlier one, and refuses a folder that goes on
// across three cabinets with a different file at each cut.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat {

class TJoinedCabinet {
public:
    TJoinedCabinet() = default;
    ~TJoinedCabinet();
    TJoinedCabinet(const TJoinedCabinet&) = delete;
    TJoinedCabinet& operator=(const TJoinedCabinet&) = delete;

    // Why another cabinet of the set, found at a path, may not be read; empty when it may.
    using TRefusal = std::function<std::string(const std::string& path)>;

    // Reads the set of cabinet: the earlier cabinets its header names, where they are found, and
    // every later one, each looked for beside it, then in setFolders (names compared without
    // regard to case); a cabinet refuse names a reason for is not read. Empty when joined, else why
    // not.
    std::string Join(
        const std::string& cabinet, const std::vector<std::string>& setFolders, const TRefusal& refuse = {});
    // The other cabinets of the set that were read, in set order.
    const std::vector<std::string>& Others() const { return FOthers; }

    int64_t Size() const { return FSize; }
    // Up to bytes of the joined cabinet from offset; -1 when a cabinet cannot be read.
    int64_t ReadAt(int64_t offset, void* buffer, int64_t bytes) const;
    // Per file of the joined cabinet, in its order: whether it begins in the cabinet given or a
    // later one (the files that begin in earlier cabinets are there only as data of their folders).
    const std::vector<bool>& Wanted() const { return FWanted; }

private:
    struct Piece {
        int64_t At = 0; // in the joined cabinet
        std::string Bytes; // made here, or
        int Source = -1; // a range of this cabinet file
        int64_t Offset = 0;
        int64_t Length = 0;
    };
    void Add(std::string bytes);
    void AddRange(int source, int64_t offset, int64_t length);

    std::vector<int> FFiles;
    std::vector<Piece> FPieces;
    int64_t FSize = 0;
    std::vector<bool> FWanted;
    std::vector<std::string> FOthers;
};

} // namespace plat
