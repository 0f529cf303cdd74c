/*
 * Draws a framed option panel, the pop-up window that hosts one, and a panel that acts as a single
 * button opening the toolbar's customizer. The window takes its size from its panel, passes focus
 * to it and tells it when the window has been hidden. In the button, mouse events go through
 * SetState, which repaints, and Paint takes its colours from the toolbar's current styler.
 */
#include "ui/menus_styles/CustomizeOption.h"

#include "ui/menus_styles/DizMenuStyler.h"
#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/support/DrawTextFlags.h"
#include "ui/support/DrawingPrimitives.h"

#include "platform/canvas/Gdi.h"

TOptionSelectorPanel::TOptionSelectorPanel(plat::TComponent* AOwner)
    : plat::TCustomControl(AOwner)
    , FOwner(AOwner)
{
    SetColor(0xF7F8F9);
}

void TOptionSelectorPanel::Paint()
{
    plat::TCanvas& canvas = *Canvas();
    const int w = Width(), h = Height();
    canvas.Brush()->SetStyle(plat::TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(ClientRect());
    if (FColorTo != plat::clNone)
        DrawSteppedGradient(canvas, Color(), FColorTo, 40, plat::Rect(0, 0, w, h),
            FGradientDirection == TGradientDirection::gdHorizontal);
    canvas.Brush()->SetStyle(plat::TBrushStyle::bsClear);
    canvas.Pen()->SetColor(FWindowBorderColor);
    canvas.MoveTo(0, 0);
    canvas.LineTo(0, h);
    canvas.MoveTo(0, 0);
    canvas.LineTo(w - 1, 0);
    canvas.MoveTo(0, h - 1);
    canvas.LineTo(w - 1, h - 1);
    // LineTo leaves out its end point, so the lines above stop one pixel short of the right edge
    // and this one fills the corners. With w = 100 they cover x 0 to 98, and this line covers x =
    // 99 up to and including row 0.
    canvas.MoveTo(w - 1, h);
    canvas.LineTo(w - 1, -1);
    canvas.Brush()->SetStyle(plat::TBrushStyle::bsSolid);
}

TOptionSelectorWindow::TOptionSelectorWindow(plat::TComponent* AOwner)
    : plat::TPopupForm(AOwner)
{
    SetFormStyle(plat::TFormStyle::fsStayOnTop);
    SetBounds(Left(), Top(), 10, 10);
}

void TOptionSelectorWindow::SetOptionsPanel(TOptionSelectorPanel* Value)
{
    if (Value == FOptionsPanel)
        return;
    // The window stays registered with one panel at a time; the old one is released before the
    // pointer to it is overwritten.
    if (FOptionsPanel)
        FOptionsPanel->RemoveFreeNotification(this);
    FOptionsPanel = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TOptionSelectorWindow::SetWindowSize()
{
    if (FOptionsPanel)
        SetBounds(Left(), Top(), FOptionsPanel->Width(), FOptionsPanel->GetVisibleHeight());
}

void TOptionSelectorWindow::DoActivate()
{
    // The owner's frame stays drawn active on its own: the window is transient for it.
    if (FOptionsPanel) {
        if (Visible())
            FOptionsPanel->SetFocus();
        else if (FZuzAdirAdo)
            FZuzAdirAdo->TakeFocusBack();
    }
    plat::TPopupForm::DoActivate();
}

void TOptionSelectorWindow::DoHide()
{
    // Hiding can run handlers that destroy this window. The token is taken beforehand and tested
    // first, so FOptionsPanel is not read from a destroyed object.
    const plat::TAliveToken alive = AliveToken();
    plat::TPopupForm::DoHide();
    if (alive && FOptionsPanel)
        FOptionsPanel->WindowHidden();
}

void TOptionSelectorWindow::Notification(plat::TComponent* AComponent, plat::TOperation Operation)
{
    plat::TPopupForm::Notification(AComponent, Operation);
    // The panel is being destroyed, so the pointer is dropped; the other methods test it for null
    // before use.
    if (Operation == plat::TOperation::opRemove && AComponent == FOptionsPanel)
        FOptionsPanel = nullptr;
}

TCustomizeOption::TCustomizeOption(plat::TComponent* AOwner)
    : TOptionSelectorPanel(AOwner)
{
}

void TCustomizeOption::SetText(const std::string& Value)
{
    if (Value == FText)
        return;
    FText = Value;
    Invalidate();
}

void TCustomizeOption::UpdateSize()
{
    // SetText does not resize, so call this after changing the text. For a text 60 wide the button
    // becomes 60 + 12 = 72 wide, and Paint's inset of 4 on each side leaves 64 for the text.
    SetBounds(Left(), Top(), Canvas()->TextWidth(FText) + 2 * MarginX + 12, 25);
}

plat::TRect TCustomizeOption::ButtonRect() const
{
    return plat::Rect(MarginX, MarginY, Width() - MarginX, Height() - MarginY);
}

void TCustomizeOption::SetState(bool On)
{
    // Both flags move together, so merely pointing at the button already gives it the pressed
    // look.
    FHot = On;
    FPressed = On;
    Invalidate();
}

void TCustomizeOption::MouseMove(plat::TShiftState Shift, int X, int Y)
{
    TOptionSelectorPanel::MouseMove(Shift, X, Y);
    const bool inside = ButtonRect().Contains(X, Y);
    // A pointer dragged in with the left button held does not light the button, so releasing it
    // there runs nothing. Dragging out still clears the state.
    if (inside && !FHot && (Shift & plat::ssLeft) == 0)
        SetState(true);
    else if (!inside && FHot)
        SetState(false);
}

void TCustomizeOption::MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y)
{
    TOptionSelectorPanel::MouseDown(Button, Shift, X, Y);
    if (ButtonRect().Contains(X, Y) && !FPressed)
        SetState(true);
}

void TCustomizeOption::MouseUp(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y)
{
    TOptionSelectorPanel::MouseUp(Button, Shift, X, Y);
    if (!FPressed || !ButtonRect().Contains(X, Y))
        return;
    SetState(false);
    // A command ran: the drop-down it came from closes with it.
    if (auto* window = dynamic_cast<TOptionSelectorWindow*>(FOwner))
        window->CloseChain();
    if (ICustomizedToolBar* bar = ZuzAdirAdo())
        bar->ShowCustomizer();
}

void TCustomizeOption::WndProc(plat::TMessage& Message)
{
    TOptionSelectorPanel::WndProc(Message);
    // Once the pointer is outside the panel, MouseMove may no longer come to clear the highlight,
    // so the leave message does it.
    if (Message.Msg == plat::CM_MOUSELEAVE && (FHot || FPressed))
        SetState(false);
}

void TCustomizeOption::Paint()
{
    TOptionSelectorPanel::Paint();
    ICustomizedToolBar* bar = ZuzAdirAdo();
    TCustomZuzAdirAdoStyler* styler = bar ? bar->CurrentStyler() : nullptr;
    if (!styler)
        return;
    // Menu colours are used only if the bar has a menu and its styler supplies a menu styler;
    // otherwise the button appearance is used.
    TCustomDizMenuStyler* menuStyler = bar->HasMenu() ? styler->CurrentDizMenuStyler() : nullptr;
    plat::TColor from = plat::clNone;
    plat::TColor to = plat::clNone;
    plat::TColor text = plat::clNone;
    if (menuStyler) {
        TRootItem& root = menuStyler->RootItem();
        text = root.SelectedTextColor;
        if (FPressed) {
            from = root.GetSelectedColor(0);
            to = root.GetSelectedColor(1);
        }
    } else {
        TButtonAppearance& look = styler->ButtonAppearance();
        text = FPressed ? look.CaptionTextColorDown() : look.CaptionTextColor();
        if (FPressed) {
            from = look.ColorDown();
            to = look.ColorDownTo();
        }
    }
    plat::TCanvas& canvas = *Canvas();
    const plat::TRect r = ButtonRect();
    // Two colours give a framed gradient, a first colour alone a flat fill without a frame. When
    // not pressed both are still clNone, so the panel's background shows.
    if (from != plat::clNone && to != plat::clNone) {
        DrawSteppedGradient(canvas, from, to, 40, r, false);
        canvas.Brush()->SetColor(0x000000);
        canvas.FrameRect(r);
    } else if (from != plat::clNone) {
        canvas.Brush()->SetColor(from);
        canvas.FillRect(r);
    }
    canvas.Font()->SetColor(text);
    plat::HDC dc = canvas.Handle();
    plat::SelectObject(dc, canvas.Font()->Handle());
    // The text is drawn straight on the device context, so font, colour and background mode are
    // set there too; the transparent mode keeps the gradient visible behind the letters.
    plat::SetTextColor(dc, static_cast<plat::COLORREF>(plat::ColorToRGB(text)));
    plat::SetBkMode(dc, plat::TRANSPARENT);
    plat::TRect t = plat::Rect(r.Left + 4, r.Top, r.Right - 4, r.Bottom);
    plat::DrawText(dc, FText, t, kDrawTextCentredLine);
}
