/*
 * Draws an etched, captioned frame round child controls and ties those children to the toolbar the
 * container sits on. Being parented to a toolbar sets the link and passes it to the children
 * already present; later arrivals get it as their insertion message passes through the window
 * procedure. A change of margins and each alignment pass end in the same clamp, which pushes
 * children back inside the band. Painting takes the line's look from the linked toolbar's styler
 * or from the container's own fields.
 */
#include "ui/ribbon/toolbar/ToolBarContainer.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarControl.h"

#include "platform/canvas/CanvasText.h"
#include "platform/classes/ScopedRestore.h"
#include "platform/forms/Form.h"
#include "platform/forms/HintWindow.h"

TZuzAdirAdoContainer::TZuzAdirAdoContainer(plat::TComponent* AOwner)
    : plat::TCustomControl(AOwner)
    , FColor(new TGradientBackground)
    , FOfficeHint(new TDizHintInfo)
{
    // Paint draws only lines and a caption, so the container must not claim to be opaque: the
    // parent has to fill what lies behind.
    SetControlStyle((ControlStyle() | plat::csAcceptsControls | plat::csParentBackground)
        & ~plat::TControlStyle(plat::csOpaque));
    FColor->OnChange = [this](plat::TObject*) {
        SetColor(FColor->Color());
        Invalidate();
    };
}

TZuzAdirAdoContainer::~TZuzAdirAdoContainer()
{
    MarkDestroying();
}

void TZuzAdirAdoContainer::SetParent(plat::TControl* AParent)
{
    plat::TCustomControl::SetParent(AParent);
    // Our forms are built in code, so the link the class library made while reading a form is made
    // when the container is parented to a toolbar.
    if (auto* bar = dynamic_cast<TDizCustomToolBar*>(AParent))
        SetZuzAdirAdo(bar);
}

void TZuzAdirAdoContainer::SetZuzAdirAdo(TDizCustomToolBar* Value)
{
    if (Value == FZuzAdirAdo)
        return;
    FZuzAdirAdo = Value;
    for (int i = 0; i < ControlCount(); ++i) {
        plat::TControl* c = Controls(i);
        // LinkZuzAdirAdo sets the pointer alone, so the child's size and orientation stay as they
        // are.
        if (auto* t = dynamic_cast<TDizCustomToolBarControl*>(c))
            t->LinkZuzAdirAdo(Value);
        if (Value && dynamic_cast<TDizCustomGlowButton*>(c))
            Value->KeyTips().HookKeyDown(c);
    }
    Invalidate();
}

void TZuzAdirAdoContainer::SetContainerCaption(const std::string& Value)
{
    FCaption = Value;
    Invalidate();
}

void TZuzAdirAdoContainer::SetLineColor(plat::TColor Value)
{
    FLineColor = Value;
    Invalidate();
}

void TZuzAdirAdoContainer::SetLine3D(bool Value)
{
    FLine3D = Value;
    Invalidate();
}

void TZuzAdirAdoContainer::SetParentStyler(bool Value)
{
    FParentStyler = Value;
    Invalidate();
}

void TZuzAdirAdoContainer::SetGradientColor(const TGradientBackground& Value)
{
    FColor->Assign(&Value);
    Invalidate();
}

void TZuzAdirAdoContainer::SetMargins(int Value)
{
    // A value outside the range is ignored, not cut to the limit: 20 leaves the old margin in
    // place.
    if (Value < 0 || Value > 14 || Value == FMargins)
        return;
    FMargins = Value;
    ClampChildren();
}

void TZuzAdirAdoContainer::ApplyStylerToChildren()
{
    TCustomZuzAdirAdoStyler* styler = FZuzAdirAdo ? FZuzAdirAdo->CurrentStyler() : nullptr;
    if (!styler)
        return;
    const TKelStyle style = styler->KelStyle();
    const bool stylerStyles = dynamic_cast<IKelStyle*>(styler) != nullptr;
    for (int i = 0; i < ControlCount(); ++i) {
        plat::TControl* c = Controls(i);
        if (auto* glow = dynamic_cast<TDizGlowButton*>(c))
            glow->Appearance().Assign(&styler->GlowButtonAppearance());
        // tsCustom is not passed on, so a child then keeps the component style it had; a glow
        // button has already taken the styler's appearance above.
        if (stylerStyles && style != TKelStyle::tsCustom)
            if (auto* styled = dynamic_cast<IKelStyle*>(c))
                styled->SetComponentStyle(style);
    }
}

void TZuzAdirAdoContainer::Loaded()
{
    plat::TCustomControl::Loaded();
    ApplyStylerToChildren();
    Invalidate();
}

void TZuzAdirAdoContainer::Paint()
{
    plat::TColor line = FLineColor;
    bool line3D = FLine3D;
    // Without a toolbar or a styler the container's own line colour and 3D flag hold, even with
    // FParentStyler set.
    if (FZuzAdirAdo && FParentStyler && FZuzAdirAdo->CurrentStyler()) {
        line = FZuzAdirAdo->CurrentStyler()->ContainerAppearance().LineColor();
        line3D = FZuzAdirAdo->CurrentStyler()->ContainerAppearance().Line3D();
    }
    // No line colour means that nothing is drawn, the caption included.
    if (line == plat::clNone)
        return;
    plat::TCanvas& c = *Canvas();
    // m is the frame's inset (FMargin, 2), not FMargins, the band that keeps children off the
    // edge.
    const int W = ClientWidth(), Hc = ClientHeight(), m = FMargin;
    c.Brush()->SetStyle(plat::TBrushStyle::bsClear);
    int gapEnd = -1; // the top line leaves out x 10 .. gapEnd - 1 for the caption
    if (!FCaption.empty()) {
        c.SetFont(*Font());
        c.Font()->SetColor(plat::clBlack);
        plat::TRect r { 10, 0, W, Hc };
        plat::DrawTextEx(c, FCaption, r, plat::DT_SINGLELINE | plat::DT_TOP | plat::DT_LEFT);
        // A caption 30 pixels wide gives 41: the text fills x 10 to 39 and the line resumes after
        // one clear pixel.
        gapEnd = 11 + c.TextWidth(FCaption);
    }
    // The white second pass lies one pixel right and down of the first, which gives the etched
    // look. In a client area of 100 by 50 the first pass has its right edge at x 98 and its bottom
    // at y 48, the second at 99 and 49, still inside.
    for (int d = 0; d < (line3D ? 2 : 1); ++d) {
        c.Pen()->SetColor(d == 0 ? line : plat::clWhite);
        const int y = m + 2 + d;
        if (gapEnd >= 0) {
            c.MoveTo(d, y);
            c.LineTo(10, y);
            c.MoveTo(gapEnd, y);
            c.LineTo(W - m + 1, y);
        } else {
            c.MoveTo(d, y);
            c.LineTo(W - m + 1, y);
        }
        c.MoveTo(d, m + 2 + d);
        c.LineTo(d, Hc - m + d);
        c.MoveTo(d, Hc - m + d);
        c.LineTo(W - m + 1 + d, Hc - m + d);
        c.MoveTo(W - m + d, Hc - m + d);
        // Drawn upwards, the stroke aims one pixel above the top line: LineTo leaves out its end
        // point, and the corner would otherwise be missed.
        c.LineTo(W - m + d, m + 2 - 1 + d);
    }
    c.Brush()->SetStyle(plat::TBrushStyle::bsSolid);
}

void TZuzAdirAdoContainer::AdjustClientRect(plat::TRect& Rect)
{
    Rect = { Rect.Left + FMargins, Rect.Top + FMargins, Rect.Right - FMargins, Rect.Bottom - FMargins };
}

void TZuzAdirAdoContainer::AlignControls(plat::TControl* AControl, plat::TRect& Rect)
{
    plat::TCustomControl::AlignControls(AControl, Rect);
    ClampChildren();
}

void TZuzAdirAdoContainer::ClampChildren()
{
    if (FInternalUpdating)
        return;
    // SetBounds below may set off another alignment, which leads back here through AlignControls;
    // the flag makes that nested call return at once.
    plat::TScopedRestore<bool> guard(FInternalUpdating, true);
    for (int i = 0; i < ControlCount(); ++i) {
        plat::TControl* c = Controls(i);
        int left = c->Left() < FMargins ? FMargins : c->Left();
        int top = c->Top() < FMargins ? FMargins : c->Top();
        // With a width of 100 and margins of 4, a child 30 wide at left 80 would end at 110, past
        // 96, so it moves to 66.
        if (left + c->Width() > Width() - FMargins)
            left = Width() - FMargins - c->Width();
        if (top + c->Height() > Height() - FMargins)
            top = Height() - FMargins - c->Height();
        if (left != c->Left() || top != c->Top())
            c->SetBounds(left, top, c->Width(), c->Height());
    }
}

void TZuzAdirAdoContainer::WndProc(plat::TMessage& Message)
{
    plat::TCustomControl::WndProc(Message);
    if (Message.Msg == plat::CM_MOUSEENTER) {
        Invalidate();
    } else if (Message.Msg == plat::CM_CONTROLCHANGE && Message.LParam) {
        // WParam carries the child, and a nonzero LParam marks an insertion, so a removal never
        // gets this far.
        auto* c = reinterpret_cast<plat::TControl*>(Message.WParam);
        if (auto* t = dynamic_cast<TDizCustomToolBarControl*>(c); t && FZuzAdirAdo)
            t->LinkZuzAdirAdo(FZuzAdirAdo);
        if (FZuzAdirAdo && dynamic_cast<TDizCustomGlowButton*>(c))
            FZuzAdirAdo->KeyTips().HookKeyDown(c);
    }
}

namespace {

bool IsWindowed(const plat::TControl* Control)
{
    return dynamic_cast<const plat::TCustomControl*>(Control) || dynamic_cast<const plat::TForm*>(Control);
}

bool CanFocusControl(const plat::TControl* Control)
{
    // Only a custom control can answer false here, so light-weight controls such as separators
    // stay in the list.
    if (const auto* custom = dynamic_cast<const plat::TCustomControl*>(Control))
        return custom->CanFocus();
    return true;
}

} // namespace

void RemoveUnfocusableControls(TDbgList<plat::TControl>* List)
{
    if (!List)
        return;
    // The index moves on only when an item stays: after Delete the next item slides into slot i
    // and has to be tested too.
    int i = 0;
    while (i < List->Count()) {
        const plat::TControl* item = List->GetItemsEx(i);
        const bool deletable = dynamic_cast<const plat::THintWindow*>(item)
            || dynamic_cast<const TZuzAdirAdoContainer*>(item)
            || (IsWindowed(item) && !CanFocusControl(item));
        if (deletable)
            List->Delete(i);
        else
            ++i;
    }
}
