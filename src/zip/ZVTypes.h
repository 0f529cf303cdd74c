#pragma once
// The archive engine's shared enumerations and the zip records as the engine keeps them in
// memory. Every record has a fixed little-endian layout on disk (Load/Save below).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class TStream;
}

enum class TZVStorePathMode : uint8_t { spNoPath, spRelativePath, spFullPath, spFullPathWithDrive };
enum class TZVFileShareMode : uint8_t {
    smShareCompat,
    smShareExclusive,
    smShareDenyWrite,
    smShareDenyRead,
    smShareDenyNone
};
enum class TZVOverwriteMode : uint8_t { omPrompt, omAlways, omNever, omIfNewer, omIfOlder };
enum class TZVVolumeSize : uint8_t {
    vsAutoDetect,
    vsCustom,
    vs1_44MB,
    vs100MB,
    vs200MB,
    vs250MB,
    vs600MB,
    vs650MB,
    vs700MB,
    vs4700MB
};
enum class TZVVolumeNumberKind : uint8_t { vnkFirst, vnkLast, vnkCustom, vnkUnknown };
enum class TZVCryptoAlgorithm : uint8_t { caPkzipClassic, caAES_128, caAES_192, caAES_256 };
enum class TZVProcessOperation : uint8_t {
    poAdd,
    poMove,
    poDelete,
    poUpdate,
    poExtract,
    poTest,
    poRename,
    poChangeAttr,
    poChangeComment,
    poMakeSFX,
    poMerge
};
enum class TZVProgressPhase : uint8_t { ppStart, ppProcess, ppEnd };
enum class TZVAction : uint8_t { fxaRetry, fxaIgnore, fxaAbort };
enum class TZip64Mode : uint8_t { zmDisabled, zmAuto, zmAlways };
enum class TZVSpanningMode : uint8_t { smNone, smSpanning, smSplitting };
enum class TZVCompressionLevel : uint8_t { clNone, clFastest, clNormal, clMax };
enum class TZVCompressionAlgorithm : uint8_t { caZLIB, caBZIP, caPPM };

// Signatures, markers and flag bits of the format.
constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr uint32_t kEndRecordSignature = 0x06054b50;
constexpr uint32_t kZip64EndRecordSignature = 0x06064b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint32_t kDataDescriptorSignature = 0x08074b50;
constexpr uint16_t kMarker16 = 0xFFFF;
constexpr uint32_t kMarker32 = 0xFFFFFFFF;
// Values from these on do not fit the 16- or 32-bit fields: the field holds the marker and the
// Zip64 records or extra field hold the value.
constexpr int64_t kLimit16 = 0xFFFF;
constexpr int64_t kLimit32 = 0xFFFFFFFF;
// Compression methods.
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflate = 8;
constexpr uint16_t kMethodDeflate64 = 9;
constexpr uint16_t kMethodUnset = 0xFFFF; // chosen when the first entry is written
// Fixed sizes of the format's smaller parts (the records carry their own kSize).
constexpr int kDataDescriptorSize = 16; // signature, CRC-32, two 32-bit sizes
constexpr int kPkEncryptionHeaderSize = 12;
constexpr int kExtraBlockHeaderSize = 4; // header id and data size
constexpr uint64_t kZip64EndRecordBodySize = 44; // the record without signature and size field
constexpr uint16_t kZip64Version = 45; // version made by and needed for Zip64 records
constexpr uint16_t kFlagEncrypted = 0x0001;
constexpr uint16_t kFlagDataDescriptor = 0x0008;
constexpr uint16_t kFlagUtf8 = 0x0800;
constexpr uint16_t kExtraZip64 = 0x0001;
constexpr uint16_t kExtraAes = 0x9901;
constexpr uint16_t kExtraUnicodeName = 0x554E;
constexpr uint16_t kExtraUnicodePath = 0x7075;
constexpr uint16_t kExtraNtfsTimes = 0x000A; // 64-bit times, 100 ns since 1601 (UTC)
constexpr uint16_t kExtraUnixTimes = 0x5455; // "UT": 32-bit Unix times (UTC)
// Hosts in the high byte of "version made by" whose names are in an OEM code page.
constexpr uint8_t kHostDos = 0;
constexpr uint8_t kHostNtfs = 11;
constexpr uint8_t kHostVfat = 14;
// Entries whose version needed reaches this value are not treated as PKWARE or AES encrypted.
constexpr uint16_t kStrongEncryptionVersion = 0x4114;
constexpr uint32_t kFolderAttr = 0x10;
// A search attribute that lets every entry pass: read-only, hidden, system, volume, folder,
// archive, normal, and the compressed and not-indexed bits.
constexpr int kAllAttributes = 0x28BF;

// Little-endian field access on raw record bytes.
inline uint16_t GetLE16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline uint32_t GetLE32(const uint8_t* p)
{
    return GetLE16(p) | static_cast<uint32_t>(GetLE16(p + 2)) << 16;
}
inline uint64_t GetLE64(const uint8_t* p)
{
    return GetLE32(p) | static_cast<uint64_t>(GetLE32(p + 4)) << 32;
}
inline void PutLE16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutLE32(uint8_t* p, uint32_t v)
{
    PutLE16(p, static_cast<uint16_t>(v));
    PutLE16(p + 2, static_cast<uint16_t>(v >> 16));
}
inline void PutLE64(uint8_t* p, uint64_t v)
{
    PutLE32(p, static_cast<uint32_t>(v));
    PutLE32(p + 4, static_cast<uint32_t>(v >> 32));
}

struct TZVLocalHeader {
    static constexpr int kSize = 30;
    uint32_t signature = 0;
    uint16_t versionNeeded = 0;
    uint16_t genPurposeFlag = 0;
    uint16_t compMethod = 0;
    uint16_t lastModTime = 0;
    uint16_t lastModDate = 0;
    uint32_t crc32 = 0;
    uint32_t compSize = 0;
    uint32_t unCompSize = 0;
    uint16_t nameLength = 0;
    uint16_t extraLength = 0;

    void Load(const uint8_t* p);
    void Save(uint8_t* p) const;
};

struct TZVZipCentralDir {
    static constexpr int kSize = 46;
    uint32_t signature = 0;
    uint16_t versionMadeBy = 0;
    uint16_t extractVersion = 0;
    uint16_t genPurposeFlag = 0;
    uint16_t compMethod = 0;
    uint16_t lastModTime = 0;
    uint16_t lastModDate = 0;
    uint32_t crc32 = 0;
    uint32_t compSize = 0;
    uint32_t unCompSize = 0;
    uint16_t nameLength = 0;
    uint16_t extraLength = 0;
    uint16_t commentLength = 0;
    uint16_t diskNumberStart = 0;
    uint16_t internalAttr = 0;
    uint32_t externalAttr = 0;
    uint32_t relOffsetLH = 0;

    void Load(const uint8_t* p);
    void Save(uint8_t* p) const;
};

// Whether a local header's CRC and sizes agree with the central record's, where the header holds
// them: a streamed entry's are in its descriptor, values behind a Zip64 marker in its extra field.
bool LocalSizesAgree(const TZVLocalHeader& Local, const TZVZipCentralDir& Central);

struct TZVZipCentralDirEnd {
    static constexpr int kSize = 22;
    uint32_t signature = 0;
    uint16_t diskNumber = 0;
    uint16_t startDiskNumber = 0;
    uint16_t entriesOnDisk = 0;
    uint16_t entriesCentralDir = 0;
    uint32_t centralDirSize = 0;
    uint32_t offsetStartDir = 0;
    uint16_t commentLength = 0;

    void Load(const uint8_t* p);
    void Save(uint8_t* p) const;
};

struct TZVZip64CentralDirEnd {
    static constexpr int kSize = 56;
    uint32_t signature = 0;
    uint64_t centralDirEndSize = 0;
    uint16_t versionMadeBy = 0;
    uint16_t versionNeededToExtract = 0;
    uint32_t diskNumber = 0;
    uint32_t startDiskNumber = 0;
    uint64_t entriesOnDisk = 0;
    uint64_t entriesCentralDir = 0;
    uint64_t centralDirSize = 0;
    uint64_t offsetStartDir = 0;

    void Load(const uint8_t* p);
    void Save(uint8_t* p) const;
};

struct TZVZip64CentralDirEndLocator {
    static constexpr int kSize = 20;
    uint32_t signature = 0;
    uint32_t startDiskNumber = 0;
    uint64_t offsetStartDirEnd = 0;
    uint32_t totalNumberOfDisks = 0;

    void Load(const uint8_t* p);
    void Save(uint8_t* p) const;
};

struct TZVZip64ExtendedInfo {
    uint64_t uncompSize = 0;
    uint64_t compSize = 0;
    uint64_t relOffsetLH = 0;
    uint32_t diskNumberStart = 0;
};

struct TZVExtraFieldDataBlock {
    uint16_t headerID = 0;
    uint16_t dataSize = 0;
    // dataSize bytes, owned by the entry holding the block; the few bytes most fields hold stay
    // inline (no allocation for each of a large directory's fields).
    std::basic_string<uint8_t> pData;
};

// What only a new, renamed or merged entry carries: where its data comes from, with which
// password it is to be encrypted, and the name it had.
struct TZVEntrySource {
    std::string OldName;
    std::string Password;
    plat::TStream* Stream = nullptr; // freed by the directory array when bDestroyStream
    int64_t Position = 0;
    std::string SrcFileName; // empty for stream sources
};

// Holds an entry's source when it has one, and copies it with the entry.
class TZVEntrySourceBox {
public:
    TZVEntrySourceBox() = default;
    TZVEntrySourceBox(const TZVEntrySourceBox& o)
        : FSource(o.FSource ? std::make_unique<TZVEntrySource>(*o.FSource) : nullptr)
    {
    }
    TZVEntrySourceBox(TZVEntrySourceBox&&) noexcept = default;
    TZVEntrySourceBox& operator=(const TZVEntrySourceBox& o)
    {
        if (this != &o)
            FSource = o.FSource ? std::make_unique<TZVEntrySource>(*o.FSource) : nullptr;
        return *this;
    }
    TZVEntrySourceBox& operator=(TZVEntrySourceBox&&) noexcept = default;

    const TZVEntrySource& Get() const
    {
        static const TZVEntrySource none;
        return FSource ? *FSource : none;
    }
    TZVEntrySource& Make()
    {
        if (!FSource)
            FSource = std::make_unique<TZVEntrySource>();
        return *FSource;
    }

private:
    std::unique_ptr<TZVEntrySource> FSource;
};

// One directory entry in memory. What the passes over a large directory read comes first: the
// record and the flags fill the first cache line, the Zip64 values and the name the second;
// what only new and edited entries use is held apart.
struct TDirItem {
    TZVZipCentralDir CentralDir;
    TZVCryptoAlgorithm ZVEncryptionAlgorithm = TZVCryptoAlgorithm::caPkzipClassic;
    bool bHugeFile = false;
    bool Modified = false;
    bool Tagged = false;
    // The directory cannot tell the entry's place, sizes or CRC (a missing Zip64 value, a
    // streamed entry without its descriptor): it never passes as verified.
    bool Damaged = false;
    // The name's bytes as the archive holds them are Name's own (a plain name, kept once):
    // StoredName stays empty.
    bool StoredAsName = false;
    TZVProcessOperation Operation = TZVProcessOperation::poAdd;
    uint16_t CompressionMethod = 0;
    uint8_t CompressionMode = 0;
    bool UseOldRijndael = false;
    bool bDestroyStream = false;
    TZVZip64ExtendedInfo Zip64ExtInfo;
    std::string Name; // UTF-8, "/" separators as stored
    std::string StoredName; // see StoredBytes
    std::string Comment; // raw bytes
    std::vector<TZVExtraFieldDataBlock> ExtraFields;
    TZVEntrySourceBox SourceBox; // loaded entries have none

    // The entry's source as it stands (an empty one when it has none), and the source to fill.
    const TZVEntrySource& Source() const { return SourceBox.Get(); }
    TZVEntrySource& MakeSource() { return SourceBox.Make(); }

    // The name's bytes as the archive holds them; "" for new entries.
    const std::string& StoredBytes() const { return StoredAsName ? Name : StoredName; }
    bool IsFolder() const { return (CentralDir.externalAttr & kFolderAttr) != 0; }
    // What extraction makes a folder of: a name ending in "/", or the folder attribute on an
    // entry without data (one with data is a file whatever its attribute says).
    bool IsFolderEntry() const
    {
        return (!Name.empty() && Name.back() == '/') || (IsFolder() && CompressedSize() == 0);
    }
    bool IsEncrypted() const { return (CentralDir.genPurposeFlag & kFlagEncrypted) != 0; }
    // The real values behind the Zip64 markers.
    uint64_t CompressedSize() const
    {
        return CentralDir.compSize == kMarker32 ? Zip64ExtInfo.compSize : CentralDir.compSize;
    }
    uint64_t UncompressedSize() const
    {
        return CentralDir.unCompSize == kMarker32 ? Zip64ExtInfo.uncompSize : CentralDir.unCompSize;
    }
    uint64_t LocalHeaderOffset() const
    {
        return CentralDir.relOffsetLH == kMarker32 ? Zip64ExtInfo.relOffsetLH : CentralDir.relOffsetLH;
    }
};

// An entry a repair left out, or kept without being able to check its data.
struct TZVRepairNote {
    std::string Name;
    int NativeError = 0;
    std::string Message;
    bool Kept = false; // kept unverified (encrypted without a password, or in a method not decoded)
    // For bytes of the damaged archive that no entry could be recovered from (Name is then the
    // archive's): where they start and end. -1 for a note on an entry.
    int64_t LostFrom = -1;
    int64_t LostTo = -1;
};
