// The directory rebuild of TZVDirManager: when the central directory cannot be read, every
// local header in the stream becomes an entry.

#include "platform/fs/DosTime.h"
#include "platform/fs/Stream.h"
#include "zip/ZVDirManager.h"
#include "zip/ZVEngineContext.h"
#include "zip/ZVException.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int64_t kScanChunk = 65535;
constexpr uint16_t kMaxLocalExtra = 260;

// Forward search for a signature in chunks that overlap by four bytes; -1 when absent. The
// stream's position is restored.
int64_t SearchForward(plat::TStream* s, int64_t From, uint32_t Signature)
{
    const int64_t pos = s->Position();
    const int64_t S = s->Size();
    std::vector<uint8_t> buf(static_cast<size_t>(std::clamp<int64_t>(S - From, 4, kScanChunk)));
    const uint8_t b0 = Signature & 0xFF, b1 = (Signature >> 8) & 0xFF, b2 = (Signature >> 16) & 0xFF,
                  b3 = Signature >> 24;
    int64_t start = std::max<int64_t>(From, 0), found = -1;
    while (start < S && found < 0) {
        const int64_t n = std::min(kScanChunk, S - start);
        s->SetPosition(start);
        if (s->Read(buf.data(), n) != n)
            break;
        for (int64_t i = 0; i + 3 < n; ++i)
            if (buf[i] == b0 && buf[i + 1] == b1 && buf[i + 2] == b2 && buf[i + 3] == b3) {
                found = start + i;
                break;
            }
        if (start + n >= S)
            break;
        start += n - 4;
    }
    s->SetPosition(pos);
    return found;
}

} // namespace

int64_t TZVDirManager::FindLocalHeader(int64_t From)
{
    const int64_t p = SearchForward(FCompressedStream, From, kLocalHeaderSignature);
    if (p >= 0 && FCompressedStream->Size() - p < TZVLocalHeader::kSize)
        return -1;
    return p;
}

int64_t TZVDirManager::FindDataDescriptor(int64_t From)
{
    return SearchForward(FCompressedStream, From, kDataDescriptorSignature);
}

void TZVDirManager::RebuildDirectory()
{
    CDir.Clear();
    if (Spanning())
        throw EZVException(zneSpannedRebuild, FContext.ErrorSource());
    ScanLocalHeaders();
    CentralDirOffset = FCompressedStream->Size();
}

void TZVDirManager::ScanLocalHeaders()
{
    int64_t P = FindLocalHeader(0);
    if (P == -1)
        throw EZVException(zneNoLocalHeader, FContext.ErrorSource());
    const int64_t S = FCompressedStream->Size();
    std::vector<uint8_t> extra;
    while (P >= 0) {
        uint8_t raw[TZVLocalHeader::kSize];
        FCompressedStream->SetPosition(P);
        FCompressedStream->ReadBuffer(raw, sizeof raw);
        TZVLocalHeader lh;
        lh.Load(raw);
        // A header cut off inside its extra field is skipped like any other unusable one.
        const bool complete = S - P - TZVLocalHeader::kSize >= int64_t(lh.nameLength) + lh.extraLength;
        if (static_cast<int64_t>(lh.compSize) < S && lh.extraLength <= kMaxLocalExtra && complete) {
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
            if (!name.empty())
                FCompressedStream->ReadBuffer(name.data(), static_cast<int64_t>(name.size()));
            item.Name = DecodeName(name, lh.genPurposeFlag);
            // An empty entry is a folder only when its name says so; an empty file stays a file.
            const bool folderName
                = !item.Name.empty() && (item.Name.back() == '/' || item.Name.back() == '\\');
            cd.externalAttr = (lh.unCompSize != 0 || (lh.genPurposeFlag & kFlagDataDescriptor) || !folderName)
                ? static_cast<uint32_t>(plat::faArchive)
                : kFolderAttr;
            extra.resize(lh.extraLength);
            if (!extra.empty())
                FCompressedStream->ReadBuffer(extra.data(), static_cast<int64_t>(extra.size()));
            ParseExtraFields(item, extra.data(), extra.size());
            if (lh.genPurposeFlag & kFlagDataDescriptor) {
                const int64_t D = FindDataDescriptor(P);
                if (D >= 0 && S - D >= kDataDescriptorSize) {
                    uint8_t dd[kDataDescriptorSize];
                    FCompressedStream->SetPosition(D);
                    FCompressedStream->ReadBuffer(dd, sizeof dd);
                    cd.crc32 = GetLE32(dd + 4);
                    cd.compSize = GetLE32(dd + 8);
                    cd.unCompSize = GetLE32(dd + 12);
                }
            }
            const int index = CDir.Count();
            CDir.SetCount(index + 1);
            CDir.SetItem(index, std::move(item));
        }
        P = FindLocalHeader(P + 4);
    }
}
