#pragma once
// Undoes a step's partial work when an exception leaves the scope, and nothing else: the guard
// for a step that must leave things as they were when it fails, in place of
// "catch (...) { undo; throw; }". The exception that stopped the step is the one that goes on; a
// failure of the undo itself is swallowed.

#include <exception>
#include <utility>

namespace plat {

template <class F> class TUndoOnThrow {
public:
    explicit TUndoOnThrow(F undo)
        : FUndo(std::move(undo))
        , FUncaught(std::uncaught_exceptions())
    {
    }
    ~TUndoOnThrow()
    {
        if (std::uncaught_exceptions() <= FUncaught)
            return;
        try {
            FUndo();
        } catch (...) {
            // The failure that stopped the step is the one to tell.
        }
    }
    TUndoOnThrow(const TUndoOnThrow&) = delete;
    TUndoOnThrow& operator=(const TUndoOnThrow&) = delete;

private:
    F FUndo;
    int FUncaught;
};

} // namespace plat
