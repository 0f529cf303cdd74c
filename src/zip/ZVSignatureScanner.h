#pragma once
// TZVSignatureScanner: finds record signatures in an archive stream and reads the bytes around
// them through one buffer that only moves forward, so that a scan over input full of
// signatures costs one read of the stream instead of one buffer per candidate.

#include <cstdint>
#include <vector>

namespace plat {
class TStream;
}

class TZVSignatureScanner {
public:
    explicit TZVSignatureScanner(plat::TStream& Stream);

    // The first position at or after From where Signature starts; -1 when there is none.
    int64_t Find(int64_t From, uint32_t Signature);
    // Copies Count bytes from At; false when they are not all inside the stream.
    bool Peek(int64_t At, uint8_t* Out, int Count);

    plat::TStream& Stream() const { return FStream; }
    int64_t Size() const { return FSize; }

private:
    // Makes the buffer hold [At, At + Count) when the stream has those bytes.
    bool Cover(int64_t At, int64_t Count);

    plat::TStream& FStream;
    int64_t FSize;
    std::vector<uint8_t> FBuffer;
    int64_t FStart = 0; // stream position of FBuffer[0]
    int64_t FLength = 0; // valid bytes in FBuffer
    int64_t FChunk = 0; // how much the next read takes: small after a jump, growing while a search goes on
};
