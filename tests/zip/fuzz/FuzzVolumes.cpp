/*
 * Cuts a plain archive into volumes, packs a volume set into one fuzz input, and unpacks such an
 * input to run the vault over it. SplitIntoVolumes lays the records out again through TCutter and
 * patches the disk numbers and offsets that this changes; EncodeVolumeSet prefixes each volume
 * with its length. FuzzVolumes reads that form back, writes the pieces as files in a folder reused
 * between runs, then lists, tests, edits and lists again. A standard exception ends a run quietly,
 * while fuzzRequire states the limits on entry counts.
 */
#include "FuzzVolumes.h"

#include "FuzzInputs.h"

#include "platform/fs/FileStream.h"
#include "platform/fs/FileSystem.h"
#include "zip/ZipVault.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace {

// Reads little-endian, from the highest byte down: 78 56 34 12 gives 0x12345678. There is no
// bounds check, so at + 4 must not pass the end.
uint32_t Get32(const std::string& s, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<uint8_t>(s[at + static_cast<size_t>(i)]);
    return v;
}

// The casts to uint8_t matter: a plain char of 0xFF may be negative and would set all the upper
// bits.
uint16_t Get16(const std::string& s, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

// Overwrites in place, so the string must already hold the four bytes.
void Put32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
}

void Put16(std::string& s, size_t at, uint16_t v)
{
    s[at] = static_cast<char>(v);
    s[at + 1] = static_cast<char>(v >> 8);
}

// Cuts a byte run into volumes of at most Size bytes, a block that must stay whole starting a
// new volume when it does not fit; answers the volume and offset where the block starts.
struct TCutter {
    size_t Size;
    std::vector<std::string> Volumes { std::string() };
    // With Size 120 and 100 bytes in the last volume, a 46-byte block opens a new volume and
    // answers offset 0. A block longer than Size is still kept whole, which makes its volume
    // longer than Size.
    std::pair<uint16_t, uint32_t> Whole(const std::string& block)
    {
        if (!Volumes.back().empty() && Volumes.back().size() + block.size() > Size)
            Volumes.emplace_back();
        const std::pair<uint16_t, uint32_t> at { static_cast<uint16_t>(Volumes.size() - 1),
            static_cast<uint32_t>(Volumes.back().size()) };
        Volumes.back() += block;
        return at;
    }
    // With Size 300 and 250 bytes already there, 700 bytes are laid out as 50, 300, 300 and 50.
    // Size must be above zero, or the loop would not advance.
    void Flowing(const std::string& bytes)
    {
        for (size_t i = 0; i < bytes.size();) {
            // Whole may have overfilled the volume; opening a new one first keeps the subtraction
            // below from wrapping around.
            if (Volumes.back().size() >= Size)
                Volumes.emplace_back();
            const size_t n = std::min(bytes.size() - i, Size - Volumes.back().size());
            Volumes.back().append(bytes, i, n);
            i += n;
        }
    }
};

// The folder of this process's volume files, made once.
const std::string& VolumeFolder()
{
    static const std::string folder
        = plat::IncludeTrailingPathDelimiter(testenv::fuzzScratchFolder("tessaly-fuzz-volumes"));
    return folder;
}

} // namespace

std::vector<std::string> SplitIntoVolumes(const std::string& archive, size_t VolumeSize)
{
    // A plain archive without comment, Zip64 or stub: its end record is its last 22 bytes.
    if (archive.size() < 22 || Get32(archive, archive.size() - 22) != 0x06054b50)
        return {};
    const size_t end = archive.size() - 22;
    const size_t dirStart = Get32(archive, end + 16);
    const size_t count = Get16(archive, end + 10);
    TCutter cut { VolumeSize };
    std::vector<std::string> headers;
    size_t at = dirStart;
    for (size_t k = 0; k < count; ++k) {
        const size_t length
            = 46 + Get16(archive, at + 28) + Get16(archive, at + 30) + Get16(archive, at + 32);
        headers.push_back(archive.substr(at, length));
        at += length;
    }
    // Each entry: its local header whole on one volume, its data flowing on.
    for (size_t k = 0; k < count; ++k) {
        std::string& central = headers[k];
        const size_t local = Get32(central, 42);
        const size_t headerLength = 30 + Get16(archive, local + 26) + Get16(archive, local + 28);
        // Data runs to the next entry's local header, which carries a data descriptor along. This
        // needs the entries stored in directory order, and reads the next header before its offset
        // is patched.
        const size_t dataEnd = k + 1 < count ? Get32(headers[k + 1], 42) : dirStart;
        const auto [disk, offset] = cut.Whole(archive.substr(local, headerLength));
        Put16(central, 34, disk);
        Put32(central, 42, offset);
        cut.Flowing(archive.substr(local + headerLength, dataEnd - local - headerLength));
    }
    uint16_t startDisk = 0;
    uint32_t startOffset = 0;
    // The headers are placed only now that their disk and offset fields are patched, since Whole
    // copies the bytes.
    for (size_t k = 0; k < count; ++k) {
        const auto place = cut.Whole(headers[k]);
        if (k == 0)
            std::tie(startDisk, startOffset) = place;
    }
    std::string record = archive.substr(end);
    cut.Whole(record);
    if (count == 0)
        startOffset = static_cast<uint32_t>(cut.Volumes.back().size() - record.size());
    std::string& last = cut.Volumes.back();
    const size_t r = last.size() - 22;
    const uint16_t lastDisk = static_cast<uint16_t>(cut.Volumes.size() - 1);
    // The record is patched after it is placed, because only then is the last volume's number
    // known.
    Put16(last, r + 4, lastDisk);
    Put16(last, r + 6, count == 0 ? lastDisk : startDisk);
    Put32(last, r + 16, startOffset);
    return cut.Volumes;
}

// An empty volume becomes four zero bytes, which FuzzVolumes reads back as a missing file unless
// it is the last.
std::string EncodeVolumeSet(const std::vector<std::string>& volumes)
{
    std::string out;
    for (const std::string& v : volumes) {
        std::string length(4, '\0');
        Put32(length, 0, static_cast<uint32_t>(v.size()));
        out += length + v;
    }
    return out;
}

void FuzzVolumes(const uint8_t* data, size_t size)
{
    // Up to eight pieces, each a 32-bit length and its bytes; the last piece is the archive's
    // last volume, the others data.z01 on; an empty piece is a missing volume file.
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> pieces;
    for (size_t at = 0; at + 4 <= input.size() && pieces.size() < 8;) {
        // A length past the end is cut to what is left: 1000 in a 10-byte input gives 6.
        const size_t length = std::min<size_t>(Get32(input, at), input.size() - at - 4);
        pieces.push_back(input.substr(at + 4, length));
        at += 4 + length;
    }
    if (pieces.empty())
        return;
    const std::string& folder = VolumeFolder();
    // Volumes left by an earlier run with more pieces would otherwise join this set.
    for (int k = 1; k <= 9; ++k)
        plat::DeleteFile(folder + "data.z0" + std::to_string(k));
    for (size_t k = 0; k < pieces.size(); ++k) {
        const bool last = k + 1 == pieces.size();
        const std::string name
            = folder + (last ? std::string("data.zip") : "data.z0" + std::to_string(k + 1));
        plat::DeleteFile(name);
        if (!pieces[k].empty() || last)
            std::ofstream(name, std::ios::binary) << pieces[k];
    }
    try {
        std::unique_ptr<TZipVault, plat::ComponentDeleter> zv(new TZipVault(nullptr));
        zv->SetFileName(folder + "data.zip");
        zv->OnPassword = [](plat::TObject*, const std::string&, std::string&, bool& skip) { skip = true; };
        zv->OnProcessFileFailure
            = [](plat::TObject*, const std::string&, TZVProcessOperation, int, int, const std::string&,
                  TZVAction& action) { action = TZVAction::fxaIgnore; };
        zv->OpenArchive(plat::fmOpenRead | plat::fmShareDenyNone);
        TZVArchiveItem F;
        int n = 0;
        std::string firstName;
        for (bool found = zv->FindFirst("*.*", F, kAllAttributes, ""); found && n < 100000;
             found = zv->FindNext(F)) {
            if (n == 0)
                firstName = F.StoredPath + F.FileName;
            ++n;
        }
        size_t total = 0;
        for (const std::string& piece : pieces)
            total += piece.size();
        // A local header takes at least 30 bytes, so 100 bytes can hold at most 3 entries.
        testenv::fuzzRequire(static_cast<size_t>(n) * 30 <= total, "more entries than the volumes can hold");
        zv->TestFiles("*.*", kAllAttributes, "");
        zv->CloseArchive();
        // A change of the set: the new set written beside and renamed into place, or refused.
        zv->OpenArchive(plat::fmOpenReadWrite | plat::fmShareDenyWrite);
        zv->BeginUpdate();
        zv->AddFromString("added.txt", "added", 0x20, 0);
        if (!firstName.empty())
            zv->RenameFile(firstName, "renamed.bin");
        zv->EndUpdate();
        zv->CloseArchive();
        zv->OpenArchive(plat::fmOpenRead | plat::fmShareDenyNone);
        int after = 0;
        // Stops at n + 2, enough to show the excess without walking an endless listing.
        for (bool found = zv->FindFirst("*.*", F, kAllAttributes, ""); found && after <= n + 1;
             found = zv->FindNext(F))
            ++after;
        testenv::fuzzRequire(after <= n + 1, "an edit that adds one entry added more");
        zv->TestFiles("*.*", kAllAttributes, "");
    } catch (const std::exception&) {
        // Bad input ends in an exception with a message; only crashes are findings.
    }
}
