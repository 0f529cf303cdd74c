#include "zip/ZVEntryWriter.h"

#include "platform/classes/RandomBytes.h"
#include "platform/classes/Utf8.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/FileStream.h"
#include "zip/ZVAesCrypt.h"
#include "zip/ZVAesEncryptStream.h"
#include "zip/ZVDeflate.h"
#include "zip/ZVDeflateStream.h"
#include "zip/ZVEngineContext.h"
#include "zip/ZVException.h"
#include "zip/ZVPathResolver.h"
#include "zip/ZVPkEncryptStream.h"
#include "zip/ZVText.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr uint32_t kTypeMask = 0170000;
constexpr uint32_t kRegularFile = 0100000;
constexpr uint32_t kFolderType = 0040000;
constexpr uint32_t kWriteBits = 0222;
constexpr int kZip64LocalFieldSize = kExtraBlockHeaderSize + 16;
// The most an encrypted entry adds to its data: the AES-256 start block and the code.
constexpr uint64_t kMaxEncryptionOverhead = 18 + kAesAuthCodeSize;
constexpr int64_t kAesPlainCrcFrom = 20; // AE-2 entries this long carry their CRC

// The bottom of an entry's stream stack: a write the disk was too full for is tried again
// while the disk-full policy says so.
class TDiskFullRetryStream : public plat::TWriteFilterStream {
public:
    TDiskFullRetryStream(plat::TStream& dest, TZVEngineContext& Context)
        : TWriteFilterStream(dest)
        , FDest(dest)
        , FContext(Context)
    {
    }

protected:
    bool Put(const void* buffer, int64_t count) override
    {
        const auto* data = static_cast<const uint8_t*>(buffer);
        while (count > 0) {
            const int64_t n = FDest.Write(data, count);
            if (n > 0) {
                data += n;
                count -= n;
            } else if (!FContext.RetryAfterDiskFull(-1)) {
                return false;
            }
        }
        return true;
    }

private:
    plat::TStream& FDest;
    TZVEngineContext& FContext;
};

bool IsAscii(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The local header of the entry written at Offset again, now with the CRC-32 and the sizes: in
// the header, or in the Zip64 field reserved after its name.
void RewriteLocalHeader(plat::TStream& Output, TZVLocalHeader& Header, const TDirItem& Item, int64_t Offset,
    bool Reserved, int64_t Size)
{
    const TZVZipCentralDir& cd = Item.CentralDir;
    const int64_t end = Output.Position();
    Header.crc32 = cd.crc32;
    Header.compMethod = cd.compMethod;
    if (!Reserved) {
        Header.compSize = cd.compSize;
        Header.unCompSize = cd.unCompSize;
    }
    uint8_t raw[TZVLocalHeader::kSize];
    Header.Save(raw);
    Output.SetPosition(Offset);
    Output.WriteBuffer(raw, sizeof raw);
    if (Reserved) {
        uint8_t z[kZip64LocalFieldSize];
        PutLE16(z, kExtraZip64);
        PutLE16(z + 2, 16);
        PutLE64(z + 4, static_cast<uint64_t>(Size));
        PutLE64(z + 12, Item.CompressedSize());
        Output.SetPosition(Offset + TZVLocalHeader::kSize + static_cast<int64_t>(Header.nameLength));
        Output.WriteBuffer(z, sizeof z);
    }
    Output.SetPosition(end);
}

} // namespace

uint16_t ShareModeFlags(TZVFileShareMode ShareMode)
{
    switch (ShareMode) {
    case TZVFileShareMode::smShareExclusive:
        return plat::fmShareExclusive;
    case TZVFileShareMode::smShareDenyWrite:
        return plat::fmShareDenyWrite;
    case TZVFileShareMode::smShareDenyRead:
        return plat::fmShareDenyRead;
    case TZVFileShareMode::smShareDenyNone:
        return plat::fmShareDenyNone;
    default:
        return plat::fmShareCompat;
    }
}

uint32_t EntryAttributes(uint32_t Attr, bool IsFolder)
{
    uint32_t mode = Attr >> 16;
    if (mode == 0) {
        mode = IsFolder ? (kFolderType | 0755) : (kRegularFile | 0644);
        if (Attr & plat::faReadOnly)
            mode &= ~kWriteBits;
    }
    // Only the file type and the permission bits travel.
    mode &= kTypeMask | 0777;
    if ((mode & kTypeMask) == 0)
        mode |= IsFolder ? kFolderType : kRegularFile;
    return (Attr & 0xFFFF) | mode << 16;
}

std::string StoredNameBytes(const std::string& Name, uint16_t& Flags)
{
    // A name that is not UTF-8 (from old media) keeps its bytes without the flag, as Unix
    // archivers store it: with the flag, readers would refuse or rename it.
    if (!IsAscii(Name) && plat::IsValidUtf8(Name))
        Flags |= kFlagUtf8;
    return Name;
}

void CheckStoredName(const std::string& Name, const plat::TComponent* Source)
{
    if (static_cast<int64_t>(Name.size()) > kMaxStoredNameBytes)
        throw EZVException(zneNameTooLong, { Name }, Source);
    // The rule is extraction's (a colon is an ordinary character; a drive's root points
    // outside); a "\\" would be read back as a separator, so it is refused too.
    std::string relative;
    const bool bad
        = Name.empty() || Name.find('\\') != std::string::npos || !ResolveEntryPath(Name, relative);
    // Extraction would refuse such a name: it is not stored in the first place.
    if (bad)
        throw EZVException(zneCannotCreateFile, { Name }, Source);
}

TZVEntryWriter::TZVEntryWriter(TZVEngineContext& Context)
    : FContext(Context)
{
}

TZVEntryWriter::~TZVEntryWriter() = default;

plat::TStream* TZVEntryWriter::OpenSource(TDirItem& Item, int64_t& Size)
{
    Size = 0;
    if (Item.Source().Stream) {
        FSourceKeptPosition = Item.Source().Stream->Position();
        Item.Source().Stream->SetPosition(Item.Source().Position);
        Size = static_cast<int64_t>(Item.UncompressedSize());
        return Item.Source().Stream;
    }
    if (Item.IsFolder())
        return nullptr;
    if (Item.Source().SrcFileName.size() >= PATH_MAX)
        throw EZVException(zneNameTooLong, { Item.Source().SrcFileName }, FContext.ErrorSource());
    FSourceFile.reset(plat::TFileStream::TryOpen(
        Item.Source().SrcFileName, plat::fmOpenRead | ShareModeFlags(FContext.Policy().ShareMode)));
    if (!FSourceFile)
        throw EZVException(zneCannotOpenSource, { Item.Source().SrcFileName }, FContext.ErrorSource());
    Size = FSourceFile->Size();
    return FSourceFile.get();
}

void TZVEntryWriter::ReleaseEntrySource(TDirItem& Item)
{
    if (Item.Source().Stream)
        Item.Source().Stream->SetPosition(FSourceKeptPosition);
    FSourceFile.reset();
}

void TZVEntryWriter::AppendUnicodeField(TDirItem& Item, std::string& LocalExtra) const
{
    // A name that is not UTF-8 has no UTF-16 form: its bytes alone name it.
    if (!plat::IsValidUtf8(Item.Name))
        return;
    const std::u16string units = Utf8ToUtf16(Item.Name);
    const size_t dataSize = 8 + 2 * units.size();
    // A name too long for the field is still stored whole in the name itself.
    if (dataSize > kLimit16 - kZip64LocalFieldSize)
        return;
    TZVExtraFieldDataBlock block;
    block.headerID = kExtraUnicodeName;
    block.dataSize = static_cast<uint16_t>(dataSize);
    block.pData.resize(dataSize);
    std::memcpy(block.pData.data(), "NUCX", 4);
    PutLE32(block.pData.data() + 4, static_cast<uint32_t>(units.size()));
    for (size_t i = 0; i < units.size(); ++i)
        PutLE16(block.pData.data() + 8 + 2 * i, static_cast<uint16_t>(units[i]));
    uint8_t head[kExtraBlockHeaderSize];
    PutLE16(head, block.headerID);
    PutLE16(head + 2, block.dataSize);
    LocalExtra.append(reinterpret_cast<const char*>(head), sizeof head);
    LocalExtra.append(reinterpret_cast<const char*>(block.pData.data()), dataSize);
    Item.ExtraFields.push_back(std::move(block));
}

bool TZVEntryWriter::StoreEntry(TDirItem& Item, plat::TStream& Output)
{
    const std::string progressName
        = Item.Source().SrcFileName.empty() ? Item.Name : Item.Source().SrcFileName;
    FContext.EntryPhase(progressName, Item.Operation, TZVProgressPhase::ppStart);
    if (FContext.Cancelled())
        return false;
    struct TRelease {
        TZVEntryWriter& w;
        TDirItem& item;
        ~TRelease() { w.ReleaseEntrySource(item); }
    } release { *this, Item };

    TZVZipCentralDir& cd = Item.CentralDir;
    const TZip64Mode zip64 = FContext.Policy().Zip64;
    const bool always = zip64 == TZip64Mode::zmAlways;
    const std::string nameBytes = StoredNameBytes(Item.Name, cd.genPurposeFlag);
    if (static_cast<int64_t>(nameBytes.size()) > kMaxStoredNameBytes)
        throw EZVException(zneNameTooLong, { Item.Name }, FContext.ErrorSource());
    int64_t Size = 0;
    plat::TStream* source = OpenSource(Item, Size);
    Item.bHugeFile = false;
    Item.Zip64ExtInfo = TZVZip64ExtendedInfo();
    // A retried entry starts again without the fields of its earlier attempt.
    std::erase_if(Item.ExtraFields, [](const TZVExtraFieldDataBlock& b) {
        return b.headerID == kExtraUnicodeName || b.headerID == kExtraZip64 || b.headerID == kExtraAes;
    });
    const int64_t offset = Output.Position();
    const bool hugeOffset = offset >= kLimit32 || always;
    const uint64_t chunk = BufferSizeForMode(Item.CompressionMode);
    // The local Zip64 field is reserved whenever the sizes may need it.
    const bool localZip64 = source
        && (always || Size >= kLimit32
            || DeflateChunkBound(static_cast<uint64_t>(Size), chunk) + kMaxEncryptionOverhead >= kLimit32);
    const bool needsZip64 = hugeOffset || (source && (always || Size >= kLimit32));
    if (zip64 == TZip64Mode::zmDisabled && needsZip64)
        throw EZVException(zneZip64NeededBefore, { progressName }, FContext.ErrorSource());
    const bool reserve = localZip64 && zip64 != TZip64Mode::zmDisabled;
    if (hugeOffset) {
        Item.bHugeFile = true;
        cd.relOffsetLH = kMarker32;
        Item.Zip64ExtInfo.relOffsetLH = static_cast<uint64_t>(offset);
    } else {
        cd.relOffsetLH = static_cast<uint32_t>(offset);
    }
    cd.versionMadeBy = kVersionMadeByUnix;
    cd.extractVersion = reserve || hugeOffset ? kZip64Version : kVersionNeededDefault;
    if (!source || Size == 0) {
        cd.compMethod = kMethodStored;
        Item.CompressionMethod = kMethodStored;
    }

    std::string extra(reserve ? kZip64LocalFieldSize : 0, '\0');
    FAes.reset();
    FPkEncrypt = false;
    if (source && !Item.Source().Password.empty())
        PrepareEncryption(Item, extra);
    else
        cd.genPurposeFlag &= static_cast<uint16_t>(~kFlagEncrypted);

    TZVLocalHeader lh;
    lh.signature = kLocalHeaderSignature;
    lh.versionNeeded = cd.extractVersion;
    lh.genPurposeFlag = cd.genPurposeFlag;
    lh.compMethod = cd.compMethod;
    lh.lastModTime = cd.lastModTime;
    lh.lastModDate = cd.lastModDate;
    lh.compSize = lh.unCompSize = reserve ? kMarker32 : 0;
    lh.nameLength = static_cast<uint16_t>(nameBytes.size());
    if (FContext.Policy().UnicodeNameField)
        AppendUnicodeField(Item, extra);
    lh.extraLength = static_cast<uint16_t>(extra.size());
    uint8_t raw[TZVLocalHeader::kSize];
    lh.Save(raw);
    Output.WriteBuffer(raw, sizeof raw);
    Output.WriteBuffer(nameBytes.data(), static_cast<int64_t>(nameBytes.size()));
    Output.WriteBuffer(extra.data(), static_cast<int64_t>(extra.size()));

    if (source) {
        if (!CompressEntry(*source, Output, Size, Item))
            return false;
        RewriteLocalHeader(Output, lh, Item, offset, reserve, Size);
    } else {
        cd.crc32 = 0;
        cd.compSize = cd.unCompSize = 0;
    }
    FContext.EntryPhase(progressName, Item.Operation, TZVProgressPhase::ppEnd);
    return true;
}

void TZVEntryWriter::PrepareEncryption(TDirItem& Item, std::string& LocalExtra)
{
    TZVZipCentralDir& cd = Item.CentralDir;
    cd.genPurposeFlag |= kFlagEncrypted;
    Item.ZVEncryptionAlgorithm = FContext.Policy().Encryption;
    if (!IsAesAlgorithm(Item.ZVEncryptionAlgorithm)) {
        FPkEncrypt = true;
        return;
    }
    // AE-2: method 99 in the headers, the real one in the 0x9901 field (also for an empty
    // entry, which peers would otherwise take for traditional encryption).
    FAes = TAESCryptoTransform::CreateAESEncryption(
        AesKeyBits(Item.ZVEncryptionAlgorithm), 2, Item.CompressionMethod);
    FAes->Initialize(TCryptoTransformMode::Encryption, Item);
    FAes->GenerateKey(Item.Source().Password);
    cd.compMethod = kMethodAes;
    cd.extractVersion = std::max(cd.extractVersion, kAesVersionNeeded);
    TZVExtraFieldDataBlock block = FAes->GetExtraFieldData();
    uint8_t head[kExtraBlockHeaderSize];
    PutLE16(head, block.headerID);
    PutLE16(head + 2, block.dataSize);
    LocalExtra.append(reinterpret_cast<const char*>(head), sizeof head);
    LocalExtra.append(reinterpret_cast<const char*>(block.pData.data()), block.pData.size());
    Item.ExtraFields.push_back(std::move(block));
}

bool TZVEntryWriter::PlainCrc(plat::TStream& Source, int64_t Size, uint32_t& Crc)
{
    // The traditional header's check byte needs the CRC-32 before the data: a first pass.
    const int64_t start = Source.Position();
    std::vector<uint8_t> buffer(static_cast<size_t>(std::clamp<int64_t>(Size, 1, 0x100000)));
    Crc = 0xFFFFFFFF;
    for (int64_t done = 0; done < Size;) {
        const int64_t n = std::min<int64_t>(static_cast<int64_t>(buffer.size()), Size - done);
        if (Source.Read(buffer.data(), n) != n)
            return false;
        Crc = UpdateCrc32(Crc, buffer.data(), static_cast<size_t>(n));
        done += n;
    }
    Source.SetPosition(start);
    Crc = ~Crc;
    return true;
}

bool TZVEntryWriter::CompressEntry(plat::TStream& Source, plat::TStream& Dest, int64_t Size, TDirItem& Item)
{
    TZVZipCentralDir cd = Item.CentralDir;
    int64_t Processed = 0, Compressed = 0;
    uint32_t Crc = 0, PlainCrcValue = 0;
    bool done = !FPkEncrypt || PlainCrc(Source, Size, PlainCrcValue);
    if (done) {
        // Output goes through the disk-full policy, encryption and deflate, in that order up.
        TDiskFullRetryStream sink(Dest, FContext);
        std::optional<TZVAesEncryptStream> aes;
        std::optional<TZVPkEncryptStream> pk;
        std::optional<TZVDeflateStream> deflate;
        plat::TWriteFilterStream* top = &sink;
        if (FAes)
            top = &aes.emplace(*top, *FAes);
        else if (FPkEncrypt)
            top = &pk.emplace(*top, Item.Source().Password, PlainCrcValue);
        if (Item.CompressionMethod != kMethodStored && Item.CompressionMode != 0)
            top = &deflate.emplace(*top, Item.CompressionMode, Size);
        done = CopyEntryData(Source, *top, Size, Item, Processed, Crc) && top->Close();
        Compressed = sink.Position();
    }
    FProcessedBytes += Processed;
    if (!done || Processed != Size) {
        Item.CentralDir = cd;
        if (FContext.Cancelled())
            return false;
        throw EZVException(zneCompressedSize, { Size, Processed }, FContext.ErrorSource());
    }
    // The check byte came from the first pass: a source that changed since does not pass.
    if (FPkEncrypt && PlainCrcValue != Crc) {
        Item.CentralDir = cd;
        throw EZVException(zneEntryDamaged, FContext.ErrorSource());
    }
    const bool always = FContext.Policy().Zip64 == TZip64Mode::zmAlways;
    cd = Item.CentralDir;
    if (Compressed >= kLimit32 || always) {
        Item.bHugeFile = true;
        cd.compSize = kMarker32;
        Item.Zip64ExtInfo.compSize = static_cast<uint64_t>(Compressed);
    } else {
        cd.compSize = static_cast<uint32_t>(Compressed);
    }
    if (Size >= kLimit32 || always) {
        Item.bHugeFile = true;
        cd.unCompSize = kMarker32;
        Item.Zip64ExtInfo.uncompSize = static_cast<uint64_t>(Size);
    } else {
        cd.unCompSize = static_cast<uint32_t>(Size);
    }
    cd.crc32 = Crc;
    if (Size == 0) {
        cd.compMethod = kMethodStored;
        Item.CompressionMethod = kMethodStored;
    }
    if (FAes) {
        // AE-2 hides the CRC only where it would give a short plain text away; readers check
        // the real one on longer entries.
        if (Size < kAesPlainCrcFrom)
            cd.crc32 = 0;
        cd.compMethod = kMethodAes;
    }
    FAes.reset();
    FPkEncrypt = false;
    Item.CentralDir = cd;
    if (Item.bHugeFile && FContext.Policy().Zip64 == TZip64Mode::zmDisabled)
        throw EZVException(zneZip64NeededAfter, { Item.Source().SrcFileName }, FContext.ErrorSource());
    return true;
}

bool TZVEntryWriter::CopyEntryData(plat::TStream& Source, plat::TStream& Dest, int64_t Size,
    const TDirItem& Item, int64_t& Processed, uint32_t& Crc)
{
    // Deflate flushes each chunk: the mode's chunk size keeps its output as it always was.
    const int64_t chunk = BufferSizeForMode(Item.CompressionMode);
    std::vector<uint8_t> in(static_cast<size_t>(std::min<int64_t>(std::max<int64_t>(Size, 1), chunk)));
    const std::string name = Item.Source().SrcFileName.empty() ? Item.Name : Item.Source().SrcFileName;
    uint32_t crc = 0xFFFFFFFF;
    while (Processed < Size) {
        if (Processed > 0)
            FContext.EntryProgress(name, Item.Operation, static_cast<double>(Processed) / Size);
        if (FContext.Cancelled())
            return false;
        const int64_t n = std::min<int64_t>(chunk, Size - Processed);
        if (Source.Read(in.data(), n) != n)
            return false;
        crc = UpdateCrc32(crc, in.data(), static_cast<size_t>(n));
        if (Dest.Write(in.data(), n) != n)
            return false;
        Processed += n;
    }
    Crc = ~crc;
    return true;
}
