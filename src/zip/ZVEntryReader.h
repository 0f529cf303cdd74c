#pragma once
// TZVEntryReader: turns one stored entry back into its bytes. It reads the local header, asks
// for the password until it fits, stacks the decryption and inflate streams on the entry's
// compressed bytes, writes the output (or a range of it) and verifies size and CRC-32.

#include "zip/ZVTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {
class TStream;
}
class TZVBaseArchiver;

class TZVEntryReader {
public:
    explicit TZVEntryReader(TZVBaseArchiver& Arc)
        : FArc(Arc)
    {
    }

    // Source stands at the entry's local header. True when the entry (or the range Offset,
    // Count) was delivered and verified, or skipped at the password prompt (the archiver's skip
    // flag tells which); False when it failed its checks, could not be read, uses an unknown
    // method or was cancelled. Raises native code 55 for Deflate64.
    bool DecompressEntry(
        plat::TStream& Source, plat::TStream& Dest, int64_t Offset, int32_t Count, const TDirItem& Item);

private:
    struct TOutput;
    bool InflateEntryData(plat::TStream& data, TOutput& out, const TDirItem& Item, const TZVLocalHeader& lh);
    bool CopyStored(plat::TStream& data, TOutput& out);
    bool Inflate(plat::TStream& data, TOutput& out, int64_t available);
    bool Deliver(TOutput& out, const uint8_t* bytes, int64_t n);
    void FireProgress(TOutput& out);

    TZVBaseArchiver& FArc;
    std::unique_ptr<uint8_t[]> FBuffer; // kept between entries, never zero-filled
    size_t FBufferSize = 0;
};
