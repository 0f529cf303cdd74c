/*
 * Maps one running position onto several open files, so callers need not know where the volumes
 * meet. The constructor records each volume's start and the total size once, and Read and Seek
 * work from those figures. FPosition is what counts: each read sets the volume's own position from
 * it first.
 */
#include "zip/ZVVolumeChain.h"

#include <algorithm>

TZVVolumeChain::TZVVolumeChain(const std::vector<std::string>& Names)
{
    for (const std::string& name : Names) {
        FVolumes.push_back(
            std::make_unique<plat::TFileStream>(name, plat::fmOpenRead | plat::fmShareDenyNone));
        FStarts.push_back(FSize);
        FSize += FVolumes.back()->Size();
    }
}

int64_t TZVVolumeChain::Start(uint32_t Disk) const
{
    return Disk < FStarts.size() ? FStarts[Disk] : FSize;
}

int64_t TZVVolumeChain::Read(void* Buffer, int64_t Count)
{
    auto* out = static_cast<uint8_t*>(Buffer);
    int64_t done = 0;
    while (done < Count && FPosition < FSize) {
        // Finds the last volume that starts at or before FPosition: with starts 0, 100, 250 and
        // position 100, next points to 250 and v is 1. An empty volume shares its start with the
        // one after it and is skipped.
        const auto next = std::upper_bound(FStarts.begin(), FStarts.end(), FPosition);
        const size_t v = static_cast<size_t>(next - FStarts.begin()) - 1;
        const int64_t end = v + 1 < FStarts.size() ? FStarts[v + 1] : FSize;
        plat::TFileStream& volume = *FVolumes[v];
        volume.SetPosition(FPosition - FStarts[v]);
        const int64_t got = volume.Read(out + done, std::min(Count - done, end - FPosition));
        if (got <= 0)
            break;
        done += got;
        FPosition += got;
    }
    return done;
}

int64_t TZVVolumeChain::Write(const void*, int64_t)
{
    return 0;
}

int64_t TZVVolumeChain::Seek(int64_t Offset, plat::TSeekOrigin Origin)
{
    const int64_t base = Origin == plat::TSeekOrigin::soBeginning ? 0
        : Origin == plat::TSeekOrigin::soCurrent                  ? FPosition
                                                                  : FSize;
    // Read needs a position of at least 0 to find a volume; one past the end is allowed and reads
    // nothing.
    FPosition = std::max<int64_t>(base + Offset, 0);
    return FPosition;
}

void TZVVolumeChain::SetSize(int64_t)
{
    throw plat::EWriteError();
}
