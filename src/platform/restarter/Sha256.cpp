#include "platform/restarter/Sha256.h"

#include <cryptopp/sha.h>

#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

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

// Fills block from fd up to its size; the bytes read, or -1.
ssize_t ReadFull(int fd, CryptoPP::byte* block, size_t size)
{
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, block + got, size - got);
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

} // namespace

bool FileSha256ReadingAhead(const std::string& Path, std::string& Hex, int64_t& Size)
{
    const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    // A ring of blocks: one thread copies the file's bytes in while this one hashes the block before.
    constexpr size_t kBlock = size_t(1) << 20;
    constexpr size_t kSlots = 4;
    const std::unique_ptr<CryptoPP::byte[]> ring(new CryptoPP::byte[kBlock * kSlots]);
    std::vector<ssize_t> filled(kSlots, 0); // bytes in a slot; 0 free, -1 read error, -2 end
    std::mutex mutex;
    std::condition_variable changed;
    bool stop = false;
    std::thread reader([&] {
        for (size_t i = 0;; ++i) {
            const size_t slot = i % kSlots;
            {
                std::unique_lock<std::mutex> hold(mutex);
                changed.wait(hold, [&] { return stop || filled[slot] == 0; });
                if (stop)
                    return;
            }
            // The slot is free: only this thread touches it until it is published.
            const ssize_t n = ReadFull(fd, ring.get() + slot * kBlock, kBlock);
            std::lock_guard<std::mutex> hold(mutex);
            filled[slot] = n == 0 ? -2 : n;
            changed.notify_all();
            if (n <= 0)
                return;
        }
    });
    CryptoPP::SHA256 sha;
    int64_t total = 0;
    bool ok = true;
    for (size_t i = 0;; ++i) {
        const size_t slot = i % kSlots;
        ssize_t n = 0;
        {
            std::unique_lock<std::mutex> hold(mutex);
            changed.wait(hold, [&] { return filled[slot] != 0; });
            n = filled[slot];
        }
        if (n < 0) {
            ok = n == -2;
            break;
        }
        sha.Update(ring.get() + slot * kBlock, static_cast<size_t>(n));
        total += n;
        std::lock_guard<std::mutex> hold(mutex);
        filled[slot] = 0;
        changed.notify_all();
    }
    {
        std::lock_guard<std::mutex> hold(mutex);
        stop = true;
        changed.notify_all();
    }
    reader.join();
    ::close(fd);
    if (!ok)
        return false;
    Hex = HexOf(sha);
    Size = total;
    return true;
}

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
