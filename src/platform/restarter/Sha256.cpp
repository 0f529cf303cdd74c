/*
 * Computes SHA-256 digests of files, file ranges and memory, and can hash a stream as a whole and
 * in pieces in one pass. FileSha256 feeds its blocks to TSha256Chunks when piece digests are
 * wanted and to a plain hash otherwise; the file's own digest is the same either way. Results pass
 * through HexOf, which also leaves the hash object ready for new data.
 */
#include "platform/restarter/Sha256.h"

#include <cryptopp/sha.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace plat {

namespace {

// Large enough that the reads cost little beside the hash, small enough to stay in the cache.
constexpr size_t kBlock = size_t(1) << 18;

// Crypto++'s SHA-256 takes the processor's SHA instructions where there are some.
std::string HexOf(CryptoPP::SHA256& sha)
{
    CryptoPP::byte digest[CryptoPP::SHA256::DIGESTSIZE];
    // Final restarts the hash, which is why Add can go on with the same Chunk object for the next
    // piece.
    sha.Final(digest);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * sizeof digest);
    for (const CryptoPP::byte b : digest) {
        hex += digits[b >> 4];
        hex += digits[b & 0xF];
    }
    return hex;
}

} // namespace

struct TSha256Chunks::TState {
    int64_t ChunkBytes;
    // Bytes already in the open piece; below ChunkBytes whenever Add returns.
    int64_t InChunk = 0;
    CryptoPP::SHA256 Whole;
    CryptoPP::SHA256 Chunk;
    std::vector<std::string> Chunks;
};

TSha256Chunks::TSha256Chunks(int64_t ChunkBytes)
    : FState(std::make_unique<TState>())
{
    // With a piece size of 0 the loop in Add would never advance.
    FState->ChunkBytes = std::max<int64_t>(ChunkBytes, 1);
}

TSha256Chunks::~TSha256Chunks() = default;

void TSha256Chunks::Add(const void* Data, size_t Size)
{
    TState& s = *FState;
    const auto* bytes = static_cast<const CryptoPP::byte*>(Data);
    s.Whole.Update(bytes, Size);
    while (Size > 0) {
        // Takes no more than the open piece still lacks. With pieces of 1048576 and 1048000 bytes
        // in the open one, a run of 1000 gives it 576, closes it, and starts the next with 424.
        const size_t n = static_cast<size_t>(std::min<int64_t>(int64_t(Size), s.ChunkBytes - s.InChunk));
        s.Chunk.Update(bytes, n);
        bytes += n;
        Size -= n;
        s.InChunk += int64_t(n);
        if (s.InChunk == s.ChunkBytes) {
            s.Chunks.push_back(HexOf(s.Chunk));
            s.InChunk = 0;
        }
    }
}

std::string TSha256Chunks::Finish(std::vector<std::string>& Chunks)
{
    TState& s = *FState;
    // The shorter last piece; when the length is a multiple of the piece size there is none.
    if (s.InChunk > 0)
        s.Chunks.push_back(HexOf(s.Chunk));
    s.InChunk = 0;
    Chunks = std::move(s.Chunks);
    s.Chunks.clear();
    return HexOf(s.Whole);
}

bool FileSha256(const std::string& Path, std::string& Hex, int64_t& Size, std::vector<std::string>* Chunks)
{
    const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    CryptoPP::SHA256 sha;
    TSha256Chunks pieces;
    const std::unique_ptr<CryptoPP::byte[]> block(new CryptoPP::byte[kBlock]);
    int64_t total = 0;
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, block.get(), kBlock);
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (Chunks)
            pieces.Add(block.get(), static_cast<size_t>(n));
        else
            sha.Update(block.get(), static_cast<size_t>(n));
        total += n;
    }
    ::close(fd);
    if (!ok)
        return false;
    // The results are set only after the file was read to its end, so a failure leaves the
    // caller's values alone.
    Hex = Chunks ? pieces.Finish(*Chunks) : HexOf(sha);
    Size = total;
    return true;
}

bool RangeSha256(int Fd, int64_t Offset, int64_t Length, std::string& Hex)
{
    CryptoPP::SHA256 sha;
    const std::unique_ptr<CryptoPP::byte[]> block(new CryptoPP::byte[kBlock]);
    while (Length > 0) {
        // pread takes its own offset and leaves the file position alone, so several threads can
        // hash ranges of one descriptor.
        const ssize_t n
            = ::pread(Fd, block.get(), size_t(std::min<int64_t>(Length, int64_t(kBlock))), Offset);
        if (n < 0 && errno == EINTR)
            continue;
        // The end of the file before Length bytes is a failure too, not a shorter digest.
        if (n <= 0)
            return false;
        sha.Update(block.get(), static_cast<size_t>(n));
        Offset += n;
        Length -= n;
    }
    Hex = HexOf(sha);
    return true;
}

std::string Sha256Hex(const std::string& Bytes)
{
    CryptoPP::SHA256 sha;
    sha.Update(reinterpret_cast<const CryptoPP::byte*>(Bytes.data()), Bytes.size());
    return HexOf(sha);
}

} // namespace plat
