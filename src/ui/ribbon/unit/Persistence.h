#pragma once
// Whether and where a dock panel, a toolbar or a pager keeps its layout between runs: an INI file
// or a registry key (Key), the section in it (Section), and whether the owner loads when it is
// loaded and saves when it goes (Enabled). The object stores only the settings; its owners open
// the store (OpenPersistenceStore) and read and write their own values.

#include "platform/classes/Component.h"
#include "platform/classes/IniFiles.h"
#include "platform/classes/Persistent.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

enum class TPersistenceLocation { plRegistry, plIniFile };

class TPersistence : public plat::TPersistent {
public:
    explicit TPersistence(plat::TComponent* AOwner)
        : FOwner(AOwner)
    {
    }
    std::string ClassName() const override { return "TPersistence"; }
    // Another TPersistence: its four settings, without OnChange. Anything else: nothing.
    void Assign(const plat::TPersistent* Source) override;

    // Each writer fires OnChange on a real change only (strings compared exactly).
    const std::string& Key() const { return FKey; }
    void SetKey(const std::string& Value);
    const std::string& Section() const { return FSection; }
    void SetSection(const std::string& Value);
    TPersistenceLocation Location() const { return FLocation; }
    void SetLocation(TPersistenceLocation Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    // A store the owner's program holds (an INI text in memory), opened in place of Key's; none: Key's.
    const std::shared_ptr<plat::TCustomIniFile>& Store() const { return FStore; }
    void SetStore(std::shared_ptr<plat::TCustomIniFile> Value) { FStore = std::move(Value); }
    plat::TComponent* Owner() const { return FOwner; }

    std::function<void(plat::TObject* Sender)> OnChange;

private:
    void Change();

    plat::TComponent* FOwner;
    std::string FKey;
    std::string FSection;
    TPersistenceLocation FLocation = TPersistenceLocation::plRegistry;
    bool FEnabled = false;
    std::shared_ptr<plat::TCustomIniFile> FStore;
};

// The store the settings name: the one given (Store), else a TIniFile named Key, or a
// TRegistryIniFile on Key below HKEY_CURRENT_USER. nullptr when Key or Section is empty.
std::shared_ptr<plat::TCustomIniFile> OpenPersistenceStore(const TPersistence& Settings);
