#pragma once
// The file behind the registry: HKEY_CURRENT_USER of one program, kept as
// $XDG_CONFIG_HOME/<program>/registry.json (~/.config when XDG_CONFIG_HOME is unset).
// Every change re-reads the file under a lock on its folder, applies itself and replaces the file
// atomically, so other processes' changes are kept and a crash never leaves half a file.
// A damaged file (or anything there that is no regular file) reads as empty, with one message on
// stderr per damaged version of the file in the process's life; it is kept beside the new one
// (registry.json.damaged) when the next change is saved.
// While a RegistryBatch is open on a store, changes stay in memory (reads see them) and are saved
// together when the last batch ends: one write, laid over the file as it is then.
// A save that fails keeps its changes in memory the same way: reads see them for the rest of the
// process's life and every later save tries them again. The failure is reported once (one line on
// stderr and the save-failure handler) until a save of that file succeeds again.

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
    // The store of the running program, from the environment as it is now; kept until another
    // environment names another file.
    static std::shared_ptr<RegistryStore> ForProgram();
    static std::string ProgramFilePath();

    // Told the report of a save that failed (once, as above), on the thread that saved, while the
    // store is locked: it must not use the settings. Answers the handler it replaces.
    using TSaveFailureHandler = std::function<void(const std::string& message)>;
    static TSaveFailureHandler SetSaveFailureHandler(TSaveFailureHandler handler);

    const std::string& Path() const { return FPath; }

    // The content as it is on disk now (read again when the file changed).
    std::shared_ptr<const TRegTree> Read();
    // Re-reads the file under the lock and calls change on a copy; when change answers true and
    // the copy differs, saves it. Answers false when change refused or the file could not be written.
    // In a batch the copy is kept in memory instead, and the answer is whether change accepted.
    bool Update(const std::function<bool(TRegTree&)>& change);

    // The file's text for a tree, and back (nullopt with a reason for a damaged text).
    static std::string Serialize(const TRegTree& tree);
    static std::optional<TRegTree> Parse(const std::string& text, std::string* reason);

    explicit RegistryStore(std::string path);

private:
    friend class RegistryBatch;
    void RefreshLocked();
    // rereadSameFile: read the file even when its stamp says it is the one read last.
    bool SaveLocked(const std::function<bool(TRegTree&)>& change, bool rereadSameFile);
    void BeginBatch();
    bool EndBatch();
    // Saves the changes held in memory, laid over the file as it is now.
    bool SaveHeldLocked();
    void ReportSaveFailure(const std::string& error);

    std::mutex FMutex;
    std::string FPath;
    std::shared_ptr<const TRegTree> FTree;
    FileStamp FStamp;
    bool FLoaded = false;
    bool FDamaged = false; // the file on disk could not be read; keep it aside before replacing it
    int FBatches = 0;
    // The tree that the changes held in memory (of open batches, or of saves that failed) were made
    // over; null while there are none.
    std::shared_ptr<const TRegTree> FBatchBase;
};

// Holds the store's changes in memory for its lifetime (batches nest); the end of the last one
// saves them in one write, and a failure is reported once.
class RegistryBatch {
public:
    explicit RegistryBatch(std::shared_ptr<RegistryStore> store);
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;

    // Ends the batch now (later calls and the destructor do nothing); answers whether what it held
    // was saved, true when there was nothing to save or an outer batch still holds it.
    bool End();

private:
    std::shared_ptr<RegistryStore> FStore;
};

} // namespace plat
