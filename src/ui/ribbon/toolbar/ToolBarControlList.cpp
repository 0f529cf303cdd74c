// The toolbar's control list: a control parented to the toolbar joins it at its start position,
// one that leaves is dropped, and toolbar controls carry the link back to the toolbar.
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarSizeSteps.h"

#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/ribbon/toolbar/GlowMenuButton.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"
#include "ui/ribbon/unit/RibbonUnit.h"

#include "ui/controls/DBDizGlowButton.h"

void TDizCustomToolBar::WndProc(plat::TMessage& Message)
{
    if (Message.Msg == RibbonMessages().TBCompactWinHide && Message.Msg != 0) {
        FCompactMode->CompactWinHide();
        return;
    }
    // The menu bar goes first: its MDI buttons take their presses before a drag could start.
    if (FMenuBar && FMenuBar->BeforeMessage(Message))
        return;
    if (FDocking->DockingMessage(Message, true))
        return;
    plat::TAliveGuard alive(this);
    if (Message.Msg == plat::WM_KEYDOWN && Host().Policy().SteersKeyTips) {
        FKeyTips->KeyDown(static_cast<unsigned short>(Message.WParam));
        if (!alive.Alive())
            return;
    }
    plat::TCustomControl::WndProc(Message);
    if (!alive.Alive())
        return;
    if (Message.Msg == plat::CM_FOCUSCHANGED && Host().Policy().SteersKeyTips)
        FKeyTips->FocusChanged(reinterpret_cast<const plat::TControl*>(Message.LParam));
    if (FMenuBar)
        FMenuBar->AfterMessage(Message);
    FDocking->DockingMessage(Message, false);
    if (Message.Msg == plat::CM_CONTROLCHANGE)
        ControlChange(reinterpret_cast<plat::TControl*>(Message.WParam), Message.LParam != 0);
    else if (Message.Msg == plat::CM_HINTSHOW && Message.WParam == 0 && Message.LParam)
        HintShow(*reinterpret_cast<plat::THintInfo*>(Message.LParam));
    else if (Message.Msg == plat::CM_SHOWINGCHANGED)
        ShowingChanged();
    else if (Message.Msg == plat::CM_MOUSEENTER)
        FHoverGlow.MouseEnter();
    else if (Message.Msg == plat::CM_MOUSELEAVE) {
        FPainting.MouseLeave();
        FHoverGlow.MouseLeave();
    } else if (Message.Msg == plat::CM_VISIBLECHANGED && FToolBarState != TToolBarState::tsFloating)
        Host().ToolBarShownOrHidden(*this);
}

void TDizCustomToolBar::ControlChange(plat::TControl* Control, bool Inserting)
{
    if (!Control || IsToolBarDropDownForm(Control) || FInternalControlUpdation)
        return;
    if (Inserting) {
        InsertControlInList(Control);
        // A glow button joining a group on a ribbon page at run time takes the large height.
        auto* glow = dynamic_cast<TDizCustomGlowButton*>(Control);
        if (glow && Host().Policy().HooksRibbonButtons && !ComponentState().csLoading
            && !ComponentState().csDesigning) {
            FSizeSteps.HookLargeButtonHeight(*glow);
            FKeyTips->HookButton(*glow);
        }
    } else {
        FMenuBar->ControlGone(Control);
        RemoveControlFromList(Control);
    }
}

plat::TControl* TDizCustomToolBar::GetToolBarControls(int Index) const
{
    return FZADControls && Index >= 0 && Index < FZADControls->Count() ? (*FZADControls)[Index] : nullptr;
}

int TDizCustomToolBar::IndexOfToolBarControl(const plat::TControl* Control) const
{
    return FZADControls ? FZADControls->IndexOf(Control) : -1;
}

int TDizCustomToolBar::GetInsertIndex(int Current, int ALeft, int ATop) const
{
    const int count = FZADControls->Count();
    if (Current >= 0 && count <= 1)
        return Current;
    if (ALeft == 0 || ATop == 0)
        return count;
    for (int i = 0; i < count; ++i) {
        if (i == Current)
            continue;
        const plat::TControl* c = (*FZADControls)[i];
        if (Horizontal() ? c->Left() >= ALeft : c->Top() >= ATop)
            return i;
    }
    return count;
}

int TDizCustomToolBar::UpdateControlIndex(int Index, int ALeft, int ATop)
{
    int target = GetInsertIndex(Index, ALeft, ATop);
    if (target != Index) {
        if (target > Index)
            --target;
        plat::TControl* c = (*FZADControls)[Index];
        FZADControls->Delete(Index);
        FZADControls->Insert(target, c);
    }
    return target;
}

void TDizCustomToolBar::InsertControlInList(plat::TControl* Control)
{
    if (!Control || !FZADControls)
        return;
    if (auto* t = dynamic_cast<TDizCustomToolBarControl*>(Control)) {
        t->LinkZuzAdirAdo(this, FPosition);
        if (!ComponentState().csLoading && !ComponentState().csDesigning)
            t->AdjustSize();
    }
    auto* glow = dynamic_cast<TDizCustomGlowButton*>(Control);
    const bool styledGlow = dynamic_cast<TDizGlowButton*>(Control) || dynamic_cast<TDBDizGlowButton*>(Control)
        || dynamic_cast<TDizGlowMenuButton*>(Control);
    // On a page of a pager in colour-tones mode the unit's tones take the appearance's place.
    if (styledGlow && FCurrentToolBarStyler) {
        if (UsesColorTones() && !IsColorTonesCleared(MetroTones()))
            glow->SetColorTones(MetroTones());
        else
            glow->Appearance().Assign(&FCurrentToolBarStyler->GlowButtonAppearance());
    }
    // On a dock panel a glow button's click closes the option drop-down.
    if (glow && !ComponentState().csDesigning && Host().Policy().ClickClosesOptionDropDown)
        glow->OnInternalClick = [this, alive = AliveToken()](plat::TObject*) {
            if (alive)
                HideOptionWindow();
        };
    const int index = FZADControls->IndexOf(Control);
    if (index < 0)
        FZADControls->Insert(GetInsertIndex(-1, Control->Left(), Control->Top()), Control);
    else
        UpdateControlIndex(index, Control->Left(), Control->Top());
    if (FAutoRUL && FRUControls->IndexOf(Control) < 0)
        FRUControls->Add(Control);
    ArrangeControls(true);
}

void TDizCustomToolBar::RemoveControlFromList(plat::TControl* Control)
{
    // The sequence list is refilled only when the ribbon asks; it must not keep a control that left.
    if (FSeqControlList)
        FSeqControlList->Remove(Control);
    // A hot button that leaves (or is freed) is no longer the toolbar's hot button.
    FMenuBar->HotButtonGone(Control);
    if (!FZADControls || FZADControls->IndexOf(Control) < 0)
        return;
    // Every toolbar control, not only buttons, forgets the toolbar: a separator moved elsewhere
    // would otherwise size itself from a toolbar it left.
    if (auto* t = dynamic_cast<TDizCustomToolBarControl*>(Control); t && t->ZuzAdirAdo() == this)
        t->LinkZuzAdirAdo(nullptr);
    FZADControls->Remove(Control);
    if (FAutoRUL) {
        FRUControls->Remove(Control);
        FLUHidedControls->Remove(Control);
    }
    ArrangeControls(true);
}

void TDizCustomToolBar::MoveToolBarControl(int FromIndex, int ToIndex)
{
    const int count = GetToolBarControlCount();
    if (FromIndex < 0 || FromIndex >= count || ToIndex < 0 || ToIndex >= count || FromIndex == ToIndex)
        return;
    plat::TControl* c = (*FZADControls)[FromIndex];
    FRUControls->Remove(c);
    FLUHidedControls->Remove(c);
    FZADControls->Move(FromIndex, ToIndex);
    ArrangeControls(true);
    UpdateOverflow();
}

void TDizCustomToolBar::ForEachToolBarControl(const std::function<void(TDizCustomToolBarControl&)>& Action)
{
    for (int i = 0; i < GetToolBarControlCount(); ++i)
        if (auto* t = dynamic_cast<TDizCustomToolBarControl*>((*FZADControls)[i]))
            Action(*t);
}

void TDizCustomToolBar::AdjustButtonSizes(bool MenuButtonsOnly)
{
    ForEachToolBarControl([MenuButtonsOnly](TDizCustomToolBarControl& c) {
        if (MenuButtonsOnly ? dynamic_cast<TZuzAdirAdoMenuButton*>(&c) != nullptr
                            : dynamic_cast<TDizCustomToolBarButton*>(&c) != nullptr)
            c.AdjustSize();
    });
}
