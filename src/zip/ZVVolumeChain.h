#pragma once
// TZVVolumeChain: the volume files of a split archive read as one stream, one after the other,
// so that an entry that runs from one volume into the next reads as one piece.

#include "platform/fs/FileStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TZVVolumeChain : public plat::TStream {
public:
    // Opens the volumes (read-only, sharing everything) in the order given; raises EFOpenError.
    explicit TZVVolumeChain(const std::vector<std::string>& Names);

    // Where volume Disk begins in the chain; past the end for a volume it does not have.
    int64_t Start(uint32_t Disk) const;

    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override; // nothing: the chain is read-only
    int64_t Seek(int64_t Offset, plat::TSeekOrigin Origin) override;
    int64_t Size() override { return FSize; }
    void SetSize(int64_t NewSize) override;

private:
    std::vector<std::unique_ptr<plat::TFileStream>> FVolumes;
    std::vector<int64_t> FStarts;
    int64_t FSize = 0;
    int64_t FPosition = 0;
};
