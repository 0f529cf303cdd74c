#pragma once
// A folder below which files are written without ever following a symbolic link: each
// sub-folder is opened relative to its parent's handle with O_NOFOLLOW, so no name written
// below the folder can lead out of it, not even through a link planted while we work.

#include "platform/fs/FileStream.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class TSafeFolder {
public:
    ~TSafeFolder();
    TSafeFolder(const TSafeFolder&) = delete;
    TSafeFolder& operator=(const TSafeFolder&) = delete;

    // Opens an existing folder (the folder itself may be reached through links); nullptr when
    // it is not an openable folder.
    static std::unique_ptr<TSafeFolder> Open(const std::string& path);

    // Opens the sub-folder at a relative path of plain names ("a/b"), creating missing ones when
    // create is set. Fails (nullptr) when a part is a symbolic link, not a folder, or cannot be
    // made; failedPath then names that part. With made, the folders created are added to it
    // (relative paths, outermost first).
    std::unique_ptr<TSafeFolder> OpenSub(const std::string& relative, bool create, std::string& failedPath,
        std::vector<std::string>* made = nullptr) const;
    // Removes the sub-folder at a relative path when it is empty (never through a link).
    bool RemoveSub(const std::string& relative) const;

    // A new empty file with a fresh name beginning with prefix, opened for writing (and marked as
    // written while it is open, see RemoveLeftoverTempFiles). With attr it
    // is created with the permissions those attributes give (as SetFileAttr), else with those an
    // ordinary new file gets.
    std::unique_ptr<TFileStream> CreateTempFile(
        const std::string& prefix, std::string& name, const uint32_t* attr = nullptr) const;
    // Removes the files CreateTempFile made with prefix whose writer is gone (a killed run's), here
    // and in the sub-folders down to depth levels below (never through a link).
    void RemoveLeftoverTempFiles(const std::string& prefix, int depth = 0) const;
    bool Rename(const std::string& from, const std::string& to) const;
    bool Remove(const std::string& name) const;
    bool SetFileDate(const std::string& name, uint32_t dosDateTime) const;
    bool SetModificationTime(const std::string& name, time_t t) const;
    bool SetFileAttr(const std::string& name, uint32_t attr) const;

    const std::string& Path() const { return FPath; } // with a trailing separator

private:
    TSafeFolder(int handle, std::string path);
    int FHandle;
    std::string FPath;
};

} // namespace plat
