#include "platform/cab/CabinetSet.h"

#include "platform/cab/MsCompressed.h"
#include "platform/fs/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <set>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr uint16_t kPrevCabinet = 0x0001;
constexpr uint16_t kNextCabinet = 0x0002;
constexpr uint16_t kReservePresent = 0x0004;
constexpr uint16_t kFromPrev = 0xFFFD;
constexpr uint16_t kToNext = 0xFFFE;
constexpr uint16_t kPrevAndNext = 0xFFFF;
// Most cabinets in one set.
constexpr int kMaxSetCabinets = 1000;
constexpr size_t kMaxCount = 0xFFFF;
constexpr int64_t kTableWindow = 64 * 1024;

struct Block {
    uint32_t Checksum = 0;
    uint16_t Packed = 0;
    uint16_t Unpacked = 0; // 0: the block goes on in the next cabinet
    int64_t DataAt = 0;
    uint8_t Reserve = 0; // bytes of the cabinet's own before the data, under the checksum too
};

struct Folder {
    uint16_t Type = 0;
    std::vector<Block> Blocks;
};

struct Entry {
    uint32_t Size = 0;
    uint32_t Offset = 0;
    uint16_t Folder = 0;
    uint16_t Date = 0;
    uint16_t Time = 0;
    uint16_t Attribs = 0;
    std::string Name;
    bool FromPrev() const { return Folder == kFromPrev || Folder == kPrevAndNext; }
    bool ToNext() const { return Folder == kToNext || Folder == kPrevAndNext; }
    bool SameFile(const Entry& o) const { return Size == o.Size && Offset == o.Offset && Name == o.Name; }
};

struct Cabinet {
    std::string Path;
    int Fd = -1;
    int Source = -1; // its place among the joined cabinet's files
    int64_t FileSize = 0;
    uint16_t Flags = 0;
    uint16_t SetId = 0;
    uint16_t Index = 0;
    std::string PrevName, NextName;
    std::vector<Folder> Folders;
    std::vector<Entry> Files;
};

// Reads little-endian values from a cabinet file; any read past its end marks it cut short.
class Reader {
public:
    // window: how much one read of the file fetches at least (the tables are read a byte at a time,
    // the data blocks' heads lie a block apart).
    Reader(int fd, int64_t size, int64_t at, int64_t window)
        : FWindowSize(window)
        , FFd(fd)
        , FSize(size)
        , FAt(at)
    {
    }
    bool Ok() const { return FOk; }
    int64_t At() const { return FAt; }
    void Skip(int64_t n) { Take(nullptr, n); }
    uint32_t U(int bytes)
    {
        unsigned char b[4] = {};
        Take(b, bytes);
        uint32_t v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | b[i];
        return v;
    }
    // A name ended by NUL, at most 256 bytes.
    std::string Name()
    {
        std::string s;
        for (;;) {
            unsigned char c = 0;
            Take(&c, 1);
            if (!FOk || c == 0 || s.size() > 256)
                break;
            s += static_cast<char>(c);
        }
        if (s.size() > 256)
            FOk = false;
        return s;
    }

private:
    // Reads through a window of the file: names come a byte at a time.
    void Take(void* out, int64_t n)
    {
        if (!FOk || n < 0 || FAt + n > FSize) {
            FOk = false;
            return;
        }
        if (out) {
            if (FAt < FWindowAt || FAt + n > FWindowAt + static_cast<int64_t>(FWindow.size())) {
                FWindow.resize(
                    static_cast<size_t>(std::min<int64_t>(std::max<int64_t>(n, FWindowSize), FSize - FAt)));
                ssize_t got;
                do
                    got = ::pread(FFd, FWindow.data(), FWindow.size(), FAt);
                while (got < 0 && errno == EINTR);
                FWindowAt = FAt;
                if (got != static_cast<ssize_t>(FWindow.size())) {
                    FWindow.clear();
                    FOk = false;
                    return;
                }
            }
            std::copy_n(FWindow.data() + (FAt - FWindowAt), n, static_cast<char*>(out));
        }
        FAt += n;
    }
    int64_t FWindowSize;
    std::string FWindow;
    int64_t FWindowAt = 0;
    int FFd;
    int64_t FSize;
    int64_t FAt;
    bool FOk = true;
};

// Reads a cabinet's header, folders, files and the places of its data blocks; empty or why not.
std::string ReadCabinet(Cabinet& cab)
{
    struct stat st { };
    if (cab.Fd < 0 || ::fstat(cab.Fd, &st) != 0)
        return cab.Path + " cannot be opened";
    cab.FileSize = st.st_size;
    Reader r(cab.Fd, cab.FileSize, 0, kTableWindow);
    if (r.U(4) != 0x4643534D)
        return cab.Path + " is not a cabinet";
    r.Skip(12);
    const uint32_t filesAt = r.U(4);
    r.Skip(6);
    const uint16_t folders = static_cast<uint16_t>(r.U(2));
    const uint16_t files = static_cast<uint16_t>(r.U(2));
    cab.Flags = static_cast<uint16_t>(r.U(2));
    cab.SetId = static_cast<uint16_t>(r.U(2));
    cab.Index = static_cast<uint16_t>(r.U(2));
    uint32_t folderReserve = 0, dataReserve = 0;
    if (cab.Flags & kReservePresent) {
        const uint32_t headerReserve = r.U(2);
        folderReserve = r.U(1);
        dataReserve = r.U(1);
        r.Skip(headerReserve);
    }
    if (cab.Flags & kPrevCabinet) {
        cab.PrevName = r.Name();
        r.Name();
    }
    if (cab.Flags & kNextCabinet) {
        cab.NextName = r.Name();
        r.Name();
    }
    std::vector<std::pair<uint32_t, uint16_t>> starts;
    for (uint16_t i = 0; i < folders && r.Ok(); ++i) {
        const uint32_t at = r.U(4);
        const uint16_t blocks = static_cast<uint16_t>(r.U(2));
        cab.Folders.push_back({ static_cast<uint16_t>(r.U(2)), {} });
        r.Skip(folderReserve);
        starts.emplace_back(at, blocks);
    }
    Reader f(cab.Fd, cab.FileSize, filesAt, kTableWindow);
    for (uint16_t i = 0; i < files && f.Ok() && r.Ok(); ++i) {
        Entry e;
        e.Size = f.U(4);
        e.Offset = f.U(4);
        e.Folder = static_cast<uint16_t>(f.U(2));
        e.Date = static_cast<uint16_t>(f.U(2));
        e.Time = static_cast<uint16_t>(f.U(2));
        e.Attribs = static_cast<uint16_t>(f.U(2));
        e.Name = f.Name();
        cab.Files.push_back(std::move(e));
    }
    for (size_t i = 0; i < starts.size() && r.Ok() && f.Ok(); ++i) {
        Reader d(cab.Fd, cab.FileSize, starts[i].first, 8);
        for (uint16_t b = 0; b < starts[i].second && d.Ok(); ++b) {
            Block block;
            block.Checksum = d.U(4);
            block.Packed = static_cast<uint16_t>(d.U(2));
            block.Unpacked = static_cast<uint16_t>(d.U(2));
            block.Reserve = static_cast<uint8_t>(dataReserve);
            d.Skip(dataReserve);
            block.DataAt = d.At();
            d.Skip(block.Packed);
            cab.Folders[i].Blocks.push_back(block);
        }
        if (!d.Ok())
            return cab.Path + " is cut short";
    }
    return r.Ok() && f.Ok() ? std::string() : cab.Path + " is cut short";
}

// The file a cabinet of a set names as another one: in the first folder of folders that holds it,
// by its name or, failing that, by one differing only in case. Empty when none holds it, or the name
// is no plain file name.
std::string FindSetCabinet(const std::string& name, const std::vector<std::string>& folders)
{
    const std::optional<std::string> plain = SafeEntryPath(name);
    if (!plain || plain->find('/') != std::string::npos)
        return std::string();
    for (const std::string& folder : folders) {
        const std::string base = IncludeTrailingPathDelimiter(folder.empty() ? "." : folder);
        struct stat st { };
        if (::stat((base + *plain).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return base + *plain;
        std::string found;
        if (DIR* dir = ::opendir(base.c_str())) {
            while (const dirent* entry = ::readdir(dir))
                if (found.empty() && ::strcasecmp(entry->d_name, plain->c_str()) == 0
                    && ::stat((base + entry->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
                    found = base + entry->d_name;
            ::closedir(dir);
        }
        if (!found.empty())
            return found;
    }
    return std::string();
}

void Put(std::string& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// What the joined cabinet is made of.
struct JoinedBlock {
    uint32_t Checksum = 0;
    uint32_t Packed = 0;
    uint16_t Unpacked = 0;
    std::vector<std::pair<int, Block>> Parts; // cabinet and block
};

struct JoinedFolder {
    uint16_t Type = 0;
    std::vector<JoinedBlock> Blocks;
    bool Headless = false; // begins in an earlier cabinet that is not there
};

struct JoinedEntry {
    Entry File;
    uint16_t Folder = 0;
    bool Wanted = false;
};

// Whether the first folder of next continues the last one of prev; empty when they agree, else why
// not.
std::string Continues(const Cabinet& prev, const Cabinet& next, bool& continues)
{
    std::vector<const Entry*> out, in;
    for (const Entry& e : prev.Files)
        if (e.ToNext())
            out.push_back(&e);
    for (const Entry& e : next.Files)
        if (e.FromPrev())
            in.push_back(&e);
    const bool split = !prev.Folders.empty() && !prev.Folders.back().Blocks.empty()
        && prev.Folders.back().Blocks.back().Unpacked == 0;
    continues = split || !out.empty() || !in.empty();
    if (!continues)
        return std::string();
    bool same = out.size() == in.size() && !prev.Folders.empty() && !next.Folders.empty()
        && prev.Folders.back().Type == next.Folders.front().Type;
    for (size_t i = 0; same && i < out.size(); ++i)
        same = out[i]->SameFile(*in[i]);
    return same ? std::string()
                : next.Path + " does not continue the folder that " + prev.Path + " leaves open";
}

} // namespace

TJoinedCabinet::~TJoinedCabinet()
{
    for (const int fd : FFiles)
        ::close(fd);
}

void TJoinedCabinet::Add(std::string bytes)
{
    Piece piece;
    piece.At = FSize;
    piece.Length = static_cast<int64_t>(bytes.size());
    piece.Bytes = std::move(bytes);
    FSize += piece.Length;
    FPieces.push_back(std::move(piece));
}

void TJoinedCabinet::AddRange(int source, int64_t offset, int64_t length)
{
    if (length <= 0)
        return;
    FPieces.push_back({ FSize, std::string(), source, offset, length });
    FSize += length;
}

int64_t TJoinedCabinet::ReadAt(int64_t offset, void* buffer, int64_t bytes) const
{
    auto it = std::upper_bound(
        FPieces.begin(), FPieces.end(), offset, [](int64_t at, const Piece& p) { return at < p.At; });
    if (it == FPieces.begin())
        return 0;
    --it;
    int64_t done = 0;
    char* out = static_cast<char*>(buffer);
    for (; it != FPieces.end() && done < bytes; ++it) {
        const int64_t from = offset + done - it->At;
        if (from >= it->Length)
            continue;
        const int64_t n = std::min(it->Length - from, bytes - done);
        if (it->Source < 0) {
            std::copy_n(it->Bytes.data() + from, n, out + done);
        } else {
            ssize_t got;
            do
                got = ::pread(FFiles[static_cast<size_t>(it->Source)], out + done, static_cast<size_t>(n),
                    it->Offset + from);
            while (got < 0 && errno == EINTR);
            if (got != static_cast<ssize_t>(n))
                return -1;
        }
        done += n;
    }
    return done;
}

namespace {

// The set around the cabinet given: the earlier cabinets as far as they are there, the given one
// (at given) and every later one; empty or why not. files keeps the open descriptors.
std::string ReadChain(const std::string& cabinet, const std::vector<std::string>& folders,
    const TJoinedCabinet::TRefusal& refuse, std::deque<Cabinet>& chain, size_t& given,
    std::vector<int>& files)
{
    std::set<std::pair<dev_t, ino_t>> seen;
    const auto open = [&](const std::string& path, Cabinet& cab) {
        cab.Path = path;
        if (path != cabinet && refuse) {
            if (std::string why = refuse(path); !why.empty())
                return why;
        }
        cab.Fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (cab.Fd >= 0) {
            cab.Source = static_cast<int>(files.size());
            files.push_back(cab.Fd);
        }
        struct stat st { };
        if (cab.Fd < 0 || ::fstat(cab.Fd, &st) != 0)
            return path + " cannot be opened";
        if (static_cast<int>(seen.size()) >= kMaxSetCabinets || !seen.insert({ st.st_dev, st.st_ino }).second)
            return "its set names " + path + " twice or has more than " + std::to_string(kMaxSetCabinets)
                + " cabinets";
        return ReadCabinet(cab);
    };
    chain.emplace_back();
    if (std::string why = open(cabinet, chain.back()); !why.empty())
        return why;
    given = 0;
    // A folder the given cabinet continues needs the earlier ones.
    while (chain.front().Flags & kPrevCabinet) {
        const std::string path = FindSetCabinet(chain.front().PrevName, folders);
        if (path.empty())
            break;
        chain.emplace_front();
        ++given;
        if (std::string why = open(path, chain.front()); !why.empty())
            return why;
    }
    while (chain.back().Flags & kNextCabinet) {
        const std::string name = chain.back().NextName;
        const std::string path = FindSetCabinet(name, folders);
        if (path.empty())
            return "the next cabinet of its set, \"" + name + "\", is not there";
        chain.emplace_back();
        if (std::string why = open(path, chain.back()); !why.empty())
            return why;
    }
    const Cabinet& first = chain[given];
    for (size_t k = 0; k < chain.size(); ++k) {
        const Cabinet& c = chain[k];
        const auto expected = static_cast<uint16_t>(first.Index + k - given);
        if (c.SetId != first.SetId || c.Index != expected || (k > 0 && !(c.Flags & kPrevCabinet))
            || (k + 1 < chain.size() && !(c.Flags & kNextCabinet)))
            return c.Path + " does not continue its set (set ID " + std::to_string(c.SetId) + ", number "
                + std::to_string(c.Index) + " where set ID " + std::to_string(first.SetId) + ", number "
                + std::to_string(expected) + " was expected)";
    }
    return std::string();
}

// Adds a cabinet's folders to joined, its first one to the last joined one when it continues it;
// index gets each folder's joined index. Empty or why not.
std::string JoinFolders(const Cabinet& c, bool continued, bool headless, std::vector<JoinedFolder>& joined,
    std::vector<uint16_t>& index)
{
    for (size_t f = 0; f < c.Folders.size(); ++f) {
        if (f > 0 || !continued || joined.empty()) {
            if (joined.size() >= kMaxCount)
                return "its set has more than " + std::to_string(kMaxCount) + " folders";
            joined.push_back({ c.Folders[f].Type, {}, f == 0 && headless });
        }
        JoinedFolder& into = joined.back();
        for (size_t b = 0; b < c.Folders[f].Blocks.size(); ++b) {
            const Block& block = c.Folders[f].Blocks[b];
            if (b == 0 && !into.Blocks.empty() && into.Blocks.back().Unpacked == 0) {
                // The second half of a block cut between two cabinets.
                JoinedBlock& split = into.Blocks.back();
                split.Checksum = 0; // each half carried its own, checked when joined
                split.Packed += block.Packed;
                split.Unpacked = block.Unpacked;
                split.Parts.emplace_back(c.Source, block);
                if (split.Packed > 0xFFFF)
                    return c.Path + " is damaged: a block cut between two cabinets is too long";
            } else {
                into.Blocks.push_back(
                    { block.Checksum, block.Packed, block.Unpacked, { { c.Source, block } } });
            }
        }
        if (into.Blocks.size() > kMaxCount)
            return "its set has a folder of more than " + std::to_string(kMaxCount) + " blocks";
        index.push_back(static_cast<uint16_t>(joined.size() - 1));
    }
    return std::string();
}

// The folders joined across the cuts and the files each listed once, in the folder it begins in;
// empty or why not.
std::string JoinChain(const std::deque<Cabinet>& chain, size_t given, std::vector<JoinedFolder>& joined,
    std::vector<JoinedEntry>& entries)
{
    for (size_t k = 0; k < chain.size(); ++k) {
        const Cabinet& c = chain[k];
        bool continued = false;
        if (k > 0) {
            if (std::string why = Continues(chain[k - 1], c, continued); !why.empty())
                return why;
        }
        // The first cabinet there continues one that is not: its first folder has no beginning.
        const bool headless = k == 0 && (c.Flags & kPrevCabinet)
            && std::any_of(c.Files.begin(), c.Files.end(), [](const Entry& e) { return e.FromPrev(); });
        std::vector<uint16_t> index;
        if (std::string why = JoinFolders(c, continued, headless, joined, index); !why.empty())
            return why;
        for (const Entry& e : c.Files) {
            if (e.FromPrev())
                continue;
            const size_t f = e.Folder == kToNext ? c.Folders.size() - 1 : e.Folder;
            if (c.Folders.empty() || f >= c.Folders.size())
                return c.Path + " is damaged: its entry \"" + e.Name + "\" lies in a folder it does not hold";
            if (e.ToNext() && !(c.Flags & kNextCabinet))
                return c.Path + " is cut short: its entry \"" + e.Name
                    + "\" goes on in a cabinet it does not name";
            const bool wanted = k >= given;
            if (wanted && joined[index[f]].Headless)
                return "its entry \"" + e.Name + "\" needs the start of its folder, in the earlier cabinet \""
                    + chain.front().PrevName + "\", which is not there";
            if (entries.size() >= kMaxCount)
                return "its set has more than " + std::to_string(kMaxCount) + " entries";
            entries.push_back({ e, index[f], wanted });
        }
    }
    for (const JoinedFolder& folder : joined)
        if (!folder.Blocks.empty() && folder.Blocks.back().Unpacked == 0)
            return chain.back().Path + " is cut short: its last block goes on in a cabinet it does not name";
    return std::string();
}

// The checksum a data block's head carries: its reserved and data bytes XORed as little-endian
// words, the last one to three bytes making a word of their own first to last from high to low, and
// the head's two sizes XORed in as one more word.
uint32_t BlockChecksum(const std::string& bytes, uint16_t packed, uint16_t unpacked)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t whole = bytes.size() / 4 * 4;
    uint32_t sum = 0;
    for (size_t i = 0; i < whole; i += 4)
        sum ^= uint32_t(p[i]) | uint32_t(p[i + 1]) << 8 | uint32_t(p[i + 2]) << 16 | uint32_t(p[i + 3]) << 24;
    uint32_t tail = 0;
    for (size_t i = whole; i < bytes.size(); ++i)
        tail = (tail << 8) | p[i];
    return sum ^ tail ^ (uint32_t(packed) | uint32_t(unpacked) << 16);
}

// The joined head of a block cut between cabinets can carry no checksum of the halves: each half
// is checked here against the one its own cabinet gives it (0: none). Empty or why not, naming the
// cabinet whose half fails.
std::string CheckCutBlocks(const std::deque<Cabinet>& chain, const std::vector<JoinedFolder>& joined)
{
    for (const JoinedFolder& folder : joined)
        for (const JoinedBlock& block : folder.Blocks) {
            if (block.Parts.size() < 2)
                continue;
            for (const auto& [source, part] : block.Parts) {
                if (part.Checksum == 0)
                    continue;
                const auto cab = std::find_if(chain.begin(), chain.end(),
                    [&from = source](const Cabinet& c) { return c.Source == from; });
                if (cab == chain.end())
                    return "a block cut between its cabinets comes from none of them";
                std::string bytes(size_t(part.Reserve) + part.Packed, '\0');
                ssize_t got;
                do
                    got = ::pread(cab->Fd, bytes.data(), bytes.size(), part.DataAt - part.Reserve);
                while (got < 0 && errno == EINTR);
                if (got != static_cast<ssize_t>(bytes.size()))
                    return cab->Path + " is cut short";
                if (BlockChecksum(bytes, part.Packed, part.Unpacked) != part.Checksum)
                    return cab->Path
                        + " is damaged: its part of a block cut between two cabinets fails its "
                          "checksum";
            }
        }
    return std::string();
}

// The joined cabinet's header, folder table and file table; empty when its data would pass 4 GiB.
std::string JoinedHead(
    const std::vector<JoinedFolder>& joined, const std::vector<JoinedEntry>& entries, uint16_t setId)
{
    const uint32_t filesAt = 36 + 8 * static_cast<uint32_t>(joined.size());
    std::string files;
    for (const JoinedEntry& j : entries) {
        Put(files, j.File.Size, 4);
        Put(files, j.File.Offset, 4);
        Put(files, j.Folder, 2);
        Put(files, j.File.Date, 2);
        Put(files, j.File.Time, 2);
        Put(files, j.File.Attribs, 2);
        files += j.File.Name + '\0';
    }
    std::string table;
    int64_t dataAt = filesAt + static_cast<int64_t>(files.size());
    for (const JoinedFolder& folder : joined) {
        Put(table, static_cast<uint32_t>(dataAt), 4);
        Put(table, static_cast<uint32_t>(folder.Blocks.size()), 2);
        Put(table, folder.Type, 2);
        for (const JoinedBlock& block : folder.Blocks)
            dataAt += 8 + block.Packed;
    }
    if (dataAt > 0xFFFFFFFFLL)
        return std::string();
    std::string header = "MSCF";
    Put(header, 0, 4);
    Put(header, static_cast<uint32_t>(dataAt), 4);
    Put(header, 0, 4);
    Put(header, filesAt, 4);
    Put(header, 0, 4);
    Put(header, 0x0103, 2);
    Put(header, static_cast<uint32_t>(joined.size()), 2);
    Put(header, static_cast<uint32_t>(entries.size()), 2);
    Put(header, 0, 2);
    Put(header, setId, 2);
    Put(header, 0, 2);
    return header + table + files;
}

} // namespace

std::string TJoinedCabinet::Join(
    const std::string& cabinet, const std::vector<std::string>& setFolders, const TRefusal& refuse)
{
    std::vector<std::string> folders { ExtractFilePath(cabinet) };
    folders.insert(folders.end(), setFolders.begin(), setFolders.end());
    std::deque<Cabinet> chain;
    size_t given = 0;
    if (std::string why = ReadChain(cabinet, folders, refuse, chain, given, FFiles); !why.empty())
        return why;
    for (size_t k = 0; k < chain.size(); ++k)
        if (k != given)
            FOthers.push_back(chain[k].Path);
    std::vector<JoinedFolder> joined;
    std::vector<JoinedEntry> entries;
    if (std::string why = JoinChain(chain, given, joined, entries); !why.empty())
        return why;
    if (std::string why = CheckCutBlocks(chain, joined); !why.empty())
        return why;
    std::string head = JoinedHead(joined, entries, chain[given].SetId);
    if (head.empty())
        return "its set holds more than 4 GiB";
    Add(std::move(head));
    for (const JoinedEntry& j : entries)
        FWanted.push_back(j.Wanted);
    for (const JoinedFolder& folder : joined)
        for (const JoinedBlock& block : folder.Blocks) {
            std::string blockHead;
            Put(blockHead, block.Checksum, 4);
            Put(blockHead, block.Packed, 2);
            Put(blockHead, block.Unpacked, 2);
            Add(std::move(blockHead));
            for (const auto& [source, part] : block.Parts)
                AddRange(source, part.DataAt, part.Packed);
        }
    return std::string();
}

} // namespace plat
