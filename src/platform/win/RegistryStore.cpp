#include "platform/win/RegistryStore.h"

#include "platform/classes/Log.h"
#include "platform/classes/Utf8.h"
#include "platform/win/ProcessInfo.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <dirent.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr const char* kFormat = "tessaly registry 1";
constexpr const char* kRoot = "HKEY_CURRENT_USER";
// Far more than any settings this program keeps; a file beyond it (or a link to an endless device)
// is damaged, not read into memory to its end.
constexpr size_t kMaxFileBytes = 16u << 20;

void report(const std::string& message)
{
    LogError(ProgramName() + ": " + message);
}

struct SaveFailures {
    std::mutex lock;
    std::map<std::string, bool> failing; // by path: reported, and no save has succeeded since
    RegistryStore::TSaveFailureHandler handler;
};

SaveFailures& saveFailures()
{
    static SaveFailures state;
    return state;
}

// Whether this damaged file is news: the stores of a file come and go with their users, so what was
// already said is kept for the whole process, by path.
bool firstReportOf(const std::string& path, const FileStamp& stamp)
{
    static std::mutex lock;
    static std::map<std::string, FileStamp> reported;
    std::lock_guard guard(lock);
    auto [it, added] = reported.try_emplace(path, stamp);
    if (!added && it->second == stamp)
        return false;
    it->second = stamp;
    return true;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

QString toQ(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QJsonObject valueToJson(const TRegValue& v)
{
    QJsonObject o;
    if (v.type == TRegDataType::rdInteger) {
        o["type"] = "REG_DWORD";
        o["data"] = static_cast<qint64>(v.number);
    } else if (IsValidUtf8(v.text)) {
        o["type"] = "REG_SZ";
        o["data"] = toQ(v.text);
    } else {
        // Bytes that are not UTF-8 (8-bit device text) are kept exactly, as hex.
        o["type"] = "REG_SZ";
        o["hex"]
            = QString::fromLatin1(QByteArray(v.text.data(), static_cast<qsizetype>(v.text.size())).toHex());
    }
    return o;
}

std::optional<TRegValue> valueFromJson(const QJsonValue& j, std::string* reason)
{
    const QJsonObject o = j.toObject();
    const QString type = o.value("type").toString();
    if (type == "REG_DWORD") {
        const double d = o.value("data").toDouble(-1);
        if (!o.value("data").isDouble() || d < 0 || d > 4294967295.0
            || d != static_cast<double>(static_cast<int64_t>(d))) {
            *reason = "a REG_DWORD value is not a number from 0 to 4294967295";
            return std::nullopt;
        }
        return TRegValue { TRegDataType::rdInteger, {}, static_cast<uint32_t>(d) };
    }
    if (type == "REG_SZ") {
        if (o.value("data").isString())
            return TRegValue { TRegDataType::rdString, o.value("data").toString().toStdString(), 0 };
        const QByteArray hex = o.value("hex").toString().toLatin1();
        const auto bytes = QByteArray::fromHex(hex);
        if (o.value("hex").isString() && bytes.toHex() == hex.toLower())
            return TRegValue { TRegDataType::rdString, bytes.toStdString(), 0 };
        *reason = "a REG_SZ value has neither text nor hex data";
        return std::nullopt;
    }
    *reason = "a value has no known type";
    return std::nullopt;
}

// Joins the non-empty components of a key path.
std::string normalPath(const std::string& path)
{
    std::string out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            out += (out.empty() ? "" : "\\") + path.substr(start, end - start);
        start = end + 1;
    }
    return out;
}

// Temporary files of writers that died mid-write. Only called under the folder lock, when no
// writer can be half-way.
void removeStaleTemporaries(const std::string& path)
{
    const std::string folder = folderOf(path);
    const std::string prefix = path.substr(folder.size() + 1) + ".tmp-";
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir))
        if (std::string(entry->d_name).rfind(prefix, 0) == 0)
            unlinkat(dirfd(dir), entry->d_name, 0);
    closedir(dir);
}

void addWithParents(TRegTree& tree, const std::string& path)
{
    tree.try_emplace(path);
    for (size_t slash = path.find('\\'); slash != std::string::npos; slash = path.find('\\', slash + 1))
        tree.try_emplace(path.substr(0, slash));
    tree.try_emplace(std::string());
}

// Removes a key with everything below it.
void eraseWithSubkeys(TRegTree& tree, const std::string& path)
{
    tree.erase(path);
    const std::string prefix = path + "\\";
    for (auto it = tree.lower_bound(prefix); it != tree.end();) {
        if (it->first.size() < prefix.size() || NoCaseLess()(prefix, it->first.substr(0, prefix.size())))
            break;
        it = tree.erase(it);
    }
}

// Lays what changed from base to mine over theirs (the file as it is now): keys and values that
// mine added, changed or removed; what neither touched stays as theirs has it.
void layChanges(const TRegTree& base, const TRegTree& mine, TRegTree& theirs)
{
    for (const auto& entry : base)
        if (!entry.first.empty() && mine.count(entry.first) == 0)
            eraseWithSubkeys(theirs, entry.first);
    for (const auto& [path, values] : mine) {
        const auto was = base.find(path);
        if (was != base.end() && was->second == values)
            continue;
        addWithParents(theirs, path);
        TRegValues& target = theirs[path];
        for (const auto& [name, value] : values) {
            if (was != base.end()) {
                const auto before = was->second.find(name);
                if (before != was->second.end() && before->second == value)
                    continue;
            }
            target[name] = value;
        }
        if (was != base.end())
            for (const auto& entry : was->second)
                if (values.count(entry.first) == 0)
                    target.erase(entry.first);
    }
}

} // namespace

bool NoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'a' && ca <= 'z')
            ca = static_cast<unsigned char>(ca - 'a' + 'A');
        if (cb >= 'a' && cb <= 'z')
            cb = static_cast<unsigned char>(cb - 'a' + 'A');
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

std::string RegistryStore::Serialize(const TRegTree& tree)
{
    QJsonObject keys;
    for (const auto& [path, values] : tree) {
        if (path.empty() && values.empty())
            continue;
        QJsonObject jv;
        for (const auto& [name, value] : values)
            jv[toQ(name)] = valueToJson(value);
        keys[toQ(path)] = jv;
    }
    QJsonObject top;
    top["format"] = kFormat;
    top[kRoot] = keys;
    return QJsonDocument(top).toJson(QJsonDocument::Indented).toStdString();
}

std::optional<TRegTree> RegistryStore::Parse(const std::string& text, std::string* reason)
{
    QJsonParseError error {};
    const QJsonDocument doc
        = QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size())), &error);
    if (doc.isNull()) {
        *reason = error.errorString().toStdString() + " at byte " + std::to_string(error.offset);
        return std::nullopt;
    }
    const QJsonObject top = doc.object();
    if (!doc.isObject() || top.value("format").toString() != kFormat || !top.value(kRoot).isObject()) {
        *reason = std::string("it is not a \"") + kFormat + "\" file";
        return std::nullopt;
    }
    TRegTree tree;
    tree.try_emplace(std::string());
    const QJsonObject keys = top.value(kRoot).toObject();
    for (auto k = keys.begin(); k != keys.end(); ++k) {
        if (!k.value().isObject()) {
            *reason = "key \"" + k.key().toStdString() + "\" is not an object";
            return std::nullopt;
        }
        const std::string path = normalPath(k.key().toStdString());
        addWithParents(tree, path);
        TRegValues& values = tree[path];
        const QJsonObject jv = k.value().toObject();
        for (auto v = jv.begin(); v != jv.end(); ++v) {
            auto value = valueFromJson(v.value(), reason);
            if (!value) {
                *reason = "value \"" + v.key().toStdString() + "\" of key \"" + path + "\": " + *reason;
                return std::nullopt;
            }
            values[v.key().toStdString()] = std::move(*value);
        }
    }
    return tree;
}

RegistryStore::RegistryStore(std::string path)
    : FPath(std::move(path))
    , FTree(std::make_shared<TRegTree>())
{
}

RegistryStore::TSaveFailureHandler RegistryStore::SetSaveFailureHandler(TSaveFailureHandler handler)
{
    SaveFailures& s = saveFailures();
    std::lock_guard guard(s.lock);
    std::swap(s.handler, handler);
    return handler;
}

void RegistryStore::ReportSaveFailure(const std::string& error)
{
    SaveFailures& s = saveFailures();
    TSaveFailureHandler handler;
    {
        std::lock_guard guard(s.lock);
        bool& failing = s.failing[FPath];
        if (failing)
            return;
        failing = true;
        handler = s.handler;
    }
    const std::string message
        = "settings cannot be saved: " + error + "; the changes are kept until the program ends";
    report(message);
    if (handler)
        handler(message);
}

std::shared_ptr<RegistryStore> RegistryStore::ForFile(const std::string& path)
{
    static std::mutex lock;
    static std::map<std::string, std::weak_ptr<RegistryStore>> stores;
    std::lock_guard guard(lock);
    std::weak_ptr<RegistryStore>& slot = stores[path];
    auto store = slot.lock();
    if (!store) {
        store = std::make_shared<RegistryStore>(path);
        slot = store;
    }
    return store;
}

std::string RegistryStore::ProgramFilePath()
{
    const std::string config = UserConfigFolder();
    return (config.empty() ? std::string(".") : config) + "/" + ProgramName() + "/registry.json";
}

std::shared_ptr<RegistryStore> RegistryStore::ForProgram()
{
    // The program's store stays while the program runs: each short-lived TRegistry would otherwise
    // read and parse the whole file again (a file of megabytes at every value).
    static std::mutex lock;
    static std::shared_ptr<RegistryStore> kept;
    auto store = ForFile(ProgramFilePath());
    std::lock_guard guard(lock);
    kept = store;
    return store;
}

void RegistryStore::RefreshLocked()
{
    const FileStamp stamp = StampOf(FPath);
    if (FLoaded && stamp == FStamp)
        return;
    FStamp = stamp;
    FLoaded = true;
    FDamaged = false;
    auto empty = std::make_shared<TRegTree>();
    empty->try_emplace(std::string());
    std::string error;
    bool missing = false;
    // Read even when stat found nothing: a loop of links is there, only not readable.
    const auto text = ReadWholeFile(FPath, &error, &missing, kMaxFileBytes);
    if (!text) {
        FTree = empty;
        FDamaged = !missing;
        if (FDamaged && firstReportOf(FPath, stamp))
            report("settings file " + FPath + " cannot be read (" + error
                + "); default settings are used. It is kept as " + FPath
                + ".damaged when settings are next saved.");
        return;
    }
    auto tree = Parse(*text, &error);
    if (!tree) {
        FTree = empty;
        FDamaged = true;
        if (firstReportOf(FPath, stamp))
            report("settings file " + FPath + " is damaged (" + error
                + "); default settings are used. It is kept as " + FPath
                + ".damaged when settings are next saved.");
        return;
    }
    FTree = std::make_shared<TRegTree>(std::move(*tree));
}

std::shared_ptr<const TRegTree> RegistryStore::Read()
{
    std::lock_guard guard(FMutex);
    // A batch's changes are not on disk yet: the file is not what to show.
    if (!FBatchBase)
        RefreshLocked();
    return FTree;
}

bool RegistryStore::Update(const std::function<bool(TRegTree&)>& change)
{
    std::lock_guard guard(FMutex);
    if (FBatches == 0 && !FBatchBase)
        return SaveLocked(change, true);
    if (!FBatchBase)
        RefreshLocked();
    TRegTree next = *FTree;
    if (!change(next))
        return false;
    if (next != *FTree) {
        if (!FBatchBase)
            FBatchBase = FTree;
        FTree = std::make_shared<TRegTree>(std::move(next));
    }
    // Outside a batch the changes held since a failed save go with this one (a change that changes
    // nothing too: it is not saved while they are not).
    return FBatches > 0 || !FBatchBase || SaveHeldLocked();
}

bool RegistryStore::SaveLocked(const std::function<bool(TRegTree&)>& change, bool rereadSameFile)
{
    std::string error = MakeFolders(folderOf(FPath), 0700);
    std::optional<FolderLock> lock;
    if (error.empty()) {
        lock.emplace(FPath);
        if (lock->Locked())
            removeStaleTemporaries(FPath);
        else
            error = lock->Error();
    }
    if (rereadSameFile)
        FLoaded = false; // another process may have written since we looked, its stamp unchanged
    RefreshLocked();
    TRegTree next = *FTree;
    if (!change(next))
        return false;
    if (next == *FTree)
        return true;
    if (error.empty() && FDamaged) {
        const std::string aside = FPath + ".damaged";
        if (std::rename(FPath.c_str(), aside.c_str()) != 0)
            error = "the damaged file " + FPath + " cannot be moved aside";
        // Else its report already said where it goes.
    }
    if (error.empty())
        error = WriteFileAtomically(FPath, Serialize(next), 0600);
    if (!error.empty()) {
        ReportSaveFailure(error);
        // Held in memory: reads see it, and the next save tries it again.
        FBatchBase = FTree;
        FTree = std::make_shared<TRegTree>(std::move(next));
        return false;
    }
    {
        SaveFailures& s = saveFailures();
        std::lock_guard guard(s.lock);
        s.failing.erase(FPath);
    }
    FTree = std::make_shared<TRegTree>(std::move(next));
    FStamp = StampOf(FPath);
    FDamaged = false;
    return true;
}

void RegistryStore::BeginBatch()
{
    std::lock_guard guard(FMutex);
    ++FBatches;
}

bool RegistryStore::EndBatch()
{
    std::lock_guard guard(FMutex);
    if (FBatches == 0 || --FBatches > 0 || !FBatchBase)
        return true;
    return SaveHeldLocked();
}

bool RegistryStore::SaveHeldLocked()
{
    const std::shared_ptr<const TRegTree> base = std::move(FBatchBase);
    const std::shared_ptr<const TRegTree> mine = FTree;
    FBatchBase.reset();
    // The file as last read; read again only when another writer has changed it since (a file
    // of megabytes is not parsed twice).
    FTree = base;
    return SaveLocked(
        [&](TRegTree& theirs) {
            layChanges(*base, *mine, theirs);
            return true;
        },
        false);
}

RegistryBatch::RegistryBatch(std::shared_ptr<RegistryStore> store)
    : FStore(std::move(store))
{
    FStore->BeginBatch();
}

RegistryBatch::~RegistryBatch()
{
    End();
}

bool RegistryBatch::End()
{
    if (!FStore)
        return true;
    const bool saved = FStore->EndBatch();
    FStore.reset();
    return saved;
}

} // namespace plat
