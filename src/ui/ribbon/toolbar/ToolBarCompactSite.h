#pragma once
// What the compact mode needs of its toolbar beyond the public API: the layout switches, the
// control list to put back in order after the controls moved, and the layout passes.

#include "ui/ribbon/toolbar/ToolBarLayoutFlags.h"
#include "ui/support/DbgList.h"

namespace plat {
class TControl;
}

class IToolBarCompactSite {
public:
    virtual TToolBarLayoutFlags LayoutFlags() const = 0;
    virtual void SetLayoutFlags(const TToolBarLayoutFlags& Flags) = 0;
    virtual TDbgList<plat::TControl>& ControlList() = 0;
    // The visible controls in their order by Left, then Top.
    virtual void RefillSequenceList() = 0;
    virtual void ArrangeControls(bool Resize) = 0;
    virtual void UpdateToolBarSize() = 0;

protected:
    ~IToolBarCompactSite() = default;
};
