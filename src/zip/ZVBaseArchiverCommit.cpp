// Update transactions and their commit. A file archive is written anew beside the old file and
// renamed over it, so a crash, a full disk or a failed entry leaves the old archive untouched;
// memory and caller streams are written in place and put back byte for byte on failure.

#include "platform/fs/FileStream.h"
#include "platform/fs/ReplacementFile.h"
#include "zip/ZVBaseArchiver.h"
#include "zip/ZVDirManager.h"
#include "zip/ZVEntryWriter.h"
#include "zip/ZVException.h"

struct TZVBaseArchiver::TCommit {
    int First = 0; // first entry that changed
    int64_t Base = 0; // where the rewrite starts in the old archive
    plat::TStream* Out = nullptr; // where the entries from First on go
    plat::TStream* Old = nullptr; // where kept entries are copied from
    int64_t OldBase = 0; // the old-archive offset of Old's position 0
    TZVProcessOperation Operation = TZVProcessOperation::poDelete;
    std::unique_ptr<TZVEntryWriter> Writer;
};

namespace {

// What SaveDir changes in the directory manager, kept to put back when a commit fails.
struct TDirState {
    explicit TDirState(TZVDirManager& dm)
        : DM(dm)
        , Stream(dm.FCompressedStream)
        , End(dm.CentralDirEnd)
        , End64(dm.Zip64CentralDirEnd)
        , Locator(dm.Zip64CentralDirEndLocator)
        , Offset(dm.CentralDirOffset)
        , Zip64(dm.FZip64)
    {
    }
    void Restore()
    {
        DM.FCompressedStream = Stream;
        DM.CentralDirEnd = End;
        DM.Zip64CentralDirEnd = End64;
        DM.Zip64CentralDirEndLocator = Locator;
        DM.CentralDirOffset = Offset;
        DM.FZip64 = Zip64;
        DM.CDir.Assign(DM.RBCDir);
    }
    TZVDirManager& DM;
    plat::TStream* Stream;
    TZVZipCentralDirEnd End;
    TZVZip64CentralDirEnd End64;
    TZVZip64CentralDirEndLocator Locator;
    int64_t Offset;
    bool Zip64;
};

bool WritesData(const TDirItem& item)
{
    return item.Modified && item.Operation != TZVProcessOperation::poRename
        && item.Operation != TZVProcessOperation::poChangeAttr
        && item.Operation != TZVProcessOperation::poChangeComment;
}

} // namespace

void TZVBaseArchiver::BeginUpdate()
{
    if (FSpanningMode != TZVSpanningMode::smNone && FUpdated)
        throw EZVException(zneMultipleTransactions, nullptr);
    if (!InUpdate()) {
        if (!FActive)
            OpenArchive();
        if ((FileOpenMode & 0xFF03) == 0 && !IsCustomStream && !FInMemory)
            throw EZVException(zneReadOnlyUpdate, this);
        TZVDirArray& dir = DMHandle->CDir;
        for (int i = 0; i < dir.Count(); ++i)
            dir.GetItemPtr(i).Modified = false;
        DMHandle->RBCDir.Assign(dir);
    }
    ++FUpdateCount;
}

void TZVBaseArchiver::EndUpdate()
{
    if (!InUpdate())
        return;
    if (FUpdateCount > 1) {
        --FUpdateCount;
        return;
    }
    FUpdated = true;
    CommitUpdate();
}

void TZVBaseArchiver::CancelUpdate()
{
    if (!InUpdate())
        return;
    FUpdateCount = 0;
    DMHandle->CDir.Assign(DMHandle->RBCDir);
    FinishTransaction();
}

void TZVBaseArchiver::FinishTransaction()
{
    // The sources of new entries are gone with the transaction, written or not.
    if (DMHandle) {
        TZVDirArray& dir = DMHandle->CDir;
        for (int i = 0; i < dir.Count(); ++i) {
            TDirItem& item = dir.GetItemPtr(i);
            item.Stream = nullptr;
            item.Modified = false;
        }
    }
    FOwnedSources.clear();
    FProgressEnabled = false;
}

void TZVBaseArchiver::EntryPhase(
    const std::string& Name, TZVProcessOperation Operation, TZVProgressPhase Phase)
{
    if (!FProgressEnabled)
        return;
    bool cancel = false;
    DoFileProgress(Name, Operation, cancel, Phase, Phase == TZVProgressPhase::ppStart ? 0.0 : 100.0);
    FProgressCancel = FProgressCancel || cancel || FClosePending;
}

int TZVBaseArchiver::FirstChangedIndex()
{
    const TZVDirArray& dir = DMHandle->CDir;
    TZVDirArray& old = DMHandle->RBCDir;
    const int m = std::min(dir.Count(), old.Count());
    for (int i = 0; i < m; ++i) {
        const TDirItem& item = DMHandle->CDir.GetItemPtr(i);
        if (item.Modified || item.Name != old.GetItemPtr(i).Name)
            return i;
    }
    return m;
}

int64_t TZVBaseArchiver::CommitBase(int k)
{
    TZVDirArray& old = DMHandle->RBCDir;
    if (k < old.Count())
        return static_cast<int64_t>(old.GetItemPtr(k).LocalHeaderOffset());
    if (old.Count() == 0)
        return DMHandle->StubSize;
    return DMHandle->CentralDirOffset;
}

void TZVBaseArchiver::CommitUpdate()
{
    if (FUpdateCount <= 0)
        return;
    FUpdateCount = 0;
    TZVDirArray& dir = DMHandle->CDir;
    TCommit C;
    FProgressCancel = false;
    FProgressEnabled = true;
    FProcessedFileNo = FProcessedFileCount = 0;
    FProcessedFilesSize = FProcessedFilesTotalSize = 0;
    bool any = false;
    for (int i = 0; i < dir.Count(); ++i) {
        const TDirItem& item = dir.GetItemPtr(i);
        if (!item.Modified)
            continue;
        FProcessedFilesTotalSize += static_cast<int64_t>(item.UncompressedSize());
        ++FProcessedFileCount;
        if (!any)
            C.Operation = item.Operation;
        any = true;
    }
    C.First = FirstChangedIndex();
    if (!any && C.First == dir.Count() && dir.Count() == DMHandle->RBCDir.Count()) {
        FinishTransaction(); // nothing to write
        return;
    }
    bool cancel = false;
    DoOverallProgress(C.Operation, TZVProgressPhase::ppStart, cancel, 0.0);
    if (cancel) {
        dir.Assign(DMHandle->RBCDir);
        FinishTransaction();
        return;
    }
    C.Base = CommitBase(C.First);
    C.Writer = std::make_unique<TZVEntryWriter>(Context());
    try {
        if (!IsCustomStream && !FInMemory && dynamic_cast<plat::TFileStream*>(FCompressedStream))
            CommitToFile(C);
        else
            CommitInPlace(C);
    } catch (...) {
        FinishTransaction();
        throw;
    }
    const bool stopped = FProgressCancel;
    FinishTransaction();
    if (!stopped) {
        bool ignored = false;
        DoOverallProgress(C.Operation, TZVProgressPhase::ppEnd, ignored, 100.0);
    }
}

void TZVBaseArchiver::CommitToFile(TCommit& C)
{
    auto* oldFile = static_cast<plat::TFileStream*>(FCompressedStream);
    TDirState saved(*DMHandle);
    try {
        plat::TReplacementFile fresh(FFileName);
        fresh.CopyFront(*oldFile, C.Base);
        C.Out = &fresh.Stream();
        C.Old = oldFile;
        C.OldBase = 0;
        DMHandle->FCompressedStream = C.Out;
        if (!RewriteEntries(C)) {
            saved.Restore(); // the old file was never touched
            FProgressCancel = true;
            return;
        }
        DMHandle->SaveDir(true, C.Out);
        std::unique_ptr<plat::TFileStream> stream = fresh.Commit(FileOpenMode);
        DMHandle->FCompressedStream = stream.get();
        // The old file, and its share lock, go only now that the new one holds the name.
        SetArchiveStream(std::move(stream), nullptr);
    } catch (...) {
        saved.Restore();
        throw;
    }
}

void TZVBaseArchiver::CommitInPlace(TCommit& C)
{
    plat::TStream& s = *FCompressedStream;
    TDirState saved(*DMHandle);
    plat::TMemoryStream backup;
    const int64_t end = s.Size();
    s.SetPosition(C.Base);
    if (end > C.Base)
        backup.CopyFrom(s, end - C.Base);
    auto restore = [&] {
        s.SetSize(C.Base);
        s.SetPosition(C.Base);
        if (backup.Size() > 0)
            s.CopyFrom(backup, 0);
        saved.Restore();
    };
    try {
        s.SetSize(C.Base);
        s.SetPosition(C.Base);
        C.Out = &s;
        C.Old = &backup;
        C.OldBase = C.Base;
        if (!RewriteEntries(C)) {
            restore();
            FProgressCancel = true;
            return;
        }
        DMHandle->SaveDir(true, &s);
    } catch (...) {
        restore();
        throw;
    }
}

bool TZVBaseArchiver::RewriteEntries(TCommit& C)
{
    TZVDirArray& dir = DMHandle->CDir;
    int i = C.First;
    while (i < dir.Count()) {
        if (FProgressCancel)
            return false;
        TZVAction action = TZVAction::fxaIgnore;
        bool written = false;
        do {
            action = TZVAction::fxaIgnore;
            written = WriteOneEntry(C, i, action);
        } while (!written && !FProgressCancel && action == TZVAction::fxaRetry);
        if (written) {
            ++FProcessedFileNo;
            ++i;
            continue;
        }
        if (FProgressCancel || action == TZVAction::fxaAbort)
            return false;
        // Ignored: a new entry is left out, a replaced one keeps its old data.
        if (dir.GetItemPtr(i).Operation == TZVProcessOperation::poAdd) {
            dir.DeleteItem(i);
            continue;
        }
        CopyEntry(C, i);
        ++i;
    }
    return !FProgressCancel;
}

bool TZVBaseArchiver::WriteOneEntry(TCommit& C, int Index, TZVAction& Action)
{
    TDirItem& item = DMHandle->CDir.GetItemPtr(Index);
    if (!WritesData(item)) {
        CopyEntry(C, Index);
        return true;
    }
    const int64_t start = C.Out->Position();
    try {
        if (C.Writer->StoreEntry(item, *C.Out)) {
            FProcessedFilesSize = C.Writer->ProcessedBytes();
            return true;
        }
    } catch (const EZVException& e) {
        // Whatever the entry wrote so far goes; the next one starts where it started.
        C.Out->SetSize(start);
        C.Out->SetPosition(start);
        const std::string name = item.Operation == TZVProcessOperation::poUpdate || item.SrcFileName.empty()
            ? item.Name
            : item.SrcFileName;
        DoProcessFileFailure(name, item.Operation, e.NativeError(), e.ErrorCode(), e.what(), Action);
        return false;
    }
    C.Out->SetSize(start);
    C.Out->SetPosition(start);
    return false;
}

void TZVBaseArchiver::CopyEntry(TCommit& C, int Index)
{
    TZVDirArray& dir = DMHandle->CDir;
    TZVDirArray& old = DMHandle->RBCDir;
    int j = -1;
    if (!old.FileExists(dir.GetItemPtr(Index).Name, j))
        throw EZVException(zneNoOldEntry, this);
    if (dir.GetItemPtr(Index).Operation == TZVProcessOperation::poUpdate)
        dir.SetItem(Index, old.GetItem(j)); // a replacement that was not written keeps the old data
    TDirItem& item = dir.GetItemPtr(Index);
    const TDirItem& was = old.GetItemPtr(j);
    const int64_t oldPos = static_cast<int64_t>(was.LocalHeaderOffset()) - C.OldBase;
    uint8_t raw[TZVLocalHeader::kSize];
    C.Old->SetPosition(oldPos);
    C.Old->ReadBuffer(raw, sizeof raw);
    TZVLocalHeader lh;
    lh.Load(raw);
    if (lh.signature != kLocalHeaderSignature)
        throw EZVException(zneArchiveDamaged, this);
    int64_t total
        = TZVLocalHeader::kSize + lh.nameLength + lh.extraLength + static_cast<int64_t>(was.CompressedSize());
    if (lh.genPurposeFlag & kFlagDataDescriptor) {
        // The descriptor behind the data goes along, with or without its signature.
        uint8_t sig[4] = {};
        C.Old->SetPosition(oldPos + total);
        const bool signed_ = C.Old->Read(sig, 4) == 4 && GetLE32(sig) == kDataDescriptorSignature;
        total += (signed_ ? 4 : 0) + (was.bHugeFile ? 20 : 12);
    }
    const int64_t pos = C.Out->Position();
    if (pos >= kLimit32 || item.CentralDir.relOffsetLH == kMarker32) {
        item.bHugeFile = true;
        item.CentralDir.relOffsetLH = kMarker32;
        item.Zip64ExtInfo.relOffsetLH = static_cast<uint64_t>(pos);
    } else {
        item.CentralDir.relOffsetLH = static_cast<uint32_t>(pos);
    }
    C.Old->SetPosition(oldPos);
    C.Out->CopyFrom(*C.Old, total);
}
