#pragma once
// TZVEntryReader: turns one stored entry back into its bytes. It reads the local header, asks
// for the password until it fits, stacks the decryption and inflate streams on the entry's
// compressed bytes, writes the output (or a range of it) and verifies size and CRC-32. All it
// needs from its surroundings comes through the engine context.

#include "zip/ZVException.h"
#include "zip/ZVInflateStream.h"
#include "zip/ZVTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plat {
class TStream;
}
class TZVEngineContext;

// How the decompression of one entry ended.
enum class TZVEntryStatus : uint8_t {
    esOk, // delivered and verified (or the asked range delivered)
    esSkipped, // left out at the password prompt
    esCancelled, // the operation was cancelled (progress sink or disk-full policy)
    esBadSignature, // no local header where the directory points
    esUnknownMethod, // a compression method or encryption this engine does not read
    esDeflate64, // Deflate64 (named apart: it has a code and message of its own)
    esTruncated, // the data ends before the entry does
    esCorruptData, // the deflate data is damaged, or gives more or fewer bytes than declared
    esCrcMismatch, // all bytes arrived but their CRC-32 differs from the directory's
    esNameMismatch, // the local header names another file than the directory
    esAuthMismatch // authentication code mismatch: an AES entry's data or password is not the one it was made
                   // with
};

// True for the statuses that mean the entry's data did not pass.
bool IsEntryFailure(TZVEntryStatus Status);

// What a failed reading of Item raises: Deflate64, the other methods this engine does not read
// and a local header of another name say so, every other failure is damage.
EZVException EntryFailureError(TZVEntryStatus Status, const TDirItem& Item, const plat::TComponent* Source);

// Whether this engine decodes data stored with Method (stored and deflate).
bool DecodesMethod(uint16_t Method);

// Whether a local header agrees with Item's directory record: method and encryption, and CRC
// and sizes where the header holds them (a streamed entry's are in its descriptor, values
// behind a Zip64 marker in its extra field). Names are compared apart.
bool LocalHeaderAgrees(const TZVLocalHeader& Local, const TDirItem& Item);

// The local header at At and the name that follows it, as stored.
TZVLocalHeader ReadLocalHeader(plat::TStream& Source, int64_t At, std::string& Name);

class TZVEntryReader {
public:
    explicit TZVEntryReader(TZVEngineContext& Context)
        : FContext(Context)
    {
    }

    // Source stands at the entry's local header. With Count 0 the whole entry goes to Dest and
    // is verified; otherwise Count bytes from Offset. The entry's data is never read past
    // DataEnd (-1: no bound), where the directory begins.
    TZVEntryStatus DecompressEntry(plat::TStream& Source, plat::TStream& Dest, int64_t Offset, int32_t Count,
        const TDirItem& Item, int64_t DataEnd = -1);

private:
    struct TOutput;
    TZVEntryStatus ReadEntryData(
        plat::TStream& data, TOutput& out, const TDirItem& Item, const TZVLocalHeader& lh);
    TZVEntryStatus OpenEncrypted(plat::TStream& data, const TDirItem& Item, const TZVLocalHeader& lh,
        std::unique_ptr<plat::TStream>& plain);
    TZVEntryStatus CopyStored(plat::TStream& data, TOutput& out);
    TZVEntryStatus Inflate(plat::TStream& data, TOutput& out, int64_t available);
    TZVEntryStatus Deliver(TOutput& out, const uint8_t* bytes, int64_t n);
    bool Write(plat::TStream& dest, const uint8_t* bytes, int64_t n);
    void FireProgress(TOutput& out);

    TZVEngineContext& FContext;
    std::unique_ptr<uint8_t[]> FBuffer; // kept between entries, never zero-filled
    size_t FBufferSize = 0;
    std::unique_ptr<TZVInflateStream> FInflater; // kept between entries, restarted for each
    std::string FName; // the local header's name, kept between entries
};
