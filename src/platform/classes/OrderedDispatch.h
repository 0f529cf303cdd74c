#pragma once
// Runs a component's worker reports on the GUI thread one at a time. A wait that keeps the message
// loop running inside a handler (a pause that pumps messages) would otherwise run the worker's
// later reports, its end among them, in the middle of that handler; here they wait until the
// running one has returned, and then run in the order they came. A report may destroy the
// dispatch's owner: nothing held runs after that. GUI thread only.

#include <deque>
#include <functional>
#include <memory>

namespace plat {

class TOrderedDispatch {
public:
    TOrderedDispatch() = default;
    ~TOrderedDispatch();
    TOrderedDispatch(const TOrderedDispatch&) = delete;
    TOrderedDispatch& operator=(const TOrderedDispatch&) = delete;

    // Runs fn now, or after the report that is running when it comes.
    void Run(std::function<void()> fn);
    // A report is running (calls of Run from inside it are held).
    bool Busy() const { return FState->Busy; }
    // Drops the reports still held (the receiver is going).
    void Clear() { FState->Held.clear(); }

private:
    struct State {
        std::deque<std::function<void()>> Held;
        bool Busy = false;
        bool Alive = true;
    };
    // Shared with a Run in progress, which may outlive the dispatch.
    std::shared_ptr<State> FState = std::make_shared<State>();
};

} // namespace plat
