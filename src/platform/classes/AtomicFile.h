#pragma once
// Whole-file storage for settings files: replaced atomically so a crash mid-write leaves either
// the old or the new content, changes noticed by file identity, and an advisory lock so that
// processes updating the same file take turns (read, change, write).

#include <cstdint>
#include <optional>
#include <string>

namespace plat {

// Identity of a file's current content: a rename or an edit changes it.
struct FileStamp {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path);

// The whole file; nullopt with a reason in *error when it cannot be read (a missing file too,
// with *missing set), is no regular file (a folder, a FIFO, a device: refused without waiting for
// one) or holds more than maxBytes (refused from its size before any read; one that grows while it is
// read, read no further than that).
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error = nullptr,
    bool* missing = nullptr, size_t maxBytes = SIZE_MAX);

// Writes data into a temporary file beside path (path + ".tmp-" + a unique tail), flushes it to
// disk, renames it over path and flushes the folder. A symbolic link is followed, so the file it
// names is replaced. An existing file keeps its permission bits; a new one gets newMode. A save
// then removes the temporary files of this path that saves killed before their rename left (never
// a live writer's, nor an empty one, which may be a writer's that has not locked it yet). Answers
// an error text, empty on success.
std::string WriteFileAtomically(const std::string& path, const std::string& data, unsigned newMode = 0644);

// Creates the folder and its missing parents (new ones with mode). Answers an error text, empty on success.
std::string MakeFolders(const std::string& path, unsigned mode = 0700);

// Exclusive advisory lock on the folder that holds a file, held for the object's lifetime.
// Every writer of the files in that folder takes it before it reads, changes and writes.
class FolderLock {
public:
    explicit FolderLock(const std::string& filePath);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Locked() const { return FFd >= 0; }
    const std::string& Error() const { return FError; }

private:
    int FFd = -1;
    std::string FError;
};

} // namespace plat
