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
#include "zip/ZVVolumeWriter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

namespace {

// Bytes a disk must have free to take a volume of unknown size.
constexpr int64_t kMinimumFreeSpace = 65536;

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

bool TZVBaseArchiver::SelfExtracting(const std::string& Name) const
{
    return (DMHandle && DMHandle->StubSize > 0) || !FSFXStub.empty() || FSfxVolumes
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
    FSfxVolumes = false;
    if (!SelfExtracting(FFileName)) {
        // A self-extracting set opened by its last volume's name: its first volume is the
        // ".exe" where a plain set has its first numbered volume.
        const bool advanced = FSpanningOptions.AdvancedNaming();
        bool numbered = false;
        for (const bool naming : { false, true }) {
            FSpanningOptions.SetAdvancedNaming(naming);
            numbered = numbered || plat::FileExists(MakeVolumeFileName(FFileName, 0, true));
        }
        FSpanningOptions.SetAdvancedNaming(advanced);
        FSfxVolumes = !numbered;
        FSfxVolumes = FSfxVolumes && plat::FileExists(MakeVolumeFileName(FFileName, 0, true));
    }
    const int before = static_cast<int>(std::min<int64_t>(disk - 1, INT32_MAX - 1));
    if (plat::FileExists(MakeVolumeFileName(FFileName, before, true)))
        return;
    const bool advanced = FSpanningOptions.AdvancedNaming();
    FSpanningOptions.SetAdvancedNaming(!advanced);
    if (plat::FileExists(MakeVolumeFileName(FFileName, before, true)))
        return;
    FSpanningOptions.SetAdvancedNaming(advanced);
    FSfxVolumes = false;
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

plat::TStream* TZVBaseArchiver::PlaceOnVolume(int64_t Bytes)
{
    FCompressedStream->Seek(0, plat::TSeekOrigin::soEnd);
    TZVVolumeWriter volumes(Context());
    if (FCompressedStream->Size() > 0 && volumes.RoomOnVolume() < Bytes)
        volumes.NextWriteVolume();
    return FCompressedStream;
}

void TZVBaseArchiver::WriteOnVolumes(const void* Buffer, int64_t Count)
{
    TZVVolumeWriter(Context()).WriteAllAcrossVolumes(Buffer, Count, -1);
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
        if (FSpanningMode == TZVSpanningMode::smSplitting && FileOpenMode != plat::fmCreate) {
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
        if (!TZVVolumeWriter(Context(), FTempDir)
                 .WriteEntriesOnVolumes(*DMHandle, First, Writer, Moved, nullptr)) {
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
