#pragma once
// Files and folders a run keeps for a while in a folder that other runs share (temporary files, a
// staging folder), told from those a killed run left. Each name carries its owner's mark: prefix +
// six letters or digits, the name of a lock file that this process holds while any of its names in
// that folder lives, and removes with the last of them. A killed process's locks go with it, so
// RemoveOrphanedNames can take away what owners that are gone left, and never what a live run uses.
//
//   prefix + mark                  the owner's lock file
//   prefix + mark + tag + unique   an owned file or folder (tag starts with '-')

#include <memory>
#include <string>

namespace plat {

class TOwnedName {
public:
    // A new empty file, or folder, named prefix + mark + tag + six characters in folder; nullptr
    // when it cannot be made.
    static std::unique_ptr<TOwnedName> MakeFile(
        const std::string& Folder, const std::string& Prefix, const std::string& Tag = "-");
    static std::unique_ptr<TOwnedName> MakeFolder(
        const std::string& Folder, const std::string& Prefix, const std::string& Tag = "-");
    // Lets go of the owner's mark; the name itself stays as it is (its user removes or renames it).
    ~TOwnedName();
    TOwnedName(const TOwnedName&) = delete;
    TOwnedName& operator=(const TOwnedName&) = delete;

    const std::string& Path() const { return FPath; }

private:
    TOwnedName(std::string Key, std::string Path);
    static std::unique_ptr<TOwnedName> Make(
        const std::string& Folder, const std::string& Prefix, const std::string& Tag, bool AsFolder);

    std::string FKey; // the mark's folder and prefix; empty when the name has no mark
    std::string FPath;
};

// Whether the entry Name of Folder belongs to a mark of Prefix that this process holds now: the mark's
// lock file or a name made under it while that mark lives.
bool OwnedNow(const std::string& Folder, const std::string& Prefix, const std::string& Name);

// Removes the files and folders of Folder named with Prefix whose owner holds no mark any more,
// and the owners' unheld lock files; only entries of this user, never through a link. Failures are
// ignored.
void RemoveOrphanedNames(const std::string& Folder, const std::string& Prefix);

} // namespace plat
