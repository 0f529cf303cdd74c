/*
 * Turns fuzz bytes into an archive and a model of what it should hold, then checks one against the
 * other. The first byte sets the vault's options; the bytes after it describe up to twelve
 * entries, which go both to the vault and, as Expected records, to a list. The archive is then
 * closed, reopened from the same memory stream, listed and extracted. A difference in count,
 * order, name, mode or data aborts the process through Fail.
 */
#include "FuzzHarness.h"

#include "platform/classes/SysUtils.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/Stream.h"
#include "zip/ZVException.h"
#include "zip/ZipVault.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Name characters: separators, dots and non-ASCII letters, so unsafe and UTF-8 names come up.
const char* const kAlphabet[]
    = { "a", "b", "Z", "/", ".", "..", "-", " ", "\\", "é", "ž", "日", "€", ":", "x", "\x01" };

class TInput {
public:
    TInput(const uint8_t* data, size_t size)
        : FData(data)
        , FSize(size)
    {
    }
    bool More() const { return FAt < FSize; }
    // Past the end it answers 0, so an entry cut short by the input is filled up with zeros
    // instead of reading out of bounds.
    uint8_t Byte() { return FAt < FSize ? FData[FAt++] : 0; }

private:
    const uint8_t* FData;
    size_t FSize;
    size_t FAt = 0;
};

struct Expected {
    std::string name; // as listed: a folder without its trailing "/"
    std::string data;
    bool folder = false;
    uint32_t mode = 0;
};

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "round trip: %s\n", what.c_str());
    std::abort();
}

} // namespace

void FuzzRoundTrip(const uint8_t* data, size_t size)
{
    TInput in(data, size);
    const uint8_t flags = in.Byte();
    plat::TMemoryStream stream;
    // Declared after the stream, so it is destroyed before the stream whose address it was given.
    std::unique_ptr<TZipVault, plat::ComponentDeleter> zv(new TZipVault(nullptr));
    // One byte feeds three options: 0x0D gives Zip64 mode 13 % 3 = 1, Unicode names on (bit 0x04)
    // and compression mode 13 >> 3 = 1.
    zv->SetZip64Mode(static_cast<TZip64Mode>(flags % 3));
    zv->SetUnicodeFilenames(flags & 0x04);
    zv->SetCompressionMode(static_cast<uint8_t>((flags >> 3) % 10));
    zv->OpenArchive(&stream, true);
    std::vector<Expected> model;
    for (int n = 0; in.More() && n < 12; ++n) {
        std::string name;
        for (int len = in.Byte() % 24; len > 0; --len)
            name += kAlphabet[in.Byte() % std::size(kAlphabet)];
        const uint8_t attrByte = in.Byte();
        const size_t dataLen = (in.Byte() | in.Byte() << 8) % 3000;
        std::string bytes(dataLen, '\0');
        const uint8_t seed = in.Byte();
        // One byte in every seed % 7 + 1 comes from the input and the rest repeat the seed: seed 9
        // takes fresh bytes at 0, 3, 6 and so on, seed 7 at each position.
        for (size_t i = 0; i < dataLen; ++i)
            bytes[i] = static_cast<char>(i % (seed % 7 + 1) == 0 ? in.Byte() : seed);
        const bool folder = attrByte & 1;
        const uint32_t mode = attrByte & 2 ? 0100755 : 0;
        int attr = folder ? plat::faDirectory : plat::faArchive;
        if (attrByte & 4)
            attr |= plat::faReadOnly;
        attr |= static_cast<int>(mode << 16);
        try {
            zv->AddFromBuffer(
                name, bytes.data(), folder ? 0 : static_cast<int>(bytes.size()), attr, 1600000000);
        } catch (const EZVException&) {
            continue; // a refused name changes nothing
        }
        // What the engine stores: "\" as "/", a file without trailing "/"; names equal when
        // their letters differ only in case.
        std::string stored = name;
        for (char& c : stored)
            if (c == '\\')
                c = '/';
        while (!stored.empty() && stored.back() == '/')
            stored.pop_back();
        Expected e { stored, folder ? "" : bytes, folder, 0 };
        e.mode = mode ? 0755 : (folder ? 0755 : 0644);
        // Read-only takes the write bits off a default mode, 0644 to 0444, but leaves an explicit
        // mode alone.
        if ((attrByte & 4) && !mode)
            e.mode &= ~0222u;
        bool replaced = false;
        // A replacement keeps the old position, because the listing is compared with the model
        // index by index.
        for (Expected& old : model)
            if (plat::LowerCase(old.name) == plat::LowerCase(e.name) && old.folder == e.folder) {
                old = e;
                replaced = true;
            }
        if (!replaced)
            model.push_back(e);
    }
    zv->CloseArchive();
    zv->OpenArchive(&stream, false);
    // A rebuilt directory could hide a writing error behind a correct listing, so it counts as a
    // failure.
    if (zv->DirectoryRebuilt())
        Fail("the directory we wrote could not be read");
    std::vector<Expected> found;
    TZVArchiveItem F;
    for (bool ok = zv->FindFirst("*", F, kAllAttributes, ""); ok; ok = zv->FindNext(F))
        found.push_back(Expected { F.StoredPath + F.FileName, "", (F.ExternalFileAttributes & 0x10) != 0,
            (F.ExternalFileAttributes >> 16) & 0777 });
    if (found.size() != model.size())
        Fail("entry count " + std::to_string(found.size()) + " instead of " + std::to_string(model.size()));
    for (size_t i = 0; i < model.size(); ++i) {
        if (found[i].name != model[i].name || found[i].folder != model[i].folder
            || found[i].mode != model[i].mode)
            Fail("entry " + std::to_string(i) + " is \"" + found[i].name + "\", not \"" + model[i].name
                + "\"");
        if (model[i].folder)
            continue;
        plat::TMemoryStream out;
        zv->ExtractToStream(model[i].name, out);
        if (out.DataString() != model[i].data)
            Fail("data of \"" + model[i].name + "\" differs");
    }
}
