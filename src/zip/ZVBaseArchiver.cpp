/*
 * Opens and closes a zip archive and carries questions and progress between the zip engine and the
 * event handlers or dialogs. The file overloads of OpenArchive end in InternalOpen, which creates
 * a stream or finds an existing directory; the stream overload works on the caller's stream.
 * FActive turns true once stream and DMHandle are in place, and CloseArchive commits before it
 * lets go of both. The Do methods fire events, and the engine callbacks at the end wrap them into
 * return values. A wish to stop travels in FProgressCancel, a close asked for during an operation
 * in FClosePending.
 */
#include "zip/ZVBaseArchiver.h"

#include "platform/classes/Log.h"
#include "platform/classes/UndoOnThrow.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/FileStream.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/ReplacementFile.h"
#include "zip/ZVDeflate.h"
#include "zip/ZVDialogs.h"
#include "zip/ZVDirManager.h"
#include "zip/ZVEntryReader.h"
#include "zip/ZVException.h"
#include "zip/ZVUtils.h"

#include <exception>

namespace {

TZVModalResult AskUser(const std::string& text, const std::vector<TZVModalResult>& buttons)
{
    // Without a dialog provider the answer is mrNone, which the callers take as the cautious
    // choice: DoConfirmOverwrite does not overwrite and DoProcessFileFailure aborts.
    auto dialogs = ZVDialogs();
    return dialogs ? dialogs->MessageDlg(text, buttons) : TZVModalResult::mrNone;
}

} // namespace

TZVBaseArchiver::TZVBaseArchiver(plat::TComponent* AOwner)
    : plat::TComponent(AOwner)
    , FReader(std::make_unique<TZVEntryReader>(Context()))
{
    // Goes through the setter so that level, mode and method agree from the start.
    SetCompressionLevel(TZVCompressionLevel::clFastest);
}

TZVBaseArchiver::~TZVBaseArchiver()
{
    // With a depth above zero CloseArchive would only note the request and return, and no later
    // call would come to close the archive.
    FBusyDepth = 0;
    try {
        CloseArchive();
    } catch (const std::exception& e) {
        // Nobody is left to tell: the archive was put back as it was, and the log says why.
        plat::LogError(std::string("Archive \"") + FFileName + "\" not updated: " + e.what());
    }
}

void TZVBaseArchiver::SetCompressionLevel(TZVCompressionLevel Level)
{
    FCompressionLevel = Level;
    FCompressionMode = LevelToMode(Level);
    UpdateCompressionMethod();
}

void TZVBaseArchiver::SetCompressionMode(uint8_t Mode)
{
    // Checked before anything is stored, so a refused mode leaves the old level and mode in force.
    if (Mode > 9)
        throw EZVException(zneCompressionMode, this);
    FCompressionMode = Mode;
    FCompressionLevel = ModeToLevel(Mode);
    UpdateCompressionMethod();
}

void TZVBaseArchiver::UpdateCompressionMethod()
{
    // Both setters end here: a method held from the earlier level or mode is dropped.
    FCompressionMethod = kMethodUnset;
}

void TZVBaseArchiver::SetSpanningMode(TZVSpanningMode Mode)
{
    // The mode decides how volumes are opened and written, so it may not change under an open
    // archive. Opening an existing file sets FSpanningMode itself, whatever was chosen here.
    if (FActive)
        throw plat::Exception("Cannot set spanning mode on open archive");
    FSpanningMode = Mode;
}

void TZVBaseArchiver::SetActive(bool Value)
{
    if (Value == FActive)
        return;
    if (Value)
        OpenArchive();
    else
        CloseArchive();
}

bool TZVBaseArchiver::Exists() const
{
    return plat::FileExists(FFileName);
}

int64_t TZVBaseArchiver::Size()
{
    CheckActive();
    return FCompressedStream->Size();
}

int TZVBaseArchiver::FileCount()
{
    CheckActive();
    // The directory count covers files and folders, so the folders are found by a search and taken
    // off: 10 entries with 3 folders give 7. Recurse is forced on to reach folders at every depth,
    // and the caller's setting is put back on both ways out, by the undo on a throw and by the
    // line after the loop otherwise.
    const bool recurse = FOptions.Recurse();
    FOptions.SetRecurse(true);
    int folders = 0;
    TZVArchiveItem F;
    {
        const plat::TUndoOnThrow undo([&] { FOptions.SetRecurse(recurse); });
        for (bool found = FindFirst("*.*", F, plat::faDirectory, ""); found; found = FindNext(F))
            if (F.ExternalFileAttributes & kFolderAttr)
                ++folders;
    }
    FOptions.SetRecurse(recurse);
    return DMHandle->CDir.Count() - folders;
}

bool TZVBaseArchiver::DirectoryRebuilt() const
{
    return FActive && DMHandle && DMHandle->Rebuilt;
}

std::string TZVBaseArchiver::Comment() const
{
    return FActive && DMHandle ? DMHandle->ArchiveComment : std::string();
}

void TZVBaseArchiver::CheckActive() const
{
    if (!FActive)
        throw EZVException(zneNotOpen, this);
}

void TZVBaseArchiver::CheckNotInUpdate() const
{
    if (InUpdate())
        throw EZVException(zneUpdateNotEnded, this);
}

void TZVBaseArchiver::CheckMultiVolume() const
{
    // Refuses to change a split archive that already has entries. An empty one may still be
    // filled, and inside an update the check does not apply.
    if (!InUpdate() && DMHandle && DMHandle->CDir.Count() > 0 && FSpanningMode != TZVSpanningMode::smNone)
        throw EZVException(zneMultiVolumeModify, this);
}

void TZVBaseArchiver::SetArchiveStream(std::unique_ptr<plat::TStream> owned, plat::TStream* stream)
{
    // An owned stream is freed by ReleaseArchive; a borrowed one is only pointed to and stays the
    // caller's. FCompressedStream is what the rest of the code uses in both cases.
    FOwnedStream = std::move(owned);
    FCompressedStream = FOwnedStream ? FOwnedStream.get() : stream;
}

void TZVBaseArchiver::ReleaseArchive()
{
    FOwnedStream.reset();
    FCompressedStream = nullptr;
}

void TZVBaseArchiver::OpenArchive()
{
    FUpdated = false;
    if (!FInMemory && plat::ExtractFileName(FFileName).empty())
        throw EZVException(zneBlankFileName, this);
    // A missing file and an in-memory archive are both created. An existing file is opened for
    // writing if that works, else read-only.
    uint16_t mode = plat::fmCreate;
    if (!FInMemory && plat::FileExists(FFileName)) {
        // The probe only tests for write access. It is closed at the end of this block, before the
        // real opening, which its deny-write sharing would otherwise block.
        std::unique_ptr<plat::TFileStream> probe(
            plat::TFileStream::TryOpen(FFileName, plat::fmOpenReadWrite | plat::fmShareDenyWrite));
        mode = probe ? plat::fmOpenReadWrite | plat::fmShareDenyWrite
                     : plat::fmOpenRead | plat::fmShareDenyNone;
    }
    OpenArchive(mode);
}

void TZVBaseArchiver::OpenArchive(uint16_t Mode)
{
    // The checks down to CloseArchive come first, so a call refused here leaves the archive that
    // is open now untouched.
    FUpdated = false;
    if (!FInMemory && plat::ExtractFileName(FFileName).empty())
        throw EZVException(zneBlankFileNameMode, this);
    // A missing file is no error for a spanned archive or on a removable drive, where the right
    // disk may not be in yet.
    if (Mode != plat::fmCreate && !plat::FileExists(FFileName) && FSpanningMode != TZVSpanningMode::smSpanning
        && !IsRemovableDrive(FFileName))
        throw EZVException(zneArchiveNotFound, { FFileName }, this);
    if (Mode != plat::fmCreate && FInMemory)
        throw EZVException(zneInMemoryCreateOnly, { FFileName }, this);
    CloseArchive();
    IsCustomStream = false;
    FileOpenMode = Mode;
    // A writer killed before its rename may have left its new file beside the archive.
    if (!FInMemory && (Mode == plat::fmCreate || (Mode & 0x3) != plat::fmOpenRead))
        plat::TReplacementFile::RemoveLeftovers(FFileName);
    // So may a change of a split archive, which the opening finishes or drops.
    if (!FInMemory)
        SettleSplitRewrite();
    InternalOpen();
}

void TZVBaseArchiver::InternalOpen()
{
    FSfxVolumes = false;
    FNewFile = {};
    // Created is true only for a new single file on disk. CloseArchive may delete just such a
    // file, when entries were tried and none was kept.
    FNewFile.Created
        = FileOpenMode == plat::fmCreate && !FInMemory && FSpanningMode == TZVSpanningMode::smNone;
    if (FileOpenMode == plat::fmCreate || FInMemory) {
        if (FInMemory) {
            SetArchiveStream(std::make_unique<plat::TMemoryStream>(), nullptr);
        } else {
            TZVVolumeNumberInfo first;
            first.SetFirstVolume(true);
            OpenVolume(first);
        }
        DMHandle = std::make_unique<TZVDirManager>(FCompressedStream, Context(), true, false);
    } else {
        OpenExistingArchive();
    }
    // Set before the event, so that an AfterOpen handler already finds the archive open.
    FActive = true;
    if (AfterOpen)
        AfterOpen(this);
}

void TZVBaseArchiver::OpenExistingArchive()
{
    FSpanningMode = TZVSpanningMode::smNone;
    FSfxVolumes = false;
    FVolumeNumberInfo.Init();
    // The tolerance for damaged archives is off during the search and comes back afterwards, also
    // on a throw. Only then does it decide whether a missing end record is an error.
    const bool openCorrupted = FOpenCorruptedArchives;
    FOpenCorruptedArchives = false;
    bool found = false;
    {
        const plat::TUndoOnThrow undo([&] {
            FOpenCorruptedArchives = openCorrupted;
            DMHandle.reset();
            ReleaseArchive();
        });
        // An .exe name is taken for a self-extracting archive, which has a search of its own.
        if (plat::LowerCase(plat::ExtractFileExt(FFileName)).find(".exe") != std::string::npos)
            found = OpenSfxArchive();
        else
            do {
                // DetectSpanningMode sees the result of each try and may set another spanning
                // mode; the search repeats until the end record is found or the mode comes back as
                // smNone.
                found = OpenLastVolumeAndSearch();
                DetectSpanningMode(found);
            } while (!found && FSpanningMode != TZVSpanningMode::smNone);
    }
    FOpenCorruptedArchives = openCorrupted;
    if (!found && !FOpenCorruptedArchives) {
        ReleaseArchive();
        DMHandle.reset();
        throw EZVException(zneNoEndRecord, this);
    }
    DMHandle->LoadDir();
}

void TZVBaseArchiver::OpenArchive(plat::TStream* Stream, bool Create)
{
    if (FSpanningMode != TZVSpanningMode::smNone)
        throw EZVException(zneStreamMultiVolume, this);
    if (!Stream)
        throw EZVException(zneNilStream, this);
    CloseArchive();
    IsCustomStream = true;
    // Creating empties the caller's stream, whatever it held, and the empty directory is written
    // at once. For a file that is left to CloseArchive.
    if (Create)
        Stream->SetSize(0);
    DMHandle = std::make_unique<TZVDirManager>(Stream, Context(), Create, true);
    SetArchiveStream(nullptr, Stream);
    if (Create)
        DMHandle->SaveDir(true, nullptr);
    else
        DMHandle->LoadDir();
    FActive = true;
    if (AfterOpen)
        AfterOpen(this);
}

void TZVBaseArchiver::CloseArchive()
{
    if (FBusyDepth > 0) {
        // Asked from an event handler: the running operation stops and closes on its way out.
        FClosePending = true;
        FProgressCancel = true;
        return;
    }
    std::exception_ptr failure;
    if (FActive) {
        // A pending transaction is committed; when that fails the archive is already rolled
        // back, and the failure is raised once the archive is closed.
        try {
            // The failure is held back rather than passed on, so that the steps below still
            // release the stream and the directory manager.
            CommitUpdate();
        } catch (...) {
            failure = std::current_exception();
        }
        // Judged after the commit, when it is settled whether an entry was kept. A new file in
        // which no entry was ever tried is not dropped; it becomes an empty archive below.
        const bool drop = FNewFile.Created && FNewFile.EntriesTried && !FNewFile.EntriesKept && DMHandle
            && DMHandle->CDir.Count() == 0;
        try {
            // A stream no longer than its stub has no directory yet. Without a stub that means 0
            // bytes, and the empty directory written here makes it a valid zip. After a failed
            // commit or for a file about to be deleted this is skipped.
            if (!drop && !failure && FCompressedStream && DMHandle
                && FCompressedStream->Size() == DMHandle->StubSize) {
                DMHandle->SaveDir(true, nullptr);
                RenameLastVolume();
            }
        } catch (...) {
            // A new archive whose empty directory cannot be written is given up.
        }
        FActive = false;
        if (drop) {
            // No entry made it into the new file: it goes, rather than an empty archive that
            // looks like a result.
            ReleaseArchive();
            // The stream was released first because some systems do not delete a file that is
            // still open.
            plat::DeleteFile(FFileName);
        }
    }
    ReleaseArchive();
    DMHandle.reset();
    if (failure)
        std::rethrow_exception(failure);
}

void TZVBaseArchiver::SetInMemory(bool Value)
{
    if (Value == FInMemory)
        return;
    if (FActive) {
        // Leaving memory saves the archive under FFileName, so a name is required; the file is
        // then reopened as an ordinary archive. The other way round the file is closed and an
        // empty memory archive opened, without the file's entries.
        if (FInMemory) {
            if (FFileName.empty())
                throw EZVException(zneInMemoryNoFileName, this);
            // An archive that got no entries has no directory yet and would be saved as a file
            // that is no zip.
            if (FCompressedStream->Size() == DMHandle->StubSize)
                DMHandle->SaveDir(true, nullptr);
            // Lives only in this block, so the new file is complete and closed before OpenArchive
            // opens it again.
            plat::TFileStream file(FFileName, plat::fmCreate);
            FCompressedStream->SetPosition(0);
            if (FCompressedStream->Size() > 0)
                file.CopyFrom(*FCompressedStream, FCompressedStream->Size());
        }
        CloseArchive();
        // Changes between the two calls: CloseArchive still ends the old kind of archive, and
        // OpenArchive reads the flag to choose the new one.
        FInMemory = Value;
        OpenArchive();
    }
    FInMemory = Value;
}

// Dispatchers: each fires its event, or does what the engine does without a handler.

void TZVBaseArchiver::DoOverallProgress(
    TZVProcessOperation Operation, TZVProgressPhase Phase, bool& Cancel, double Progress)
{
    // Without a handler Cancel is cleared rather than left alone, so a caller with a stop pending
    // must set it again, as EntryProgress does for FClosePending.
    if (OnOverallProgress)
        OnOverallProgress(this, Progress, Operation, Phase, Cancel);
    else
        Cancel = false;
}

void TZVBaseArchiver::DoFileProgress(const std::string& FileName, TZVProcessOperation Operation, bool& Cancel,
    TZVProgressPhase Phase, double Progress)
{
    if (OnFileProgress)
        OnFileProgress(this, ToNative(FileName), Progress, Operation, Phase, Cancel);
    else
        Cancel = false;
}

void TZVBaseArchiver::DoCopyTempFileProgress(TZVProgressPhase Phase, bool& Cancel, double Progress)
{
    Cancel = false;
    if (OnCopyTempFileProgress)
        OnCopyTempFileProgress(this, Progress, Phase, Cancel);
}

void TZVBaseArchiver::DoConfirmOverwrite(
    const std::string& SourceFileName, std::string& DestFileName, bool& Confirm)
{
    // A handler decides alone and can also change DestFileName, which is passed by reference.
    if (OnConfirmOverwrite) {
        OnConfirmOverwrite(this, SourceFileName, DestFileName, Confirm);
        return;
    }
    using R = TZVModalResult;
    switch (AskUser(ZVFormat("Overwrite file \"%s\" with \"%s\"", { DestFileName, SourceFileName }),
        { R::mrYes, R::mrNo, R::mrNoToAll, R::mrYesToAll })) {
    case R::mrYes:
        Confirm = true;
        break;
    // The two answers for all files are stored in the options as the overwrite mode, where they
    // outlast this question.
    case R::mrNoToAll:
        Confirm = false;
        FOptions.SetOverwriteMode(TZVOverwriteMode::omNever);
        break;
    case R::mrYesToAll:
        Confirm = true;
        FOptions.SetOverwriteMode(TZVOverwriteMode::omAlways);
        break;
    // Takes in No as well as the mrNone of a closed or missing dialog.
    default:
        Confirm = false;
        break;
    }
}

void TZVBaseArchiver::DoConfirmProcessFile(
    const std::string& FileName, TZVProcessOperation Operation, bool& Confirm)
{
    Confirm = true;
    if (OnConfirmProcessFile)
        OnConfirmProcessFile(this, FileName, Operation, Confirm);
}

void TZVBaseArchiver::DoPassword(const std::string& FileName, std::string& NewPassword, bool& SkipFile)
{
    if (OnPassword) {
        OnPassword(this, ToNative(FileName), NewPassword, SkipFile);
        return;
    }
    auto dialogs = ZVDialogs();
    std::string value;
    // Asked again: the last password did not open the entry, which the box says.
    const char* prompt = FPasswordWasWrong ? "Wrong password. Enter password: " : "Enter password: ";
    // With neither handler nor dialogs the entry is skipped and the operation goes on.
    if (dialogs
        && dialogs->PasswordInputDialog(
            ZVFormat("Password for \"%s\"", { ToNative(FileName) }), prompt, value)) {
        NewPassword = value;
        SkipFile = false;
    } else {
        SkipFile = true;
        // Cancel in the box ends the operation as a cancelled one, not as an entry whose password
        // was invalid.
        if (dialogs)
            FProgressCancel = true;
    }
}

void TZVBaseArchiver::DoProcessFileFailure(const std::string& FileName, TZVProcessOperation Operation,
    int NativeError, int ErrorCode, const std::string& ErrorMessage, TZVAction& Action)
{
    Action = TZVAction::fxaIgnore;
    if (OnProcessFileFailure) {
        OnProcessFileFailure(this, FileName, Operation, NativeError, ErrorCode, ErrorMessage, Action);
        return;
    }
    using R = TZVModalResult;
    R answer;
    // A cancelled volume request is the user's answer already, so nothing more is asked. For a
    // name that is too long Retry is not offered, since the same name would fail again.
    if (NativeError == zneVolumeCancelled)
        answer = R::mrAbort;
    else if (NativeError == zneNameTooLong)
        answer = AskUser(ErrorMessage, { R::mrAbort, R::mrIgnore });
    else
        answer = AskUser(ZVFormat("%s. File processing error, possibly disk is full", { ErrorMessage }),
            { R::mrAbort, R::mrRetry, R::mrIgnore });
    // Whatever is neither Retry nor Ignore aborts, mrNone included.
    Action = answer == R::mrRetry ? TZVAction::fxaRetry
        : answer == R::mrIgnore   ? TZVAction::fxaIgnore
                                  : TZVAction::fxaAbort;
}

void TZVBaseArchiver::DoDiskFull(int VolumeNumber, const std::string& VolumeName, bool& Cancel)
{
    Cancel = false;
    if (OnDiskFull) {
        // Volumes are numbered from 0 in here and from 1 for the handler.
        OnDiskFull(this, VolumeNumber + 1, VolumeName, Cancel);
        return;
    }
    // Only a spanned archive can go on with another disk, so in the other modes a full disk is an
    // error when no handler takes it.
    if (FSpanningMode != TZVSpanningMode::smSpanning)
        throw EZVException(zneDiskFull, nullptr);
    TZVVolumeNumberInfo volume;
    volume.SetVolumeNumber(VolumeNumber);
    const std::string text
        = ZVFormat("Disk is full. Required free space: %d bytes, but available only: %d bytes. Clean the "
                   "disk or find another blank disk",
            { FSpanningOptions.GetVolumeSize(volume), plat::DiskFree(VolumeName) });
    Cancel = !ConfirmOk(text);
}

void TZVBaseArchiver::DoProcessVolumeFailure(
    TZVProcessOperation Operation, int VolumeNumber, const std::string& VolumeName, bool& Cancel)
{
    if (FOnProcessVolumeFailure)
        FOnProcessVolumeFailure(this, Operation, VolumeNumber, VolumeName, Cancel);
}

void TZVBaseArchiver::DoExtractFile(std::string& FileName, uint32_t& FileAttr, const std::string& Comment)
{
    // The name is converted whether or not a handler is set, so the caller gets native separators
    // in both cases.
    ToNativeInPlace(FileName);
    if (OnExtractFile)
        OnExtractFile(this, FileName, FileAttr, Comment);
}

// The engine context.

void TZVBaseArchiver::EntryProgress(const std::string& Name, TZVProcessOperation Operation, double Share)
{
    if (!FProgressEnabled)
        return;
    // Without handlers the events would only clear the cancel flag: the small entries of a large
    // archive do not pay for them.
    if (!OnFileProgress && !OnOverallProgress) {
        FProgressCancel = FClosePending;
        return;
    }
    DoFileProgress(Name, Operation, FProgressCancel, TZVProgressPhase::ppProcess, Share * 100.0);
    // Share is the finished part of the current entry. With FProcessedFileNo 1,
    // FProcessedFileCount 4 and Share 0.5 the overall progress is (0.5 + 1) / 4, or 37.5 percent.
    // A count of 0 would divide by zero, so the event is left out.
    if (!FProgressCancel && FProcessedFileCount > 0)
        DoOverallProgress(Operation, TZVProgressPhase::ppProcess, FProgressCancel,
            (Share + FProcessedFileNo) / FProcessedFileCount * 100.0);
    // A handler may have called CloseArchive and then left Cancel false, which overwrites the
    // stop; the pending close sets it again.
    if (FClosePending)
        FProgressCancel = true;
}

TZVPasswordAnswer TZVBaseArchiver::AskPassword(const std::string& Name, std::string& Password)
{
    if (FSuppressPasswordEvent)
        return TZVPasswordAnswer::paGiveUp;
    bool skip = false;
    FPasswordWasWrong = !Password.empty(); // tried, and it did not fit
    // The answer goes into FPassword, the archiver's own password, and from there to the caller.
    // After a skip Password therefore holds whatever FPassword held.
    DoPassword(Name, FPassword, skip);
    FPasswordWasWrong = false;
    Password = FPassword;
    return skip ? TZVPasswordAnswer::paSkip : TZVPasswordAnswer::paRetry;
}

bool TZVBaseArchiver::CopyProgress(TZVProgressPhase Phase, double Progress)
{
    bool cancel = false;
    DoCopyTempFileProgress(Phase, cancel, Progress);
    // Sets the common flag but does not clear it, so a stop asked for elsewhere survives a handler
    // that wants to go on.
    if (cancel)
        FProgressCancel = true;
    return !cancel;
}

TZVAction TZVBaseArchiver::EntryFailed(const std::string& Name, TZVProcessOperation Operation,
    int NativeError, int ErrorCode, const std::string& Message)
{
    TZVAction action = TZVAction::fxaIgnore;
    DoProcessFileFailure(Name, Operation, NativeError, ErrorCode, Message, action);
    return action;
}

bool TZVBaseArchiver::ConfirmOverwrite(const std::string& Source, std::string& Dest)
{
    bool confirm = false;
    DoConfirmOverwrite(Source, Dest, confirm);
    return confirm;
}

bool TZVBaseArchiver::RetryAfterDiskFull(int VolumeNumber)
{
    bool cancel = false;
    DoDiskFull(VolumeNumber, FFileName, cancel);
    // Cancelling here stops the whole operation, not only the write that ran out of space. True
    // tells the caller to try again.
    if (cancel)
        FProgressCancel = true;
    return !cancel;
}

int64_t TZVBaseArchiver::VolumeSizeLimit(const TZVVolumeNumberInfo& Volume) const
{
    return FSpanningOptions.GetVolumeSize(Volume);
}

TZVEntryPolicy TZVBaseArchiver::Policy() const
{
    // The engine gets a copy of the settings as they stand now; an option changed later shows only
    // in the next call.
    TZVEntryPolicy policy;
    policy.Spanning = FSpanningMode;
    policy.Zip64 = FZip64Mode;
    policy.UnicodeNameField = FUnicodeFilenames;
    policy.ShareMode = FOptions.ShareMode();
    policy.Encryption = FZVCryptoAlgorithm;
    policy.OEMFileNames = FOptions.OEMFileNames();
    policy.OpenCorrupted = FOpenCorruptedArchives;
    policy.SFXStub = FSFXStub;
    return policy;
}
