#pragma once
// EZVException: the one exception the archive engine raises for failures of its own logic.
// The raiser passes a native code naming the failure site; the code selects one of the fixed
// message texts, which may carry arguments, the raising component's name in front and the
// zero-padded native code behind.

#include "platform/classes/Component.h"
#include "platform/classes/SysUtils.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// One argument of a formatted message: "%s" takes a string, "%d" an integer.
using TZVFormatArg = std::variant<std::string, int64_t>;

// The class library's Format for "%s", "%d", "%5d"-style widths and "%%"; raises
// plat::Exception ("Format '...' invalid or incompatible with argument") on a mismatch.
std::string ZVFormat(const std::string& format, const std::vector<TZVFormatArg>& args);

// Native codes: each names one failure site (the number shown behind "Native error:") and
// selects its message through the table in ZVException.cpp.
enum TZVNativeError : int {
    zneUnknown = 0,
    zneSetItemIndex = 1, // entry array: SetItem outside the array
    zneGetItemIndex = 2, // entry array: GetItem outside the array
    zneGetItemPtrIndex = 3, // entry array: GetItemPtr outside the array
    zneDeleteItemIndex = 4, // entry array: DeleteItem outside the array
    zneCompressionMode = 5, // compression mode outside 0..9
    zneNilStream = 6, // OpenArchive without a stream
    zneNoOldEntry = 7, // commit: a kept entry has no old version
    zneEntryDamaged = 8, // size, CRC or method of an entry's data do not pass
    zneBlankFileName = 9, // OpenArchive without a file name
    zneBlankFileNameMode = 10, // OpenArchive(Mode) without a file name
    zneArchiveNotFound = 12, // the archive file does not exist
    zneNotOpen = 13, // the archive is not open
    zneEntryNotFound = 15, // ExtractTo*: no entry of that name
    zneEntryIndex = 16, // an entry index outside the directory
    zneCannotCreateFile = 19, // an extracted file cannot be written
    zneCannotCreateFolder = 20, // a target folder cannot be made or opened
    zneDeleteIndex = 21, // deleting: an index outside the directory
    zneDeleteNoTransaction = 22, // deleting outside a transaction
    zneUpdateIndex = 24, // replacing from a disk file: an index outside the directory
    zneUpdateNoTransaction = 25, // replacing from a disk file outside a transaction
    zneUpdateNotEnded = 26, // reading while an update is open
    zneCannotDeleteSource = 27, // a moved source file cannot be deleted
    zneInMemoryCreateOnly = 28, // an in-memory archive can only be created
    zneInMemoryNoFileName = 29, // an in-memory archive saved without a file name
    zneRenameNotFound = 30, // RenameFile: no entry matches the old name
    zneChangeNotFound = 31, // ChangeFilesAttr, ChangeFilesComment: no entry matches
    zneReadOnlyUpdate = 32, // a transaction on an archive opened for reading only
    zneCannotOpenSource = 33, // the source file of a new entry cannot be opened
    zneCompressedSize = 34, // a compressor read fewer bytes than the source has
    zneNoLocalHeader = 35, // a rebuild finds no local header at all
    zneNoSFXStub = 17, // MakeSFX without a stub file name
    zneStubNotFound = 18, // MakeSFX: the stub file does not exist
    zneRepairTarget = 36, // RepairArchive: the output or the archive cannot be written or read
    zneRepairOpenArchive = 37, // RepairArchive on an open archive
    zneIntAttrNotFound = 38, // ChangeFilesIntAttr: no entry matches
    zneNoZip64EndRecord = 40, // the Zip64 locator leads to no Zip64 end record
    zneZip64NeededAfter = 41, // an entry turned out to need Zip64 while it is disabled
    zneFileNotFound = 42, // IsFilePasswordValid: no entry of that name
    zneZip64NeededBefore = 43, // a source needs Zip64 while it is disabled
    zneSpannedRebuild = 44, // the directory of a multi-volume archive cannot be rebuilt
    zneVolumeCancelled = 45, // a volume request was cancelled
    zneWriteError = 46, // a short write of the directory
    zneStubTooLarge = 47, // the stub does not fit the first volume
    zneNoEndRecord = 48, // no end record and damaged archives are not opened
    zneSFXMultiVolume = 49, // MakeSFX on a multi-volume archive
    zneAlreadySFX = 50, // MakeSFX on an archive that already has a stub
    zneStreamMultiVolume = 51, // a multi-volume archive on a caller's stream
    zneMultiVolumeModify = 52, // changing a finished multi-volume archive
    zneDeleteNotFound = 53, // DeleteFiles: no entry matches
    zneDeflate64 = 55, // an entry compressed with Deflate64
    zneSFXAppend = 56, // MakeSFX: appending the archive failed or was cancelled
    zneArchiveDamaged = 57, // the directory does not fit the archive
    zneNameKeyGap = 58, // entry array: a name key beyond the list's end
    zneNameTaken = 59, // entry array: the entry's name belongs to another index
    zneCannotDeleteSourceFolder = 60, // a moved source folder cannot be deleted
    zneNameTooLong = 61, // a name or path is too long
    zneMultipleTransactions = 62, // a second transaction on a multi-volume archive
    zneDiskFull = 65, // the disk is full and nobody may be asked
    zneNoPassword = 67, // an encrypted entry without the password that opens it
    zneEntryExists = 68, // a new name that another entry already has
    zneMergeStopped = 69, // MergeWith cancelled or aborted: the archive is unchanged
    zneUnsupportedMethod = 70, // an entry compressed with a method this engine does not read
    zneLocalNameMismatch = 71, // an entry's local header names another file than its directory record
};

constexpr int kZVMessageCount = 45;
constexpr int kZVNativeCodeCount = 72;

// Message text of a message id (0..44); "" outside.
const char* ZVMessageText(int errorCode);
// Message id of a native code; 0 when the code is not in the map.
int ZVErrorCodeOf(int nativeError);

class EZVException : public plat::Exception {
public:
    EZVException(int NativeErr, const plat::TComponent* Component);
    EZVException(int NativeErr, const std::vector<TZVFormatArg>& Args, const plat::TComponent* Component);

    int ErrorCode() const { return FErrorCode; }
    int NativeError() const { return FNativeError; }

private:
    EZVException(int NativeErr, const std::string& text, const plat::TComponent* Component, int errorCode);
    static std::string BuildText(int NativeErr, std::string text, const plat::TComponent* Component);

    int FErrorCode = 0;
    int FNativeError = 0;
};
