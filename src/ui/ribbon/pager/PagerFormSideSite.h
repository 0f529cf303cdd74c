#pragma once
// What the pager's form side (form/PagerFormSide.h) may change of the pager beyond its public
// API: the collapse record it writes when it collapses, expands or hides the ribbon, and the
// layout that follows. The pager implements it.

struct TPagerCollapseState;

class IPagerFormSideSite {
public:
    virtual ~IPagerFormSideSite() = default;
    // Expanded, the height to take back on expanding, and the hide state.
    virtual TPagerCollapseState& CollapseState() = 0;
    // Every size-dependent layout runs again, as after a resize.
    virtual void Relayout() = 0;
};
