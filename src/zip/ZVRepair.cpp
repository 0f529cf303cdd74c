// Rebuilding a damaged archive. The result is written beside its target (the component puts it
// in place), so an abort or a failure changes nothing.

#include "zip/ZVRepair.h"

#include "platform/classes/UndoOnThrow.h"
#include "platform/fs/FileStream.h"
#include "platform/fs/ReplacementFile.h"
#include "zip/ZVCommitRewrite.h"
#include "zip/ZVDirManager.h"
#include "zip/ZVEngineContext.h"
#include "zip/ZVEntryReader.h"
#include "zip/ZVEntryWriter.h"
#include "zip/ZVException.h"
#include "zip/ZVNullStream.h"
#include "zip/ZVPathResolver.h"
#include "zip/ZVReadBuffer.h"
#include "zip/ZVUtils.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace {

constexpr int64_t kRepairReadBuffer = 1 << 20;
constexpr uint64_t kThreadedBytes = 1 << 20; // less data than this is checked on the calling thread
constexpr int64_t kCopyRun = 1 << 20; // the most the copy ahead gathers before it writes
constexpr int64_t kHeaderReadBuffer = 4096; // a header, and no more of the entry behind it

// A full disk that the user chose not to clear: the repair ends as cancelled.
struct TRepairStopped { };

// A candidate entry and where its local header stands in the damaged file.
struct TCandidate {
    TDirItem Item;
    int64_t At = 0;
    int64_t Span = 0;
    const TDirItem* Source = nullptr; // the directory's or the scan's entry it was made from
};

// The component's context, except that a damaged directory fails instead of being rebuilt from
// the local headers: the result is read back as a strict reader would read it.
class TStrictContext final : public TZVEngineContext {
public:
    explicit TStrictContext(TZVEngineContext& Context)
        : F(Context)
    {
    }
    TZVEntryPolicy Policy() const override
    {
        TZVEntryPolicy policy = F.Policy();
        policy.OpenCorrupted = false;
        return policy;
    }
    const plat::TComponent* ErrorSource() const override { return F.ErrorSource(); }
    void EntryProgress(const std::string& Name, TZVProcessOperation Operation, double Share) override
    {
        F.EntryProgress(Name, Operation, Share);
    }
    bool Cancelled() const override { return F.Cancelled(); }
    std::string EntryPassword() const override { return F.EntryPassword(); }
    TZVPasswordAnswer AskPassword(const std::string& Name, std::string& Password) override
    {
        return F.AskPassword(Name, Password);
    }
    bool RetryAfterDiskFull(int VolumeNumber) override { return F.RetryAfterDiskFull(VolumeNumber); }
    TZVVolumeNumberInfo& VolumeNumbers() override { return F.VolumeNumbers(); }
    plat::TStream* OpenVolume(const TZVVolumeNumberInfo& Volume) override { return F.OpenVolume(Volume); }
    plat::TStream* NextReadVolume() override { return F.NextReadVolume(); }
    int64_t VolumeSizeLimit(const TZVVolumeNumberInfo& Volume) const override
    {
        return F.VolumeSizeLimit(Volume);
    }

private:
    TZVEngineContext& F;
};

} // namespace

// What checking one candidate found: native code 0 when its data verifies, else the failure and
// its message. Unverified: kept as it stands all the same (encrypted without a password, or in a
// method this engine does not decode).
struct TCheck {
    int Native = 0;
    std::string Message;
    int64_t Span = 0;
    bool Unverified = false;
    bool Keeps() const { return Native == 0 || Unverified; }
};

// One round of checks shared by the worker threads and the calling thread: each place is taken
// once (Next), and its result is handed over under Lock.
struct TCheckRound {
    const std::vector<std::pair<const TDirItem*, int64_t>>& Work;
    std::vector<TCheck> Results;
    std::vector<char> Done;
    std::atomic<size_t> Next { 0 };
    std::mutex Lock;
    std::condition_variable Arrived;

    explicit TCheckRound(const std::vector<std::pair<const TDirItem*, int64_t>>& work)
        : Work(work)
        , Results(work.size())
        , Done(work.size(), 0)
    {
    }
};

namespace {

struct TRepairRun {
    TZVEngineContext& Context;
    const std::string& FileName;
    std::vector<TZVRepairNote>& Notes;
    const TZVRepair::TTell& Tell;
    const TZVRepair::TProgress& Progress;
    double Percent = 0; // how far the checks have come through the file, never going back
    plat::TFileStream& File;
    plat::TReplacementFile& Fresh;
    TZVReadBuffer Source;
    TZVEntryReader Reader;
    std::map<int64_t, int64_t> Taken; // spans of kept entries: start, end
    std::vector<TCandidate> Kept;
    // Checks done ahead, by the candidate's entry and place.
    std::map<std::pair<const TDirItem*, int64_t>, TCheck> Checked;
    bool Aborted = false;
    // Asked when the new file finds the disk full, as a commit asks.
    std::function<bool()> DiskFull;
    // The copy ahead: the places and spans copied so far, in the new file's order.
    int64_t Stub = 0;
    std::vector<std::pair<int64_t, int64_t>> Copied;
    int64_t AheadEnd = 0, RunStart = 0, RunLength = 0;
    bool Ahead = true;

    TRepairRun(TZVEngineContext& context, const std::string& fileName, std::vector<TZVRepairNote>& notes,
        const TZVRepair::TTell& tell, const TZVRepair::TProgress& progress, plat::TFileStream& file,
        plat::TReplacementFile& fresh, int64_t stub)
        : Context(context)
        , FileName(fileName)
        , Notes(notes)
        , Tell(tell)
        , Progress(progress)
        , File(file)
        , Fresh(fresh)
        , Source(file, kRepairReadBuffer)
        , Reader(context)
        , DiskFull([this] {
            if (!Context.RetryAfterDiskFull(-1))
                throw TRepairStopped();
            return true;
        })
        , Stub(stub)
    {
        Fresh.SetDiskFullHandler(DiskFull);
    }

    bool Overlaps(int64_t at, int64_t end) const
    {
        auto next = Taken.lower_bound(at);
        if (next != Taken.end() && next->first < end)
            return true;
        return next != Taken.begin() && std::prev(next)->second > at;
    }

    // Reads only: the component's state it consults (password, progress and cancel flags)
    // does not change while a repair runs, so workers may check at once.
    static TCheck CheckData(TZVEngineContext& context, TZVReadBuffer& source, TZVEntryReader& reader,
        const TDirItem& item, int64_t at)
    {
        TCheck r;
        // A name extraction would refuse is left out however sound its data.
        if (std::string relative; !ResolveEntryPath(item.Name, relative)) {
            r.Native = zneCannotCreateFile;
            r.Message
                = EZVException(zneCannotCreateFile, { ToNative(item.Name) }, context.ErrorSource()).what();
            return r;
        }
        try {
            r.Span = StoredEntrySpan(source, at, item, context.ErrorSource());
            std::string name;
            const TZVLocalHeader lh = ReadLocalHeader(source, at, name);
            if (!item.StoredBytes().empty() && name != item.StoredBytes())
                throw EZVException(zneArchiveDamaged, context.ErrorSource()); // another entry's header
            // Data this engine cannot decode is kept as another reader may: whole, and where the
            // directory says. A password would change nothing of that.
            if (!DecodesMethod(item.CompressionMethod)) {
                if (item.Damaged || !LocalHeaderAgrees(lh, item))
                    throw EZVException(zneArchiveDamaged, context.ErrorSource());
                r.Native = item.CompressionMethod == kMethodDeflate64 ? zneDeflate64 : zneUnsupportedMethod;
                r.Message = "kept, not verified: method " + std::to_string(item.CompressionMethod);
                r.Unverified = true;
                return r;
            }
            if (item.IsEncrypted() && context.EntryPassword().empty()) {
                r.Native = zneNoPassword;
                r.Message = EZVException(zneNoPassword, context.ErrorSource()).what();
                r.Unverified = true;
                return r;
            }
            source.SetPosition(at);
            TNullStream none;
            const TZVEntryStatus status = reader.DecompressEntry(source, none, 0, 0, item, source.Size());
            if (status != TZVEntryStatus::esOk) {
                const EZVException failure = EntryFailureError(status, item, context.ErrorSource());
                r.Native = failure.NativeError();
                r.Message = failure.what();
            }
        } catch (const EZVException& e) {
            r.Native = e.NativeError();
            r.Message = e.what();
        } catch (const std::exception& e) {
            r.Native = zneArchiveDamaged;
            r.Message = e.what();
        }
        return r;
    }

    // In the file's order: while a result is not there, this thread checks too.
    template <typename CheckOne> void Walk(TCheckRound& round, CheckOne& checkOne)
    {
        for (size_t i = 0; i < round.Work.size(); ++i) {
            std::unique_lock<std::mutex> hold(round.Lock);
            while (!round.Done[i]) {
                hold.unlock();
                const size_t k = round.Next++;
                if (k < round.Work.size()) {
                    FlushCopy();
                    checkOne(Source, Reader, k);
                    hold.lock();
                    continue;
                }
                FlushCopy();
                hold.lock();
                round.Arrived.wait(hold, [&] { return round.Done[i] != 0; });
            }
            const TCheck& r = round.Results[i];
            hold.unlock();
            if (r.Keeps())
                CopyAhead(round.Work[i].second, r.Span);
            if (!TellChecked(round.Work[i].first->Name, round.Work[i].second)) {
                Aborted = true;
                return;
            }
        }
    }

    // Tells the progress of one check; false when the caller cancels.
    bool TellChecked(const std::string& name, int64_t at)
    {
        if (!Progress)
            return true;
        const int64_t size = std::max<int64_t>(File.Size(), 1);
        Percent = std::max(Percent, 100.0 * static_cast<double>(std::clamp<int64_t>(at, 0, size)) / size);
        return Progress(name, Percent);
    }

    // Checks the places in work on up to four worker threads, each with its own view of the
    // file, and on this thread, which meanwhile copies the entries that verify, in the file's
    // order, into the new file ahead of the decisions (CopyAhead). The decisions that depend on
    // each other stay on this thread and come later; Write keeps the copy when they agree.
    void CheckAll(std::vector<std::pair<const TDirItem*, int64_t>> work)
    {
        if (Aborted)
            return;
        std::erase_if(work, [this](const auto& w) { return Checked.count(w) > 0; });
        // In the file's order, and at one place in the order the decisions take them.
        std::stable_sort(
            work.begin(), work.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        uint64_t bytes = 0;
        for (const auto& w : work)
            bytes += std::min<uint64_t>(w.first->CompressedSize(), UINT64_MAX / 2);
        // Starting threads costs more than a small archive takes to check.
        const unsigned threads = bytes < kThreadedBytes || work.size() < 2
            ? 0
            : std::min<unsigned>(std::max(1u, std::thread::hardware_concurrency()), 4);
        TCheckRound round(work);
        auto checkOne = [&](TZVReadBuffer& source, TZVEntryReader& reader, size_t i) {
            TCheck r = CheckData(Context, source, reader, *work[i].first, work[i].second);
            {
                const std::lock_guard<std::mutex> hold(round.Lock);
                round.Results[i] = std::move(r);
                round.Done[i] = 1;
            }
            round.Arrived.notify_one();
        };
        auto worker = [&] {
            std::unique_ptr<plat::TFileStream> file(
                plat::TFileStream::TryOpen(FileName, plat::fmOpenRead | plat::fmShareDenyNone));
            if (!file)
                return; // left to the others
            TZVReadBuffer source(*file, kRepairReadBuffer);
            TZVEntryReader reader(Context);
            for (size_t i = round.Next++; i < work.size(); i = round.Next++)
                checkOne(source, reader, i);
        };
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < threads; ++t) {
            try {
                pool.emplace_back(worker);
            } catch (const std::system_error&) {
                break; // fewer workers: this thread checks the rest
            }
        }
        {
            const plat::TUndoOnThrow undo([&] {
                round.Next = work.size(); // the workers stop after the entry they are at
                for (std::thread& t : pool)
                    t.join();
            });
            Walk(round, checkOne);
        }
        if (Aborted)
            round.Next = work.size(); // cancelled: the workers stop after the entry they are at
        for (std::thread& t : pool)
            t.join();
        FlushCopy();
        for (size_t i = 0; i < work.size(); ++i)
            if (round.Done[i])
                Checked.emplace(work[i], std::move(round.Results[i]));
    }

    // The copy ahead assumes each entry that verifies is kept unless it lies inside the one
    // before; a failure to write leaves the copying to Write, which meets it again in its turn.
    void CopyAhead(int64_t at, int64_t span)
    {
        if (!Ahead || at < AheadEnd)
            return;
        if (Copied.empty() && Stub > 0 && at >= Stub)
            Guard([&] { Fresh.CopyFront(File, Stub); });
        if (RunLength > 0 && RunStart + RunLength != at)
            FlushCopy();
        if (RunLength == 0)
            RunStart = at;
        RunLength += span;
        Copied.emplace_back(at, span);
        AheadEnd = at + span;
        if (RunLength >= kCopyRun)
            FlushCopy();
    }

    void FlushCopy()
    {
        if (RunLength == 0 || !Ahead)
            return;
        const int64_t from = RunStart, length = RunLength;
        RunLength = 0;
        Guard([&] { Fresh.CopyRange(File, from, length); });
    }

    template <typename F> void Guard(F&& step)
    {
        try {
            if (Ahead)
                step();
        } catch (const EZVException& e) {
            if (e.NativeError() == zneDiskFull)
                throw; // the policy's answer, not a reason to copy again later
            Ahead = false;
        } catch (const std::exception&) {
            Ahead = false;
        }
    }

    // Starts the copy ahead anew, after the candidates' ground changed.
    void RestartCopy(int64_t stub)
    {
        Stub = stub;
        Copied.clear();
        AheadEnd = RunStart = RunLength = 0;
        Ahead = true;
        Guard([&] {
            Fresh.Stream().SetSize(0);
            Fresh.Stream().SetPosition(0);
        });
    }

    TCheck Verify(TCandidate& c)
    {
        auto ahead = Checked.find({ c.Source, c.At });
        TCheck r = ahead != Checked.end() ? std::move(ahead->second)
                                          : CheckData(Context, Source, Reader, c.Item, c.At);
        c.Span = r.Span;
        if (r.Keeps() && Overlaps(c.At, c.At + c.Span)) {
            r.Native = zneArchiveDamaged;
            r.Message = EZVException(zneArchiveDamaged, Context.ErrorSource())
                            .what(); // inside an entry already kept
            r.Unverified = false;
        }
        return r;
    }

    void Keep(TCandidate&& c)
    {
        Taken.emplace(c.At, c.At + c.Span);
        Kept.push_back(std::move(c));
    }

    // Tells the caller; without a handler the note waits in RepairNotes. False after an Abort.
    bool Report(const std::string& stored, int native, const std::string& message, bool kept)
    {
        Notes.push_back({ ToNative(stored), native, message, kept });
        const TZVAction action = Tell(Notes.back());
        Aborted = Aborted || action == TZVAction::fxaAbort;
        return !Aborted;
    }

    // Keeps the entry when it verifies at one of the places (its own first); answers false after an Abort.
    bool Consider(const TDirItem& item, const std::vector<int64_t>& places)
    {
        TCheck last;
        last.Native = zneArchiveDamaged;
        for (const int64_t at : places) {
            TCandidate c { item, at, 0, &item };
            last = Verify(c);
            if (last.Keeps()) {
                Keep(std::move(c));
                return last.Native == 0 || Report(item.Name, last.Native, last.Message, true);
            }
        }
        return Report(item.Name, last.Native, last.Message, false);
    }

    // True when every entry of the directory was kept where it says, and the entries fill the
    // file from its start to the directory without a gap a lost entry could hide in (a stub in
    // front is looked through too: it may be the header of an archive this one is stored in).
    bool Seamless(TZVDirArray& central, int64_t DirStart) const
    {
        std::vector<std::pair<int64_t, int64_t>> spans;
        for (int i = 0; i < central.Count(); ++i) {
            const TDirItem& item = central.GetItemPtr(i);
            auto found = Checked.find({ &item, static_cast<int64_t>(item.LocalHeaderOffset()) });
            if (found == Checked.end() || !found->second.Keeps())
                return false;
            spans.emplace_back(static_cast<int64_t>(item.LocalHeaderOffset()), found->second.Span);
        }
        return Fill(std::move(spans), DirStart);
    }

    // Reports each range of the file a rebuild of the directory lost (passed-over headers, a
    // cut-off end): entries may have stood there that nothing else names.
    void ReportLostRanges(const std::vector<std::pair<int64_t, int64_t>>& ranges)
    {
        const std::string message = EZVException(zneArchiveDamaged, Context.ErrorSource()).what();
        for (const auto& [from, to] : ranges) {
            Notes.push_back({ FileName, zneArchiveDamaged, message, false, from, to });
            const TZVAction action = Tell(Notes.back());
            Aborted = Aborted || action == TZVAction::fxaAbort;
            if (Aborted)
                return;
        }
    }

    // Reports the entries of a refused directory that nothing kept or reported stands for.
    void ReportRefused(const std::vector<std::string>& names)
    {
        std::unordered_map<std::string, int> told;
        for (const TCandidate& c : Kept)
            ++told[ToNative(c.Item.Name)];
        for (const TZVRepairNote& n : Notes)
            ++told[n.Name];
        for (const std::string& name : names) {
            if (told[ToNative(name)]-- > 0)
                continue;
            if (!Report(name, zneArchiveDamaged,
                    EZVException(zneArchiveDamaged, Context.ErrorSource()).what(), false))
                return;
        }
    }

    // Whether the spans (start, length) fill the file from its start to end.
    static bool Fill(std::vector<std::pair<int64_t, int64_t>> spans, int64_t end)
    {
        std::sort(spans.begin(), spans.end());
        int64_t at = 0;
        for (const auto& [start, length] : spans) {
            if (start != at)
                return false;
            at += length;
        }
        return at == end;
    }

    // Whether the directory's entries, by their local headers alone, fill the file from its
    // start to the directory: when they do not, the scan is needed whatever their data holds,
    // and goes first, so that every place is checked in one pass.
    bool Tiles(TZVDirArray& central, int64_t DirStart) const
    {
        TZVReadBuffer headers(File, kHeaderReadBuffer);
        std::vector<std::pair<int64_t, int64_t>> spans;
        try {
            for (int i = 0; i < central.Count(); ++i) {
                const TDirItem& item = central.GetItemPtr(i);
                const auto at = static_cast<int64_t>(item.LocalHeaderOffset());
                spans.emplace_back(at, StoredEntrySpan(headers, at, item, Context.ErrorSource()));
            }
        } catch (const std::exception&) {
            return false;
        }
        return Fill(std::move(spans), DirStart);
    }

    // Candidates from the directory (when it can be trusted) and from the local-header scan,
    // each with the places it is tried at, in the order they are considered.
    static std::vector<std::pair<const TDirItem*, std::vector<int64_t>>> Plan(
        TZVDirArray* central, TZVDirArray& scanned)
    {
        std::vector<std::pair<const TDirItem*, std::vector<int64_t>>> plan;
        std::unordered_map<std::string, std::vector<int>> byName;
        for (int i = 0; i < scanned.Count(); ++i)
            byName[scanned.GetItemPtr(i).StoredBytes()].push_back(i);
        std::vector<bool> used(static_cast<size_t>(scanned.Count()), false);
        // The directory's entries keep what only it records (attributes, comments); one whose
        // header is not where the directory says may have been moved by bytes put in front of it.
        for (int i = 0; central && i < central->Count(); ++i) {
            const TDirItem& item = central->GetItemPtr(i);
            std::vector<int64_t> places { static_cast<int64_t>(item.LocalHeaderOffset()) };
            for (const int k : byName[item.StoredBytes()]) {
                const auto at = static_cast<int64_t>(scanned.GetItemPtr(k).LocalHeaderOffset());
                // The headers of this name are this entry's, whether they pass or not; a header
                // of another name at the directory's offset stays a candidate of its own.
                if (!used[static_cast<size_t>(k)] && at != places[0])
                    places.push_back(at);
                used[static_cast<size_t>(k)] = true;
            }
            plan.emplace_back(&item, std::move(places));
        }
        // Local headers the directory does not name, outside every kept entry.
        for (int i = 0; i < scanned.Count(); ++i)
            if (!used[static_cast<size_t>(i)]) {
                const TDirItem& item = scanned.GetItemPtr(i);
                plan.emplace_back(
                    &item, std::vector<int64_t> { static_cast<int64_t>(item.LocalHeaderOffset()) });
            }
        return plan;
    }

    static std::vector<std::pair<const TDirItem*, int64_t>> FirstPlaces(TZVDirArray& entries)
    {
        std::vector<std::pair<const TDirItem*, int64_t>> work;
        for (int i = 0; i < entries.Count(); ++i)
            work.emplace_back(
                &entries.GetItemPtr(i), static_cast<int64_t>(entries.GetItemPtr(i).LocalHeaderOffset()));
        return work;
    }

    void Gather(TZVDirArray* central, TZVDirArray& scanned)
    {
        const auto plan = Plan(central, scanned);
        std::vector<std::pair<const TDirItem*, int64_t>> work;
        for (const auto& [item, places] : plan)
            for (const int64_t at : places)
                work.emplace_back(item, at);
        CheckAll(std::move(work));
        for (const auto& [item, places] : plan)
            if (Aborted || !Consider(*item, places))
                break;
    }

    // The kept entries in the file's order, the runs of neighbours copied in one go (unless the
    // copy ahead holds just these), and a directory for them.
    void Write(const std::string& comment)
    {
        std::stable_sort(
            Kept.begin(), Kept.end(), [](const TCandidate& a, const TCandidate& b) { return a.At < b.At; });
        FlushCopy();
        bool copied = Ahead && Copied.size() == Kept.size();
        for (size_t i = 0; copied && i < Kept.size(); ++i)
            copied = Copied[i] == std::make_pair(Kept[i].At, Kept[i].Span);
        plat::TFileStream& out = Fresh.Stream();
        const bool withStub = Stub > 0 && !Kept.empty() && Kept.front().At >= Stub;
        if (!copied) {
            out.SetSize(0);
            out.SetPosition(0);
            if (withStub)
                Fresh.CopyFront(File, Stub);
        }
        TZVDirManager rebuilt(&out, Context, false, true);
        rebuilt.CDir.SetCount(static_cast<int>(Kept.size()));
        int64_t at = withStub ? Stub : 0, runStart = 0, runLength = 0;
        for (size_t i = 0; i < Kept.size(); ++i) {
            TCandidate& c = Kept[i];
            if (!copied && runLength > 0 && runStart + runLength != c.At) {
                Fresh.CopyRange(File, runStart, runLength);
                runLength = 0;
            }
            if (runLength == 0)
                runStart = c.At;
            runLength += c.Span;
            SetLocalHeaderOffset(c.Item, at);
            at += c.Span;
            c.Item.Tagged = c.Item.Modified = false;
            rebuilt.CDir.SetItem(static_cast<int>(i), std::move(c.Item));
        }
        if (!copied && runLength > 0)
            Fresh.CopyRange(File, runStart, runLength);
        out.SetPosition(at);
        rebuilt.ArchiveComment = comment;
        TZVRetryingStream retrying(out, DiskFull);
        rebuilt.SaveDir(true, &retrying);
        // Bytes copied from the damaged archive (comments, extra fields) can pose as end
        // records; a result that does not read back as written is not put in place.
        TStrictContext strict(Context);
        TZVDirManager check(&out, strict, false, true);
        try {
            check.LoadDir();
        } catch (const std::exception&) {
            check.CDir.Clear();
        }
        if (check.CDir.Count() != static_cast<int>(Kept.size()) || check.Rebuilt)
            throw EZVException(zneArchiveDamaged, Context.ErrorSource());
    }
};

} // namespace

TZVRepair::TZVRepair(TZVEngineContext& Context, const std::string& FileName,
    std::vector<TZVRepairNote>& Notes, TTell Tell, TProgress Progress)
    : FContext(Context)
    , FFileName(FileName)
    , FNotes(Notes)
    , FTell(std::move(Tell))
    , FProgress(std::move(Progress))
{
}

bool TZVRepair::Rebuild(plat::TFileStream& File, plat::TReplacementFile& Fresh)
{
    try {
        return RebuildInto(File, Fresh);
    } catch (const TRepairStopped&) {
        return false; // the disk stayed full: the target stays as it was
    }
}

bool TZVRepair::RebuildInto(plat::TFileStream& File, plat::TReplacementFile& Fresh)
{
    TZVDirManager central(&File, FContext, false, true);
    bool haveCentral = false, scanned = false;
    std::vector<std::string> refused; // the entries a directory names that is no guide
    try {
        central.LoadDir();
        haveCentral = !central.Rebuilt;
        scanned = central.Rebuilt;
        if (scanned)
            central.AdoptCentralHeaders();
    } catch (const std::exception&) {
        // A directory that contradicts itself (entries overlapping) is no guide, but those of
        // its entries that the scan does not bring back are reported all the same.
        for (int i = 0; i < central.CDir.Count(); ++i)
            refused.push_back(central.CDir.GetItemPtr(i).Name);
        central.CDir.Clear();
    }
    // Without a directory the load has scanned the local headers already; with one whose
    // entries all verify and fill the file, there is nothing a scan could add. Otherwise every
    // place the directory and the scan give is checked in one pass.
    TRepairRun run(
        FContext, FFileName, FNotes, FTell, FProgress, File, Fresh, haveCentral ? central.StubSize : 0);
    TZVDirManager scan(&File, FContext, false, true);
    if (haveCentral && run.Tiles(central.CDir, central.CentralDirOffset))
        run.CheckAll(TRepairRun::FirstPlaces(central.CDir));
    if (run.Aborted)
        return false;
    if (scanned) {
        scan.CDir.Assign(central.CDir);
    } else if (!haveCentral || !run.Seamless(central.CDir, central.CentralDirOffset)) {
        try {
            scan.RebuildDirectory();
        } catch (const EZVException&) {
            if (!haveCentral)
                throw; // no directory and no local header: nothing to rebuild from
        }
    }
    // A directory that lies inside an entry's data is a stored archive's, not this one's.
    bool phantom = false;
    for (int i = 0; haveCentral && i < scan.CDir.Count(); ++i) {
        const TDirItem& item = scan.CDir.GetItemPtr(i);
        const auto at = static_cast<int64_t>(item.LocalHeaderOffset());
        const int64_t data
            = at + TZVLocalHeader::kSize + item.CentralDir.nameLength + item.CentralDir.extraLength;
        if (central.CentralDirOffset >= data
            && static_cast<uint64_t>(central.CentralDirOffset - data) < item.CompressedSize())
            phantom = true;
    }
    // Bytes in front of the first entry are a stub, unless a local header stands in them: then
    // they are a lost entry's, which the scan has found, and are not copied as they are.
    int64_t stub = run.Stub;
    for (int i = 0; i < scan.CDir.Count(); ++i)
        stub = std::min(stub, static_cast<int64_t>(scan.CDir.GetItemPtr(i).LocalHeaderOffset()));
    if (phantom) {
        haveCentral = false;
        run.Checked.clear();
        run.RestartCopy(0);
    } else if (stub != run.Stub) {
        run.RestartCopy(stub);
    }

    run.Gather(haveCentral ? &central.CDir : nullptr, scan.CDir);
    // What a rebuild lost: the entries a directory behind the scanned ones names and nothing
    // brought back, and the bytes it could not place.
    if (scanned)
        refused.insert(refused.end(), central.RebuildLostNames.begin(), central.RebuildLostNames.end());
    const TZVDirManager& rebuilt = scanned ? central : scan;
    if (!haveCentral && rebuilt.Rebuilt && !run.Aborted)
        run.ReportLostRanges(rebuilt.RebuildLostRanges);
    if (!run.Aborted)
        run.ReportRefused(refused);
    if (run.Aborted)
        return false; // the target stays as it was
    if (run.Kept.empty() && !FNotes.empty())
        throw EZVException(
            zneArchiveDamaged, FContext.ErrorSource()); // nothing worth replacing the original by
    run.Write(haveCentral ? central.ArchiveComment : std::string());
    return true;
}
