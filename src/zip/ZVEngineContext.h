#pragma once
// TZVEngineContext: what the engine's working parts (the directory manager, the entry reader and
// writer, file extraction, the commit's rewrite, the volume writer and repair) need from the
// archive component that drives them: the entry policy, a plain value of how archives and entries
// are written and read, and the callbacks: where progress goes, whether to stop, passwords, the
// disk-full answer, failures, extracted files and volumes. The archive component implements it;
// a test can drive a part through a fake of its own.

#include "zip/ZVTypes.h"

#include <cstdint>
#include <string>

namespace plat {
class TComponent;
class TStream;
} // namespace plat
class TZVVolumeNumberInfo;

// How archives and entries are written and read, as the archive component's properties set it.
struct TZVEntryPolicy {
    TZVSpanningMode Spanning = TZVSpanningMode::smNone;
    // When sizes and offsets take Zip64 form.
    TZip64Mode Zip64 = TZip64Mode::zmAuto;
    // Names also go into the engine's Unicode name field.
    bool UnicodeNameField = false;
    // How source files are shared while they are read.
    TZVFileShareMode ShareMode = TZVFileShareMode::smShareDenyNone;
    // How entries with a password are encrypted.
    TZVCryptoAlgorithm Encryption = TZVCryptoAlgorithm::caPkzipClassic;
    // Names without the UTF-8 flag are in the OEM code page (else ANSI).
    bool OEMFileNames = false;
    // A damaged directory is rebuilt from the local headers instead of failing.
    bool OpenCorrupted = false;
    // The self-extractor stub written in front of a new archive ("" for none).
    std::string SFXStub;
};

// What the user said when a password did not fit.
enum class TZVPasswordAnswer : uint8_t {
    paRetry, // try the new password
    paSkip, // leave the entry out
    paGiveUp // nobody may be asked: go on with the wrong password, which fails the entry's check
};

class TZVEngineContext {
public:
    virtual ~TZVEngineContext() = default;

    virtual TZVEntryPolicy Policy() const = 0;

    // The component named in the messages of raised exceptions (nullptr: none).
    virtual const plat::TComponent* ErrorSource() const = 0;

    // Progress sink: Share (0..1) of the entry Name processed so far, and the start and end of
    // one entry written. The sink may cancel.
    virtual void EntryProgress(const std::string& Name, TZVProcessOperation Operation, double Share) = 0;
    virtual void EntryPhase(const std::string& Name, TZVProcessOperation Operation, TZVProgressPhase Phase)
    {
        (void)Name, (void)Operation, (void)Phase;
    }
    // True once the running operation is to stop.
    virtual bool Cancelled() const = 0;
    // One more entry of the operation is done: the overall progress moves on.
    virtual void EntryDone() { }
    // Progress of copying an entry made apart onto the volumes; false cancels the operation.
    virtual bool CopyProgress(TZVProgressPhase Phase, double Progress)
    {
        (void)Phase, (void)Progress;
        return true;
    }

    // Failures: what to do about an entry (or source) that failed: retry, ignore or abort.
    virtual TZVAction EntryFailed(const std::string& Name, TZVProcessOperation Operation, int NativeError,
        int ErrorCode, const std::string& Message)
    {
        (void)Name, (void)Operation, (void)NativeError, (void)ErrorCode, (void)Message;
        return TZVAction::fxaAbort;
    }

    // Extracted files: the name (stored on the way in, the system's form on the way out) and the
    // attributes an entry is written under, as the user may change them; and whether an existing
    // file Dest may be replaced (Dest may be changed to another file).
    virtual void NameExtractedFile(std::string& Name, uint32_t& Attr, const std::string& Comment)
    {
        (void)Name, (void)Attr, (void)Comment;
    }
    virtual bool ConfirmOverwrite(const std::string& Source, std::string& Dest)
    {
        (void)Source, (void)Dest;
        return false;
    }

    // Password provider: the password in force, and a new one when it did not fit.
    virtual std::string EntryPassword() const = 0;
    virtual TZVPasswordAnswer AskPassword(const std::string& Name, std::string& Password) = 0;

    // Disk full: after a short write, true to write again, false to give up (which cancels the
    // operation). VolumeNumber is -1 outside multi-volume archives.
    virtual bool RetryAfterDiskFull(int VolumeNumber) = 0;

    // Volumes: the number of the volume in use, opening another one, and the next one for a
    // read that ran off the current volume (nullptr when there is none).
    virtual TZVVolumeNumberInfo& VolumeNumbers() = 0;
    // The stream of the volume in use, and the free bytes of the disk it is on (-1 unknown).
    virtual plat::TStream* VolumeInUse() { return nullptr; }
    virtual int64_t VolumeDiskFree() const { return -1; }
    virtual plat::TStream* OpenVolume(const TZVVolumeNumberInfo& Volume) = 0;
    virtual plat::TStream* NextReadVolume() = 0;
    // Size limit of a volume in bytes; -1 when there is none.
    virtual int64_t VolumeSizeLimit(const TZVVolumeNumberInfo& Volume) const = 0;
    // Writing a multi-volume archive: makes room for Bytes on the volume in use (moving to the
    // next volume when they do not fit there) and answers the volume stream, positioned where
    // they go; then writes bytes onto the volumes, moving on when one is full (a short write
    // raises native code 46).
    virtual plat::TStream* PlaceOnVolume(int64_t Bytes)
    {
        (void)Bytes;
        return nullptr;
    }
    virtual void WriteOnVolumes(const void* Buffer, int64_t Count) { (void)Buffer, (void)Count; }
};
