/*
 * Keeps one process-wide dial-up object behind a mutex. DialUp copies the shared pointer out, so a
 * caller's object survives a later swap by SetDialUp.
 */
#include "platform/net/DialUp.h"

#include <mutex>

namespace plat {

namespace {

std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<TDialUp>& Current()
{
    static std::shared_ptr<TDialUp> current = std::make_shared<TDialUp>();
    return current;
}

} // namespace

int TDialUp::GetConnectedState(uint32_t&)
{
    return -1;
}

int TDialUp::Autodial(uint32_t)
{
    return -1;
}

int TDialUp::AutodialHangup()
{
    return -1;
}

std::shared_ptr<TDialUp> DialUp()
{
    std::lock_guard guard(Lock());
    return Current();
}

void SetDialUp(std::shared_ptr<TDialUp> Implementation)
{
    std::lock_guard guard(Lock());
    // Null installs a fresh default object, so DialUp's result is never null.
    Current() = Implementation ? std::move(Implementation) : std::make_shared<TDialUp>();
}

} // namespace plat
