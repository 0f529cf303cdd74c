#pragma once
// TZVDirManager: the central directory of one archive stream: finds and validates the end
// records (plain and Zip64), loads the entries, detects a self-extractor stub in front, writes
// the directory back, and rebuilds it from the local headers when it cannot be read.

#include "zip/ZVDirArray.h"
#include "zip/ZVTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class TStream;
}
class TZVEngineContext;
class TZVVolumeNumberInfo;
class TZVSignatureScanner;
class TZVReadBuffer;

class TZVDirManager {
public:
    // bCustomStream: the stream is the caller's, not a volume the context opens.
    TZVDirManager(plat::TStream* Stream, TZVEngineContext& Context, bool bCreate, bool bCustomStream);
    ~TZVDirManager();
    TZVDirManager(const TZVDirManager&) = delete;
    TZVDirManager& operator=(const TZVDirManager&) = delete;

    void InitCentralDir();
    void LoadDir();
    void SaveDir(bool RecreateCDirEnd, plat::TStream* Stream);
    bool HasCentralDirEnd();
    // The volume holding the end record that HasCentralDirEnd found (the Zip64 locator's count
    // when the 16-bit field holds the marker).
    int64_t LastVolumeNumber();
    bool IsSFXArchive();
    bool IsEncrypted();
    void ApplyStubOffset();
    // Takes the tagged entries of Other: each replaces the entry of its name or is appended,
    // and is tagged here as a merge whose data a commit copies from Other's stream.
    void MergeWith(TZVDirManager& Other);
    void OpenDirVolume(const TZVVolumeNumberInfo& Info);

    // The rebuild from local headers. NamedCount: the entries the end record counts (0 for its
    // marker, -1 when there is no valid end record).
    void RebuildDirectory(int64_t NamedCount = -1);
    // After a rebuild: takes attributes, comments, names and extra fields from the central
    // headers found behind the entries that agree with them (a repair's way to keep what only
    // a directory whose end record is lost records).
    void AdoptCentralHeaders();
    void ScanLocalHeaders(int64_t NamedCount = -1);
    int64_t FindLocalHeader(int64_t From);
    int64_t FindDataDescriptor(int64_t From);
    // The rebuild's steps: one entry from the local header at P (answers where the next header
    // may start), and the data descriptor that agrees with the data (answers its end, or -1).
    int64_t AddLocalEntry(int64_t P, const TZVLocalHeader& lh);
    int64_t FindAgreeingDescriptor(int64_t DataStart, TZVZipCentralDir& cd);
    // Whether a directory of central headers behind the rebuilt entries (from From on, closed by
    // an end record) names just the entries rebuilt, and whether there are as many entries as
    // NamedCount; Whole: such a directory is there; Found: the central headers that follow
    // one another from the first behind From.
    bool CentralHeadersAgree(int64_t From, int64_t NamedCount, bool& Whole, int64_t& Found);
    // Whether a record signature, or the end of the stream, is at At.
    bool HeaderOrEndAt(int64_t At);
    bool CentralHeaderCutAt(int64_t At);

    plat::TStream* FCompressedStream;
    bool FCreate;
    bool FIsCustomStream;
    TZVDirArray RBCDir;
    TZVDirArray CDir;
    std::string ArchiveComment;
    TZVZip64CentralDirEndLocator Zip64CentralDirEndLocator;
    TZVZip64CentralDirEnd Zip64CentralDirEnd;
    TZVZipCentralDirEnd CentralDirEnd;
    int64_t StubSize = 0;
    bool FZip64 = false;
    bool Aborted = false;
    bool Rebuilt = false; // the directory was rebuilt from the local headers
    // The rebuild passed over a local header, or the directory it found names entries it did
    // not find or fewer than it found: entries are lost.
    bool RebuildLost = false;
    std::vector<std::string> RebuildLostNames; // the entries that directory names and the rebuild lost
    // The bytes (from, to) the rebuild passed over or found cut off: lost entries, or the lost
    // directory (an empty range at the end of an archive cut at an entry's end).
    std::vector<std::pair<int64_t, int64_t>> RebuildLostRanges;
    // A whole directory closed by an end record behind the entries names just the rebuilt ones.
    bool RebuildConfirmed = false;
    // The directory was rebuilt and nothing confirms that it holds every entry: a reading fails
    // as damaged, and a commit would write a loss out.
    bool RebuildUnconfirmed() const { return Rebuilt && (RebuildLost || !RebuildConfirmed); }
    int64_t CentralDirOffset = 0;

private:
    TZVEngineContext& FContext;
    std::unique_ptr<TZVSignatureScanner> FScanner; // during scans only
    int64_t FEndRecordPos = -1; // where HasCentralDirEnd found the end record
    // Taken by LoadEntries for the checks that follow it: the entry whose local header comes
    // first, and where each entry's header and data lie (local header offset, end of the data
    // with the directory's name length, that length).
    int FFirstEntry = -1;
    struct TSpan {
        uint64_t At, End;
        uint16_t NameLength;
        bool operator<(const TSpan& o) const { return At < o.At || (At == o.At && End < o.End); }
    };
    std::vector<TSpan> FSpans;
    TZVSignatureScanner& Scanner();

    bool FindEndRecord(uint32_t Signature, TZVZipCentralDirEnd& Record, int64_t& Position);
    bool ValidateEndRecord(int64_t P, TZVZipCentralDirEnd& Record);
    bool ReadZip64Records(const TZVZipCentralDirEnd& R, int64_t& EndPos);
    bool ReadZip64Locator(int64_t& EndPos);
    bool ReadZip64EndRecord(int64_t& EndPos);
    bool Zip64EndRecordAt(int64_t At);
    // count kWalkDirectory: as many entries as the central headers from start to dirEnd.
    static constexpr uint64_t kWalkDirectory = UINT64_MAX;
    void LoadEntries(int64_t start, uint64_t count, int64_t dirEnd, bool spanning);
    uint64_t CountCentralHeaders(TZVReadBuffer& Dir, size_t Size) const;
    // Across volumes: n bytes of the directory, which may go on in the next volume (the last one
    // running out is damage).
    void ReadSpanned(void* out, size_t n);
    void OpenNextDirVolume();
    // RawName: the name's bytes as stored, which a Unicode path field must belong to.
    void ParseExtraFields(TDirItem& item, const uint8_t* data, size_t L, const std::string& RawName);
    void CheckCompressedSizes();
    // Shift: by how much the offsets were moved past a stub.
    void RefuseOverlaps(int64_t Shift);
    // The end of Span's data as its local header's name length puts it.
    uint64_t LocalSpanEnd(const TSpan& Span, int64_t Shift);
    // Finds the stub in front of a one-file archive (StubSize) and answers by how much its
    // offsets must move: 0 when they count the stub already.
    int64_t FindStubSize(int64_t EndPos, int64_t DirStart);
    bool LocalHeaderMatches(int64_t Q, const TDirItem& Item);
    void MoveOffsets(int64_t By);
    bool OffsetsIncludeStub();
    void WriteSFXStub();
    // The steps of SaveDir.
    int64_t OldDirectoryStart();
    void AppendCentralHeader(TDirItem& item, plat::TStream& dir);
    void AppendZip64Field(const TDirItem& item, size_t zip64Size, plat::TStream& dir);
    void WriteEndRecords(int64_t DirStart, int32_t V0, int64_t DirSize);
    void SaveDirOnVolumes();
    void WriteZip64EndRecords(int64_t DirStart, int64_t DirSize, int32_t V0, int32_t V1);
    std::string DecodeName(const std::string& bytes, uint16_t flags, uint16_t madeBy) const;
    std::string EncodeName(const TDirItem& item, uint16_t& flags) const;
    bool Spanning() const;
};
