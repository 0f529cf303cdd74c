// The reading side of TZVBaseArchiver: finding entries by masks and attributes, the per-entry
// loop of extraction and testing, writing entries to files, streams, buffers and strings, and
// the password and validity checks.

#include "zip/ZVBaseArchiver.h"

#include "platform/classes/ScopedRestore.h"
#include "platform/classes/SysUtils.h"
#include "platform/fs/CodePage.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/FileStream.h"
#include "platform/fs/FileSystem.h"
#include "zip/ZVAesCrypt.h"
#include "zip/ZVDirManager.h"
#include "zip/ZVEngineLock.h"
#include "zip/ZVEntryReader.h"
#include "zip/ZVException.h"
#include "zip/ZVFileExtraction.h"
#include "zip/ZVNullStream.h"
#include "zip/ZVPkCrypt.h"
#include "zip/ZVReadBuffer.h"
#include "zip/ZVSourceWindow.h"
#include "zip/ZVUtils.h"

#include <algorithm>
#include <mutex>
#include <string_view>
#include <utility>

namespace {

// Opens the volume that holds an entry's local header as the archive stream.
plat::TStream* OpenEntryVolume(TZVEngineContext& Context, const TDirItem& Item)
{
    TZVVolumeNumberInfo volume;
    // An archive that keeps its disk number in the Zip64 data stores the 16-bit marker here, so
    // the marker itself must not be taken for a volume number.
    const uint32_t disk = Item.CentralDir.diskNumberStart == kMarker16 ? Item.Zip64ExtInfo.diskNumberStart
                                                                       : Item.CentralDir.diskNumberStart;
    // The disk number is unsigned 32-bit while a volume number is signed. The clamp keeps a
    // damaged value such as 0xFFFFFFFF from turning negative.
    volume.SetVolumeNumber(static_cast<int32_t>(std::min<uint32_t>(disk, INT32_MAX)));
    return Context.OpenVolume(volume);
}

// An entry carrying one of these attributes is found only when the search asks for that attribute.
// Others, such as read-only, never keep an entry out.
constexpr uint32_t kTestedAttributes
    = plat::faHidden | plat::faSysFile | plat::faVolumeID | plat::faDirectory;

// A stored name without its trailing separator, viewed in place.
std::string_view WithoutTrailingSeparator(std::string_view name)
{
    // One separator goes at most, so "a/b/" becomes "a/b" and "a//" becomes "a/".
    if (!name.empty() && (name.back() == '/' || name.back() == '\\'))
        name.remove_suffix(1);
    return name;
}

// Where the last part of a stored name starts; a backslash separates too, as in ToNative.
size_t LastPartStart(std::string_view name)
{
    // For "a/b/c.txt" the scan stops at 4, the place of the "c". A name without separators gives
    // 0, and one ending in a separator gives its full length, so callers strip that separator
    // first.
    size_t i = name.size();
    while (i > 0 && name[i - 1] != '/' && name[i - 1] != '\\')
        --i;
    return i;
}

// Whether a stored name lies right in folder (native, with its trailing separator).
bool InFolder(std::string_view name, const std::string& folder)
{
    // Without this the folder entry "a/b/" would count as lying in "a/b/", that is in itself, and
    // not in "a/".
    name = WithoutTrailingSeparator(name);
    const std::string_view path = name.substr(0, LastPartStart(name));
    // With both ends given, the lengths must agree too: "a/b/" does not lie in "a/". An entry at
    // the top has an empty path and matches an empty folder. Only the entry's side has its
    // backslashes turned, so the folder must come with forward slashes.
    return std::equal(path.begin(), path.end(), folder.begin(), folder.end(),
        [](char c, char f) { return (c == '\\' ? '/' : c) == f; });
}

// Tests one name against one mask. An empty mask matches nothing, which lets callers pass an empty
// exclusion mask without testing for it.
bool NameMatchesMask(std::string_view name, const std::string& mask)
{
    if (mask.empty())
        return false;
    if (mask == "*.*" || mask == "*")
        return true; // every name, the common listing and extraction mask
    std::string m = mask;
    const size_t star = m.find("*.*");
    if (star != std::string::npos)
        m = mask.substr(0, star) + "*" + mask.substr(star + 3);
    // A mask ending in a dot asks for names without an extension. The dot is dropped for the
    // wildcard match, and the last test below applies the condition: "*." becomes "*", which lets
    // "readme.txt" through here, to be refused there for its ".txt", while "readme" passes.
    if (!m.empty() && m.back() == '.')
        m.pop_back();
    std::string_view n = name;
    if (!n.empty() && n.back() == '.')
        n.remove_suffix(1);
    if (!MatchWildcard(n, m, false))
        return false;
    if (mask.back() == '.') {
        const std::string ext = plat::ExtractFileExt(std::string(name));
        return ext.empty() || ext == ".";
    }
    return true;
}

bool AttributesMatch(uint32_t attr, int findAttr)
{
    // Leaves the tested attributes that the entry has and the caller did not ask for; one such bit
    // is enough to refuse it. A hidden folder searched for with faDirectory alone still has
    // faHidden left over and is not found.
    return (attr & kTestedAttributes & ~static_cast<uint32_t>(findAttr)) == 0;
}

// Holds an option at a value for a scope.
class TRecurseHeld {
public:
    TRecurseHeld(TZVOptions& o, bool value)
        : FOptions(o)
        , FOld(o.Recurse())
    {
        o.SetRecurse(value);
    }
    // Runs on an exception as well, so a failed read does not leave the caller's Recurse option
    // changed.
    ~TRecurseHeld() { FOptions.SetRecurse(FOld); }

private:
    TZVOptions& FOptions;
    bool FOld;
};

} // namespace

// Marks the archive as in use for a scope. Operations nest, for instance when an event handler
// starts a read, and a close requested meanwhile stays pending until the outermost one ends, so no
// running loop loses its directory or stream.
class TZVBaseArchiver::TBusy {
public:
    explicit TBusy(TZVBaseArchiver& a)
        : FArc(a)
    {
        ++FArc.FBusyDepth;
    }
    ~TBusy()
    {
        // The flag is cleared before closing, so an operation begun later does not find a stale
        // request and close the archive again.
        if (--FArc.FBusyDepth == 0 && FArc.FClosePending) {
            FArc.FClosePending = false;
            FArc.CloseArchive();
        }
    }

private:
    TZVBaseArchiver& FArc;
};

// ---- Searching ----

bool TZVBaseArchiver::EntryMatchesSearch(const TDirItem& item, const TInternalSearchRec& rec) const
{
    // A property search compares masks with the whole native name. One matching file mask is
    // enough and one matching exclusion mask undoes it; with no file masks nothing matches.
    if (rec.UseProperties) {
        const std::string name = ToNative(item.Name);
        bool match = false;
        for (int i = 0; i < FFileMasks.Count() && !match; ++i)
            match = NameMatchesMask(name, ToNative(FFileMasks[i]));
        for (int i = 0; i < FExclusionMasks.Count() && match; ++i)
            match = !NameMatchesMask(name, ToNative(FExclusionMasks[i]));
        return match;
    }
    // The common masks match every name: the names need not be read.
    if ((rec.CFindMask == "*.*" || rec.CFindMask == "*") && rec.ExclusionMask.empty())
        return true;
    // The mask is tried on the full name and on its last part, so "a.txt" also matches
    // "docs/a.txt". The exclusion mask sees the full name alone.
    const std::string_view name = WithoutTrailingSeparator(item.Name);
    bool match = NameMatchesMask(name, rec.CFindMask)
        || NameMatchesMask(name.substr(LastPartStart(name)), rec.CFindMask);
    if (match && NameMatchesMask(name, rec.ExclusionMask))
        match = false;
    return match;
}

void TZVBaseArchiver::FillSearchRecord(const TDirItem& item, TZVArchiveItem& F) const
{
    // Assigned in place: a listing loop reuses the record's storage from entry to entry.
    const std::string_view name = WithoutTrailingSeparator(item.Name);
    // Splits after the trailing separator is gone, so the folder entry "a/b/" yields the file name
    // "b" and the path "a/" instead of an empty file name.
    const size_t part = LastPartStart(name);
    F.FileName.assign(name.substr(part));
    F.StoredPath.assign(name.substr(0, part));
    std::replace(F.StoredPath.begin(), F.StoredPath.end(), '\\', '/');
    F.CompressedSize = static_cast<int64_t>(item.CompressedSize());
    F.UncompressedSize = static_cast<int64_t>(item.UncompressedSize());
    // The rate is the percentage saved: 1000 bytes packed into 250 give 75. An empty entry counts
    // as 100, which avoids a division by zero, and an entry that grew in packing would be negative
    // and is raised to 0.
    F.CompressionRate = F.UncompressedSize > 0
        ? (1.0 - static_cast<double>(F.CompressedSize) / static_cast<double>(F.UncompressedSize)) * 100.0
        : 100.0;
    if (F.CompressionRate < 0)
        F.CompressionRate = 0;
    F.Encrypted = item.IsEncrypted();
    F.LastModFileDate = item.CentralDir.lastModDate;
    F.LastModFileTime = item.CentralDir.lastModTime;
    F.CRC = item.CentralDir.crc32;
    F.ExternalFileAttributes = item.CentralDir.externalAttr;
    F.Comment = item.Comment;
}

TInternalSearchRec TZVBaseArchiver::MaskSearch(
    const std::string& FileMask, int SearchAttr, const std::string& ExclusionMask)
{
    TInternalSearchRec rec;
    rec.CFindMask = ToNative(FileMask);
    rec.ExclusionMask = ExclusionMask;
    // Taken from the mask as the caller wrote it. FindMatch uses this to choose between scanning
    // the directory and a single lookup by name.
    rec.FWildCards = FileMask.find_first_of("*?") != std::string::npos;
    rec.FFindAttr = SearchAttr;
    return rec;
}

bool TZVBaseArchiver::FindEntry(TZVArchiveItem& F)
{
    // FindMatch leaves the place of the match in F.Handle, where FindNext goes on from. With no
    // match the other fields of F keep what they held before.
    const int found = FindMatch(F.Handle);
    if (found < 0)
        return false;
    FillSearchRecord(DMHandle->CDir.GetItemPtr(found), F);
    return true;
}

// The conditions shared by FindMatch and TagByMask, kept together so that listing and tagging
// select the same entries. A null MaskFolder accepts entries at any depth.
bool TZVBaseArchiver::ScanMatches(
    const TDirItem& item, const TInternalSearchRec& rec, const std::string* MaskFolder) const
{
    return (!MaskFolder || InFolder(item.Name, *MaskFolder)) && EntryMatchesSearch(item, rec)
        && AttributesMatch(item.CentralDir.externalAttr, rec.FFindAttr);
}

// Looks for the first match at or after rec.ItemNo and stores its place there. The start is
// included, so a caller wanting the next match must first add one, or it gets the same entry
// again. On failure ItemNo stays as it was. The result is the entry's index, or -1.
int TZVBaseArchiver::FindMatch(TInternalSearchRec& rec)
{
    TZVDirArray& dir = DMHandle->CDir;
    int found = -1;
    // With Recurse on, even a plain name needs the scan, since it may match in several folders.
    // Without it a plain name stands for one stored name, and the lookup suffices.
    if (rec.FWildCards || FOptions.Recurse()) {
        const bool maskFolderOnly = !FOptions.Recurse();
        const std::string maskFolder
            = maskFolderOnly ? plat::ExtractFilePath(ToNative(rec.CFindMask)) : std::string();
        for (int i = std::max(rec.ItemNo, 0); i < dir.Count() && found < 0; ++i)
            if (ScanMatches(dir.GetItemPtr(i), rec, maskFolderOnly ? &maskFolder : nullptr))
                found = i;
    } else {
        int index = -1;
        // The lookup gives the same index every time. Comparing it with ItemNo ends the search:
        // after a match at 5, FindNext asks from 6 on and 5 is refused.
        if (dir.FileExists(rec.CFindMask, index) && index >= rec.ItemNo)
            found = index;
    }
    if (found >= 0)
        rec.ItemNo = found;
    return found;
}

bool TZVBaseArchiver::FindFirst(TZVArchiveItem& F)
{
    CheckActive();
    // A new handle drops the position and masks of an earlier search, so the same record can be
    // reused.
    F.Handle = TInternalSearchRec();
    F.Handle.UseProperties = true;
    F.Handle.FFindAttr = FOptions.SearchAttr();
    return FindEntry(F);
}

bool TZVBaseArchiver::FindFirst(
    const std::string& FileMask, TZVArchiveItem& F, int SearchAttr, const std::string& ExclusionMask)
{
    CheckActive();
    F.Handle = MaskSearch(FileMask, SearchAttr, ExclusionMask);
    return FindEntry(F);
}

bool TZVBaseArchiver::FindNext(TZVArchiveItem& F)
{
    CheckActive();
    // Steps past the last match. The handle remembers an index and not the entry itself, so
    // entries must not be removed or reordered between calls.
    ++F.Handle.ItemNo;
    return FindEntry(F);
}

// Tags the matches and returns their number, which ReadMatching passes on so that the tags need
// not be counted again.
int TZVBaseArchiver::TagByMask(const std::string& FileMask, int SearchAttr, const std::string& ExclusionMask)
{
    CheckActive();
    TZVDirArray& dir = DMHandle->CDir;
    TInternalSearchRec rec = MaskSearch(FileMask, SearchAttr, ExclusionMask);
    if (rec.FWildCards || FOptions.Recurse()) {
        // One pass: each entry's tag is whether the search finds it.
        const bool maskFolderOnly = !FOptions.Recurse();
        const std::string maskFolder
            = maskFolderOnly ? plat::ExtractFilePath(ToNative(rec.CFindMask)) : std::string();
        int tagged = 0;
        for (int i = 0; i < dir.Count(); ++i) {
            TDirItem& item = dir.GetItemPtr(i);
            // Assigned whether true or false, so the pass also wipes tags left by an earlier
            // operation and needs no ClearTags.
            item.Tagged = ScanMatches(item, rec, maskFolderOnly ? &maskFolder : nullptr);
            tagged += item.Tagged ? 1 : 0;
        }
        return tagged;
    }
    // FindFirst and FindNext without the search record: only the matches' places are wanted.
    dir.ClearTags();
    int tagged = 0;
    // ItemNo is advanced before the next FindMatch; in the other order the loop would find the
    // same entry forever.
    for (int found = FindMatch(rec); found >= 0; ++rec.ItemNo, found = FindMatch(rec)) {
        dir.GetItemPtr(found).Tagged = true;
        ++tagged;
    }
    return tagged;
}

void TZVBaseArchiver::TagByProperties()
{
    // Old tags go first, or entries chosen by an earlier operation would be processed too. The
    // directory is used here before FindFirst checks that the archive is open, so callers must
    // check it themselves.
    DMHandle->CDir.ClearTags();
    TZVArchiveItem F;
    for (bool found = FindFirst(F); found; found = FindNext(F))
        DMHandle->CDir.GetItemPtr(F.Handle.ItemNo).Tagged = true;
}

int TZVBaseArchiver::FindEntryByName(const std::string& FileName)
{
    int index = -1;
    // The exact stored name wins over a mask match. Only when it is absent is FileName tried as a
    // mask, and then the first match is taken, or -1 returned.
    if (DMHandle->CDir.FileExists(ToNative(FileName), index))
        return index;
    TZVArchiveItem F;
    return FindFirst(FileName, F, kAllAttributes, "") ? F.Handle.ItemNo : -1;
}

// ---- Extraction and testing ----

struct TZVBaseArchiver::TSearchQuery {
    // The query refers to the caller's strings without copying them, so it must not outlive the
    // call that built it.
    const std::string& FileMask;
    int SearchAttr;
    const std::string& ExclusionMask;
};

void TZVBaseArchiver::CheckReadable() const
{
    CheckActive();
    // During an update the directory in memory can describe entries the archive does not hold yet,
    // so reading by it is refused.
    CheckNotInUpdate();
}

// Chooses the entries and hands them to the loop. A null Query selects by the file mask
// properties, otherwise by the masks given. Entries that match nothing are no error here, unlike
// in ReadNamed.
void TZVBaseArchiver::ReadMatching(TZVProcessOperation Operation, const TSearchQuery* Query)
{
    CheckReadable();
    int tagged = -1;
    if (!Query) {
        TagByProperties();
    } else if (Operation == TZVProcessOperation::poExtract && !FOptions.Recurse()
        && Query->FileMask.find_first_of("*?") == std::string::npos && Query->ExclusionMask.empty()
        && Query->SearchAttr == kAllAttributes) {
        // One name without wildcards: that entry alone.
        TZVArchiveItem F;
        // Tags left on other entries do no harm, since the loop stops after the one index it is
        // given. A name that is not found ends the call quietly.
        if (FindFirst(Query->FileMask, F, Query->SearchAttr, Query->ExclusionMask)) {
            DMHandle->CDir.GetItemPtr(F.Handle.ItemNo).Tagged = true;
            ProcessTaggedEntries(Operation, F.Handle.ItemNo);
        }
        return;
    } else {
        tagged = TagByMask(Query->FileMask, Query->SearchAttr, Query->ExclusionMask);
    }
    ProcessTaggedEntries(Operation, -1, tagged);
}

// The shared frame for reading one entry by name: it sets up progress, finds the entry and calls
// Deliver with its index. A missing entry throws, and so do failures inside Deliver, since no
// failure event stands between them and the caller.
void TZVBaseArchiver::ReadNamed(
    const std::string& FileName, bool WithProgress, const std::function<void(int)>& Deliver)
{
    CheckReadable();
    TBusy busy(*this);
    FProgressEnabled = WithProgress;
    FProgressCancel = false;
    // With Recurse on, the mask search behind FindEntryByName could answer "a.txt" with
    // "docs/a.txt". It is held off so that a plain name means that very entry.
    TRecurseHeld recurse(FOptions, false);
    FProcessedFileNo = 0;
    if (WithProgress)
        DoOverallProgress(TZVProcessOperation::poExtract, TZVProgressPhase::ppStart, FProgressCancel, 0);
    const int index = FindEntryByName(FileName);
    if (index < 0)
        throw EZVException(zneEntryNotFound, { FileName }, this);
    FProcessedFileCount = 1;
    Deliver(index);
}

void TZVBaseArchiver::ExtractFiles()
{
    ReadMatching(TZVProcessOperation::poExtract, nullptr);
}

void TZVBaseArchiver::ExtractFiles(
    const std::string& FileMask, int SearchAttr, const std::string& ExclusionMask)
{
    const TSearchQuery query { FileMask, SearchAttr, ExclusionMask };
    ReadMatching(TZVProcessOperation::poExtract, &query);
}

void TZVBaseArchiver::TestFiles()
{
    ReadMatching(TZVProcessOperation::poTest, nullptr);
}

void TZVBaseArchiver::TestFiles(const std::string& FileMask, int SearchAttr, const std::string& ExclusionMask)
{
    const TSearchQuery query { FileMask, SearchAttr, ExclusionMask };
    ReadMatching(TZVProcessOperation::poTest, &query);
}

void TZVBaseArchiver::TargetFolderInto(std::string& Folder)
{
    // The current folder is read once and then kept, so a program that changes its working folder
    // between entries does not scatter the files of one extraction.
    if (FCurrentDir.empty())
        FCurrentDir = plat::GetCurrentDir();
    ResolveBaseFolderInto(FBaseDir, FCurrentDir, Folder);
}

// The loop behind extraction, testing, deletion and update. Index -1 takes every tagged entry,
// another value that entry alone, which must be tagged as well. A Tagged of 0 or more is trusted
// as the count; a negative one has the tags counted here.
void TZVBaseArchiver::ProcessTaggedEntries(TZVProcessOperation Operation, int Index, int Tagged)
{
    std::lock_guard<plat::TCriticalSection> lock(ZVEngineLock());
    // Declared before the buffer and the extraction object, so it is destroyed after them: a
    // pending close runs when nothing here uses the stream any more, and still under the lock.
    TBusy busy(*this);
    const bool reading
        = Operation == TZVProcessOperation::poExtract || Operation == TZVProcessOperation::poTest;
    TZVDirArray& dir = DMHandle->CDir;
    FProcessedFileNo = 0;
    FProcessedFileCount = 0;
    if (Index == -1 && Tagged >= 0) {
        FProcessedFileCount = Tagged;
    } else if (Index == -1) {
        for (int i = 0; i < dir.Count(); ++i)
            FProcessedFileCount += dir.GetItemPtr(i).Tagged ? 1 : 0;
    } else {
        FProcessedFileCount = 1;
    }
    FProgressCancel = false;
    FProgressEnabled = true;
    FFailedEntries = 0;
    // One read buffer and one set of target folders serve all entries of the operation.
    std::unique_ptr<TZVReadBuffer> buffer;
    // The buffer is tied to one stream, so it is shared only when the archive is a single file.
    // With volumes the stream may change from entry to entry.
    if (reading && FSpanningMode == TZVSpanningMode::smNone)
        buffer = std::make_unique<TZVReadBuffer>(*FCompressedStream);
    TZVFileExtraction files(Context(), FOptions, dir,
        [this](int index, plat::TStream& out) { return ExtractEntryToStream(index, out, 0, 0); });
    // The previous pointers come back at the end, so an operation started from an event handler
    // leaves the outer one with its own buffer and extraction object. They are also reset before
    // the local objects they point to are destroyed.
    const plat::TScopedRestore<TZVReadBuffer*> buffered(FReadBuffer, buffer.get());
    const plat::TScopedRestore<TZVFileExtraction*> kept(FFileExtraction, &files);
    bool startCancelled = false;
    if (reading) {
        DoOverallProgress(Operation, TZVProgressPhase::ppStart, FProgressCancel, 0);
        startCancelled = FProgressCancel;
    }
    bool aborted = false;
    // The count is read anew on each turn, as are the cancel and close flags, because event
    // handlers run inside the loop.
    for (int i = Index == -1 ? 0 : Index; !FProgressCancel && !FClosePending && i < dir.Count();) {
        if (!dir.GetItemPtr(i).Tagged) {
            if (Index != -1)
                break;
            ++i;
            continue;
        }
        // Set for reading alone. UpdateEntryIfNewer still needs the old value to recognise an
        // entry added in the same transaction.
        if (reading)
            dir.GetItemPtr(i).Operation = Operation;
        TZVAction action = TZVAction::fxaIgnore;
        do {
            // Reset on each try, so an entry is repeated only if its latest attempt failed and the
            // handler asked for a retry again.
            action = TZVAction::fxaIgnore;
            ProcessOneEntry(i, Operation, action);
        } while (action == TZVAction::fxaRetry && !FClosePending);
        if (action == TZVAction::fxaAbort) {
            aborted = true;
            break;
        }
        if (FProgressCancel)
            break;
        // An entry that failed and was ignored counts as processed too; FFailedEntries keeps the
        // failures apart.
        ++FProcessedFileNo;
        if (Index != -1)
            break;
        ++i;
    }
    // Writing a file into a folder changes the folder's own time, so this waits until the last
    // file is written. It runs after a cancel or abort as well.
    files.RestoreFolderTimes();
    // Entries lost with the directory fail the whole reading: those recovered are read, but the
    // archive is not whole.
    // Each entry named by a directory and not found is told by its name, any other loss by the
    // archive's.
    if (reading && Index == -1 && !aborted && !FProgressCancel && !FClosePending
        && DMHandle->RebuildUnconfirmed()) {
        std::vector<std::string> lost;
        for (const std::string& name : DMHandle->RebuildLostNames)
            lost.push_back(ToNative(name));
        // With no names known the loss is still reported once, under the archive's name, so
        // FFailedEntries cannot stay at 0.
        if (lost.empty())
            lost.push_back(FFileName);
        const EZVException damaged(zneArchiveDamaged, this);
        for (const std::string& name : lost) {
            ++FFailedEntries;
            TZVAction action = TZVAction::fxaIgnore;
            DoProcessFileFailure(
                name, Operation, damaged.NativeError(), damaged.ErrorCode(), damaged.Message(), action);
            if (action == TZVAction::fxaAbort)
                break;
        }
    }
    if (reading && !startCancelled) {
        // The handler gets a copy, and the results are joined by "or": it can cancel at this point
        // but cannot take back an earlier cancel.
        bool cancel = FProgressCancel;
        DoOverallProgress(Operation, TZVProgressPhase::ppEnd, cancel, 100);
        FProgressCancel = FProgressCancel || cancel;
    }
    // A deletion or update that was cancelled or aborted leaves no change behind.
    if ((aborted || FProgressCancel) && !reading && InUpdate())
        CancelUpdate();
}

// Runs one entry through confirmation, the work itself and the progress events. An EZVException is
// counted and passed to the failure event, whose answer in Action tells the caller to ignore,
// retry or abort; other exceptions leave the loop. False means declined, cancelled, closing or
// failed.
bool TZVBaseArchiver::ProcessOneEntry(int index, TZVProcessOperation Operation, TZVAction& Action)
{
    // The name as the entry had it when its processing began (a handler may rename it meanwhile)
    // and the target folder, in storage lent from entry to entry (a nested operation takes
    // storage of its own).
    struct TLentString {
        std::string* Home; // nullptr: nothing lent
        std::string Text;
        explicit TLentString(std::string* home)
            : Home(home)
        {
            // Moving the text out leaves Home valid for a nested operation. The destructor returns
            // the storage, on an exception too, so its capacity serves the next entry.
            if (Home)
                Text = std::move(*Home);
        }
        // A copy would hand its text back to the same Home a second time.
        TLentString(const TLentString&) = delete;
        TLentString& operator=(const TLentString&) = delete;
        ~TLentString()
        {
            if (Home)
                *Home = std::move(Text);
        }
    };
    // A test writes nowhere: it needs no target folder.
    const bool writes = Operation != TZVProcessOperation::poTest;
    TLentString lent(&FSpareName), lentTarget(writes ? &FSpareTarget : nullptr);
    lent.Text.assign(DMHandle->CDir.GetItemPtr(index).Name);
    const std::string& stored = lent.Text;
    try {
        bool confirm = true;
        // The test for a handler saves converting the name for each entry when nobody listens.
        if (OnConfirmProcessFile)
            DoConfirmProcessFile(ToNative(stored), Operation, confirm);
        if (!confirm || FClosePending)
            return false;
        // A deletion needs neither target folder nor file progress, so it ends here. The entry is
        // merely marked, which keeps the indexes of the loop steady.
        if (Operation == TZVProcessOperation::poDelete) {
            DeleteTaggedEntry(index);
            return true;
        }
        if (writes)
            TargetFolderInto(lentTarget.Text);
        const std::string& target = lentTarget.Text;
        if (Operation == TZVProcessOperation::poUpdate) {
            UpdateEntryIfNewer(index, target);
            return true;
        }
        DoFileProgress(stored, Operation, FProgressCancel, TZVProgressPhase::ppStart, 0);
        if (FProgressCancel || FClosePending)
            return false;
        if (Operation == TZVProcessOperation::poExtract)
            FFileExtraction->ExtractEntryToFile(index, stored, target);
        else if (Operation == TZVProcessOperation::poTest)
            TestEntry(index);
        bool cancel = FProgressCancel;
        DoFileProgress(stored, Operation, cancel, TZVProgressPhase::ppEnd, 100);
        FProgressCancel = FProgressCancel || cancel;
        return true;
    } catch (const EZVException& e) {
        ++FFailedEntries;
        DoProcessFileFailure(
            ToNative(stored), Operation, e.NativeError(), e.ErrorCode(), e.Message(), Action);
        return false;
    }
}

void TZVBaseArchiver::TestEntry(int index)
{
    // A folder entry has no data to check.
    if (DMHandle->CDir.GetItemPtr(index).IsFolderEntry())
        return;
    TNullStream sink;
    ExtractEntryToStream(index, sink, 0, 0);
}

// Unpacks one entry into dest and turns bad outcomes into exceptions, so extraction to files,
// streams and memory and the test share the same rules. Start 0 with count 0 is how callers ask
// for the whole entry.
TZVEntryStatus TZVBaseArchiver::ExtractEntryToStream(
    int index, plat::TStream& dest, int64_t start, int32_t count)
{
    if (index < 0 || index >= DMHandle->CDir.Count())
        throw EZVException(zneEntryIndex, this);
    // Read in place: the directory stays as it is while a reading runs.
    const TDirItem& item = DMHandle->CDir.GetItemPtr(index);
    // The operation's read buffer, lent for this entry (an event handler reading meanwhile gets
    // its own); volumes are read as they come.
    TZVReadBuffer* const shared = FReadBuffer;
    const plat::TScopedRestore<TZVReadBuffer*> lent(FReadBuffer, nullptr);
    std::unique_ptr<TZVReadBuffer> own;
    plat::TStream* source = FCompressedStream;
    // A single file is read through a buffer, the operation's or one of its own. A custom stream
    // with spanning is read directly; otherwise the volume holding the entry is opened first.
    if (FSpanningMode == TZVSpanningMode::smNone) {
        if (!shared)
            own = std::make_unique<TZVReadBuffer>(*FCompressedStream);
        source = shared ? shared : own.get();
    } else if (!IsCustomStream) {
        source = OpenEntryVolume(Context(), item);
    }
    const uint64_t offset = item.LocalHeaderOffset();
    // Compared as unsigned before the cast below. An offset of 2^63 or more from a damaged
    // directory would otherwise become a negative position.
    if (offset > static_cast<uint64_t>(source->Size()))
        throw EZVException(zneEntryDamaged, this);
    source->SetPosition(static_cast<int64_t>(offset));
    // Without volumes an entry's data ends where the directory begins.
    const int64_t dataEnd = FSpanningMode == TZVSpanningMode::smNone ? DMHandle->CentralDirOffset : -1;
    const TZVEntryStatus status = FReader->DecompressEntry(*source, dest, start, count, item, dataEnd);
    // No option reads a method this engine does not know.
    if (status == TZVEntryStatus::esDeflate64 || status == TZVEntryStatus::esUnknownMethod
        || status == TZVEntryStatus::esNameMismatch)
        throw EntryFailureError(status, item, this);
    // An entry left unread for want of its password is a failure of that entry, not a success
    // that wrote nothing.
    if (status == TZVEntryStatus::esSkipped && !FProgressCancel && !FPasswordSkipPasses)
        throw EZVException(zneNoPassword, this);
    // With FExtractCorruptedFiles set, the failure is returned as the status instead of thrown,
    // and a cancelled read is not reported as damage.
    if (IsEntryFailure(status) && !FProgressCancel && !FExtractCorruptedFiles) {
        // The one check byte lets about one wrong password in 256 through: its bytes then fail
        // as damage would, and a wrong password is by far the likelier cause.
        const bool keyed = item.IsEncrypted()
            && item.ZVEncryptionAlgorithm == TZVCryptoAlgorithm::caPkzipClassic
            && (status == TZVEntryStatus::esCrcMismatch || status == TZVEntryStatus::esCorruptData);
        throw EZVException(keyed ? zneNoPassword : zneEntryDamaged, this);
    }
    return status;
}

void TZVBaseArchiver::ExtractToStream(const std::string& FileName, plat::TStream& Stream)
{
    ReadNamed(FileName, true, [&](int index) {
        DMHandle->CDir.GetItemPtr(index).Operation = TZVProcessOperation::poExtract;
        // Copied, because the reference into the directory might not survive what handlers do
        // before the name is used again.
        const std::string stored = DMHandle->CDir.GetItemPtr(index).Name;
        ExtractEntryToStream(index, Stream, 0, 0);
        bool cancel = false;
        DoFileProgress(stored, TZVProcessOperation::poExtract, cancel, TZVProgressPhase::ppEnd, 100);
        DoOverallProgress(TZVProcessOperation::poExtract, TZVProgressPhase::ppEnd, cancel, 100);
    });
}

void TZVBaseArchiver::ExtractToBuffer(
    const std::string& FileName, void* Buffer, int Count, int64_t StartPosition)
{
    ReadNamed(FileName, false, [&](int index) {
        // Unpacking goes to memory first, so an entry that fails leaves the caller's buffer
        // untouched.
        plat::TMemoryStream m;
        ExtractEntryToStream(index, m, StartPosition, Count);
        if (StartPosition == 0)
            m.SetPosition(0);
        m.ReadBuffer(Buffer, Count);
    });
}

void TZVBaseArchiver::ExtractToString(const std::string& FileName, std::string& Text)
{
    ReadNamed(FileName, false, [&](int index) {
        plat::TMemoryStream m;
        ExtractEntryToStream(index, m, 0, 0);
        // The bytes are taken as ANSI text and converted, so the string can be longer than the
        // entry. Text keeps its old value if reading throws.
        Text = plat::AnsiToUtf8(m.DataString());
    });
}

// Tries the quick check stored with the entry first, then reads the whole entry with the password.
// An entry that is not encrypted accepts any password; a missing one throws instead of returning
// false.
bool TZVBaseArchiver::IsFilePasswordValid(const std::string& FileName, const std::string& Password)
{
    CheckActive();
    TZVArchiveItem F;
    if (!FindFirst(FileName, F, kAllAttributes, ""))
        throw EZVException(zneFileNotFound, { FileName }, this);
    const TDirItem item = DMHandle->CDir.GetItem(F.Handle.ItemNo);
    if (!item.IsEncrypted())
        return true;
    if (item.CompressionMethod != kMethodStored && item.CompressionMethod != kMethodDeflate)
        return false;
    if (FSpanningMode != TZVSpanningMode::smNone && !IsCustomStream)
        OpenEntryVolume(Context(), item);
    uint8_t raw[TZVLocalHeader::kSize];
    // The clamp keeps a huge offset from becoming negative; reading there gives no full header,
    // and the answer is false.
    FCompressedStream->SetPosition(
        static_cast<int64_t>(std::min<uint64_t>(item.LocalHeaderOffset(), INT64_MAX)));
    if (FCompressedStream->Read(raw, sizeof raw) != sizeof raw)
        return false;
    TZVLocalHeader lh;
    lh.Load(raw);
    // The lengths come from the local header, since its extra data may differ in size from the
    // copy in the central directory. Afterwards the stream stands at the start of the encrypted
    // data.
    FCompressedStream->Seek(int64_t(lh.nameLength) + lh.extraLength, plat::TSeekOrigin::soCurrent);
    if (IsAesAlgorithm(item.ZVEncryptionAlgorithm)) {
        TZVSourceWindow data(FCompressedStream,
            static_cast<int64_t>(std::min<uint64_t>(item.CompressedSize(), INT64_MAX / 2)));
        if (!CheckAesPassword(data, item, Password))
            return false;
    } else {
        TZVPkKeys keys;
        if (!CheckPkPassword(*FCompressedStream, Password, keys, lh.crc32, lh.lastModTime, lh.genPurposeFlag))
            return false;
    }
    // The quick check lets some wrong passwords through, so the entry is now read to its end. The
    // archive's own password is swapped out for that and put back afterwards.
    const std::string saved = FPassword;
    const bool suppressed = FSuppressPasswordEvent;
    FPassword = Password;
    // Without this a password handler could supply a different password, and the answer would no
    // longer be about the one given.
    FSuppressPasswordEvent = true;
    bool ok = true;
    try {
        // Ends with the try block, so a close requested during the test takes place before the
        // password is restored.
        TBusy busy(*this);
        TestEntry(F.Handle.ItemNo);
    } catch (...) {
        ok = false;
    }
    FPassword = saved;
    FSuppressPasswordEvent = suppressed;
    return ok;
}

// Answers in two stages: a probe finds out whether a directory can be read at all, then the
// archive is reopened and every entry tested. An archive already open counts as valid without a
// test.
bool TZVBaseArchiver::IsValidArchiveFile()
{
    if (FActive)
        return true;
    if (!plat::FileExists(FFileName))
        return false;
    const bool openCorrupted = FOpenCorruptedArchives;
    const TZVSpanningMode spanning = FSpanningMode;
    FileOpenMode = plat::fmOpenRead | plat::fmShareDenyNone;
    SetArchiveStream(std::make_unique<plat::TFileStream>(FFileName, FileOpenMode), nullptr);
    bool ok = false;
    try {
        FOpenCorruptedArchives = false;
        DMHandle = std::make_unique<TZVDirManager>(FCompressedStream, Context(), false, false);
        // An end record is enough for the probe. Without one the file is tried as part of a split
        // archive and then as a single file.
        if (DMHandle->HasCentralDirEnd()) {
            ok = true;
        } else {
            try {
                FSpanningMode = TZVSpanningMode::smSplitting;
                DMHandle->LoadDir();
                ok = true;
            } catch (...) {
                FSpanningMode = TZVSpanningMode::smNone;
                try {
                    DMHandle->LoadDir();
                    // Loading without an exception proves little when no end record was found, so
                    // at least one entry is required as well.
                    ok = DMHandle->CDir.Count() >= 1;
                } catch (...) {
                    ok = false;
                }
            }
        }
        if (ok) {
            // The probe's directory and stream are dropped before the file is opened again in the
            // normal way. The directory manager goes first because it was built on that stream.
            DMHandle.reset();
            ReleaseArchive();
            // Damage is tolerated for the test run, so that it shows up in DirectoryRebuilt and
            // FFailedEntries, which are read before the archive is closed.
            FOpenCorruptedArchives = true;
            FSpanningMode = TZVSpanningMode::smNone;
            OpenArchive(plat::fmOpenRead | plat::fmShareDenyNone);
            // Entries no password opens are not damaged: the check goes on past them.
            const plat::TScopedRestore<bool> skipPasses(FPasswordSkipPasses, true);
            // Failed entries do not throw from here; the loop counts them in FFailedEntries.
            TestFiles("*.*", kAllAttributes, "");
            // A rebuilt directory or a test that found damaged entries does not make a usable
            // archive.
            ok = !DirectoryRebuilt() && FFailedEntries == 0;
            CloseArchive();
        }
    } catch (...) {
        ok = false;
    }
    // Reached on success and failure alike, so the caller's settings return and the archive ends
    // up closed even if the probe or the test threw.
    FSpanningMode = spanning;
    FOpenCorruptedArchives = openCorrupted;
    CloseArchive();
    DMHandle.reset();
    ReleaseArchive();
    return ok;
}
