/*
 * Feeds raw bytes to the vault as an archive in a memory stream. One harness lists the directory
 * and checks its counts against the input's size; the other reads each of the first entries in
 * several ways and then tests the whole archive. Both open it through OpenFromMemory, whose
 * handlers answer every question without a user. Exceptions count as a proper refusal of bad
 * input.
 */
#include "FuzzHarness.h"

#include "FuzzInputs.h"

#include "platform/fs/Stream.h"
#include "zip/ZipVault.h"

#include <memory>
#include <stdexcept>

namespace {

// Takes at most a budget of bytes per entry; beyond it writes come up short (a "full disk").
class TBudgetStream : public plat::TStream {
public:
    explicit TBudgetStream(int64_t budget)
        : FLeft(budget)
    {
    }
    int64_t Read(void*, int64_t) override { return 0; }
    int64_t Write(const void* buffer, int64_t count) override
    {
        // With 10 bytes left, a write of 16 takes 10 and returns 10, and the next returns 0.
        const int64_t n = count < FLeft ? count : FLeft;
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        // FNV-1a over the accepted bytes: two reads can be compared without storing either output.
        for (int64_t i = 0; i < n; ++i)
            Hash = (Hash ^ bytes[i]) * 0x100000001B3ull;
        FLeft -= n;
        FPos += n;
        return n;
    }
    uint64_t Hash = 0xCBF29CE484222325ull; // of the bytes taken, in order
    // Only a seek from the beginning moves the position; others just report it. Neither the budget
    // nor the hash changes.
    int64_t Seek(int64_t offset, plat::TSeekOrigin origin) override
    {
        if (origin == plat::TSeekOrigin::soBeginning)
            FPos = offset;
        return FPos;
    }
    void SetSize(int64_t) override { }

private:
    int64_t FLeft;
    int64_t FPos = 0;
};

// The stream stays the caller's and must outlive the vault, so both harnesses declare it first.
std::unique_ptr<TZipVault, plat::ComponentDeleter> OpenFromMemory(plat::TMemoryStream& m)
{
    std::unique_ptr<TZipVault, plat::ComponentDeleter> zv(new TZipVault(nullptr));
    int passwordAsks = 0;
    // The count is captured by value because the handler outlives this function. It runs over the
    // vault's whole life, not per entry: the first question gets "secret", the second "other", and
    // later ones are skipped.
    zv->OnPassword = [passwordAsks](plat::TObject*, const std::string&, std::string& pw, bool& skip) mutable {
        if (++passwordAsks > 2)
            skip = true;
        else
            pw = passwordAsks == 1 ? "secret" : "other";
    };
    zv->OnProcessFileFailure = [](plat::TObject*, const std::string&, TZVProcessOperation, int, int,
                                   const std::string&, TZVAction& action) { action = TZVAction::fxaIgnore; };
    zv->OpenArchive(&m, false);
    return zv;
}

} // namespace

void FuzzDirectory(const uint8_t* data, size_t size)
{
    plat::TMemoryStream m;
    m.WriteBuffer(data, static_cast<int64_t>(size));
    m.SetPosition(0);
    try {
        auto zv = OpenFromMemory(m);
        TZVArchiveItem F;
        // Counts what the search yields. An input of 100 bytes may show 3 entries (90 bytes) but
        // not 4 (120).
        int n = 0;
        for (bool found = zv->FindFirst("*.*", F, kAllAttributes, ""); found && n < 100000;
             found = zv->FindNext(F))
            ++n;
        // Every entry takes at least a local header (30 bytes) or a directory record (46).
        testenv::fuzzRequire(static_cast<size_t>(n) * 30 <= size, "more entries than the bytes can hold");
        const int files = zv->FileCount();
        testenv::fuzzRequire(files >= 0 && files <= n, "more files than entries");
        (void)zv->Comment();
        // A second search with another mask and no recursion; only its running matters, not its
        // result.
        zv->Options().SetRecurse(false);
        zv->FindFirst("*.txt", F, kAllAttributes, "");
        zv->CloseArchive();
    } catch (const std::exception&) {
        // Bad input ends in an exception with a message; only crashes are findings.
    }
}

void FuzzEntries(const uint8_t* data, size_t size)
{
    plat::TMemoryStream m;
    m.WriteBuffer(data, static_cast<int64_t>(size));
    m.SetPosition(0);
    std::unique_ptr<TZipVault, plat::ComponentDeleter> zv;
    try {
        zv = OpenFromMemory(m);
    } catch (const std::exception&) {
        return;
    }
    TZVArchiveItem F;
    int n = 0;
    try {
        // The cap of 64 bounds the work per input, as each entry is read up to three times.
        for (bool found = zv->FindFirst("*.*", F, kAllAttributes, ""); found && n < 64;
             found = zv->FindNext(F), ++n) {
            const std::string name = F.StoredPath + F.FileName;
            // An entry without a password gives the same bytes each time it is read.
            uint64_t hashes[2] = { 0, 0 };
            bool read[2] = { false, false };
            // An encrypted entry is read once, since the password handler's answer changes from
            // one question to the next and a second read could differ for that reason.
            for (int pass = 0; pass < (F.Encrypted ? 1 : 2); ++pass) {
                try {
                    // Each pass needs a fresh sink, as budget and hash carry over between writes.
                    // The 1 MB limit stops an entry that unpacks to far more than its input.
                    TBudgetStream sink(1 << 20);
                    zv->ExtractToStream(name, sink);
                    hashes[pass] = sink.Hash;
                    read[pass] = true;
                } catch (const std::exception&) {
                }
            }
            // A pass that threw leaves its flag false, and then nothing is compared.
            testenv::fuzzRequire(
                !read[0] || !read[1] || hashes[0] == hashes[1], "an entry read twice differs");
            // Each access has its own try, so a failure in one does not keep the next from
            // running.
            try {
                char buf[16];
                zv->ExtractToBuffer(name, buf, sizeof buf, 3);
            } catch (const std::exception&) {
            }
            try {
                if (F.Encrypted)
                    zv->IsFilePasswordValid(name, "secret");
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception&) {
    }
    try {
        zv->Options().SetSearchAttr(kAllAttributes);
        zv->SetPassword("secret");
        // The parity of the entry count picks the setting, so the same input always takes the same
        // path: 0 or 2 entries turn it on, 1 or 3 off.
        zv->SetExtractCorruptedFiles(n % 2 == 0);
        zv->TestFiles("*.*", kAllAttributes, "");
    } catch (const std::exception&) {
    }
}
