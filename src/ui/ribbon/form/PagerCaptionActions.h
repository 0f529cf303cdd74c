#pragma once
// The caption band's form actions: the form's window menu at a right press on the band, the
// form's move once a press on the band is dragged, and the drag out of a maximized form that
// restores it under the pointer. Part of the pager's form side (form/PagerFormSide.h).
//
// Sources: PagerCaptionActions.cpp.

#include "ui/ribbon/pager/PagerFormSidePart.h"

class TZuzAdirAdoPager;

// Where the last press on the caption band was, -1 for none.
struct TPagerCaptionPress {
    // A maximized form that did not move waits for a drag out of it from here.
    plat::TPoint FCaptionClickXY { -1, -1 };
    // A press on the band that moves the form once the pointer is dragged from it.
    plat::TPoint FMovePressXY { -1, -1 };
};

class TPagerCaptionActions : public IPagerCaptionActions {
public:
    explicit TPagerCaptionActions(TZuzAdirAdoPager& Pager);

    bool SystemMenu(int X, int Y, int Group, plat::TRect Caption) override;
    bool CaptionDrag(plat::TShiftState Shift, int X, int Y, int Group, const plat::TRect& Caption) override;
    bool MoveOnceDragged(plat::TShiftState Shift, int X, int Y) override;
    void DragOut(plat::TShiftState Shift, int X, int Y) override;
    void ForgetMovePress() override { FPress.FMovePressXY = { -1, -1 }; }
    void ForgetPress() override { FPress = {}; }
    // The maximize button was clicked: no drag out of the form is pending.
    void ForgetDragOut() { FPress.FCaptionClickXY = { -1, -1 }; }

private:
    void StartMove();

    TZuzAdirAdoPager& P;
    TPagerCaptionPress FPress;
};
