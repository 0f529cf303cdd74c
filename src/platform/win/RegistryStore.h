#pragma once
// The file behind the registry: HKEY_CURRENT_USER of one program, kept as
// $XDG_CONFIG_HOME/<program>/registry.json (~/.config when XDG_CONFIG_HOME is unset).
// Every change re-reads the file under a lock on its folder, applies itself and replaces the file
// atomically, so other processes' changes are kept and a crash never leaves half a file.
// A damaged file reads as empty, with one message on stderr per damaged version of the file in the
// process's life; it is kept beside the new one (registry.json.damaged) when the next change is saved.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/classes/AtomicFile.h"

namespace plat {

enum class TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegValue {
    TRegDataType type = TRegDataType::rdString;
    std::string text; // rdString
    uint32_t number = 0; // rdInteger (REG_DWORD)
    bool operator==(const TRegValue&) const = default;
};

// Names compare without regard to case, as the registry's do; each keeps the case it was made with.
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

using TRegValues = std::map<std::string, TRegValue, NoCaseLess>;
// Every key by its full path below the root (components joined by '\'; "" is the root itself).
// A key's parents are always present.
using TRegTree = std::map<std::string, TRegValues, NoCaseLess>;

class RegistryStore {
public:
    // The store of one file, shared by everything in this process that uses that file.
    static std::shared_ptr<RegistryStore> ForFile(const std::string& path);
    // The store of the running program, from the environment as it is now.
    static std::shared_ptr<RegistryStore> ForProgram();
    static std::string ProgramFilePath();

    const std::string& Path() const { return FPath; }

    // The content as it is on disk now (read again when the file changed).
    std::shared_ptr<const TRegTree> Read();
    // Re-reads the file under the lock and calls change on a copy; when change answers true and
    // the copy differs, saves it. Answers false when change refused or the file could not be written.
    bool Update(const std::function<bool(TRegTree&)>& change);

    // The file's text for a tree, and back (nullopt with a reason for a damaged text).
    static std::string Serialize(const TRegTree& tree);
    static std::optional<TRegTree> Parse(const std::string& text, std::string* reason);

    explicit RegistryStore(std::string path);

private:
    void RefreshLocked();

    std::mutex FMutex;
    std::string FPath;
    std::shared_ptr<const TRegTree> FTree;
    FileStamp FStamp;
    bool FLoaded = false;
    bool FDamaged = false; // the file on disk could not be read; keep it aside before replacing it
};

} // namespace plat
