// The toolbar's geometry: where its controls go for each host and orientation, how long and thick
// the toolbar is, its caption band and caption buttons, and which of its elements a point hits.
// Nothing here paints; a control that must not show is moved past the toolbar's far edge and keeps
// its Visible setting.
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/unit/ToolBarCalls.h"

#include "ui/foundation/GPColor.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"
#include "ui/ribbon/toolbar/ToolBarSeparator.h"

#include "platform/classes/ScopedRestore.h"

#include <algorithm>

namespace {

bool IsSeparator(const plat::TControl* C)
{
    return dynamic_cast<const TZuzAdirAdoSeparator*>(C) != nullptr;
}

bool IsSmallGlowButton(const plat::TControl* C)
{
    const auto* glow = dynamic_cast<const TDizCustomGlowButton*>(C);
    return glow && glow->ButtonSizeState() != TButtonSizeState::bsLarge;
}

// Children placed by the toolbar ask their parent to align them again; the toolbar places them
// itself, so the requests wait for one pass at the end.
class TAlignBatch {
public:
    explicit TAlignBatch(plat::TControl& Control)
        : FControl(Control)
    {
        FControl.DisableAlign();
    }
    ~TAlignBatch() { FControl.EnableAlign(); }
    // A copy would call EnableAlign a second time for a single DisableAlign.
    TAlignBatch(const TAlignBatch&) = delete;
    TAlignBatch& operator=(const TAlignBatch&) = delete;

private:
    plat::TControl& FControl;
};

void PlaceAt(plat::TControl* C, int X, int Y)
{
    // A control already in its place gets no SetBounds, so arranging an unchanged toolbar again
    // moves nothing.
    if (C->Left() != X || C->Top() != Y)
        C->SetBounds(X, Y, C->Width(), C->Height());
}

} // namespace

bool TDizCustomToolBar::HasGrip() const
{
    return Host().Policy().ShowsGrip && DragGripStyle() != TDragGripStyle::dsNone;
}

int TDizCustomToolBar::GripStart() const
{
    // The condition covers both tests, as || binds tighter than ?:. Without a grip, or floating,
    // controls start at 2; otherwise they start 2 pixels after the grip.
    return !HasGrip() || FToolBarState == TToolBarState::tsFloating ? 2 : ToolBarDragGripWidth + 2;
}

int TDizCustomToolBar::CaptionOffset() const
{
    if (FToolBarState == TToolBarState::tsFloating)
        return FCaptionHeight + 2;
    // A docked or fixed toolbar with an 18 pixel caption at the top starts its controls at 20;
    // with the caption elsewhere or not shown they start at 2.
    return 2 + (FShowCaption && FCaptionPosition == TCaptionPosition::cpTop ? FCaptionHeight : 0);
}

void TDizCustomToolBar::HideControl(plat::TControl* Control)
{
    // The control moves across the toolbar's direction and keeps its coordinate along it, because
    // BuildControlList sorts by that coordinate and would otherwise lose the control's place in
    // the order.
    if (Horizontal() || FToolBarState == TToolBarState::tsFloating)
        PlaceAt(Control, Control->Left(), Height() + 2);
    else
        PlaceAt(Control, Width() + 2, Control->Top());
}

void TDizCustomToolBar::ArrangeControls(bool Resize)
{
    // Without a control list there is nothing to place: BuildControlList makes it on its first
    // run. A raised FUpdateCount drops the request rather than storing it, so whoever raised it
    // has to arrange again afterwards.
    if (ComponentState().csLoading || FUpdateCount > 0 || !FZADControls)
        return;
    if (!FAutoPositionControls && FToolBarState == TToolBarState::tsFixed
        && !Host().Policy().KeepsToolBarsArranged)
        return;
    NoteToolBarCall(this, TToolBarCall::ArrangeControls);
    if (Resize)
        NoteToolBarCall(this, TToolBarCall::ArrangeResizing);
    TAlignBatch batch(*this);
    // AlignControls tests this flag before it calls ControlBoundsChanged, so moves made by the
    // layout are not taken for moves from outside.
    plat::TScopedRestore<bool> positioning(FInternalControlPositioning, true);
    if (FToolBarState == TToolBarState::tsFloating && Horizontal()) {
        // Several rows are measured first, one row is measured from where its controls went.
        const bool rows = FloatingState().FFloatingRows > 1;
        // Rows wrap at the current width, so the width must be set before the controls are placed.
        // A single row never wraps, and FitFloating reads its length from the placed controls, so
        // there the size comes last.
        if (Resize && rows)
            UpdateToolBarSize();
        ArrangeFloating();
        if (Resize && !rows)
            UpdateToolBarSize();
        return;
    }
    const TToolBarHostPolicy& policy = Host().Policy();
    if (policy.ArrangesMultiRow && !FAutoSize && FAutoPositionMultiRow)
        ArrangeMultiRow();
    else if (Horizontal() && policy.LaysOutInColumns)
        ArrangeColumns();
    else
        ArrangeInLine();
    // The fitting methods read Left, Top and the sizes of the controls just placed, so this must
    // follow the arranging.
    if (Resize)
        UpdateToolBarSize();
}

void TDizCustomToolBar::ArrangeMultiRow()
{
    int x = 2;
    int y = 0;
    int tallerEdge = 2;
    std::vector<const plat::TControl*> placed;
    for (int i = 0; i < FZADControls->Count(); ++i) {
        plat::TControl* c = (*FZADControls)[i];
        if (!c->Visible()) {
            HideControl(c);
            continue;
        }
        // A control that does not fit drops by its own height and goes right of the last placed
        // control that is taller than it, or back to 2. At width 100, with a 40 by 60 button at 2
        // and a 30 by 20 one at 42, the next 30 by 20 control finds 26 pixels free and goes to x
        // 42, y 20, beside the tall button.
        if (c->Width() > Width() - x - 2) {
            tallerEdge = 2;
            for (const plat::TControl* p : placed)
                if (p->Height() > c->Height())
                    tallerEdge = p->Left() + p->Width();
            x = tallerEdge;
            y += c->Height();
        }
        PlaceAt(c, x, y);
        x += c->Width();
        placed.push_back(c);
    }
}

void TDizCustomToolBar::ArrangeFloating()
{
    const bool rows = FloatingState().FFloatingRows > 1;
    int x = 2;
    int y = FCaptionHeight + 2;
    for (int i = 0; i < FZADControls->Count(); ++i) {
        plat::TControl* c = (*FZADControls)[i];
        if (!c->Visible()) {
            HideControl(c);
            continue;
        }
        // Rows are FSizeAtDock apart whatever the heights of their controls. At width 100,
        // controls 40 wide go to 2 and 42; the third finds 16 pixels free and starts the next row
        // at 2.
        if (rows && c->Width() > Width() - x - 2) {
            x = 2;
            y += FSizeAtDock;
        }
        PlaceAt(c, x, y);
        x += c->Width();
    }
}

void TDizCustomToolBar::ArrangeColumns()
{
    const bool designing = ComponentState().csDesigning;
    // x is the first free position right of everything placed; cx, cy and cw are the left edge,
    // next top and width so far of the open column, and n is the number of the button it takes
    // next.
    int x = GripStart();
    const int y0 = CaptionOffset();
    int cx = x;
    int cy = y0;
    int cw = 0;
    int n = 1;
    // Closes the open column: the next small button starts a new one at x, at the top.
    const auto restart = [&] {
        n = 1;
        cy = y0;
        cx = x;
        cw = 0;
    };
    for (int i = 0; i < FZADControls->Count(); ++i) {
        plat::TControl* c = (*FZADControls)[i];
        if (!c->Visible() && !designing) {
            HideControl(c);
            continue;
        }
        auto* glow = dynamic_cast<TDizCustomGlowButton*>(c);
        // A control that is no glow button takes a column of its own, even if the column before it
        // holds fewer than three buttons. A large glow button does the same below.
        if (!glow) {
            PlaceAt(c, x, y0);
            x += c->Width();
            restart();
            continue;
        }
        glow->SetIsOnRibbon(true);
        if (glow->ButtonSizeState() == TButtonSizeState::bsLarge) {
            PlaceAt(c, x, y0);
            x += c->Width();
            restart();
            continue;
        }
        PlaceAt(c, cx, cy);
        // x grows only by what a button adds to the column's width. Small buttons 30, 50 and 40
        // wide from x 2 all stand at 2, while x goes to 32, then 52, and stays; the third closes
        // the column and the next begins at 52.
        if (c->Width() > cw) {
            x += c->Width() - cw;
            cw = c->Width();
        }
        if (++n > 3)
            restart();
        else
            cy += c->Height();
    }
}

void TDizCustomToolBar::ArrangeInLine()
{
    const bool designing = ComponentState().csDesigning;
    const bool floating = FToolBarState == TToolBarState::tsFloating;
    const bool horizontal = Horizontal();
    // ArrangeControls sends a horizontal floating toolbar to ArrangeFloating, so a floating one
    // here is vertical and its controls run down from below the caption.
    int along = floating ? FCaptionHeight + 2 : GripStart();
    int across = horizontal ? CaptionOffset() : 2;
    // On a vertical toolbar a cpTop caption is a band along the left edge, as GetCaptionRect
    // places it, so the controls move right by its thickness.
    if (!horizontal && !floating && FShowCaption && FCaptionPosition == TCaptionPosition::cpTop)
        across += FCaptionHeight;
    for (int i = 0; i < FZADControls->Count(); ++i) {
        plat::TControl* c = (*FZADControls)[i];
        if ((c->Visible() || designing) && !Hidden(c)) {
            PlaceAt(c, horizontal ? along : across, horizontal ? across : along);
            along += horizontal ? c->Width() : c->Height();
        } else if (Hidden(c) ? c->Parent() == this : !designing) {
            HideControl(c);
        }
    }
}

void TDizCustomToolBar::UpdateToolBarSize()
{
    // A docked toolbar the user closed keeps its size for when it is shown again (and measured
    // again): measured now it would come out 0 long, and be saved so.
    if (FToolBarState == TToolBarState::tsDocked && !Visible() && !ComponentState().csDesigning)
        return;
    // Floating is tested first, as it has its own sizing in both orientations. A full-size
    // vertical toolbar that does not float is not fitted at all, so its length, thickness and
    // FMaxLength stay.
    if (FToolBarState == TToolBarState::tsFloating)
        FitFloating();
    else if (Horizontal())
        FitHorizontal();
    else if (!FFullSize)
        FitVertical();
}

void TDizCustomToolBar::FitFloating()
{
    // Limits left from FitHorizontal or FitVertical would clip the floating size set below.
    SetConstraints(0, 0, 0, 0);
    if (FloatingState().FFloatingRows > 1) {
        int thickness = 0, length = 0;
        FDocking->CalcFloatingSize(thickness, length);
        SetBounds(Left(), Top(), length, thickness);
        return;
    }
    int right = 0;
    // The last visible control in the list decides, which works because ArrangeFloating has just
    // placed the single row in list order; the 2 is the margin after it.
    for (int i = 0; i < FZADControls->Count(); ++i)
        if (const plat::TControl* c = (*FZADControls)[i]; c->Visible())
            right = c->Left() + c->Width() + 2;
    SetBounds(Left(), Top(), std::max(FMinLength, right), FSizeAtDock + FCaptionHeight);
}

int TDizCustomToolBar::TrailingColumnEdge(int MinL) const
{
    // The last column of small buttons decides; the first other control ends the scan.
    int edge = 0;
    int smalls = 0;
    for (int i = FZADControls->Count() - 1; i >= 0; --i) {
        const plat::TControl* c = (*FZADControls)[i];
        if (!c->Visible())
            continue;
        // The widest button of the last column may be any of its three, so the largest right edge
        // counts, not the last one. Buttons 30, 50 and 40 wide at left 2 give 52. A
        // TZuzAdirAdoButton adds its edge without ending the scan, and with nothing visible MinL
        // comes back.
        edge = std::max(edge, c->Left() + c->Width());
        if (IsSmallGlowButton(c)) {
            if (++smalls == 3)
                break;
        } else if (!dynamic_cast<const TZuzAdirAdoButton*>(c)) {
            break;
        }
    }
    return edge == 0 ? MinL : edge;
}

void TDizCustomToolBar::FitHorizontal()
{
    const bool designing = ComponentState().csDesigning;
    const TToolBarHostPolicy& policy = Host().Policy();
    const int count = FZADControls->Count();
    // minL is the length with the controls shown now, maxL the length with those the overflow hid
    // as well. With a start of 2, controls 20, 30 and 40 wide and a 12 pixel indicator, hiding the
    // third gives minL 64 and maxL 104.
    int minL = FMinLength;
    if (count > 0) {
        const plat::TControl* last = nullptr;
        for (int i = count - 1; i >= 0 && !last; --i)
            if (const plat::TControl* c = (*FZADControls)[i]; !Hidden(c) && (c->Visible() || designing))
                last = c;
        // With every control hidden or invisible, a stub of 15 pixels remains, plus the indicator
        // if it shows.
        if (!last)
            minL = 15;
        else if (policy.LaysOutInColumns)
            minL = TrailingColumnEdge(FMinLength);
        else
            minL = last->Left() + last->Width();
        if (FShowPopupIndicator)
            minL += FPopupIndicatorWidth;
    }
    int maxL = GripStart();
    int thickness = 26;
    bool anyVisible = false;
    if (Visible())
        for (int i = 0; i < count; ++i)
            if (const plat::TControl* c = (*FZADControls)[i]; c->Visible() || designing) {
                anyVisible = true;
                maxL += c->Width();
                // A separator adds to the length but not to the thickness; any other control needs
                // 4 pixels more than its height, and 26 is the least.
                if (!IsSeparator(c))
                    thickness = std::max(thickness, c->Height() + 4);
            }
    if (FShowPopupIndicator)
        maxL += FPopupIndicatorWidth;
    // In columns the summed widths would count stacked buttons as if side by side, so the edge of
    // the last column serves as both lengths.
    maxL = policy.LaysOutInColumns ? minL : std::max(maxL, minL);
    if (!Visible() || (policy.HidesEmptyToolBar && !designing && HideOnEmpty && !anyVisible))
        minL = maxL = 0;
    // Stored before the AutoSize test, so the full length is known even when the toolbar's own
    // size is left alone.
    FMaxLength = maxL;
    if (!FAutoSize)
        return;
    // The thickness is set further down, and limits from an earlier fit could hold it back.
    Constraints().SetMinHeight(0);
    Constraints().SetMaxHeight(0);
    // A full-size docked toolbar has the length its row pinned (a grip or look change must not
    // shrink it to its controls); only its thickness follows them.
    if (!FFullSize || FToolBarState != TToolBarState::tsDocked) {
        Constraints().SetMinWidth(std::min(FMinLength, minL));
        if (FDoCheckBoundChange && Constraints().MaxWidth() != FMaxLength && Width() > FMaxLength
            && Width() != minL)
            SetWidth(minL);
        // The new maximum must stand before the width grows to minL, since an older, smaller one
        // would cut the growth short.
        Constraints().SetMaxWidth(FMaxLength);
        if (Width() < minL) {
            SetWidth(minL);
        } else if (Width() > minL && Width() > FMaxLength) {
            // With FDoCheckBoundChange off, this shrink goes past the dock panel's constraints;
            // with it on, the panel still has its say.
            plat::TScopedRestore<bool> allow(FAllowBoundChange, !FDoCheckBoundChange);
            SetWidth(minL);
        }
    }
    if (FShowCaption)
        thickness += FCaptionHeight;
    // A compact window's clone is as thick as its group on the page.
    if (Host().Policy().HoldsGroupClone && FCompactMode->SelfClone() && !ComponentState().csDesigning)
        thickness = FCompactMode->SelfClone()->Height();
    if (Height() != thickness)
        SetHeight(thickness);
}

void TDizCustomToolBar::FitVertical()
{
    const int count = FZADControls->Count();
    int minL = FMinLength;
    if (count > 0) {
        const plat::TControl* last = nullptr;
        for (int i = count - 1; i >= 0 && !last; --i)
            if (const plat::TControl* c = (*FZADControls)[i]; !Hidden(c) && c->Visible())
                last = c;
        // As in FitHorizontal, the end of the last shown control gives the shortest length, here
        // measured downwards; the sum below also counts controls the overflow hid.
        minL = last ? last->Top() + last->Height() : 15;
        if (FShowPopupIndicator)
            minL += FPopupIndicatorWidth;
    }
    int maxL = GripStart();
    int thickness = 26;
    for (int i = 0; i < count; ++i)
        if (const plat::TControl* c = (*FZADControls)[i]; c->Visible()) {
            maxL += c->Height();
            if (!IsSeparator(c))
                thickness = std::max(thickness, c->Width() + 4);
        }
    if (FShowPopupIndicator)
        maxL += FPopupIndicatorWidth;
    FMaxLength = std::max(maxL, minL);
    if (!FAutoSize)
        return;
    Constraints().SetMinWidth(0);
    Constraints().SetMaxWidth(0);
    // The height limits are renewed before the height is corrected. A height between minL and
    // FMaxLength is kept, so a toolbar its user or row made longer is not pulled in.
    Constraints().SetMinHeight(std::min(FMinLength, minL));
    Constraints().SetMaxHeight(FMaxLength);
    if (Height() < minL || (Height() > minL && Height() > FMaxLength))
        SetHeight(minL);
    // The caption band stands beside the controls on a vertical toolbar, so it adds to the width.
    if (FShowCaption)
        thickness += FCaptionHeight;
    if (Width() != thickness)
        SetWidth(thickness);
}

namespace {

// Stable insertion: the control goes before the first entry that Before says must follow it.
template <class Less> void InsertSorted(TDbgList<plat::TControl>& List, plat::TControl* C, Less Before)
{
    int at = List.Count();
    // An entry that ties with the new control does not stop the search, so the new one goes after
    // it: with Left values 10 and 30 in the list, another 30 is inserted at index 2.
    for (int i = 0; i < List.Count(); ++i)
        if (Before(C, List[i])) {
            at = i;
            break;
        }
    List.Insert(at, C);
}

bool ByLeftThenTop(const plat::TControl* C, const plat::TControl* E)
{
    return E->Left() > C->Left() || (E->Left() == C->Left() && E->Top() > C->Top());
}

} // namespace

void TDizCustomToolBar::BuildControlList()
{
    NoteToolBarCall(this, TToolBarCall::BuildControlList);
    if (!FZADControls)
        FZADControls.reset(new TDbgList<plat::TControl>);
    FZADControls->Clear();
    // The order is read from where the children stand now, so moving a control and building the
    // list again changes its place in the toolbar.
    const bool leftThenTop = Host().Policy().ListsControlsLeftThenTop;
    const bool horizontal = Horizontal();
    for (int i = 0; i < ControlCount(); ++i) {
        plat::TControl* c = Controls(i);
        if (IsToolBarDropDownForm(c))
            continue;
        if (leftThenTop)
            InsertSorted(*FZADControls, c, ByLeftThenTop);
        else
            InsertSorted(*FZADControls, c, [horizontal](const plat::TControl* a, const plat::TControl* e) {
                return horizontal ? e->Left() > a->Left() : e->Top() > a->Top();
            });
    }
    // FRUControls starts again in the same order, and whatever order it had is lost.
    if (FAutoRUL)
        FRUControls->AssignList(*FZADControls);
}

void TDizCustomToolBar::FillSequenceList(TDbgList<plat::TControl>& List, bool OnlyVisible) const
{
    // Sorted by Left, then Top, whatever the orientation: a column of three small buttons keeps
    // its order from top to bottom.
    List.Clear();
    // The children are read afresh instead of from FZADControls, so this works before that list
    // exists and sees moves made since it was built.
    for (int i = 0; i < ControlCount(); ++i)
        if (plat::TControl* c = Controls(i); !OnlyVisible || c->Visible())
            InsertSorted(List, c, ByLeftThenTop);
}

plat::TRect TDizCustomToolBar::GetCaptionRect() const
{
    const plat::TRect client = ClientRect();
    // A floating toolbar has its caption at the top whatever FShowCaption and FCaptionPosition
    // say.
    if (FToolBarState == TToolBarState::tsFloating)
        return plat::Rect(client.Left, client.Top, client.Right, client.Top + FCaptionHeight);
    if (!FShowCaption)
        return {};
    const bool top = FCaptionPosition == TCaptionPosition::cpTop;
    if (Horizontal())
        return top ? plat::Rect(client.Left, client.Top, client.Right, client.Top + FCaptionHeight)
                   : plat::Rect(client.Left, client.Bottom - FCaptionHeight, client.Right, client.Bottom);
    // On a vertical toolbar the position turns with it: cpTop is the left edge, anything else the
    // right.
    return top ? plat::Rect(client.Left, client.Top, client.Left + FCaptionHeight, client.Bottom)
               : plat::Rect(client.Right - FCaptionHeight, client.Top, client.Right, client.Bottom);
}

plat::TRect TDizCustomToolBar::GetControlsAreaRect() const
{
    plat::TRect r = ClientRect();
    const plat::TRect caption = GetCaptionRect();
    const bool top = FCaptionPosition == TCaptionPosition::cpTop;
    // The caption rectangle is read only where a caption exists, so the empty one returned without
    // a caption never cuts the area. A client 80 high with an 18 pixel caption at the bottom
    // leaves 0 to 62.
    if (FToolBarState == TToolBarState::tsFloating || (FShowCaption && Horizontal() && top))
        r.Top = caption.Bottom;
    else if (FShowCaption && Horizontal())
        r.Bottom = caption.Top;
    else if (FShowCaption && top)
        r.Left = caption.Right;
    else if (FShowCaption)
        r.Right = caption.Left;
    return r;
}

plat::TRect TDizCustomToolBar::GetCloseButtonRect() const
{
    if (FToolBarState != TToolBarState::tsFloating || !FShowClose)
        return {};
    const plat::TRect c = GetCaptionRect();
    // In a caption 200 wide and 18 high the button runs from 181 to 199 across and from 1 to 17
    // down.
    return plat::Rect(c.Right - FCaptionHeight - 1, c.Top + 1, c.Right - 1, c.Bottom - 1);
}

plat::TRect TDizCustomToolBar::GetCustomizeButtonRect() const
{
    if (FToolBarState != TToolBarState::tsFloating || !FShowOptionIndicator)
        return {};
    if (!FShowClose) {
        const plat::TRect c = GetCaptionRect();
        return plat::Rect(c.Right - FCaptionHeight - 1, c.Top + 1, c.Right - 1, c.Bottom - 1);
    }
    const plat::TRect k = GetCloseButtonRect();
    // The button stands left of the close button with a gap of 2: beside a close button starting
    // at 181 and a caption height of 18 it runs from 161 to 179. Without a close button it takes
    // that button's place.
    return plat::Rect(k.Left - FCaptionHeight - 2, k.Top, k.Left - 2, k.Bottom);
}

plat::TRect TDizCustomToolBar::GetCaptionOptionIndicatorRect() const
{
    // The rectangle returned here has no area and lies outside the client, so no point of the
    // toolbar falls in it.
    if (!FShowOptionIndicator || FShowRightHandle || FToolBarState == TToolBarState::tsFloating
        || !FShowCaption || !Horizontal())
        return plat::Rect(-1, -1, -1, -1);
    const plat::TRect c = GetCaptionRect();
    // A caption 200 wide and 18 high gives an indicator from 183 to 199, or to 197 with the scenic
    // flag.
    const int right = c.Right - 1 - (GetScenicRibbonFlag() ? 2 : 0);
    return plat::Rect(c.Right - FCaptionHeight + 1, c.Top + 2, right, c.Bottom - 1);
}

bool TDizCustomToolBar::PtOnDragGrip(plat::TPoint P) const
{
    // The same two conditions make GripStart leave no room for a grip, so hits and layout agree.
    if (!HasGrip() || FToolBarState == TToolBarState::tsFloating)
        return false;
    const plat::TRect grip = Horizontal() ? plat::Rect(0, 0, ToolBarDragGripWidth, Height())
                                          : plat::Rect(0, 0, Width(), ToolBarDragGripWidth);
    return grip.Contains(P.X, P.Y);
}

bool TDizCustomToolBar::PtOnRightHandle(plat::TPoint P) const
{
    if (!FShowPopupIndicator || !FShowRightHandle)
        return false;
    // The handle is the strip at the far end for which FitHorizontal and FitVertical add
    // FPopupIndicatorWidth to the length.
    const plat::TRect handle = Horizontal()
        ? plat::Rect(Width() - FPopupIndicatorWidth, 0, Width(), Height())
        : plat::Rect(0, Height() - FPopupIndicatorWidth, Width(), Height());
    return handle.Contains(P.X, P.Y);
}

bool TDizCustomToolBar::PtOnFloatingCaption(plat::TPoint P) const
{
    if (FToolBarState != TToolBarState::tsFloating)
        return false;
    plat::TRect r = GetCaptionRect();
    // The option button is the leftmost when both buttons show, so it is tested first; the caption
    // then ends where the buttons begin.
    if (FShowOptionIndicator)
        r.Right = GetCustomizeButtonRect().Left;
    else if (FShowClose)
        r.Right = GetCloseButtonRect().Left;
    return r.Contains(P.X, P.Y);
}

bool TDizCustomToolBar::PtOnCloseButton(plat::TPoint P) const
{
    return FToolBarState == TToolBarState::tsFloating && GetCloseButtonRect().Contains(P.X, P.Y);
}

bool TDizCustomToolBar::PtOnCustomizeButton(plat::TPoint P) const
{
    return FToolBarState == TToolBarState::tsFloating && GetCustomizeButtonRect().Contains(P.X, P.Y);
}

TDizCustomToolBarButton* TDizCustomToolBar::ButtonAtPos(int X, int Y) const
{
    const bool docked = FToolBarState == TToolBarState::tsDocked;
    for (int i = 0; i < GetToolBarControlCount(); ++i) {
        auto* b = dynamic_cast<TDizCustomToolBarButton*>((*FZADControls)[i]);
        if (!b || !b->Visible() || !b->Enabled() || (docked && Hidden(b)))
            continue;
        // Both edges count as inside, so where two buttons touch, the earlier in the list answers:
        // with 20 pixel wide buttons at 2 and 22, X 22 finds the first.
        if (X >= b->Left() && X <= b->Left() + b->Width() && Y >= b->Top() && Y <= b->Top() + b->Height())
            return b;
    }
    return nullptr;
}

void TDizCustomToolBar::UpdateSeparatorsVisibility()
{
    if (!Horizontal() || FUpdateCount > 0)
        return;
    // A docked toolbar's separators are the overflow's business; its first state counts as docked
    // although no dock panel holds it yet.
    const bool docked = FToolBarState == TToolBarState::tsDocked;
    // Below a caption band at the top, like the controls, not inside it.
    const int separatorTop = CaptionOffset();
    int previous = 0;
    bool first = true;
    int shownSince = 0;
    for (int step = 0; step < ControlCount(); ++step) {
        // The next visible child along the toolbar; children closer than 2 pixels are passed.
        plat::TControl* next = nullptr;
        for (int i = 0; i < ControlCount(); ++i) {
            plat::TControl* c = Controls(i);
            // Each step takes the leftmost child at least 2 pixels right of the one before, so the
            // walk needs no sorted list and always moves on. The first step accepts any Left, a
            // negative one too.
            if (c->Visible() && !Hidden(c) && (first || c->Left() >= previous + 2)
                && (!next || c->Left() < next->Left()))
                next = c;
        }
        if (!next)
            break;
        first = false;
        previous = next->Left();
        if (!IsSeparator(next)) {
            ++shownSince;
            continue;
        }
        if (docked)
            continue;
        // A separator stays only if another control came since the separator before it. In the run
        // separator, button, separator, separator, the first and the last are hidden.
        if (shownSince > 0) {
            PlaceAt(next, next->Left(), separatorTop);
            next->SetVisible(true);
        } else {
            next->SetVisible(false);
        }
        shownSince = 0;
    }
}

void TDizCustomToolBar::SetPosition(TDockAlign Value)
{
    if (Value == FPosition)
        return;
    FPosition = Value;
    {
        // The controls still lie the old way round: nothing is arranged or hidden until they
        // are told the new position.
        plat::TScopedRestore<int> hold(FUpdateCount, FUpdateCount + 1);
        plat::TScopedRestore<bool> allow(FAllowBoundChange, true);
        const bool vertical = !Horizontal();
        // The limits of the old orientation have to go before the size is swapped, or they would
        // clip it. A toolbar 200 long and 26 thick becomes 26 wide and 200 high.
        if (vertical)
            SetConstraints(0, FMinLength, 0, FMaxLength);
        else
            SetConstraints(FMinLength, 0, FMaxLength, 0);
        SetBounds(Left(), Top(), vertical ? FSizeAtDock : FMaxLength, vertical ? FMaxLength : FSizeAtDock);
        {
            plat::TScopedRestore<bool> positioning(FInternalControlPositioning, true);
            ForEachToolBarControl([Value](TDizCustomToolBarControl& c) { c.SetPosition(Value); });
        }
        // Controls may change size as they turn, so the length is measured only after each was
        // told, and the limits and the length are then set a second time.
        FMaxLength = GetRequiredLength();
        if (vertical) {
            SetConstraints(0, FMinLength, 0, FMaxLength);
            SetHeight(FMaxLength);
        } else {
            SetConstraints(FMinLength, 0, FMaxLength, 0);
            SetWidth(FMaxLength);
        }
    }
    // This waits until the block above has restored FUpdateCount, as ArrangeControls returns at
    // once while it is raised.
    ArrangeControls(false);
    UpdateOverflow();
}

void TDizCustomToolBar::AlignControls(plat::TControl* AControl, plat::TRect& Rect)
{
    plat::TCustomControl::AlignControls(AControl, Rect);
    // A named control outside the toolbar's own placing was moved or resized by someone else, and
    // the toolbar has to react to its new bounds.
    if (AControl && !FInternalControlPositioning)
        ControlBoundsChanged(AControl);
}

void TDizCustomToolBar::AdjustClientRect(plat::TRect& Rect)
{
    plat::TCustomControl::AdjustClientRect(Rect);
    if (Horizontal() && !FAutoPositionControls && FToolBarState != TToolBarState::tsFloating && FShowCaption
        && Host().Policy().KeepsControlsOffCaption)
        Rect = GetControlsAreaRect();
    if (FAutoPositionControls)
        UpdateSeparatorsVisibility();
}

void TDizCustomToolBar::Resize()
{
    plat::TCustomControl::Resize();
    if (ComponentState().csDesigning && Host().Policy().ArrangesOnDesignResize && FAutoPositionControls)
        ArrangeControls(false);
}

void TDizCustomToolBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // A docked toolbar's dock panel turns the values into allowed ones unless its rows are
    // moving it.
    FDocking->ConstrainBounds(ALeft, ATop, AWidth, AHeight);
    const bool horizontal = Horizontal();
    const int length = horizontal ? Width() : Height();
    const plat::TSize before { Width(), Height() };
    plat::TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The length is compared after the inherited call, because constraints may have changed the
    // requested value; a change in thickness alone leaves the overflow as it is.
    if (!ComponentState().csLoading && (horizontal ? Width() : Height()) != length)
        UpdateOverflow();
    // The floating window follows a change in either dimension, while a plain move does not
    // concern it.
    if (FToolBarState == TToolBarState::tsFloating && (Width() != before.cx || Height() != before.cy))
        FDocking->FloatingSizeChanged();
}
