#pragma once
// Files and folders as the class library's file routines see them, on POSIX paths ("/" as the
// separator). Attributes and times use the DOS forms that zip archives carry (see DosTime.h).

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

constexpr char PathDelim = '/';

bool FileExists(const std::string& path); // a file that is not a folder (symlinks followed)
bool DirectoryExists(const std::string& path);
// Any directory entry of that name, a dangling symlink included.
bool PathEntryExists(const std::string& path);
bool IsSymLink(const std::string& path);
bool CreateDir(const std::string& path);
bool ForceDirectories(const std::string& path); // creates the folder and its missing parents
bool RemoveDir(const std::string& path);
bool DeleteFile(const std::string& path);
bool RenameFile(const std::string& oldName, const std::string& newName);
bool CopyFile(const std::string& source, const std::string& dest, bool failIfExists);
int64_t FileSizeOf(const std::string& path); // -1 when it cannot be read
// A second name for a file (a hard link); false where the file system has none.
bool HardLinkFile(const std::string& existing, const std::string& newName);
// Writes the file's data through to the disk.
bool SyncFile(const std::string& path);
// Sets the permission bits (07777) of a file.
bool SetFileMode(const std::string& path, unsigned mode);

// DOS attributes of a path, -1 when it cannot be read; FileSetAttr applies DOS attributes (and
// the Unix mode that archives keep in the upper 16 bits) as permission bits.
int FileGetAttr(const std::string& path);
bool FileSetAttr(const std::string& path, uint32_t attr);
// Modification time as a DOS date-time (date in the high word), -1 when it cannot be read.
int32_t FileAge(const std::string& path);
bool FileSetDate(const std::string& path, uint32_t dosDateTime);

std::string GetCurrentDir();
std::string ExpandFileName(const std::string& path); // absolute, "." and ".." folded
std::string ExtractFileName(const std::string& path);
std::string ExtractFilePath(const std::string& path); // with the trailing separator
std::string ExtractFileDir(const std::string& path); // without it
std::string ExtractFileExt(const std::string& path); // from the last ".", "" when none
std::string IncludeTrailingPathDelimiter(const std::string& path);
std::string ExcludeTrailingPathDelimiter(const std::string& path);
// fileName relative to baseFolder (which ends with a separator), ".." parts where needed.
std::string ExtractRelativePath(const std::string& baseFolder, const std::string& fileName);

// Free bytes that this process may use on the file system holding path (its nearest existing
// folder), -1 when unknown.
int64_t DiskFree(const std::string& path);
// True when the path lies on a block device that the kernel marks removable.
bool IsRemovablePath(const std::string& path);

// Where DiskFree and IsRemovablePath get their answers. Tests put in their own (a tmpfs is not a
// block device, yet a test may need it to count as a removable disk).
class IDriveQueries {
public:
    virtual ~IDriveQueries() = default;
    virtual int64_t DiskFree(const std::string& path) = 0;
    virtual bool IsRemovablePath(const std::string& path) = 0;
};
// The host's answers, whatever is installed.
IDriveQueries& HostDriveQueries();
// Installs queries (nullptr: the host's again) and answers the ones installed before.
IDriveQueries* SetDriveQueries(IDriveQueries* queries);

// Whether this process may make, rename and remove entries in the folder (a read-only mount says
// no, also to root).
bool CanWriteInFolder(const std::string& folder);

// The system temporary folder with a trailing separator.
std::string GetTempDir();
// Creates an empty file with a fresh name starting with prefix in folder; "" on failure.
std::string CreateUniqueFile(const std::string& folder, const std::string& prefix);
// Creates an empty folder only this user may enter, with a fresh name starting with prefix in
// folder; "" on failure.
std::string CreateUniqueFolder(const std::string& folder, const std::string& prefix);
// Moves a file to newName, replacing it; across file systems the content is copied into a new
// file beside newName that then takes its name, and the old one is removed.
bool MoveFileReplacing(const std::string& oldName, const std::string& newName);

// What a path names, as the archive scan needs it: its type and identity, and whether the path
// itself is a symbolic link (the rest describes what the link names).
struct TPathInfo {
    bool exists = false;
    bool link = false;
    bool regular = false;
    bool folder = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    uint32_t mode = 0; // file type and permission bits
    int64_t size = 0;
    uint32_t time = 0; // DOS date-time (from 2044 on the top bit is set)
    int attr = 0; // DOS attributes
};
TPathInfo PathInfo(const std::string& path);

struct TSearchRec {
    std::string Name;
    int Attr = 0; // DOS attributes
    int64_t Size = 0;
    uint32_t Time = 0; // DOS date-time
};
// Entries of a folder (without "." and ".."), whose names match mask ("*" for all; "*" and "?"
// wildcards) and whose attributes pass attr (hidden, system and folder bits must be allowed).
std::vector<TSearchRec> ListFolder(const std::string& folder, const std::string& mask, int attr);

} // namespace plat
