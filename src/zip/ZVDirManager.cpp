#include "zip/ZVDirManager.h"

#include "platform/fs/CodePage.h"
#include "platform/fs/FileStream.h"
#include "zip/ZVDeflate.h"
#include "zip/ZVEngineContext.h"
#include "zip/ZVEntryWriter.h"
#include "zip/ZVException.h"
#include "zip/ZVReadBuffer.h"
#include "zip/ZVSignatureScanner.h"
#include "zip/ZVUnicodeExtendedInfo.h"
#include "zip/ZVUtils.h"
#include "zip/ZVVolumeNumberInfo.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Restores a stream's position when it goes out of scope.
class TPositionKeeper {
public:
    explicit TPositionKeeper(plat::TStream* s)
        : FStream(s)
        , FPos(s->Position())
    {
    }
    ~TPositionKeeper() { FStream->SetPosition(FPos); }

private:
    plat::TStream* FStream;
    int64_t FPos;
};

// The end record with the longest comment fits in the last bytes of the stream.
constexpr int64_t kEndRecordSearchWindow = 65600;

std::string ReadBytes(plat::TStream* s, size_t n)
{
    std::string out(n, '\0');
    if (n > 0)
        s->ReadBuffer(out.data(), static_cast<int64_t>(n));
    return out;
}

} // namespace

TZVDirManager::TZVDirManager(
    plat::TStream* Stream, TZVEngineContext& Context, bool bCreate, bool bCustomStream)
    : FCompressedStream(Stream)
    , FCreate(bCreate)
    , FIsCustomStream(bCustomStream)
    , FContext(Context)
{
    InitCentralDir();
    if (bCreate) {
        FContext.VolumeNumbers().SetFirstVolume(true);
        if (!FContext.Policy().SFXStub.empty())
            WriteSFXStub();
    }
}

TZVDirManager::~TZVDirManager() = default;

bool TZVDirManager::Spanning() const
{
    return FContext.Policy().Spanning != TZVSpanningMode::smNone;
}

void TZVDirManager::InitCentralDir()
{
    CDir.SetCount(0);
    CentralDirEnd = TZVZipCentralDirEnd();
    CentralDirEnd.signature = kEndRecordSignature;
}

std::string TZVDirManager::DecodeName(const std::string& bytes, uint16_t flags, uint16_t madeBy) const
{
    // Plain ASCII reads the same through every code page, and nearly every name is plain.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return bytes;
    // The OEM code page belongs to names from DOS and Windows hosts; other hosts (Unix above
    // all) wrote their names' bytes as they are, and so they stay unless they are UTF-8 (also
    // under a UTF-8 flag that some writers set on any name).
    const uint8_t host = static_cast<uint8_t>(madeBy >> 8);
    const bool dosHost = host == kHostDos || host == kHostNtfs || host == kHostVfat;
    if (!dosHost && !plat::IsValidUtf8(bytes))
        return bytes;
    // Archivers on POSIX systems store UTF-8 without setting the UTF-8 flag; such names are
    // taken as UTF-8 before any OEM conversion could garble them.
    bool utf8 = false;
    if (!(flags & kFlagUtf8) && dosHost && FContext.Policy().OEMFileNames) {
        bool high = false;
        for (unsigned char c : bytes)
            high |= c >= 0x80;
        if (high && !plat::IsValidUtf8(bytes))
            return NameFromAnsiOrUtf8(plat::OemToAnsi(bytes), utf8);
    }
    return NameFromAnsiOrUtf8(bytes, utf8);
}

std::string TZVDirManager::EncodeName(const TDirItem& item, uint16_t& flags) const
{
    // An entry keeps the bytes it was read with, so its central name stays its local name.
    const bool renamed = item.Modified && item.Operation == TZVProcessOperation::poRename;
    if (!item.StoredBytes().empty() && !renamed)
        return item.StoredBytes();
    return StoredNameBytes(item.Name, flags);
}

bool TZVDirManager::ValidateEndRecord(int64_t P, TZVZipCentralDirEnd& Record)
{
    const int64_t S = FCompressedStream->Size();
    if (S - P < TZVZipCentralDirEnd::kSize)
        return false;
    uint8_t raw[TZVZipCentralDirEnd::kSize];
    {
        TPositionKeeper keep(FCompressedStream);
        FCompressedStream->SetPosition(P);
        FCompressedStream->ReadBuffer(raw, sizeof raw);
    }
    Record.Load(raw);
    const int64_t E = P + TZVZipCentralDirEnd::kSize;
    if (Record.startDiskNumber > Record.diskNumber || Record.entriesOnDisk > Record.entriesCentralDir)
        return false;
    // A directory that starts on an earlier volume may be larger than this one.
    if (Record.startDiskNumber == Record.diskNumber && Record.centralDirSize != kMarker32
        && static_cast<int64_t>(Record.centralDirSize) >= E)
        return false;
    if (Record.startDiskNumber == Record.diskNumber && Record.offsetStartDir != kMarker32
        && static_cast<int64_t>(Record.offsetStartDir) + static_cast<int64_t>(Record.centralDirSize) >= E)
        return false;
    return Record.commentLength <= S - E;
}

bool TZVDirManager::FindEndRecord(uint32_t Signature, TZVZipCentralDirEnd& Record, int64_t& Position)
{
    Position = -1;
    ArchiveComment.clear();
    Record = TZVZipCentralDirEnd();
    const int64_t S = FCompressedStream->Size();
    const int64_t W = std::min<int64_t>(S, kEndRecordSearchWindow);
    if (W < 4)
        return false;
    std::vector<uint8_t> buf(static_cast<size_t>(W));
    {
        TPositionKeeper keep(FCompressedStream);
        FCompressedStream->SetPosition(S - W);
        FCompressedStream->ReadBuffer(buf.data(), W);
    }
    const uint8_t s0 = Signature & 0xFF, s1 = (Signature >> 8) & 0xFF, s2 = (Signature >> 16) & 0xFF,
                  s3 = Signature >> 24;
    for (int64_t i = W - 1; i >= 3; --i) {
        if (buf[i] != s3 || buf[i - 1] != s2 || buf[i - 2] != s1 || buf[i - 3] != s0)
            continue;
        const int64_t P = S - W + i - 3;
        if (!ValidateEndRecord(P, Record))
            continue;
        Position = P;
        if (Record.commentLength > 0) {
            TPositionKeeper keep(FCompressedStream);
            FCompressedStream->SetPosition(P + TZVZipCentralDirEnd::kSize);
            ArchiveComment = ReadBytes(FCompressedStream, Record.commentLength);
        }
        return true;
    }
    return false;
}

bool TZVDirManager::HasCentralDirEnd()
{
    const bool found = FindEndRecord(kEndRecordSignature, CentralDirEnd, FEndRecordPos);
    return FContext.Policy().OpenCorrupted || found;
}

int64_t TZVDirManager::LastVolumeNumber()
{
    int64_t end = FEndRecordPos;
    if (CentralDirEnd.diskNumber != kMarker16 || end < 0 || !ReadZip64Locator(end))
        return CentralDirEnd.diskNumber;
    return static_cast<int64_t>(Zip64CentralDirEndLocator.totalNumberOfDisks) - 1;
}

bool TZVDirManager::ReadZip64Locator(int64_t& EndPos)
{
    if (EndPos <= TZVZip64CentralDirEndLocator::kSize)
        return false;
    uint8_t raw[TZVZip64CentralDirEndLocator::kSize];
    FCompressedStream->SetPosition(EndPos - TZVZip64CentralDirEndLocator::kSize);
    FCompressedStream->ReadBuffer(raw, sizeof raw);
    Zip64CentralDirEndLocator.Load(raw);
    if (Zip64CentralDirEndLocator.signature != kZip64LocatorSignature)
        return false;
    EndPos -= TZVZip64CentralDirEndLocator::kSize;
    return true;
}

bool TZVDirManager::Zip64EndRecordAt(int64_t At)
{
    if (At < 0 || At > FCompressedStream->Size() - TZVZip64CentralDirEnd::kSize)
        return false;
    uint8_t raw[TZVZip64CentralDirEnd::kSize];
    FCompressedStream->SetPosition(At);
    FCompressedStream->ReadBuffer(raw, sizeof raw);
    Zip64CentralDirEnd.Load(raw);
    return Zip64CentralDirEnd.signature == kZip64EndRecordSignature;
}

bool TZVDirManager::ReadZip64EndRecord(int64_t& EndPos)
{
    // An empty archive's record may start the file.
    if (EndPos < TZVZip64CentralDirEnd::kSize)
        return false;
    // The record lies where the locator says, or, when a stub in front shifted the archive,
    // right before the locator.
    const uint64_t at = Zip64CentralDirEndLocator.offsetStartDirEnd;
    const bool found = (at <= static_cast<uint64_t>(INT64_MAX) && Zip64EndRecordAt(static_cast<int64_t>(at)))
        || Zip64EndRecordAt(EndPos - TZVZip64CentralDirEnd::kSize);
    if (!found)
        return false;
    EndPos -= TZVZip64CentralDirEnd::kSize;
    return true;
}

bool TZVDirManager::ReadZip64Records(const TZVZipCentralDirEnd& R, int64_t& EndPos)
{
    // The locator's signature may be the last bytes of the last central header (a name ending
    // in them): a locator counts only when its volume numbers make sense and it leads to a
    // Zip64 end record. An end record that needs no Zip64 value is read alone otherwise.
    int64_t at = EndPos;
    if (ReadZip64Locator(at)) {
        const TZVZip64CentralDirEndLocator& L = Zip64CentralDirEndLocator;
        const bool sound = L.totalNumberOfDisks >= 1 && L.startDiskNumber < L.totalNumberOfDisks;
        if (sound && ReadZip64EndRecord(at)) {
            EndPos = at;
            return true;
        }
        const bool needsZip64 = R.diskNumber == kMarker16 || R.startDiskNumber == kMarker16
            || R.entriesOnDisk == kMarker16 || R.entriesCentralDir == kMarker16
            || R.centralDirSize == kMarker32 || R.offsetStartDir == kMarker32;
        if (needsZip64)
            throw EZVException(zneNoZip64EndRecord, FContext.ErrorSource());
    }
    Zip64CentralDirEndLocator = TZVZip64CentralDirEndLocator();
    Zip64CentralDirEnd = TZVZip64CentralDirEnd();
    return false;
}

void TZVDirManager::LoadDir()
{
    TZVVolumeNumberInfo volume;
    InitCentralDir();
    StubSize = 0;
    TZVZipCentralDirEnd R;
    int64_t EndPos = -1;
    if (!FindEndRecord(kEndRecordSignature, R, EndPos)) {
        RebuildDirectory();
        return;
    }
    CentralDirEnd = R;
    FZip64 = ReadZip64Records(R, EndPos);
    // Without Zip64 records, a count of 0xFFFF is a number some writers cannot go beyond: the
    // directory itself, walked from its recorded place up to the end record, tells how many
    // entries there are.
    const bool countUnknown = !FZip64 && R.entriesCentralDir == kMarker16;
    const int64_t first = R.startDiskNumber == kMarker16 ? (FZip64 ? Zip64CentralDirEnd.startDiskNumber : 0)
                                                         : R.startDiskNumber;
    const int64_t last = R.diskNumber == kMarker16
        ? (FZip64 ? int64_t(Zip64CentralDirEndLocator.totalNumberOfDisks) - 1 : 0)
        : R.diskNumber;
    volume.SetLastVolumeNumber(static_cast<int32_t>(last));
    volume.SetVolumeNumber(static_cast<int32_t>(first));
    const bool spanning = Spanning();
    if (spanning)
        OpenDirVolume(volume);
    const uint64_t count = FZip64 ? Zip64CentralDirEnd.entriesCentralDir : R.entriesCentralDir;
    int64_t start;
    if (FZip64)
        start = spanning ? static_cast<int64_t>(Zip64CentralDirEnd.offsetStartDir)
                         : EndPos
                - static_cast<int64_t>(std::min<uint64_t>(Zip64CentralDirEnd.centralDirSize, INT64_MAX / 2));
    else
        start = spanning ? static_cast<int64_t>(R.offsetStartDir)
                         : EndPos - static_cast<int64_t>(R.centralDirSize);
    try {
        LoadEntries(start, countUnknown ? kWalkDirectory : count,
            spanning ? FCompressedStream->Size() : EndPos, spanning);
    } catch (const std::exception&) {
        FSpans = {};
        if (countUnknown) {
            RebuildDirectory(0);
            return;
        }
        if (!FContext.Policy().OpenCorrupted)
            throw;
        RebuildDirectory(static_cast<int64_t>(std::min<uint64_t>(count, INT64_MAX)));
        return;
    }
    if (!FContext.Policy().OpenCorrupted && !spanning)
        CheckCompressedSizes();
    const int64_t shift = last == 0 ? FindStubSize(EndPos, start) : 0;
    MoveOffsets(shift);
    if (!spanning)
        RefuseOverlaps(shift);
}

void TZVDirManager::RefuseOverlaps(int64_t Shift)
{
    // Entries whose data reaches into another's header are the building blocks of archive
    // bombs: many entries inflating one stored block. No writer makes them. The spans (local
    // header offset, end of the data) were taken as the entries were loaded; a stub's shift
    // moves them all alike. A folder's data is never read (nor its offset moved past a stub).
    std::vector<TSpan> spans = std::move(FSpans);
    FSpans = {};
    if (!std::is_sorted(spans.begin(), spans.end())) // writers place entries in directory order
        std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i)
        if (spans[i].At < spans[i - 1].End && spans[i].At < LocalSpanEnd(spans[i - 1], Shift))
            throw EZVException(zneArchiveDamaged, FContext.ErrorSource());
}

uint64_t TZVDirManager::LocalSpanEnd(const TSpan& Span, int64_t Shift)
{
    // A local name shorter than the directory's moves the data forward: that entry alone fails
    // when it is read, its neighbours stay readable.
    uint8_t raw[TZVLocalHeader::kSize];
    const uint64_t at = Span.At + static_cast<uint64_t>(Shift);
    const int64_t size = FCompressedStream->Size(), was = FCompressedStream->Position();
    if (size < TZVLocalHeader::kSize || at > static_cast<uint64_t>(size - TZVLocalHeader::kSize))
        return Span.End;
    FCompressedStream->SetPosition(static_cast<int64_t>(at));
    const int64_t got = FCompressedStream->Read(raw, sizeof raw);
    FCompressedStream->SetPosition(was);
    if (got != sizeof raw)
        return Span.End;
    TZVLocalHeader lh;
    lh.Load(raw);
    if (lh.signature != kLocalHeaderSignature || lh.nameLength >= Span.NameLength)
        return Span.End;
    return Span.End - (Span.NameLength - lh.nameLength);
}

void TZVDirManager::OpenNextDirVolume()
{
    TZVVolumeNumberInfo next;
    next.SetVolumeNumber(FContext.VolumeNumbers().VolumeNumber() + 1);
    OpenDirVolume(next);
    FCompressedStream->SetPosition(0);
}

void TZVDirManager::ReadSpanned(void* out, size_t n)
{
    auto* p = static_cast<uint8_t*>(out);
    size_t got = 0;
    while (got < n) {
        const int64_t r = FCompressedStream->Read(p + got, static_cast<int64_t>(n - got));
        if (r > 0) {
            got += static_cast<size_t>(r);
            continue;
        }
        const TZVVolumeNumberInfo& current = FContext.VolumeNumbers();
        if (current.LastVolumeNumber() >= 0 && current.VolumeNumber() >= current.LastVolumeNumber())
            throw EZVException(zneArchiveDamaged, FContext.ErrorSource());
        OpenNextDirVolume();
    }
}

void TZVDirManager::LoadEntries(int64_t start, uint64_t count, int64_t dirEnd, bool spanning)
{
    // Every count and position is checked against the stream before anything is allocated:
    // each central header takes at least 46 bytes between the directory's start and its end.
    const bool walk = count == kWalkDirectory;
    if (walk && spanning)
        throw EZVException(zneArchiveDamaged, FContext.ErrorSource());
    if (start < 0 || start > dirEnd
        || (!spanning && !walk && count > static_cast<uint64_t>(dirEnd - start) / TZVZipCentralDir::kSize)
        || (!walk && count > static_cast<uint64_t>(INT32_MAX)))
        throw EZVException(zneArchiveDamaged, FContext.ErrorSource());
    FCompressedStream->SetPosition(start);
    // Without volumes the directory is read through a buffer a fraction of its size: a large
    // directory takes no memory (nor pages to fault in) of its own size.
    const size_t wholeSize = spanning ? 0 : static_cast<size_t>(dirEnd - start);
    std::unique_ptr<TZVReadBuffer> window;
    if (!spanning)
        window = std::make_unique<TZVReadBuffer>(*FCompressedStream);
    size_t at = 0;
    if (walk) {
        count = CountCentralHeaders(*window, wholeSize);
        window->SetPosition(start);
    }
    auto take = [&](void* out, size_t n) {
        if (n == 0)
            return;
        if (spanning) {
            ReadSpanned(out, n);
        } else {
            if (n > wholeSize - at || window->Read(out, static_cast<int64_t>(n)) != static_cast<int64_t>(n))
                throw EZVException(zneArchiveDamaged, FContext.ErrorSource());
            at += n;
        }
    };
    auto takeString = [&](size_t n) {
        std::string bytes(n, '\0');
        take(bytes.data(), n);
        return bytes;
    };
    // Across volumes the count cannot be checked against the bytes first: the array grows as
    // entries are read, and the volumes running out ends a count that is too large. Each slot is
    // made as its entry is read, so a directory of many small entries is not written twice.
    CDir.SetCount(0);
    if (!spanning)
        CDir.Reserve(static_cast<int>(count));
    // What the checks after the loading need of each entry, taken while it is at hand.
    FFirstEntry = -1;
    FSpans.clear();
    if (!spanning)
        FSpans.reserve(static_cast<size_t>(count));
    std::vector<uint8_t> extra;
    std::string stored;
    for (int k = 0; k < static_cast<int>(count); ++k) {
        if (spanning) {
            const TZVVolumeNumberInfo& current = FContext.VolumeNumbers();
            if (FCompressedStream->Size() - FCompressedStream->Position() < TZVZipCentralDir::kSize
                && (current.LastVolumeNumber() < 0 || current.VolumeNumber() < current.LastVolumeNumber()))
                OpenNextDirVolume();
        }
        if (k == 0)
            CentralDirOffset = spanning ? FCompressedStream->Position() : start;
        uint8_t raw[TZVZipCentralDir::kSize];
        take(raw, sizeof raw);
        TDirItem& item = CDir.AddItem();
        item.CentralDir.Load(raw);
        if (item.CentralDir.signature != kCentralHeaderSignature)
            throw EZVException(zneArchiveDamaged, FContext.ErrorSource());
        if ((item.CentralDir.genPurposeFlag & kFlagEncrypted)
            && item.CentralDir.extractVersion < kStrongEncryptionVersion)
            item.ZVEncryptionAlgorithm = TZVCryptoAlgorithm::caPkzipClassic;
        item.CompressionMethod = item.CentralDir.compMethod;
        // The name's bytes go to storage kept from entry to entry; a name that reads as its bytes
        // (nearly every one) is kept once.
        stored.resize(item.CentralDir.nameLength);
        take(stored.data(), stored.size());
        item.Name = DecodeName(stored, item.CentralDir.genPurposeFlag, item.CentralDir.versionMadeBy);
        extra.resize(item.CentralDir.extraLength);
        take(extra.data(), extra.size());
        ParseExtraFields(item, extra.data(), extra.size(), stored);
        if (item.Name == stored)
            item.StoredAsName = true;
        else
            item.StoredName = stored;
        item.Comment = takeString(item.CentralDir.commentLength);
        const uint64_t offset = item.LocalHeaderOffset();
        if (FFirstEntry < 0 || offset < CDir.GetItemPtr(FFirstEntry).LocalHeaderOffset())
            FFirstEntry = k;
        if (!spanning && !item.Damaged && !item.IsFolder())
            FSpans.push_back({ offset,
                offset + TZVLocalHeader::kSize + item.CentralDir.nameLength
                    + std::min<uint64_t>(item.CompressedSize(), INT64_MAX),
                item.CentralDir.nameLength });
    }
    CDir.KeyItemNames();
    // Fewer entries than the directory's bytes hold: the end record's count is wrong, and
    // trusting it would hide entries.
    if (!spanning && at != wholeSize)
        throw EZVException(zneArchiveDamaged, FContext.ErrorSource());
    if (!spanning)
        FCompressedStream->SetPosition(dirEnd);
}

uint64_t TZVDirManager::CountCentralHeaders(TZVReadBuffer& Dir, size_t Size) const
{
    // The headers must follow one another without a gap and end where the directory ends, and
    // be at least as many as the count that stands for "this many or more".
    uint64_t n = 0;
    size_t at = 0;
    while (at < Size) {
        uint8_t raw[TZVZipCentralDir::kSize];
        if (Size - at < TZVZipCentralDir::kSize || Dir.Read(raw, sizeof raw) != sizeof raw
            || GetLE32(raw) != kCentralHeaderSignature)
            throw EZVException(zneArchiveDamaged, FContext.ErrorSource());
        TZVZipCentralDir cd;
        cd.Load(raw);
        const size_t length
            = TZVZipCentralDir::kSize + size_t(cd.nameLength) + cd.extraLength + cd.commentLength;
        if (length > Size - at)
            throw EZVException(zneArchiveDamaged, FContext.ErrorSource());
        at += length;
        Dir.Seek(static_cast<int64_t>(length - TZVZipCentralDir::kSize), plat::TSeekOrigin::soCurrent);
        ++n;
    }
    if (n < kMarker16 || n > static_cast<uint64_t>(INT32_MAX))
        throw EZVException(zneArchiveDamaged, FContext.ErrorSource());
    return n;
}

void TZVDirManager::ParseExtraFields(
    TDirItem& item, const uint8_t* data, size_t L, const std::string& RawName)
{
    item.bHugeFile = false;
    TZVZipCentralDir& cd = item.CentralDir;
    // A marker whose value the Zip64 field does not carry leaves the value unknown, never 0.
    bool wantUnc = cd.unCompSize == kMarker32, wantComp = cd.compSize == kMarker32;
    bool wantOffset = cd.relOffsetLH == kMarker32;
    size_t blocks = 0;
    for (size_t at = 0; L >= 4 && at <= L - 4; at += 4 + GetLE16(data + at + 2))
        ++blocks;
    item.ExtraFields.reserve(blocks);
    size_t C = 0;
    while (L >= 4 && C <= L - 4) {
        TZVExtraFieldDataBlock block;
        block.headerID = GetLE16(data + C);
        size_t size = GetLE16(data + C + 2);
        C += 4;
        size = std::min(size, L - C);
        block.dataSize = static_cast<uint16_t>(size);
        block.pData.assign(data + C, data + C + size);
        C += size;
        const uint8_t* d = block.pData.data();
        if (block.headerID == kExtraZip64) {
            size_t o = 0;
            auto take64 = [&](bool& wanted, uint64_t& into) {
                if (wanted && o + 8 <= size) {
                    into = GetLE64(d + o);
                    o += 8;
                    wanted = false;
                }
            };
            take64(wantUnc, item.Zip64ExtInfo.uncompSize);
            take64(wantComp, item.Zip64ExtInfo.compSize);
            take64(wantOffset, item.Zip64ExtInfo.relOffsetLH);
            if (cd.diskNumberStart == kMarker16 && o + 4 <= size)
                item.Zip64ExtInfo.diskNumberStart = GetLE32(d + o);
            item.bHugeFile = true;
        } else if (block.headerID == kExtraUnicodePath && size >= 5 && d[0] == 1
            && GetLE32(d + 1) == ~UpdateCrc32(0xFFFFFFFF, RawName.data(), RawName.size())) {
            // The UTF-8 path another archiver stored beside a name in its local code page; only
            // while it still belongs to that name (its CRC-32 matches).
            const std::string path(reinterpret_cast<const char*>(d + 5), size - 5);
            if (!path.empty() && plat::IsValidUtf8(path))
                item.Name = path;
        } else if (block.headerID == kExtraUnicodeName) {
            TUnicodeExtendedInfo info;
            if (info.Load(d, size))
                item.Name = info.FName;
        } else if (block.headerID == kExtraAes && cd.extractVersion < kStrongEncryptionVersion && size >= 7) {
            switch (d[4]) {
            case 1:
                item.ZVEncryptionAlgorithm = TZVCryptoAlgorithm::caAES_128;
                break;
            case 2:
                item.ZVEncryptionAlgorithm = TZVCryptoAlgorithm::caAES_192;
                break;
            case 3:
                item.ZVEncryptionAlgorithm = TZVCryptoAlgorithm::caAES_256;
                break;
            default:
                break;
            }
            item.CompressionMethod = GetLE16(d + 5);
        }
        item.ExtraFields.push_back(std::move(block));
    }
    if (wantUnc || wantComp || wantOffset) {
        item.Damaged = true;
        for (auto [wanted, value] : { std::pair { wantUnc, &item.Zip64ExtInfo.uncompSize },
                 std::pair { wantComp, &item.Zip64ExtInfo.compSize },
                 std::pair { wantOffset, &item.Zip64ExtInfo.relOffsetLH } })
            if (wanted)
                *value = UINT64_MAX;
    }
    // Writers on DOS hosts separate folders with "\": the engine lists, finds, matches and
    // extracts every name with "/" (the bytes written back stay as stored).
    if (item.Name.find('\\') != std::string::npos)
        item.Name = ToNative(std::move(item.Name));
}

void TZVDirManager::CheckCompressedSizes()
{
    const uint64_t size = static_cast<uint64_t>(FCompressedStream->Size());
    uint64_t sum = 0;
    for (int i = 0; i < CDir.Count(); ++i) {
        const uint64_t c = CDir.GetItemPtr(i).CompressedSize();
        if (c > size || sum + c > size)
            throw EZVException(zneArchiveDamaged, FContext.ErrorSource());
        sum += c;
    }
}

bool TZVDirManager::LocalHeaderMatches(int64_t Q, const TDirItem& Item)
{
    // Only what both headers must agree on: writers fill the version needed (45 in the local
    // header of a Zip64 folder, 10 in its central one), times and flags each their own way.
    uint8_t raw[TZVLocalHeader::kSize];
    if (!Scanner().Peek(Q, raw, TZVLocalHeader::kSize))
        return false;
    TZVLocalHeader lh;
    lh.Load(raw);
    const std::string& stored = Item.StoredBytes();
    if (lh.signature != kLocalHeaderSignature || lh.nameLength != stored.size())
        return false;
    std::string name(lh.nameLength, '\0');
    if (!Scanner().Peek(Q + TZVLocalHeader::kSize, reinterpret_cast<uint8_t*>(name.data()), lh.nameLength)
        || name != stored)
        return false;
    return LocalSizesAgree(lh, Item.CentralDir);
}

int64_t TZVDirManager::FindStubSize(int64_t EndPos, int64_t DirStart)
{
    if (CentralDirEnd.entriesCentralDir == 0 || CDir.Count() == 0) {
        StubSize = EndPos;
        return 0;
    }
    const int64_t S = FCompressedStream->Size();
    // The entry that comes first in the file, found as the entries were loaded.
    const TDirItem& item = CDir.GetItemPtr(FFirstEntry);
    const uint64_t offset = item.LocalHeaderOffset();
    // The end records say where the writer put the directory; bytes put in front of the
    // archive afterwards (a stub joined to it) move the directory and every entry by as many.
    const uint64_t recorded = FZip64 ? Zip64CentralDirEnd.offsetStartDir : CentralDirEnd.offsetStartDir;
    int64_t shift = -1;
    if (recorded <= static_cast<uint64_t>(DirStart) && offset < static_cast<uint64_t>(S)
        && static_cast<uint64_t>(DirStart) - recorded < static_cast<uint64_t>(S) - offset) {
        const int64_t moved = static_cast<int64_t>(offset + (static_cast<uint64_t>(DirStart) - recorded));
        if (LocalHeaderMatches(moved, item)) {
            StubSize = moved;
            shift = static_cast<int64_t>(static_cast<uint64_t>(DirStart) - recorded);
        }
    }
    // End records that do not tell: the first entry's local header is searched for behind its
    // recorded offset.
    for (int64_t P = static_cast<int64_t>(std::min<uint64_t>(offset, static_cast<uint64_t>(S)));
         shift < 0 && P < S;) {
        const int64_t Q = Scanner().Find(P, kLocalHeaderSignature);
        if (Q < 0)
            break;
        if (Q == 0 || LocalHeaderMatches(Q, item)) {
            StubSize = Q;
            shift = OffsetsIncludeStub() ? 0 : StubSize;
        }
        P = Q + 1;
    }
    FScanner.reset();
    return std::max<int64_t>(shift, 0);
}

bool TZVDirManager::OffsetsIncludeStub()
{
    // The values as the Zip64 field gives them too: a 32-bit marker says nothing of the offset.
    for (int i = 0; i < CDir.Count(); ++i) {
        const TDirItem& item = CDir.GetItemPtr(i);
        if (item.CompressedSize() > 0)
            return item.LocalHeaderOffset() >= static_cast<uint64_t>(StubSize);
    }
    return true;
}

void TZVDirManager::ApplyStubOffset()
{
    MoveOffsets(StubSize);
}

void TZVDirManager::MoveOffsets(int64_t By)
{
    if (By <= 0)
        return;
    // Folder entries move too: a directory written back must not point them into the stub.
    for (int i = 0; i < CDir.Count(); ++i) {
        TDirItem& item = CDir.GetItemPtr(i);
        if (item.Damaged)
            continue;
        const uint64_t moved = item.LocalHeaderOffset() + static_cast<uint64_t>(By);
        if (item.CentralDir.relOffsetLH == kMarker32 || moved >= static_cast<uint64_t>(kLimit32)) {
            item.bHugeFile = true;
            item.CentralDir.relOffsetLH = kMarker32;
            item.Zip64ExtInfo.relOffsetLH = moved;
        } else {
            item.CentralDir.relOffsetLH = static_cast<uint32_t>(moved);
        }
    }
}

bool TZVDirManager::IsSFXArchive()
{
    return CDir.Count() > 0 && CDir.GetItemPtr(0).CentralDir.relOffsetLH > 0;
}

bool TZVDirManager::IsEncrypted()
{
    return CDir.Count() > 0 && (CDir.GetItemPtr(0).CentralDir.genPurposeFlag & kFlagEncrypted);
}

void TZVDirManager::OpenDirVolume(const TZVVolumeNumberInfo& Info)
{
    if (FIsCustomStream)
        return;
    FCompressedStream = FContext.OpenVolume(Info);
}

void TZVDirManager::WriteSFXStub()
{
    plat::TFileStream stub(FContext.Policy().SFXStub, plat::fmOpenRead | plat::fmShareDenyNone);
    if (Spanning()) {
        TZVVolumeNumberInfo first;
        first.SetFirstVolume(true);
        const int64_t limit = FContext.VolumeSizeLimit(first);
        if (limit != -1 && limit < stub.Size())
            throw EZVException(zneStubTooLarge, FContext.ErrorSource());
    }
    FCompressedStream->SetSize(0);
    FCompressedStream->SetPosition(0);
    if (stub.Size() > 0)
        FCompressedStream->CopyFrom(stub, stub.Size());
    StubSize = stub.Size();
}

int64_t TZVDirManager::OldDirectoryStart()
{
    TZVZipCentralDirEnd scratch;
    int64_t found = -1;
    if (!FindEndRecord(kEndRecordSignature, scratch, found))
        return -1;
    // The first byte of the old directory, behind any Zip64 records.
    int64_t endPos = found;
    uint64_t dirSize = scratch.centralDirSize;
    if (endPos >= TZVZip64CentralDirEndLocator::kSize + TZVZip64CentralDirEnd::kSize) {
        uint8_t raw[TZVZip64CentralDirEnd::kSize];
        FCompressedStream->SetPosition(endPos - TZVZip64CentralDirEndLocator::kSize);
        FCompressedStream->ReadBuffer(raw, TZVZip64CentralDirEndLocator::kSize);
        if (GetLE32(raw) == kZip64LocatorSignature) {
            const int64_t at = endPos - TZVZip64CentralDirEndLocator::kSize - TZVZip64CentralDirEnd::kSize;
            FCompressedStream->SetPosition(at);
            FCompressedStream->ReadBuffer(raw, TZVZip64CentralDirEnd::kSize);
            TZVZip64CentralDirEnd z;
            z.Load(raw);
            if (z.signature == kZip64EndRecordSignature) {
                endPos = at;
                dirSize = z.centralDirSize;
            }
        }
    }
    return std::max<int64_t>(endPos - static_cast<int64_t>(std::min<uint64_t>(dirSize, endPos)), 0);
}

void TZVDirManager::AppendZip64Field(const TDirItem& item, size_t zip64Size, plat::TStream& dir)
{
    const TZVZipCentralDir& cd = item.CentralDir;
    std::vector<uint8_t> z(zip64Size);
    PutLE16(z.data(), kExtraZip64);
    PutLE16(z.data() + 2, static_cast<uint16_t>(zip64Size - kExtraBlockHeaderSize));
    size_t o = kExtraBlockHeaderSize;
    auto put64 = [&](bool marked, uint64_t value) {
        if (marked) {
            PutLE64(z.data() + o, value);
            o += 8;
        }
    };
    put64(cd.unCompSize == kMarker32, item.Zip64ExtInfo.uncompSize);
    put64(cd.compSize == kMarker32, item.Zip64ExtInfo.compSize);
    put64(cd.relOffsetLH == kMarker32, item.Zip64ExtInfo.relOffsetLH);
    if (cd.diskNumberStart == kMarker16)
        PutLE32(z.data() + o, item.Zip64ExtInfo.diskNumberStart);
    dir.WriteBuffer(z.data(), static_cast<int64_t>(z.size()));
}

void TZVDirManager::AppendCentralHeader(TDirItem& item, plat::TStream& dir)
{
    TZVZipCentralDir& cd = item.CentralDir;
    const bool mUnc = cd.unCompSize == kMarker32, mComp = cd.compSize == kMarker32;
    const bool mOff = cd.relOffsetLH == kMarker32, mDisk = cd.diskNumberStart == kMarker16;
    const size_t zip64Size = (mUnc || mComp || mOff || mDisk)
        ? kExtraBlockHeaderSize + 8 * (mUnc + mComp + mOff) + 4 * mDisk
        : 0;
    size_t extraSize = zip64Size;
    for (const auto& block : item.ExtraFields)
        if (block.headerID != kExtraZip64)
            extraSize += kExtraBlockHeaderSize + block.pData.size();
    cd.extraLength = static_cast<uint16_t>(std::min<size_t>(extraSize, kLimit16));
    const std::string nameBytes = EncodeName(item, cd.genPurposeFlag);
    cd.nameLength = static_cast<uint16_t>(std::min<size_t>(nameBytes.size(), kLimit16));
    cd.commentLength = static_cast<uint16_t>(std::min<size_t>(item.Comment.size(), kLimit16));
    uint8_t raw[TZVZipCentralDir::kSize];
    cd.Save(raw);
    dir.WriteBuffer(raw, sizeof raw);
    dir.WriteBuffer(nameBytes.data(), cd.nameLength);
    if (zip64Size > 0)
        AppendZip64Field(item, zip64Size, dir);
    size_t written = zip64Size;
    for (const auto& block : item.ExtraFields) {
        if (block.headerID == kExtraZip64
            || written + kExtraBlockHeaderSize + block.pData.size() > cd.extraLength)
            continue;
        uint8_t head[kExtraBlockHeaderSize];
        PutLE16(head, block.headerID);
        PutLE16(head + 2, static_cast<uint16_t>(block.pData.size()));
        dir.WriteBuffer(head, kExtraBlockHeaderSize);
        if (!block.pData.empty())
            dir.WriteBuffer(block.pData.data(), static_cast<int64_t>(block.pData.size()));
        written += kExtraBlockHeaderSize + block.pData.size();
    }
    dir.WriteBuffer(item.Comment.data(), cd.commentLength);
}

void TZVDirManager::WriteZip64EndRecords(int64_t DirStart, int64_t DirSize, int32_t V0, int32_t V1)
{
    const int64_t here = FCompressedStream->Position();
    Zip64CentralDirEnd = TZVZip64CentralDirEnd();
    Zip64CentralDirEnd.signature = kZip64EndRecordSignature;
    Zip64CentralDirEnd.centralDirEndSize = kZip64EndRecordBodySize;
    Zip64CentralDirEnd.versionMadeBy = Zip64CentralDirEnd.versionNeededToExtract = kZip64Version;
    Zip64CentralDirEnd.diskNumber = static_cast<uint32_t>(std::max(V1, 0));
    Zip64CentralDirEnd.startDiskNumber = static_cast<uint32_t>(std::max(V0, 0));
    Zip64CentralDirEnd.entriesOnDisk = Zip64CentralDirEnd.entriesCentralDir
        = static_cast<uint64_t>(CDir.Count());
    Zip64CentralDirEnd.centralDirSize = static_cast<uint64_t>(DirSize);
    Zip64CentralDirEnd.offsetStartDir = static_cast<uint64_t>(DirStart);
    Zip64CentralDirEndLocator = TZVZip64CentralDirEndLocator();
    Zip64CentralDirEndLocator.signature = kZip64LocatorSignature;
    Zip64CentralDirEndLocator.offsetStartDirEnd = static_cast<uint64_t>(here);
    Zip64CentralDirEndLocator.startDiskNumber = static_cast<uint32_t>(std::max(V1, 0));
    Zip64CentralDirEndLocator.totalNumberOfDisks = static_cast<uint32_t>(std::max(V1, 0)) + 1;
    uint8_t raw[TZVZip64CentralDirEnd::kSize + TZVZip64CentralDirEndLocator::kSize];
    Zip64CentralDirEnd.Save(raw);
    Zip64CentralDirEndLocator.Save(raw + TZVZip64CentralDirEnd::kSize);
    FCompressedStream->WriteBuffer(raw, sizeof raw);
    FZip64 = true;
}

void TZVDirManager::WriteEndRecords(int64_t DirStart, int32_t V0, int64_t DirSize)
{
    const int64_t count = CDir.Count();
    CentralDirEnd.signature = kEndRecordSignature;
    CentralDirEnd.entriesOnDisk = CentralDirEnd.entriesCentralDir
        = count < kLimit16 ? static_cast<uint16_t>(count) : kMarker16;
    CentralDirEnd.centralDirSize = DirSize < kLimit32 ? static_cast<uint32_t>(DirSize) : kMarker32;
    CentralDirEnd.offsetStartDir = DirStart < kLimit32 ? static_cast<uint32_t>(DirStart) : kMarker32;
    CentralDirEnd.commentLength = static_cast<uint16_t>(std::min<size_t>(ArchiveComment.size(), kLimit16));
    const int32_t V1 = FContext.VolumeNumbers().VolumeNumber();
    CentralDirEnd.diskNumber = V1 < kLimit16 ? static_cast<uint16_t>(std::max(V1, 0)) : kMarker16;
    // Volume numbers that the 16-bit fields cannot hold need the Zip64 records as well.
    if (FCompressedStream->Position() >= kLimit32 || count >= kLimit16 || V0 >= kLimit16 || V1 >= kLimit16)
        WriteZip64EndRecords(DirStart, DirSize, V0, V1);
    uint8_t end[TZVZipCentralDirEnd::kSize];
    CentralDirEnd.Save(end);
    FCompressedStream->WriteBuffer(end, sizeof end);
    if (!ArchiveComment.empty())
        FCompressedStream->WriteBuffer(ArchiveComment.data(), CentralDirEnd.commentLength);
}

void TZVDirManager::SaveDir(bool RecreateCDirEnd, plat::TStream* Stream)
{
    if (Stream)
        FCompressedStream = Stream;
    if (Spanning() && !FIsCustomStream) {
        SaveDirOnVolumes();
        return;
    }
    // The new directory replaces the old one where it stood, or goes behind the entries.
    const std::string comment = ArchiveComment;
    const int64_t oldStart = RecreateCDirEnd ? -1 : OldDirectoryStart();
    if (!RecreateCDirEnd)
        ArchiveComment = comment;
    if (oldStart >= 0)
        FCompressedStream->SetPosition(oldStart);
    else
        FCompressedStream->Seek(0, plat::TSeekOrigin::soEnd);
    const int64_t DirStart = FCompressedStream->Position();
    // Cutting a file to the length it has is not free: it waits for the pages on their way to
    // the disk.
    if (FCompressedStream->Size() != DirStart) {
        FCompressedStream->SetSize(DirStart);
        FCompressedStream->SetPosition(DirStart);
    }
    CentralDirOffset = DirStart;
    const int32_t V0 = FContext.VolumeNumbers().VolumeNumber();
    CentralDirEnd.startDiskNumber = V0 < kLimit16 ? static_cast<uint16_t>(std::max(V0, 0)) : kMarker16;
    plat::TMemoryStream dir;
    for (int i = 0; i < CDir.Count(); ++i)
        AppendCentralHeader(CDir.GetItemPtr(i), dir);
    if (FCompressedStream->Write(dir.Memory(), dir.Size()) != dir.Size())
        throw EZVException(zneWriteError, FContext.ErrorSource());
    WriteEndRecords(DirStart, V0, FCompressedStream->Position() - DirStart);
}

void TZVDirManager::SaveDirOnVolumes()
{
    // Each central header stays whole on one volume; the directory starts on the volume of the
    // first one, and the end records go together on the last.
    FCompressedStream = FContext.PlaceOnVolume(0);
    int64_t DirStart = -1, DirSize = 0;
    int32_t V0 = FContext.VolumeNumbers().VolumeNumber();
    plat::TMemoryStream one;
    for (int i = 0; i < CDir.Count(); ++i) {
        one.SetSize(0);
        one.SetPosition(0);
        AppendCentralHeader(CDir.GetItemPtr(i), one);
        FCompressedStream = FContext.PlaceOnVolume(one.Size());
        if (DirStart < 0) {
            DirStart = FCompressedStream->Position();
            V0 = FContext.VolumeNumbers().VolumeNumber();
        }
        FContext.WriteOnVolumes(one.Memory(), one.Size());
        DirSize += one.Size();
    }
    const int64_t tail = TZVZipCentralDirEnd::kSize + TZVZip64CentralDirEnd::kSize
        + TZVZip64CentralDirEndLocator::kSize
        + static_cast<int64_t>(std::min<size_t>(ArchiveComment.size(), kLimit16));
    FCompressedStream = FContext.PlaceOnVolume(tail);
    if (DirStart < 0) {
        DirStart = FCompressedStream->Position();
        V0 = FContext.VolumeNumbers().VolumeNumber();
    }
    CentralDirOffset = DirStart;
    CentralDirEnd.startDiskNumber = V0 < kLimit16 ? static_cast<uint16_t>(std::max(V0, 0)) : kMarker16;
    WriteEndRecords(DirStart, V0, DirSize);
}
