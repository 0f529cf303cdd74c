/*
 * Runs a small arrow button whose look comes from three flags: enabled, pressed and hovered.
 * WndProc tracks the pointer, while MouseDown and MouseUp track the press, and each asks for a
 * repaint that Paint answers with the matching colours and the arrow from ArrowLines. A left press
 * starts a timer whose ticks call Click through RepeatStep for as long as the button is pressed
 * and holds the mouse capture; releasing clicks once more and stops the timer. Click and the event
 * handlers may free the button, so those methods check that it is still alive before touching a
 * member again.
 */
#include "ui/ribbon/pager/PageScrollButton.h"

#include "ui/ribbon/drawing/VistaFace.h"

#include "ui/controls/StatusPanelDrawing.h"
#include "ui/foundation/GPColor.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/canvas/CanvasClip.h"
#include "platform/classes/UndoOnThrow.h"
#include "platform/forms/Capture.h"
#include "platform/forms/Timer.h"

#include <cmath>

using namespace plat;

TDizPageScrollButton::TDizPageScrollButton(TComponent* AOwner)
    : TCustomControl(AOwner)
    , FAppearance(std::make_unique<TGlowButtonAppearance>())
{
    SetBounds(0, 0, 23, 22);
    // The parent's ground stays under what the face leaves unpainted: the transparent look and the
    // corner pixels outside the rounded frame.
    SetControlStyle(csCaptureMouse | csDoubleClicks | csParentBackground);
    SetParentFont(true);
    Font()->SetName("Tahoma");
    ShowHint = false;
    // Changing any appearance colour repaints the button without the owner having to ask.
    FAppearance->OnChange = [this](TObject*) { Invalidate(); };
}

TDizPageScrollButton::~TDizPageScrollButton()
{
    MarkDestroying();
    // The timer exists only after a first repeating press, so it may still be null here.
    if (FRepeatTimer)
        Free(FRepeatTimer);
}

void TDizPageScrollButton::SetTransparent(bool Value)
{
    if (FTransparent == Value)
        return;
    FTransparent = Value;
    Invalidate();
}

void TDizPageScrollButton::SetScrollArrow(TScrollArrow Value)
{
    FScrollArrow = Value;
    Invalidate();
}

void TDizPageScrollButton::WndProc(TMessage& Message)
{
    TAliveGuard alive(this);
    const bool designing = ComponentState().csDesigning;
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        TCustomControl::WndProc(Message);
        // The inherited handling runs first and may free the button. The flag also filters
        // repeated enter messages, so OnMouseEnter fires once per visit.
        if (!alive.Alive() || designing || FMouseEnter)
            return;
        FMouseEnter = true;
        // The disabled face ignores hovering, so no repaint is needed, though the event still
        // fires.
        if (Enabled())
            Invalidate();
        if (OnMouseEnter)
            OnMouseEnter(this);
        return;
    case CM_MOUSELEAVE:
        TCustomControl::WndProc(Message);
        if (!alive.Alive() || designing || !FMouseEnter)
            return;
        FMouseEnter = false;
        if (Enabled())
            Invalidate();
        if (OnMouseLeave)
            OnMouseLeave(this);
        return;
    default:
        TCustomControl::WndProc(Message);
    }
}

void TDizPageScrollButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TAliveGuard alive(this);
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (!alive.Alive() || ComponentState().csDesigning || Button != TMouseButton::mbLeft || !Enabled())
        return;
    if (RepeatClick) {
        // Made on the first press and reused afterwards; it starts disabled so that it cannot tick
        // before its interval is set.
        if (!FRepeatTimer) {
            FRepeatTimer = new TTimer(this);
            FRepeatTimer->SetEnabled(false);
            FRepeatTimer->SetOnTimer([this](TObject*) { RepeatStep(); });
        }
        // Set on each press, because RepeatStep leaves the shorter pause behind. The lower bound
        // of 1 also keeps a negative pause from turning into a huge unsigned interval.
        FRepeatTimer->SetInterval(static_cast<unsigned>(std::max(InitRepeatPause, 1)));
        FRepeatTimer->SetEnabled(true);
    }
    FMouseDown = true;
    Invalidate();
}

void TDizPageScrollButton::RepeatStep()
{
    // With the default pauses, ticks come at about 400, 500 and 600 ms after the press.
    FRepeatTimer->SetInterval(static_cast<unsigned>(std::max(RepeatPause, 1)));
    // Held down outside the button still repeats: the capture, not the pointer, decides.
    if (!FMouseDown || GetCaptureControl() != this)
        return;
    TAliveGuard alive(this);
    // If Click throws, the timer is stopped so the same failure does not return at every tick. The
    // button may be gone by then, hence the alive check.
    const TUndoOnThrow undo([&] {
        if (alive.Alive() && FRepeatTimer)
            FRepeatTimer->SetEnabled(false);
    });
    Click();
}

void TDizPageScrollButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TAliveGuard alive(this);
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!alive.Alive() || ComponentState().csDesigning)
        return;
    Invalidate();
    // Cleared before Click, so the handler sees Pressed() as false and a tick arriving while it
    // runs does nothing.
    FMouseDown = false;
    if (Enabled()) {
        Click();
        // The handler may have freed the button, and the timer with it.
        if (!alive.Alive())
            return;
    }
    if (FRepeatTimer)
        FRepeatTimer->SetEnabled(false);
}

std::vector<TDizPageScrollButton::TArrowLine> TDizPageScrollButton::ArrowLines(
    TScrollArrow Arrow, int W, int H, int PPI)
{
    std::vector<TArrowLine> lines;
    if (Arrow != TScrollArrow::saLeft && Arrow != TScrollArrow::saRight)
        return lines;
    // The arrow is a columns wide: 3 at 96 pixels per inch, 5 at 144, where 4.5 rounds up.
    const int a = static_cast<int>(std::lround(PPI * 3 / 96.0));
    const int cx = W / 2, y0 = H / 2 - a + 1, d = a / 2;
    for (int i = 0; i < a; ++i) {
        // At 96 on a 23 x 22 client, the left arrow has x = 12, 11, 10 with heights of 5, 3 and 1,
        // so its tip points left. The right arrow mirrors this around the centre column.
        const int x = Arrow == TScrollArrow::saLeft ? cx + d - i : cx + i - d;
        lines.push_back({ x, y0 + i, y0 + 2 * a - i - 1 });
    }
    return lines;
}

std::vector<TPoint> TDizPageScrollButton::ParentCorners() const
{
    std::vector<TPoint> corners;
    // No corners are listed while a transparent button is not hovered, nor for a middle button,
    // which has no rounded outer end.
    if (!Parent() || (FTransparent && !FMouseEnter) || FButtonPosition == TButtonPosition::bpMiddle)
        return corners;
    const int r = Width() - 1, b = Height() - 1;
    // A standalone button passes both tests and gets all four corners; a left or right one gets
    // only those on its outer side.
    const bool left = FButtonPosition != TButtonPosition::bpRight;
    const bool right = FButtonPosition != TButtonPosition::bpLeft;
    if (left) {
        corners.push_back({ 0, 0 });
        corners.push_back({ 0, b });
    }
    if (right) {
        corners.push_back({ r, 0 });
        corners.push_back({ r, b });
    }
    return corners;
}

void TDizPageScrollButton::Paint()
{
    const TGlowButtonAppearance& a = *FAppearance;
    TColor c, cTo, cm, cmTo, border;
    TGDIPGradient g, gm;
    // The order decides: disabled wins over pressed, and pressed over hovered.
    if (!Enabled()) {
        c = a.ColorDisabled(), cTo = a.ColorDisabledTo(), cm = a.ColorMirrorDisabled();
        cmTo = a.ColorMirrorDisabledTo(), border = a.BorderColorDisabled();
        g = a.GradientDisabled(), gm = a.GradientMirrorDisabled();
    } else if (FMouseDown) {
        c = a.ColorDown(), cTo = a.ColorDownTo(), cm = a.ColorMirrorDown(), cmTo = a.ColorMirrorDownTo();
        // A button joined to neighbours keeps its normal border while pressed; only a standalone
        // one changes it.
        border = FButtonPosition == TButtonPosition::bpStandalone ? a.BorderColorDown() : a.BorderColor();
        g = a.GradientDown(), gm = a.GradientMirrorDown();
    } else if (FMouseEnter) {
        c = a.ColorHot(), cTo = a.ColorHotTo(), cm = a.ColorMirrorHot(), cmTo = a.ColorMirrorHotTo();
        border = a.BorderColorHot(), g = a.GradientHot(), gm = a.GradientMirrorHot();
    } else {
        c = a.Color(), cTo = a.ColorTo(), cm = a.ColorMirror(), cmTo = a.ColorMirrorTo();
        border = a.BorderColor(), g = a.Gradient(), gm = a.GradientMirror();
    }
    TCanvas& canvas = *Canvas();
    const TRect client = ClientRect();
    {
        TCanvasClip clip(canvas, client);
        TCanvasKeptPixels corners(canvas, ParentCorners());
        const bool glass = GetGlassTabsFlag();
        ribbon::PaintVistaButtonFace(canvas, client, c, cTo, cm, cmTo, border, g, gm,
            FTransparent && !FMouseEnter && !FMouseDown, FMouseEnter,
            glass ? TButtonPosition::bpStandalone : FButtonPosition, true, !glass);
    }
    // Mixed from black and the border colour chosen above, so the arrow follows the button's
    // state.
    canvas.Pen()->SetColor(BlendColor(clBlack, border, 50));
    for (const TArrowLine& l : ArrowLines(FScrollArrow, Width(), Height(), ToolBarPixelsPerInch())) {
        canvas.MoveTo(l.X, l.Top);
        // LineTo leaves out its end point, which is why Bottom is exclusive.
        canvas.LineTo(l.X, l.Bottom);
    }
}
