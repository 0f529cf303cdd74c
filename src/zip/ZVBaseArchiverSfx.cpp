// A self-extracting copy of an archive (a program stub in front of it), appending one file to
// another, merging another archive's entries into this one, and repairing a damaged archive
// (ZVRepair.h). The self-extracting file and the repaired archive are written beside their names
// and renamed into place; a merge is one transaction of this archive, so a failure or a cancel
// leaves both files as they were.

#include "platform/classes/ScopedRestore.h"
#include "platform/classes/UndoOnThrow.h"
#include "platform/fs/BackgroundClose.h"
#include "platform/fs/FileStream.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/ReplacementFile.h"
#include "zip/ZVBaseArchiver.h"
#include "zip/ZVDirManager.h"
#include "zip/ZVException.h"
#include "zip/ZVPathResolver.h"
#include "zip/ZVRepair.h"
#include "zip/ZVReplaceRule.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int64_t kAppendBlock = 1 << 20;

uint32_t DosDateTime(const TDirItem& item)
{
    return static_cast<uint32_t>(item.CentralDir.lastModDate) << 16 | item.CentralDir.lastModTime;
}

// An end record that names a disk other than the first belongs to a multi-volume archive.
bool OnSeveralVolumes(TZVDirManager& dm)
{
    dm.HasCentralDirEnd();
    const TZVZipCentralDirEnd& r = dm.CentralDirEnd;
    return r.signature == kEndRecordSignature && r.diskNumber != 0;
}

} // namespace

bool TZVBaseArchiver::FastFileAppend(
    plat::TStream& OutFileStream, plat::TStream& InFileStream, const std::string& FileName)
{
    bool cancel = false;
    auto report = [&](TZVProgressPhase phase, double progress) {
        if (!FProgressEnabled)
            return;
        bool file = false, overall = false;
        DoFileProgress(FileName, TZVProcessOperation::poMakeSFX, file, phase, progress);
        DoOverallProgress(TZVProcessOperation::poMakeSFX, phase, overall, progress);
        cancel = cancel || file || overall;
    };
    try {
        const int64_t total = InFileStream.Size();
        OutFileStream.Seek(0, plat::TSeekOrigin::soEnd);
        InFileStream.SetPosition(0);
        std::vector<uint8_t> block(static_cast<size_t>(std::clamp<int64_t>(total, 1, kAppendBlock)));
        report(TZVProgressPhase::ppStart, 0.0);
        for (int64_t done = 0; done < total;) {
            report(
                TZVProgressPhase::ppProcess, static_cast<double>(done) / static_cast<double>(total) * 100.0);
            // A cancelled copy is a failed one: half an archive is no archive.
            if (cancel)
                return false;
            const int64_t n = std::min(kAppendBlock, total - done);
            if (InFileStream.Read(block.data(), n) != n || OutFileStream.Write(block.data(), n) != n)
                return false;
            done += n;
        }
        report(TZVProgressPhase::ppEnd, 100.0);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void TZVBaseArchiver::MakeSFX(const std::string& SFXFileName)
{
    if (FSFXStub.empty())
        throw EZVException(zneNoSFXStub, this);
    if (!plat::FileExists(FSFXStub))
        throw EZVException(zneStubNotFound, { FSFXStub }, this);
    if (FSpanningMode != TZVSpanningMode::smNone)
        throw EZVException(zneSFXMultiVolume, this);
    if (InUpdate()) {
        FUpdated = true;
        CommitUpdate();
    }
    plat::TStream* source = FCompressedStream;
    TZVDirManager* dir = DMHandle.get();
    std::unique_ptr<plat::TFileStream> closedSource;
    std::unique_ptr<TZVDirManager> closedDir;
    if (!FActive) {
        if (!plat::FileExists(FFileName))
            throw EZVException(zneArchiveNotFound, { FFileName }, this);
        closedSource
            = std::make_unique<plat::TFileStream>(FFileName, plat::fmOpenRead | plat::fmShareDenyNone);
        closedDir = std::make_unique<TZVDirManager>(closedSource.get(), Context(), false, true);
        if (OnSeveralVolumes(*closedDir))
            throw EZVException(zneSFXMultiVolume, this);
        closedDir->LoadDir();
        source = closedSource.get();
        dir = closedDir.get();
    }
    if (dir->IsSFXArchive())
        throw EZVException(zneAlreadySFX, this);

    plat::TFileStream stub(FSFXStub, plat::fmOpenRead | plat::fmShareDenyNone);
    std::unique_ptr<plat::TReplacementFile> fresh;
    try {
        fresh = std::make_unique<plat::TReplacementFile>(SFXFileName);
    } catch (const plat::EFCreateError&) {
        throw EZVException(zneCannotCreateFile, { SFXFileName }, this);
    }
    const int64_t stubSize = stub.Size();
    if (stubSize > 0)
        fresh->Stream().CopyFrom(stub, stubSize);
    const bool progress = FProgressEnabled;
    FProgressEnabled = true;
    const bool appended = FastFileAppend(fresh->Stream(), *source, FFileName);
    FProgressEnabled = progress;
    if (!appended)
        throw EZVException(zneSFXAppend, this); // the new file is given up with fresh

    // The directory written again where it lies, every offset moved past the stub.
    TZVDirManager out(&fresh->Stream(), Context(), false, true);
    out.CDir.Assign(dir->CDir);
    out.ArchiveComment = dir->ArchiveComment;
    out.StubSize = stubSize;
    out.ApplyStubOffset();
    out.SaveDir(false, nullptr);
    // The stub is the program: the copy may be run by whoever may run the stub.
    fresh->SetPermissions(plat::PathInfo(FSFXStub).mode & 0777);
    fresh->Commit(plat::fmOpenRead | plat::fmShareDenyNone);
}

void TZVDirManager::MergeWith(TZVDirManager& Other)
{
    CDir.ClearTags();
    for (int i = 0; i < Other.CDir.Count(); ++i) {
        const TDirItem& theirs = Other.CDir.GetItemPtr(i);
        if (!theirs.Tagged)
            continue;
        TDirItem item = theirs;
        item.Tagged = true;
        item.Modified = true;
        item.Operation = TZVProcessOperation::poMerge;
        item.MakeSource().Stream = Other.FCompressedStream;
        item.bDestroyStream = false;
        item.MakeSource().Position = static_cast<int64_t>(theirs.LocalHeaderOffset());
        item.MakeSource().OldName.clear();
        int at = -1;
        if (!CDir.FileExists(item.Name, at)) {
            at = CDir.Count();
            CDir.SetCount(at + 1);
        }
        CDir.SetItem(at, std::move(item));
    }
}

void TZVBaseArchiver::MergeArchive(const std::string& ArchiveFileName)
{
    CheckActive();
    CheckNotInUpdate();
    CheckMultiVolume();
    // The other archive is read where it lies: its directory, with any stub in front allowed
    // for, gives each entry's place in its file.
    TZVBaseArchiver other(nullptr);
    other.SetFileName(ArchiveFileName);
    other.SetOpenCorruptedArchives(false);
    other.OpenArchive(plat::fmOpenRead | plat::fmShareDenyNone);
    TZVDirArray& theirs = other.DMHandle->CDir;
    TZVDirArray& ours = DMHandle->CDir;
    theirs.ClearTags();
    for (int i = 0; i < theirs.Count(); ++i) {
        TDirItem& item = theirs.GetItemPtr(i);
        // A name extraction would refuse (outside the target folder) is not taken in.
        std::string relative;
        if (!ResolveEntryPath(item.Name, relative)) {
            TZVAction action = TZVAction::fxaIgnore;
            const EZVException refused(zneCannotCreateFile, { item.Name }, this);
            DoProcessFileFailure(item.Name, TZVProcessOperation::poMerge, refused.NativeError(),
                refused.ErrorCode(), refused.Message(), action);
            if (action == TZVAction::fxaAbort)
                throw EZVException(zneMergeStopped, { ArchiveFileName }, this);
            continue;
        }
        int j = -1;
        if (!ours.FileExists(item.Name, j)) {
            item.Tagged = true;
            continue;
        }
        const uint32_t mine = DosDateTime(ours.GetItemPtr(j)), incoming = DosDateTime(item);
        item.Tagged = IncomingReplaces(FOptions.OverwriteMode(), incoming, mine, [&] {
            std::string dest = FFileName + "/" + item.Name;
            bool confirm = false;
            DoConfirmOverwrite(ArchiveFileName + "/" + item.Name, dest, confirm);
            return confirm;
        });
    }
    BeginUpdate();
    {
        const plat::TUndoOnThrow undo([&] { CancelUpdate(); });
        DMHandle->MergeWith(*other.DMHandle);
    }
    EndUpdate();
    // A cancel or an Abort put the archive back; the caller must not take it for merged.
    if (FProgressCancel)
        throw EZVException(zneMergeStopped, { ArchiveFileName }, this);
}

void TZVBaseArchiver::RepairArchive(const std::string& OutputFileName)
{
    if (FActive)
        throw EZVException(zneRepairOpenArchive, this);
    FRepairNotes.clear();
    const std::string target = OutputFileName.empty() ? FFileName : OutputFileName;
    std::unique_ptr<plat::TFileStream> file(
        plat::TFileStream::TryOpen(FFileName, plat::fmOpenRead | plat::fmShareDenyNone));
    if (!file)
        throw EZVException(zneRepairTarget, { FFileName }, this);
    std::unique_ptr<plat::TReplacementFile> fresh;
    try {
        fresh = std::make_unique<plat::TReplacementFile>(target);
        fresh->SetDurable(FOptions.FlushBuffers());
    } catch (const plat::EFCreateError&) {
        throw EZVException(zneRepairTarget, { target }, this);
    }
    const plat::TScopedRestore<bool> corrupted(FOpenCorruptedArchives, true);
    const plat::TScopedRestore<bool> quiet(FSuppressPasswordEvent, true);
    const plat::TScopedRestore<bool> quietWorkers(FProgressEnabled, false);
    FProgressCancel = false;
    // What is left out or kept unverified goes to the failure handler only: a repair asks nobody.
    auto tell = [this](const TZVRepairNote& note) {
        TZVAction action = TZVAction::fxaIgnore;
        if (OnProcessFileFailure)
            OnProcessFileFailure(this, note.Name, TZVProcessOperation::poTest, note.NativeError,
                ZVErrorCodeOf(note.NativeError), note.Message, action);
        return action;
    };
    // Progress as a test tells it: the start, each entry checked (how far through the file),
    // the end; a cancel at any of them leaves the archive and the target as they were. The
    // threads that check entries raise no event.
    constexpr TZVProcessOperation op = TZVProcessOperation::poTest;
    DoOverallProgress(op, TZVProgressPhase::ppStart, FProgressCancel, 0);
    if (FProgressCancel)
        return;
    // Told while the checking threads run, which read the cancel flag: the answer is kept apart
    // until they are done.
    bool cancelled = false;
    auto checked = [this, &cancelled](const std::string& name, double percent) {
        bool cancel = false;
        DoFileProgress(name, op, cancel, TZVProgressPhase::ppEnd, 100);
        if (!cancel)
            DoOverallProgress(op, TZVProgressPhase::ppProcess, cancel, percent);
        cancelled = cancel;
        return !cancel;
    };
    const bool rebuilt = TZVRepair(Context(), FFileName, FRepairNotes, tell, checked).Rebuild(*file, *fresh);
    FProgressCancel = FProgressCancel || cancelled; // a full disk left so cancels too
    if (!rebuilt)
        return; // the target stays as it was
    DoOverallProgress(op, TZVProgressPhase::ppEnd, FProgressCancel, 100);
    if (FProgressCancel)
        return;
    fresh->Commit(plat::fmOpenRead | plat::fmShareDenyNone);
    // Repaired in place, the damaged file is gone from the folder now and its last close frees it.
    plat::CloseInBackground(std::move(file));
}
