#pragma once
// Change notification for a registry key: after the key's subkeys or values change (through this
// process or any other), the handler runs on the GUI thread. Built on a file watcher over the
// registry file's folder; each handler call follows a real difference in what it watches.

#include "platform/win/RegistryStore.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace plat {

inline constexpr uint32_t REG_NOTIFY_CHANGE_NAME = 1; // subkeys added or deleted
inline constexpr uint32_t REG_NOTIFY_CHANGE_ATTRIBUTES = 2; // no such changes here
inline constexpr uint32_t REG_NOTIFY_CHANGE_LAST_SET = 4; // values set, added or deleted
inline constexpr uint32_t REG_NOTIFY_CHANGE_SECURITY = 8; // no such changes here

class TRegistryWatch {
public:
    // Watches Key (a path below HKEY_CURRENT_USER, with or without a leading '\'); with
    // WatchSubtree every key below it too. Create it on the GUI thread.
    TRegistryWatch(
        const std::string& Key, bool WatchSubtree, uint32_t Filter, std::function<void()> OnChange);
    TRegistryWatch(std::shared_ptr<RegistryStore> store, const std::string& Key, bool WatchSubtree,
        uint32_t Filter, std::function<void()> OnChange);
    // May be destroyed from inside the handler.
    ~TRegistryWatch();
    TRegistryWatch(const TRegistryWatch&) = delete;
    TRegistryWatch& operator=(const TRegistryWatch&) = delete;

    // What is watched, as text: equal texts mean no change the handler has to hear of.
    static std::string Signature(
        const TRegTree& tree, const std::string& key, bool watchSubtree, uint32_t filter);

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};

} // namespace plat
