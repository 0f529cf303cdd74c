// Rebuilding a damaged archive. Every entry whose data still verifies is copied as it stands
// (headers, dates, attributes, method, encryption); entries that fail are left out, encrypted
// ones that cannot be checked are kept, and each of those is reported. Candidates come from the
// central directory when it can be read, and from a scan of the local headers, which finds
// entries moved by inserted bytes and those a lost directory no longer names. The result is
// written beside its target and renamed into place, so an abort or a failure changes nothing.

#include "platform/classes/ScopedRestore.h"
#include "platform/fs/FileStream.h"
#include "platform/fs/ReplacementFile.h"
#include "zip/ZVBaseArchiver.h"
#include "zip/ZVDirManager.h"
#include "zip/ZVEntryReader.h"
#include "zip/ZVEntryWriter.h"
#include "zip/ZVException.h"
#include "zip/ZVNullStream.h"
#include "zip/ZVReadBuffer.h"
#include "zip/ZVUtils.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace {

constexpr int64_t kRepairReadBuffer = 1 << 20;

// A candidate entry and where its local header stands in the damaged file.
struct TCandidate {
    TDirItem Item;
    int64_t At = 0;
    int64_t Span = 0;
};

int NativeOf(TZVEntryStatus status)
{
    return status == TZVEntryStatus::esDeflate64 ? zneDeflate64 : zneEntryDamaged;
}

} // namespace

struct TZVBaseArchiver::TRepairRun {
    TZVBaseArchiver& Arc;
    plat::TFileStream& File;
    TZVReadBuffer Source;
    TZVEntryReader Reader;
    std::map<int64_t, int64_t> Taken; // spans of kept entries: start, end
    std::vector<TCandidate> Kept;
    bool Aborted = false;

    TRepairRun(TZVBaseArchiver& arc, plat::TFileStream& file)
        : Arc(arc)
        , File(file)
        , Source(file, kRepairReadBuffer)
        , Reader(arc.Context())
    {
    }

    bool Overlaps(int64_t at, int64_t end) const
    {
        auto next = Taken.lower_bound(at);
        if (next != Taken.end() && next->first < end)
            return true;
        return next != Taken.begin() && std::prev(next)->second > at;
    }

    // The entry's data checked where its local header stands: native code 0 when it verifies,
    // zneNoPassword when it is encrypted and no password is given, else the failure.
    int Verify(TCandidate& c, std::string& message)
    {
        try {
            c.Span = StoredEntrySpan(Source, c.At, c.Item, &Arc);
            uint8_t raw[TZVLocalHeader::kSize];
            Source.SetPosition(c.At);
            Source.ReadBuffer(raw, sizeof raw);
            TZVLocalHeader lh;
            lh.Load(raw);
            std::string name(lh.nameLength, '\0');
            if (!name.empty())
                Source.ReadBuffer(name.data(), lh.nameLength);
            if (!c.Item.StoredName.empty() && name != c.Item.StoredName)
                throw EZVException(zneArchiveDamaged, &Arc); // another entry's header
            if (Overlaps(c.At, c.At + c.Span))
                throw EZVException(zneArchiveDamaged, &Arc); // inside an entry already kept
            if (c.Item.IsEncrypted() && Arc.FPassword.empty()) {
                message = EZVException(zneNoPassword, &Arc).what();
                return zneNoPassword;
            }
            Source.SetPosition(c.At);
            TNullStream none;
            const TZVEntryStatus status = Reader.DecompressEntry(Source, none, 0, 0, c.Item, File.Size());
            if (status == TZVEntryStatus::esOk)
                return 0;
            message = EZVException(NativeOf(status), &Arc).what();
            return NativeOf(status);
        } catch (const EZVException& e) {
            message = e.what();
            return e.NativeError();
        } catch (const std::exception& e) {
            message = e.what();
            return zneArchiveDamaged;
        }
    }

    void Keep(TCandidate&& c)
    {
        Taken.emplace(c.At, c.At + c.Span);
        Kept.push_back(std::move(c));
    }

    // Tells the caller; without a handler the note waits in RepairNotes. False after an Abort.
    bool Report(const std::string& stored, int native, const std::string& message, bool kept)
    {
        const std::string name = ToNative(stored);
        Arc.FRepairNotes.push_back({ name, native, message, kept });
        if (!Arc.OnProcessFileFailure)
            return true;
        TZVAction action = TZVAction::fxaIgnore;
        Arc.OnProcessFileFailure(
            &Arc, name, TZVProcessOperation::poTest, native, ZVErrorCodeOf(native), message, action);
        Aborted = Aborted || action == TZVAction::fxaAbort;
        return !Aborted;
    }

    // Keeps the entry when it verifies at one of the places (its own first); answers false after an Abort.
    bool Consider(const TDirItem& item, const std::vector<int64_t>& places)
    {
        std::string message;
        int failure = zneArchiveDamaged;
        for (const int64_t at : places) {
            TCandidate c { item, at, 0 };
            const int native = Verify(c, message);
            if (native == 0 || native == zneNoPassword) {
                Keep(std::move(c));
                return native == 0 || Report(item.Name, native, message, true);
            }
            failure = native;
        }
        return Report(item.Name, failure, message, false);
    }
};

void TZVBaseArchiver::RepairArchive(const std::string& OutputFileName)
{
    if (FActive)
        throw EZVException(zneRepairOpenArchive, this);
    FRepairNotes.clear();
    const std::string target = OutputFileName.empty() ? FFileName : OutputFileName;
    std::unique_ptr<plat::TFileStream> file(
        plat::TFileStream::TryOpen(FFileName, plat::fmOpenRead | plat::fmShareDenyNone));
    if (!file)
        throw EZVException(zneRepairTarget, { FFileName }, this);
    std::unique_ptr<plat::TReplacementFile> fresh;
    try {
        fresh = std::make_unique<plat::TReplacementFile>(target);
    } catch (const plat::EFCreateError&) {
        throw EZVException(zneRepairTarget, { target }, this);
    }
    const plat::TScopedRestore<bool> corrupted(FOpenCorruptedArchives, true);
    const plat::TScopedRestore<bool> quiet(FSuppressPasswordEvent, true);
    const plat::TScopedRestore<bool> progress(FProgressEnabled, false);
    FProgressCancel = false;

    TZVDirManager central(file.get(), Context(), false, true);
    bool haveCentral = false;
    try {
        central.LoadDir();
        haveCentral = !central.Rebuilt;
    } catch (const std::exception&) {
        central.CDir.Clear(); // a directory that contradicts itself is no guide
    }
    TZVDirManager scan(file.get(), Context(), false, true);
    try {
        scan.RebuildDirectory();
    } catch (const EZVException&) {
        if (!haveCentral)
            throw; // no directory and no local header: nothing to rebuild from
    }

    // A directory that lies inside an entry's data is a stored archive's, not this one's.
    for (int i = 0; haveCentral && i < scan.CDir.Count(); ++i) {
        const TDirItem& item = scan.CDir.GetItemPtr(i);
        const auto at = static_cast<int64_t>(item.LocalHeaderOffset());
        const int64_t data = at + TZVLocalHeader::kSize + item.CentralDir.nameLength + item.CentralDir.extraLength;
        if (central.CentralDirOffset >= data
            && static_cast<uint64_t>(central.CentralDirOffset - data) < item.CompressedSize())
            haveCentral = false;
    }

    TRepairRun run(*this, *file);
    std::unordered_map<std::string, std::vector<int>> scannedByName;
    for (int i = 0; i < scan.CDir.Count(); ++i) {
        const TDirItem& item = scan.CDir.GetItemPtr(i);
        scannedByName[item.StoredName].push_back(i);
    }
    std::vector<bool> used(static_cast<size_t>(scan.CDir.Count()), false);
    // The directory's entries keep what only it records (attributes, comments); one whose
    // header is not where the directory says may have been moved by bytes put in front of it.
    for (int i = 0; haveCentral && i < central.CDir.Count() && !run.Aborted; ++i) {
        const TDirItem& item = central.CDir.GetItemPtr(i);
        std::vector<int64_t> places { static_cast<int64_t>(item.LocalHeaderOffset()) };
        for (const int k : scannedByName[item.StoredName]) {
            const auto at = static_cast<int64_t>(scan.CDir.GetItemPtr(k).LocalHeaderOffset());
            if (!used[static_cast<size_t>(k)] && at != places[0])
                places.push_back(at);
        }
        // The headers of this name tried for this entry are its own, whether they passed or not;
        // a header of another name at the directory's offset stays a candidate of its own.
        for (const int k : scannedByName[item.StoredName])
            if (std::find(places.begin(), places.end(), scan.CDir.GetItemPtr(k).LocalHeaderOffset()) != places.end())
                used[static_cast<size_t>(k)] = true;
        if (!run.Consider(item, places))
            break;
    }
    // Local headers the directory does not name, outside every kept entry.
    for (int i = 0; i < scan.CDir.Count() && !run.Aborted; ++i)
        if (!used[static_cast<size_t>(i)]) {
            const TDirItem& item = scan.CDir.GetItemPtr(i);
            if (!run.Consider(item, { static_cast<int64_t>(item.LocalHeaderOffset()) }))
                break;
        }
    if (run.Aborted)
        return; // the target stays as it was
    if (run.Kept.empty() && !FRepairNotes.empty())
        throw EZVException(zneArchiveDamaged, this); // nothing worth replacing the original by

    // The kept entries in the file's order, the runs of neighbours copied in one go.
    std::stable_sort(run.Kept.begin(), run.Kept.end(),
        [](const TCandidate& a, const TCandidate& b) { return a.At < b.At; });
    plat::TFileStream& out = fresh->Stream();
    const int64_t stub = haveCentral ? central.StubSize : 0;
    if (stub > 0 && !run.Kept.empty() && run.Kept.front().At >= stub)
        fresh->CopyFront(*file, stub);
    TZVDirManager rebuilt(&out, Context(), false, true);
    rebuilt.CDir.SetCount(static_cast<int>(run.Kept.size()));
    int64_t runStart = 0, runLength = 0;
    for (size_t i = 0; i < run.Kept.size(); ++i) {
        TCandidate& c = run.Kept[i];
        if (runLength > 0 && runStart + runLength != c.At) {
            fresh->CopyRange(*file, runStart, runLength);
            runLength = 0;
        }
        if (runLength == 0)
            runStart = c.At;
        SetLocalHeaderOffset(c.Item, out.Position() + runLength);
        runLength += c.Span;
        c.Item.Tagged = c.Item.Modified = false;
        rebuilt.CDir.SetItem(static_cast<int>(i), std::move(c.Item));
    }
    if (runLength > 0)
        fresh->CopyRange(*file, runStart, runLength);
    rebuilt.ArchiveComment = haveCentral ? central.ArchiveComment : std::string();
    rebuilt.SaveDir(true, &out);
    file.reset();
    fresh->Commit(plat::fmOpenRead | plat::fmShareDenyNone);
}
