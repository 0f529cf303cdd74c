#pragma once
// Files a writer makes beside the file it replaces, and the sweep of those a killed writer left.
// A writer holds a lock on its new file for as long as it lives (the lock goes with the process),
// so a cleaner tells a file whose writer is gone from one still being written.

#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace plat {

// The byte beside TFileStream's share-lock bytes that a file's live writer holds (type F_WRLCK,
// an open-file lock, gone with the writer) and a cleaner takes (F_RDLCK) to tell a file whose
// writer was killed. False when the lock is held elsewhere (or cannot be taken).
bool LockWriterByte(int fd, short type, bool wait);

// Removes a file of folderFd left by a killed writer: a regular file of this user with no other
// name whose writer lock is free. A new file is unheld for the moment between its creation and
// its writer's lock, so an empty one goes only when emptyAfterSeconds is set and it is that old.
void RemoveIfWriterGone(int folderFd, const std::string& name, std::optional<time_t> emptyAfterSeconds);

// Whether name is prefix followed by exactly six letters or digits, the unique tail mkstemp gives.
bool IsPrefixAndUniqueTail(const std::string& name, const std::string& prefix);

// RemoveIfWriterGone for each entry of folder whose name isLeftover takes. Links are never
// followed; failures are ignored.
void RemoveLeftovers(const std::string& folder, const std::function<bool(const std::string&)>& isLeftover,
    std::optional<time_t> emptyAfterSeconds);

} // namespace plat
