// What a short docked toolbar does with controls that do not fit: the least recently used go to
// the hidden list (their group's separator with the last of them) and come back, last hidden
// first, as room returns. Also the public list operations and the update batching.
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/unit/ToolBarCalls.h"

#include "ui/menus_styles/CustomizeOption.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"
#include "ui/ribbon/toolbar/ToolBarSeparator.h"

#include "platform/classes/ScopedRestore.h"

#include <algorithm>

namespace {

bool IsSeparator(const plat::TControl* C)
{
    return dynamic_cast<const TZuzAdirAdoSeparator*>(C) != nullptr;
}

} // namespace

int TDizCustomToolBar::ControlStart(const plat::TControl* Control) const
{
    return Horizontal() ? Control->Left() : Control->Top();
}

int TDizCustomToolBar::ControlLength(const plat::TControl* Control) const
{
    return Horizontal() ? Control->Width() : Control->Height();
}

// The popup indicator's width is taken off whether or not the indicator shows: a 300 wide toolbar
// with a 12 wide indicator offers 288.
int TDizCustomToolBar::AvailableLength() const
{
    return (Horizontal() ? Width() : Height()) - FPopupIndicatorWidth;
}

plat::TControl* TDizCustomToolBar::LastShown(bool SkipSeparators) const
{
    for (int i = FZADControls->Count() - 1; i >= 0; --i) {
        plat::TControl* c = (*FZADControls)[i];
        if (c->Visible() && !Hidden(c) && !(SkipSeparators && IsSeparator(c)))
            return c;
    }
    return nullptr;
}

// Only the parent changes here; taking the control off the hidden list is left to the caller.
void TDizCustomToolBar::GiveBack(plat::TControl* Control)
{
    if (ComponentState().csDesigning || ComponentState().csLoading || Control->Parent() == this)
        return;
    plat::TScopedRestore<bool> updation(FInternalControlUpdation, true);
    // UpdateOverflow returns at once while this flag is up, so a parent change that leads back to
    // it cannot alter the lists in the middle of a walk.
    plat::TScopedRestore<bool> updating(FUpdatingControls, true);
    Control->SetParent(this);
}

plat::TControl* TDizCustomToolBar::GroupSeparator(int Index, bool ForShowing) const
{
    // Hiding answers the group's nearest shown separator, before the control or else after it.
    // Showing looks at the nearest separators of either kind and answers the hidden one that
    // must come back with the control. Neither when the group still shows a member.
    plat::TControl* ends[2] = { nullptr, nullptr };
    // The control at Index is never looked at itself. Take A | B C | D with C already hidden:
    // hiding B meets the first separator on the left, passes C on the right and meets the second,
    // and the first is answered. Were C still shown, the answer would be null and both separators
    // would stay.
    for (int side = 0; side < 2; ++side) {
        const int step = side == 0 ? -1 : 1;
        for (int i = Index + step; i >= 0 && i < FZADControls->Count(); i += step) {
            plat::TControl* c = (*FZADControls)[i];
            if (IsSeparator(c)) {
                // A separator already hidden does not end the group when hiding: the walk goes on
                // into the neighbouring group, and a control shown there makes the answer null.
                if (!ForShowing && Hidden(c))
                    continue;
                ends[side] = c;
                break;
            }
            if (!Hidden(c) && c->Visible())
                return nullptr;
        }
    }
    if (!ForShowing)
        return ends[0] ? ends[0] : ends[1];
    for (plat::TControl* c : ends)
        if (c && Hidden(c))
            return c;
    return nullptr;
}

// Compares the end of the last shown control with the available length, then either hides or gives
// back, never both in one call. It does nothing inside an update batch, during loading, unless
// docked, or while controls are being reparented.
void TDizCustomToolBar::UpdateOverflow()
{
    // While loading the controls still stand where they were read, not where they will be: the
    // end of loading decides (Loaded).
    if (FUpdateCount > 0 || ComponentState().csLoading)
        return;
    NoteToolBarCall(this, TToolBarCall::UpdateOverflow);
    if (FToolBarState != TToolBarState::tsDocked || !FZADControls || !FRUControls || !FLUHidedControls
        || FUpdatingControls)
        return;
    if (FFullSize) {
        ShowAllHiddenControls();
        return;
    }
    // A control left after its group's separator went hides with it.
    if (plat::TControl* stray = LastShown(true)) {
        for (int i = FZADControls->IndexOf(stray) - 1; i >= 0; --i)
            if (plat::TControl* c = (*FZADControls)[i]; IsSeparator(c)) {
                if (Hidden(c))
                    FLUHidedControls->Add(stray);
                break;
            }
    }
    // Asked again because the stray may just have joined the hidden list, which makes another
    // control the last one.
    plat::TControl* last = LastShown(false);
    if (!last) {
        if (FLUHidedControls->Count() == 0)
            return;
        // With nothing shown there is no end to measure from, so the room is the whole available
        // length less the grip.
        ShowLastHidden(AvailableLength() - (HasGrip() ? ToolBarDragGripWidth : 0));
    } else if (const int end = ControlStart(last) + ControlLength(last); end >= AvailableLength()) {
        HideOverflowing(end - AvailableLength());
    } else if (FLUHidedControls->Count() > 0) {
        ShowHidden(AvailableLength() - end);
    }
    ArrangeControls(false);
}

// Walks the hidden list strictly backwards, separators included, and stops at the first control
// that does not fit. With room 100 and hidden lengths 80, 30, 40, the 40 and the 30 come back, and
// the 80 stays because only 30 is left.
void TDizCustomToolBar::ShowLastHidden(int Room)
{
    while (Room > 0 && FLUHidedControls->Count() > 0) {
        plat::TControl* c = (*FLUHidedControls)[FLUHidedControls->Count() - 1];
        if (ControlLength(c) > Room)
            break;
        GiveBack(c);
        Room -= ControlLength(c);
        FLUHidedControls->Remove(c);
    }
}

// Candidates come from the back of FRUControls, the least recently used end, wherever they stand
// on the toolbar. With an excess of 30, a control of 22 and its separator of 6 leave 2, so one
// more control goes.
void TDizCustomToolBar::HideOverflowing(int Excess)
{
    while (Excess > 0) {
        plat::TControl* candidate = nullptr;
        for (int i = FRUControls->Count() - 1; i >= 0 && !candidate; --i)
            if (plat::TControl* c = (*FRUControls)[i]; !Hidden(c) && !IsSeparator(c) && c->Visible())
                candidate = c;
        // Nothing left to hide: the loop ends although some excess remains.
        if (!candidate)
            return;
        FLUHidedControls->Add(candidate);
        Excess -= ControlLength(candidate);
        // A separator goes only with the last shown member of its group, and its length counts
        // towards the excess as well.
        if (plat::TControl* s = GroupSeparator(FZADControls->IndexOf(candidate), false)) {
            FLUHidedControls->Add(s);
            Excess -= ControlLength(s);
        }
    }
}

// Unlike ShowLastHidden, this picks controls by skipping separators and brings a separator back
// only together with a control that needs it. A candidate that does not fit ends the work; shorter
// ones hidden earlier are not tried, which keeps the order of return.
void TDizCustomToolBar::ShowHidden(int Room)
{
    // Each control given back spends its length: what is left is the room for the next one.
    const auto lastHiddenControl = [this]() -> plat::TControl* {
        for (int i = FLUHidedControls->Count() - 1; i >= 0; --i)
            if (plat::TControl* c = (*FLUHidedControls)[i]; !IsSeparator(c))
                return c;
        return nullptr;
    };
    do {
        plat::TControl* candidate = lastHiddenControl();
        if (!candidate || ControlLength(candidate) > Room)
            return;
        plat::TControl* s = GroupSeparator(FZADControls->IndexOf(candidate), true);
        // Both must fit or neither returns: with room 40, a control of 24 and a separator of 6
        // need 30 and leave 10 for the next round.
        const int needed = ControlLength(candidate) + (s ? ControlLength(s) : 0);
        if (needed > Room)
            return;
        for (plat::TControl* c : { candidate, s })
            if (c) {
                GiveBack(c);
                FLUHidedControls->Remove(c);
            }
        Room -= needed;
    } while (Room > 0 && lastHiddenControl());
}

void TDizCustomToolBar::CheckRoomForHidden()
{
    // Measured along the toolbar: Height on a vertical one.
    const plat::TControl* last = LastShown(false);
    if (!last)
        return;
    const int room = AvailableLength() - (ControlStart(last) + ControlLength(last));
    if (room <= 0)
        return;
    for (;;) {
        const plat::TControl* next = nullptr;
        for (int i = FLUHidedControls->Count() - 1; i >= 0 && !next; --i)
            if (!IsSeparator((*FLUHidedControls)[i]))
                next = (*FLUHidedControls)[i];
        if (!next || ControlLength(next) > room)
            return;
        const int count = FLUHidedControls->Count();
        UpdateOverflow();
        // An unchanged count means UpdateOverflow gave nothing back, as inside an update batch,
        // where it returns at once. Without this test the loop would never end.
        if (FLUHidedControls->Count() == count)
            return;
    }
}

void TDizCustomToolBar::ShowAllHiddenControls()
{
    {
        plat::TScopedRestore<bool> updation(FInternalControlUpdation, true);
        plat::TScopedRestore<bool> updating(FUpdatingControls, true);
        // At design time and while loading the parents stay as they are, yet the list is still
        // emptied below.
        const bool keep = ComponentState().csDesigning || ComponentState().csLoading;
        for (int i = 0; i < FLUHidedControls->Count(); ++i)
            if (plat::TControl* c = (*FLUHidedControls)[i]; !keep && c->Parent() != this)
                c->SetParent(this);
    }
    // Emptied after the walk rather than item by item, so the indexes above stay valid.
    FLUHidedControls->Clear();
}

// The length that would show everything: controls in the hidden list count too, as only Visible is
// asked. A floating toolbar is measured by widths whatever its orientation. A grip start of 10,
// two controls of 24 and an indicator of 12 make 70, raised to FMinLength if that is larger.
int TDizCustomToolBar::GetRequiredLength() const
{
    const bool horizontal = Horizontal() || FToolBarState == TToolBarState::tsFloating;
    int length = GripStart();
    for (int i = 0; i < GetToolBarControlCount(); ++i)
        if (const plat::TControl* c = (*FZADControls)[i]; c->Visible())
            length += horizontal ? c->Width() : c->Height();
    if (FShowPopupIndicator)
        length += FPopupIndicatorWidth;
    return std::max(length, FMinLength);
}

void TDizCustomToolBar::PromoteControl(plat::TControl* Control)
{
    if (!FZADControls || ComponentState().csDestroying || FZADControls->IndexOf(Control) < 0)
        return;
    if (FAutoArrangeButtons) {
        if (FRUControls->IndexOf(Control) >= 0) {
            FRUControls->Remove(Control);
            // The front is the most recently used place, the last one HideOverflowing reaches.
            FRUControls->Insert(0, Control);
        }
        if (Hidden(Control)) {
            // The group's separator returns with the control; a promoted separator needs no other.
            if (plat::TControl* s
                = IsSeparator(Control) ? nullptr : GroupSeparator(FZADControls->IndexOf(Control), true)) {
                GiveBack(s);
                FLUHidedControls->Remove(s);
            }
            FLUHidedControls->Remove(Control);
        }
        if (Control->Parent() != this) {
            plat::TScopedRestore<bool> updation(FInternalControlUpdation, true);
            plat::TScopedRestore<bool> updating(FUpdatingControls, true);
            Control->SetParent(this);
        }
    }
    HideOptionWindow(); // only a visible option window hides.
    // The control came back without a check for room; this call hides less recently used ones if
    // the toolbar is now too long.
    UpdateOverflow();
}

void TDizCustomToolBar::MoveUpInRUList(plat::TControl* Control)
{
    PromoteControl(Control);
    // Runs even where PromoteControl returned early, as for a control not on the toolbar.
    UpdateOverflow();
}

// Answers the control's final index, or -1 for null, for a control already listed and for one
// already parented here.
int TDizCustomToolBar::AddToolBarControl(plat::TControl* Control)
{
    if (!Control || IndexOfToolBarControl(Control) >= 0 || Control->Parent() == this)
        return -1;
    Control->SetParent(this);
    // The parent change is what should enter the control in the list, so its index is looked up
    // only afterwards.
    const int index = IndexOfToolBarControl(Control);
    if (index < 0)
        return -1;
    MoveToolBarControl(index, GetToolBarControlCount() - 1);
    return GetToolBarControlCount() - 1;
}

void TDizCustomToolBar::InsertToolBarControl(int Index, plat::TControl* Control)
{
    const int added = AddToolBarControl(Control);
    // A refused control is not moved: one already on the toolbar keeps its place.
    if (added >= 0)
        MoveToolBarControl(added, Index);
}

void TDizCustomToolBar::EnableAllControls(bool Value)
{
    if (ComponentState().csDesigning)
        return;
    for (int i = 0; i < GetToolBarControlCount(); ++i)
        if (plat::TControl* c = (*FZADControls)[i]; c->Visible() && !IsSeparator(c))
            c->SetEnabled(Value);
}

void TDizCustomToolBar::UpdateImagesShade()
{
    if (FImages)
        ForEachToolBarControl([](TDizCustomToolBarControl& c) { c.AdjustSize(); });
}

void TDizCustomToolBar::BeginUpdate()
{
    if (Visible())
        ++FUpdateCount;
}

void TDizCustomToolBar::EndUpdate()
{
    if (!Visible() || FUpdateCount <= 0)
        return;
    // Batches nest: only the outermost end goes on. The count is zero by then, so Invalidate and
    // UpdateOverflow pass their own tests.
    if (--FUpdateCount > 0)
        return;
    Invalidate();
    ArrangeControls(true);
    UpdateOverflow();
}

void TDizCustomToolBar::Update()
{
    if (!ComponentState().csDesigning && FToolBarState == TToolBarState::tsDocked && DizDockPanel()) {
        // The dock rows are refreshed before the overflow is measured, so it works with the bounds
        // they leave.
        FDocking->DockHost().RefreshToolBarRows();
        UpdateOverflow();
    }
    ArrangeControls(true);
}

void TDizCustomToolBar::Invalidate()
{
    // Repaints asked for inside a batch are dropped; EndUpdate makes one for them all.
    if (FUpdateCount == 0)
        plat::TCustomControl::Invalidate();
}

void TDizCustomToolBar::ControlBoundsChanged(plat::TControl* Control)
{
    const int index = IndexOfToolBarControl(Control);
    if (index < 0)
        return;
    const bool designTime = ComponentState().csDesigning || ComponentState().csLoading;
    // At design time and while loading, the control's new position decides its index in the list.
    if (designTime)
        UpdateControlIndex(index, Control->Left(), Control->Top());
    const bool docked = !designTime && FToolBarState == TToolBarState::tsDocked && DizDockPanel();
    {
        // Raised for a docked toolbar, otherwise left at its current value, and put back before
        // the dock row is arranged.
        plat::TScopedRestore<bool> check(FDoCheckBoundChange, docked || FDoCheckBoundChange);
        ArrangeControls(true);
        UpdateOverflow();
    }
    if (docked)
        FDocking->DockHost().ArrangeRowOf(*this);
    // An open option window is rebuilt last, after the overflow has settled which controls are
    // hidden.
    if (!designTime && FAutoOptionMenu && FDropDown->OptionWindowVisible())
        FDropDown->BuildOptionWindow();
}
