#include "platform/win/RegistryWatch.h"

#include "platform/classes/SysUtils.h"

#include <QFileSystemWatcher>
#include <QString>

namespace plat {

namespace {

std::string normalKey(const std::string& key)
{
    std::string out;
    size_t start = 0;
    while (start <= key.size()) {
        size_t end = key.find('\\', start);
        if (end == std::string::npos)
            end = key.size();
        if (end > start)
            out += (out.empty() ? "" : "\\") + key.substr(start, end - start);
        start = end + 1;
    }
    return out;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Keys in scope: the key itself and its subkeys (direct ones, or all with the subtree).
bool inScope(const std::string& path, const std::string& key, bool subtree, bool* isSubkey)
{
    *isSubkey = false;
    if (SameText(path, key))
        return true;
    const std::string prefix = key.empty() ? std::string() : key + "\\";
    if (path.size() <= prefix.size() || !SameText(path.substr(0, prefix.size()), prefix))
        return false;
    *isSubkey = true;
    return subtree || path.find('\\', prefix.size()) == std::string::npos;
}

} // namespace

struct TRegistryWatch::Impl {
    std::shared_ptr<RegistryStore> store;
    std::string key;
    bool subtree = false;
    uint32_t filter = 0;
    std::function<void()> onChange;
    std::string last;
    QFileSystemWatcher* watcher = nullptr;

    void Check()
    {
        const std::string now = Signature(*store->Read(), key, subtree, filter);
        if (now == last)
            return;
        last = now;
        // The handler may destroy the watch; keep what this call still touches alive.
        const std::function<void()> handler = onChange;
        if (handler)
            handler();
    }

    void Rewatch()
    {
        // A file replaced by rename drops out of the watcher; the folder watch brings it back.
        const QString file = QString::fromStdString(store->Path());
        if (StampOf(store->Path()).exists && !watcher->files().contains(file))
            watcher->addPath(file);
    }
};

std::string TRegistryWatch::Signature(
    const TRegTree& tree, const std::string& key, bool watchSubtree, uint32_t filter)
{
    const std::string k = normalKey(key);
    std::string names, values;
    for (const auto& [path, vals] : tree) {
        bool isSubkey = false;
        if (!inScope(path, k, watchSubtree, &isSubkey))
            continue;
        names += path + '\n';
        if (isSubkey && !watchSubtree)
            continue; // values of subkeys count only for a subtree watch
        for (const auto& [name, value] : vals) {
            values += path + '\x1f' + name + '\x1f' + std::to_string(static_cast<int>(value.type)) + '\x1f'
                + value.text + '\x1f' + std::to_string(value.number) + '\x1e';
        }
    }
    std::string out;
    if (filter & REG_NOTIFY_CHANGE_NAME)
        out += "N\n" + names;
    if (filter & REG_NOTIFY_CHANGE_LAST_SET)
        out += "V\n" + values;
    return out;
}

TRegistryWatch::TRegistryWatch(
    const std::string& Key, bool WatchSubtree, uint32_t Filter, std::function<void()> OnChange)
    : TRegistryWatch(RegistryStore::ForProgram(), Key, WatchSubtree, Filter, std::move(OnChange))
{
}

TRegistryWatch::TRegistryWatch(std::shared_ptr<RegistryStore> store, const std::string& Key,
    bool WatchSubtree, uint32_t Filter, std::function<void()> OnChange)
    : d(std::make_shared<Impl>())
{
    d->store = std::move(store);
    d->key = normalKey(Key);
    d->subtree = WatchSubtree;
    d->filter = Filter;
    d->onChange = std::move(OnChange);
    d->last = Signature(*d->store->Read(), d->key, d->subtree, d->filter);

    const std::string folder = folderOf(d->store->Path());
    MakeFolders(folder, 0700); // so there is a folder to watch before the first value is saved
    d->watcher = new QFileSystemWatcher();
    d->watcher->addPath(QString::fromStdString(folder));
    d->Rewatch();
    std::weak_ptr<Impl> weak = d;
    auto changed = [weak] {
        // Holds the state for the length of the call even if the handler destroys the watch.
        if (auto self = weak.lock()) {
            self->Rewatch();
            self->Check();
        }
    };
    QObject::connect(d->watcher, &QFileSystemWatcher::directoryChanged, d->watcher, changed);
    QObject::connect(d->watcher, &QFileSystemWatcher::fileChanged, d->watcher, changed);
}

TRegistryWatch::~TRegistryWatch()
{
    // The watcher may be the sender of the signal that is running right now.
    d->watcher->disconnect();
    d->watcher->deleteLater();
    d->onChange = nullptr;
}

} // namespace plat
