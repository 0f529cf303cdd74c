#include "platform/classes/OrderedDispatch.h"

namespace plat {

TOrderedDispatch::~TOrderedDispatch()
{
    FState->Alive = false;
    FState->Held.clear();
}

void TOrderedDispatch::Run(std::function<void()> fn)
{
    const std::shared_ptr<State> state = FState;
    if (state->Busy) {
        state->Held.push_back(std::move(fn));
        return;
    }
    // Not a scoped restore of a member: the dispatch may be gone when a report returns.
    struct BusyGuard {
        State& s;
        ~BusyGuard() { s.Busy = false; }
    } guard { *state };
    state->Busy = true;
    fn();
    while (state->Alive && !state->Held.empty()) {
        std::function<void()> next = std::move(state->Held.front());
        state->Held.pop_front();
        next();
    }
}

} // namespace plat
