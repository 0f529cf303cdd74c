// The commit's pass over the entries.

#include "zip/ZVCommitRewrite.h"

#include "zip/ZVDirManager.h"
#include "zip/ZVEngineContext.h"
#include "zip/ZVEntryReader.h"
#include "zip/ZVException.h"
#include "zip/ZVNullStream.h"
#include "zip/ZVUtils.h"

bool TZVCommitRewrite::RewriteEntries(TZVCommit& C)
{
    TZVDirArray& dir = FDir.CDir;
    int i = C.First;
    while (i < dir.Count()) {
        if (FContext.Cancelled())
            return false;
        TZVAction action = TZVAction::fxaIgnore;
        bool written = false;
        do {
            action = TZVAction::fxaIgnore;
            written = WriteOneEntry(C, i, action);
        } while (!written && !FContext.Cancelled() && action == TZVAction::fxaRetry);
        if (written) {
            FContext.EntryDone();
            ++i;
            continue;
        }
        if (FContext.Cancelled() || action == TZVAction::fxaAbort)
            return false;
        if (KeepOldOrDrop(C, i))
            ++i;
    }
    return !FContext.Cancelled();
}

bool TZVCommitRewrite::KeepOldOrDrop(TZVCommit& C, int& Index)
{
    // Ignored: a replacement keeps its old version; a new entry, or a kept one that cannot be
    // copied, is left out.
    TZVDirArray& dir = FDir.CDir;
    const TDirItem& item = dir.GetItemPtr(Index);
    int j = -1;
    const bool replaced = WritesData(item) && item.Operation != TZVProcessOperation::poAdd
        && FDir.RBCDir.FileExists(item.Source().OldName.empty() ? item.Name : item.Source().OldName, j);
    if (!replaced) {
        dir.DeleteItem(Index);
        return false;
    }
    dir.SetItem(Index, FDir.RBCDir.GetItem(j));
    CopyEntry(C, Index);
    return true;
}

bool TZVCommitRewrite::WriteOneEntry(TZVCommit& C, int Index, TZVAction& Action)
{
    TDirItem& item = FDir.CDir.GetItemPtr(Index);
    if (!WritesData(item)) {
        try {
            CopyEntry(C, Index);
            return true;
        } catch (const EZVException& e) {
            Action
                = FContext.EntryFailed(item.Name, item.Operation, e.NativeError(), e.ErrorCode(), e.what());
            return false;
        }
    }
    if (item.Operation == TZVProcessOperation::poMerge)
        return CopyMergedEntry(C, Index, Action);
    C.Flush();
    const int64_t start = C.Out->Position();
    try {
        if (C.Writer->StoreEntry(item, *C.Out)) {
            if (item.Operation == TZVProcessOperation::poMove && !item.Source().SrcFileName.empty())
                C.Moved.emplace_back(item.Source().SrcFileName, item.IsFolder());
            return true;
        }
    } catch (const EZVException& e) {
        // Whatever the entry wrote so far goes; the next one starts where it started.
        C.Out->SetSize(start);
        C.Out->SetPosition(start);
        const std::string name
            = item.Operation == TZVProcessOperation::poUpdate || item.Source().SrcFileName.empty()
            ? item.Name
            : item.Source().SrcFileName;
        Action = FContext.EntryFailed(name, item.Operation, e.NativeError(), e.ErrorCode(), e.what());
        return false;
    }
    C.Out->SetSize(start);
    C.Out->SetPosition(start);
    return false;
}

void TZVCommitRewrite::CopyEntry(TZVCommit& C, int Index)
{
    // A kept entry still holds its old place and sizes: it is copied from there whole, with
    // its data descriptor, and under a new local header when it was renamed.
    TDirItem& item = FDir.CDir.GetItemPtr(Index);
    if (!C.Old)
        throw EZVException(zneNoOldEntry, FContext.ErrorSource());
    // An offset in front of the rewritten part, or beyond any an archive can hold, is damage.
    const uint64_t offset = item.LocalHeaderOffset();
    if (C.OldBase < 0 || offset < static_cast<uint64_t>(C.OldBase)
        || offset > static_cast<uint64_t>(INT64_MAX))
        throw EZVException(zneArchiveDamaged, FContext.ErrorSource());
    const auto oldPos = static_cast<int64_t>(offset - static_cast<uint64_t>(C.OldBase));
    const int64_t span = StoredEntrySpan(*C.Old, oldPos, item, FContext.ErrorSource());
    SetLocalHeaderOffset(item, C.OutPosition());
    if (!(item.Modified && item.Operation == TZVProcessOperation::poRename)) {
        C.Keep(oldPos, span);
        return;
    }
    C.Flush();
    int64_t headerLength = 0;
    const std::string header = RenamedLocalHeader(*C.Old, oldPos, item, headerLength);
    C.Out->WriteBuffer(header.data(), static_cast<int64_t>(header.size()));
    C.Out->CopyFrom(*C.Old, span - headerLength);
}

bool TZVCommitRewrite::CopyMergedEntry(TZVCommit& C, int Index, TZVAction& Action)
{
    // An entry taken from another archive is copied as it stands there, from its local header
    // to its data descriptor; only its place in this archive changes.
    TDirItem& item = FDir.CDir.GetItemPtr(Index);
    C.Flush();
    const int64_t start = C.Out->Position();
    try {
        FContext.EntryPhase(item.Name, TZVProcessOperation::poMerge, TZVProgressPhase::ppStart);
        if (FContext.Cancelled())
            return false;
        const int64_t span
            = StoredEntrySpan(*item.Source().Stream, item.Source().Position, item, FContext.ErrorSource());
        VerifyMergedData(item, span);
        item.Source().Stream->SetPosition(item.Source().Position);
        C.Out->CopyFrom(*item.Source().Stream, span);
        SetLocalHeaderOffset(item, start);
        FContext.EntryPhase(item.Name, TZVProcessOperation::poMerge, TZVProgressPhase::ppEnd);
        return !FContext.Cancelled();
    } catch (const std::exception& e) {
        C.Out->SetSize(start);
        C.Out->SetPosition(start);
        const auto* z = dynamic_cast<const EZVException*>(&e);
        Action = FContext.EntryFailed(item.Name, TZVProcessOperation::poMerge,
            z ? z->NativeError() : zneWriteError, z ? z->ErrorCode() : ZVErrorCodeOf(zneWriteError),
            e.what());
        return false;
    }
}

void TZVCommitRewrite::VerifyMergedData(const TDirItem& Item, int64_t Span)
{
    // Damaged data is not copied in silently. An encrypted entry is taken as it stands (its
    // password belongs to the other archive), and so is one in a method this engine does not
    // decode, as long as its local header agrees with the other archive's directory.
    plat::TStream& source = *Item.Source().Stream;
    if (!DecodesMethod(Item.CompressionMethod)) {
        std::string name;
        const TZVLocalHeader lh = ReadLocalHeader(source, Item.Source().Position, name);
        if (Item.Damaged || !LocalHeaderAgrees(lh, Item) || name != Item.StoredBytes())
            throw EZVException(zneEntryDamaged, FContext.ErrorSource());
        return;
    }
    if (Item.IsEncrypted())
        return;
    source.SetPosition(Item.Source().Position);
    TNullStream none;
    const TZVEntryStatus status
        = FReader.DecompressEntry(source, none, 0, 0, Item, Item.Source().Position + Span);
    if (IsEntryFailure(status))
        throw EntryFailureError(status, Item, FContext.ErrorSource());
}
