/*
 * Unpacks cabinet sets and SZDD files through libmspack, whose file access goes through a table of
 * callbacks that read from disk or from a joined set and write into one prepared stream. Both
 * extraction functions take the same path: check the signature and the names, compare declared
 * sizes with the limits and the disk room, unpack into temporary part files, then rename these.
 * GlueSystem is the state shared with the callbacks: pendingOut and outLimit must be set before an
 * extract call, and outOpened, outWritten and outFailed tell afterwards whether the output is
 * whole. Library error codes become phrases that complete a sentence naming the input.
 */
#include "platform/cab/MsCompressed.h"

#include "platform/cab/CabinetSet.h"

#include "platform/classes/SharedLibrary.h"
#include "platform/fs/FileStream.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/FileSystemShared.h"
#include "platform/fs/SafeFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mspack.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// The two signatures part at the third byte, so StartsWith compares all eight. Only the first kind
// is asked for a stored name character in SzddExpandedName.
constexpr unsigned char kSzddMagic[8] = { 'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33 };
constexpr unsigned char kSzddQBasicMagic[8] = { 'S', 'Z', ' ', 0x88, 0xF0, 0x27, 0x33, 0xD1 };
// Where the stored last character of the name sits in an ordinary SZDD header.
constexpr int kSzddMissingCharOffset = 9;
// Prefix of the files an entry is unpacked into before it gets its name.
const char* const kPartPrefix = ".unpack-";

// libmspack reaches files only through this table: the archive is read by name, while each entry
// is written into the stream handed over just before the library asks to open its output.
struct GlueSystem {
    // Must stay the first member: the library hands back a pointer to this table, and Glue casts
    // it to the whole GlueSystem.
    mspack_system base;
    // Borrowed, and good for one open only: GlueOpen takes it and sets it to null, so a second
    // open for writing fails until the caller sets it again.
    TFileStream* pendingOut = nullptr;
    // The length the archive declares for the current entry; GlueWrite refuses a block that would
    // go past it.
    int64_t outLimit = 0;
    // Counts bytes accepted by GlueWrite, including those still waiting in GlueFile::pending.
    int64_t outWritten = 0;
    // Needed for empty entries: with a length of 0, outWritten equals the length even when the
    // output was never opened.
    bool outOpened = false;
    bool outFailed = false; // a buffered write failed when it went out
    // A cabinet set joined into one cabinet, opened by the name kJoinedName.
    const TJoinedCabinet* joined = nullptr;
};

const char* const kJoinedName = "<joined set>";

// The SZDD expander hands over its output a byte at a time: it is gathered into blocks here.
constexpr size_t kOutBlock = size_t(1) << 16;

// One open file in one of three forms: a disk file (fd), the joined set (joined and pos), or the
// output (out, sys and pending). The members of the other forms keep their defaults, and the
// callbacks test these to choose what to do.
struct GlueFile {
    int fd = -1;
    const TJoinedCabinet* joined = nullptr;
    int64_t pos = 0;
    TFileStream* out = nullptr;
    GlueSystem* sys = nullptr;
    std::string pending;
};

// Does nothing for files opened for reading. A failure is kept in outFailed because GlueClose,
// which writes the last block, has no return value to report it with.
void FlushPending(GlueFile& f)
{
    if (!f.out || f.pending.empty())
        return;
    // An exception must not travel up through the library's C code, so it becomes the same flag as
    // a short write.
    try {
        if (f.out->Write(f.pending.data(), static_cast<int64_t>(f.pending.size()))
            != static_cast<int64_t>(f.pending.size()))
            f.sys->outFailed = true;
    } catch (...) {
        f.sys->outFailed = true;
    }
    // Cleared after a failure too, so that the close does not try the same block again.
    f.pending.clear();
}

GlueSystem& Glue(mspack_system* self)
{
    return *reinterpret_cast<GlueSystem*>(self);
}

GlueFile& File(mspack_file* file)
{
    return *reinterpret_cast<GlueFile*>(file);
}

// Returns null for a failed open, which the library reports as an open error. The joined name
// counts only while a set is attached; for an SZDD file joined is null and every read goes to a
// real path.
mspack_file* GlueOpen(mspack_system* self, const char* filename, int mode)
{
    GlueSystem& sys = Glue(self);
    auto file = std::make_unique<GlueFile>();
    if (mode == MSPACK_SYS_OPEN_READ && sys.joined && std::strcmp(filename, kJoinedName) == 0) {
        file->joined = sys.joined;
    } else if (mode == MSPACK_SYS_OPEN_READ) {
        file->fd = ::open(filename, O_RDONLY | O_CLOEXEC);
        if (file->fd < 0)
            return nullptr;
    } else if (mode == MSPACK_SYS_OPEN_WRITE && sys.pendingOut) {
        file->out = sys.pendingOut;
        file->sys = &sys;
        sys.pendingOut = nullptr;
        sys.outOpened = true;
    } else {
        return nullptr;
    }
    return reinterpret_cast<mspack_file*>(file.release());
}

// Output shorter than a block reaches the stream only here, so outFailed is final only once the
// library has closed its output. The stream itself belongs to the caller and stays open.
void GlueClose(mspack_file* file)
{
    GlueFile* f = &File(file);
    FlushPending(*f);
    if (f->fd >= 0)
        ::close(f->fd);
    delete f;
}

int GlueRead(mspack_file* file, void* buffer, int bytes)
{
    GlueFile& f = File(file);
    // The joined set has no file position of its own, so it is kept in pos and moves on by what
    // was really read; 0 at the end and -1 on failure are passed on as they are.
    if (f.joined && bytes >= 0) {
        const int64_t n = f.joined->ReadAt(f.pos, buffer, bytes);
        if (n > 0)
            f.pos += n;
        return static_cast<int>(n);
    }
    if (f.fd < 0 || bytes < 0)
        return -1;
    ssize_t n;
    // A read broken off by a signal is no error and is started again.
    do
        n = ::read(f.fd, buffer, static_cast<size_t>(bytes));
    while (n < 0 && errno == EINTR);
    return static_cast<int>(n);
}

int GlueWrite(mspack_file* file, void* buffer, int bytes)
{
    GlueFile& f = File(file);
    // The limit is tested before anything is stored: with a limit of 100 and 90 bytes written, a
    // block of 20 is refused whole and outWritten stays at 90.
    if (!f.out || bytes < 0 || f.sys->outWritten + bytes > f.sys->outLimit || f.sys->outFailed)
        return -1;
    f.pending.append(static_cast<const char*>(buffer), static_cast<size_t>(bytes));
    if (f.pending.size() >= kOutBlock)
        FlushPending(f);
    // Tested again because the flush just above may have failed; the bytes are then not counted
    // and the library stops with a write error.
    if (f.sys->outFailed)
        return -1;
    f.sys->outWritten += bytes;
    return bytes;
}

// Works for inputs only; an output has neither fd nor joined and gives -1. In a joined set a
// position before the start is refused and leaves pos unchanged, while one past the end is
// accepted, as lseek does.
int GlueSeek(mspack_file* file, off_t offset, int mode)
{
    GlueFile& f = File(file);
    const int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET
        : mode == MSPACK_SYS_SEEK_CUR                ? SEEK_CUR
                                                     : SEEK_END;
    if (f.joined) {
        const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f.pos : f.joined->Size();
        if (base + offset < 0)
            return -1;
        f.pos = base + offset;
        return 0;
    }
    return f.fd >= 0 && ::lseek(f.fd, offset, whence) >= 0 ? 0 : -1;
}

off_t GlueTell(mspack_file* file)
{
    GlueFile& f = File(file);
    if (f.joined)
        return static_cast<off_t>(f.pos);
    return f.fd >= 0 ? ::lseek(f.fd, 0, SEEK_CUR) : -1;
}

// The library's messages are dropped; failures are told from its return codes and last_error.
void GlueMessage(mspack_file*, const char*, ...) { }

void* GlueAlloc(mspack_system*, size_t bytes)
{
    return std::malloc(bytes);
}

void GlueFree(void* ptr)
{
    std::free(ptr);
}

void GlueCopy(void* src, void* dest, size_t bytes)
{
    // The library passes the source first, the reverse of memmove's order.
    std::memmove(dest, src, bytes);
}

void InitGlue(GlueSystem& sys)
{
    sys.base.open = GlueOpen;
    sys.base.close = GlueClose;
    sys.base.read = GlueRead;
    sys.base.write = GlueWrite;
    sys.base.seek = GlueSeek;
    sys.base.tell = GlueTell;
    sys.base.message = GlueMessage;
    sys.base.alloc = GlueAlloc;
    sys.base.free = GlueFree;
    sys.base.copy = GlueCopy;
    // The library's table ends with a member that has to be null.
    sys.base.null_ptr = nullptr;
}

// The name libmspack is given for an entry's output; the stream handed over is used instead.
const char* const kOutputName = "<entry>";

// Each phrase follows a subject put before it by the caller, either the input file or one entry,
// so it starts with a verb or a clause and has no full stop.
std::string MspackErrorText(int code)
{
    switch (code) {
    case MSPACK_ERR_OPEN:
        return "cannot be opened";
    case MSPACK_ERR_READ:
        return "is cut short or cannot be read";
    case MSPACK_ERR_WRITE:
        return "an entry could not be written";
    case MSPACK_ERR_SEEK:
        return "is cut short";
    case MSPACK_ERR_NOMEMORY:
        return "needs more memory than there is";
    case MSPACK_ERR_SIGNATURE:
        return "is not in the expected format";
    case MSPACK_ERR_DATAFORMAT:
        return "is damaged";
    case MSPACK_ERR_CHECKSUM:
        return "fails its checksum";
    case MSPACK_ERR_DECRUNCH:
        return "holds data that does not unpack";
    default:
        return "cannot be unpacked (error " + std::to_string(code) + ")";
    }
}

// Size may be at most 16, the room in head. A file that is missing, unreadable or shorter than the
// signature gives false, so callers ask FileExists to word the error.
bool StartsWith(const std::string& path, const unsigned char* magic, size_t size)
{
    std::unique_ptr<TFileStream> in(TFileStream::TryOpen(path, fmOpenRead | fmShareDenyNone));
    if (!in)
        return false;
    unsigned char head[16] = {};
    try {
        return in->Read(head, static_cast<int64_t>(size)) == static_cast<int64_t>(size)
            && std::memcmp(head, magic, size) == 0;
    } catch (...) {
        return false;
    }
}

// Packs the date into the upper and the time into the lower 16 bits, seconds in steps of two. For
// 2001-02-03 04:05:06 the date is 21<<9 | 2<<5 | 3 = 0x2A43 and the time 4<<11 | 5<<5 | 3 =
// 0x20A3, giving 0x2A4320A3. Years that do not fit the seven bits give 0, which the caller takes
// as no date. From 2044 on the result is negative, so compare it with 0 for equality only.
int32_t CabinetDosDateTime(const mscabd_file& f)
{
    if (f.date_y < 1980 || f.date_y > 2107)
        return 0;
    const uint32_t date = (static_cast<uint32_t>(f.date_y - 1980) << 9)
        | (static_cast<uint32_t>(f.date_m) << 5) | static_cast<uint32_t>(f.date_d);
    const uint32_t time = (static_cast<uint32_t>(f.time_h) << 11) | (static_cast<uint32_t>(f.time_m) << 5)
        | (static_cast<uint32_t>(f.time_s) / 2);
    return static_cast<int32_t>((date << 16) | time);
}

// One entry unpacked into a part file that gets its name once all entries are whole.
struct PendingEntry {
    // Borrowed from the folders map of ExtractCabinetFile, which must live as long as the entries
    // are used.
    TSafeFolder* folder;
    std::string part;
    std::string name;
    std::string path;
    int32_t dosTime;
    bool executable;
};

void RemoveParts(const std::vector<PendingEntry>& entries)
{
    for (const PendingEntry& e : entries)
        e.folder->Remove(e.part);
}

// libmspack is opened at the first cabinet or SZDD file, not at program start.
struct TMspackApi {
    // The types come from the library's header, so a pointer bound at run time has the signature
    // the calls are compiled against.
    decltype(&::mspack_create_cab_decompressor) create_cab;
    decltype(&::mspack_destroy_cab_decompressor) destroy_cab;
    decltype(&::mspack_create_szdd_decompressor) create_szdd;
    decltype(&::mspack_destroy_szdd_decompressor) destroy_szdd;
};

// Gives the table only when all four functions were bound, so callers need a single null test.
const TMspackApi* LoadMspack()
{
    static TSharedLibrary library("libmspack.so.0");
    static TMspackApi api {};
    if (library.Bind(api.create_cab, "mspack_create_cab_decompressor")
        && library.Bind(api.destroy_cab, "mspack_destroy_cab_decompressor")
        && library.Bind(api.create_szdd, "mspack_create_szdd_decompressor")
        && library.Bind(api.destroy_szdd, "mspack_destroy_szdd_decompressor"))
        return &api;
    library.ReportMissing("The cabinet library");
    return nullptr;
}

// The outcome of the first call is kept, a failure included: a library that could not be loaded is
// not tried again while the program runs.
const TMspackApi* Mspack()
{
    static const TMspackApi* const api = LoadMspack();
    return api;
}

struct CabDecompressorDeleter {
    // A unique_ptr calls this only for a non-null decompressor, which exists only if Mspack() gave
    // a table, so the result needs no test here.
    void operator()(mscab_decompressor* d) const { Mspack()->destroy_cab(d); }
};

struct SzddDecompressorDeleter {
    void operator()(msszdd_decompressor* d) const { Mspack()->destroy_szdd(d); }
};

// An empty folder name means the current one. Success is judged by opening the folder, not by the
// result of making it; on failure the pointer is null and error is set.
std::unique_ptr<TSafeFolder> OpenTarget(const std::string& folder, std::string& error)
{
    const std::string path = folder.empty() ? "." : folder;
    if (!DirectoryExists(path))
        ForceDirectories(path);
    auto target = TSafeFolder::Open(path);
    if (!target)
        error = "the folder " + path + " cannot be opened";
    return target;
}

// A negative free size counts as unknown and does not stop the unpacking.
bool HasRoomFor(const std::string& folder, int64_t bytes)
{
    const int64_t free = DiskFree(folder.empty() ? "." : folder);
    return free < 0 || bytes <= free;
}

// Unpacks the planned entries into part files; empty when all arrived whole, else why not.
std::string UnpackEntries(mscab_decompressor& cab, GlueSystem& sys, TSafeFolder& target,
    const std::vector<std::pair<mscabd_file*, std::string>>& plan, std::vector<PendingEntry>& pending,
    std::map<std::string, std::unique_ptr<TSafeFolder>>& folders)
{
    // Entries go out in plan order and the first failure ends the loop. For "a/b/c.txt" dir is
    // "a/b" and name is "c.txt"; without a slash dir is empty and stands for the target itself.
    for (const auto& [file, relative] : plan) {
        const size_t slash = relative.rfind('/');
        const std::string dir = slash == std::string::npos ? std::string() : relative.substr(0, slash);
        const std::string name = slash == std::string::npos ? relative : relative.substr(slash + 1);
        // Each sub-folder is opened once and kept, so later entries of the same folder use the
        // same TSafeFolder and the pointers in pending stay valid.
        auto known = folders.find(dir);
        if (known == folders.end()) {
            std::string failed;
            auto sub = dir.empty() ? TSafeFolder::Open(target.Path()) : target.OpenSub(dir, true, failed);
            if (!sub)
                return "the entry \"" + relative + "\" would be written through " + failed
                    + ", which is a link or not a folder";
            known = folders.emplace(dir, std::move(sub)).first;
        }
        std::string part;
        std::unique_ptr<TFileStream> out(known->second->CreateTempFile(kPartPrefix, part));
        if (!out)
            return "no file can be made in " + known->second->Path();
        // Recorded before the extraction, so that the part file of an entry that fails midway is
        // also among those RemoveParts deletes.
        pending.push_back({ known->second.get(), part, name, known->second->Path() + name,
            CabinetDosDateTime(*file), (file->attribs & MSCAB_ATTRIB_EXEC) != 0 });
        // The output state is set anew for each entry; a count or flag left from the one before
        // would spoil the check below.
        sys.pendingOut = out.get();
        sys.outLimit = file->length;
        sys.outWritten = 0;
        sys.outOpened = false;
        sys.outFailed = false;
        const int rc = cab.extract(&cab, file, kOutputName);
        // Success from the library is not enough: the output must have been opened, have exactly
        // the declared length and have passed its last flush, which happens when the library
        // closes it inside extract.
        const bool whole = sys.outOpened && sys.outWritten == file->length && !sys.outFailed;
        // If extract failed before opening its output, the pointer is still set and would dangle
        // once the stream is destroyed.
        sys.pendingOut = nullptr;
        out.reset();
        if (rc != MSPACK_ERR_OK)
            return "the entry \"" + relative + "\" " + MspackErrorText(rc);
        if (!whole)
            return "the entry \"" + relative + "\" could not be written whole";
    }
    return std::string();
}

} // namespace

// Works on the text alone and does not touch the disk; links are dealt with when the folders are
// opened. "a\.\b\\c.txt" gives "a/b/c.txt", while "a/../b" is refused although it would stay
// inside.
std::optional<std::string> SafeEntryPath(const std::string& storedName)
{
    std::string name = storedName;
    for (char& c : name)
        if (c == '\\')
            c = '/';
    if (name.empty() || name.front() == '/' || name.back() == '/')
        return std::nullopt;
    // Refuses "C:/x" as well as "C:x", which has no slash to give it away.
    if (name.size() >= 2 && name[1] == ':')
        return std::nullopt;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return std::nullopt;
    std::string out;
    size_t i = 0;
    // The last part ends at name.size(), which sets i one past it and ends the loop.
    while (i <= name.size()) {
        size_t j = name.find('/', i);
        if (j == std::string::npos)
            j = name.size();
        const std::string part = name.substr(i, j - i);
        i = j + 1;
        if (part == "..")
            return std::nullopt;
        if (part.empty() || part == ".")
            continue;
        out += out.empty() ? part : "/" + part;
    }
    // Reached by names made only of dots to drop, such as "." or "./.".
    if (out.empty())
        return std::nullopt;
    return out;
}

bool IsCabinetFile(const std::string& path)
{
    static constexpr unsigned char magic[4] = { 'M', 'S', 'C', 'F' };
    return StartsWith(path, magic, sizeof magic);
}

TUnpackResult ExtractCabinetFile(const std::string& cabinet, const std::string& targetFolder,
    const TUnpackLimits& limits, const std::vector<std::string>& setFolders)
{
    TUnpackResult result;
    const std::string failure = "The cabinet " + cabinet + " ";
    if (!IsCabinetFile(cabinet)) {
        result.Error = failure + (FileExists(cabinet) ? "is not a cabinet" : "cannot be opened");
        return result;
    }
    // Declared before the decompressor so that it is destroyed after it: the library keeps a
    // pointer to sys.base and still uses it when it is destroyed.
    GlueSystem sys {};
    InitGlue(sys);
    std::unique_ptr<mscab_decompressor, CabDecompressorDeleter> cab(
        Mspack() ? Mspack()->create_cab(&sys.base) : nullptr);
    if (!cab) {
        result.Error = failure + "cannot be read: the cabinet library did not start";
        return result;
    }
    TJoinedCabinet joined;
    if (const std::string why = joined.Join(cabinet, setFolders, limits.RefuseSetCabinet); !why.empty()) {
        result.Error = failure + "cannot be unpacked: " + why;
        return result;
    }
    // Has to be set before the open, since GlueOpen knows the joined name only through it.
    sys.joined = &joined;
    mscabd_cabinet* opened = cab->open(cab.get(), kJoinedName);
    if (!opened) {
        result.Error = failure + MspackErrorText(cab->last_error(cab.get()));
        return result;
    }
    // The file records in plan belong to the opened cabinet, so this may run only after their last
    // use, and on every way out from here.
    const auto closeCabinet = [&] { cab->close(cab.get(), opened); };
    // Every name and the total size pass before anything is written.
    std::vector<std::pair<mscabd_file*, std::string>> plan;
    // Wide enough not to overflow: a length has at most 32 bits, and the sum is compared with the
    // limit after each one.
    int64_t total = 0;
    size_t listed = 0;
    // Wanted is matched by position, so listed moves on for unwanted files too. A file beyond its
    // end is skipped here and shows up in the count below.
    for (mscabd_file* f = opened->files; f; f = f->next) {
        // The files that begin in earlier cabinets are unpacked from the first one.
        if (listed >= joined.Wanted().size() || !joined.Wanted()[listed++])
            continue;
        const std::optional<std::string> path = SafeEntryPath(f->filename);
        if (!path) {
            result.Error
                = failure + "is refused: its entry \"" + f->filename + "\" would leave the target folder";
            closeCabinet();
            return result;
        }
        total += f->length;
        // The test comes before the entry is added: with MaxEntries 2 the third wanted file finds
        // two in the plan and is refused, while a total exactly at the limit passes.
        if (static_cast<int>(plan.size()) >= limits.MaxEntries || total > limits.MaxTotalBytes) {
            closeCabinet();
            result.Error = failure + "is refused: it unpacks to more than the allowed "
                + std::to_string(limits.MaxEntries) + " entries or " + std::to_string(limits.MaxTotalBytes)
                + " bytes";
            return result;
        }
        plan.emplace_back(f, *path);
    }
    // Counts unwanted files as well, because Wanted has an element for each file of the joined
    // cabinet.
    size_t read = 0;
    for (mscabd_file* f = opened->files; f; f = f->next)
        ++read;
    if (read != joined.Wanted().size()) {
        // Never success with an entry left out.
        closeCabinet();
        result.Error = failure + "is damaged: " + std::to_string(read) + " of its "
            + std::to_string(joined.Wanted().size()) + " entries could be read";
        return result;
    }
    std::string error;
    auto target = OpenTarget(targetFolder, error);
    if (target && !HasRoomFor(target->Path(), total))
        error = "there is no room for " + std::to_string(total) + " bytes in " + target->Path();
    if (!target || !error.empty()) {
        closeCabinet();
        result.Error = failure + "cannot be unpacked: " + error;
        return result;
    }
    std::vector<PendingEntry> pending;
    std::map<std::string, std::unique_ptr<TSafeFolder>> folders;
    error = UnpackEntries(*cab, sys, *target, plan, pending, folders);
    // From here on only pending is used, which holds its own copies of the names, times and
    // attributes.
    closeCabinet();
    if (!error.empty()) {
        RemoveParts(pending);
        result.Error = failure + "cannot be unpacked: " + error;
        return result;
    }
    for (size_t i = 0; i < pending.size(); ++i) {
        const PendingEntry& e = pending[i];
        if (!e.folder->Rename(e.part, e.name)) {
            RemoveParts(std::vector<PendingEntry>(pending.begin() + static_cast<long>(i), pending.end()));
            result.Error = failure + "cannot be unpacked: " + e.path + " cannot be written";
            return result;
        }
        // Without a usable stored date the file keeps the time it was written.
        if (e.dosTime != 0)
            e.folder->SetFileDate(e.name, e.dosTime);
        if (e.executable) {
            // The Unix mode goes into the upper 16 bits. With a umask of 022 it is 0100755, or
            // 0x81ED, so the attribute is 0x81ED0000.
            e.folder->SetFileAttr(e.name, static_cast<uint32_t>(S_IFREG | (0777 & ~ProcessUmask())) << 16);
            result.Executables.push_back(e.path);
        }
        result.Files.push_back(e.path);
    }
    result.SetCabinets = joined.Others();
    result.Ok = true;
    return result;
}

bool IsSzddFile(const std::string& path)
{
    return StartsWith(path, kSzddMagic, sizeof kSzddMagic)
        || StartsWith(path, kSzddQBasicMagic, sizeof kSzddQBasicMagic);
}

// The stored character is read only when the name ends in '_', and a file too short to hold it
// counts as having none.
std::string SzddExpandedName(const std::string& path)
{
    if (!IsSzddFile(path))
        return std::string();
    std::string name = ExtractFileName(path);
    if (!name.empty() && name.back() == '_') {
        char missing = 0;
        if (StartsWith(path, kSzddMagic, sizeof kSzddMagic)) {
            std::unique_ptr<TFileStream> in(TFileStream::TryOpen(path, fmOpenRead | fmShareDenyNone));
            unsigned char head[kSzddMissingCharOffset + 1] = {};
            if (in && in->Read(head, sizeof head) == static_cast<int64_t>(sizeof head))
                missing = static_cast<char>(head[kSzddMissingCharOffset]);
        }
        name.pop_back();
        if (missing != 0)
            name += missing;
    }
    // The stored character comes from the file and is checked as part of the result: "._" with a
    // stored '.' would give "..", and a stored '/' or control character is refused too. A name of
    // just "_" with nothing stored ends up empty.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos
        || static_cast<unsigned char>(name.back()) < 0x20)
        return std::string();
    return name;
}

TExpandResult ExpandSzddFile(
    const std::string& file, const std::string& targetFolder, const TUnpackLimits& limits)
{
    TExpandResult result;
    const std::string failure = "The compressed file " + file + " ";
    if (!IsSzddFile(file)) {
        result.NotCompressed = true;
        result.Error = failure + (FileExists(file) ? "is not SZDD-compressed" : "cannot be opened");
        return result;
    }
    const std::string name = SzddExpandedName(file);
    if (name.empty()) {
        result.Error = failure + "is refused: the name it expands to is not a plain file name";
        return result;
    }
    GlueSystem sys {};
    InitGlue(sys);
    std::unique_ptr<msszdd_decompressor, SzddDecompressorDeleter> szdd(
        Mspack() ? Mspack()->create_szdd(&sys.base) : nullptr);
    // With no joined set attached, GlueOpen opens this name as a path on disk.
    msszddd_header* header = szdd ? szdd->open(szdd.get(), file.c_str()) : nullptr;
    if (!header) {
        result.Error = failure + (szdd ? MspackErrorText(szdd->last_error(szdd.get())) : "cannot be read");
        return result;
    }
    const int64_t length = header->length;
    std::string error;
    // A file over the limit leaves target null without an error from OpenTarget, so no folder is
    // made for it; the next lines supply the reason.
    auto target = length > limits.MaxTotalBytes ? nullptr : OpenTarget(targetFolder, error);
    if (length > limits.MaxTotalBytes)
        error = "it expands to more than the allowed " + std::to_string(limits.MaxTotalBytes) + " bytes";
    else if (target && !HasRoomFor(target->Path(), length))
        error = "there is no room for " + std::to_string(length) + " bytes in " + target->Path();
    std::string part;
    std::unique_ptr<TFileStream> out(
        target && error.empty() ? target->CreateTempFile(kPartPrefix, part) : nullptr);
    if (target && error.empty() && !out)
        error = "no file can be made in " + target->Path();
    // The one way out for the failures above: too large, no folder, no room or no part file all
    // leave out null with error filled in.
    if (!out) {
        szdd->close(szdd.get(), header);
        result.Error = failure + "cannot be expanded: " + error;
        return result;
    }
    sys.pendingOut = out.get();
    // The counters and flags keep their initial values, as this sys serves a single extraction.
    sys.outLimit = length;
    const int rc = szdd->extract(szdd.get(), header, kOutputName);
    const bool whole = sys.outOpened && sys.outWritten == length && !sys.outFailed;
    szdd->close(szdd.get(), header);
    // The stream is closed before its part file is removed or renamed.
    out.reset();
    // A library error is named first; the other text is for output that is incomplete although the
    // library reported success.
    if (rc != MSPACK_ERR_OK || !whole) {
        target->Remove(part);
        result.Error = failure + (rc != MSPACK_ERR_OK ? MspackErrorText(rc) : "could not be written whole");
        return result;
    }
    if (!target->Rename(part, name)) {
        target->Remove(part);
        result.Error = failure + "cannot be expanded: " + target->Path() + name + " cannot be written";
        return result;
    }
    result.Files.push_back(target->Path() + name);
    result.Ok = true;
    return result;
}

} // namespace plat
