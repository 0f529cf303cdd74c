#pragma once
// SHA-256 of a file, as lower-case hex, through Crypto++ (the processor's SHA instructions where it
// has them). The restarter, a program of its own, checks the files it is handed with it, and the
// update computes what it hands over with the same code.
//
// Beside a file's own digest the update records those of its pieces of kSha256ChunkBytes (the last
// one shorter): one digest is one stream that no second core can help with, while the pieces can be
// checked side by side.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// Large enough that a piece's digest costs little beside its bytes, small enough that a 50 MB file
// spreads over every core and that the cores end together: a core that starts late, or that another
// program holds for a moment, leaves at most a small piece for the end.
constexpr int64_t kSha256ChunkBytes = int64_t(1) << 20;

// The digest of the file's bytes and its size; false when it cannot be read through. With Chunks,
// also the digests of its pieces.
bool FileSha256(
    const std::string& Path, std::string& Hex, int64_t& Size, std::vector<std::string>* Chunks = nullptr);
// The digest of Length bytes of the open file Fd from Offset on; false when fewer can be read.
bool RangeSha256(int Fd, int64_t Offset, int64_t Length, std::string& Hex);
// The digest of bytes in memory.
std::string Sha256Hex(const std::string& Bytes);

// The digest of bytes that come in runs of any length, and those of their pieces.
class TSha256Chunks {
public:
    explicit TSha256Chunks(int64_t ChunkBytes = kSha256ChunkBytes);
    ~TSha256Chunks();
    TSha256Chunks(const TSha256Chunks&) = delete;
    TSha256Chunks& operator=(const TSha256Chunks&) = delete;

    void Add(const void* Data, size_t Size);
    // The digest of every byte added; Chunks gets those of the pieces (none for no bytes).
    std::string Finish(std::vector<std::string>& Chunks);

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

} // namespace plat
