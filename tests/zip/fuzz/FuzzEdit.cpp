#include "FuzzHarness.h"

#include "platform/fs/Stream.h"
#include "zip/ZipVault.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

using Vault = std::unique_ptr<TZipVault, plat::ComponentDeleter>;

Vault OpenForEditing(plat::TMemoryStream& m)
{
    Vault zv(new TZipVault(nullptr));
    zv->OnPassword = [](plat::TObject*, const std::string&, std::string&, bool& skip) { skip = true; };
    zv->OnProcessFileFailure = [](plat::TObject*, const std::string&, TZVProcessOperation, int, int,
                                   const std::string&, TZVAction& action) { action = TZVAction::fxaIgnore; };
    zv->Options().SetRecurse(true);
    zv->Options().SetOverwriteMode(TZVOverwriteMode::omAlways);
    zv->OpenArchive(&m, false);
    return zv;
}

// The name of the entry at the given place in the directory, "" when there are fewer.
std::string EntryAt(TZipVault& zv, int place)
{
    TZVArchiveItem F;
    int n = 0;
    for (bool found = zv.FindFirst("*.*", F, kAllAttributes, ""); found; found = zv.FindNext(F))
        if (n++ == place)
            return F.StoredPath + F.FileName;
    return {};
}

} // namespace

void FuzzEdit(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    const uint8_t edits = data[0], place = data[1];
    plat::TMemoryStream m;
    m.WriteBuffer(data + 2, static_cast<int64_t>(size - 2));
    m.SetPosition(0);
    const std::string before = m.DataString();
    Vault zv;
    try {
        zv = OpenForEditing(m);
    } catch (const std::exception&) {
        return;
    }
    try {
        const std::string chosen = EntryAt(*zv, place % 8);
        zv->BeginUpdate();
        if ((edits & 1) && !chosen.empty())
            zv->DeleteFiles(chosen, kAllAttributes, "");
        if ((edits & 2) && !EntryAt(*zv, 0).empty())
            zv->RenameFile(EntryAt(*zv, 0), "renamed/entry.txt");
        if (edits & 4)
            zv->ChangeFilesComment("*.*", "fuzzed comment");
        if (edits & 8)
            zv->ChangeFilesAttr("*.*", 0x21);
        if (edits & 16)
            zv->AddFromString("added.txt", "added by the fuzzer", 0x20, 1600000000);
        if (edits & 32)
            zv->SetComment("archive comment");
        if (edits & 64)
            zv->DeleteFiles("*.*", kAllAttributes, "");
        zv->EndUpdate();
    } catch (const std::exception&) {
        // Whatever failed, a caller's stream is put back byte for byte. An operation that
        // refused before it began leaves the caller's transaction open: it is dropped here.
        zv->CancelUpdate();
        zv.reset();
        if (m.DataString() != before)
            std::abort();
        return;
    }
    zv.reset();
    try {
        // The edited archive opens and its entries read.
        m.SetPosition(0);
        Vault again = OpenForEditing(m);
        again->TestFiles("*.*", kAllAttributes, "");
    } catch (const std::exception&) {
        // Entries that were damaged before stay damaged; only crashes are findings.
    }
}
