// The entry reader and the directory manager driven through a fake engine context, without an
// archive component: passwords asked, progress, cancel, the next volume, the disk-full policy,
// and the status that tells the ways an entry's data can fail apart.

#include "ZipBuilder.h"
#include "platform/fs/Stream.h"
#include "zip/ZVDirManager.h"
#include "zip/ZVEngineContext.h"
#include "zip/ZVEntryReader.h"
#include "zip/ZVVolumeNumberInfo.h"

#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace ziptest;

namespace {

// Stands in for the archive component. A test scripts the answers by setting fields before Read,
// and afterwards looks at what the callbacks recorded.
class FakeContext : public TZVEngineContext {
public:
    const plat::TComponent* ErrorSource() const override { return nullptr; }
    // Records the report first and then cancels if the share has reached the limit, so the report
    // that triggers the cancel is the last one recorded by then. A negative limit never cancels.
    void EntryProgress(const std::string& Name, TZVProcessOperation, double Share) override
    {
        progressNames.push_back(Name);
        shares.push_back(Share);
        if (cancelAtShare >= 0 && Share >= cancelAtShare)
            cancelled = true;
    }
    bool Cancelled() const override { return cancelled; }
    std::string EntryPassword() const override { return password; }
    // Hands out the scripted passwords in order, right or wrong, and leaves it to the reader to
    // try them. Once they are used up the answer is to skip, which also ends a loop of wrong
    // passwords.
    TZVPasswordAnswer AskPassword(const std::string& Name, std::string& Password) override
    {
        asked.push_back(Name);
        if (passwords.empty())
            return TZVPasswordAnswer::paSkip;
        Password = passwords.front();
        passwords.pop_front();
        return TZVPasswordAnswer::paRetry;
    }
    bool RetryAfterDiskFull(int VolumeNumber) override
    {
        diskFullVolumes.push_back(VolumeNumber);
        // Counts down on each call: a value of 2 answers true, true and then false.
        return diskFullRetries-- > 0;
    }
    TZVVolumeNumberInfo& VolumeNumbers() override { return volume; }
    plat::TStream* OpenVolume(const TZVVolumeNumberInfo&) override { return nullptr; }
    // The streams belong to the test, which must keep them alive while Read runs. nullptr says
    // that there is no further volume.
    plat::TStream* NextReadVolume() override
    {
        ++volumeRequests;
        if (nextVolumes.empty())
            return nullptr;
        plat::TStream* next = nextVolumes.front();
        nextVolumes.pop_front();
        return next;
    }
    int64_t VolumeSizeLimit(const TZVVolumeNumberInfo&) const override { return -1; }
    TZVEntryPolicy Policy() const override { return { .OEMFileNames = true, .OpenCorrupted = true }; }

    std::string password;
    std::deque<std::string> passwords; // answers to AskPassword; skip when used up
    std::vector<std::string> asked, progressNames;
    std::vector<double> shares;
    double cancelAtShare = -1;
    bool cancelled = false;
    int diskFullRetries = 0;
    std::vector<int> diskFullVolumes;
    std::deque<plat::TStream*> nextVolumes;
    int volumeRequests = 0;
    TZVVolumeNumberInfo volume;
};

// Refuses the first writes, as a full disk does.
class FullDisk : public plat::TMemoryStream {
public:
    explicit FullDisk(int refusals)
        : FRefusals(refusals)
    {
    }
    // A refused write stores nothing and returns 0, so the caller must offer the same data again.
    // After that many refusals it behaves like a plain memory stream.
    int64_t Write(const void* buffer, int64_t count) override
    {
        if (FRefusals > 0) {
            --FRefusals;
            return 0;
        }
        return plat::TMemoryStream::Write(buffer, count);
    }

private:
    int FRefusals;
};

// Pseudo-random bytes from a fixed seed, the same in every run, and hard to compress, so packed
// data stays about as long as the input. The top byte is taken because the low bits of such a
// generator repeat after short periods.
std::string Bytes(int n)
{
    std::string s(static_cast<size_t>(n), '\0');
    uint32_t x = 12345;
    for (char& c : s) {
        x = x * 1103515245 + 12345;
        c = static_cast<char>(x >> 24);
    }
    return s;
}

// Holds the context, the archive and the output across calls to Read. A test that reads twice
// replaces out in between, or the second output would be added to the first.
class EntryReaderTest : public ::testing::Test {
protected:
    // Loads the archive's directory through the fake context and reads its first entry.
    TZVEntryStatus Read(const std::string& bytes, plat::TStream* source = nullptr)
    {
        archive.LoadFromString(bytes);
        TZVDirManager dm(&archive, ctx, false, true);
        dm.LoadDir();
        EXPECT_GE(dm.CDir.Count(), 1);
        item = dm.CDir.GetItem(0);
        item.Operation = TZVProcessOperation::poTest;
        // The directory is always loaded from the whole archive; a given source replaces it just
        // for the data. It is read from 0, which is where the first entry's local header lies.
        plat::TStream& from = source ? *source : archive;
        from.SetPosition(source ? 0 : static_cast<int64_t>(item.LocalHeaderOffset()));
        TZVEntryReader reader(ctx);
        // The last argument bounds the data at the central directory. With a separate source it is
        // -1, because the directory's offset counts from the start of the whole archive and not of
        // the first volume.
        return reader.DecompressEntry(from, *out, 0, 0, item, source ? -1 : dm.CentralDirOffset);
    }
    std::string Output() const { return out->DataString(); }

    FakeContext ctx;
    plat::TMemoryStream archive;
    // Held by pointer so that a test can put a FullDisk in its place.
    std::unique_ptr<plat::TMemoryStream> out = std::make_unique<plat::TMemoryStream>();
    TDirItem item;
};

TEST_F(EntryReaderTest, AsksForThePasswordUntilItFits)
{
    Entry e { "secret.txt", Bytes(5000) };
    e.password = "right";
    // No password is in force, so the first question comes at once; "wrong" leads to a second one
    // and "right" ends it. The output must then hold the data once, with nothing left from the
    // failed try.
    ctx.passwords = { "wrong", "right" };
    EXPECT_EQ(Read(Build(Archive { { e } })), TZVEntryStatus::esOk);
    EXPECT_EQ(ctx.asked, (std::vector<std::string> { "secret.txt", "secret.txt" }));
    EXPECT_EQ(Output(), e.data);
}

TEST_F(EntryReaderTest, APasswordInForceIsNotAskedForAndARefusalSkips)
{
    Entry e { "secret.txt", Bytes(100) };
    e.password = "right";
    ctx.password = "right";
    EXPECT_EQ(Read(Build(Archive { { e } })), TZVEntryStatus::esOk);
    EXPECT_TRUE(ctx.asked.empty());

    // The list of answers is empty, so the one question is answered with a skip, and nothing may
    // have been written by then.
    ctx.password = "wrong";
    out = std::make_unique<plat::TMemoryStream>();
    EXPECT_EQ(Read(Build(Archive { { e } })), TZVEntryStatus::esSkipped);
    EXPECT_EQ(ctx.asked.size(), 1u);
    EXPECT_EQ(Output(), "");
}

TEST_F(EntryReaderTest, ProgressRisesToTheWholeEntryAndTheSinkMayCancel)
{
    // Method 0 stores the data as it is, so the 300000 bytes pass through unpacked, enough for
    // several progress reports.
    const Entry e { "big.bin", Bytes(300000), 0 };
    EXPECT_EQ(Read(Build(Archive { { e } })), TZVEntryStatus::esOk);
    ASSERT_GE(ctx.shares.size(), 4u);
    for (size_t i = 1; i < ctx.shares.size(); ++i)
        EXPECT_GT(ctx.shares[i], ctx.shares[i - 1]);
    EXPECT_DOUBLE_EQ(ctx.shares.back(), 1.0);
    EXPECT_EQ(ctx.progressNames.front(), "big.bin");

    ctx.shares.clear();
    ctx.cancelAtShare = 0.4;
    out = std::make_unique<plat::TMemoryStream>();
    EXPECT_EQ(Read(Build(Archive { { e } })), TZVEntryStatus::esCancelled);
    // The cancel falls due at 0.4, and the reader has to stop soon after: a last share of 0.6 or
    // more would mean it went on for another fifth of the entry.
    EXPECT_LT(ctx.shares.back(), 0.6);
    EXPECT_LT(Output().size(), e.data.size());
}

TEST_F(EntryReaderTest, DataThatRunsOffAVolumeGoesOnInTheNextOne)
{
    for (uint16_t method : { uint16_t(0), uint16_t(8) }) {
        SCOPED_TRACE(method);
        // Starts the second method with fresh counters; otherwise volumeRequests would carry over
        // from the first.
        ctx = FakeContext();
        out = std::make_unique<plat::TMemoryStream>();
        const Entry e { "spread.bin", Bytes(20000), method };
        const std::string bytes = Build(Archive { { e } });
        // A local header is 30 bytes and the name 10, so the cut is at 1040, 1000 bytes into the
        // data. The 20000 random bytes stay far longer than that even when deflated.
        const size_t cut = 30 + e.name.size() + 1000; // inside the entry's data
        plat::TMemoryStream first, second;
        first.LoadFromString(bytes.substr(0, cut));
        second.LoadFromString(bytes.substr(cut));
        ctx.nextVolumes = { &second };
        EXPECT_EQ(Read(bytes, &first), TZVEntryStatus::esOk);
        EXPECT_EQ(ctx.volumeRequests, 1);
        EXPECT_EQ(Output(), e.data);

        // Without a next volume the data is cut short.
        first.SetPosition(0);
        ctx.nextVolumes.clear();
        out = std::make_unique<plat::TMemoryStream>();
        EXPECT_EQ(Read(bytes, &first), TZVEntryStatus::esTruncated);
    }
}

TEST_F(EntryReaderTest, AFullDiskIsRetriedOrCancelsAsThePolicySays)
{
    const Entry e { "f.bin", Bytes(1000), 0 };
    // Two refusals meet two permitted retries, so the third write goes through and the data
    // arrives complete and once.
    out = std::make_unique<FullDisk>(2);
    ctx.diskFullRetries = 2;
    EXPECT_EQ(Read(Build(Archive { { e } })), TZVEntryStatus::esOk);
    EXPECT_EQ(ctx.diskFullVolumes, (std::vector<int> { -1, -1 }));
    EXPECT_EQ(Output(), e.data);

    // Here the first refusal already finds no retry left, and giving up counts as a cancel, not as
    // damaged data.
    out = std::make_unique<FullDisk>(1);
    ctx.diskFullRetries = 0;
    EXPECT_EQ(Read(Build(Archive { { e } })), TZVEntryStatus::esCancelled);
}

// make describes the entry, with wrong sizes or checksums where the case needs them; damage alters
// the finished archive's bytes for a fault that an Entry isn't used to express, and is null
// otherwise.
struct StatusCase {
    const char* what;
    TZVEntryStatus status;
    Entry (*make)();
    void (*damage)(std::string& bytes) = nullptr;
};

const StatusCase kStatusCases[] = {
    { "good deflate", TZVEntryStatus::esOk,
        [] {
            return Entry { "a", Bytes(3000) };
        } },
    { "good stored", TZVEntryStatus::esOk,
        [] {
            return Entry { "a", Bytes(3000), 0 };
        } },
    { "CRC differs", TZVEntryStatus::esCrcMismatch,
        [] {
            Entry e { "a", Bytes(3000) };
            // Flipping one bit makes the declared checksum wrong while the data itself still
            // unpacks in full.
            e.crc = Crc32(e.data) ^ 1;
            return e;
        } },
    { "unknown method", TZVEntryStatus::esUnknownMethod,
        [] {
            Entry e { "a", "", 12 };
            // rawData supplies the packed bytes directly. Their content is arbitrary, since the
            // method alone decides the status.
            e.rawData = Bytes(50);
            e.uncompSize = 100;
            return e;
        } },
    { "Deflate64", TZVEntryStatus::esDeflate64,
        [] {
            // Method 9 is Deflate64, which has a status of its own, apart from the methods that
            // are unknown.
            Entry e { "a", "", 9 };
            e.rawData = Bytes(50);
            e.uncompSize = 100;
            return e;
        } },
    { "deflate stream cut", TZVEntryStatus::esTruncated,
        [] {
            Entry e { "a", Bytes(3000) };
            std::string packed = Deflate(e.data);
            // Half of the stream lacks the final block's end, so unpacking runs out of input
            // before it is finished.
            packed.resize(packed.size() / 2);
            e.rawData = packed;
            return e;
        } },
    { "stored data shorter than declared", TZVEntryStatus::esTruncated,
        [] {
            Entry e { "a", Bytes(3000), 0 };
            e.compSize = e.uncompSize = 5000; // runs into the directory, which bounds the data
            return e;
        } },
    { "deflate data garbage", TZVEntryStatus::esCorruptData,
        [] {
            Entry e { "a", Bytes(3000) };
            // In deflate the first three bits are the last-block flag and the block type. With
            // 0xff the type is 3, which is reserved, so decoding fails at the first block.
            e.rawData = std::string(200, '\xff');
            return e;
        } },
    { "more output than declared", TZVEntryStatus::esCorruptData,
        [] {
            Entry e { "a", Bytes(3000) };
            // The stream unpacks to 3000 bytes against 1000 declared; the surplus has to be
            // reported as corruption, not cut off silently.
            e.uncompSize = 1000;
            return e;
        } },
    { "no local header", TZVEntryStatus::esBadSignature,
        [] {
            // The damage overwrites the first byte of the local header's signature. The directory
            // still lists the entry, so loading succeeds and the fault is first met by the reader.
            return Entry { "a", Bytes(300) };
        },
        [](std::string& bytes) { bytes[0] = 'X'; } },
};

TEST_F(EntryReaderTest, TheStatusTellsHowTheDataFailed)
{
    for (const StatusCase& c : kStatusCases) {
        SCOPED_TRACE(c.what);
        out = std::make_unique<plat::TMemoryStream>();
        std::string bytes = Build(Archive { { c.make() } });
        if (c.damage)
            c.damage(bytes);
        const TZVEntryStatus status = Read(bytes);
        EXPECT_EQ(status, c.status);
        // In this table esOk is the one status that isn't a failure; skipped and cancelled entries
        // are not covered here.
        EXPECT_EQ(IsEntryFailure(status), c.status != TZVEntryStatus::esOk);
    }
}

} // namespace
