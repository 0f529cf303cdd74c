#pragma once
// Wildcard matching, stored-name and folder routines and the 8-bit name forms of the archive
// engine. Paths are POSIX paths; stored names use "/" and never a leading separator.

#include "zip/ZVTypes.h"

#include <string>
#include <string_view>

// True when the name matches the mask: "*" matches any run of characters (inside the mask never
// all that remain), "?" one character; the whole mask "*.*" matches every name.
bool MatchWildcard(std::string_view name, const std::string& mask, bool ignoreCase);
// A stored name with this host's separators: stored names use "/", so does this host, and "\"
// is read as a separator too.
std::string ToNative(std::string name);
void ToNativeInPlace(std::string& name);

// Absolute form of name against folder (fallback: the current folder when folder is empty).
std::string ExpandAgainstFolder(
    const std::string& folder, const std::string& name, const std::string& fallback);
// folder, else fallback, with a trailing separator.
std::string ResolveBaseFolder(const std::string& folder, const std::string& fallback);
// The same into out, whose storage is reused.
void ResolveBaseFolderInto(const std::string& folder, const std::string& fallback, std::string& out);
// The name under which a disk file is stored in an archive.
std::string MakeStoredName(const std::string& fileName, const std::string& baseFolder, TZVStorePathMode mode,
    const std::string& fallback);
// Removes a folder (path ending in a separator) and its sub-folders when they hold no files.
bool DeleteFolderTree(const std::string& folder);
// A path whose drive part is A: or B: (as written; POSIX paths have no drive part).
bool IsFloppyDrive(const std::string& path);
bool IsRemovableDrive(const std::string& path);
// The 8-bit stored form of a name: ANSI bytes when they convert back unchanged (isUtf8 false),
// else UTF-8 (isUtf8 true).
std::string NameToAnsiOrUtf8(const std::string& name, bool& isUtf8);
// A stored name's text: UTF-8 when the bytes are valid UTF-8 with a byte above 0x7F (isUtf8
// true), else decoded from the ANSI code page.
std::string NameFromAnsiOrUtf8(const std::string& bytes, bool& isUtf8);
// DOS attributes of a path; 4 (system) when they cannot be read but the path exists.
int ReadFileAttributes(const std::string& path);
