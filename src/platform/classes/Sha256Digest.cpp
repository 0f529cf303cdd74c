/*
 * Feeds pieces into one running hash and writes its 32-byte result as 64 hex digits. Final also
 * restarts the hash, so the next Add begins a new digest.
 */
#include "platform/classes/Sha256Digest.h"

#include <cryptopp/sha.h>

namespace plat {

struct TSha256Digest::TState {
    CryptoPP::SHA256 Hash;
};

TSha256Digest::TSha256Digest()
    : FState(std::make_unique<TState>())
{
}

TSha256Digest::~TSha256Digest() = default;

void TSha256Digest::Add(const void* Data, size_t Size)
{
    FState->Hash.Update(static_cast<const CryptoPP::byte*>(Data), Size);
}

std::string TSha256Digest::Hex()
{
    CryptoPP::byte digest[CryptoPP::SHA256::DIGESTSIZE];
    FState->Hash.Final(digest);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * sizeof digest);
    for (const CryptoPP::byte b : digest) {
        // The high half comes first: byte 0xA7 gives "a7".
        hex += digits[b >> 4];
        hex += digits[b & 0xF];
    }
    return hex;
}

} // namespace plat
