#include "FuzzHarness.h"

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
    int64_t Write(const void*, int64_t count) override
    {
        const int64_t n = count < FLeft ? count : FLeft;
        FLeft -= n;
        FPos += n;
        return n;
    }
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

std::unique_ptr<TZipVault, plat::ComponentDeleter> OpenFromMemory(plat::TMemoryStream& m)
{
    std::unique_ptr<TZipVault, plat::ComponentDeleter> zv(new TZipVault(nullptr));
    int passwordAsks = 0;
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
        int n = 0;
        for (bool found = zv->FindFirst("*.*", F, kAllAttributes, ""); found && n < 100000;
             found = zv->FindNext(F))
            ++n;
        zv->FileCount();
        (void)zv->Comment();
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
        for (bool found = zv->FindFirst("*.*", F, kAllAttributes, ""); found && n < 64;
             found = zv->FindNext(F), ++n) {
            const std::string name = F.StoredPath + F.FileName;
            try {
                TBudgetStream sink(1 << 20);
                zv->ExtractToStream(name, sink);
            } catch (const std::exception&) {
            }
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
        zv->SetExtractCorruptedFiles(n % 2 == 0);
        zv->TestFiles("*.*", kAllAttributes, "");
    } catch (const std::exception&) {
    }
}
