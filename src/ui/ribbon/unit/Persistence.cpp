/*
 * Holds the choice of a settings store and opens it. Each setter ignores an equal value and calls
 * OnChange after storing a new one, so the handler sees the new state.
 */
#include "ui/ribbon/unit/Persistence.h"

#include "platform/win/RegistryIniFile.h"

// Copies the four fields directly, so OnChange is not called; a source of another type is ignored.
void TPersistence::Assign(const plat::TPersistent* Source)
{
    const auto* other = dynamic_cast<const TPersistence*>(Source);
    if (!other)
        return;
    FLocation = other->FLocation;
    FKey = other->FKey;
    FSection = other->FSection;
    FEnabled = other->FEnabled;
}

void TPersistence::Change()
{
    if (OnChange)
        OnChange(this);
}

void TPersistence::SetKey(const std::string& Value)
{
    if (Value == FKey)
        return;
    FKey = Value;
    Change();
}

void TPersistence::SetSection(const std::string& Value)
{
    if (Value == FSection)
        return;
    FSection = Value;
    Change();
}

void TPersistence::SetLocation(TPersistenceLocation Value)
{
    if (Value == FLocation)
        return;
    FLocation = Value;
    Change();
}

void TPersistence::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    Change();
}

// Returns null when key or section is empty, even if a store is set, so callers must check. A
// store that is set goes before the location.
std::shared_ptr<plat::TCustomIniFile> OpenPersistenceStore(const TPersistence& Settings)
{
    if (Settings.Key().empty() || Settings.Section().empty())
        return nullptr;
    if (Settings.Store())
        return Settings.Store();
    if (Settings.Location() == TPersistenceLocation::plIniFile)
        return std::make_unique<plat::TIniFile>(Settings.Key());
    return std::make_unique<plat::TRegistryIniFile>(Settings.Key());
}
