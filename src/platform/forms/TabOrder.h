#pragma once
// The Tab key order of a window's controls: each parent's children by their TabOrder (children
// never given one follow, in the order they joined), each child followed by its own children. The
// host's focus chain is kept in this order, so Tab and FindNextControl agree.

#include <vector>

namespace plat {

class TControl;

// Appends every control inside Parent (not Parent itself) in Tab order; windows of their own
// (pop-up forms kept in a control's child list) are left out with what is inside them.
void GetTabOrderList(const TControl& Parent, std::vector<TControl*>& List);
// The control after (or before) Current among Parent's controls in Tab order, wrapping round: the
// first that can take the focus (it and its parents up to the window visible and enabled), with
// CheckTabStop only a
// tab stop, with CheckParent only a child of Parent itself. A Current outside the list starts
// from the end (the start going backward). Null when none qualifies.
TControl* FindNextControl(
    const TControl& Parent, TControl* Current, bool GoForward, bool CheckTabStop, bool CheckParent);
// Tab stops at the control: its host takes the focus from the keyboard.
bool TabStop(const TControl& Control);
// Sets the host's focus chain of the control's window to the Tab order.
void SyncTabChain(const TControl& Control);

} // namespace plat
