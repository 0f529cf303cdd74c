// Update transactions and their commit. A file archive is written anew beside the old file and
// renamed over it, so a crash, a full disk or a failed entry leaves the old archive untouched;
// memory and caller streams are written in place and put back byte for byte on failure.

#include "platform/classes/UndoOnThrow.h"
#include "platform/fs/BackgroundClose.h"
#include "platform/fs/FileStream.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/ReplacementFile.h"
#include "platform/fs/SafeFolder.h"
#include "zip/ZVBaseArchiver.h"
#include "zip/ZVCommitRewrite.h"
#include "zip/ZVDirManager.h"
#include "zip/ZVEntryReader.h"
#include "zip/ZVEntryWriter.h"
#include "zip/ZVException.h"
#include "zip/ZVNullStream.h"
#include "zip/ZVReadBuffer.h"
#include "zip/ZVUtils.h"

#include <algorithm>
#include <functional>

namespace {
// A full disk that the user chose not to clear: the commit ends as cancelled.
struct TCommitStopped { };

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

// The length of the data descriptor at d (got bytes read) whose CRC and sizes are the central
// ones: with or without its signature, with 4- or 8-byte sizes (the latter tried first for an
// entry with Zip64 values); -1 when no form agrees.
int DescriptorLength(const uint8_t* d, int64_t got, const TDirItem& item, bool zip64First)
{
    const uint64_t comp = item.CompressedSize(), uncomp = item.UncompressedSize();
    for (int wide = 0; wide < 2; ++wide) {
        const bool big = (wide == 0) == zip64First;
        for (const bool signed_ : { true, false }) {
            const int head = signed_ ? 4 : 0;
            const int len = head + (big ? 20 : 12);
            if (got < len || (signed_ && GetLE32(d) != kDataDescriptorSignature))
                continue;
            const uint8_t* p = d + head;
            const uint64_t c = big ? GetLE64(p + 4) : GetLE32(p + 4);
            const uint64_t u = big ? GetLE64(p + 12) : GetLE32(p + 8);
            if (GetLE32(p) == item.CentralDir.crc32 && c == comp && u == uncomp)
                return len;
        }
    }
    return -1;
}

// A local extra field without the name fields that a new name makes stale; a block that runs
// past the end is kept as it is.
std::string ExtraWithoutNameFields(const std::string& extra)
{
    std::string out;
    size_t i = 0;
    while (i + 4 <= extra.size()) {
        const auto* p = reinterpret_cast<const uint8_t*>(extra.data() + i);
        const size_t len = 4 + GetLE16(p + 2);
        if (i + len > extra.size())
            break;
        const uint16_t id = GetLE16(p);
        if (id != kExtraUnicodePath && id != kExtraUnicodeName)
            out.append(extra, i, len);
        i += len;
    }
    out.append(extra, i, std::string::npos);
    return out;
}

} // namespace

int64_t StoredEntrySpan(
    plat::TStream& Source, int64_t At, const TDirItem& Item, const plat::TComponent* ErrorSource)
{
    uint8_t raw[TZVLocalHeader::kSize];
    const int64_t size = Source.Size();
    if (At < 0 || size - At < TZVLocalHeader::kSize)
        throw EZVException(zneEntryDamaged, ErrorSource);
    Source.SetPosition(At);
    Source.ReadBuffer(raw, sizeof raw);
    TZVLocalHeader lh;
    lh.Load(raw);
    if (lh.signature != kLocalHeaderSignature)
        throw EZVException(zneArchiveDamaged, ErrorSource);
    const uint64_t data = Item.CompressedSize();
    const int64_t dataStart = At + TZVLocalHeader::kSize + lh.nameLength + lh.extraLength;
    if (dataStart > size || data > static_cast<uint64_t>(size - dataStart))
        throw EZVException(zneEntryDamaged, ErrorSource);
    int64_t span = dataStart - At + static_cast<int64_t>(data);
    if (lh.genPurposeFlag & kFlagDataDescriptor) {
        uint8_t d[24] = {};
        Source.SetPosition(At + span);
        const int64_t got = Source.Read(d, sizeof d);
        const bool zip64 = Item.bHugeFile || lh.compSize == kMarker32 || lh.unCompSize == kMarker32;
        const int length = DescriptorLength(d, got, Item, zip64);
        if (length < 0)
            throw EZVException(
                zneEntryDamaged, ErrorSource); // without its descriptor the entry breaks streaming readers
        span += length;
    }
    return span;
}

bool WritesData(const TDirItem& Item)
{
    return Item.Modified && Item.Operation != TZVProcessOperation::poRename
        && Item.Operation != TZVProcessOperation::poChangeAttr
        && Item.Operation != TZVProcessOperation::poChangeComment;
}

std::string RenamedLocalHeader(plat::TStream& Source, int64_t At, TDirItem& Item, int64_t& HeaderLength)
{
    uint8_t raw[TZVLocalHeader::kSize];
    Source.SetPosition(At);
    Source.ReadBuffer(raw, sizeof raw);
    TZVLocalHeader lh;
    lh.Load(raw);
    HeaderLength = TZVLocalHeader::kSize + lh.nameLength + lh.extraLength;
    std::string extra(lh.extraLength, '\0');
    Source.SetPosition(At + TZVLocalHeader::kSize + lh.nameLength);
    if (!extra.empty())
        Source.ReadBuffer(extra.data(), static_cast<int64_t>(extra.size()));
    extra = ExtraWithoutNameFields(extra);
    uint16_t flags = Item.CentralDir.genPurposeFlag;
    const std::string name = StoredNameBytes(Item.Name, flags);
    Item.CentralDir.genPurposeFlag = flags;
    lh.genPurposeFlag = static_cast<uint16_t>(lh.genPurposeFlag | (flags & kFlagUtf8));
    lh.nameLength = static_cast<uint16_t>(name.size());
    lh.extraLength = static_cast<uint16_t>(extra.size());
    lh.Save(raw);
    return std::string(reinterpret_cast<const char*>(raw), sizeof raw) + name + extra;
}

void SetLocalHeaderOffset(TDirItem& Item, int64_t Offset)
{
    if (Offset >= kLimit32 || Item.CentralDir.relOffsetLH == kMarker32) {
        Item.bHugeFile = true;
        Item.CentralDir.relOffsetLH = kMarker32;
        Item.Zip64ExtInfo.relOffsetLH = static_cast<uint64_t>(Offset);
    } else {
        Item.CentralDir.relOffsetLH = static_cast<uint32_t>(Offset);
    }
}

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
        for (int i = 0; i < dir.Count(); ++i) {
            TDirItem& item = dir.GetItemPtr(i);
            item.Modified = false;
            if (!item.Source().OldName.empty())
                item.MakeSource().OldName.clear();
        }
        DMHandle->RBCDir.Assign(dir);
        FOldComment = DMHandle->ArchiveComment;
        FCommentChanged = false;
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
    DropChanges();
    FinishTransaction();
}

void TZVBaseArchiver::DropChanges()
{
    DMHandle->CDir.Assign(DMHandle->RBCDir);
    DMHandle->ArchiveComment = FOldComment;
}

void TZVBaseArchiver::FinishTransaction()
{
    // The sources of new entries are gone with the transaction, written or not.
    if (DMHandle) {
        TZVDirArray& dir = DMHandle->CDir;
        for (int i = 0; i < dir.Count(); ++i) {
            TDirItem& item = dir.GetItemPtr(i);
            if (item.Source().Stream)
                item.MakeSource().Stream = nullptr;
            item.Modified = false;
        }
    }
    FOwnedSources.clear();
    FProgressEnabled = false;
    FCommentChanged = false;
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
    if (k < old.Count()) {
        const uint64_t offset = old.GetItemPtr(k).LocalHeaderOffset();
        return offset > static_cast<uint64_t>(INT64_MAX) ? -1 : static_cast<int64_t>(offset);
    }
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
    TZVCommit C;
    FProgressCancel = false;
    FProgressEnabled = true;
    FProcessedFileNo = FProcessedFileCount = 0;
    bool any = false;
    for (int i = 0; i < dir.Count(); ++i) {
        const TDirItem& item = dir.GetItemPtr(i);
        if (!item.Modified)
            continue;
        ++FProcessedFileCount;
        if (!any)
            C.Operation = item.Operation;
        any = true;
    }
    FNewFile.EntriesTried = FNewFile.EntriesTried || any;
    C.First = FirstChangedIndex();
    if (!any && !FCommentChanged && C.First == dir.Count() && dir.Count() == DMHandle->RBCDir.Count()) {
        FinishTransaction(); // nothing to write
        return;
    }
    const bool toVolumes = FSpanningMode != TZVSpanningMode::smNone && !IsCustomStream && !FInMemory;
    C.Base = CommitBase(C.First);
    // The rewrite cuts the archive at the first changed entry's local header. A directory that
    // puts it inside or behind itself, or past the end, names a place that holds no entry: the
    // cut would keep stray bytes or lose the ones in front.
    bool baseOutside = false;
    if (!toVolumes && FCompressedStream) {
        const int64_t size = FCompressedStream->Size();
        const bool atEntry = C.First < DMHandle->RBCDir.Count();
        baseOutside = C.Base < 0 || C.Base > (atEntry ? std::min(DMHandle->CentralDirOffset, size) : size);
    }
    // A directory rebuilt with entries lost would be written as the whole archive: the lost
    // entries would be gone for good, and nothing would say so. Repair is the way to keep what
    // is left.
    if (DMHandle->RebuildUnconfirmed() || baseOutside) {
        DropChanges();
        FinishTransaction();
        throw EZVException(zneArchiveDamaged, this);
    }
    bool cancel = false;
    DoOverallProgress(C.Operation, TZVProgressPhase::ppStart, cancel, 0.0);
    if (cancel) {
        FProgressCancel = true; // the caller can tell a refused commit from an empty one
        DropChanges();
        FinishTransaction();
        return;
    }
    C.Writer = std::make_unique<TZVEntryWriter>(Context());
    C.DiskFull = [this] {
        if (!RetryAfterDiskFull(-1))
            throw TCommitStopped();
        return true;
    };
    try {
        if (toVolumes)
            CommitToVolumes(C.First, *C.Writer, C.Moved);
        else if (!IsCustomStream && !FInMemory && dynamic_cast<plat::TFileStream*>(FCompressedStream))
            CommitToFile(C);
        else
            CommitInPlace(C);
    } catch (const TCommitStopped&) {
        FProgressCancel = true; // rolled back by the step that wrote
    } catch (...) {
        DMHandle->ArchiveComment = FOldComment;
        FinishTransaction();
        throw;
    }
    const bool stopped = FProgressCancel;
    if (stopped)
        DMHandle->ArchiveComment = FOldComment;
    FinishTransaction();
    if (!stopped) {
        FNewFile.EntriesKept = FNewFile.EntriesKept || DMHandle->CDir.Count() > 0;
        // The new archive is durable by now: only entries it holds lose their sources.
        DeleteMovedSources(C.Moved);
        bool ignored = false;
        DoOverallProgress(C.Operation, TZVProgressPhase::ppEnd, ignored, 100.0);
    }
}

void TZVBaseArchiver::CommitToFile(TZVCommit& C)
{
    auto* oldFile = static_cast<plat::TFileStream*>(FCompressedStream);
    TDirState saved(*DMHandle);
    std::unique_ptr<plat::TStream> replaced;
    {
        const plat::TUndoOnThrow undo([&] { saved.Restore(); });
        plat::TReplacementFile::RemoveLeftovers(FFileName);
        plat::TReplacementFile fresh(FFileName);
        fresh.SetDurable(FOptions.FlushBuffers());
        fresh.SetDiskFullHandler(C.DiskFull);
        fresh.CopyFront(*oldFile, C.Base);
        TZVRetryingStream out(fresh.Stream(), C.DiskFull);
        C.Out = &out;
        // Where entries are small on average, their headers and data come in large reads.
        const int kept = DMHandle->RBCDir.Count() - C.First;
        const int64_t average = kept > 0 ? (DMHandle->CentralDirOffset - C.Base) / kept : 0;
        TZVReadBuffer oldReader(
            *oldFile, average < TZVCommit::kHeaderRead ? TZVCommit::kPendingLimit : TZVCommit::kHeaderRead);
        C.Old = &oldReader;
        C.Fresh = &fresh;
        C.OldFile = oldFile;
        C.OldBase = 0;
        DMHandle->FCompressedStream = C.Out;
        if (!TZVCommitRewrite(Context(), *DMHandle, *FReader).RewriteEntries(C)) {
            saved.Restore(); // the old file was never touched
            FProgressCancel = true;
            return;
        }
        C.Flush();
        DMHandle->SaveDir(true, C.Out);
        // Sources go once the archive holding them is on the disk, whatever the option says.
        if (!C.Moved.empty())
            fresh.SetDurable(true);
        std::unique_ptr<plat::TFileStream> stream = fresh.Commit(FileOpenMode);
        DMHandle->FCompressedStream = stream.get();
        // The old file, and its share lock, go only now that the new one holds the name.
        replaced = std::move(FOwnedStream);
        SetArchiveStream(std::move(stream), nullptr);
    }
    plat::CloseInBackground(std::move(replaced));
}

namespace {

// The old tail of a memory or caller stream, kept in a temporary file while the stream is
// rewritten in place. The file stays when putting the tail back fails, so nothing is lost.
class TTailBackup {
public:
    TTailBackup(plat::TStream& Archive, int64_t Base, const std::string& Folder)
        : FArchive(Archive)
        , FBase(Base)
    {
        std::unique_ptr<plat::TSafeFolder> folder = plat::TSafeFolder::Open(Folder);
        if (!folder)
            throw plat::EFCreateError("Cannot create a backup of the archive in \"" + Folder + "\"");
        std::string name;
        std::unique_ptr<plat::TFileStream> out = folder->CreateTempFile("zvtail", name);
        FName = folder->Path() + name;
        {
            const plat::TUndoOnThrow undo([&] {
                out.reset();
                plat::DeleteFile(FName);
            });
            const int64_t end = Archive.Size();
            Archive.SetPosition(Base);
            if (end > Base)
                out->CopyFrom(Archive, end - Base);
            out.reset();
            FStream = std::make_unique<plat::TFileStream>(FName, plat::fmOpenRead | plat::fmShareDenyNone);
        }
    }
    ~TTailBackup()
    {
        FStream.reset();
        if (!FKeep)
            plat::DeleteFile(FName);
    }
    TTailBackup(const TTailBackup&) = delete;
    TTailBackup& operator=(const TTailBackup&) = delete;

    plat::TStream& Stream() { return *FStream; }
    // Puts the old tail back behind Base; a failure keeps the backup and names it.
    void Restore()
    {
        try {
            FArchive.SetSize(FBase);
            FArchive.SetPosition(FBase);
            if (FStream->Size() > 0)
                FArchive.CopyFrom(*FStream, 0);
        } catch (const std::exception& e) {
            FKeep = true;
            throw plat::EStreamError(
                "The archive could not be put back; its old end is kept in \"" + FName + "\": " + e.what());
        }
    }

private:
    plat::TStream& FArchive;
    int64_t FBase;
    std::string FName;
    std::unique_ptr<plat::TFileStream> FStream;
    bool FKeep = false;
};

} // namespace

void TZVBaseArchiver::CommitInPlace(TZVCommit& C)
{
    plat::TStream& s = *FCompressedStream;
    TDirState saved(*DMHandle);
    const bool withBackup = C.First < DMHandle->RBCDir.Count();
    std::unique_ptr<TTailBackup> backup;
    {
        const plat::TUndoOnThrow undo([&] { saved.Restore(); }); // nothing was cut yet
        if (withBackup)
            backup
                = std::make_unique<TTailBackup>(s, C.Base, FTempDir.empty() ? plat::GetTempDir() : FTempDir);
    }
    auto rollback = [&] {
        saved.Restore();
        if (backup) {
            backup->Restore();
        } else {
            // Only appends: the old entries are untouched, the old directory goes back behind them.
            s.SetSize(C.Base);
            s.SetPosition(C.Base);
            DMHandle->SaveDir(true, &s);
        }
    };
    // Not an undo guard: a rollback that fails is the failure to report, naming the kept tail.
    try {
        s.SetSize(C.Base);
        s.SetPosition(C.Base);
        C.Out = &s;
        std::unique_ptr<TZVReadBuffer> oldReader;
        if (backup)
            oldReader = std::make_unique<TZVReadBuffer>(backup->Stream(), TZVCommit::kPendingLimit);
        C.Old = oldReader.get();
        C.OldBase = C.Base;
        if (!TZVCommitRewrite(Context(), *DMHandle, *FReader).RewriteEntries(C)) {
            rollback();
            FProgressCancel = true;
            return;
        }
        C.Flush();
        DMHandle->SaveDir(true, &s);
    } catch (...) {
        rollback();
        throw;
    }
}

void TZVBaseArchiver::DeleteMovedSources(const std::vector<std::pair<std::string, bool>>& Sources)
{
    // Files first, then their folders with whatever is left below them. An Abort stops here
    // and keeps the archive just written.
    for (const bool folders : { false, true }) {
        for (const auto& [path, isFolder] : Sources) {
            if (isFolder != folders)
                continue;
            TZVAction action = TZVAction::fxaIgnore;
            do {
                action = TZVAction::fxaIgnore;
                try {
                    if (folders) {
                        if (plat::DirectoryExists(path)
                            && !DeleteFolderTree(plat::IncludeTrailingPathDelimiter(path)))
                            throw EZVException(zneCannotDeleteSourceFolder, { path }, this);
                    } else if (!plat::DeleteFile(path)) {
                        plat::FileSetAttr(path, 0);
                        if (!plat::DeleteFile(path) && plat::FileExists(path))
                            throw EZVException(zneCannotDeleteSource, { path }, this);
                    }
                } catch (const EZVException& e) {
                    DoProcessFileFailure(path, TZVProcessOperation::poMove, e.NativeError(), e.ErrorCode(),
                        e.Message(), action);
                }
            } while (action == TZVAction::fxaRetry);
            if (action == TZVAction::fxaAbort)
                return;
        }
    }
}
