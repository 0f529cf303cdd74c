// The pager's part in its form's window handling: the form's events it hooks (the wheel switching
// pages, presses, moves and sizes ending key-tip mode, the children's notices, the caption
// buttons' glyphs after a window-state change), the edges it leaves to the form's frame, and the
// double click on the caption band.
#include "ui/ribbon/pager/PagerFormSide.h"

#include "ui/ribbon/drawing/RibbonText.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/pager/TabGroups.h"
#include "ui/ribbon/unit/RibbonUnit.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/forms/KeyWatch.h"

#include <cmath>

namespace {

bool PointIn(const plat::TRect& R, int X, int Y)
{
    return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}

} // namespace

int TZuzAdirAdoPager::HitTest(int X, int Y) const
{
    const int inherited = plat::TCustomControl::HitTest(X, Y);
    if (ComponentState().csDesigning)
        return inherited;
    if (Y < 3 || X < 3 || X > Width() - 6)
        return plat::HTTRANSPARENT;
    return inherited;
}

void TZuzAdirAdoPager::Resize()
{
    plat::TCustomControl::Resize();
    // A hidden pager hears of SetBounds' sizes here too: SetBounds lays those out itself. A shown
    // one is sized by the align engine as well, and heard of here only.
    if (Showing() && FPropertiesLoaded && !Loading() && !FFormSide->LaidOutAt(Width(), Height()))
        UpdateLayout();
}

void TPagerFormSide::ShowingChanged()
{
    if (P.Showing() && P.FPropertiesLoaded && !P.Loading() && !LaidOutAt(P.Width(), P.Height()))
        P.UpdateLayout();
}

void TZuzAdirAdoPager::DblClick()
{
    const plat::TAliveToken alive = AliveToken();
    FCaptionState.FMovePressXY = { -1, -1 }; // a double click moves nothing
    plat::TCustomControl::DblClick();
    if (!alive)
        return;
    const plat::TPoint p = CursorInPager ? CursorInPager() : ScreenToClient(plat::GetCursorPos());
    FFormSide->CaptionDoubleClick(p.X, p.Y);
}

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
            P.UpdateCaptionButtons(true);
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

void TPagerFormSide::NotifyPagerInput()
{
    const plat::TAliveToken alive = P.AliveToken();
    // A child may free itself or the pager when told: each is looked up again.
    for (int i = 0; alive && i < P.ControlCount(); ++i)
        if (auto* child = dynamic_cast<IRibbonChildNotify*>(P.Controls(i)))
            child->PagerInput();
}

void TPagerFormSide::CaptionDoubleClick(int X, int Y)
{
    const plat::TAliveToken alive = P.AliveToken();
    if (PointIn(P.GetTabsArea(), X, Y)) {
        const int tab = P.TabAtPos(X, Y);
        if (tab >= 0 && P.OnTabDblClick) {
            P.OnTabDblClick(&P, tab);
            if (!alive)
                return;
        }
    }
    plat::TForm* form = ParentForm();
    if (!form || !HasCaptionButton(P.CaptionButtons(), TCaptionButton::cbMaximize)
        || !PointIn(P.GetCaptionRect(), X, Y))
        return;
    form->SetWindowState(form->WindowState() == plat::TWindowState::wsNormal ? plat::TWindowState::wsMaximized
                                                                             : plat::TWindowState::wsNormal);
    if (alive)
        P.UpdateCaptionButtons(true);
}

int TPagerFormSide::TabCaptionWidth(int Index, int& Pad) const
{
    TZuzAdirAdoPager& p = P;
    TDizPage* page = p.FDizPages->GetItemsEx(Index);
    const TCustomTabAppearance* appearance = nullptr;
    if (p.TabAppearance() && p.ColorTonesMode() && p.FCurrentToolBarStyler
        && p.FCurrentToolBarStyler->TabAppearance().SystemFont())
        appearance = p.TabAppearance();
    else if (p.FCurrentToolBarStyler)
        appearance = &p.FCurrentToolBarStyler->TabAppearance();
    const int group = p.TabGroupOfTab(Index);
    if (group >= 0) {
        TTabGroupItem* item = p.FTabGroups->Items(group);
        if (!item->DefaultAppearance())
            appearance = &item->GroupAppearance().TabAppearance();
        else if (p.FCurrentToolBarStyler)
            appearance = &p.FCurrentToolBarStyler->GroupAppearance().TabAppearance();
    }
    plat::TFont font;
    if (appearance)
        font.Assign(appearance->Font());
    // The font's pixels per inch are fixed at 96, so both of the measure's cases scale alike.
    font.SetSize(static_cast<int>(std::lround(font.Size() * static_cast<double>(RibbonDPIScale()))));
    const std::string& text = page->Caption().empty() ? page->WideCaption() : page->Caption();
    int width = 0;
    if (!text.empty()) {
        if (p.TabTextWidth)
            width = p.TabTextWidth(text, font);
        else if (p.Canvas())
            width = ribbon::MeasureTextWidth(
                *p.Canvas(), page->Caption(), page->WideCaption(), font, p.FAntiAlias);
    }
    Pad = font.Size() < 7 ? 2 : font.Size() - 5;
    return width;
}

void TPagerFormSide::TabHint(plat::THintInfo& Info)
{
    if (!P.ShowTabHint()) {
        Info.HintStr.clear();
        return;
    }
    const int index = P.FTabs.FHintPageIndex;
    if (index < 0 || index >= P.DizPageCount())
        return;
    TDizPage* page = P.GetDizPages(index);
    if (!page->TabHint().empty()) {
        Info.HintStr = page->TabHint();
        return;
    }
    const plat::TRect t = P.GetTabRect(index);
    int pad = 0;
    const int text = TabCaptionWidth(index, pad);
    const bool cut = t.Width() - P.CurrentTabLeftMargin() - P.CurrentTabRightMargin() < text;
    Info.HintStr = cut ? page->Caption() : std::string();
}
