// Changing entries: moving disk files in, replacing entries from newer files, deleting,
// renaming and changing attributes and comments. Like adding, each only edits the directory in
// memory inside a transaction; the commit writes the archive.

#include "platform/classes/ScopedRestore.h"
#include "platform/classes/SysUtils.h"
#include "platform/classes/UndoOnThrow.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/FileSystem.h"
#include "zip/ZVBaseArchiver.h"
#include "zip/ZVDirManager.h"
#include "zip/ZVEntryWriter.h"
#include "zip/ZVException.h"
#include "zip/ZVReplaceRule.h"
#include "zip/ZVUtils.h"

#include <algorithm>

namespace {

constexpr uint32_t kWriteBits = 0222;
constexpr uint32_t kOwnerWrite = 0200;

std::string Slashed(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

std::string WithoutTrailingSlash(std::string name)
{
    while (!name.empty() && name.back() == '/')
        name.pop_back();
    return name;
}

bool StartsWith(const std::string& name, const std::string& prefix)
{
    return name.compare(0, prefix.size(), prefix) == 0;
}

uint32_t EntryDosTime(const TDirItem& item)
{
    return static_cast<uint32_t>(item.CentralDir.lastModDate) << 16 | item.CentralDir.lastModTime;
}

// External attributes after ChangeFilesAttr: a new value without a Unix mode keeps the
// entry's mode, with read-only mapped onto its write bits, so an executable stays one.
uint32_t ChangedAttributes(uint32_t Old, uint32_t NewAttr)
{
    uint32_t value = NewAttr | (Old & kFolderAttr);
    uint32_t mode = Old >> 16;
    if ((NewAttr >> 16) != 0 || mode == 0)
        return value;
    if (NewAttr & plat::faReadOnly)
        mode &= ~kWriteBits;
    else if ((mode & kWriteBits) == 0)
        mode |= kOwnerWrite;
    return value | mode << 16;
}

// A delete that matches nothing has removed nothing, and says so instead of passing as done.
bool AnyTagged(TZVDirArray& Dir)
{
    for (int i = 0; i < Dir.Count(); ++i)
        if (Dir.GetItemPtr(i).Tagged)
            return true;
    return false;
}

} // namespace

void TZVBaseArchiver::MoveFiles()
{
    const plat::TScopedRestore<bool> moving(FMoving, true);
    AddFiles();
}

void TZVBaseArchiver::MoveFiles(const std::string& FileMask, int SearchAttr, const std::string& ExclusionMask)
{
    const plat::TScopedRestore<bool> moving(FMoving, true);
    AddFiles(FileMask, SearchAttr, ExclusionMask);
}

void TZVBaseArchiver::DeleteFiles()
{
    CheckActive();
    CheckMultiVolume();
    TagByProperties();
    if (!AnyTagged(DMHandle->CDir))
        throw EZVException(zneDeleteNotFound, { FFileMasks.CommaText() }, this);
    ChangeTagged(TZVProcessOperation::poDelete);
}

void TZVBaseArchiver::DeleteFiles(
    const std::string& FileMask, int SearchAttr, const std::string& ExclusionMask)
{
    CheckActive();
    CheckMultiVolume();
    TagByMask(FileMask, SearchAttr, ExclusionMask);
    if (!AnyTagged(DMHandle->CDir))
        throw EZVException(zneDeleteNotFound, { FileMask }, this);
    ChangeTagged(TZVProcessOperation::poDelete);
}

void TZVBaseArchiver::UpdateFiles()
{
    CheckActive();
    CheckMultiVolume();
    TagByProperties();
    ChangeTagged(TZVProcessOperation::poUpdate);
}

void TZVBaseArchiver::UpdateFiles(
    const std::string& FileMask, int SearchAttr, const std::string& ExclusionMask)
{
    CheckActive();
    CheckMultiVolume();
    TagByMask(FileMask, SearchAttr, ExclusionMask);
    ChangeTagged(TZVProcessOperation::poUpdate);
}

void TZVBaseArchiver::ChangeTagged(TZVProcessOperation Operation)
{
    BeginUpdate();
    {
        const plat::TUndoOnThrow undo([&] {
            FGone.clear();
            CancelUpdate();
        });
        // Deleted entries are only marked in the loop and go together at its end.
        FGone.assign(static_cast<size_t>(DMHandle->CDir.Count()), false);
        ProcessTaggedEntries(Operation, -1);
        if (InUpdate() && Operation == TZVProcessOperation::poDelete)
            DMHandle->CDir.DeleteItems(FGone);
        FGone.clear();
    }
    EndUpdate();
}

void TZVBaseArchiver::DeleteTaggedEntry(int Index)
{
    if (Index < 0 || Index >= DMHandle->CDir.Count() || static_cast<size_t>(Index) >= FGone.size())
        throw EZVException(zneDeleteIndex, this);
    if (!InUpdate())
        throw EZVException(zneDeleteNoTransaction, this);
    FGone[static_cast<size_t>(Index)] = true;
}

void TZVBaseArchiver::UpdateEntryIfNewer(int Index, const std::string& Target)
{
    TZVDirArray& dir = DMHandle->CDir;
    if (Index < 0 || Index >= dir.Count())
        throw EZVException(zneUpdateIndex, this);
    if (!InUpdate())
        throw EZVException(zneUpdateNoTransaction, this);
    const TDirItem& item = dir.GetItemPtr(Index);
    if (item.IsFolder() || item.Name.empty() || item.Name.back() == '/')
        return;
    const std::string path = ExpandAgainstFolder(Target, item.Name, FCurrentDir);
    const plat::TPathInfo info = plat::PathInfo(path);
    if (!info.exists || !info.regular)
        return;
    if (!FOptions.ReplaceReadOnly() && (item.CentralDir.externalAttr & plat::faReadOnly))
        return;
    const uint32_t entryTime = EntryDosTime(item);
    const bool replace = IncomingReplaces(FOptions.OverwriteMode(), info.time, entryTime, [&] {
        bool confirm = false;
        std::string name = item.Name;
        DoConfirmOverwrite(path, name, confirm);
        return confirm;
    });
    if (!replace)
        return;
    TNewEntry e;
    e.StoredName = item.Name;
    e.Original = path;
    e.SrcFileName = path;
    e.Attr = static_cast<int>((info.attr & 0xFFFF) | (info.mode & 0xFFFF) << 16);
    e.DosTime = info.time;
    e.Size = info.size;
    // An entry added in this transaction has no old data and stays new; every replacement keeps
    // its comment.
    const TZVProcessOperation operation = item.Modified && item.Operation == TZVProcessOperation::poAdd
        ? TZVProcessOperation::poAdd
        : TZVProcessOperation::poUpdate;
    TDirItem fresh = NewDirItem(e, item.Name, e.Attr, item.Comment, operation);
    if (!item.Source().OldName.empty())
        fresh.MakeSource().OldName = item.Source().OldName;
    dir.SetItem(Index, std::move(fresh));
}

void TZVBaseArchiver::RenameFile(const std::string& OldName, const std::string& NewName)
{
    CheckActive();
    TZVDirArray& dir = DMHandle->CDir;
    TZVArchiveItem F;
    std::string oldPrefix;
    bool folder = false;
    if (FindFirst(OldName, F, kAllAttributes, "")) {
        const TDirItem& found = dir.GetItemPtr(F.Handle.ItemNo);
        folder = found.IsFolder() || (!found.Name.empty() && found.Name.back() == '/');
        oldPrefix = WithoutTrailingSlash(found.Name);
    } else {
        // A folder that has no entry of its own is renamed through the entries below it.
        oldPrefix = WithoutTrailingSlash(Slashed(OldName));
        folder = !oldPrefix.empty();
        bool any = false;
        for (int i = 0; folder && i < dir.Count() && !any; ++i)
            any = StartsWith(dir.GetItemPtr(i).Name, oldPrefix + "/");
        if (!any)
            throw EZVException(zneRenameNotFound, { OldName }, this);
    }
    const std::string newPrefix = WithoutTrailingSlash(Slashed(NewName));
    CheckStoredName(newPrefix, this);

    // The entries renamed and their new names: the matched one, and for a folder all below it.
    // Only the leading old part changes; the rest of each name keeps its bytes.
    std::vector<std::pair<int, std::string>> renames;
    for (int i = 0; i < dir.Count(); ++i) {
        const std::string& name = dir.GetItemPtr(i).Name;
        if (WithoutTrailingSlash(name) == oldPrefix && (folder || WithoutTrailingSlash(name) == name))
            renames.emplace_back(i, newPrefix + name.substr(oldPrefix.size()));
        else if (folder && StartsWith(name, oldPrefix + "/"))
            renames.emplace_back(i, newPrefix + name.substr(oldPrefix.size()));
    }
    if (!folder && renames.size() > 1)
        renames.resize(1);
    // A name another entry keeps is refused before anything changes.
    for (const auto& [index, name] : renames) {
        int other = -1;
        if (!dir.FileExists(name, other))
            continue;
        const bool renamedToo = std::any_of(
            renames.begin(), renames.end(), [other = other](const auto& r) { return r.first == other; });
        if (!renamedToo)
            throw EZVException(zneEntryExists, { name }, this);
    }
    if (static_cast<int64_t>(newPrefix.size()) > kMaxStoredNameBytes)
        throw EZVException(zneNameTooLong, { newPrefix }, this);
    BeginUpdate();
    {
        const plat::TUndoOnThrow undo([&] { CancelUpdate(); });
        // The name the archive holds is kept for the commit; then each goes through a free
        // name first, so that two entries may trade places in the index.
        for (const auto& [index, name] : renames) {
            TDirItem& item = dir.GetItemPtr(index);
            if (item.Source().OldName.empty())
                item.MakeSource().OldName = item.Name;
            dir.SetItemName(index, name + std::string(1, '\0') + std::to_string(index));
        }
        for (const auto& [index, name] : renames)
            RenameEntry(index, name);
    }
    EndUpdate();
}

void TZVBaseArchiver::RenameEntry(int Index, const std::string& NewName)
{
    TZVDirArray& dir = DMHandle->CDir;
    TDirItem& item = dir.GetItemPtr(Index);
    dir.SetItemName(Index, NewName);
    if (!item.Modified || item.Operation == TZVProcessOperation::poChangeAttr
        || item.Operation == TZVProcessOperation::poChangeComment) {
        item.Modified = true;
        item.Operation = TZVProcessOperation::poRename;
    }
    item.StoredName.clear();
    item.StoredAsName = false;
    // The name fields of the extra data described the old name.
    std::erase_if(item.ExtraFields, [](const TZVExtraFieldDataBlock& b) {
        return b.headerID == kExtraUnicodePath || b.headerID == kExtraUnicodeName;
    });
}

template <typename Change>
void TZVBaseArchiver::ChangeMatching(
    const std::string& FileMask, int NotFound, TZVProcessOperation Operation, Change change)
{
    CheckActive();
    TZVArchiveItem F;
    if (!FindFirst(FileMask, F, kAllAttributes, ""))
        throw EZVException(NotFound, { FileMask }, this);
    BeginUpdate();
    {
        const plat::TUndoOnThrow undo([&] { CancelUpdate(); });
        do {
            TDirItem& item = DMHandle->CDir.GetItemPtr(F.Handle.ItemNo);
            change(item);
            if (!item.Modified) {
                item.Modified = true;
                item.Operation = Operation;
            }
        } while (FindNext(F));
    }
    EndUpdate();
}

void TZVBaseArchiver::ChangeFilesAttr(const std::string& FileMask, uint32_t NewAttr)
{
    ChangeMatching(FileMask, zneChangeNotFound, TZVProcessOperation::poChangeAttr, [&](TDirItem& item) {
        item.CentralDir.externalAttr = ChangedAttributes(item.CentralDir.externalAttr, NewAttr);
    });
}

void TZVBaseArchiver::ChangeFilesIntAttr(const std::string& FileMask, uint16_t NewAttr)
{
    ChangeMatching(FileMask, zneIntAttrNotFound, TZVProcessOperation::poChangeAttr,
        [&](TDirItem& item) { item.CentralDir.internalAttr = NewAttr; });
}

void TZVBaseArchiver::ChangeFilesComment(const std::string& FileMask, const std::string& NewComment)
{
    ChangeMatching(FileMask, zneChangeNotFound, TZVProcessOperation::poChangeComment, [&](TDirItem& item) {
        item.Comment = NewComment.substr(0, kLimit16);
        item.CentralDir.commentLength = static_cast<uint16_t>(item.Comment.size());
    });
}

void TZVBaseArchiver::SetComment(const std::string& Value)
{
    CheckActive();
    CheckMultiVolume();
    // Written through a commit, so a failure leaves the old archive and the old comment.
    BeginUpdate();
    DMHandle->ArchiveComment = Value.substr(0, kLimit16);
    FCommentChanged = true;
    EndUpdate();
}
