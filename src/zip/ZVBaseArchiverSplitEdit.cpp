// Changing a finished split archive (a self-extracting one too, its stub carried into the new
// first volume). The whole new set is written into a folder beside the
// volumes (".NAME.zv-split", volumes under their final names) while the old set stays as it
// is. Once the new set is complete a journal is put into that folder by one rename: from then
// on the change counts as made. The new volumes are then renamed into place one by one, and old
// volumes the new set does not have are deleted. An opening of the archive that finds the
// folder finishes those renames when the journal is there, and throws the folder away when it
// is not, so a kill at any moment leaves the old set or the new one.

#include "platform/classes/SysUtils.h"
#include "platform/classes/UndoOnThrow.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/FileStream.h"
#include "platform/fs/FileSystem.h"
#include "zip/ZVBaseArchiver.h"
#include "zip/ZVDirManager.h"
#include "zip/ZVVolumeChain.h"
#include "zip/ZVVolumeWriter.h"

#include <algorithm>
#include <sstream>

namespace {

const char kJournal[] = "renames"; // the names of the old volumes to delete, one a line
const char kJournalDraft[] = "renames.new";

// Named after the last volume, which a self-extracting set shares with its ".exe" name.
std::string StagingFolder(const std::string& LastVolume)
{
    return plat::ExtractFilePath(LastVolume) + "." + plat::ExtractFileName(LastVolume) + ".zv-split";
}

// The folders a change of the archive may have left: a name of a self-extracting set's
// first volume leads to its last volume's.
std::vector<std::string> StagingFolders(const std::string& Archive)
{
    std::vector<std::string> folders { StagingFolder(Archive) };
    const std::string ext = plat::ExtractFileExt(Archive);
    if (plat::LowerCase(ext) == ".exe") {
        const std::string base = Archive.substr(0, Archive.size() - ext.size());
        for (const char* last : { ".zip", ".ZIP" })
            folders.push_back(StagingFolder(base + last));
    }
    return folders;
}

std::vector<std::string> VolumesIn(const std::string& Staging)
{
    std::vector<std::string> names;
    for (const plat::TSearchRec& r : plat::ListFolder(Staging, "*", plat::faHidden | plat::faSysFile))
        if (r.Name != kJournal && r.Name != kJournalDraft)
            names.push_back(r.Name);
    return names;
}

// A new set that never got its journal: the old one stays.
void DropStaging(const std::string& Staging)
{
    for (const std::string& name : VolumesIn(Staging))
        plat::DeleteFile(Staging + "/" + name);
    plat::DeleteFile(Staging + "/" + kJournalDraft);
    plat::RemoveDir(Staging);
}

void FinishRenames(const std::string& Staging, const std::string& Folder)
{
    std::string gone;
    {
        plat::TFileStream journal(Staging + "/" + kJournal, plat::fmOpenRead | plat::fmShareDenyNone);
        gone.resize(static_cast<size_t>(journal.Size()));
        journal.ReadBuffer(gone.data(), static_cast<int64_t>(gone.size()));
    }
    for (const std::string& name : VolumesIn(Staging))
        if (!plat::RenameFile(Staging + "/" + name, Folder + name))
            throw plat::EFCreateError("Cannot put the new volume \"" + Folder + name + "\" in place");
    std::istringstream lines(gone);
    for (std::string name; std::getline(lines, name);)
        if (!name.empty())
            plat::DeleteFile(Folder + name);
    plat::DeleteFile(Staging + "/" + kJournal);
    plat::RemoveDir(Staging);
}

// The stub in front of a self-extracting set's first volume: the bytes before the first entry
// the volume holds (the whole volume when it holds none).
int64_t SplitStubSize(TZVDirArray& Dir, const std::string& FirstVolume)
{
    uint64_t stub = static_cast<uint64_t>(std::max<int64_t>(plat::FileSizeOf(FirstVolume), 0));
    for (int i = 0; i < Dir.Count(); ++i) {
        const TDirItem& item = Dir.GetItemPtr(i);
        const uint32_t disk = item.CentralDir.diskNumberStart == kMarker16 ? item.Zip64ExtInfo.diskNumberStart
                                                                           : item.CentralDir.diskNumberStart;
        if (disk == 0 && !item.Damaged)
            stub = std::min(stub, item.LocalHeaderOffset());
    }
    return static_cast<int64_t>(stub);
}

} // namespace

void TZVBaseArchiver::SettleSplitRewrite()
{
    for (const std::string& staging : StagingFolders(FFileName)) {
        if (!plat::DirectoryExists(staging))
            continue;
        try {
            if (plat::FileExists(staging + "/" + kJournal))
                FinishRenames(staging, plat::ExtractFilePath(FFileName));
            else
                DropStaging(staging);
        } catch (const std::exception&) {
            // Left for an opening that may write here.
        }
    }
}

void TZVBaseArchiver::RewriteSplitSet(
    TZVEntryWriter& Writer, std::vector<std::pair<std::string, bool>>& Moved)
{
    const std::string archive = FFileName;
    const std::string folder = plat::ExtractFilePath(archive);
    const std::string lastName = MakeVolumeFileName(archive, -1, true);
    const std::string staging = StagingFolder(lastName);
    const uint16_t mode = FileOpenMode;
    const TZVSpanningOptions options = FSpanningOptions;
    const auto last = static_cast<int32_t>(DMHandle->LastVolumeNumber());
    std::vector<std::string> oldNames;
    for (int32_t n = 0; n < last; ++n)
        oldNames.push_back(MakeVolumeFileName(archive, n, true));
    oldNames.push_back(lastName);
    const int64_t stub = SelfExtracting(archive) ? SplitStubSize(DMHandle->RBCDir, oldNames[0]) : 0;
    // Back on the set in place, its directory read again.
    auto reopen = [&] {
        ReleaseArchive();
        FFileName = archive;
        FileOpenMode = mode;
        FSpanningOptions = options;
        SettleSplitRewrite();
        OpenExistingArchive();
    };
    bool decided = false;
    {
        const plat::TUndoOnThrow undo([&] {
            if (!decided)
                DropStaging(staging);
            reopen();
        });
        SettleSplitRewrite();
        TZVVolumeChain old(oldNames);
        // The new volumes are as large as the old ones unless the options say otherwise.
        TZVVolumeNumberInfo second;
        second.SetVolumeNumber(1);
        if (FSpanningOptions.GetVolumeSize(second) <= 0 && last > 0) {
            FSpanningOptions.SetVolumeSize(TZVVolumeSize::vsCustom);
            FSpanningOptions.SetCustomVolumeSize(plat::FileSizeOf(oldNames[0]));
        }
        if (!plat::ForceDirectories(staging))
            throw plat::EFCreateError("Cannot create the folder \"" + staging + "\"");
        ReleaseArchive();
        FFileName = staging + "/" + plat::ExtractFileName(archive);
        FileOpenMode = plat::fmCreate;
        FVolumeNumberInfo.Init();
        TZVVolumeNumberInfo first;
        first.SetFirstVolume(true);
        OpenVolume(first);
        DMHandle->FCompressedStream = FCompressedStream;
        // The new first volume starts with the stub, as the set's first writing put it there.
        if (stub > 0) {
            old.SetPosition(0);
            FCompressedStream->CopyFrom(old, stub);
        }
        DMHandle->StubSize = stub;
        if (!TZVVolumeWriter(Context(), FTempDir).WriteEntriesOnVolumes(*DMHandle, 0, Writer, Moved, &old)) {
            ReleaseArchive();
            DropStaging(staging);
            reopen();
            FProgressCancel = true;
            return;
        }
        DMHandle->SaveDir(true, nullptr);
        RenameLastVolume();
        ReleaseArchive();
        std::string gone;
        for (const std::string& name : oldNames)
            if (!plat::FileExists(staging + "/" + plat::ExtractFileName(name)))
                gone += plat::ExtractFileName(name) + "\n";
        {
            plat::TFileStream draft(staging + "/" + kJournalDraft, plat::fmCreate);
            draft.WriteBuffer(gone.data(), static_cast<int64_t>(gone.size()));
            if (FOptions.FlushBuffers())
                draft.FlushBuffers();
        }
        if (!plat::RenameFile(staging + "/" + kJournalDraft, staging + "/" + kJournal))
            throw plat::EFCreateError("Cannot complete the new volumes of \"" + archive + "\"");
        decided = true;
        FinishRenames(staging, folder);
    }
    reopen();
}
