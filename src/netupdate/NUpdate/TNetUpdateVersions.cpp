// Whether a local file needs the new one: by checksum, by size or by version number.

#include "netupdate/NUpdate/NuVersionRoutines.h"
#include "netupdate/NUpdate/TNetUpdate.h"
#include "netupdate/nucrc32.h"
#include "platform/fs/FileSystem.h"

// Decides whether a local file is to be replaced, using the first measure the control file
// supplies. IsNewerVersion tries the checksum, then a positive size, and falls back to version
// numbers, read here for the local file. VersionCheck settles the cases where the local file is
// missing or has no usable size or version.
plat::TFileVersion TNetUpdate::GetFileVersion(const std::string& FileName)
{
    return NuGetFileVersion(FileName);
}

bool TNetUpdate::IsNewerVersion(std::string& NewVersion, std::string& LocalFile, int NewSize, int NewCheckSum)
{
    DoStatus(979, "Version compare:" + NewVersion + " to local:" + LocalFile, 3, 0);
    // With nothing to compare by, the file is always fetched; -1 stands for no checksum.
    if (NewVersion.empty() && NewSize == 0 && NewCheckSum == -1)
        return true;
    if (LocalFile.empty())
        return true;
    // A missing file is fetched only under vcAlways.
    if (!plat::FileExists(LocalFile))
        return VersionCheck == vcAlways;
    if (NewCheckSum != -1) {
        const int32_t local = UseCRC32 ? FileCRC32(LocalFile) : FileByteSum(LocalFile);
        DoStatus(944,
            "Checksum compare of " + LocalFile + ":" + std::to_string(local) + ":"
                + std::to_string(NewCheckSum),
            3, 0);
        // A local value of 0 counts as matching.
        return local != 0 && local != NewCheckSum;
    }
    if (NewSize <= 0) {
        const plat::TFileVersion local = GetFileVersion(LocalFile);
        const plat::TFileVersion fresh = StrToVersion(NewVersion);
        DoStatus(944,
            "Version compare of " + LocalFile + ":" + VersionToStr(local) + " with " + NewVersion + ":"
                + VersionToStr(fresh),
            3, 0);
        // An unreadable new version never updates; an unreadable local one is let through only
        // under vcAlways.
        if (!IsValidVersion(fresh) || (!IsValidVersion(local) && VersionCheck != vcAlways))
            return false;
        // Both arguments are overwritten: from here LocalFile holds a version text, no longer a
        // path.
        LocalFile = VersionToStr(local);
        NewVersion = VersionToStr(fresh);
        const auto ms = [](const plat::TFileVersion& v) { return static_cast<int32_t>(v.MS); };
        const auto ls = [](const plat::TFileVersion& v) { return static_cast<int32_t>(v.LS); };
        // LS decides only when MS is equal: 5/7 against 5/9 is newer, 6/0 against 5/9 is not.
        return ms(local) < ms(fresh) || (ms(local) == ms(fresh) && ls(local) < ls(fresh));
    }
    const int32_t local = NuFileSize32(LocalFile);
    if (local <= 0 && VersionCheck == vcUpdateOnly)
        return false;
    // Any difference counts, so a smaller new file also replaces a larger local one.
    return local != NewSize;
}
