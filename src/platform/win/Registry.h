#pragma once
// The registry as the class library's TRegistry offers it, on HKEY_CURRENT_USER of this program
// (see RegistryStore). Key paths use '\'; a path that starts with '\' is taken from the root,
// any other from the open key (or the root when none is open). Names of keys and values compare
// without regard to case. Every change is saved at once.

#include "platform/classes/StringList.h"
#include "platform/classes/SysUtils.h"
#include "platform/win/RegistryStore.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

using HKEY = uintptr_t;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001;

class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

class TRegistry {
public:
    // The running program's registry.
    TRegistry();
    // The registry kept in another store (tools and tests).
    explicit TRegistry(std::shared_ptr<RegistryStore> store);
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey() const { return HKEY_CURRENT_USER; }
    // Path of the open key below the root, without a leading '\'; empty when none is open.
    const std::string& CurrentPath() const { return FCurrentPath; }
    bool HasCurrentKey() const { return FOpen; }

    // Opens the key, creating it (and its parents) when CanCreate; false when it does not exist
    // or cannot be created. A failed open leaves the current key as it was.
    bool OpenKey(const std::string& Key, bool CanCreate);
    // Opens an existing key for reading only: writes to it then fail.
    bool OpenKeyReadOnly(const std::string& Key);
    void CloseKey();
    bool KeyExists(const std::string& Key);
    // Deletes the key with all its subkeys; false when it does not exist (or is the root).
    bool DeleteKey(const std::string& Key);
    void GetKeyNames(TStringList& Strings);
    void GetValueNames(TStringList& Strings);

    // Values of the open key.
    bool ValueExists(const std::string& Name);
    bool DeleteValue(const std::string& Name);
    // rdUnknown when the value does not exist.
    TRegDataType GetDataType(const std::string& ValueName);

    // Empty text when the value does not exist; ERegistryException "Invalid data type for 'Name'"
    // when it is not a string.
    std::string ReadString(const std::string& Name);
    // ERegistryException "Failed to get data for 'Name'" when the value does not exist, "Invalid
    // data type for 'Name'" when it is not a REG_DWORD.
    int ReadInteger(const std::string& Name);
    // The integer read, non-zero meaning True.
    bool ReadBool(const std::string& Name);
    // ERegistryException "Failed to set data for 'Name'" when no key is open, the key was opened
    // read-only or has been deleted, or the value cannot be saved.
    void WriteString(const std::string& Name, const std::string& Value);
    void WriteInteger(const std::string& Name, int Value);
    // REG_DWORD 1 or 0.
    void WriteBool(const std::string& Name, bool Value);

private:
    std::string Resolve(const std::string& key) const;
    const TRegValue* FindValue(const TRegTree& tree, const std::string& name) const;
    void PutValue(const std::string& name, const TRegValue& value);

    std::shared_ptr<RegistryStore> FStore;
    std::string FCurrentPath;
    bool FOpen = false;
    bool FReadOnly = false;
};

} // namespace plat
