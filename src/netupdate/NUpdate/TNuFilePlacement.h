#pragma once
// Puts checked files in place all together or not at all: each file is renamed over its target,
// the old targets are kept aside until every file is placed, and any failure puts every old file
// back as it was.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A file as it was checked: its name, size and SHA-256.
struct TNuCheckedFile {
    std::string Name;
    int64_t Size;
    std::string Sha256;
};

class TNuFilePlacement {
public:
    struct TFailure {
        int Id; // 972: an old file could not be set aside; 973: a new file could not be moved
        std::string Arg;
        std::string LogLine;
    };

    void Add(const std::string& From, const std::string& To);
    int Count() const { return static_cast<int>(FItems.size()); }
    // Places every file in the order added; nullopt when all are placed.
    std::optional<TFailure> PlaceAll();
    // Lines about old files that could not be removed once all were placed.
    const std::vector<std::string>& Leftovers() const { return FLeftovers; }

private:
    struct TItem {
        std::string From;
        std::string To;
    };
    struct TDone {
        std::string To;
        std::string Backup;
    };
    static void PutBack(const std::vector<TDone>& done);

    std::vector<TItem> FItems;
    std::vector<std::string> FLeftovers;
};
