// The caption layer: its default painting, and the form actions of its mouse handling.
#include "ui/ribbon/form/CaptionLayer.h"

#include "ui/ribbon/drawing/RibbonDrawing.h"

#include "ui/controls/DizGlowButton.h"

#include "platform/forms/ControlMessages.h"
#include "platform/forms/Form.h"
#include "platform/forms/WindowResize.h"

namespace {

// Null while the control has no parent or its topmost form is not a plat::TForm, so each caller
// has to test the result.
plat::TForm* ParentFormOf(plat::TControl* Control)
{
    return Control->Parent() ? dynamic_cast<plat::TForm*>(plat::GetParentForm(Control)) : nullptr;
}

// Both ends count, so rows 0 to 5 are in the band. A negative Y, reached when the pointer is
// dragged above the layer, is outside it; a running resize goes on there because it depends on
// FResizing, not on this test.
bool InResizeBand(int Y)
{
    return Y >= 0 && Y <= TCaptionLayer::ResizeBand;
}

} // namespace

TCaptionLayer::TCaptionLayer(plat::TComponent* AOwner)
    : plat::TCustomControl(AOwner)
{
    SetControlStyle((ControlStyle() & ~plat::csOpaque) | plat::csParentBackground);
    SetCaption("");
    FRefGlowButton = new TDizGlowButton(this);
    FRefGlowButton->SetParent(this);
    FRefGlowButton->SetAlign(plat::TAlign::alNone);
    FRefGlowButton->SetBounds(1, 1, 1, 1);
    FRefGlowButton->SetTabStop(false);
    FRefGlowButton->SetTransparent(true);
}

void TCaptionLayer::Loaded()
{
    plat::TCustomControl::Loaded();
    // A cursor set after loading does not last: MouseMove puts this one back on the next move
    // outside the band.
    FOldCursor = Cursor();
}

void TCaptionLayer::Paint()
{
    // The painter gets these locals by reference; what it writes into them is dropped after the
    // call.
    std::string text = Caption();
    plat::TRect area = ClientRect();
    plat::TAlignment alignment = plat::TAlignment::taLeftJustify;
    const plat::TAliveToken alive = AliveToken();
    if (OnTextPaint) {
        // The copy keeps the running function alive if the handler assigns another OnTextPaint.
        const TTextPaintEvent handler = OnTextPaint;
        handler(this, text, area, alignment);
        if (!alive)
            return;
    } else {
        ribbon::DrawGlowCaptionText(this, text, area, false, plat::TRect {}, FBackColor, false);
    }
    // FRef starts false: the first paint only sets it, the second clears it and invalidates the
    // button.
    FRef = !FRef;
    if (!FRef)
        FRefGlowButton->Invalidate();
}

void TCaptionLayer::WndProc(plat::TMessage& Message)
{
    if (Message.Msg == plat::WM_ERASEBKGND) {
        // The caption is painted over the glass: nothing is erased.
        Message.Result = 1;
        return;
    }
    const plat::TAliveToken alive = AliveToken();
    plat::TCustomControl::WndProc(Message);
    // The inherited handling may free the layer, so the token is tested before OnDoubleClick is
    // read.
    if (Message.Msg == plat::WM_LBUTTONDBLCLK && alive && OnDoubleClick) {
        const TDblClickEvent handler = OnDoubleClick;
        handler(this, plat::LoWordSigned(Message.LParam), plat::HiWordSigned(Message.LParam));
    }
}

// The inherited MouseDown is not called; OnMouseDown is raised here instead. The resize band is
// tested before the maximized state.
void TCaptionLayer::MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y)
{
    bool resizeStarted = false;
    if (Shift & plat::ssLeft) {
        if (InResizeBand(Y)) {
            // The press only arms the resize; MouseMove does the resizing and MouseUp ends it.
            FResizing = true;
            FResizingClip = TResizingClip::rcTop;
            FResizingDir = 0;
            FMouseY = 0;
            resizeStarted = true;
        } else if (plat::TForm* form = ParentFormOf(this);
                   form && form->WindowState() == plat::TWindowState::wsMaximized) {
            // The system drags the form by its caption.
            const plat::TAliveToken alive = AliveToken();
            plat::StartWindowMove(form);
            if (!alive)
                return;
        }
    }
    if (!resizeStarted && OnMouseDown) {
        const plat::TMouseEvent handler = OnMouseDown;
        handler(this, Button, Shift, X, Y);
    }
}

void TCaptionLayer::MouseMove(plat::TShiftState Shift, int X, int Y)
{
    const plat::TAliveToken alive = AliveToken();
    plat::TCustomControl::MouseMove(Shift, X, Y);
    plat::TForm* form = alive ? ParentFormOf(this) : nullptr;
    if (!form || form->WindowState() == plat::TWindowState::wsMaximized)
        return;
    // Forms with these fixed borders get neither the sizing cursor nor a resize.
    const plat::TFormBorderStyle border = form->BorderStyle();
    if (border == plat::TFormBorderStyle::bsSingle || border == plat::TFormBorderStyle::bsDialog
        || border == plat::TFormBorderStyle::bsToolWindow)
        return;
    const plat::TCursor cursor = InResizeBand(Y) ? plat::crSizeNS : FOldCursor;
    if (Cursor() != cursor)
        SetCursor(cursor);
    if ((Shift & plat::ssLeft) && FResizing && FResizingClip == TResizingClip::rcTop) {
        // The top edge follows the pointer; the bottom edge stays.
        const int delta = Y - FMouseY;
        // Y is relative to the layer, which moves along with the form, so the reference row stays
        // 0. With top 100, height 400 and Y = -4, the form gets top 96 and height 404: the bottom
        // stays at 500.
        form->SetBounds(form->Left(), form->Top() + delta, form->Width(), form->Height() - delta);
        FMouseY = 0;
        FResizingDir = 1;
    }
}

void TCaptionLayer::MouseUp(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y)
{
    const plat::TAliveToken alive = AliveToken();
    plat::TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!alive)
        return;
    // The release of any button ends the resize, not just the left one's.
    FResizing = false;
    FResizingDir = 0;
    FMouseY = 0;
}
