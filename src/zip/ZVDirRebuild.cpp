// The directory rebuild of TZVDirManager: when the central directory cannot be read, every
// local header in the stream becomes an entry.

#include "platform/fs/DosTime.h"
#include "platform/fs/Stream.h"
#include "zip/ZVDeflate.h"
#include "zip/ZVDirManager.h"
#include "zip/ZVEngineContext.h"
#include "zip/ZVException.h"
#include "zip/ZVSignatureScanner.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

constexpr uint16_t kMaxLocalExtra = 260;
// Each entry takes at least a header and a name byte of the stream, so the entries (and the
// memory they take) grow with the archive's size; the array's own limit is the only cap, and
// reaching it is a loss like any other.
constexpr int kMaxRebuiltEntries = INT32_MAX - 1;

} // namespace

TZVSignatureScanner& TZVDirManager::Scanner()
{
    // Made for one scan of an unchanging stream (and dropped after it).
    if (!FScanner || &FScanner->Stream() != FCompressedStream)
        FScanner = std::make_unique<TZVSignatureScanner>(*FCompressedStream);
    return *FScanner;
}

int64_t TZVDirManager::FindLocalHeader(int64_t From)
{
    const int64_t p = Scanner().Find(From, kLocalHeaderSignature);
    if (p >= 0 && Scanner().Size() - p < TZVLocalHeader::kSize)
        return -1;
    return p;
}

int64_t TZVDirManager::FindDataDescriptor(int64_t From)
{
    return Scanner().Find(From, kDataDescriptorSignature);
}

void TZVDirManager::RebuildDirectory(int64_t NamedCount)
{
    CDir.Clear();
    if (Spanning())
        throw EZVException(zneSpannedRebuild, FContext.ErrorSource());
    Rebuilt = true;
    RebuildLost = false;
    RebuildLostNames.clear();
    RebuildLostRanges.clear();
    RebuildConfirmed = false;
    ScanLocalHeaders(NamedCount);
    FScanner.reset();
    CentralDirOffset = FCompressedStream->Size();
}

bool TZVDirManager::CentralHeadersAgree(int64_t From, int64_t NamedCount, bool& Whole, int64_t& Found)
{
    // The central headers lie behind every entry's data. Where they follow one another whole up
    // to an end record, they are a directory that names the entries, whatever the end record
    // says of their number or place; a directory cut off (with no end record behind it) names
    // only some.
    std::unordered_map<std::string, int64_t> left; // by stored name: named and not found yet
    std::vector<std::pair<std::string, std::string>> named; // stored and shown names, in order
    const int64_t S = Scanner().Size();
    int64_t P = Scanner().Find(From, kCentralHeaderSignature);
    uint8_t raw[TZVZipCentralDir::kSize];
    std::string name;
    while (P >= 0 && Scanner().Peek(P, raw, TZVZipCentralDir::kSize)
        && GetLE32(raw) == kCentralHeaderSignature) {
        TZVZipCentralDir cd;
        cd.Load(raw);
        const int64_t length = int64_t(cd.nameLength) + cd.extraLength + cd.commentLength;
        name.resize(cd.nameLength);
        if (S - P - TZVZipCentralDir::kSize < length
            || !Scanner().Peek(
                P + TZVZipCentralDir::kSize, reinterpret_cast<uint8_t*>(name.data()), cd.nameLength))
            break;
        ++left[name];
        named.emplace_back(name, DecodeName(name, cd.genPurposeFlag, cd.versionMadeBy));
        P += TZVZipCentralDir::kSize + length;
    }
    uint8_t sig[4];
    const bool whole = P >= 0 && Scanner().Peek(P, sig, 4)
        && (GetLE32(sig) == kEndRecordSignature || GetLE32(sig) == kZip64EndRecordSignature);
    Whole = whole;
    Found = static_cast<int64_t>(named.size());
    const auto count = static_cast<int64_t>(named.size());
    bool agree = !(NamedCount > CDir.Count() && (!whole || count < NamedCount));
    if (!whole)
        return agree; // no directory to compare with
    if (count == 0)
        return agree && CDir.Count() == 0;
    for (int i = 0; i < CDir.Count(); ++i)
        if (--left[CDir.GetItemPtr(i).StoredBytes()] < 0)
            agree = false; // an entry the directory does not name
    for (const auto& [stored, shown] : named)
        if (left[stored] > 0) {
            --left[stored];
            RebuildLostNames.push_back(shown); // named, and not found
            agree = false;
        }
    return agree;
}

bool TZVDirManager::CentralHeaderCutAt(int64_t At)
{
    // The rest of the file is the start of a central header: the directory began here and was
    // cut inside its first header, so no entry can have followed the ones found. An archive cut
    // exactly where an entry ends gives no such sign.
    const int64_t length = std::min<int64_t>(Scanner().Size() - At, 4);
    uint8_t sig[4];
    if (length <= 0 || !Scanner().Peek(At, sig, static_cast<int>(length)))
        return false;
    uint8_t expected[4];
    PutLE32(expected, kCentralHeaderSignature);
    return std::equal(sig, sig + length, expected);
}

bool TZVDirManager::HeaderOrEndAt(int64_t At)
{
    // A directory cut inside its first signature still says the entries before it ended here.
    if (At == Scanner().Size() || CentralHeaderCutAt(At))
        return true;
    uint8_t sig[4];
    if (!Scanner().Peek(At, sig, 4))
        return false;
    const uint32_t s = GetLE32(sig);
    return s == kLocalHeaderSignature || s == kCentralHeaderSignature || s == kEndRecordSignature
        || s == kZip64EndRecordSignature;
}

int64_t TZVDirManager::FindAgreeingDescriptor(int64_t DataStart, TZVZipCentralDir& cd)
{
    // A descriptor counts only where its compressed size is the distance from the data's start
    // and the next header (or the end) follows it; for stored plain data its sizes must agree
    // and its CRC be that of the bytes before it. The same bytes inside the data say nothing.
    const bool plainStored = cd.compMethod == kMethodStored && !(cd.genPurposeFlag & kFlagEncrypted);
    const int64_t S = Scanner().Size();
    uint32_t crc = 0xFFFFFFFF;
    int64_t crcAt = DataStart;
    std::vector<uint8_t> chunk;
    for (int64_t D = FindDataDescriptor(DataStart); D >= 0 && S - D >= kDataDescriptorSize;
         D = FindDataDescriptor(D + 1)) {
        uint8_t dd[kDataDescriptorSize];
        if (!Scanner().Peek(D, dd, kDataDescriptorSize))
            break;
        if (static_cast<int64_t>(GetLE32(dd + 8)) != D - DataStart || !HeaderOrEndAt(D + kDataDescriptorSize))
            continue;
        if (plainStored) {
            if (GetLE32(dd + 12) != GetLE32(dd + 8))
                continue;
            // The CRC runs on from the last candidate: one pass over the data in all.
            FCompressedStream->SetPosition(crcAt);
            while (crcAt < D) {
                chunk.resize(static_cast<size_t>(std::min<int64_t>(D - crcAt, 0x10000)));
                FCompressedStream->ReadBuffer(chunk.data(), static_cast<int64_t>(chunk.size()));
                crc = UpdateCrc32(crc, chunk.data(), chunk.size());
                crcAt += static_cast<int64_t>(chunk.size());
            }
            if (~crc != GetLE32(dd + 4))
                continue;
        }
        cd.crc32 = GetLE32(dd + 4);
        cd.compSize = GetLE32(dd + 8);
        cd.unCompSize = GetLE32(dd + 12);
        return D + kDataDescriptorSize;
    }
    return -1;
}

int64_t TZVDirManager::AddLocalEntry(int64_t P, const TZVLocalHeader& lh)
{
    const int64_t S = Scanner().Size();
    const int64_t dataStart = P + TZVLocalHeader::kSize + lh.nameLength + lh.extraLength;
    TDirItem item;
    TZVZipCentralDir& cd = item.CentralDir;
    cd.signature = kCentralHeaderSignature;
    cd.versionMadeBy = cd.extractVersion = lh.versionNeeded;
    cd.genPurposeFlag = lh.genPurposeFlag;
    cd.compMethod = item.CompressionMethod = lh.compMethod;
    cd.lastModTime = lh.lastModTime;
    cd.lastModDate = lh.lastModDate;
    cd.crc32 = lh.crc32;
    cd.compSize = lh.compSize;
    cd.unCompSize = lh.unCompSize;
    cd.nameLength = lh.nameLength;
    cd.extraLength = lh.extraLength;
    cd.relOffsetLH = static_cast<uint32_t>(P);
    if ((lh.genPurposeFlag & kFlagEncrypted) && lh.versionNeeded < kStrongEncryptionVersion)
        item.ZVEncryptionAlgorithm = TZVCryptoAlgorithm::caPkzipClassic;
    std::string name(lh.nameLength, '\0');
    std::vector<uint8_t> extra(lh.extraLength);
    if (!Scanner().Peek(P + TZVLocalHeader::kSize, reinterpret_cast<uint8_t*>(name.data()), lh.nameLength)
        || !Scanner().Peek(P + TZVLocalHeader::kSize + lh.nameLength, extra.data(), lh.extraLength))
        return P + 4; // the caller made sure the header is whole
    item.Name = DecodeName(name, lh.genPurposeFlag, cd.versionMadeBy);
    item.StoredName = name;
    // An empty entry is a folder only when its name says so; an empty file stays a file.
    const bool folderName = !item.Name.empty() && (item.Name.back() == '/' || item.Name.back() == '\\');
    cd.externalAttr = (lh.unCompSize != 0 || (lh.genPurposeFlag & kFlagDataDescriptor) || !folderName)
        ? static_cast<uint32_t>(plat::faArchive)
        : kFolderAttr;
    ParseExtraFields(item, extra.data(), extra.size(), name);

    // Where the next header may start: behind this entry's data, so that the headers of a
    // stored archive inside it never become entries of their own.
    int64_t next = dataStart;
    if (lh.genPurposeFlag & kFlagDataDescriptor) {
        next = FindAgreeingDescriptor(dataStart, cd);
        if (next < 0) {
            // No descriptor fits (a streamed archive cut inside this entry): its sizes and CRC
            // are unknown, so it can never pass as verified.
            cd.compSize = static_cast<uint32_t>(std::min<int64_t>(S - dataStart, kLimit32 - 1));
            cd.unCompSize = kMarker32;
            item.Zip64ExtInfo.uncompSize = UINT64_MAX;
            item.Damaged = true;
            next = dataStart;
        }
    } else {
        const uint64_t size = item.CompressedSize();
        // Data that runs past the end keeps the entry as a cut one; the rest of the stream is
        // its data.
        next = size > static_cast<uint64_t>(S - dataStart) ? S : dataStart + static_cast<int64_t>(size);
    }
    const int index = CDir.Count();
    CDir.SetCount(index + 1);
    CDir.SetItem(index, std::move(item));
    return next;
}

void TZVDirManager::ScanLocalHeaders(int64_t NamedCount)
{
    int64_t P = FindLocalHeader(0);
    if (P == -1)
        throw EZVException(zneNoLocalHeader, FContext.ErrorSource());
    const int64_t S = Scanner().Size();
    int64_t next = 0, dataEnd = 0;
    int64_t lostFrom = -1; // start of the bytes passed over since the last entry
    while (P >= 0 && CDir.Count() < kMaxRebuiltEntries) {
        uint8_t raw[TZVLocalHeader::kSize];
        if (!Scanner().Peek(P, raw, TZVLocalHeader::kSize))
            break;
        TZVLocalHeader lh;
        lh.Load(raw);
        // A header cut off inside its name or extra field, one without a name and one with an
        // implausible extra field are skipped: an entry lost.
        const bool complete = S - P - TZVLocalHeader::kSize >= int64_t(lh.nameLength) + lh.extraLength;
        next = P + 4;
        const int count = CDir.Count();
        if (lh.nameLength > 0 && lh.extraLength <= kMaxLocalExtra && complete)
            next = std::max(next, AddLocalEntry(P, lh));
        if (CDir.Count() == count) {
            if (lostFrom < 0)
                lostFrom = P;
        } else {
            if (lostFrom >= 0)
                RebuildLostRanges.emplace_back(lostFrom, P);
            lostFrom = -1;
            dataEnd = next;
        }
        P = next < S ? FindLocalHeader(next) : -1;
    }
    // Entries beyond the array's limit, and a header cut off inside its fixed part, are lost too.
    if (lostFrom < 0 && P >= 0)
        lostFrom = P;
    if (lostFrom < 0 && next < S)
        lostFrom = Scanner().Find(next, kLocalHeaderSignature);
    if (lostFrom >= 0)
        RebuildLostRanges.emplace_back(lostFrom, S);
    // Only a whole directory behind the entries that names just them says they are all there.
    // Without a single central header behind them the archive was cut where they end (or
    // inside the last): entries that followed are lost with the directory.
    bool whole = false;
    int64_t named = 0;
    const bool agree = CentralHeadersAgree(dataEnd, NamedCount, whole, named);
    // Without a valid end record the archive is damaged, however whole what precedes it.
    RebuildConfirmed = whole && agree && NamedCount >= 0;
    if (!agree)
        RebuildLost = true;
    if (named == 0 && !CentralHeaderCutAt(dataEnd))
        RebuildLostRanges.emplace_back(dataEnd, S);
    // One range for bytes lost together.
    std::sort(RebuildLostRanges.begin(), RebuildLostRanges.end());
    std::vector<std::pair<int64_t, int64_t>> merged;
    for (const auto& range : RebuildLostRanges) {
        if (!merged.empty() && range.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    RebuildLostRanges = std::move(merged);
    if (!RebuildLostRanges.empty() || !RebuildLostNames.empty())
        RebuildLost = true;
}

void TZVDirManager::AdoptCentralHeaders()
{
    // A directory whose end record is lost still says what only it records: attributes,
    // comments and the names as their writer meant them. A central header is taken for the
    // entry whose local header it points at only when name, method, CRC and sizes agree.
    if (CDir.Count() == 0)
        return;
    std::unordered_map<uint64_t, int> byOffset;
    uint64_t last = 0;
    for (int i = 0; i < CDir.Count(); ++i) {
        const uint64_t at = CDir.GetItemPtr(i).LocalHeaderOffset();
        byOffset.emplace(at, i);
        last = std::max(last, at);
    }
    const int64_t S = Scanner().Size();
    std::vector<uint8_t> rest;
    for (int64_t P = Scanner().Find(static_cast<int64_t>(last), kCentralHeaderSignature);
         P >= 0 && S - P >= TZVZipCentralDir::kSize; P = Scanner().Find(P + 4, kCentralHeaderSignature)) {
        uint8_t raw[TZVZipCentralDir::kSize];
        if (!Scanner().Peek(P, raw, TZVZipCentralDir::kSize))
            break;
        TDirItem central;
        central.CentralDir.Load(raw);
        const TZVZipCentralDir& cd = central.CentralDir;
        const size_t length = size_t(cd.nameLength) + cd.extraLength + cd.commentLength;
        rest.resize(length);
        if (!Scanner().Peek(P + TZVZipCentralDir::kSize, rest.data(), static_cast<int>(length)))
            continue;
        central.StoredName.assign(reinterpret_cast<const char*>(rest.data()), cd.nameLength);
        central.Name = DecodeName(central.StoredName, cd.genPurposeFlag, cd.versionMadeBy);
        ParseExtraFields(central, rest.data() + cd.nameLength, cd.extraLength, central.StoredName);
        const auto found = byOffset.find(central.LocalHeaderOffset());
        if (found == byOffset.end())
            continue;
        TDirItem& item = CDir.GetItemPtr(found->second);
        if (item.Damaged || item.StoredBytes() != central.StoredBytes()
            || item.CentralDir.compMethod != cd.compMethod || item.CentralDir.crc32 != cd.crc32
            || item.CompressedSize() != central.CompressedSize()
            || item.UncompressedSize() != central.UncompressedSize())
            continue;
        item.CentralDir.versionMadeBy = cd.versionMadeBy;
        item.CentralDir.internalAttr = cd.internalAttr;
        item.CentralDir.externalAttr = cd.externalAttr;
        item.Comment.assign(
            reinterpret_cast<const char*>(rest.data()) + cd.nameLength + cd.extraLength, cd.commentLength);
        item.CentralDir.commentLength = cd.commentLength;
        // Its fields go with it (a Zip64 field is written anew from the entry's own values).
        item.ExtraFields = std::move(central.ExtraFields);
        int other = -1;
        if (central.Name != item.Name && !CDir.FileExists(central.Name, other)) {
            try {
                CDir.SetItemName(found->second, central.Name);
            } catch (const EZVException&) {
                // an entry of the same name keeps the index's slot: the local name stays
            }
        }
        byOffset.erase(found);
    }
    FScanner.reset();
}
