#pragma once
// The toolbar's layout switches as they stand, read and written without a setter's side effects: a
// part that resizes the toolbar's buttons holds its layout still, the compact mode lends the
// group's switches to its clone.

struct TToolBarLayoutFlags {
    bool AutoPositionControls = false;
    bool AutoSize = false;
    // The toolbar is placing its controls: their moves reorder nothing.
    bool InternalPositioning = false;
    // Its controls' size changes re-lay nothing.
    bool InternalUpdation = false;
};
