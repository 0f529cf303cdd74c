#pragma once
// TZVArchiveItem: one entry as FindFirst and FindNext describe it, with the search state that
// lets FindNext go on from it.

#include <cstdint>
#include <string>

struct TInternalSearchRec {
    int32_t ItemNo = 0; // index of the current match; FindNext starts after it
    std::string CFindMask; // the search mask with "/" separators
    bool FWildCards = false;
    int32_t FFindAttr = 0;
    std::string ExclusionMask;
    bool UseProperties = false; // match the component's FileMasks and ExclusionMasks instead
};

struct TZVArchiveItem {
    std::string FileName; // name part of the stored name
    std::string StoredPath; // folder part with a trailing separator, "" at the root
    int64_t CompressedSize = 0;
    int64_t UncompressedSize = 0;
    double CompressionRate = 0;
    bool Encrypted = false;
    uint16_t LastModFileDate = 0;
    uint16_t LastModFileTime = 0;
    uint32_t CRC = 0;
    uint32_t ExternalFileAttributes = 0;
    std::string Comment;
    TInternalSearchRec Handle;
};
