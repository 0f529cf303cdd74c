#pragma once
// Counts the calls that toolbars and pages note (ui/ribbon/unit/ToolBarCalls.h), per toolbar or page, from
// its making to its end; the hook in force before it comes back then.

#include "ui/ribbon/unit/ToolBarCalls.h"

#include <map>
#include <utility>

class TToolBarCallCounter {
public:
    TToolBarCallCounter()
        : FPrevious(std::exchange(ToolBarCallHook(), [this](const void* Owner, TToolBarCall Call) {
            ++FCounts[{ Owner, Call }];
            if (FPrevious)
                FPrevious(Owner, Call);
        }))
    {
    }
    ~TToolBarCallCounter() { ToolBarCallHook() = std::move(FPrevious); }
    TToolBarCallCounter(const TToolBarCallCounter&) = delete;
    TToolBarCallCounter& operator=(const TToolBarCallCounter&) = delete;

    // How often Owner made the call while the counter lived.
    int operator()(const void* Owner, TToolBarCall Call) const
    {
        const auto found = FCounts.find({ Owner, Call });
        return found == FCounts.end() ? 0 : found->second;
    }

private:
    TToolBarCallHook FPrevious;
    std::map<std::pair<const void*, TToolBarCall>, int> FCounts;
};
