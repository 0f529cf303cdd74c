#pragma once
// The one gate between a stored entry name and the file system: a name passes only as a plain
// relative path that stays inside the folder it is joined to.

#include <string>

// Cleans a stored name ("\" counts as a separator; "." and empty parts are dropped) into a
// relative path of plain names joined by "/". Answers false for a name that is absolute
// ("/" or "\" first), carries a drive prefix ("C:"), holds a ".." part or a NUL byte.
bool ResolveEntryPath(const std::string& name, std::string& relative);
