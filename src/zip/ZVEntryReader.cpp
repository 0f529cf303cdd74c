#include "zip/ZVEntryReader.h"

#include "platform/fs/Stream.h"
#include "zip/ZVBaseArchiver.h"
#include "zip/ZVDeflate.h"
#include "zip/ZVDirManager.h"
#include "zip/ZVException.h"
#include "zip/ZVInflateStream.h"
#include "zip/ZVPkDecryptStream.h"
#include "zip/ZVSourceWindow.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {
constexpr int64_t kChunkSize = 0x100000;
constexpr int64_t kStoredPiece = 65535;
} // namespace

// Where the entry's output goes and what has been seen of it.
struct TZVEntryReader::TOutput {
    plat::TStream& Dest;
    const TDirItem& Item;
    int64_t Offset;
    int64_t Count;
    uint64_t Declared; // the entry's uncompressed size: no output goes past it
    int64_t OutTotal = 0;
    uint32_t Crc = 0xFFFFFFFF;
    bool RangeDone = false;
    bool Failed = false;
    std::function<int64_t()> ProgressNow;
};

void TZVEntryReader::FireProgress(TOutput& out)
{
    TZVBaseArchiver& a = FArc;
    a.FProgress = out.ProgressNow();
    if (!a.FProgressEnabled)
        return;
    const double fileShare = static_cast<double>(a.FProgress) / static_cast<double>(a.FProgressMax);
    a.DoFileProgress(
        out.Item.Name, out.Item.Operation, a.FProgressCancel, TZVProgressPhase::ppProcess, fileShare * 100.0);
    if (!a.FProgressCancel && a.FProcessedFileCount > 0)
        a.DoOverallProgress(out.Item.Operation, TZVProgressPhase::ppProcess, a.FProgressCancel,
            (fileShare + a.FProcessedFileNo) / a.FProcessedFileCount * 100.0);
    if (a.FClosePending)
        a.FProgressCancel = true;
}

bool TZVEntryReader::Deliver(TOutput& out, const uint8_t* bytes, int64_t n)
{
    if (n <= 0)
        return true;
    if (static_cast<uint64_t>(out.OutTotal) + static_cast<uint64_t>(n) > out.Declared) {
        out.Failed = true; // more data than the entry declares: never written
        return false;
    }
    UpdateCrc32Ref(out.Crc, bytes, static_cast<size_t>(n));
    const int64_t before = out.OutTotal;
    out.OutTotal += n;
    int64_t from = 0, to = n;
    if (out.Offset > 0 || out.Count > 0) {
        from = std::clamp<int64_t>(out.Offset - before, 0, n);
        if (out.Count > 0)
            to = std::clamp<int64_t>(out.Offset + out.Count - before, 0, n);
        if (out.Count > 0 && out.OutTotal >= out.Offset + out.Count)
            out.RangeDone = true;
    }
    if (to > from && !FArc.WriteWithDiskFullRetry(out.Dest, bytes + from, to - from))
        return false;
    return true;
}

bool TZVEntryReader::CopyStored(plat::TStream& data, TOutput& out)
{
    int64_t handled = 0;
    out.ProgressNow = [&] { return handled; };
    for (;;) {
        const int64_t n = data.Read(FBuffer.get(), static_cast<int64_t>(FBufferSize));
        if (n <= 0)
            return true;
        for (int64_t p = 0; p < n; p += kStoredPiece) {
            const int64_t piece = std::min(kStoredPiece, n - p);
            handled += piece;
            FireProgress(out);
            if (FArc.FProgressCancel || !Deliver(out, FBuffer.get() + p, piece))
                return false;
            if (out.RangeDone)
                return true;
        }
    }
}

bool TZVEntryReader::Inflate(plat::TStream& data, TOutput& out, int64_t available)
{
    const size_t inputSize = static_cast<size_t>(std::clamp<int64_t>(available, 1, kChunkSize));
    TZVInflateStream inflater(data, inputSize);
    out.ProgressNow = [&] { return inflater.TotalOut(); };
    for (;;) {
        FireProgress(out);
        if (FArc.FProgressCancel)
            return false;
        const int64_t n = inflater.Read(FBuffer.get(), static_cast<int64_t>(FBufferSize));
        if (!Deliver(out, FBuffer.get(), n))
            return false;
        if (out.RangeDone)
            return true;
        if (inflater.Status() == TZVInflateStream::TStatus::Finished)
            return true;
        if (inflater.Status() != TZVInflateStream::TStatus::Running)
            return false; // damaged data, or input that ends before the deflate stream does
    }
}

bool TZVEntryReader::InflateEntryData(
    plat::TStream& data, TOutput& out, const TDirItem& Item, const TZVLocalHeader& lh)
{
    TZVBaseArchiver& a = FArc;
    a.FSkipFile = false;
    // Chunks of 1 MiB; a smaller entry needs no more than its own size (one more byte shows
    // output beyond the declared size).
    const size_t wanted = static_cast<size_t>(
        std::clamp<uint64_t>(std::max(out.Declared + 1, uint64_t(data.Size())), 4096, kChunkSize));
    if (FBufferSize < wanted) {
        FBuffer.reset(new uint8_t[wanted]);
        FBufferSize = wanted;
    }
    plat::TStream* plain = &data;
    std::unique_ptr<TZVPkDecryptStream> decrypt;
    if (Item.IsEncrypted()) {
        if (Item.ZVEncryptionAlgorithm != TZVCryptoAlgorithm::caPkzipClassic)
            return false; // AES entries need the AES transform
        bool bad = true;
        do {
            data.SetPosition(0);
            decrypt = std::make_unique<TZVPkDecryptStream>(data);
            bad = a.FPassword.empty()
                || !decrypt->CheckPassword(a.FPassword, lh.crc32, lh.lastModTime, lh.genPurposeFlag);
            if (a.FSuppressPasswordEvent)
                break;
            if (bad)
                a.DoPassword(Item.Name, a.FPassword, a.FSkipFile);
        } while (bad && !a.FSkipFile);
        if (a.FSkipFile)
            return false;
        plain = decrypt.get();
    }
    const uint64_t dataSize = static_cast<uint64_t>(data.Size()) - (Item.IsEncrypted() ? 12 : 0);
    if (Item.CompressionMethod == 0)
        return CopyStored(*plain, out);
    if (dataSize == 0 && out.Declared == 0)
        return true; // an empty entry has nothing to inflate
    return Inflate(*plain, out, static_cast<int64_t>(dataSize));
}

bool TZVEntryReader::DecompressEntry(
    plat::TStream& Source, plat::TStream& Dest, int64_t Offset, int32_t Count, const TDirItem& Item)
{
    TZVBaseArchiver& a = FArc;
    uint8_t raw[TZVLocalHeader::kSize];
    if (Source.Read(raw, sizeof raw) != sizeof raw)
        return false;
    TZVLocalHeader lh;
    lh.Load(raw);
    if (lh.signature != kLocalHeaderSignature)
        return false;
    Source.Seek(int64_t(lh.nameLength) + lh.extraLength, plat::TSeekOrigin::soCurrent);

    int64_t compSize = static_cast<int64_t>(std::min<uint64_t>(Item.CompressedSize(), INT64_MAX / 2));
    const uint64_t uncompSize = Item.UncompressedSize();
    const int64_t position = Source.Position();
    if (a.SpanningMode() == TZVSpanningMode::smNone && a.DMHandle
        && position + compSize > a.DMHandle->CentralDirOffset)
        compSize = std::max<int64_t>(a.DMHandle->CentralDirOffset - position, 0);
    if (Item.IsEncrypted() && Item.ZVEncryptionAlgorithm == TZVCryptoAlgorithm::caPkzipClassic
        && compSize < 12)
        return false;

    a.FProgressMax = Offset + Count != 0 ? Offset + Count
                                         : static_cast<int64_t>(std::min<uint64_t>(uncompSize, INT64_MAX));
    if (a.FProgressMax == 0)
        a.FProgressMax = 2;
    a.FSkipFile = false;
    if (Item.CompressionMethod == 9)
        throw EZVException(55, &a);
    if (Item.CompressionMethod != 0 && Item.CompressionMethod != 8)
        return false;

    TZVSourceWindow window(&Source, compSize, [&a]() -> plat::TStream* { return a.NextReadVolume(); });
    TOutput out { Dest, Item, Offset, Count, uncompSize, 0, 0xFFFFFFFF, false, false, {} };
    bool result = InflateEntryData(window, out, Item, lh);
    if (result && Item.CompressionMethod == 0 && !out.RangeDone && window.Consumed() != window.Size())
        result = false; // the stored data ended early
    if (Count == 0 && static_cast<uint64_t>(out.OutTotal) != uncompSize)
        result = false;
    if (!result)
        return false;
    if (a.FSkipFile || Count != 0) {
        if (Offset > 0 && Count > 0)
            Dest.SetPosition(0);
        return true;
    }
    // The CRC is checked whatever version the entry claims to need.
    return ~out.Crc == Item.CentralDir.crc32;
}
