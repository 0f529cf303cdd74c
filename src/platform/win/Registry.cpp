/*
 * Gives cursor-style access to a registry tree that a RegistryStore holds. OpenKey and
 * OpenKeyReadOnly turn a key text into a full path and remember it; the value methods then look
 * that path up again in the store's tree on each call, so a key deleted meanwhile is simply not
 * found. Reads work on a snapshot obtained from Read, while changes go through Update as a
 * function applied to the tree. Value reads and writes need an open key, but KeyExists and
 * DeleteKey work from a path alone.
 */
#include "platform/win/Registry.h"

#include "platform/classes/Utf8.h"

namespace plat {

namespace {

bool startsWithNoCase(const std::string& s, const std::string& prefix)
{
    return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

// Subkeys of path: all of them, or only the direct ones.
std::vector<std::string> subkeysOf(const TRegTree& tree, const std::string& path, bool direct)
{
    std::vector<std::string> out;
    // The trailing '\' keeps siblings apart: below "Soft" the prefix is "Soft\", which
    // "Software\App" does not match. For the root the prefix is empty and matches every key.
    const std::string prefix = path.empty() ? std::string() : path + "\\";
    for (const auto& entry : tree) {
        const std::string& key = entry.first;
        if (key.empty() || key.size() <= prefix.size() || !startsWithNoCase(key, prefix))
            continue;
        const std::string rest = key.substr(prefix.size());
        // Below "A", the entry "A\B\C" leaves "B\C" and is skipped; "B" comes from the entry
        // "A\B". This relies on each parent having an entry of its own.
        if (direct && rest.find('\\') != std::string::npos)
            continue;
        out.push_back(direct ? rest : key);
    }
    return out;
}

} // namespace

TRegistry::TRegistry()
    : TRegistry(RegistryStore::ForProgram())
{
}

TRegistry::TRegistry(std::shared_ptr<RegistryStore> store)
    : FStore(std::move(store))
{
}

TRegistry::~TRegistry() = default;

// Builds the path without empty components. With "Software\App" open, "Sub\\X" gives
// "Software\App\Sub\X" and "\Other\" gives "Other"; an empty key gives the open key itself.
std::string TRegistry::Resolve(const std::string& key) const
{
    const bool absolute = !key.empty() && key[0] == '\\';
    std::string path = absolute || !FOpen ? std::string() : FCurrentPath;
    size_t start = absolute ? 1 : 0;
    // The bound includes size(), so a trailing '\' leads to one last empty component, which adds
    // nothing; start then passes the end.
    while (start <= key.size()) {
        size_t end = key.find('\\', start);
        if (end == std::string::npos)
            end = key.size();
        if (end > start)
            path += (path.empty() ? "" : "\\") + key.substr(start, end - start);
        start = end + 1;
    }
    return path;
}

bool TRegistry::OpenKey(const std::string& Key, bool CanCreate)
{
    const std::string path = Resolve(Key);
    bool exists = FStore->Read()->count(path) > 0;
    // The store writes paths as JSON text, which cannot carry bytes that are not UTF-8 unchanged.
    if (!exists && CanCreate && IsValidUtf8(path)) {
        exists = FStore->Update([&](TRegTree& tree) {
            // try_emplace leaves the values of an existing key alone. The loop adds each parent:
            // for "A\B\C" first "A", then "A\B".
            tree.try_emplace(path);
            for (size_t slash = path.find('\\'); slash != std::string::npos;
                 slash = path.find('\\', slash + 1))
                tree.try_emplace(path.substr(0, slash));
            return true;
        });
        // A key that could not be saved is still there for this process, held in memory.
        exists = exists || FStore->Read()->count(path) > 0;
    }
    if (!exists)
        return false;
    // Only now may the old key go: Resolve needed its path, and a failed open must keep it.
    CloseKey();
    FCurrentPath = path;
    FOpen = true;
    FReadOnly = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& Key)
{
    if (!OpenKey(Key, false))
        return false;
    // Set after OpenKey, which resets the flag on success.
    FReadOnly = true;
    return true;
}

void TRegistry::CloseKey()
{
    FCurrentPath.clear();
    FOpen = false;
    FReadOnly = false;
}

bool TRegistry::KeyExists(const std::string& Key)
{
    return FStore->Read()->count(Resolve(Key)) > 0;
}

bool TRegistry::DeleteKey(const std::string& Key)
{
    // An empty path is the root, which is refused. An empty Key while a key is open means that
    // open key, and deletes it.
    const std::string path = Resolve(Key);
    if (path.empty())
        return false;
    return FStore->Update([&](TRegTree& tree) {
        if (tree.erase(path) == 0)
            return false;
        // The names are collected as full paths before the first erase, so removing entries does
        // not disturb the walk over the tree.
        for (const std::string& sub : subkeysOf(tree, path, false))
            tree.erase(sub);
        return true;
    });
}

void TRegistry::GetKeyNames(TStringList& Strings)
{
    Strings.Clear();
    if (!FOpen)
        return;
    for (const std::string& name : subkeysOf(*FStore->Read(), FCurrentPath, true))
        Strings.Add(name);
}

void TRegistry::GetValueNames(TStringList& Strings)
{
    Strings.Clear();
    if (!FOpen)
        return;
    // Holding the pointer keeps this snapshot alive while the iterators into it are in use.
    const auto tree = FStore->Read();
    const auto key = tree->find(FCurrentPath);
    if (key != tree->end())
        for (const auto& value : key->second)
            Strings.Add(value.first);
}

// The result points into the tree passed in, so the caller must hold that tree for as long as it
// uses the value. Null covers no open key, a deleted key and a missing value alike.
const TRegValue* TRegistry::FindValue(const TRegTree& tree, const std::string& name) const
{
    if (!FOpen)
        return nullptr;
    const auto key = tree.find(FCurrentPath);
    if (key == tree.end())
        return nullptr;
    const auto value = key->second.find(name);
    return value == key->second.end() ? nullptr : &value->second;
}

bool TRegistry::ValueExists(const std::string& Name)
{
    const auto tree = FStore->Read();
    return FindValue(*tree, Name) != nullptr;
}

TRegDataType TRegistry::GetDataType(const std::string& ValueName)
{
    const auto tree = FStore->Read();
    const TRegValue* value = FindValue(*tree, ValueName);
    return value ? value->type : TRegDataType::rdUnknown;
}

bool TRegistry::DeleteValue(const std::string& Name)
{
    if (!FOpen || FReadOnly)
        return false;
    // Returning false from the change makes Update drop it, so a missing key or value causes no
    // save.
    return FStore->Update([&](TRegTree& tree) {
        const auto key = tree.find(FCurrentPath);
        return key != tree.end() && key->second.erase(Name) > 0;
    });
}

std::string TRegistry::ReadString(const std::string& Name)
{
    const auto tree = FStore->Read();
    const TRegValue* value = FindValue(*tree, Name);
    if (!value)
        return {};
    if (value->type != TRegDataType::rdString && value->type != TRegDataType::rdExpandString)
        throw ERegistryException("Invalid data type for '" + Name + "'");
    // A string ends at its first NUL, as the system stores it.
    return value->text.substr(0, value->text.find('\0'));
}

int TRegistry::ReadInteger(const std::string& Name)
{
    const auto tree = FStore->Read();
    const TRegValue* value = FindValue(*tree, Name);
    if (!value)
        throw ERegistryException("Failed to get data for '" + Name + "'");
    if (value->type != TRegDataType::rdInteger)
        throw ERegistryException("Invalid data type for '" + Name + "'");
    // Numbers are held unsigned: WriteInteger stores -1 as 4294967295, and this cast turns it back
    // into -1.
    return static_cast<int32_t>(value->number);
}

bool TRegistry::ReadBool(const std::string& Name)
{
    return ReadInteger(Name) != 0;
}

// The one way values are written; every refusal ends in the same exception. Update also returns
// false when the file could not be written, and the store then keeps the change in memory, so a
// value may be readable after the exception.
void TRegistry::PutValue(const std::string& name, const TRegValue& value)
{
    const bool saved = FOpen && !FReadOnly && IsValidUtf8(name) && FStore->Update([&](TRegTree& tree) {
        const auto key = tree.find(FCurrentPath);
        if (key == tree.end())
            return false; // deleted since it was opened
        // Replaces the whole value, its type included.
        key->second[name] = value;
        return true;
    });
    if (!saved)
        throw ERegistryException("Failed to set data for '" + name + "'");
}

void TRegistry::WriteString(const std::string& Name, const std::string& Value)
{
    PutValue(Name, { TRegDataType::rdString, Value, 0 });
}

void TRegistry::WriteInteger(const std::string& Name, int Value)
{
    PutValue(Name, { TRegDataType::rdInteger, {}, static_cast<uint32_t>(Value) });
}

void TRegistry::WriteBool(const std::string& Name, bool Value)
{
    WriteInteger(Name, Value ? 1 : 0);
}

} // namespace plat
