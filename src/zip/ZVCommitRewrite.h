#pragma once
// The commit's pass over the entries from the first changed one: each written anew, copied from
// the old archive, or, when it fails and the user ignores it, kept in its old version or left
// out. TZVCommit is the state of one commit that the archive component sets up and this part
// writes through.

#include "platform/fs/ReplacementFile.h"
#include "platform/fs/Stream.h"
#include "zip/ZVEntryWriter.h"
#include "zip/ZVTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TZVDirManager;

// A new archive file as a commit or a repair writes it: a short write (a full disk) asks the
// disk-full policy (DiskFull, which raises to give up) and is written again, so that directory
// and gathered entries are handled like entry data.
class TZVRetryingStream : public plat::TStream {
public:
    TZVRetryingStream(plat::TStream& Out, const std::function<bool()>& DiskFull)
        : FOut(Out)
        , FDiskFull(DiskFull)
    {
    }
    int64_t Read(void* Buffer, int64_t Count) override { return FOut.Read(Buffer, Count); }
    int64_t Write(const void* Buffer, int64_t Count) override
    {
        const auto* p = static_cast<const uint8_t*>(Buffer);
        for (int64_t left = Count; left > 0;) {
            const int64_t n = FOut.Write(p, left);
            if (n > 0) {
                p += n;
                left -= n;
            } else {
                FDiskFull();
            }
        }
        return Count;
    }
    int64_t Seek(int64_t Offset, plat::TSeekOrigin Origin) override { return FOut.Seek(Offset, Origin); }
    int64_t Size() override { return FOut.Size(); }
    void SetSize(int64_t NewSize) override { FOut.SetSize(NewSize); }

private:
    plat::TStream& FOut;
    const std::function<bool()>& FDiskFull;
};
class TZVEngineContext;
class TZVEntryReader;

struct TZVCommit {
    int First = 0; // first entry that changed
    int64_t Base = 0; // where the rewrite starts in the old archive
    plat::TStream* Out = nullptr; // where the entries from First on go
    plat::TStream* Old = nullptr; // where kept entries are copied from
    int64_t OldBase = 0; // the old-archive offset of Old's position 0
    TZVProcessOperation Operation = TZVProcessOperation::poDelete;
    std::unique_ptr<TZVEntryWriter> Writer;
    std::vector<std::pair<std::string, bool>> Moved; // stored moved sources, and whether each is a folder
    // Kept entries not yet written: small ones gathered in memory for one write; from a large
    // one on, entries that lie one after the other in the old archive as one run (copied in the
    // kernel when both sides are files). Out's real end is behind them.
    std::string Pending;
    int64_t RunStart = 0, RunLength = 0;
    plat::TReplacementFile* Fresh = nullptr; // the new file, for file archives
    plat::TFileStream* OldFile = nullptr;
    // After a short write to a new file: true to write again, or TCommitStopped.
    std::function<bool()> DiskFull;
    // Out's real end while only kept entries are written, so that placing each of them costs no
    // system call; -1 once something else may have written to Out.
    int64_t Written = -1;
    static constexpr size_t kPendingLimit = 1 << 20;
    static constexpr int64_t kSmallEntry = 1 << 16;
    // A file commit copies large entries in the kernel and reads only their headers, so an old
    // file of such entries is read in small pieces.
    static constexpr int64_t kHeaderRead = 1 << 12;
    int64_t OutPosition()
    {
        if (Written < 0)
            Written = Out->Position();
        return Written + static_cast<int64_t>(Pending.size()) + RunLength;
    }
    void Keep(int64_t OldPos, int64_t Length)
    {
        if (RunLength > 0 && RunStart + RunLength == OldPos) {
            RunLength += Length; // small entries too, once a run is under way
            return;
        }
        if (Length < kSmallEntry) {
            FlushRun();
            const size_t at = Pending.size();
            Pending.resize(at + static_cast<size_t>(Length));
            Old->SetPosition(OldPos);
            Old->ReadBuffer(Pending.data() + at, Length);
            if (Pending.size() >= kPendingLimit)
                FlushPending();
            return;
        }
        FlushPending();
        FlushRun();
        RunStart = OldPos;
        RunLength = Length;
    }
    void FlushPending()
    {
        if (Pending.empty())
            return;
        OutPosition();
        Out->WriteBuffer(Pending.data(), static_cast<int64_t>(Pending.size()));
        Written += static_cast<int64_t>(Pending.size());
        Pending.clear();
    }
    void FlushRun()
    {
        if (RunLength == 0)
            return;
        OutPosition();
        if (Fresh) {
            Fresh->CopyRange(*OldFile, RunStart + OldBase, RunLength);
        } else {
            Old->SetPosition(RunStart);
            Out->CopyFrom(*Old, RunLength);
        }
        Written += RunLength;
        RunLength = 0;
    }
    // Writes what is gathered, before anything is written to Out directly.
    void Flush()
    {
        FlushPending();
        FlushRun();
        Written = -1;
    }
};

// Works on Dir's directory (the new one, and the one the transaction began with); merged
// entries are checked through Reader.
class TZVCommitRewrite {
public:
    TZVCommitRewrite(TZVEngineContext& Context, TZVDirManager& Dir, TZVEntryReader& Reader)
        : FContext(Context)
        , FDir(Dir)
        , FReader(Reader)
    {
    }
    // False when the commit is cancelled or aborted.
    bool RewriteEntries(TZVCommit& C);

private:
    bool WriteOneEntry(TZVCommit& C, int Index, TZVAction& Action);
    void CopyEntry(TZVCommit& C, int Index);
    bool CopyMergedEntry(TZVCommit& C, int Index, TZVAction& Action);
    // Raises when a merged entry's data fails its check; Span is its stored length.
    void VerifyMergedData(const TDirItem& Item, int64_t Span);
    bool KeepOldOrDrop(TZVCommit& C, int& Index);

    TZVEngineContext& FContext;
    TZVDirManager& FDir;
    TZVEntryReader& FReader;
};
