// The pager's part in its form's window handling: the form's events it hooks (the wheel switching
// pages, presses, moves and sizes ending key-tip mode, the children's notices, the caption
// buttons' glyphs after a window-state change) and the double click on the caption band.
#include "ui/ribbon/form/PagerFormSide.h"

#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/unit/RibbonUnit.h"

#include "platform/forms/KeyWatch.h"

void TPagerFormSide::HookFormWindowProc()
{
    plat::TForm* form = ParentForm();
    if (!form || (FFormHook && FFormHook->Form() == form))
        return;
    // Each pager holds its own hook, and only it removes it.
    FFormHook = std::make_unique<plat::TFormHook>(form);
    FFormHook->BeforeMouseWheel
        = [this](plat::TObject*, plat::TShiftState, int Delta, plat::TPoint At, bool& Handled) {
              if (!Handled && TakeWheel(Delta, At))
                  Handled = true;
          };
    FFormHook->AfterMouseDown
        = [this](plat::TObject*, plat::TMouseButton, plat::TShiftState, int, int) { AfterFormEvent(true); };
    FFormHook->AfterBoundsChange = [this](plat::TObject*) { AfterFormEvent(true); };
    FFormHook->AfterWindowStateChange = [this](plat::TObject*) {
        const plat::TAliveToken alive = P.AliveToken();
        AfterFormEvent(true);
        if (alive)
            FCaptionButtons.Update(true);
    };
}

bool TPagerFormSide::TakeWheel(int WheelDelta, plat::TPoint MousePos)
{
    if (!FEnableWheel || !P.Expanded())
        return false;
    const plat::TPoint p = P.ScreenToClient(MousePos);
    if (p.X < 0 || p.Y < 0 || p.X >= P.Width() || p.Y >= P.Height())
        return false;
    if (NonActiveMouseWheelOnFocus && plat::FocusedControl() == &P)
        return false;
    if (IsFocusInsidePager(&P))
        return false;
    if (WheelDelta > 0)
        P.PrevActivePage();
    else
        P.NextActivePage();
    return true;
}

void TPagerFormSide::AfterFormEvent(bool EndsKeyTips)
{
    const plat::TAliveToken alive = P.AliveToken();
    // Only a shown key-tip mode ends: the application button hears nothing otherwise.
    if (EndsKeyTips && P.TabShortCutHintShowing())
        P.InternalHideShortCutHint(true);
    if (!alive)
        return;
    for (int i = 0; i < P.ControlCount(); ++i)
        if (auto* child = dynamic_cast<IRibbonChildNotify*>(P.Controls(i)))
            child->FormResized();
}

void TPagerFormSide::CaptionDoubleClick(int X, int Y)
{
    const plat::TAliveToken alive = P.AliveToken();
    if (P.GetTabsArea().Contains(X, Y)) {
        const int tab = P.TabAtPos(X, Y);
        if (tab >= 0 && P.OnTabDblClick) {
            P.OnTabDblClick(&P, tab);
            if (!alive)
                return;
        }
    }
    plat::TForm* form = ParentForm();
    if (!form || !HasCaptionButton(P.CaptionButtons(), TCaptionButton::cbMaximize)
        || !P.GetCaptionRect().Contains(X, Y))
        return;
    form->SetWindowState(form->WindowState() == plat::TWindowState::wsNormal ? plat::TWindowState::wsMaximized
                                                                             : plat::TWindowState::wsNormal);
    if (alive)
        FCaptionButtons.Update(true);
}
