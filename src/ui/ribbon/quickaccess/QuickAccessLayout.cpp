// The quick access toolbar's geometry: margins and rectangles per look, its size from the pager's
// rectangle for it, the placing of its controls and the overflow of the tail into the hidden
// list and the overflow window.
#include "ui/ribbon/dropdown/ControlSelectorPanel.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/quickaccess/QuickAccessToolBar.h"
#include "ui/ribbon/quickaccess/VistaButton.h"

#include "ui/foundation/GPColor.h"
#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/classes/ScopedRestore.h"
#include "platform/forms/Monitors.h"

#include <algorithm>
#include <cmath>

using namespace plat;

namespace {

// Moves only what changes: every move asks the toolbar to align again, which places once more.
void Place(TControl* C, int X, int Y, int W, int H)
{
    if (C->Left() != X || C->Top() != Y || C->Width() != W || C->Height() != H)
        C->SetBounds(X, Y, W, H);
}

} // namespace

bool TDizCustomQuickAccessToolBar::IsOffice2013Look() const
{
    // The look needs a pager as parent, with its color tones mode on, as well as one of the two
    // group styles. A toolbar without a parent answers false, so the geometry below works before
    // it is placed.
    TZuzAdirAdoPager* pager = Pager();
    return pager && pager->ColorTonesMode()
        && (pager->GroupStyle() == TGroupStyle::gsOffice2013
            || pager->GroupStyle() == TGroupStyle::gsOffice2016);
}

bool TDizCustomQuickAccessToolBar::FlatLook() const
{
    // This is the wider of the two tests: the scenic flag alone is enough here, while GlassTabLook
    // wants the glass tabs flag as well. Office 2013 and 2016 count for both.
    return GetScenicRibbonFlag() || IsOffice2013Look();
}

bool TDizCustomQuickAccessToolBar::GlassTabLook() const
{
    return (GetGlassTabsFlag() && GetScenicRibbonFlag()) || IsOffice2013Look();
}

TRect TDizCustomQuickAccessToolBar::GetInnerRect() const
{
    TRect r = ClientRect();
    if (FFullSize)
        return r;
    // The flat look reaches one pixel past the client area on the left and right. The capsule look
    // instead keeps the overflow button's width and a gap free at its right end.
    if (FlatLook()) {
        r.Top += 1;
        r.Right += 1;
        r.Left -= 1;
    } else {
        r.Right -= FButtonWidth + FButtonGap;
        r.Top += 3;
    }
    return r;
}

int TDizCustomQuickAccessToolBar::GetLeftMargin() const
{
    if (FFullSize)
        return 4;
    // In the capsule look the margin grows with the height, to keep the first control clear of the
    // curve at the left end. A height of 22 gives 13.
    return GlassTabLook() ? 11 : Height() / 2 + 2;
}

int TDizCustomQuickAccessToolBar::GetRightMargin() const
{
    if (FFullSize)
        return 4;
    return GlassTabLook() ? 5 : 12;
}

TRect TDizCustomQuickAccessToolBar::GetControlsRect() const
{
    // The left edge is replaced by the margin, while the right margin is taken off the inner
    // rectangle's edge. In the capsule look a client height of 22 gives top 3 and bottom 21, so 18
    // pixels for the controls.
    TRect r = GetInnerRect();
    r.Left = GetLeftMargin();
    r.Right -= GetRightMargin();
    r.Bottom -= 1;
    return r;
}

TRect TDizCustomQuickAccessToolBar::GetOverflowButtonRect() const
{
    return { Width() - FButtonWidth, 1, Width(), Height() };
}

int TDizCustomQuickAccessToolBar::GetFullWidth() const
{
    // The wanted width covers the hidden controls too, so it is the width at which nothing would
    // overflow. The first loop skips controls on the hidden list because a parked one is still a
    // child and would count twice. With 23 and 23 shown and 40 hidden, the sum is 86 before
    // margins and button.
    int w = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        const TControl* c = Controls(i);
        // FLeavingCtrl is still among the children while its removal is being announced, and must
        // no longer take up room.
        if ((c->Visible() || Designing()) && !IsSpecialControl(c) && FHiddenCtrlList.IndexOf(c) < 0
            && c != FLeavingCtrl)
            w += c->Width();
    }
    for (int i = 0; i < FHiddenCtrlList.Count(); ++i)
        if (!IsSpecialControl(FHiddenCtrlList[i]))
            w += FHiddenCtrlList[i]->Width();
    // The room ArrangeControls leaves for the application button counts too: without it the bar
    // would always be that much too narrow for its last control, which would overflow and come
    // back on every pass.
    return w + FirstControlX() + GetRightMargin() + FButtonWidth + FButtonGap;
}

int TDizCustomQuickAccessToolBar::FirstControlX() const
{
    int x = GetControlsRect().Left;
    // The flat look keeps 16 scaled pixels free for the application button. With a left margin of
    // 11 and a scale of 1.5, the first control starts at 11 + 24 = 35. At full size that button
    // sits on the pager, so no room is kept.
    if (FlatLook() && !FFullSize)
        x += static_cast<int>(std::nearbyint(16 * static_cast<double>(RibbonDPIScale())));
    return x;
}

void TDizCustomQuickAccessToolBar::PlaceSelf(int ALeft, int ATop, int AWidth, int AHeight)
{
    // The base class is called directly, since this class's own SetBounds would start UpdateSize
    // and UpdateOverflow again.
    if (Left() != ALeft || Top() != ATop || Width() != AWidth || Height() != AHeight)
        TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TDizCustomQuickAccessToolBar::UpdateSize()
{
    TZuzAdirAdoPager* pager = Pager();
    if (!pager || FInternalUpdatingSize)
        return;
    // The pager's rectangle sets the place and the most room on offer. The flag set below keeps
    // UpdateSize and UpdateOverflow from running again while the new bounds take effect.
    const TRect q = pager->GetQuickAccessToolBarRect();
    const TScopedRestore<bool> sizing(FInternalUpdatingSize, true);
    if (FFullSize) {
        PlaceSelf(q.Left, q.Top, std::max(q.Right - q.Left, GetMinWidth()), q.Bottom - q.Top);
        return;
    }
    if (!pager->Caption().Visible())
        return;
    // The toolbar takes what it needs up to what the pager offers, but not less than its minimum
    // width. With 300 offered and 180 needed it becomes 180 wide; with 100 offered it gets 100,
    // provided the minimum allows it, and UpdateOverflow then hides the tail.
    const int w = std::max(std::min(q.Right - q.Left, GetFullWidth()), GetMinWidth());
    PlaceSelf(q.Left, q.Top, w, q.Bottom - q.Top);
}

void TDizCustomQuickAccessToolBar::ArrangeControls(bool UpdateSizeAfter)
{
    // Placing a child asks for another alignment, which would lead back here, so a pass already
    // under way turns this one away. An open update puts the work off until EndUpdate.
    if (FInternalUpdatingControlPos || Loading() || FUpdateCount > 0)
        return;
    const TRect cr = GetControlsRect();
    int x = FirstControlX();
    {
        const TScopedRestore<bool> placing(FInternalUpdatingControlPos, true);
        for (int i = 0; i < FCtrlList.Count(); ++i) {
            TControl* c = FCtrlList[i];
            const bool hidden = !c->Visible();
            // An invisible control, which enters the list at design time, is parked above the top
            // edge (a height of 20 gives -22) but keeps its slot in the row. A visible one is
            // centered: 16 high between 3 and 21 gives 4.
            const int top = hidden ? -c->Height() - 2 : cr.Top + (cr.Bottom - cr.Top - c->Height()) / 2;
            Place(c, x, top, c->Width(), c->Height());
            x += c->Width();
        }
        for (int i = 0; i < FHiddenCtrlList.Count(); ++i) {
            TControl* c = FHiddenCtrlList[i];
            // Overflowed controls that are still children are parked above the visible area. Those
            // in the overflow panel are left alone, because their coordinates belong to the panel.
            if (c->Parent() == this)
                Place(c, c->Left(), -c->Height() - 2, c->Width(), c->Height());
        }
        const int h = cr.Bottom - cr.Top;
        // The customize button and the overflow button stand in for each other: the first is
        // placed while nothing is hidden, the second as soon as something is. At full size either
        // one follows the last control directly.
        if (FCustomizeButton && FCustomizeButton->Visible() && FHiddenCtrlList.Count() == 0) {
            int left = Width() - FCustomizeButton->Width();
            if (FFullSize)
                left = x;
            else if (FlatLook())
                left = GetOverflowButtonRect().Left;
            Place(FCustomizeButton, left, cr.Top, FCustomizeButton->Width(), h);
        }
        if (FScrollButton && FScrollButton->Visible() && FHiddenCtrlList.Count() > 0)
            Place(FScrollButton, FFullSize ? x : GetOverflowButtonRect().Left, cr.Top, FScrollButton->Width(),
                h);
    }
    // The placing flag is down again here, so an alignment set off by the new size is not ignored.
    if (UpdateSizeAfter)
        UpdateSize();
}

void TDizCustomQuickAccessToolBar::UpdateOverflow()
{
    TZuzAdirAdoPager* pager = Pager();
    // The positions read below must be settled, so the check waits until no sizing, placing,
    // update or loading is under way.
    if (!pager || FUpdateCount > 0 || FInternalUpdatingSize || FInternalUpdatingControlPos || Loading())
        return;
    if (FlatLook() && FApp && FApp->Visible() != pager->Caption().Visible()) {
        const TScopedRestore<bool> placing(FInternalUpdatingControlPos, true);
        FApp->SetVisible(pager->Caption().Visible());
    }
    int limit = GetControlsRect().Right;
    // In this look the inner rectangle does not leave out the button's width, so it comes off
    // here.
    if (GlassTabLook())
        limit -= FButtonWidth;
    int first = -1;
    // The first control that crosses the limit takes all those after it along, which keeps the
    // display order. With a limit of 100 and right edges at 40, 90, 130 and 150, the last two go;
    // an edge at exactly 100 still fits.
    for (int i = 0; i < FCtrlList.Count(); ++i)
        if (FCtrlList[i]->Left() + FCtrlList[i]->Width() > limit) {
            first = i;
            break;
        }
    if (first >= 0) {
        const TScopedRestore<bool> placing(FInternalUpdatingControlPos, true);
        SetOverflowButtonVisible(true);
        // Going backwards and inserting at the front keeps the controls in order, ahead of those
        // hidden earlier. They remain children, parked out of sight with their Left unchanged,
        // until the overflow window is prepared.
        for (int i = FCtrlList.Count() - 1; i >= first; --i) {
            TControl* c = FCtrlList[i];
            Place(c, c->Left(), -c->Height() - 2, c->Width(), c->Height());
            FHiddenCtrlList.Insert(0, c);
        }
        if (FCustomizeButton && FCustomizeButton->Visible() && FCustomizeButton->Parent() == this)
            FCustomizeButton->Hide();
        // The moved controls are still on the shown list at this point; the rebuild skips what is
        // on the hidden list and so drops them.
        BuildControlList();
        return;
    }
    if (FHiddenCtrlList.Count() == 0)
        return;
    const int count = FCtrlList.Count();
    int x = count > 0 ? FCtrlList[count - 1]->Left() + FCtrlList[count - 1]->Width() : FirstControlX();
    int room = limit - x;
    {
        const TScopedRestore<bool> placing(FInternalUpdatingControlPos, true);
        int left = FHiddenCtrlList.Count();
        // Controls come back from the front until one does not fit. With 50 free and widths 20, 25
        // and 30, the first two return and leave 5. A narrower control behind the third must wait,
        // or the order would change.
        while (left-- > 0 && FHiddenCtrlList.Count() > 0 && room > 0 && room >= FHiddenCtrlList[0]->Width()) {
            TControl* c = FHiddenCtrlList[0];
            if (c->Parent() != this) {
                c->SetParent(this);
                // FillControlList sorts by Left, so a control returning from the panel needs a
                // position past the shown ones. A parked control still has its old one.
                c->SetLeft(x);
                x += c->Width();
            }
            room -= c->Width();
            FHiddenCtrlList.Delete(0);
            FCtrlList.Add(c);
        }
        if (FHiddenCtrlList.Count() == 0) {
            if (IsOverflowButtonVisible())
                SetOverflowButtonVisible(false);
            if (FShowCustomizeOption
                && (!FCustomizeButton || FCustomizeButton->Parent() != this
                    || !FCustomizeButton->Visible())) {
                // The setter returns at once when the value is unchanged, so the flag is cleared
                // first. The call then brings the customize button back from the panel and shows
                // it.
                FShowCustomizeOption = false;
                SetShowCustomizeOption(true);
            }
        }
    }
    BuildControlList();
    ArrangeControls(false);
}

bool TDizCustomQuickAccessToolBar::IsOverflowButtonVisible() const
{
    return FScrollButton && FScrollButton->Visible();
}

void TDizCustomQuickAccessToolBar::SetOverflowButtonVisible(bool Value)
{
    if (IsOverflowButtonVisible() == Value)
        return;
    // A visible button is known to exist here, so it can be hidden without a null test.
    if (!Value) {
        FScrollButton->Hide();
        return;
    }
    if (!FScrollButton) {
        FScrollButton = new TDizVistaButton(this);
        FScrollButton->SetParent(this);
        FScrollButton->SetArrowStyle(TArrowStyle::asDouble);
        FScrollButton->SetScrollArrow(TScrollArrow::saRight);
        FScrollButton->SetBounds(0, 0, FButtonWidth, Height());
        FScrollButton->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
            FScrollButton->SetDown(true);
            ShowOverflowWindow(0, 0, false);
        };
    }
    const TRect r = GetOverflowButtonRect();
    Place(FScrollButton, r.Left, r.Top, FScrollButton->Width(), FScrollButton->Height());
    AssignButtonAppearance(FScrollButton);
    FScrollButton->Show();
}

void TDizCustomQuickAccessToolBar::PrepareOverflowWindow()
{
    if (Designing())
        return;
    if (!FOverflowWindow) {
        FOverflowWindow = new TOptionSelectorWindow(this);
        FOverflowWindow->SetParent(this);
        FOverflowWindow->SetBounds(0, 0, 10, 10);
        // The window may report its hiding after the toolbar is gone, so the handler tests the
        // token before it touches the toolbar.
        FOverflowWindow->OnHide = [this, alive = AliveToken()](TObject*) {
            if (alive)
                OverflowWindowHidden();
        };
        FOverflowWindowPanel = new TControlSelectorPanel(FOverflowWindow);
        FOverflowWindowPanel->SetParent(FOverflowWindow);
    }
    TControlSelectorPanel& panel = *FOverflowWindowPanel;
    panel.SetShowAddAndRemoveBtn(false);
    panel.SetOptionsMenu(nullptr);
    panel.SetTextAutoOptionMenu("");
    panel.SetTextOptionMenu("");
    panel.SetCustomizer(nullptr);
    panel.SetZuzAdirAdo(nullptr);
    // These casts are valid only when the object really is a TDizQuickAccessToolBar.
    panel.SetDizQuickAccessToolBar(static_cast<TDizQuickAccessToolBar*>(this));
    panel.SetQuickAccess(static_cast<TDizQuickAccessToolBar*>(this));
    if (TCustomZuzAdirAdoStyler* styler = GetToolBarStyler()) {
        const TButtonAppearance& b = styler->ButtonAppearance();
        panel.ItemColorHot = b.ColorHot();
        panel.ItemColorHotTo = b.ColorHotTo();
        panel.ItemColorDown = b.ColorDown();
        panel.ItemColorDownTo = b.ColorDownTo();
        panel.ItemTextColor = b.CaptionTextColor();
        panel.ItemTextColorHot = b.CaptionTextColorHot();
        panel.ItemTextColorDown = b.CaptionTextColorDown();
        panel.SetWindowBorderColor(styler->QATAppearance().FullSizeBorderColor());
        panel.SetColor(styler->TabAppearance().BackGround().Color());
        panel.SetColorTo(styler->TabAppearance().BackGround().Color());
    }
    FOverflowWindow->SetOptionsPanel(&panel);
    // The panel is emptied and filled from the hidden list on each call, as the list may have
    // changed since the last opening.
    panel.ClearControls();
    {
        // Without the flag, a control leaving for the panel would reach ControlChange as removed
        // and be struck off the very list being walked.
        const TScopedRestore<bool> placing(FInternalUpdatingControlPos, true);
        for (int i = 0; i < FHiddenCtrlList.Count(); ++i)
            panel.AddControl(FHiddenCtrlList[i]);
        if (FShowCustomizeOption && FCustomizeButton) {
            panel.AddControl(FCustomizeButton);
            FCustomizeButton->Show();
        }
    }
    panel.ArrangeControls();
    FOverflowWindow->SetWindowSize();
}

void TDizCustomQuickAccessToolBar::ShowOverflowWindow(int X, int Y, bool AtPoint)
{
    PrepareOverflowWindow();
    if (!FOverflowWindow)
        return;
    if (!AtPoint) {
        TPoint p { Left() + Width() - 12, Top() + Height() + 1 };
        if (Parent())
            p = TPopupForm::ScreenPoint(Parent(), p);
        const TRect work = MonitorFromPoint(p).WorkareaRect;
        // The window is pushed up and left to stay within the monitor's work area. With a bottom
        // at 1040, a height of 60 and Y at 1000, 1062 is too far down, so Y becomes 1040 - 60 - 2
        // = 978.
        if (p.Y + FOverflowWindow->Height() + 2 > work.Bottom)
            p.Y = work.Bottom - FOverflowWindow->Height() - 2;
        if (p.X + FOverflowWindow->Width() > work.Right)
            p.X = work.Right - FOverflowWindow->Width();
        X = p.X;
        Y = p.Y;
    }
    if (FOverflowWindowPanel->IsEmpty())
        return;
    // A press on the overflow button closes it again.
    FOverflowWindow->SetOpener(FScrollButton);
    FOverflowWindow->ShowPopup(X, Y);
}

void TDizCustomQuickAccessToolBar::HideOverflowWindow()
{
    if (FOverflowWindow && FOverflowWindow->Visible())
        FOverflowWindow->Hide();
}

void TDizCustomQuickAccessToolBar::OverflowWindowHidden()
{
    // The button was set down by the press that opened the window, and comes up here however the
    // window was closed.
    if (FScrollButton)
        FScrollButton->SetDown(false);
}
