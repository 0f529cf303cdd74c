#pragma once
// TReplacementFile: the new content of a file, written beside it and put in its place in one
// rename, so that a crash or a full disk at any moment leaves either the old or the new file.
// The new file has no name while it is written (O_TMPFILE) where the file system allows it,
// else a hidden unique name that is removed when the replacement is given up. The writer holds a
// lock on the new file for as long as it lives, which tells a file left by a killed writer from one
// still being written.

#include "platform/fs/FileStream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace plat {

class TReplacementFile {
public:
    // Creates the new file in the folder of target (of the file a symbolic link names) with
    // target's permission bits and owner. Raises EFCreateError when it cannot be made.
    explicit TReplacementFile(const std::string& target);
    // Removes the new files that writers of target left beside it when they were killed before
    // their rename: those of its folder that no live writer holds. Failures are ignored.
    static void RemoveLeftovers(const std::string& target);

    // Gives the new file up unless Commit ran.
    ~TReplacementFile();
    TReplacementFile(const TReplacementFile&) = delete;
    TReplacementFile& operator=(const TReplacementFile&) = delete;

    TFileStream& Stream() { return *FStream; }
    // The new file's identity, for scans that must not take it as a source.
    uint64_t Device() const { return FDevice; }
    uint64_t Inode() const { return FInode; }

    // Copies the first count bytes of source to the new file's start, in the kernel where it can
    // (copy_file_range), and leaves the new file positioned behind them.
    void CopyFront(TFileStream& source, int64_t count);
    // The same for count bytes of source from position from, written at the new file's position.
    void CopyRange(TFileStream& source, int64_t from, int64_t count);

    // Whether Commit makes the new content durable: flushed before the rename, the folder after
    // it, and copies sent to the disk as they go. On by default; without it a crash of the
    // program still leaves the old or the new file, a crash of the system may not.
    void SetDurable(bool durable) { FDurable = durable; }

    // Asked when a copy finds the disk full: true to try again where it stopped, false to give up
    // (EWriteError). Without one a full disk raises EWriteError at once.
    void SetDiskFullHandler(std::function<bool()> retry) { FDiskFull = std::move(retry); }

    // Gives the new file these permission bits instead of the target's (or 0644).
    void SetPermissions(uint32_t mode);

    // Flushes the new file (when durable), takes the share locks of shareMode on it, renames it over the
    // target and flushes the folder (when durable). Answers the new file's stream; raises EStreamError and
    // leaves the target untouched when any step before the rename fails.
    std::unique_ptr<TFileStream> Commit(uint16_t shareMode);

private:
    void Discard();

    std::string FTarget; // the real file (symbolic links resolved)
    std::string FFolder;
    std::string FNamed; // the new file's name when it has one, else ""
    std::unique_ptr<TFileStream> FStream;
    uint64_t FDevice = 0;
    uint64_t FInode = 0;
    bool FDurable = true;
    std::function<bool()> FDiskFull;
};

} // namespace plat
