#pragma once
// SHA-256 over bytes that come in pieces (a download hashed as it arrives), on the crypto library's
// SHA-256, which uses the processor's SHA instructions where it has them.

#include <cstddef>
#include <memory>
#include <string>

namespace plat {

class TSha256Digest {
public:
    TSha256Digest();
    ~TSha256Digest();
    TSha256Digest(const TSha256Digest&) = delete;
    TSha256Digest& operator=(const TSha256Digest&) = delete;

    void Add(const void* Data, size_t Size);
    // The digest of the bytes added so far, as lower-case hex; the digest then starts again.
    std::string Hex();

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

} // namespace plat
