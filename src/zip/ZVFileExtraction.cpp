// Extracting entries to files.

#include "zip/ZVFileExtraction.h"

#include "platform/classes/UndoOnThrow.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/FileStream.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/SafeFolder.h"
#include "zip/ZVDirArray.h"
#include "zip/ZVEngineContext.h"
#include "zip/ZVEntryReader.h"
#include "zip/ZVException.h"
#include "zip/ZVOptions.h"
#include "zip/ZVPathResolver.h"
#include "zip/ZVReplaceRule.h"
#include "zip/ZVUtils.h"

#include <optional>
#include <set>
#include <utility>

namespace {

constexpr size_t kMaxPathLength = 4096; // the system's PATH_MAX
// The start of the name an entry is written under beside its target until it is verified.
const char kPartialPrefix[] = ".ZV";

// The entry's modification time: the exact one of an extended timestamp field when there is one
// (it does not move with the time zone), else its DOS time read as local time; -1 when none.
time_t EntryModificationTime(const TDirItem& entry)
{
    for (const TZVExtraFieldDataBlock& f : entry.ExtraFields) {
        const uint8_t* d = f.pData.data();
        const size_t n = f.pData.size();
        if (f.headerID == kExtraUnixTimes && n >= 5 && (d[0] & 1))
            return static_cast<time_t>(GetLE32(d + 1));
        if (f.headerID != kExtraNtfsTimes)
            continue;
        // Four reserved bytes, then tagged attributes; tag 1 holds the modification time first.
        for (size_t at = 4; at + 4 <= n;) {
            const uint16_t tag = GetLE16(d + at), size = GetLE16(d + at + 2);
            at += 4;
            constexpr uint64_t kTicks = 10000000, kFrom1601 = 11644473600ULL;
            if (tag == 1 && size >= 8 && n - at >= 8) {
                const uint64_t ticks = GetLE64(d + at);
                if (ticks / kTicks >= kFrom1601)
                    return static_cast<time_t>(ticks / kTicks - kFrom1601);
                break;
            }
            at += size;
        }
    }
    return plat::DosDateTimeToUnix(
        uint32_t(entry.CentralDir.lastModDate) << 16 | entry.CentralDir.lastModTime);
}

} // namespace

void RemoveLeftoverExtractionFiles(const std::string& Folder, int Depth)
{
    if (const std::unique_ptr<plat::TSafeFolder> folder = plat::TSafeFolder::Open(Folder))
        folder->RemoveLeftoverTempFiles(kPartialPrefix, Depth);
}

struct TZVFileExtraction::TExtractTarget {
    std::shared_ptr<plat::TSafeFolder> Folder;
    std::string FileName; // "" for a folder entry
    std::string Relative; // the folder below the target folder, when Kept
    bool Kept = false; // Folder is the one kept from earlier entries
    std::vector<std::string> Made; // folders made for this entry, below the target folder
    std::string Path() const { return Folder->Path() + FileName; }
};

// The folders one extraction writes to: the target folder, opened once, and the last folder below
// it with what was learnt about it, since the entries of one folder mostly follow one another.
struct TZVFileExtraction::TTargetFolders {
    std::string BasePath;
    std::unique_ptr<plat::TSafeFolder> Base;
    std::string LastRelative;
    std::shared_ptr<plat::TSafeFolder> Last;
    int LastRemovable = -1; // -1: not asked yet
    std::set<std::string> Swept; // the folders cleared of leftover partial files

    // The folder at relative below base (made when create is set); nullptr and the part that
    // failed when it cannot be opened. Fresh: nothing kept is trusted.
    std::shared_ptr<plat::TSafeFolder> Sub(const std::string& base, const std::string& relative, bool create,
        bool fresh, std::string& failed, std::vector<std::string>* made = nullptr)
    {
        if (!fresh && Base && BasePath == base && Last && LastRelative == relative)
            return Last;
        if (fresh || !Base || BasePath != base) {
            Last.reset();
            BasePath = base;
            Base = plat::ForceDirectories(base) ? plat::TSafeFolder::Open(base) : nullptr;
            if (!Base) {
                failed = base;
                return nullptr;
            }
        }
        const size_t madeBefore = made ? made->size() : 0;
        Last = Base->OpenSub(relative, create, failed, made);
        LastRelative = relative;
        LastRemovable = -1;
        // What a killed extraction into this folder left goes when the next one comes; a folder
        // made just now holds nothing yet.
        const bool madeNow = made && made->size() > madeBefore && made->back() == relative;
        if (Last && Swept.insert(relative).second && !madeNow)
            Last->RemoveLeftoverTempFiles(kPartialPrefix);
        return Last;
    }

    // Whether a buffered write to the target must be forced through to its device; asked once per
    // folder kept.
    bool Removable(const TExtractTarget& target)
    {
        if (!target.Kept || target.Folder != Last)
            return IsRemovableDrive(target.Path());
        if (LastRemovable < 0)
            LastRemovable = IsRemovableDrive(Last->Path()) ? 1 : 0;
        return LastRemovable == 1;
    }
};

TZVFileExtraction::TZVFileExtraction(
    TZVEngineContext& Context, const TZVOptions& Options, const TZVDirArray& Dir, TEntryReading ReadEntry)
    : FContext(Context)
    , FOptions(Options)
    , FDir(Dir)
    , FReadEntry(std::move(ReadEntry))
    , FTargetFolders(std::make_unique<TTargetFolders>())
{
}

TZVFileExtraction::~TZVFileExtraction() = default;

TZVFileExtraction::TExtractTarget TZVFileExtraction::ResolveTarget(
    const std::string& name, const std::string& original, bool isFolder, const std::string& targetFolder)
{
    // A full path is honoured only when the extract-file handler chose it; a stored name must
    // stay inside the target folder.
    TExtractTarget target;
    if (name != original && !name.empty() && name[0] == '/') {
        const std::string dir = isFolder ? name : plat::ExtractFilePath(name);
        if (FOptions.CreateDirs() && !plat::ForceDirectories(dir))
            throw EZVException(zneCannotCreateFolder, { dir }, FContext.ErrorSource());
        target.Folder = plat::TSafeFolder::Open(dir);
        if (!target.Folder)
            throw EZVException(zneCannotCreateFolder, { dir }, FContext.ErrorSource());
        target.FileName = plat::ExtractFileName(name);
        return target;
    }
    std::string& rel = FRelative;
    if (!ResolveEntryPath(name, rel))
        throw EZVException(zneCannotCreateFile, { name }, FContext.ErrorSource());
    // rel is plain names joined by "/": its last part is the file, the rest its folder.
    const size_t slash = rel.rfind('/');
    const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    // Without folders a file goes straight into the target folder and a folder entry makes none.
    if (FOptions.CreateDirs() && isFolder)
        target.Relative = rel;
    else if (FOptions.CreateDirs() && slash != std::string::npos)
        target.Relative.assign(rel, 0, slash);
    TTargetFolders single;
    TTargetFolders& folders = FTargetFolders ? *FTargetFolders : single;
    std::string failed;
    target.Folder
        = folders.Sub(targetFolder, target.Relative, FOptions.CreateDirs(), false, failed, &target.Made);
    if (!target.Folder)
        throw EZVException(zneCannotCreateFolder, { failed }, FContext.ErrorSource());
    target.Kept = FTargetFolders != nullptr;
    if (FOptions.CreateDirs() || !isFolder)
        target.FileName.assign(rel, nameAt);
    return target;
}

bool TZVFileExtraction::MayReplaceExisting(
    uint32_t entryTime, const std::string& original, TExtractTarget& target)
{
    // Always replacing, read-only or not: whether a file is there does not matter.
    if (FOptions.OverwriteMode() == TZVOverwriteMode::omAlways && FOptions.ReplaceReadOnly())
        return true;
    const std::string output = target.Path();
    if (!plat::PathEntryExists(output))
        return true;
    if (!FOptions.ReplaceReadOnly() && (ReadFileAttributes(output) & plat::faReadOnly))
        return false;
    // Compared unsigned: from 2044 on the top bit is set. A file whose age cannot be read
    // (-1) counts as older than any entry.
    const int32_t age = plat::FileAge(output);
    const std::optional<uint32_t> existing
        = age == -1 ? std::nullopt : std::optional<uint32_t>(static_cast<uint32_t>(age));
    return IncomingReplaces(FOptions.OverwriteMode(), entryTime, existing, [&] {
        std::string dest = output;
        const bool confirm = FContext.ConfirmOverwrite(original, dest);
        if (confirm && dest != output) {
            // The handler chose another file: written exactly there.
            target.Folder = plat::TSafeFolder::Open(plat::ExtractFilePath(plat::ExpandFileName(dest)));
            target.Kept = false;
            if (!target.Folder)
                throw EZVException(zneCannotCreateFile, { dest }, FContext.ErrorSource());
            target.FileName = plat::ExtractFileName(dest);
        }
        return confirm;
    });
}

bool TZVFileExtraction::WriteEntryFile(int index, time_t mtime, uint32_t FileAttr, TExtractTarget& target)
{
    // The entry goes to a fresh file beside its target and replaces it only once verified. The
    // file is made with its final permissions and gets its time before it is closed.
    const uint32_t* attr = FOptions.SetAttributes() ? &FileAttr : nullptr;
    std::string temp;
    std::unique_ptr<plat::TFileStream> out = target.Folder->CreateTempFile(kPartialPrefix, temp, attr);
    if (!out && target.Kept) {
        // The folder kept from an earlier entry may have been removed meanwhile (nothing can be
        // made in a removed folder): opened, or made, once more.
        std::string failed;
        target.Folder = FTargetFolders->Sub(
            FTargetFolders->BasePath, target.Relative, FOptions.CreateDirs(), true, failed);
        if (!target.Folder)
            throw EZVException(zneCannotCreateFolder, { failed }, FContext.ErrorSource());
        out = target.Folder->CreateTempFile(kPartialPrefix, temp, attr);
    }
    if (!out)
        throw EZVException(zneCannotCreateFile, { target.Path() }, FContext.ErrorSource());
    plat::TSafeFolder& folder = *target.Folder;
    TZVEntryStatus status;
    {
        const plat::TUndoOnThrow undo([&] {
            out.reset();
            folder.Remove(temp);
        });
        status = FReadEntry(index, *out);
    }
    if (status == TZVEntryStatus::esSkipped || FContext.Cancelled()) {
        out.reset();
        folder.Remove(temp);
        return false;
    }
    const bool removable = FOptions.FlushBuffers()
        && (FTargetFolders ? FTargetFolders->Removable(target) : IsRemovableDrive(target.Path()));
    if (removable)
        out->FlushBuffers();
    if (mtime != -1)
        out->SetModificationTime(mtime);
    out.reset();
    if (!folder.Rename(temp, target.FileName)) {
        folder.Remove(temp);
        throw EZVException(zneCannotCreateFile, { target.Path() }, FContext.ErrorSource());
    }
    return true;
}

void TZVFileExtraction::DropMadeFolders(TExtractTarget& target)
{
    if (target.Made.empty() || !FTargetFolders || !FTargetFolders->Base)
        return;
    target.Folder.reset();
    FTargetFolders->Last.reset();
    for (auto made = target.Made.rbegin(); made != target.Made.rend(); ++made)
        FTargetFolders->Base->RemoveSub(*made);
    target.Made.clear();
}

void TZVFileExtraction::ExtractEntryToFile(
    int index, const std::string& stored, const std::string& targetFolder)
{
    // Storage kept from entry to entry (a nested operation has an extraction of its own).
    std::string& name = FName;
    std::string& original = FOriginal;
    name.assign(stored);
    // What is needed of the entry is taken before any handler runs; the entry is not copied.
    const TDirItem& entry = FDir.ItemAt(index);
    uint32_t FileAttr = entry.CentralDir.externalAttr;
    const uint32_t dosTime = uint32_t(entry.CentralDir.lastModDate) << 16 | entry.CentralDir.lastModTime;
    const time_t mtime = EntryModificationTime(entry);
    const bool isFolder = entry.IsFolderEntry();
    const std::string comment = entry.Comment;
    original.assign(name);
    ToNativeInPlace(original);
    FContext.NameExtractedFile(name, FileAttr, comment);
    // A name deeper than the system takes is refused before any of its folders is made.
    if (targetFolder.size() + name.size() >= kMaxPathLength)
        throw EZVException(zneNameTooLong, { name }, FContext.ErrorSource());
    TExtractTarget target = ResolveTarget(name, original, isFolder, targetFolder);
    if (isFolder) {
        // Its time is given once the files inside it are written (each changes it).
        if (mtime != -1 && !target.Relative.empty())
            FFolderTimes.push_back({ targetFolder, target.Relative, mtime });
        return;
    }
    // Folders are there for the files written: those made for an entry that is not (skipped
    // for its password, damaged, cancelled) go again.
    bool written = false;
    {
        const plat::TUndoOnThrow undo([&] { DropMadeFolders(target); });
        if (target.FileName.empty())
            throw EZVException(zneCannotCreateFile, { name }, FContext.ErrorSource());
        written
            = MayReplaceExisting(dosTime, original, target) && WriteEntryFile(index, mtime, FileAttr, target);
    }
    if (!written)
        DropMadeFolders(target);
}

void TZVFileExtraction::RestoreFolderTimes()
{
    for (const TFolderTime& f : FFolderTimes) {
        const std::string relative = plat::ExcludeTrailingPathDelimiter(f.Relative);
        const size_t slash = relative.rfind('/');
        const std::string parent = slash == std::string::npos ? std::string() : relative.substr(0, slash);
        std::string failed;
        const std::unique_ptr<plat::TSafeFolder> base = plat::TSafeFolder::Open(f.Base);
        const std::unique_ptr<plat::TSafeFolder> folder
            = base ? base->OpenSub(parent, false, failed) : nullptr;
        if (folder)
            folder->SetModificationTime(relative.substr(slash + 1), f.Time);
    }
    FFolderTimes.clear();
}
