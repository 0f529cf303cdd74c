#pragma once
// Runs a component's worker reports on the GUI thread one at a time. A wait that keeps the message
// loop running inside a handler (a pause that pumps messages) would otherwise run the worker's
// later reports, its end among them, in the middle of that handler; here they wait until the
// running one has returned, and then run in the order they came. GUI thread only.

#include <deque>
#include <functional>

namespace plat {

class TOrderedDispatch {
public:
    // Runs fn now, or after the report that is running when it comes.
    void Run(std::function<void()> fn);
    // A report is running (calls of Run from inside it are held).
    bool Busy() const { return FBusy; }
    // Drops the reports still held (the receiver is going).
    void Clear() { FHeld.clear(); }

private:
    std::deque<std::function<void()>> FHeld;
    bool FBusy = false;
};

} // namespace plat
