#include "platform/restarter/Sha256.h"

#include <cryptopp/sha.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace plat {

namespace {

// Crypto++'s SHA-256 takes the processor's SHA instructions where there are some.
std::string HexOf(CryptoPP::SHA256& sha)
{
    CryptoPP::byte digest[CryptoPP::SHA256::DIGESTSIZE];
    sha.Final(digest);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const CryptoPP::byte b : digest) {
        hex += digits[b >> 4];
        hex += digits[b & 0xF];
    }
    return hex;
}

} // namespace

bool FileSha256(const std::string& Path, std::string& Hex, int64_t& Size)
{
    const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    CryptoPP::SHA256 sha;
    // Large enough that the reads cost little beside the hash, small enough to stay in the cache.
    constexpr size_t kBlock = size_t(1) << 18;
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
        sha.Update(block.get(), static_cast<size_t>(n));
        total += n;
    }
    ::close(fd);
    if (!ok)
        return false;
    Hex = HexOf(sha);
    Size = total;
    return true;
}

std::string Sha256Hex(const std::string& Bytes)
{
    CryptoPP::SHA256 sha;
    sha.Update(reinterpret_cast<const CryptoPP::byte*>(Bytes.data()), Bytes.size());
    return HexOf(sha);
}

} // namespace plat
