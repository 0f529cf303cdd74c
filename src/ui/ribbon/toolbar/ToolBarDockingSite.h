#pragma once
// What the toolbar's docking part may change of the toolbar beyond its public API: the toolbar's
// place state, the layout steps a move needs, and a change of parent that bypasses the toolbar's
// own SetParent (a refused dock puts the toolbar back as it was).

#include "ui/ribbon/toolbar/ToolBarState.h"

namespace plat {
class TControl;
} // namespace plat

class IToolBarDockingSite {
public:
    virtual void SetDockingState(TToolBarState Value) = 0;
    // While true, SetBounds goes past the dock panel's constraints (the rows are moving it).
    virtual bool& BoundChangeAllowed() = 0;
    virtual void SetDockingSizeAtDock(int Value) = 0;
    // ArrangeControls, and the overflow of a short docked toolbar (UpdateOverflow).
    virtual void ArrangeForDocking(bool Resize) = 0;
    virtual void RefitForDocking() = 0;
    virtual void ReparentForDocking(plat::TControl* AParent) = 0;

protected:
    ~IToolBarDockingSite() = default;
};
