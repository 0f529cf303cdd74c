// Writing onto the volumes of a multi-volume archive.

#include "zip/ZVVolumeWriter.h"

#include "platform/classes/SysUtils.h"
#include "platform/fs/FileStream.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/SafeFolder.h"
#include "zip/ZVDirManager.h"
#include "zip/ZVEngineContext.h"
#include "zip/ZVEntryWriter.h"
#include "zip/ZVException.h"
#include "zip/ZVVolumeChain.h"
#include "zip/ZVVolumeNumberInfo.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int64_t kCopyBlock = 1000000;
// Entries up to this size are made in memory before they go onto the volumes.
constexpr int64_t kInMemoryEntry = 16 << 20;

} // namespace

// Deletes a temporary file when it goes out of scope.
struct TZVVolumeWriter::TTempFile {
    std::string Path;
    std::unique_ptr<plat::TFileStream> Stream;
    ~TTempFile()
    {
        // Members are destroyed only after this body has run, so the stream is closed by hand
        // before its file is deleted.
        Stream.reset();
        if (!Path.empty())
            plat::DeleteFile(Path);
    }
};

int64_t TZVVolumeWriter::RoomOnVolume() const
{
    int64_t free = FContext.VolumeDiskFree();
    if (free < 0)
        free = INT64_MAX; // unknown: the size limit alone counts
    // The limit bounds the whole volume, so what the volume already holds is taken off. With a
    // limit of 1000000, 900000 bytes written and more than that free on the disk, the room is
    // 100000. Zero or less means no limit.
    const int64_t limit = FContext.VolumeSizeLimit(FContext.VolumeNumbers());
    return limit > 0 ? std::min(free, limit - FContext.VolumeInUse()->Size()) : free;
}

void TZVVolumeWriter::NextWriteVolume()
{
    if (FContext.Policy().Spanning == TZVSpanningMode::smSpanning)
        if (auto* file = dynamic_cast<plat::TFileStream*>(FContext.VolumeInUse()))
            file->FlushBuffers(); // the disk is about to come out
    TZVVolumeNumberInfo next;
    next.SetVolumeNumber(FContext.VolumeNumbers().VolumeNumber() + 1);
    FContext.OpenVolume(next);
}

// Returns how many bytes were written; fewer than Count means failure. A negative Reserve lets the
// block be split: 100 bytes with room for 30 go as 30 and 70. With a Reserve of 0 or more, a
// volume already in use takes the block only if it fits whole with Reserve bytes to spare.
int64_t TZVVolumeWriter::WriteAcrossVolumes(const void* Buffer, int64_t Count, int64_t Reserve)
{
    const auto* p = static_cast<const uint8_t*>(Buffer);
    if (FContext.Policy().Spanning == TZVSpanningMode::smNone)
        return FContext.VolumeInUse()->Write(p, Count);
    int64_t done = 0;
    while (done < Count) {
        const int64_t room = RoomOnVolume();
        const int64_t left = Count - done;
        // A volume that holds nothing yet takes the block however large it is.
        plat::TStream& volume = *FContext.VolumeInUse();
        const bool fresh = volume.Size() == 0;
        // A full volume that holds data leads on to the next one. An empty one without room ends
        // the loop, which could otherwise open volume after volume without writing a byte.
        if (room < 0 || (fresh && room == 0))
            break;
        if (Reserve < 0 || room >= left + Reserve || fresh) {
            const int64_t n = std::min(room, left);
            // On a volume already in use a short write is not final: what went through is counted
            // and the rest goes to the next volume.
            const int64_t written = volume.Write(p + done, n);
            done += std::max<int64_t>(written, 0);
            if (written < n && fresh)
                break; // not even an empty disk takes it
        }
        if (done < Count)
            NextWriteVolume();
    }
    return done;
}

void TZVVolumeWriter::WriteAllAcrossVolumes(const void* Buffer, int64_t Count, int64_t Reserve)
{
    if (WriteAcrossVolumes(Buffer, Count, Reserve) != Count)
        throw EZVException(zneWriteError, FContext.ErrorSource());
}

// Copies Count bytes from Source's position, or all that is left when Count is negative. A total
// of 2500000 takes three blocks and reports 40, 80 and 100 percent. Cancel takes effect between
// blocks, and what has been written stays on the volumes.
void TZVVolumeWriter::CopyStreamWithProgress(
    plat::TStream& Source, bool Progress, int64_t Reserve, int64_t Count, bool& Cancel)
{
    Cancel = false;
    const int64_t total = Count < 0 ? Source.Size() - Source.Position() : Count;
    if (Progress)
        Cancel = !FContext.CopyProgress(TZVProgressPhase::ppStart, 0);
    std::vector<uint8_t> block(static_cast<size_t>(std::clamp<int64_t>(total, 1, kCopyBlock)));
    for (int64_t done = 0; done < total && !Cancel;) {
        const int64_t n = std::min<int64_t>(kCopyBlock, total - done);
        Source.ReadBuffer(block.data(), n);
        WriteAllAcrossVolumes(block.data(), n, Reserve);
        done += n;
        if (Progress)
            Cancel = !FContext.CopyProgress(
                TZVProgressPhase::ppProcess, static_cast<double>(done) / total * 100.0);
    }
    if (Progress && !Cancel)
        Cancel = !FContext.CopyProgress(TZVProgressPhase::ppEnd, 100.0);
}

// Writes the entries from First on and returns false when the operation is cancelled or aborted.
// With Old given, entries that need no new data are copied from it. Moved collects the sources of
// moved entries for the caller; nothing is deleted here.
bool TZVVolumeWriter::WriteEntriesOnVolumes(TZVDirManager& Dir, int First, TZVEntryWriter& Writer,
    std::vector<std::pair<std::string, bool>>& Moved, TZVVolumeChain* Old)
{
    TZVDirArray& dir = Dir.CDir;
    // No step here, as i advances only past a written entry: DeleteItem brings the next entry to
    // i, and a restored old version must itself be written from the same index.
    for (int i = First; i < dir.Count();) {
        TDirItem& item = dir.GetItemPtr(i);
        TZVAction action = TZVAction::fxaIgnore;
        bool written = false;
        const bool kept = Old && !WritesData(item);
        do {
            // Reset on each round: a round that fails without an exception would otherwise keep
            // the earlier fxaRetry and repeat.
            action = TZVAction::fxaIgnore;
            try {
                written = kept ? CopyKeptEntryOnVolumes(item, *Old) : StoreEntryOnVolumes(Writer, item);
            } catch (const EZVException& e) {
                const bool update
                    = item.Operation == TZVProcessOperation::poUpdate || item.Source().SrcFileName.empty();
                action = FContext.EntryFailed(update ? item.Name : item.Source().SrcFileName, item.Operation,
                    e.NativeError(), e.ErrorCode(), e.what());
            }
        } while (!written && !FContext.Cancelled() && action == TZVAction::fxaRetry);
        if (FContext.Cancelled() || action == TZVAction::fxaAbort)
            return false;
        if (!written) {
            // Ignored: a replacement keeps its old version; a new entry, or a kept one that cannot
            // be copied, is left out.
            int j = -1;
            if (Old && !kept && item.Operation != TZVProcessOperation::poAdd
                && Dir.RBCDir.FileExists(
                    item.Source().OldName.empty() ? item.Name : item.Source().OldName, j))
                dir.SetItem(i, Dir.RBCDir.GetItem(j));
            else
                dir.DeleteItem(i);
            continue;
        }
        if (item.Modified && item.Operation == TZVProcessOperation::poMove
            && !item.Source().SrcFileName.empty())
            Moved.emplace_back(item.Source().SrcFileName, item.IsFolder());
        if (!kept)
            FContext.EntryDone();
        ++i;
    }
    return true;
}

bool TZVVolumeWriter::StoreEntryOnVolumes(TZVEntryWriter& Writer, TDirItem& Item)
{
    // The entry is made apart first (in memory, or in a temporary file when large): its local
    // header is completed only after its data, when the volume that holds the header may be on
    // a disk already taken out.
    const int64_t size = Item.Source().SrcFileName.empty()
        ? static_cast<int64_t>(std::min<uint64_t>(Item.UncompressedSize(), INT64_MAX))
        : plat::FileSizeOf(Item.Source().SrcFileName);
    plat::TMemoryStream memory;
    TTempFile temp;
    plat::TStream& entry = EntryBuffer(size, memory, temp);
    if (!Writer.StoreEntry(Item, entry))
        return false;
    return PlaceEntryOnVolumes(Item, entry);
}

bool TZVVolumeWriter::CopyKeptEntryOnVolumes(TDirItem& Item, TZVVolumeChain& Old)
{
    // A kept entry is copied from the old set whole, with its data descriptor, and under a new
    // local header when it was renamed.
    const uint32_t disk = Item.CentralDir.diskNumberStart == kMarker16 ? Item.Zip64ExtInfo.diskNumberStart
                                                                       : Item.CentralDir.diskNumberStart;
    // The offset counts from the start of its volume: if the volume begins at 1000 in the chain,
    // offset 40 is chain position 1040.
    const int64_t at = Old.Start(disk) + static_cast<int64_t>(Item.LocalHeaderOffset());
    const int64_t span = StoredEntrySpan(Old, at, Item, FContext.ErrorSource());
    plat::TMemoryStream memory;
    TTempFile temp;
    plat::TStream& entry = EntryBuffer(span, memory, temp);
    int64_t header = 0;
    if (Item.Modified && Item.Operation == TZVProcessOperation::poRename) {
        const std::string renamed = RenamedLocalHeader(Old, at, Item, header);
        entry.WriteBuffer(renamed.data(), static_cast<int64_t>(renamed.size()));
    }
    // Unless the entry was renamed, header is 0 and the whole span is copied. After a rename the
    // old header is stepped over, as the new one is already in the buffer.
    Old.SetPosition(at + header);
    entry.CopyFrom(Old, span - header);
    return PlaceEntryOnVolumes(Item, entry);
}

// The result refers to the caller's Memory or Temp, so both must outlive its use. Size only picks
// the buffer and does not limit what is written to it; 16777216 bytes still go to memory, while a
// negative size goes to a file.
plat::TStream& TZVVolumeWriter::EntryBuffer(int64_t Size, plat::TMemoryStream& Memory, TTempFile& Temp)
{
    if (Size >= 0 && Size <= kInMemoryEntry)
        return Memory;
    std::unique_ptr<plat::TSafeFolder> folder
        = plat::TSafeFolder::Open(FTempDir.empty() ? plat::GetTempDir() : FTempDir);
    if (!folder)
        throw plat::EFCreateError("Cannot create a temporary file in \"" + FTempDir + "\"");
    std::string name;
    Temp.Stream = folder->CreateTempFile("zvvol", name);
    Temp.Path = folder->Path() + name;
    return *Temp.Stream;
}

bool TZVVolumeWriter::PlaceEntryOnVolumes(TDirItem& Item, plat::TStream& Entry)
{
    plat::TStream* entry = &Entry;
    // Header, name and local extra field go whole onto one volume.
    uint8_t raw[TZVLocalHeader::kSize];
    entry->SetPosition(0);
    // The fixed part is read first because it holds the lengths of the name and extra field. The
    // second read takes all three and leaves the entry at its data, where CopyStreamWithProgress
    // goes on.
    entry->ReadBuffer(raw, sizeof raw);
    TZVLocalHeader lh;
    lh.Load(raw);
    std::vector<uint8_t> header(TZVLocalHeader::kSize + lh.nameLength + lh.extraLength);
    entry->SetPosition(0);
    entry->ReadBuffer(header.data(), static_cast<int64_t>(header.size()));
    const int64_t at = FContext.PlaceOnVolume(static_cast<int64_t>(header.size()))->Position();
    // Taken after PlaceOnVolume, which may change the volume: number and offset must belong to the
    // same one.
    const int32_t disk = std::max(FContext.VolumeNumbers().VolumeNumber(), 0);
    TZVZipCentralDir& cd = Item.CentralDir;
    // An offset too large for its field, or any offset under zmAlways, goes into the Zip64 record,
    // and the marker in the field points readers there. The disk number below is treated alike, by
    // its size alone.
    if (at >= kLimit32 || FContext.Policy().Zip64 == TZip64Mode::zmAlways) {
        Item.bHugeFile = true;
        cd.relOffsetLH = kMarker32;
        Item.Zip64ExtInfo.relOffsetLH = static_cast<uint64_t>(at);
    } else {
        cd.relOffsetLH = static_cast<uint32_t>(at);
    }
    if (disk >= kLimit16) {
        Item.bHugeFile = true;
        cd.diskNumberStart = kMarker16;
        Item.Zip64ExtInfo.diskNumberStart = static_cast<uint32_t>(disk);
    } else {
        cd.diskNumberStart = static_cast<uint16_t>(disk);
    }
    // PlaceOnVolume has already made room. A Reserve of 0 or more could still push the header to
    // the next volume, after its number and offset have been recorded.
    WriteAllAcrossVolumes(header.data(), static_cast<int64_t>(header.size()), -1);
    bool cancel = false;
    CopyStreamWithProgress(*entry, true, -1, -1, cancel); // a cancel there cancels the operation
    return !cancel;
}
