#pragma once
// What the size steps need of their toolbar beyond the public API: its layout held still while a
// step resizes buttons, the visible controls in their order, and the arrangement after a step.

#include "ui/ribbon/toolbar/ToolBarLayoutFlags.h"

class IToolBarSizeStepsSite {
public:
    virtual TToolBarLayoutFlags LayoutFlags() const = 0;
    virtual void SetLayoutFlags(const TToolBarLayoutFlags& Flags) = 0;
    // The visible controls in their order by Left, then Top (SequenceList).
    virtual void RefillSequenceList() = 0;
    virtual void ArrangeControls(bool Resize) = 0;

protected:
    ~IToolBarSizeStepsSite() = default;
};
