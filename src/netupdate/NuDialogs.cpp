/*
 * Keeps the installed dialogs behind a mutex; callers receive a shared_ptr, so an implementation
 * replaced during a call lives until they release it.
 */
#include "netupdate/NuDialogs.h"

#include <mutex>

namespace {

std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<INUDialogs>& Current()
{
    static std::shared_ptr<INUDialogs> current;
    return current;
}

} // namespace

std::shared_ptr<INUDialogs> NUDialogs()
{
    std::lock_guard guard(Lock());
    return Current();
}

void SetNUDialogs(std::shared_ptr<INUDialogs> dialogs)
{
    std::lock_guard guard(Lock());
    Current() = std::move(dialogs);
}
