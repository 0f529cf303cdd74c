// Adding entries under new names: from disk files found by masks, and from streams, buffers
// and strings. Each operation only edits the directory in memory; the commit writes it.

#include "platform/classes/UndoOnThrow.h"
#include "platform/fs/CodePage.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/FileSystem.h"
#include "zip/ZVBaseArchiver.h"
#include "zip/ZVDirManager.h"
#include "zip/ZVEngineLock.h"
#include "zip/ZVEntryWriter.h"
#include "zip/ZVException.h"
#include "zip/ZVReplaceRule.h"
#include "zip/ZVUtils.h"

#include <algorithm>
#include <cstring>
#include <mutex>

// The state of one disk scan.
struct TZVBaseArchiver::TScan {
    // Base for relative masks, for exclusion masks that contain a "/", and for working out stored
    // names.
    std::string Root; // with a trailing separator
    // The directory bit decides whether folders get entries of their own; the other bits filter
    // files. Neither applies to a mask that names one item without wildcards.
    int SearchAttr = 0;
    std::vector<std::string> Exclusions;
    // Compared by identity instead of by path, so a second link to the same file is recognised
    // too.
    std::vector<std::pair<uint64_t, uint64_t>> ExcludedFiles; // device and inode
    std::vector<std::pair<uint64_t, uint64_t>> Ancestors; // a bind mount cannot loop the scan
};

namespace {

constexpr uint16_t kFolderFlags = 0x0002;

// The part after the last "/": "/w/a.txt" gives "a.txt", a path that ends in "/" gives an empty
// string, and a path without "/" comes back whole.
std::string FileNamePart(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Keeps the final "/", so FolderPart(p) + FileNamePart(p) is p again: "/w/a.txt" gives "/w/" and
// "a.txt".
std::string FolderPart(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool HasWildcard(const std::string& s)
{
    return s.find_first_of("*?") != std::string::npos;
}

// A mask as an absolute pattern against folder (which ends with a separator).
std::string ResolveSourceMask(const std::string& mask, const std::string& folder)
{
    // An empty mask stays empty instead of turning into the folder itself; ScanFolder stops on it.
    if (mask.empty())
        return {};
    if (mask.front() == '/')
        return mask;
    // Only a leading "./" is dropped: "./a*.c" against "/w/" becomes "/w/a*.c".
    if (mask.rfind("./", 0) == 0)
        return folder + mask.substr(2);
    return folder + mask;
}

// "*.*" is taken as every name here, including names without a dot such as "Makefile".
bool MatchesName(const std::string& name, const std::string& pattern)
{
    return pattern == "*.*" || pattern == "*" || MatchWildcard(name, pattern, false);
}

} // namespace

// Lets the handler rewrite name, attributes and comment in place before the entry is built.
// Without a handler all three stay as they came.
void TZVBaseArchiver::DoStoreFile(
    std::string& FileName, int& FileAttr, std::string& Comment, const std::string& OriginalFileName)
{
    if (!OnStoreFile)
        return;
    // The handler sees the name with this host's separators; "\" is read back as "/".
    OnStoreFile(this, FileName, FileAttr, Comment, OriginalFileName);
    std::replace(FileName.begin(), FileName.end(), '\\', '/');
}

// Runs Work as one transaction. If Work throws, the guard calls CancelUpdate, which also drops the
// changes of a transaction the caller had already opened, because it resets the whole nesting
// count. EndUpdate stands outside the guard since the commit does its own rollback; inside an
// outer transaction it only lowers the count and nothing is written yet.
void TZVBaseArchiver::RunOperation(const std::function<void()>& Work)
{
    CheckActive();
    CheckMultiVolume();
    BeginUpdate();
    {
        const plat::TUndoOnThrow undo([&] { CancelUpdate(); });
        Work();
    }
    EndUpdate();
}

// Puts one new entry into the in-memory directory and returns its index, or -1 when an entry of
// that name exists and is to be kept. Callers must check for -1 before they touch the item. No
// file data is read here.
int TZVBaseArchiver::AddEntry(TNewEntry& E)
{
    std::string comment;
    int attr = E.Attr;
    std::string name = E.StoredName;
    DoStoreFile(name, attr, comment, E.Original);
    if (E.FromStream)
        attr = E.Attr; // a stream entry keeps the attributes it was given
    // A folder is stored with one trailing "/", whatever the handler made of its name.
    while (!name.empty() && name.back() == '/')
        name.pop_back();
    // The check sees the bare name; the folder's "/" is added afterwards and so counts towards the
    // length limit below.
    CheckStoredName(name, this);
    if (E.IsFolder)
        name += '/';
    if (static_cast<int64_t>(name.size()) > kMaxStoredNameBytes)
        throw EZVException(zneNameTooLong, { name }, this);

    TZVDirArray& dir = DMHandle->CDir;
    int index = -1;
    TZVProcessOperation operation = TZVProcessOperation::poAdd;
    if (dir.FileExists(name, index)) {
        const TDirItem& old = dir.GetItemPtr(index);
        // Date in the high 16 bits and time in the low 16, the same layout as E.DosTime, so the
        // two values compare directly as moments.
        const uint32_t oldTime
            = static_cast<uint32_t>(old.CentralDir.lastModDate) << 16 | old.CentralDir.lastModTime;
        const bool replace = IncomingReplaces(FOptions.OverwriteMode(), E.DosTime, oldTime, [&] {
            bool confirm = false;
            // The handler gets a copy, so whatever it does to the destination name cannot change
            // the name being stored.
            std::string dest = name;
            DoConfirmOverwrite(E.Original, dest, confirm);
            return confirm;
        });
        if (!replace)
            return -1;
        // A name added earlier in the same transaction is still new: it has no old data.
        if (!(old.Modified && old.Operation == TZVProcessOperation::poAdd))
            operation = TZVProcessOperation::poUpdate;
    } else {
        // A new name goes at the end: with 3 entries the index is 3 and the count becomes 4, which
        // gives SetItem below a slot to fill.
        index = dir.Count();
        dir.SetCount(index + 1);
    }

    // The item is replaced as a whole, so nothing of an overwritten entry survives in it. The
    // state before the transaction stays in RBCDir for a rollback.
    dir.SetItem(index, NewDirItem(E, name, attr, comment, operation));
    return index;
}

// Builds the directory item from the settings in force at the moment of adding, so entries of one
// transaction can differ in method, level or password.
TDirItem TZVBaseArchiver::NewDirItem(const TNewEntry& E, const std::string& Name, int Attr,
    const std::string& Comment, TZVProcessOperation Operation) const
{
    TDirItem item;
    TZVZipCentralDir& cd = item.CentralDir;
    cd.signature = kCentralHeaderSignature;
    cd.versionMadeBy = kVersionMadeByUnix;
    cd.extractVersion = kVersionNeededDefault;
    const bool stored = E.IsFolder;
    item.CompressionMode = stored ? 0 : FCompressionMode;
    // Mode 0 wins over any configured method; otherwise an unset method means Deflate. Folders
    // have mode 0 from the line above and are therefore stored.
    item.CompressionMethod = stored || item.CompressionMode == 0 ? kMethodStored
        : FCompressionMethod == kMethodUnset                     ? kMethodDeflate
                                                                 : FCompressionMethod;
    cd.compMethod = item.CompressionMethod;
    if (!FPassword.empty())
        item.MakeSource().Password = FPassword;
    cd.genPurposeFlag = E.IsFolder ? kFolderFlags : 0;
    // The packed time is split again: 0x58215A00 gives date 0x5821 and time 0x5A00.
    cd.lastModDate = static_cast<uint16_t>(E.DosTime >> 16);
    cd.lastModTime = static_cast<uint16_t>(E.DosTime);
    // A folder has no data, so its CRC is final. For a file nothing has been computed yet and the
    // field holds a filler.
    cd.crc32 = E.IsFolder ? 0 : 0xFFFFFFFF;
    // When the size does not fit 32 bits, or Zip64 is forced, the 32-bit field holds only the
    // marker and the real size goes into the Zip64 record. Both must be set together with
    // bHugeFile.
    if (E.Size >= kLimit32 || FZip64Mode == TZip64Mode::zmAlways) {
        item.bHugeFile = true;
        cd.unCompSize = kMarker32;
        item.Zip64ExtInfo.uncompSize = static_cast<uint64_t>(E.Size);
    } else {
        cd.unCompSize = static_cast<uint32_t>(E.Size);
    }
    cd.externalAttr = EntryAttributes(static_cast<uint32_t>(Attr), E.IsFolder);
    // Cut before the length is taken, so that commentLength describes the text that is really
    // kept.
    item.Comment = Comment.substr(0, kLimit16);
    cd.commentLength = static_cast<uint16_t>(item.Comment.size());
    if (!E.SrcFileName.empty())
        item.MakeSource().SrcFileName = E.SrcFileName;
    // The commit goes by this flag: it counts the modified items and looks for the first one to
    // decide where rewriting starts.
    item.Modified = true;
    item.Operation = Operation;
    item.Name = Name;
    return item;
}

// With CopyToBuffer the data is copied now and the caller's stream may go away afterwards. Without
// it the entry holds a pointer to that stream, which must live until the outermost transaction has
// been committed.
void TZVBaseArchiver::AddFromStream(const std::string& FileName, plat::TStream& Stream, bool CopyToBuffer,
    int64_t Position, int64_t Count, int Attr, time_t DateTime)
{
    RunOperation([&] {
        TNewEntry e;
        e.StoredName = FileName;
        std::replace(e.StoredName.begin(), e.StoredName.end(), '\\', '/');
        e.IsFolder = (Attr & plat::faDirectory) != 0;
        if (!e.IsFolder)
            while (!e.StoredName.empty() && e.StoredName.back() == '/')
                e.StoredName.pop_back();
        e.Original = FileName;
        e.Attr = Attr;
        e.FromStream = true;
        // A DateTime of 0 means the current time.
        e.DosTime = plat::UnixToDosDateTime(DateTime ? DateTime : time(nullptr));
        plat::TStream* source = &Stream;
        int64_t start = Position;
        if (CopyToBuffer) {
            auto copy = std::make_unique<plat::TMemoryStream>();
            const int64_t kept = Stream.Position();
            {
                // Puts the caller's position back if the copy fails halfway; the line after this
                // block does the same on success.
                const plat::TUndoOnThrow undo([&] { Stream.SetPosition(kept); });
                // A Count of 0 takes the whole stream from its start, whatever Position says.
                if (Count == 0) {
                    Stream.SetPosition(0);
                    copy->CopyFrom(Stream, Stream.Size());
                } else {
                    Stream.SetPosition(Position);
                    copy->CopyFrom(Stream, Count);
                }
            }
            Stream.SetPosition(kept);
            source = copy.get();
            // The copy already begins at Position, so reading starts at 0: Position 100 with Count
            // 50 gives a 50-byte copy and an entry size of 50.
            start = 0;
            // Moving the pointer does not move the stream, so source stays valid. The copy is
            // freed when the transaction finishes, also if the entry is refused below.
            FOwnedSources.push_back(std::move(copy));
        }
        // A start behind the end gives an empty entry instead of a negative size: size 10 and
        // start 12 give 0.
        e.Size = e.IsFolder ? 0 : std::max<int64_t>(source->Size() - start, 0);
        const int index = AddEntry(e);
        if (index < 0)
            return;
        TDirItem& item = DMHandle->CDir.GetItemPtr(index);
        if (!e.IsFolder) {
            // NewDirItem knows only disk sources, so the stream is attached once the item has its
            // place in the directory.
            item.MakeSource().Stream = source;
            item.MakeSource().Position = start;
        }
    });
}

void TZVBaseArchiver::AddFromBuffer(
    const std::string& FileName, const void* Buffer, int Count, int Attr, time_t DateTime)
{
    plat::TMemoryStream data;
    if (Count > 0)
        data.WriteBuffer(Buffer, Count);
    // The copy is needed because data dies on return, while an outer transaction may commit much
    // later. A Count of 0 or less leaves data empty and adds an empty entry.
    AddFromStream(FileName, data, true, 0, 0, Attr, DateTime);
}

void TZVBaseArchiver::AddFromString(
    const std::string& FileName, const std::string& Text, int Attr, time_t DateTime)
{
    AddFromBuffer(FileName, Text.data(), static_cast<int>(Text.size()), Attr, DateTime);
}

void TZVBaseArchiver::AddFiles()
{
    std::vector<std::string> masks, exclusions;
    for (int i = 0; i < FFileMasks.Count(); ++i)
        masks.push_back(FFileMasks[i]);
    for (int i = 0; i < FExclusionMasks.Count(); ++i)
        exclusions.push_back(FExclusionMasks[i]);
    // All masks share one transaction, so an error that escapes from one of them also drops what
    // the others found.
    RunOperation([&] { AddFilesFromMasks(masks, FOptions.SearchAttr(), FOptions.Recurse(), exclusions); });
}

// Recursion still comes from the options; only the mask, the attributes and a single exclusion are
// given here. An empty exclusion mask means none.
void TZVBaseArchiver::AddFiles(const std::string& FileMask, int SearchAttr, const std::string& ExclusionMask)
{
    std::vector<std::string> exclusions;
    if (!ExclusionMask.empty())
        exclusions.push_back(ExclusionMask);
    RunOperation([&] { AddFilesFromMasks({ FileMask }, SearchAttr, FOptions.Recurse(), exclusions); });
}

void TZVBaseArchiver::AddFilesFromMasks(const std::vector<std::string>& Masks, int SearchAttr, bool Recurse,
    const std::vector<std::string>& Exclusions)
{
    // Held for the whole scan, including the handlers called from it.
    std::lock_guard<plat::TCriticalSection> lock(ZVEngineLock());
    // Entries were asked for, whether or not a mask finds any: a new archive left without one
    // is not kept.
    FNewFile.EntriesTried = true;
    // Fixed at first use, so later changes of the process's current folder do not shift relative
    // paths.
    if (FCurrentDir.empty())
        FCurrentDir = plat::GetCurrentDir();
    TScan scan;
    scan.Root = plat::IncludeTrailingPathDelimiter(ExpandAgainstFolder(FBaseDir, std::string(), FCurrentDir));
    scan.SearchAttr = SearchAttr;
    scan.Exclusions = Exclusions;
    // The archive itself is never its own source, under whatever name the scan meets it.
    for (const std::string& own : { FFileName, VolumeFileName }) {
        if (own.empty() || FInMemory)
            continue;
        const plat::TPathInfo info = plat::PathInfo(ExpandAgainstFolder(FCurrentDir, own, FCurrentDir));
        if (info.exists)
            scan.ExcludedFiles.emplace_back(info.device, info.inode);
    }
    // An item found by two masks reaches AddEntry twice; the second time it meets its own new
    // entry and the overwrite mode decides.
    for (const std::string& mask : Masks)
        ScanFolder(scan, scan.Root, mask, Recurse);
}

// Resolves the mask against Folder, then adds what matches there and, when Recursing, below it.
// Items go to ConsiderFoundItem, which applies the remaining filters.
void TZVBaseArchiver::ScanFolder(TScan& S, const std::string& Folder, const std::string& Mask, bool Recursing)
{
    const std::string pattern = ResolveSourceMask(Mask, Folder);
    if (pattern.empty())
        return;
    const std::string folder = FolderPart(pattern);
    const std::string namePattern = FileNamePart(pattern);
    if (!HasWildcard(pattern)) {
        // One name: the file (or folder) itself.
        const plat::TPathInfo info = plat::PathInfo(pattern);
        // A folder named without wildcards gets its own entry but its contents are not scanned.
        if (info.exists)
            ConsiderFoundItem(S, info.folder ? plat::IncludeTrailingPathDelimiter(pattern) : pattern);
        return;
    }
    const plat::TPathInfo here = plat::PathInfo(folder);
    if (!here.exists || !here.folder)
        return;
    const std::pair<uint64_t, uint64_t> id { here.device, here.inode };
    if (std::find(S.Ancestors.begin(), S.Ancestors.end(), id) != S.Ancestors.end())
        return;
    // Holds only the folders on the current path, so a folder may still be scanned again through
    // another mask. If something throws, the pop below is skipped, but the scan state is discarded
    // then anyway.
    S.Ancestors.push_back(id);
    // Lists everything, since subfolders must be found even when their names do not fit the mask;
    // names and attributes are filtered in the loop.
    std::vector<plat::TSearchRec> items
        = plat::ListFolder(folder, "*", plat::faHidden | plat::faSysFile | plat::faDirectory);
    // Makes the order of new entries independent of the order in which the file system lists them.
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
    const int fileAttr = S.SearchAttr & ~plat::faDirectory;
    for (const plat::TSearchRec& rec : items) {
        const std::string path = folder + rec.Name;
        const plat::TPathInfo info = plat::PathInfo(path);
        // Only regular files and real folders: a FIFO would block, devices and sockets hold no
        // data, and a linked folder may lead anywhere (or in a circle).
        if (!info.exists || (!info.regular && !info.folder) || (info.folder && info.link))
            continue;
        if (info.regular) {
            // One shared attribute bit is enough. A file without any bits passes only if all bits
            // of 0x27 are asked for: attributes 0 pass with 0x27 but not with 0x20.
            const bool passes = (info.attr & fileAttr) != 0 || (info.attr == 0 && (fileAttr & 0x27) == 0x27);
            if (passes && MatchesName(rec.Name, namePattern))
                ConsiderFoundItem(S, path);
            continue;
        }
        // The trailing "/" is what marks a path as a folder for the calls below.
        const std::string sub = path + "/";
        // An excluded folder is skipped with its whole tree, so the scan never enters it.
        if (std::any_of(S.Exclusions.begin(), S.Exclusions.end(),
                [&](const std::string& m) { return DiskNameMatchesMask(S, sub, m, true); }))
            continue;
        if ((S.SearchAttr & plat::faDirectory) && MatchesName(rec.Name, namePattern))
            ConsiderFoundItem(S, sub);
        if (Recursing)
            ScanFolder(S, sub, namePattern, true);
    }
    S.Ancestors.pop_back();
}

bool TZVBaseArchiver::DiskNameMatchesMask(
    const TScan& S, const std::string& Path, const std::string& Mask, bool IsFolder) const
{
    if (Mask == "*.*" || Mask == "*")
        return true;
    std::string path = Path;
    // Lets the mask "build" match the folder path "/w/build/".
    if (IsFolder && !path.empty() && path.back() == '/')
        path.pop_back();
    if (Mask.find('/') == std::string::npos) {
        // A bare name pattern: the item's own name, wherever it lies.
        return MatchWildcard(FileNamePart(path), Mask, false);
    }
    std::string pattern = ResolveSourceMask(Mask, S.Root);
    if (!pattern.empty() && pattern.back() == '/')
        pattern.pop_back();
    // "folder/*.*" and "folder/*" take the whole tree below the folder, and the folder itself.
    const std::string patternName = FileNamePart(pattern);
    // Tests Path with its trailing "/" still on: "/w/tmp/" begins with "/w/tmp/", while the
    // shortened "/w/tmp" would not, and the folder itself would escape the mask.
    if ((patternName == "*.*" || patternName == "*") && Path.rfind(FolderPart(pattern), 0) == 0)
        return true;
    return MatchWildcard(path, pattern, false);
}

// The last filter before AddEntry, for scanned items and for those named directly. The latter
// arrive without any check of their kind, so the test for regular files and real folders is made
// here too.
void TZVBaseArchiver::ConsiderFoundItem(TScan& S, const std::string& Path)
{
    const bool isFolder = !Path.empty() && Path.back() == '/';
    const plat::TPathInfo info = plat::PathInfo(Path);
    if (!info.exists || (!info.regular && !info.folder) || (info.folder && info.link))
        return;
    if (std::find(S.ExcludedFiles.begin(), S.ExcludedFiles.end(), std::make_pair(info.device, info.inode))
        != S.ExcludedFiles.end())
        return;
    for (const std::string& mask : S.Exclusions)
        if (DiskNameMatchesMask(S, Path, mask, isFolder))
            return;
    // Starts as consent, so the item goes in unless the handler refuses it.
    bool confirm = true;
    DoConfirmProcessFile(Path, FMoving ? TZVProcessOperation::poMove : TZVProcessOperation::poAdd, confirm);
    if (!confirm)
        return;
    TNewEntry e;
    std::string stored = MakeStoredName(Path, S.Root, FOptions.StorePath(), FCurrentDir);
    while (!stored.empty() && stored.front() == '/')
        stored.erase(0, 1); // stored names never start with a separator
    e.StoredName = stored;
    e.Original = Path;
    e.SrcFileName = isFolder ? Path.substr(0, Path.size() - 1) : Path;
    e.IsFolder = isFolder;
    // Attributes take the low 16 bits and the Unix mode the high 16: mode 0x81A4 with attributes
    // 0x20 gives 0x81A40020.
    e.Attr = static_cast<int>((info.attr & 0xFFFF) | (info.mode & 0xFFFF) << 16);
    e.DosTime = info.time != 0 ? info.time : plat::UnixToDosDateTime(time(nullptr));
    e.Size = isFolder ? 0 : info.size;
    int index = -1;
    try {
        index = AddEntry(e);
    } catch (const EZVException& refused) {
        // A name that cannot be stored costs that entry alone; the rest of the tree goes in.
        if (refused.NativeError() != zneCannotCreateFile && refused.NativeError() != zneNameTooLong)
            throw;
        // Any answer but Abort skips this entry. Abort rethrows, and the guard in RunOperation
        // then cancels the whole transaction.
        TZVAction action = TZVAction::fxaIgnore;
        DoProcessFileFailure(Path, TZVProcessOperation::poAdd, refused.NativeError(), refused.ErrorCode(),
            refused.Message(), action);
        if (action == TZVAction::fxaAbort)
            throw;
        return;
    }
    if (index < 0)
        return;
    // AddEntry only tells additions from updates, so a move is marked afterwards, on the item it
    // returned.
    if (FMoving)
        DMHandle->CDir.GetItemPtr(index).Operation = TZVProcessOperation::poMove;
    if (isFolder)
        return;
    for (int i = 0; i < FNoCompressionMasks.Count(); ++i) {
        // Matched against the path on disk, not the stored name, which the handler may have
        // changed.
        if (DiskNameMatchesMask(S, Path, FNoCompressionMasks[i], false)) {
            TDirItem& item = DMHandle->CDir.GetItemPtr(index);
            // Mode, method and the header's copy of the method must agree, so all three are reset
            // together; one matching mask is enough.
            item.CompressionMode = 0;
            item.CompressionMethod = kMethodStored;
            item.CentralDir.compMethod = kMethodStored;
            break;
        }
    }
}
