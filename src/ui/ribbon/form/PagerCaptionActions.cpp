// The caption band stands for the form's own caption: a right click opens the form's window menu,
// a press dragged past the platform's drag distance moves the form (so that a click or a double
// click moves nothing), and a drag out of a maximized form restores it under the pointer.
#include "ui/ribbon/form/PagerCaptionActions.h"

#include "ui/foundation/GPColor.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/unit/RibbonUnit.h"

#include "platform/forms/Capture.h"
#include "platform/forms/ControlMessages.h"
#include "platform/forms/Monitors.h"
#include "platform/forms/SystemMenu.h"
#include "platform/forms/WindowResize.h"

#include <cstdlib>

namespace {

plat::TForm* ParentFormOf(plat::TControl* Control)
{
    return Control->Parent() ? dynamic_cast<plat::TForm*>(plat::GetParentForm(Control)) : nullptr;
}

// SC_MOVE with the caption's hit-test code in its low bits: the move the mouse drives.
constexpr plat::WPARAM kMoveByMouse = 0xF011;

} // namespace

TPagerCaptionActions::TPagerCaptionActions(TZuzAdirAdoPager& Pager)
    : P(Pager)
{
}

bool TPagerCaptionActions::SystemMenu(int X, int Y, int Group, plat::TRect C)
{
    if (GetScenicRibbonFlag()) {
        // The scenic band's tabs and group headers keep their own clicks.
        C.Bottom += P.TabSettings().Height();
        if (Group >= 0 || P.TabAtPos(X, Y) >= 0)
            return false;
    }
    if (!C.Contains(X, Y))
        return false;
    plat::TForm* form = ParentFormOf(&P);
    if (!form)
        return true;
    const plat::TAliveToken alive = P.AliveToken();
    const plat::TAliveToken formAlive = form->AliveToken();
    const plat::TPoint at = P.ClientToScreen({ X, Y });
    // The menu runs its own loop: anything, the form included, may be gone when it returns.
    const plat::WPARAM command = plat::TrackSystemMenu(form, at.X, at.Y);
    if (command != 0 && alive && formAlive)
        form->Perform(plat::WM_SYSCOMMAND, command, 0);
    return true;
}

// A window manager that moved the window at the press would keep the pointer, and the second
// press of a double click would never arrive: the move waits for a drag.
bool TPagerCaptionActions::CaptionDrag(plat::TShiftState Shift, int X, int Y, int Group, const plat::TRect& C)
{
    plat::TForm* form = ParentFormOf(&P);
    if (!P.Caption().Visible() || !C.Contains(X, Y) || !P.CanMove() || Group >= 0 || !form)
        return false;
    const plat::TRect work = plat::MonitorFromPoint(P.ClientToScreen({ X, Y })).WorkareaRect;
    const bool maximized = form->WindowState() == plat::TWindowState::wsMaximized;
    // The second press of a double click moves nothing.
    if ((!maximized || form->Width() < work.Width() - 10) && !(Shift & plat::ssDouble))
        FPress.FMovePressXY = { X, Y };
    // A maximized form that does not move waits for a drag out of it (MouseMove).
    if (maximized && (P.Office2013() || !ToolBarUnit().AeroFramesAllowed))
        FPress.FCaptionClickXY = { X, Y };
    return true;
}

void TPagerCaptionActions::StartMove()
{
    FPress.FMovePressXY = { -1, -1 };
    if (plat::TForm* form = ParentFormOf(&P)) {
        plat::ReleaseCapture();
        form->Perform(plat::WM_SYSCOMMAND, kMoveByMouse, 0);
    }
}

bool TPagerCaptionActions::MoveOnceDragged(plat::TShiftState Shift, int X, int Y)
{
    const plat::TPoint from = FPress.FMovePressXY;
    if (from.X == -1)
        return false;
    if (!(Shift & plat::ssLeft)) {
        FPress.FMovePressXY = { -1, -1 }; // the release went elsewhere
        return false;
    }
    const int distance = plat::DragDistance();
    if (std::abs(X - from.X) <= distance && std::abs(Y - from.Y) <= distance)
        return false;
    StartMove();
    return true;
}

void TPagerCaptionActions::DragOut(plat::TShiftState Shift, int X, int Y)
{
    const plat::TPoint from = FPress.FCaptionClickXY;
    if (!(Shift & plat::ssLeft) || from.X == -1 || (std::abs(X - from.X) <= 2 && std::abs(Y - from.Y) <= 2))
        return;
    plat::TForm* form = ParentFormOf(&P);
    if (!form || form->WindowState() != plat::TWindowState::wsMaximized)
        return;
    const plat::TPoint at = P.ClientToScreen({ X, Y });
    const plat::TAliveToken alive = P.AliveToken();
    form->SetWindowState(plat::TWindowState::wsNormal);
    if (!alive || (P.GroupStyle() == TGroupStyle::gsClassic && ToolBarUnit().AeroFramesAllowed))
        return;
    // The pointer ends 10 pixels below the form's top, half-way across the band, and the
    // form moves on with it: the pointer was dragged already.
    form->SetTop(at.Y - 10);
    form->SetLeft(at.X - P.Width() / 2);
    FPress.FCaptionClickXY = { -1, -1 };
    if (P.CanMove())
        StartMove();
}
