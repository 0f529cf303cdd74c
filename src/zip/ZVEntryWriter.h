#pragma once
// TZVEntryWriter: writes one new entry into an archive stream: opens its source (a disk file or
// a stream), writes the local header, compresses the data as raw deflate (or stores it), then
// completes the local header with the CRC-32 and sizes and fills in the directory entry so that
// the central directory written afterwards describes the data exactly.

#include "zip/ZVTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plat {
class TComponent;
class TStream;
} // namespace plat
class TZVEngineContext;
class TAESCryptoTransform;

// The class library's sharing flags for opening a source file.
uint16_t ShareModeFlags(TZVFileShareMode ShareMode);

// "Version made by" of new entries: Unix host, format 3.0; so readers take the name bytes as
// they are and the upper 16 bits of the external attributes as the Unix mode.
constexpr uint16_t kVersionMadeByUnix = 0x031E;
constexpr uint16_t kVersionNeededDefault = 20;
constexpr int64_t kMaxStoredNameBytes = 0xFFFF;

// External attributes of a new entry: the DOS attributes with the Unix mode in the upper 16
// bits. Without a mode (upper half empty) a file gets 0644 and a folder 0755, less the write
// bits when the read-only attribute is set; set-user-id, set-group-id and sticky are dropped.
uint32_t EntryAttributes(uint32_t Attr, bool IsFolder);
// The stored bytes of a name: an ASCII name as it is, any other as UTF-8 with flag bit 11.
std::string StoredNameBytes(const std::string& Name, uint16_t& Flags);
// Raises EZVException (code 61) for a stored name that extraction would refuse or that does
// not fit the name fields: empty, absolute, with a drive, a ".." part or a NUL, or longer than
// 65,535 bytes.
void CheckStoredName(const std::string& Name, const plat::TComponent* Source);
// The bytes an existing entry takes at At in Source: local header, name, extra field, data and
// data descriptor. Raises EZVException (code 8) when no local header stands there, the data
// runs past the end, or the descriptor does not agree with the directory.
int64_t StoredEntrySpan(
    plat::TStream& Source, int64_t At, const TDirItem& Item, const plat::TComponent* ErrorSource);
// The local header, name and extra field of a renamed entry whose old header stands at At in
// Source: the new name, without the old name's extra fields. HeaderLength: the old one's length.
std::string RenamedLocalHeader(plat::TStream& Source, int64_t At, TDirItem& Item, int64_t& HeaderLength);
// Whether the entry's data is written anew (not only its name, attributes or comment changed).
bool WritesData(const TDirItem& Item);
// Points the entry at its local header at Offset, in the Zip64 field when it does not fit.
void SetLocalHeaderOffset(TDirItem& Item, int64_t Offset);

class TZVEntryWriter {
public:
    explicit TZVEntryWriter(TZVEngineContext& Context);
    ~TZVEntryWriter();
    TZVEntryWriter(const TZVEntryWriter&) = delete;
    TZVEntryWriter& operator=(const TZVEntryWriter&) = delete;

    // Writes Item at Output's position (its end) and completes Item's header fields. False when
    // the operation was cancelled. Failures raise EZVException (codes 33, 34, 41, 43, 61, 65),
    // the stream's or zlib's exceptions; the source is released whatever happens.
    bool StoreEntry(TDirItem& Item, plat::TStream& Output);
    // Compresses Size bytes of Source from Item's Position into Dest and completes Item's CRC,
    // sizes and method. False only when cancelled.
    bool CompressEntry(plat::TStream& Source, plat::TStream& Dest, int64_t Size, TDirItem& Item);
    // Frees the opened source file, or puts a source stream back where it was.
    void ReleaseEntrySource(TDirItem& Item);

    // Bytes of source data compressed since the writer was made (overall progress).
    int64_t ProcessedBytes() const { return FProcessedBytes; }

private:
    plat::TStream* OpenSource(TDirItem& Item, int64_t& Size);
    // Copies Size bytes of Source into the top of the entry's stream stack, with progress;
    // Crc: the CRC-32 of the bytes copied. False when cancelled or either side fell short.
    bool CopyEntryData(plat::TStream& Source, plat::TStream& Dest, int64_t Size, const TDirItem& Item,
        int64_t& Processed, uint32_t& Crc);
    // The CRC-32 of Size bytes of Source, read ahead; Source is put back.
    static bool PlainCrc(plat::TStream& Source, int64_t Size, uint32_t& Crc);
    void PrepareEncryption(TDirItem& Item, std::string& LocalExtra);
    void AppendUnicodeField(TDirItem& Item, std::string& LocalExtra) const;

    TZVEngineContext& FContext;
    std::unique_ptr<plat::TStream> FSourceFile;
    int64_t FSourceKeptPosition = 0;
    int64_t FProcessedBytes = 0;
    // The running entry's encryption: the AES transform or the traditional cipher (or neither).
    std::unique_ptr<TAESCryptoTransform> FAes;
    bool FPkEncrypt = false;
};
