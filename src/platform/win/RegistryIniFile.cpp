/*
 * Maps INI sections and identifiers onto registry keys and values through one TRegistry that all
 * methods share. A typical call builds an absolute path from FileName and the section, opens that
 * key, works on its values and closes it again through a KeyCloser. No key therefore stays open
 * between calls. Reading opens keys read-only, deleting a value opens an existing key for change,
 * and only writing creates one.
 */
#include "platform/win/RegistryIniFile.h"

namespace plat {

namespace {

// Leaves the registry with no key open however the call ends.
struct KeyCloser {
    // A reference, so the registry must outlive the closer. The destructor also runs when a read
    // or write throws.
    TRegistry& Registry;
    ~KeyCloser() { Registry.CloseKey(); }
};

} // namespace

TRegistryIniFile::TRegistryIniFile(const std::string& FileName)
    : TCustomIniFile(FileName)
    , FRegistry(std::make_unique<TRegistry>())
{
}

TRegistryIniFile::TRegistryIniFile(const std::string& FileName, std::shared_ptr<RegistryStore> Store)
    : TCustomIniFile(FileName)
    , FRegistry(std::make_unique<TRegistry>(std::move(Store)))
{
}

TRegistryIniFile::~TRegistryIniFile() = default;

// Strips the outer backslashes and puts back a single leading one, which makes TRegistry resolve
// from the root: "Software\App\" becomes "\Software\App".
std::string TRegistryIniFile::KeyPath() const
{
    std::string path = FileName();
    while (!path.empty() && path.front() == '\\')
        path.erase(path.begin());
    while (!path.empty() && path.back() == '\\')
        path.pop_back();
    return "\\" + path;
}

std::string TRegistryIniFile::SectionPath(const std::string& Section) const
{
    // An empty name would mean the settings key itself, so EraseSection would delete every
    // section; a '\' would reach a deeper key.
    if (Section.empty() || Section.find('\\') != std::string::npos)
        throw ERegistryException("Invalid section name '" + Section + "'");
    return KeyPath() + "\\" + Section;
}

// Create either returns true or throws, so the writing methods can ignore the result.
bool TRegistryIniFile::OpenSection(const std::string& Section, TAccess Access)
{
    const std::string path = SectionPath(Section);
    switch (Access) {
    case TAccess::Read:
        return FRegistry->OpenKeyReadOnly(path);
    case TAccess::Change:
        return FRegistry->OpenKey(path, false);
    case TAccess::Create:
        break;
    }
    if (!FRegistry->OpenKey(path, true))
        throw ERegistryException("Failed to create key " + path);
    return true;
}

std::string TRegistryIniFile::ReadString(
    const std::string& Section, const std::string& Ident, const std::string& Default)
{
    const KeyCloser closer { *FRegistry };
    // The existence test is needed because TRegistry returns empty text for a missing value, which
    // would look like a stored empty string.
    if (!OpenSection(Section, TAccess::Read) || !FRegistry->ValueExists(Ident))
        return Default;
    return FRegistry->ReadString(Ident);
}

void TRegistryIniFile::WriteString(
    const std::string& Section, const std::string& Ident, const std::string& Value)
{
    const KeyCloser closer { *FRegistry };
    OpenSection(Section, TAccess::Create);
    FRegistry->WriteString(Ident, Value);
}

void TRegistryIniFile::WriteValues(
    const std::string& Section, const std::vector<std::pair<std::string, std::string>>& Values)
{
    const KeyCloser closer { *FRegistry };
    OpenSection(Section, TAccess::Create);
    // Each value is a separate registry write, so when one throws, those before it stay written.
    for (const auto& [ident, value] : Values)
        FRegistry->WriteString(ident, value);
}

int TRegistryIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int Default)
{
    TRegDataType type = TRegDataType::rdUnknown;
    {
        // The inner block closes the key before the base class takes over below, so its conversion
        // starts with no key open.
        const KeyCloser closer { *FRegistry };
        if (!OpenSection(Section, TAccess::Read))
            return Default;
        type = FRegistry->GetDataType(Ident);
        if (type == TRegDataType::rdInteger)
            return FRegistry->ReadInteger(Ident);
    }
    // Text is left to the base class to convert; a missing value has type rdUnknown and gets
    // Default.
    if (type == TRegDataType::rdString || type == TRegDataType::rdExpandString)
        return TCustomIniFile::ReadInteger(Section, Ident, Default);
    return Default;
}

void TRegistryIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int Value)
{
    const KeyCloser closer { *FRegistry };
    OpenSection(Section, TAccess::Create);
    // An existing string stays a string: 5 is written over "3" as "5". A missing value has type
    // rdUnknown and becomes a DWORD.
    if (const TRegDataType type = FRegistry->GetDataType(Ident);
        type == TRegDataType::rdString || type == TRegDataType::rdExpandString)
        FRegistry->WriteString(Ident, IntToStr(Value));
    else
        FRegistry->WriteInteger(Ident, Value);
}

void TRegistryIniFile::ReadSection(const std::string& Section, TStringList& Strings)
{
    // Cleared before the section is checked, so the list is empty even when the name is refused.
    Strings.Clear();
    const KeyCloser closer { *FRegistry };
    if (OpenSection(Section, TAccess::Read))
        FRegistry->GetValueNames(Strings);
}

void TRegistryIniFile::ReadSections(TStringList& Strings)
{
    Strings.Clear();
    const KeyCloser closer { *FRegistry };
    if (FRegistry->OpenKeyReadOnly(KeyPath()))
        FRegistry->GetKeyNames(Strings);
}

void TRegistryIniFile::ReadSectionValues(const std::string& Section, TStringList& Strings)
{
    Strings.Clear();
    const KeyCloser closer { *FRegistry };
    if (!OpenSection(Section, TAccess::Read))
        return;
    TStringList names;
    FRegistry->GetValueNames(names);
    for (int i = 0; i < names.Count(); ++i) {
        const std::string& name = names[i];
        // The type is asked first because ReadString throws on a DWORD. A DWORD 640 named Width
        // gives the line "Width=640".
        const bool number = FRegistry->GetDataType(name) == TRegDataType::rdInteger;
        Strings.Add(
            name + "=" + (number ? IntToStr(FRegistry->ReadInteger(name)) : FRegistry->ReadString(name)));
    }
}

void TRegistryIniFile::EraseSection(const std::string& Section)
{
    // Works from the absolute path without opening a key, so no closer is needed. A missing
    // section is ignored.
    FRegistry->DeleteKey(SectionPath(Section));
}

void TRegistryIniFile::DeleteKey(const std::string& Section, const std::string& Ident)
{
    const KeyCloser closer { *FRegistry };
    // Change rather than Read, since DeleteValue refuses on a read-only key; it does not create a
    // missing section either.
    if (OpenSection(Section, TAccess::Change))
        FRegistry->DeleteValue(Ident);
}

} // namespace plat
