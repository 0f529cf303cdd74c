#pragma once
// TZVVolumeWriter: the archive component's part that writes onto the volumes of a multi-volume
// archive: bytes across volume boundaries (moving on when one is full), and the entries of a
// commit, each made apart first and then placed with its local header whole on one volume. The
// volume in use, and the next one, come through the engine context.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TZVDirManager;
class TZVEngineContext;
class TZVEntryWriter;
class TZVVolumeChain;
struct TDirItem;
namespace plat {
class TMemoryStream;
class TStream;
} // namespace plat

class TZVVolumeWriter {
public:
    // Entries too large to be made in memory are made in a temporary file in TempDir ("": the
    // system's).
    explicit TZVVolumeWriter(TZVEngineContext& Context, std::string TempDir = {})
        : FContext(Context)
        , FTempDir(std::move(TempDir))
    {
    }

    // Count bytes onto the volumes, moving on when one is full; a Reserve (-1: none) more must fit
    // with them, else they start the next. The second form raises native code 46 when short.
    int64_t WriteAcrossVolumes(const void* Buffer, int64_t Count, int64_t Reserve);
    void WriteAllAcrossVolumes(const void* Buffer, int64_t Count, int64_t Reserve);
    // Copies Count bytes (-1: the rest) of Source onto the volumes in blocks of 1,000,000 bytes.
    void CopyStreamWithProgress(
        plat::TStream& Source, bool Progress, int64_t Reserve, int64_t Count, bool& Cancel);
    int64_t RoomOnVolume() const; // by the size limit and the free space of the disk
    void NextWriteVolume();
    // The entries of Dir's directory from First on onto the volumes; kept ones copied from Old
    // when there is one. False when the commit is cancelled or aborted.
    bool WriteEntriesOnVolumes(TZVDirManager& Dir, int First, TZVEntryWriter& Writer,
        std::vector<std::pair<std::string, bool>>& Moved, TZVVolumeChain* Old);

private:
    struct TTempFile;
    bool StoreEntryOnVolumes(TZVEntryWriter& Writer, TDirItem& Item);
    bool CopyKeptEntryOnVolumes(TDirItem& Item, TZVVolumeChain& Old);
    plat::TStream& EntryBuffer(int64_t Size, plat::TMemoryStream& Memory, TTempFile& Temp);
    bool PlaceEntryOnVolumes(TDirItem& Item, plat::TStream& Entry);

    TZVEngineContext& FContext;
    std::string FTempDir;
};
