#pragma once
// INI-style settings kept in the registry, as the class library's TRegistryIniFile: FileName is a
// key below HKEY_CURRENT_USER (created on first write) and each section is a subkey of it. Strings
// are string values; integers are DWORDs, read from a numeric string too. Failures of the registry
// raise ERegistryException.

#include "platform/classes/IniFiles.h"
#include "platform/win/Registry.h"

#include <memory>
#include <string>

namespace plat {

class TRegistryIniFile : public TCustomIniFile {
public:
    explicit TRegistryIniFile(const std::string& FileName);
    // Over another store (tools and tests).
    TRegistryIniFile(const std::string& FileName, std::shared_ptr<RegistryStore> Store);
    ~TRegistryIniFile() override;

    // Default when the value is missing; raises when it is not a string.
    std::string ReadString(
        const std::string& Section, const std::string& Ident, const std::string& Default) override;
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) override;
    void WriteValues(
        const std::string& Section, const std::vector<std::pair<std::string, std::string>>& Values) override;
    // A DWORD, or a string holding a number; Default when missing or not a number.
    int ReadInteger(const std::string& Section, const std::string& Ident, int Default) override;
    // A DWORD, unless a string value of that name is there already: then its text.
    void WriteInteger(const std::string& Section, const std::string& Ident, int Value) override;
    void ReadSection(const std::string& Section, TStringList& Strings) override;
    void ReadSections(TStringList& Strings) override;
    void ReadSectionValues(const std::string& Section, TStringList& Strings) override;
    void EraseSection(const std::string& Section) override;
    void DeleteKey(const std::string& Section, const std::string& Ident) override;
    // Every change is saved at once.
    void UpdateFile() override { }

    TRegistry& RegIniFile() { return *FRegistry; }

private:
    enum class TAccess { Read, Change, Create };
    // Opens the section's subkey; false when it is missing (Create makes it, or raises).
    bool OpenSection(const std::string& Section, TAccess Access);
    // Raises for a section name that would reach outside its own subkey.
    std::string SectionPath(const std::string& Section) const;
    std::string KeyPath() const;

    std::unique_ptr<TRegistry> FRegistry;
};

} // namespace plat
