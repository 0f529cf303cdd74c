// Multi-volume archives: volume names, opening the volume that holds a part of the archive
// (asking for disks or files), writing across volume boundaries, recognising a split or
// spanned archive when it is opened, and the commit of a new multi-volume archive.

#include "platform/classes/SysUtils.h"
#include "platform/classes/UndoOnThrow.h"
#include "platform/fs/FileStream.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/SafeFolder.h"
#include "zip/ZVBaseArchiver.h"
#include "zip/ZVDialogs.h"
#include "zip/ZVDirManager.h"
#include "zip/ZVEntryWriter.h"
#include "zip/ZVException.h"
#include "zip/ZVUtils.h"
#include "zip/ZVVolumeChain.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

namespace {

// Bytes a disk must have free to take a volume of unknown size.
constexpr int64_t kMinimumFreeSpace = 65536;
constexpr int64_t kCopyBlock = 1000000;
// Entries up to this size are made in memory before they go onto the volumes.
constexpr int64_t kInMemoryEntry = 16 << 20;

// An extension written in capitals (DATA.ZIP) gets volume extensions in capitals too.
bool CapitalExtension(const std::string& ext)
{
    return std::any_of(ext.begin(), ext.end(), [](unsigned char c) { return std::isupper(c); })
        && !std::any_of(ext.begin(), ext.end(), [](unsigned char c) { return std::islower(c); });
}

std::string Numbered(const char* format, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

// Deletes a temporary file when it goes out of scope.
struct TZVBaseArchiver::TTempFile {
    std::string Path;
    std::unique_ptr<plat::TFileStream> Stream;
    ~TTempFile()
    {
        Stream.reset();
        if (!Path.empty())
            plat::DeleteFile(Path);
    }
};

bool TZVBaseArchiver::SelfExtracting(const std::string& Name) const
{
    return (DMHandle && DMHandle->StubSize > 0) || !FSFXStub.empty()
        || plat::LowerCase(plat::ExtractFileExt(Name)).find(".exe") != std::string::npos;
}

std::string TZVBaseArchiver::MakeVolumeFileName(const std::string& Name, int Index, bool Check) const
{
    if (FSpanningMode == TZVSpanningMode::smNone)
        return Name;
    const std::string folder = plat::ExtractFilePath(Name);
    const std::string file = plat::ExtractFileName(Name);
    const std::string ext = plat::ExtractFileExt(file);
    const std::string base = file.substr(0, file.size() - ext.size());
    const bool capital = CapitalExtension(ext);
    const bool sfx = SelfExtracting(Name);
    auto cased = [](const std::string& s, bool up) { return up ? plat::UpperCase(s) : plat::LowerCase(s); };
    // The first form, unless only the other one (other case, other naming) exists.
    auto prefer = [Check](const std::string& first, const std::string& other) {
        return Check && !plat::FileExists(first) && plat::FileExists(other) ? other : first;
    };
    if (Index == -1) {
        if (FSpanningMode != TZVSpanningMode::smSplitting || !sfx)
            return Name;
        return prefer(folder + base + cased(".zip", capital), folder + base + cased(".zip", !capital));
    }
    const std::string advanced = "_" + Numbered("%.3d", Index + 1);
    if (FSpanningMode == TZVSpanningMode::smSpanning) {
        const std::string e = sfx ? cased(".exe", capital) : ext;
        const std::string numbered = folder + base + advanced + e, plain = folder + base + e;
        return FSpanningOptions.AdvancedNaming() ? prefer(numbered, plain) : prefer(plain, numbered);
    }
    if (Index == 0 && sfx)
        return prefer(folder + base + cased(".exe", capital), folder + base + cased(".exe", !capital));
    if (FSpanningOptions.AdvancedNaming())
        return folder + base + advanced + ext;
    const std::string number = Numbered("%.2d", Index + 1);
    const std::string letter = FCompressionMethod > 251 ? ".f" : ".z";
    return prefer(
        folder + base + cased(letter, capital) + number, folder + base + cased(letter, !capital) + number);
}

int64_t TZVBaseArchiver::DiskFreeSpace(const std::string& FileName) const
{
    return plat::DiskFree(FileName);
}

// Opening volumes.

plat::TStream* TZVBaseArchiver::OpenVolume(const TZVVolumeNumberInfo& R)
{
    if (R.LastVolumeNumber() >= 0)
        FVolumeNumberInfo.SetLastVolumeNumber(R.LastVolumeNumber());
    if (FSpanningMode == TZVSpanningMode::smNone) {
        if (!FCompressedStream) {
            SetArchiveStream(std::make_unique<plat::TFileStream>(FFileName, FileOpenMode), nullptr);
            VolumeFileName = FFileName;
        }
        FVolumeNumberInfo.TakeNumberAndKind(R);
    } else if (FileOpenMode == plat::fmCreate) {
        OpenWriteVolume(R);
    } else {
        OpenReadVolume(R);
    }
    return FCompressedStream;
}

void TZVBaseArchiver::OpenWriteVolume(const TZVVolumeNumberInfo& R)
{
    ReleaseArchive();
    const int64_t limit = FSpanningOptions.GetVolumeSize(R);
    std::string name;
    for (;;) {
        name = FFileName;
        bool cancel = false;
        DoRequestBlankVolume(R.VolumeNumber(), name, cancel);
        if (cancel)
            throw EZVException(zneVolumeCancelled, this);
        const int64_t free = DiskFreeSpace(name);
        if (FSpanningMode != TZVSpanningMode::smSpanning || (limit <= 0 && free > kMinimumFreeSpace)
            || (limit > 0 && free >= limit))
            break;
        DoDiskFull(R.VolumeNumber(), name, cancel);
        if (cancel)
            throw EZVException(zneVolumeCancelled, this);
    }
    SetArchiveStream(std::make_unique<plat::TFileStream>(name, plat::fmCreate), nullptr);
    VolumeFileName = name;
    FVolumeNumberInfo.TakeNumberAndKind(R);
    // Disks keep no volume label here: this host has no such thing.
}

void TZVBaseArchiver::OpenReadVolume(const TZVVolumeNumberInfo& Wanted)
{
    TZVVolumeNumberInfo R = Wanted;
    const int32_t last = FVolumeNumberInfo.LastVolumeNumber();
    if (last >= 0) {
        R.SetLastVolumeNumber(last);
        if (FVolumeNumberInfo.VolumeKind() == TZVVolumeNumberKind::vnkLast)
            FVolumeNumberInfo.SetLastVolume(true);
        if (R.VolumeKind() == TZVVolumeNumberKind::vnkLast || R.VolumeNumber() == last)
            R.SetLastVolume(true);
    }
    if (FCompressedStream && FVolumeNumberInfo.IsEqualTo(R))
        return;
    for (;;) {
        std::string name = FFileName;
        bool cancel = false;
        if (R.VolumeKind() == TZVVolumeNumberKind::vnkLast)
            DoRequestLastVolume(name, cancel);
        else if (R.FirstVolume())
            DoRequestFirstVolume(name, cancel);
        else
            DoRequestMiddleVolume(R.VolumeNumber(), name, cancel);
        // An empty name would leave the read on the volume already open, whose bytes are not
        // the ones wanted: it counts as a cancel.
        if (cancel || (FSpanningMode == TZVSpanningMode::smSplitting && name.empty()))
            throw EZVException(zneVolumeCancelled, this);
        if (plat::FileExists(name)) {
            ReleaseArchive();
            SetArchiveStream(std::make_unique<plat::TFileStream>(name, FileOpenMode), nullptr);
            VolumeFileName = name;
            FVolumeNumberInfo.TakeNumberAndKind(R);
            if (R.VolumeKind() == TZVVolumeNumberKind::vnkLast && last >= 0)
                FVolumeNumberInfo.SetLastVolume(true);
            return;
        }
    }
}

plat::TStream* TZVBaseArchiver::NextReadVolume()
{
    if (FSpanningMode == TZVSpanningMode::smNone || IsCustomStream)
        return nullptr;
    const int32_t last = FVolumeNumberInfo.LastVolumeNumber();
    if (last >= 0 && FVolumeNumberInfo.VolumeNumber() >= last)
        return nullptr;
    TZVVolumeNumberInfo next;
    next.SetVolumeNumber(FVolumeNumberInfo.VolumeNumber() + 1);
    OpenVolume(next);
    FCompressedStream->SetPosition(0);
    return FCompressedStream;
}

// The dispatchers of the volume requests; handlers and users see volume numbers from 1.

void TZVBaseArchiver::DoRequestBlankVolume(int VolumeNumber, std::string& VolumeName, bool& Cancel)
{
    VolumeNumber = std::max(VolumeNumber, 0);
    VolumeName = MakeVolumeFileName(VolumeName, VolumeNumber, false);
    Cancel = false;
    if (OnRequestBlankVolume)
        OnRequestBlankVolume(this, VolumeNumber + 1, VolumeName, Cancel);
    else if (FSpanningMode == TZVSpanningMode::smSpanning)
        Cancel = !ConfirmOk(ZVFormat("Please insert a blank disk #%d", { int64_t(VolumeNumber) + 1 }));
}

void TZVBaseArchiver::DoRequestFirstVolume(std::string& VolumeName, bool& Cancel)
{
    const std::string archive = VolumeName;
    VolumeName = MakeVolumeFileName(archive, 0, !OnRequestFirstVolume);
    Cancel = false;
    if (OnRequestFirstVolume) {
        OnRequestFirstVolume(this, VolumeName, Cancel);
    } else if (FSpanningMode == TZVSpanningMode::smSpanning) {
        Cancel = !ConfirmOk("Please insert the first disk");
        VolumeName = MakeVolumeFileName(archive, 0, true);
    } else if (!plat::FileExists(VolumeName) && FileOpenMode != plat::fmCreate) {
        Cancel = true;
    }
}

void TZVBaseArchiver::DoRequestLastVolume(std::string& VolumeName, bool& Cancel)
{
    VolumeName = MakeVolumeFileName(VolumeName, -1, true);
    Cancel = false;
    if (OnRequestLastVolume) {
        OnRequestLastVolume(this, VolumeName, Cancel);
    } else if (FSpanningMode == TZVSpanningMode::smSpanning) {
        Cancel = !ConfirmOk("Please insert the last disk");
        while (!Cancel && !plat::FileExists(VolumeName))
            Cancel = !ConfirmOk(
                ZVFormat("File '%s' not found on inserted disk. Please insert last disk with required file",
                    { VolumeName }));
    } else if (!plat::FileExists(VolumeName)) {
        Cancel = true;
    }
}

void TZVBaseArchiver::DoRequestMiddleVolume(int VolumeNumber, std::string& VolumeName, bool& Cancel)
{
    const std::string archive = VolumeName;
    VolumeName = MakeVolumeFileName(archive, VolumeNumber, !OnRequestMiddleVolume);
    Cancel = false;
    if (OnRequestMiddleVolume)
        OnRequestMiddleVolume(this, VolumeNumber + 1, VolumeName, Cancel);
    else if (FSpanningMode == TZVSpanningMode::smSpanning)
        Cancel = !ConfirmOk(ZVFormat("Please insert disk #%d", { int64_t(VolumeNumber) + 1 }));
    else if (!plat::FileExists(VolumeName))
        Cancel = true;
    // A name given for the archive (not the volume itself) leads to the volume beside it.
    if (!Cancel && !VolumeName.empty() && !plat::FileExists(VolumeName))
        VolumeName = MakeVolumeFileName(VolumeName, VolumeNumber, true);
}

// Recognising a multi-volume archive when it is opened.

bool TZVBaseArchiver::OpenLastVolumeAndSearch()
{
    DMHandle.reset();
    if (FSpanningMode == TZVSpanningMode::smNone)
        ReleaseArchive();
    FVolumeNumberInfo.Init();
    if (FSpanningMode == TZVSpanningMode::smNone && !plat::FileExists(FFileName)
        && IsRemovableDrive(FFileName))
        FSpanningMode = TZVSpanningMode::smSpanning;
    TZVVolumeNumberInfo last;
    last.SetLastVolume(true);
    OpenVolume(last);
    DMHandle = std::make_unique<TZVDirManager>(FCompressedStream, Context(), false, false);
    return DMHandle->HasCentralDirEnd();
}

void TZVBaseArchiver::DetectSpanningMode(bool Found)
{
    // Without an end record (the search may leave a rejected candidate's fields behind) only
    // the drive can tell.
    if (!Found) {
        FSpanningMode = IsRemovableDrive(FFileName) ? TZVSpanningMode::smSpanning : TZVSpanningMode::smNone;
        return;
    }
    const int64_t disk = DMHandle->LastVolumeNumber();
    if (disk <= 0) {
        FSpanningMode = TZVSpanningMode::smNone;
        return;
    }
    // Volume files beside this one make a split archive; else the volumes are on other disks.
    FSpanningMode = TZVSpanningMode::smSplitting;
    const int before = static_cast<int>(std::min<int64_t>(disk - 1, INT32_MAX - 1));
    if (plat::FileExists(MakeVolumeFileName(FFileName, before, true)))
        return;
    const bool advanced = FSpanningOptions.AdvancedNaming();
    FSpanningOptions.SetAdvancedNaming(!advanced);
    if (plat::FileExists(MakeVolumeFileName(FFileName, before, true)))
        return;
    FSpanningOptions.SetAdvancedNaming(advanced);
    FSpanningMode = plat::LowerCase(plat::ExtractFileExt(FFileName)).find(".exe") != std::string::npos
        ? TZVSpanningMode::smNone
        : TZVSpanningMode::smSpanning;
}

bool TZVBaseArchiver::OpenSfxArchive()
{
    if (OpenLastVolumeAndSearch()) {
        DetectSpanningMode(true);
        return true;
    }
    // No directory behind the stub: the first volume of a split archive whose directory lies
    // in its last volume.
    FSpanningMode = TZVSpanningMode::smSplitting;
    if (plat::FileExists(MakeVolumeFileName(FFileName, -1, true))) {
        ReleaseArchive();
        if (OpenLastVolumeAndSearch()) {
            DetectSpanningMode(true);
            if (FSpanningMode != TZVSpanningMode::smNone)
                return true;
        }
    }
    FSpanningMode = TZVSpanningMode::smNone;
    return OpenLastVolumeAndSearch();
}

// Writing across volumes.

int64_t TZVBaseArchiver::RoomOnVolume() const
{
    int64_t free = DiskFreeSpace(VolumeFileName);
    if (free < 0)
        free = INT64_MAX; // unknown: the size limit alone counts
    const int64_t limit = FSpanningOptions.GetVolumeSize(FVolumeNumberInfo);
    return limit > 0 ? std::min(free, limit - FCompressedStream->Size()) : free;
}

void TZVBaseArchiver::NextWriteVolume()
{
    if (FSpanningMode == TZVSpanningMode::smSpanning)
        if (auto* file = dynamic_cast<plat::TFileStream*>(FCompressedStream))
            file->FlushBuffers(); // the disk is about to come out
    TZVVolumeNumberInfo next;
    next.SetVolumeNumber(FVolumeNumberInfo.VolumeNumber() + 1);
    OpenVolume(next);
}

int64_t TZVBaseArchiver::WriteAcrossVolumes(const void* Buffer, int64_t Count, int64_t Reserve)
{
    const auto* p = static_cast<const uint8_t*>(Buffer);
    if (FSpanningMode == TZVSpanningMode::smNone)
        return FCompressedStream->Write(p, Count);
    int64_t done = 0;
    while (done < Count) {
        const int64_t room = RoomOnVolume();
        const int64_t left = Count - done;
        // A volume that holds nothing yet takes the block however large it is.
        const bool fresh = FCompressedStream->Size() == 0;
        if (room < 0 || (fresh && room == 0))
            break;
        if (Reserve < 0 || room >= left + Reserve || fresh) {
            const int64_t n = std::min(room, left);
            const int64_t written = FCompressedStream->Write(p + done, n);
            done += std::max<int64_t>(written, 0);
            if (written < n && fresh)
                break; // not even an empty disk takes it
        }
        if (done < Count)
            NextWriteVolume();
    }
    return done;
}

void TZVBaseArchiver::WriteAllAcrossVolumes(const void* Buffer, int64_t Count, int64_t Reserve)
{
    if (WriteAcrossVolumes(Buffer, Count, Reserve) != Count)
        throw EZVException(zneWriteError, this);
}

void TZVBaseArchiver::CopyStreamWithProgress(
    plat::TStream& Source, bool Progress, int64_t Reserve, int64_t Count, bool& Cancel)
{
    Cancel = false;
    const int64_t total = Count < 0 ? Source.Size() - Source.Position() : Count;
    if (Progress)
        DoCopyTempFileProgress(TZVProgressPhase::ppStart, Cancel, 0);
    std::vector<uint8_t> block(static_cast<size_t>(std::clamp<int64_t>(total, 1, kCopyBlock)));
    for (int64_t done = 0; done < total && !Cancel;) {
        const int64_t n = std::min<int64_t>(kCopyBlock, total - done);
        Source.ReadBuffer(block.data(), n);
        WriteAllAcrossVolumes(block.data(), n, Reserve);
        done += n;
        if (Progress)
            DoCopyTempFileProgress(
                TZVProgressPhase::ppProcess, Cancel, static_cast<double>(done) / total * 100.0);
    }
    if (Progress && !Cancel)
        DoCopyTempFileProgress(TZVProgressPhase::ppEnd, Cancel, 100.0);
}

plat::TStream* TZVBaseArchiver::PlaceOnVolume(int64_t Bytes)
{
    FCompressedStream->Seek(0, plat::TSeekOrigin::soEnd);
    if (FCompressedStream->Size() > 0 && RoomOnVolume() < Bytes)
        NextWriteVolume();
    return FCompressedStream;
}

void TZVBaseArchiver::WriteOnVolumes(const void* Buffer, int64_t Count)
{
    WriteAllAcrossVolumes(Buffer, Count, -1);
}

void TZVBaseArchiver::RenameLastVolume()
{
    if (FSpanningMode == TZVSpanningMode::smNone || VolumeFileName == FFileName)
        return;
    const std::string target = MakeVolumeFileName(FFileName, -1, false);
    ReleaseArchive();
    // The rename replaces a stale file of that name in one step.
    if (!plat::RenameFile(VolumeFileName, target))
        throw plat::EFCreateError("Cannot rename \"" + VolumeFileName + "\" to \"" + target + "\"");
    VolumeFileName = target;
    SetArchiveStream(
        std::make_unique<plat::TFileStream>(target, plat::fmOpenReadWrite | plat::fmShareDenyNone), nullptr);
    DMHandle->FCompressedStream = FCompressedStream;
}

// The commit of a new multi-volume archive.

void TZVBaseArchiver::CommitToVolumes(
    int First, TZVEntryWriter& Writer, std::vector<std::pair<std::string, bool>>& Moved)
{
    TZVDirArray& dir = DMHandle->CDir;
    if (FileOpenMode != plat::fmCreate || First < DMHandle->RBCDir.Count()) {
        // Split volumes side by side are written anew beside and renamed into place. Volumes on
        // disks already taken out cannot be taken back or rewritten.
        if (FSpanningMode == TZVSpanningMode::smSplitting && FileOpenMode != plat::fmCreate
            && !SelfExtracting(FFileName)) {
            RewriteSplitSet(Writer, Moved);
            return;
        }
        dir.Assign(DMHandle->RBCDir);
        throw EZVException(zneMultiVolumeModify, this);
    }
    // A commit that stops leaves what it began with: an empty archive (and the stub). Split
    // volumes are ours to take back; those on disks taken out are not.
    auto discard = [this, &dir] {
        dir.Assign(DMHandle->RBCDir);
        if (FSpanningMode != TZVSpanningMode::smSplitting)
            return;
        const int32_t written = FVolumeNumberInfo.VolumeNumber();
        ReleaseArchive();
        for (int32_t n = 1; n <= written; ++n)
            plat::DeleteFile(MakeVolumeFileName(FFileName, n, false));
        const std::string first = MakeVolumeFileName(FFileName, 0, false);
        SetArchiveStream(
            std::make_unique<plat::TFileStream>(first, plat::fmOpenReadWrite | plat::fmShareDenyNone),
            nullptr);
        FCompressedStream->SetSize(DMHandle->StubSize);
        DMHandle->FCompressedStream = FCompressedStream;
        VolumeFileName = first;
        FVolumeNumberInfo.SetFirstVolume(true);
    };
    {
        const plat::TUndoOnThrow undo(discard);
        if (!WriteEntriesOnVolumes(First, Writer, Moved, nullptr)) {
            discard();
            FProgressCancel = true;
            return;
        }
        DMHandle->SaveDir(true, nullptr);
        RenameLastVolume();
    }
    // Later requests look for the volumes now written.
    FileOpenMode = plat::fmOpenReadWrite | plat::fmShareDenyWrite;
}

bool TZVBaseArchiver::WriteEntriesOnVolumes(
    int First, TZVEntryWriter& Writer, std::vector<std::pair<std::string, bool>>& Moved, TZVVolumeChain* Old)
{
    TZVDirArray& dir = DMHandle->CDir;
    for (int i = First; i < dir.Count();) {
        TDirItem& item = dir.GetItemPtr(i);
        TZVAction action = TZVAction::fxaIgnore;
        bool written = false;
        const bool kept = Old && !WritesData(item);
        do {
            action = TZVAction::fxaIgnore;
            try {
                written = kept ? CopyKeptEntryOnVolumes(item, *Old) : StoreEntryOnVolumes(Writer, item);
            } catch (const EZVException& e) {
                const bool update
                    = item.Operation == TZVProcessOperation::poUpdate || item.SrcFileName.empty();
                DoProcessFileFailure(update ? item.Name : item.SrcFileName, item.Operation, e.NativeError(),
                    e.ErrorCode(), e.what(), action);
            }
        } while (!written && !FProgressCancel && action == TZVAction::fxaRetry);
        if (FProgressCancel || action == TZVAction::fxaAbort)
            return false;
        if (!written) {
            // Ignored: a replacement keeps its old version; a new entry, or a kept one that cannot
            // be copied, is left out.
            int j = -1;
            if (Old && !kept && item.Operation != TZVProcessOperation::poAdd
                && DMHandle->RBCDir.FileExists(item.OldName.empty() ? item.Name : item.OldName, j))
                dir.SetItem(i, DMHandle->RBCDir.GetItem(j));
            else
                dir.DeleteItem(i);
            continue;
        }
        if (item.Modified && item.Operation == TZVProcessOperation::poMove && !item.SrcFileName.empty())
            Moved.emplace_back(item.SrcFileName, item.IsFolder());
        if (!kept)
            ++FProcessedFileNo;
        ++i;
    }
    return true;
}

bool TZVBaseArchiver::StoreEntryOnVolumes(TZVEntryWriter& Writer, TDirItem& Item)
{
    // The entry is made apart first (in memory, or in a temporary file when large): its local
    // header is completed only after its data, when the volume that holds the header may be on
    // a disk already taken out.
    const int64_t size = Item.SrcFileName.empty()
        ? static_cast<int64_t>(std::min<uint64_t>(Item.UncompressedSize(), INT64_MAX))
        : plat::FileSizeOf(Item.SrcFileName);
    plat::TMemoryStream memory;
    TTempFile temp;
    plat::TStream& entry = EntryBuffer(size, memory, temp);
    if (!Writer.StoreEntry(Item, entry))
        return false;
    FProcessedFilesSize = Writer.ProcessedBytes();
    return PlaceEntryOnVolumes(Item, entry);
}

bool TZVBaseArchiver::CopyKeptEntryOnVolumes(TDirItem& Item, TZVVolumeChain& Old)
{
    // A kept entry is copied from the old set whole, with its data descriptor, and under a new
    // local header when it was renamed.
    const uint32_t disk = Item.CentralDir.diskNumberStart == kMarker16 ? Item.Zip64ExtInfo.diskNumberStart
                                                                       : Item.CentralDir.diskNumberStart;
    const int64_t at = Old.Start(disk) + static_cast<int64_t>(Item.LocalHeaderOffset());
    const int64_t span = StoredEntrySpan(Old, at, Item, this);
    plat::TMemoryStream memory;
    TTempFile temp;
    plat::TStream& entry = EntryBuffer(span, memory, temp);
    int64_t header = 0;
    if (Item.Modified && Item.Operation == TZVProcessOperation::poRename) {
        const std::string renamed = RenamedLocalHeader(Old, at, Item, header);
        entry.WriteBuffer(renamed.data(), static_cast<int64_t>(renamed.size()));
    }
    Old.SetPosition(at + header);
    entry.CopyFrom(Old, span - header);
    return PlaceEntryOnVolumes(Item, entry);
}

plat::TStream& TZVBaseArchiver::EntryBuffer(int64_t Size, plat::TMemoryStream& Memory, TTempFile& Temp)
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

bool TZVBaseArchiver::PlaceEntryOnVolumes(TDirItem& Item, plat::TStream& Entry)
{
    plat::TStream* entry = &Entry;
    // Header, name and local extra field go whole onto one volume.
    uint8_t raw[TZVLocalHeader::kSize];
    entry->SetPosition(0);
    entry->ReadBuffer(raw, sizeof raw);
    TZVLocalHeader lh;
    lh.Load(raw);
    std::vector<uint8_t> header(TZVLocalHeader::kSize + lh.nameLength + lh.extraLength);
    entry->SetPosition(0);
    entry->ReadBuffer(header.data(), static_cast<int64_t>(header.size()));
    const int64_t at = PlaceOnVolume(static_cast<int64_t>(header.size()))->Position();
    const int32_t disk = std::max(FVolumeNumberInfo.VolumeNumber(), 0);
    TZVZipCentralDir& cd = Item.CentralDir;
    if (at >= kLimit32 || FZip64Mode == TZip64Mode::zmAlways) {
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
    WriteAllAcrossVolumes(header.data(), static_cast<int64_t>(header.size()), -1);
    bool cancel = false;
    CopyStreamWithProgress(*entry, true, -1, -1, cancel);
    if (cancel)
        FProgressCancel = true;
    return !cancel;
}
