#pragma once
// The cabinet unit: cabinet extraction, SZDD expansion and folder creation for the update.

#include <string>

// Unpacks a cabinet below TargetFolder (the current folder when empty); 0, or -1 when it is not a
// cabinet, is damaged, or holds a name that would leave the folder. Error, when given, says why.
int ExtractCabinet(const std::string& CabFile, const std::string& TargetFolder, std::string* Error = nullptr);

// Expands an SZDD file into TargetFolder (the file's own folder when empty) and deletes the
// compressed file after success; the expanded file's path. A file that is not SZDD-compressed, or
// that fails to expand, stays as it is and its own path is the answer (Error then says why, empty
// for a file that is simply not compressed).
std::string ExpandCompressedFile(
    const std::string& FileName, const std::string& TargetFolder = "", std::string* Error = nullptr);

// Creates the folder with its parents; whether it exists afterwards. A trailing separator is
// ignored.
bool ForceFolders(const std::string& Folder);
