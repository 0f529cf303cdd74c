#include "platform/classes/OrderedDispatch.h"

#include "platform/classes/ScopedRestore.h"

namespace plat {

void TOrderedDispatch::Run(std::function<void()> fn)
{
    if (FBusy) {
        FHeld.push_back(std::move(fn));
        return;
    }
    const TScopedRestore<bool> busy(FBusy, true);
    fn();
    while (!FHeld.empty()) {
        std::function<void()> next = std::move(FHeld.front());
        FHeld.pop_front();
        next();
    }
}

} // namespace plat
