/*
 * Implements a small windowless button that shows an arrow or drop-down glyph on a face coloured
 * by its state. Mouse handling only records hover and press flags and invalidates; painting reads
 * those flags later, picks one set of colours from the appearance object and draws the glyph over
 * the face. Clicks are raised from the mouse release, not by the class library. Geometry for the
 * double arrow is computed apart from the drawing, so the glass and the plain variants share one
 * centre.
 */
#include "ui/ribbon/quickaccess/VistaButton.h"

#include "ui/ribbon/drawing/VistaFace.h"
#include "ui/ribbon/quickaccess/QuickAccessToolBar.h"

#include "ui/controls/StatusPanelDrawing.h"
#include "ui/foundation/DizGDIP.h"
#include "ui/foundation/GPColor.h"
#include "ui/support/ToolBarMetrics.h"

#include <cmath>

using namespace plat;

namespace {

float F(int V)
{
    return static_cast<float>(V);
}

} // namespace

TDizVistaButton::TDizVistaButton(TComponent* AOwner)
    : TGraphicControl(AOwner)
    , FAppearance(std::make_unique<TGlowButtonAppearance>())
{
    // Lets a colour or gradient changed directly on the appearance object show without a further
    // call on the button.
    FAppearance->OnChange = [this](TObject*) { Invalidate(); };
    SetBounds(0, 0, 23, 22);
    // No click of the class library's own. The parent shows through everything the button does
    // not paint (a graphic control draws on its parent's surface).
    SetControlStyle(csCaptureMouse | csDoubleClicks | csParentBackground);
    SetParentFont(true);
    Font()->SetName("Tahoma");
    ShowHint = false;
}

void TDizVistaButton::SetScrollArrow(TScrollArrow Value)
{
    FScrollArrow = Value;
    Invalidate();
}

void TDizVistaButton::SetArrowStyle(TArrowStyle Value)
{
    if (FArrowStyle == Value)
        return;
    FArrowStyle = Value;
    Invalidate();
}

void TDizVistaButton::SetDown(bool Value)
{
    if (FDown == Value)
        return;
    FDown = Value;
    Invalidate();
}

// A quick access toolbar as parent decides for itself; under any other parent, both global flags
// must be set.
bool TDizVistaButton::IsOnGlass() const
{
    if (auto* bar = dynamic_cast<const TDizCustomQuickAccessToolBar*>(Parent()))
        return bar->IsAeroVista();
    return GetGlassTabsFlag() && GetScenicRibbonFlag();
}

void TDizVistaButton::WndProc(TMessage& Message)
{
    // The inherited handling can run handlers that destroy this button, so no member is touched
    // afterwards until the guard has been asked.
    TAliveGuard alive(this);
    const bool designing = ComponentState().csDesigning;
    TGraphicControl::WndProc(Message);
    if (!alive.Alive() || designing)
        return;
    // The flag makes repeated enter messages raise the event once. A button held down by FDown
    // keeps its down colours under the mouse, so it needs no repaint here. The event comes last
    // because its handler may free the button.
    if (Message.Msg == CM_MOUSEENTER && !FMouseEnter) {
        FMouseEnter = true;
        if (Enabled() && !FDown)
            Invalidate();
        if (OnMouseEnter)
            OnMouseEnter(this);
    } else if (Message.Msg == CM_MOUSELEAVE && FMouseEnter) {
        FMouseEnter = false;
        if (Enabled() && !FDown)
            Invalidate();
        if (OnMouseLeave)
            OnMouseLeave(this);
        // Glass mode refreshes the toolbar's glass through a child; there is no glass here.
    }
}

void TDizVistaButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TAliveGuard alive(this);
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    // The guard has to be tested first: the later operands read members of the button.
    if (!alive.Alive() || Button != TMouseButton::mbLeft || !Enabled() || ComponentState().csDesigning)
        return;
    FMouseDown = true;
    Invalidate();
}

void TDizVistaButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TAliveGuard alive(this);
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!alive.Alive() || ComponentState().csDesigning)
        return;
    // Only the release of a left press that began here, inside the button, clicks it.
    const bool click
        = Button == TMouseButton::mbLeft && FMouseDown && X >= 0 && X < Width() && Y >= 0 && Y <= Height();
    // Releasing another button during a left press leaves that press standing. The flag is cleared
    // before Click, so a handler finds the button already released, and nothing here touches it
    // afterwards.
    if (Button == TMouseButton::mbLeft || !FMouseDown) {
        Invalidate();
        FMouseDown = false;
    }
    // Enabled is asked again because the button can have been disabled since the press.
    if (click && Enabled())
        Click();
}

void TDizVistaButton::Click()
{
    TGraphicControl::Click();
    if (OnClick)
        OnClick(this);
}

// E is the arrow's half height, 3 at 96 PPI. Halves round to the even number under the default
// rounding mode, so 144 PPI gives 4, not 5. A 22 by 16 rectangle at 96 PPI yields X0 = 10 and Y0 =
// 8.
void TDizVistaButton::DoubleArrowCentre(const TRect& R, int PPI, int& X0, int& Y0, int& E)
{
    E = static_cast<int>(std::nearbyint(PPI * 3 / 96.0));
    X0 = static_cast<int>(std::nearbyint((R.Right - R.Left - 2.0 * E - 1) / 2 + E));
    Y0 = static_cast<int>(std::nearbyint((R.Bottom - R.Top - (2.0 * E - 1)) / 2 + (2.0 * E - 1) / 2));
}

// Builds each arrow from E vertical lines that shorten by a pixel at both ends per column. With
// centre 10, 8 and E = 3 the first arrow fills columns 8 to 10 and the second 12 to 14; the first
// column runs from 6 to 11. Bottom is exclusive, as a line stops short of its end point, so that
// column covers rows 6 to 10.
std::vector<TDizVistaButton::TGlyphLine> TDizVistaButton::DoubleArrowLines(const TRect& R, int PPI)
{
    int x0 = 0, y0 = 0, e = 0;
    DoubleArrowCentre(R, PPI, x0, y0, e);
    std::vector<TGlyphLine> lines;
    for (int i = 0; i < e; ++i) {
        lines.push_back({ x0 - e + 1 + i, y0 - e + 1 + i, y0 + e - i });
        lines.push_back({ x0 + 2 + i, y0 - e + 1 + i, y0 + e - i });
    }
    return lines;
}

void TDizVistaButton::DrawDoubleArrowGlass(const TRect& R)
{
    int x0 = 0, y0 = 0, e = 0;
    DoubleArrowCentre(R, ToolBarPixelsPerInch(), x0, y0, e);
    TGPGraphics g(Canvas()->Handle());
    TGPSolidBrush brush(ArgbFromBytes(255, 0, 0, 0));
    // Fills a triangle with its upright side at a and its tip at b, level with the centre.
    auto chevron = [&](float a, float b) {
        TGPGraphicsPath path;
        path.AddLine(a, F(y0 - e + 1), a, F(y0 + e - 1));
        path.AddLine(a, F(y0 + e), b, F(y0));
        path.AddLine(b, F(y0), a, F(y0 - e));
        path.CloseFigure();
        g.FillPath(&brush, &path);
    };
    chevron(F(x0 - e), F(x0));
    chevron(F(x0 + 1), F(x0 + e + 1));
}

// Everything is measured from the right and bottom edges. For a right of 23 and a bottom of 18,
// the bar lies at y = 9 from x = 13 to 18, and the triangle spans y = 12 to 15. The light strokes
// sit a pixel lower as a highlight.
void TDizVistaButton::DrawCustomizeGlyph(const TRect& R)
{
    const float rt = F(R.Right), bt = F(R.Bottom);
    TGPGraphics g(Canvas()->Handle());
    TGPPen dark(ArgbFromBytes(200, 0, 0, 0), 1);
    TGPPen light(ArgbFromBytes(200, 255, 255, 255), 1);
    TGPSolidBrush black(ArgbFromBytes(255, 0, 0, 0));
    // A closed figure of one segment strokes the segment there and back: drawn as the line.
    g.DrawLine(&dark, rt - 10, bt - 9, rt - 5, bt - 9);
    TGPGraphicsPath arrow;
    const TGPPointF points[]
        = { { rt - 10, bt - 6 }, { rt - 4, bt - 6 }, { rt - 7, bt - 3 }, { rt - 10, bt - 6 } };
    arrow.AddPolygon(points, 4);
    arrow.CloseFigure();
    g.FillPath(&black, &arrow);
    g.DrawLine(&light, rt - 10, bt - 8, rt - 5, bt - 8);
    TGPGraphicsPath under;
    under.AddLine(rt - 10, bt - 5, rt - 7, bt - 2);
    under.AddLine(rt - 7, bt - 2, rt - 5, bt - 5);
    g.DrawPath(&light, &under);
}

void TDizVistaButton::PaintGlyph(TColor Border)
{
    TCanvas& canvas = *Canvas();
    canvas.Pen()->SetColor(BlendColor(clBlack, Border, 50));
    const int c = Width() / 2, m = Height() / 2;
    auto line = [&](int x, int y1, int y2) {
        canvas.MoveTo(x, y1);
        canvas.LineTo(x, y2);
    };
    TRect r = ClientRect();
    switch (FScrollArrow) {
    case TScrollArrow::saLeft:
        // The tip is a single pixel, followed by columns of three and five, all centred on m.
        canvas.SetPixel(c - 1, m, canvas.Pen()->Color());
        line(c, m - 1, m + 2);
        line(c + 1, m - 2, m + 3);
        return;
    case TScrollArrow::saRight:
        if (FArrowStyle == TArrowStyle::asSingle) {
            line(c - 1, m - 2, m + 3);
            line(c, m - 1, m + 2);
            canvas.SetPixel(c + 1, m, canvas.Pen()->Color());
        } else if (FArrowStyle == TArrowStyle::asDouble) {
            r.Left += 1;
            r.Top += 6;
            if (IsOnGlass()) {
                DrawDoubleArrowGlass(r);
            } else {
                canvas.Pen()->SetColor(clBlack);
                for (const TGlyphLine& l : DoubleArrowLines(r, ToolBarPixelsPerInch()))
                    line(l.X, l.Top, l.Bottom);
            }
        }
        return;
    case TScrollArrow::saBottom:
        r.Left += 1;
        r.Bottom -= 4;
        DrawCustomizeGlyph(r);
        return;
    default:
        return;
    }
}

// Disabled wins over down, down over hot. The normal state paints no face, leaving the parent
// visible, but still supplies the border colour that tints the glyph.
void TDizVistaButton::Paint()
{
    const TGlowButtonAppearance& a = *FAppearance;
    TColor c, cTo, cm, cmTo, border;
    TGDIPGradient g, gm;
    bool normal = false;
    if (!Enabled()) {
        c = a.ColorDisabled(), cTo = a.ColorDisabledTo(), cm = a.ColorMirrorDisabled();
        cmTo = a.ColorMirrorDisabledTo(), border = a.BorderColorDisabled();
        g = a.GradientDisabled(), gm = a.GradientMirrorDisabled();
    } else if (FMouseDown || FDown) {
        c = a.ColorDown(), cTo = a.ColorDownTo(), cm = a.ColorMirrorDown(), cmTo = a.ColorMirrorDownTo();
        border = a.BorderColorDown(), g = a.GradientDown(), gm = a.GradientMirrorDown();
    } else if (FMouseEnter) {
        c = a.ColorHot(), cTo = a.ColorHotTo(), cm = a.ColorMirrorHot(), cmTo = a.ColorMirrorHotTo();
        border = a.BorderColorHot(), g = a.GradientHot(), gm = a.GradientMirrorHot();
    } else {
        c = a.Color(), cTo = a.ColorTo(), cm = a.ColorMirror(), cmTo = a.ColorMirrorTo();
        border = a.BorderColor(), g = a.Gradient(), gm = a.GradientMirror();
        normal = true;
    }
    // Since the normal state is skipped, the transparent argument can only be true for a disabled
    // button or one held by FDown, with the mouse elsewhere.
    if (!normal)
        ribbon::PaintVistaButtonFace(*Canvas(), ClientRect(), c, cTo, cm, cmTo, border, g, gm,
            FTransparent && !FMouseEnter && !FMouseDown, FMouseEnter, FButtonPosition, true, true);
    PaintGlyph(border);
}
