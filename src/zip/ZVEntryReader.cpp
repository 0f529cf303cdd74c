#include "zip/ZVEntryReader.h"

#include "platform/fs/Stream.h"
#include "zip/ZVAesDecryptStream.h"
#include "zip/ZVDeflate.h"
#include "zip/ZVEngineContext.h"
#include "zip/ZVInflateStream.h"
#include "zip/ZVPkDecryptStream.h"
#include "zip/ZVSourceWindow.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {
constexpr int64_t kChunkSize = 0x100000;
constexpr int64_t kStoredPiece = 65535;
constexpr uint64_t kDeflateMaxRatio = 1032; // the most output deflate gives per input byte
constexpr uint64_t kMinDeflateChunk = 0x10000;
constexpr int kNoVolume = -1;
} // namespace

bool IsEntryFailure(TZVEntryStatus Status)
{
    return Status != TZVEntryStatus::esOk && Status != TZVEntryStatus::esSkipped
        && Status != TZVEntryStatus::esCancelled;
}

EZVException EntryFailureError(TZVEntryStatus Status, const TDirItem& Item, const plat::TComponent* Source)
{
    if (Status == TZVEntryStatus::esDeflate64)
        return EZVException(zneDeflate64, Source);
    if (Status == TZVEntryStatus::esUnknownMethod)
        return EZVException(zneUnsupportedMethod, { static_cast<int64_t>(Item.CompressionMethod) }, Source);
    if (Status == TZVEntryStatus::esNameMismatch)
        return EZVException(zneLocalNameMismatch, { Item.Name }, Source);
    return EZVException(zneEntryDamaged, Source);
}

bool DecodesMethod(uint16_t Method)
{
    return Method == kMethodStored || Method == kMethodDeflate;
}

bool LocalHeaderAgrees(const TZVLocalHeader& Local, const TDirItem& Item)
{
    const TZVZipCentralDir& cd = Item.CentralDir;
    return Local.compMethod == cd.compMethod
        && ((Local.genPurposeFlag ^ cd.genPurposeFlag) & kFlagEncrypted) == 0 && LocalSizesAgree(Local, cd);
}

TZVLocalHeader ReadLocalHeader(plat::TStream& Source, int64_t At, std::string& Name)
{
    uint8_t raw[TZVLocalHeader::kSize];
    Source.SetPosition(At);
    Source.ReadBuffer(raw, sizeof raw);
    TZVLocalHeader lh;
    lh.Load(raw);
    Name.assign(lh.nameLength, '\0');
    if (!Name.empty())
        Source.ReadBuffer(Name.data(), lh.nameLength);
    return lh;
}

// Where the entry's output goes and what has been seen of it.
struct TZVEntryReader::TOutput {
    plat::TStream& Dest;
    const TDirItem& Item;
    int64_t Offset;
    int64_t Count;
    uint64_t Declared; // the entry's uncompressed size: no output goes past it
    int64_t ProgressMax;
    int64_t OutTotal = 0;
    uint32_t Crc = 0xFFFFFFFF;
    bool RangeDone = false;
    bool WantCrc = true; // AE-2 hides the CRC, so its entries skip it
    std::function<int64_t()> ProgressNow;
};

void TZVEntryReader::FireProgress(TOutput& out)
{
    const double share = static_cast<double>(out.ProgressNow()) / static_cast<double>(out.ProgressMax);
    FContext.EntryProgress(out.Item.Name, out.Item.Operation, share);
}

bool TZVEntryReader::Write(plat::TStream& dest, const uint8_t* bytes, int64_t n)
{
    // The position is asked only after a short write: the write moved it by what it took.
    for (int64_t written; (written = dest.Write(bytes, n)) < n;) {
        const int64_t pos = dest.Position() - std::max<int64_t>(written, 0);
        if (!FContext.RetryAfterDiskFull(kNoVolume))
            return false;
        dest.SetPosition(pos);
    }
    return true;
}

TZVEntryStatus TZVEntryReader::Deliver(TOutput& out, const uint8_t* bytes, int64_t n)
{
    if (n <= 0)
        return TZVEntryStatus::esOk;
    if (static_cast<uint64_t>(out.OutTotal) + static_cast<uint64_t>(n) > out.Declared)
        return TZVEntryStatus::esCorruptData; // more data than the entry declares: never written
    if (out.WantCrc)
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
    if (to > from && !Write(out.Dest, bytes + from, to - from))
        return TZVEntryStatus::esCancelled;
    return TZVEntryStatus::esOk;
}

TZVEntryStatus TZVEntryReader::CopyStored(plat::TStream& data, TOutput& out)
{
    int64_t handled = 0;
    out.ProgressNow = [&] { return handled; };
    for (;;) {
        const int64_t n = data.Read(FBuffer.get(), static_cast<int64_t>(FBufferSize));
        if (n <= 0)
            return TZVEntryStatus::esOk; // the caller compares what arrived with what was declared
        for (int64_t p = 0; p < n; p += kStoredPiece) {
            const int64_t piece = std::min(kStoredPiece, n - p);
            handled += piece;
            FireProgress(out);
            if (FContext.Cancelled())
                return TZVEntryStatus::esCancelled;
            const TZVEntryStatus delivered = Deliver(out, FBuffer.get() + p, piece);
            if (delivered != TZVEntryStatus::esOk)
                return delivered;
            if (out.RangeDone)
                return TZVEntryStatus::esOk;
        }
    }
}

TZVEntryStatus TZVEntryReader::Inflate(plat::TStream& data, TOutput& out, int64_t available)
{
    const size_t inputSize = static_cast<size_t>(std::clamp<int64_t>(available, 1, kChunkSize));
    if (FInflater)
        FInflater->Restart(data, inputSize);
    else
        FInflater = std::make_unique<TZVInflateStream>(data, inputSize);
    TZVInflateStream& inflater = *FInflater;
    out.ProgressNow = [&] { return inflater.TotalOut(); };
    for (;;) {
        FireProgress(out);
        if (FContext.Cancelled())
            return TZVEntryStatus::esCancelled;
        const int64_t n = inflater.Read(FBuffer.get(), static_cast<int64_t>(FBufferSize));
        const TZVEntryStatus delivered = Deliver(out, FBuffer.get(), n);
        if (delivered != TZVEntryStatus::esOk)
            return delivered;
        if (out.RangeDone)
            return TZVEntryStatus::esOk;
        switch (inflater.Status()) {
        case TZVInflateStream::TStatus::Running:
            break;
        case TZVInflateStream::TStatus::Finished:
            return TZVEntryStatus::esOk;
        case TZVInflateStream::TStatus::Truncated:
            return TZVEntryStatus::esTruncated; // the input ends before the deflate stream does
        case TZVInflateStream::TStatus::DataError:
            return TZVEntryStatus::esCorruptData;
        }
    }
}

TZVEntryStatus TZVEntryReader::OpenEncrypted(plat::TStream& data, const TDirItem& Item,
    const TZVLocalHeader& lh, std::unique_ptr<plat::TStream>& plain)
{
    const bool aes = IsAesAlgorithm(Item.ZVEncryptionAlgorithm);
    if (aes && TZVAesDecryptStream(data, Item).DataSize() < 0)
        return TZVEntryStatus::esTruncated; // no room for the start block and the code
    std::string password = FContext.EntryPassword();
    for (;;) {
        data.SetPosition(0);
        bool fits;
        if (aes) {
            auto decrypt = std::make_unique<TZVAesDecryptStream>(data, Item);
            // The start block is read whatever the password, so a wrong one the user insists
            // on still meets the authentication code.
            fits = decrypt->CheckPassword(password) && !password.empty();
            plain = std::move(decrypt);
        } else {
            auto decrypt = std::make_unique<TZVPkDecryptStream>(data);
            fits = !password.empty()
                && decrypt->CheckPassword(password, lh.crc32, lh.lastModTime, lh.genPurposeFlag);
            plain = std::move(decrypt);
        }
        if (fits)
            return TZVEntryStatus::esOk;
        switch (FContext.AskPassword(Item.Name, password)) {
        case TZVPasswordAnswer::paSkip:
            return TZVEntryStatus::esSkipped;
        case TZVPasswordAnswer::paGiveUp:
            return TZVEntryStatus::esOk;
        case TZVPasswordAnswer::paRetry:
            break;
        }
    }
}

TZVEntryStatus TZVEntryReader::ReadEntryData(
    plat::TStream& data, TOutput& out, const TDirItem& Item, const TZVLocalHeader& lh)
{
    // Chunks of up to 1 MiB; a smaller entry needs no more than its own size (one more byte
    // shows output beyond the declared size), and a declared size far beyond what the data can
    // give does not make the buffer grow.
    const uint64_t available = static_cast<uint64_t>(data.Size());
    const uint64_t useful = Item.CompressionMethod == kMethodStored
        ? available + 1
        : std::max<uint64_t>(available * kDeflateMaxRatio, kMinDeflateChunk);
    const size_t wanted
        = static_cast<size_t>(std::clamp<uint64_t>(std::min(out.Declared + 1, useful), 4096, kChunkSize));
    if (FBufferSize < wanted) {
        FBuffer.reset(new uint8_t[wanted]);
        FBufferSize = wanted;
    }
    plat::TStream* plain = &data;
    std::unique_ptr<plat::TStream> decrypt;
    if (Item.IsEncrypted()) {
        const TZVEntryStatus opened = OpenEncrypted(data, Item, lh, decrypt);
        if (opened != TZVEntryStatus::esOk)
            return opened;
        plain = decrypt.get();
    }
    auto* aes = dynamic_cast<TZVAesDecryptStream*>(decrypt.get());
    const uint64_t dataSize = aes
        ? static_cast<uint64_t>(aes->DataSize())
        : static_cast<uint64_t>(data.Size()) - (decrypt ? kPkEncryptionHeaderSize : 0);
    TZVEntryStatus status;
    if (Item.CompressionMethod == kMethodStored)
        status = CopyStored(*plain, out);
    else if (dataSize == 0 && out.Declared == 0)
        status = TZVEntryStatus::esOk; // an empty entry has nothing to inflate
    else
        status = Inflate(*plain, out, static_cast<int64_t>(dataSize));
    // The code is checked for the whole entry, also when its data failed otherwise: damaged
    // or wrongly keyed AES data is named as such.
    const bool verify = aes && out.Count == 0 && out.Offset == 0
        && (status == TZVEntryStatus::esOk || IsEntryFailure(status));
    if (verify && !aes->Verify(Item, ~out.Crc))
        return TZVEntryStatus::esAuthMismatch;
    return status;
}

TZVEntryStatus TZVEntryReader::DecompressEntry(plat::TStream& Source, plat::TStream& Dest, int64_t Offset,
    int32_t Count, const TDirItem& Item, int64_t DataEnd)
{
    uint8_t raw[TZVLocalHeader::kSize];
    if (Source.Read(raw, sizeof raw) != sizeof raw)
        return TZVEntryStatus::esTruncated;
    TZVLocalHeader lh;
    lh.Load(raw);
    if (lh.signature != kLocalHeaderSignature)
        return TZVEntryStatus::esBadSignature;
    // A name the directory does not give (a "../" one among them) is never written under the
    // directory's name: which of the two is meant cannot be told. Entries this session wrote
    // have no stored bytes to compare with.
    const std::string& stored = Item.StoredBytes();
    if (!stored.empty()) {
        if (lh.nameLength != stored.size())
            return TZVEntryStatus::esNameMismatch;
        FName.resize(stored.size());
        if (Source.Read(FName.data(), static_cast<int64_t>(FName.size()))
            != static_cast<int64_t>(FName.size()))
            return TZVEntryStatus::esTruncated;
        if (FName != stored)
            return TZVEntryStatus::esNameMismatch;
    } else {
        Source.Seek(lh.nameLength, plat::TSeekOrigin::soCurrent);
    }
    Source.Seek(lh.extraLength, plat::TSeekOrigin::soCurrent);

    int64_t compSize = static_cast<int64_t>(std::min<uint64_t>(Item.CompressedSize(), INT64_MAX / 2));
    const uint64_t uncompSize = Item.UncompressedSize();
    const int64_t position = Source.Position();
    if (DataEnd >= 0 && position + compSize > DataEnd)
        compSize = std::max<int64_t>(DataEnd - position, 0);
    if (Item.IsEncrypted() && Item.ZVEncryptionAlgorithm == TZVCryptoAlgorithm::caPkzipClassic
        && compSize < kPkEncryptionHeaderSize)
        return TZVEntryStatus::esTruncated;

    int64_t progressMax = Offset + Count != 0
        ? Offset + Count
        : static_cast<int64_t>(std::min<uint64_t>(uncompSize, INT64_MAX));
    if (progressMax == 0)
        progressMax = 2;
    if (Item.CompressionMethod == kMethodDeflate64)
        return TZVEntryStatus::esDeflate64;
    if (Item.CompressionMethod != kMethodStored && Item.CompressionMethod != kMethodDeflate)
        return TZVEntryStatus::esUnknownMethod;

    TZVSourceWindow window(
        &Source, compSize, [this]() -> plat::TStream* { return FContext.NextReadVolume(); });
    const bool crcHidden
        = Item.IsEncrypted() && IsAesAlgorithm(Item.ZVEncryptionAlgorithm) && AesVersionOf(Item) != 1;
    TOutput out { Dest, Item, Offset, Count, uncompSize, progressMax, 0, 0xFFFFFFFF, false, !crcHidden, {} };
    const TZVEntryStatus status = ReadEntryData(window, out, Item, lh);
    if (status != TZVEntryStatus::esOk)
        return status;
    if (Item.Damaged)
        return TZVEntryStatus::esCorruptData; // nothing to verify the bytes against
    if (Item.CompressionMethod == kMethodStored && !out.RangeDone && window.Consumed() != window.Size())
        return TZVEntryStatus::esTruncated; // the stored data ended early
    if (Count == 0 && static_cast<uint64_t>(out.OutTotal) != uncompSize)
        // Stored data that stops short ran out; a deflate stream that ended properly gave
        // another size than declared.
        return Item.CompressionMethod == kMethodStored ? TZVEntryStatus::esTruncated
                                                       : TZVEntryStatus::esCorruptData;
    if (Count != 0) {
        if (Offset > 0 && Count > 0)
            Dest.SetPosition(0);
        return TZVEntryStatus::esOk;
    }
    // AE-2 hides the CRC (its code was checked instead); every other entry's CRC is checked
    // whatever version it claims to need.
    if (!out.WantCrc)
        return TZVEntryStatus::esOk;
    return ~out.Crc == Item.CentralDir.crc32 ? TZVEntryStatus::esOk : TZVEntryStatus::esCrcMismatch;
}
