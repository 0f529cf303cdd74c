#pragma once
// TZVBaseArchiver: the archive component. One object stands for one archive in a file or a
// stream; it is configured by properties, driven by blocking calls and talks to its user
// through events. Events without a handler fall back to the installed dialogs (ZVDialogs.h).

#include "platform/classes/Component.h"
#include "platform/classes/StringList.h"
#include "platform/fs/Stream.h"
#include "zip/ZVArchiveItem.h"
#include "zip/ZVEngineContext.h"
#include "zip/ZVEvents.h"
#include "zip/ZVOptions.h"
#include "zip/ZVSpanningOptions.h"
#include "zip/ZVTypes.h"
#include "zip/ZVVolumeNumberInfo.h"

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TZVDirManager;
class TZVEntryReader;
class TZVReadBuffer;
class TZVEntryWriter;
class TZVFileExtraction;
struct TZVCommit;
enum class TZVEntryStatus : uint8_t;

// The archiver is the engine context of the parts it drives: the directory manager, the entry
// reader and writer, and the parts that extract entries to files, rewrite a commit's entries,
// write onto volumes and repair an archive (ZVFileExtraction.h, ZVCommitRewrite.h,
// ZVVolumeWriter.h, ZVRepair.h). Each is handed the directory and streams it works on.
class TZVBaseArchiver : public plat::TComponent, private TZVEngineContext {
public:
    explicit TZVBaseArchiver(plat::TComponent* AOwner);
    ~TZVBaseArchiver() override;

    // Published properties.
    bool ExtractCorruptedFiles() const { return FExtractCorruptedFiles; }
    void SetExtractCorruptedFiles(bool v) { FExtractCorruptedFiles = v; }
    TZVCompressionLevel CompressionLevel() const { return FCompressionLevel; }
    void SetCompressionLevel(TZVCompressionLevel Level);
    uint8_t CompressionMode() const { return FCompressionMode; }
    void SetCompressionMode(uint8_t Mode);
    std::string CurrentVersion() const { return "3.20 "; }
    const std::string& Password() const { return FPassword; }
    virtual void SetPassword(const std::string& Value) { FPassword = Value; }
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& v) { FFileName = v; }
    const std::string& BaseDir() const { return FBaseDir; }
    void SetBaseDir(const std::string& v) { FBaseDir = v; }
    const std::string& TempDir() const { return FTempDir; }
    void SetTempDir(const std::string& v) { FTempDir = v; }
    TZVSpanningMode SpanningMode() const { return FSpanningMode; }
    void SetSpanningMode(TZVSpanningMode Mode);
    TZVSpanningOptions& SpanningOptions() { return FSpanningOptions; }
    const std::string& SFXStub() const { return FSFXStub; }
    void SetSFXStub(const std::string& v) { FSFXStub = v; }
    TZVOptions& Options() { return FOptions; }
    plat::TStringList& FileMasks() { return FFileMasks; }
    void SetFileMasks(const plat::TStringList& v) { FFileMasks = v; }
    plat::TStringList& ExclusionMasks() { return FExclusionMasks; }
    void SetExclusionMasks(const plat::TStringList& v) { FExclusionMasks = v; }
    plat::TStringList& NoCompressionMasks() { return FNoCompressionMasks; }
    void SetNoCompressionMasks(const plat::TStringList& v) { FNoCompressionMasks = v; }
    bool InMemory() const { return FInMemory; }
    void SetInMemory(bool Value);

    TZVFileProgressEvent OnFileProgress;
    TZVProgressEvent OnOverallProgress;
    TZVCopyTempFileProgressEvent OnCopyTempFileProgress;
    TZVConfirmOverwriteEvent OnConfirmOverwrite;
    TZVConfirmProcessFileEvent OnConfirmProcessFile;
    TZVNotifyEvent AfterOpen;
    TZVOnPasswordEvent OnPassword;
    TZVProcessFileFailureEvent OnProcessFileFailure;
    TZVOnRequestBlankVolumeEvent OnRequestBlankVolume;
    TZVOnRequestFirstVolumeEvent OnRequestFirstVolume;
    TZVOnRequestLastVolumeEvent OnRequestLastVolume;
    TZVOnRequestMiddleVolumeEvent OnRequestMiddleVolume;
    TZVOnDiskFullEvent OnDiskFull;
    TZVOnStoreFileEvent OnStoreFile;
    TZVOnExtractFileEvent OnExtractFile;

    // Public properties.
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    bool Exists() const;
    int64_t Size();
    int FileCount();
    bool InUpdate() const { return FUpdateCount > 0; }
    std::string Comment() const;
    void SetComment(const std::string& Value);
    bool OpenCorruptedArchives() const { return FOpenCorruptedArchives; }
    void SetOpenCorruptedArchives(bool v) { FOpenCorruptedArchives = v; }
    const TZVVolumeNumberInfo& VolumeNumberInfo() const { return FVolumeNumberInfo; }
    // True when the open archive's directory could not be read and was rebuilt from the local
    // headers: its entries may be incomplete.
    bool DirectoryRebuilt() const;

    // Opening and closing.
    void OpenArchive();
    void OpenArchive(uint16_t Mode);
    void OpenArchive(plat::TStream* Stream, bool Create);
    void CloseArchive();

    // Searching, extracting and testing.
    bool FindFirst(TZVArchiveItem& F);
    bool FindFirst(
        const std::string& FileMask, TZVArchiveItem& F, int SearchAttr, const std::string& ExclusionMask);
    bool FindNext(TZVArchiveItem& F);
    void ExtractFiles();
    void ExtractFiles(const std::string& FileMask, int SearchAttr, const std::string& ExclusionMask);
    void TestFiles();
    void TestFiles(const std::string& FileMask, int SearchAttr, const std::string& ExclusionMask);
    void ExtractToStream(const std::string& FileName, plat::TStream& Stream);
    void ExtractToBuffer(const std::string& FileName, void* Buffer, int Count, int64_t StartPosition);
    void ExtractToString(const std::string& FileName, std::string& Text);
    bool IsFilePasswordValid(const std::string& FileName, const std::string& Password);
    bool IsValidArchiveFile();

    // Entries that failed their check or could not be written in the last extraction or test.
    int FailedEntryCount() const { return FFailedEntries; }

    // Adding entries under new names. Each runs in a transaction of its own, nested in the
    // caller's when one runs; the outermost EndUpdate writes the archive. DateTime 0 is now.
    void AddFiles();
    void AddFiles(const std::string& FileMask, int SearchAttr, const std::string& ExclusionMask);
    void AddFromStream(const std::string& FileName, plat::TStream& Stream, bool CopyToBuffer,
        int64_t Position, int64_t Count, int Attr, time_t DateTime);
    void AddFromBuffer(const std::string& FileName, const void* Buffer, int Count, int Attr, time_t DateTime);
    void AddFromString(const std::string& FileName, const std::string& Text, int Attr, time_t DateTime);

    // Changing entries (ZVBaseArchiverEdit.cpp). Each runs in a transaction of its own, nested in
    // the caller's when one runs, like the adding operations.
    void MoveFiles();
    void MoveFiles(const std::string& FileMask, int SearchAttr, const std::string& ExclusionMask);
    void UpdateFiles();
    void UpdateFiles(const std::string& FileMask, int SearchAttr, const std::string& ExclusionMask);
    void DeleteFiles();
    void DeleteFiles(const std::string& FileMask, int SearchAttr, const std::string& ExclusionMask);
    void RenameFile(const std::string& OldName, const std::string& NewName);
    void ChangeFilesAttr(const std::string& FileMask, uint32_t NewAttr);
    void ChangeFilesIntAttr(const std::string& FileMask, uint16_t NewAttr);
    void ChangeFilesComment(const std::string& FileMask, const std::string& NewComment);

    // Transactions.
    void BeginUpdate();
    void EndUpdate();
    void CancelUpdate();

    // A self-extracting copy, appending one file to another, and rebuilding a damaged archive
    // (ZVBaseArchiverSfx.cpp, ZVRepair.cpp). Each writes its result beside the target first.
    void MakeSFX(const std::string& SFXFileName);
    bool FastFileAppend(
        plat::TStream& OutFileStream, plat::TStream& InFileStream, const std::string& FileName);
    void RepairArchive(const std::string& OutputFileName);
    // What the last repair left out or kept unverified, also told to OnProcessFileFailure.
    const std::vector<TZVRepairNote>& RepairNotes() const { return FRepairNotes; }

    // The name of volume Index (0 the first, -1 the last) of the archive Name; with Check, a
    // form of the name that exists is preferred (ZVBaseArchiverVolumes.cpp).
    std::string MakeVolumeFileName(const std::string& Name, int Index, bool Check) const;

protected:
    // Takes the entries of another archive through one transaction of this one.
    void MergeArchive(const std::string& ArchiveFileName);
    virtual void UpdateCompressionMethod();
    virtual void DoOverallProgress(
        TZVProcessOperation Operation, TZVProgressPhase Phase, bool& Cancel, double Progress);
    virtual void DoFileProgress(const std::string& FileName, TZVProcessOperation Operation, bool& Cancel,
        TZVProgressPhase Phase, double Progress);
    virtual void DoCopyTempFileProgress(TZVProgressPhase Phase, bool& Cancel, double Progress);
    virtual void DoConfirmOverwrite(
        const std::string& SourceFileName, std::string& DestFileName, bool& Confirm);
    virtual void DoConfirmProcessFile(
        const std::string& FileName, TZVProcessOperation Operation, bool& Confirm);
    virtual void DoPassword(const std::string& FileName, std::string& NewPassword, bool& SkipFile);
    virtual void DoProcessFileFailure(const std::string& FileName, TZVProcessOperation Operation,
        int NativeError, int ErrorCode, const std::string& ErrorMessage, TZVAction& Action);
    virtual void DoRequestBlankVolume(int VolumeNumber, std::string& VolumeName, bool& Cancel);
    virtual void DoRequestFirstVolume(std::string& VolumeName, bool& Cancel);
    virtual void DoRequestLastVolume(std::string& VolumeName, bool& Cancel);
    virtual void DoRequestMiddleVolume(int VolumeNumber, std::string& VolumeName, bool& Cancel);
    virtual void DoDiskFull(int VolumeNumber, const std::string& VolumeName, bool& Cancel);
    virtual void DoProcessVolumeFailure(
        TZVProcessOperation Operation, int VolumeNumber, const std::string& VolumeName, bool& Cancel);
    virtual void DoExtractFile(std::string& FileName, uint32_t& FileAttr, const std::string& Comment);
    virtual void DoStoreFile(
        std::string& FileName, int& FileAttr, std::string& Comment, const std::string& OriginalFileName);

    bool isZIPFormat = false;
    uint16_t FCompressionMethod = kMethodUnset;
    TZVCompressionAlgorithm FCompressionAlgorithm = TZVCompressionAlgorithm::caZLIB;
    TZVCryptoAlgorithm FZVCryptoAlgorithm = TZVCryptoAlgorithm::caPkzipClassic;
    TZip64Mode FZip64Mode = TZip64Mode::zmAuto;
    bool FUnicodeFilenames = false;
    TZVProcessVolumeFailureEvent FOnProcessVolumeFailure;

private:
    // The engine context.
    TZVEngineContext& Context() { return *this; }
    TZVEntryPolicy Policy() const override;
    const plat::TComponent* ErrorSource() const override { return this; }
    void EntryProgress(const std::string& Name, TZVProcessOperation Operation, double Share) override;
    bool Cancelled() const override { return FProgressCancel; }
    void EntryDone() override { ++FProcessedFileNo; }
    bool CopyProgress(TZVProgressPhase Phase, double Progress) override;
    TZVAction EntryFailed(const std::string& Name, TZVProcessOperation Operation, int NativeError,
        int ErrorCode, const std::string& Message) override;
    void NameExtractedFile(std::string& Name, uint32_t& Attr, const std::string& Comment) override
    {
        DoExtractFile(Name, Attr, Comment);
    }
    bool ConfirmOverwrite(const std::string& Source, std::string& Dest) override;
    std::string EntryPassword() const override { return FPassword; }
    TZVPasswordAnswer AskPassword(const std::string& Name, std::string& Password) override;
    bool RetryAfterDiskFull(int VolumeNumber) override;
    TZVVolumeNumberInfo& VolumeNumbers() override { return FVolumeNumberInfo; }
    plat::TStream* VolumeInUse() override { return FCompressedStream; }
    int64_t VolumeDiskFree() const override { return DiskFreeSpace(VolumeFileName); }
    plat::TStream* OpenVolume(const TZVVolumeNumberInfo& R) override;
    plat::TStream* NextReadVolume() override;
    int64_t VolumeSizeLimit(const TZVVolumeNumberInfo& Volume) const override;
    plat::TStream* PlaceOnVolume(int64_t Bytes) override;
    void WriteOnVolumes(const void* Buffer, int64_t Count) override;
    void EntryPhase(const std::string& Name, TZVProcessOperation Operation, TZVProgressPhase Phase) override;

    // Opening.
    void InternalOpen();
    void OpenExistingArchive();
    // Volumes (ZVBaseArchiverVolumes.cpp): the last one (or the only file) opened and searched.
    bool OpenLastVolumeAndSearch();
    void DetectSpanningMode(bool Found);
    bool OpenSfxArchive();
    void OpenReadVolume(const TZVVolumeNumberInfo& R);
    void OpenWriteVolume(const TZVVolumeNumberInfo& R);
    bool SelfExtracting(const std::string& Name) const;
    int64_t DiskFreeSpace(const std::string& FileName) const;
    void RenameLastVolume(); // once the directory is written, to the archive's last-volume name
    void ReleaseArchive();
    void SetArchiveStream(std::unique_ptr<plat::TStream> owned, plat::TStream* stream);
    void CheckActive() const;
    void CheckNotInUpdate() const;
    void CheckMultiVolume() const;

    // Searching.
    bool FindEntry(TZVArchiveItem& F);
    // The next entry from rec.ItemNo on that the search matches (rec.ItemNo then holds it); -1.
    int FindMatch(TInternalSearchRec& rec);
    // A search by file mask, attributes and exclusion mask, from the first entry.
    static TInternalSearchRec MaskSearch(
        const std::string& FileMask, int SearchAttr, const std::string& ExclusionMask);
    bool EntryMatchesSearch(const TDirItem& item, const TInternalSearchRec& rec) const;
    // What a wildcard or recursive search finds: the entry matches the masks and attributes,
    // and lies right in MaskFolder when that is given (a search that does not recurse).
    bool ScanMatches(
        const TDirItem& item, const TInternalSearchRec& rec, const std::string* MaskFolder) const;
    void FillSearchRecord(const TDirItem& item, TZVArchiveItem& F) const;
    // Answers how many entries it tagged.
    int TagByMask(const std::string& FileMask, int SearchAttr, const std::string& ExclusionMask);
    void TagByProperties();
    int FindEntryByName(const std::string& FileName);

    // The common start of the reading operations, and the two kinds of them: over the entries
    // that match (masks or the mask properties), and of one entry named.
    struct TSearchQuery;
    void CheckReadable() const;
    void ReadMatching(TZVProcessOperation Operation, const TSearchQuery* Query);
    void ReadNamed(const std::string& FileName, bool WithProgress, const std::function<void(int)>& Deliver);

    // The per-entry loop and its steps.
    // Tagged: how many entries are tagged when the caller knows (-1: they are counted).
    void ProcessTaggedEntries(TZVProcessOperation Operation, int Index, int Tagged = -1);
    bool ProcessOneEntry(int index, TZVProcessOperation Operation, TZVAction& Action);
    void TestEntry(int index);
    TZVEntryStatus ExtractEntryToStream(int index, plat::TStream& dest, int64_t start, int32_t count);
    // The folder entries are extracted below, into storage that may be reused.
    void TargetFolderInto(std::string& Folder);

    // Adding (ZVBaseArchiverAdd.cpp): one entry under its stored name, the disk scan.
    // One entry about to be added: its stored name and where its data comes from.
    struct TNewEntry {
        std::string StoredName;
        std::string Original; // the source path, or the name given
        std::string SrcFileName; // empty for stream sources
        int Attr = 0;
        uint32_t DosTime = 0; // unsigned: from 2044 on the top bit is set
        int64_t Size = 0;
        bool IsFolder = false;
        bool FromStream = false;
    };
    struct TScan;
    int AddEntry(TNewEntry& E);
    TDirItem NewDirItem(const TNewEntry& E, const std::string& Name, int Attr, const std::string& Comment,
        TZVProcessOperation Operation) const;
    void RunOperation(const std::function<void()>& Work);
    void AddFilesFromMasks(const std::vector<std::string>& Masks, int SearchAttr, bool Recurse,
        const std::vector<std::string>& Exclusions);
    bool FMoving = false; // the scan adds moved files

    // Changing entries (ZVBaseArchiverEdit.cpp).
    void ChangeTagged(TZVProcessOperation Operation);
    void UpdateEntryIfNewer(int Index, const std::string& Target);
    void DeleteTaggedEntry(int Index);
    void RenameEntry(int Index, const std::string& NewName);
    template <typename Change>
    void ChangeMatching(
        const std::string& FileMask, int NotFound, TZVProcessOperation Operation, Change change);
    void DeleteMovedSources(const std::vector<std::pair<std::string, bool>>& Sources);
    std::vector<bool> FGone; // entries a batch delete removes when its loop ends
    bool FCommentChanged = false; // the archive comment waits for the commit
    void ScanFolder(TScan& S, const std::string& Folder, const std::string& Mask, bool Recursing);
    void ConsiderFoundItem(TScan& S, const std::string& Path);
    bool DiskNameMatchesMask(
        const TScan& S, const std::string& Path, const std::string& Mask, bool IsFolder) const;

    // The commit (ZVBaseArchiverCommit.cpp).
    void CommitUpdate();
    int FirstChangedIndex();
    int64_t CommitBase(int k);
    std::vector<TZVRepairNote> FRepairNotes;
    void CommitToFile(TZVCommit& C);
    void CommitToVolumes(int First, TZVEntryWriter& Writer, std::vector<std::pair<std::string, bool>>& Moved);
    // A split archive changed (ZVBaseArchiverSplitEdit.cpp): the new set written in a folder
    // beside and renamed into place; and an opening finishing or dropping one left by a kill.
    void RewriteSplitSet(TZVEntryWriter& Writer, std::vector<std::pair<std::string, bool>>& Moved);
    void SettleSplitRewrite();
    void CommitInPlace(TZVCommit& C);
    void FinishTransaction();
    void DropChanges();
    std::string FOldComment; // the archive comment when the transaction began
    std::vector<std::unique_ptr<plat::TStream>> FOwnedSources; // data of entries not yet written

    // Busy bracket: a close asked for inside an event is done when the outermost operation ends.
    class TBusy;
    int FBusyDepth = 0;
    bool FClosePending = false;

    std::string FCurrentDir;
    int32_t FUpdateCount = 0;
    bool FActive = false;
    bool IsCustomStream = false;
    std::string FFileName;
    std::string VolumeFileName;
    TZVVolumeNumberInfo FVolumeNumberInfo;
    uint16_t FileOpenMode = 0;
    bool FSfxVolumes = false; // a split set whose first volume is the stub's ".exe"
    std::string FTempDir, FBaseDir, FSFXStub;
    TZVOptions FOptions;
    plat::TStringList FFileMasks, FExclusionMasks, FNoCompressionMasks;
    bool FInMemory = false;
    int32_t FProcessedFileNo = 0;
    int32_t FProcessedFileCount = 0;
    bool FProgressCancel = false;
    bool FProgressEnabled = false;
    TZVSpanningMode FSpanningMode = TZVSpanningMode::smNone;
    TZVSpanningOptions FSpanningOptions;
    bool FExtractCorruptedFiles = false;
    bool FOpenCorruptedArchives = true;
    bool FSuppressPasswordEvent = false;
    bool FPasswordWasWrong = false; // the password box asks again for the same entry
    bool FPasswordSkipPasses = false; // the validity check: a password skipped is no damage
    bool FUpdated = false;
    // A file this opening created, entries were to go into, and no commit has left one in it:
    // closed so, it is removed instead of being left behind as an empty archive.
    struct {
        bool Created = false;
        bool EntriesTried = false;
        bool EntriesKept = false;
    } FNewFile;
    std::unique_ptr<TZVDirManager> DMHandle;
    uint8_t FCompressionMode = 1;
    TZVCompressionLevel FCompressionLevel = TZVCompressionLevel::clFastest;
    std::string FPassword;
    std::unique_ptr<plat::TStream> FOwnedStream; // the archive stream when the component made it
    plat::TStream* FCompressedStream = nullptr;
    int FFailedEntries = 0;
    std::string FSpareName; // storage for the name of the entry being processed, kept between entries
    std::string FSpareTarget; // and for its target folder
    std::unique_ptr<TZVEntryReader> FReader;
    // Kept for one extraction or test: the buffered archive and the writing of entry files.
    TZVReadBuffer* FReadBuffer = nullptr;
    TZVFileExtraction* FFileExtraction = nullptr;
};
