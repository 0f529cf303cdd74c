#pragma once
// A hook the tests set to see the layout passes and part calls of toolbars and pages that leave no
// other trace (a pass that arranged nothing new, a part asked to hide what was not shown). Without
// a hook, which is always so outside the tests, a call costs one test of an empty function.

#include <functional>

enum class TToolBarCall {
    ArrangeControls, // a toolbar's layout pass
    ArrangeResizing, // of those, one that re-sizes the toolbar
    UpdateOverflow,
    BuildControlList,
    InvalidateContainers, // the toolbar's painting
    UpdateMenu, // the menu bar
    HideOptionWindow, // the drop-downs
    HookRibbonButtonEvents, // ribbon groups: key handling, button sizes, key tips
    SetCompactState, // compact mode: the page asked to collapse or expand
    ArrangeToolBars, // a page's layout of its toolbars
};

// Owner: the toolbar or page that made the call.
using TToolBarCallHook = std::function<void(const void* Owner, TToolBarCall Call)>;

inline TToolBarCallHook& ToolBarCallHook()
{
    static TToolBarCallHook hook;
    return hook;
}

inline void NoteToolBarCall(const void* Owner, TToolBarCall Call)
{
    if (const TToolBarCallHook& hook = ToolBarCallHook())
        hook(Owner, Call);
}
