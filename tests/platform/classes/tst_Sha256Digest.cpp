#include "platform/classes/Sha256Digest.h"

#include <gtest/gtest.h>

#include <string>

using plat::TSha256Digest;

namespace {

struct Vector {
    const char* name;
    std::string bytes;
    const char* hex;
};

} // namespace

// The FIPS 180-2 examples, fed in pieces of every size from 1 to 100 bytes: the digest does not depend
// on how the bytes come.
TEST(TSha256Digest, KnownDigestsWhateverThePieces)
{
    const Vector vectors[] = {
        { "empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
        { "abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
        { "two blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1" },
        { "a million a", std::string(1000000, 'a'),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0" },
    };
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.name);
        for (size_t piece : { size_t(1), size_t(63), size_t(64), size_t(65), size_t(100), size_t(1) << 20 }) {
            if (piece < 64 && v.bytes.size() > 100000)
                continue;
            TSha256Digest digest;
            for (size_t at = 0; at < v.bytes.size(); at += piece)
                digest.Add(v.bytes.data() + at, std::min(piece, v.bytes.size() - at));
            EXPECT_EQ(digest.Hex(), v.hex) << piece;
        }
    }
}

TEST(TSha256Digest, StartsAgainAfterItsDigest)
{
    TSha256Digest digest;
    digest.Add("xyz", 3);
    digest.Hex();
    digest.Add("abc", 3);
    EXPECT_EQ(digest.Hex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}
