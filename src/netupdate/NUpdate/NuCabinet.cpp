/*
 * Wraps the platform's unpackers and folder calls for the update and turns their results into a
 * code, a path or a bool, with an optional error text.
 */
#include "netupdate/NUpdate/NuCabinet.h"

#include "platform/cab/MsCompressed.h"
#include "platform/fs/FileSystem.h"

int ExtractCabinet(const std::string& CabFile, const std::string& TargetFolder, std::string* Error)
{
    const plat::TUnpackResult result = plat::ExtractCabinetFile(CabFile, TargetFolder);
    if (Error)
        *Error = result.Error;
    return result.Ok ? 0 : -1;
}

std::string ExpandCompressedFile(
    const std::string& FileName, const std::string& TargetFolder, std::string* Error)
{
    const std::string folder = TargetFolder.empty() ? plat::ExtractFilePath(FileName) : TargetFolder;
    const plat::TExpandResult result = plat::ExpandSzddFile(FileName, folder);
    if (Error)
        *Error = result.NotCompressed ? std::string() : result.Error;
    if (!result.Ok)
        return FileName;
    const std::string expanded = result.Files.front();
    // If the expanded file has the full path of the source, deleting the source would delete the
    // result.
    if (plat::ExpandFileName(expanded) != plat::ExpandFileName(FileName))
        plat::DeleteFile(FileName);
    return expanded;
}

bool ForceFolders(const std::string& Folder)
{
    std::string folder = Folder;
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    // Names of one or two characters, such as "C:", are only checked for existence, never created.
    if (folder.size() > 2 && !plat::DirectoryExists(folder))
        plat::ForceDirectories(folder);
    return plat::DirectoryExists(folder);
}
