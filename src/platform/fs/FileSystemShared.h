#pragma once
// Small helpers the file-system code shares (FileSystem, SafeFolder).

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <sys/types.h>

namespace plat {

// The process's file-creation mask, read once on first use and never changed: setting the mask
// to read it would race with every thread creating files meanwhile.
mode_t ProcessUmask();

// Up to limit bytes from the start of a small file ("" when it cannot be read).
std::string ReadSmallFile(const std::string& path, size_t limit = 64);

// The utimensat times that set the modification time to a DOS date-time and leave the access
// time; false when the DOS value is not a valid date.
bool ModificationTimes(uint32_t dosDateTime, struct timespec (&times)[2]);
// The same for a Unix time.
void ModificationTimes(time_t t, struct timespec (&times)[2]);

// The byte beside TFileStream's share-lock bytes that a file's live writer holds (type F_WRLCK,
// an open-file lock, gone with the writer) and a cleaner takes (F_RDLCK) to tell a file whose
// writer was killed. False when the lock is held elsewhere (or cannot be taken).
bool LockWriterByte(int fd, short type, bool wait);

// Removes a file of folderFd left by a killed writer: a regular file of this user with no other
// name whose writer lock is free. A new file is unheld for the moment between its creation and
// its writer's lock, so an empty one goes only when emptyAfterSeconds is set and it is that old.
void RemoveIfWriterGone(int folderFd, const std::string& name, std::optional<time_t> emptyAfterSeconds);

} // namespace plat
