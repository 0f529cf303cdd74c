// The maximized MDI child's minimize, restore and close buttons at the end of a full-size menu bar
// of an MDI frame: where they lie, how they paint, what the mouse does to them, and the form hook
// that repaints the toolbar when the frame moves or changes size.
#include "ui/ribbon/menubar/ToolBarMenuBar.h"

#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/support/DrawingPrimitives.h"

#include "platform/forms/Form.h"

#include <algorithm>

using namespace plat;

namespace {

// Side of the close button's square. BeforeButton gets the same 18 for the other two from its own
// literals 19 and 1, and the 21 in GetMDICloseRect is this size plus a 3-pixel margin, so all of
// them change together.
constexpr int kButton = 18;
constexpr TColor kGlyph = 0x000000;
constexpr TColor kGreyGlyph = 0x808080;

// Stands for "no button here". GetMDIRestoreRect and GetMDIMinimizeRect recognize it by Right <=
// Left, which is how one missing button removes the ones placed after it.
TRect Empty()
{
    return { 0, 0, 0, 0 };
}

// One 1-pixel line from A up to, not including, B; several points make a polyline.
void Line(TCanvas& C, std::initializer_list<TPoint> Points)
{
    auto it = Points.begin();
    C.MoveTo(it->X, it->Y);
    for (++it; it != Points.end(); ++it)
        C.LineTo(it->X, it->Y);
}

} // namespace

// Null both when the toolbar has no form and when that form has no active MDI child. It is asked
// again at each use, because the active child can change between a paint and a click.
TForm* TToolBarMenuBar::ActiveChild() const
{
    TForm* form = GetToolBarForm();
    return form ? form->ActiveMDIChild() : nullptr;
}

bool TToolBarMenuBar::AutoMDIButtons() const
{
    return FMDI.FAutoMDIButtons;
}

bool TToolBarMenuBar::MDIButtonsVisible() const
{
    return FMDI.FMDIButtonsVisible;
}

// While designing or loading, only the flag is stored and no form is hooked. Otherwise turning it
// on needs a full-size bar with a menu and a form to hook.
void TToolBarMenuBar::SetAutoMDIButtons(bool Value)
{
    auto& M = FMDI;
    if (Value == M.FAutoMDIButtons)
        return;
    M.FAutoMDIButtons = Value;
    if (FBar.ComponentState().csDesigning || FBar.ComponentState().csLoading)
        return;
    TForm* form = GetToolBarForm();
    if (Value && FBar.FullSize() && FBar.Menu() && form) {
        HookForm(form);
        return;
    }
    if (FMDIHook.Form()) {
        FMDIHook.Unhook();
        M.FMDIChildForm = nullptr;
        FBar.Invalidate();
    }
    // Also reached when turning on found no form, menu or full-size bar. The flag falls back to
    // false, so a later call with true is not stopped by the equality test at the top and can try
    // again.
    M.FAutoMDIButtons = false;
}

// Hooking the form that is already hooked changes nothing. For another form, the remembered child
// is dropped first, since it belonged to the former frame, and both callbacks are set before the
// hook goes live.
void TToolBarMenuBar::HookForm(TForm* Form)
{
    if (FMDIHook.Form() == Form)
        return;
    FMDI.FMDIChildForm = nullptr;
    // Each toolbar holds its own hook: two MDI frames repaint each their own menu bar.
    FMDIHook.AfterBoundsChange = [this](TObject*) { FBar.Invalidate(); };
    FMDIHook.AfterWindowStateChange = [this](TObject*) { FBar.Invalidate(); };
    FMDIHook.Hook(Form);
}

// The other two rectangles are derived from this one. On a horizontal bar 400 wide and 26 high
// without indicator, x is 400 - 21 = 379 and y is (26 - 18) / 2 = 4, which leaves 3 pixels free at
// the right. At height 20 the centring gives 1, so the minimum of 2 applies. A vertical bar swaps
// the two axes.
TRect TToolBarMenuBar::GetMDICloseRect() const
{
    const TForm* child = ActiveChild();
    if (!child || !child->BorderIcons().biSystemMenu)
        return Empty();
    const int indicator = FBar.ShowOptionIndicator() && !FBar.FullSize() ? FBar.PopupIndicatorWidth() : 0;
    int x = 0, y = 0;
    if (IsHorizontal(FBar.Position())) {
        x = FBar.Width() - 21 - indicator;
        y = std::max((FBar.Height() - kButton) / 2, 2);
    } else {
        y = FBar.Height() - 21 - indicator;
        x = std::max((FBar.Width() - kButton) / 2, 2);
    }
    return { x, y, x + kButton, y + kButton };
}

// The caption button that stands just before R along the bar: 19 px, one pixel apart.
TRect TToolBarMenuBar::BeforeButton(TRect R) const
{
    // The far edge is taken from the near edge before that one moves, so the order of the two
    // assignments matters. A close button at 379 to 397 gives restore 360 to 378, and that gives
    // minimize 341 to 359, each 18 wide.
    if (IsHorizontal(FBar.Position())) {
        R.Right = R.Left - 1;
        R.Left -= 19;
    } else {
        R.Bottom = R.Top - 1;
        R.Top -= 19;
    }
    return R;
}

// Built on the close rectangle, so a child without a system menu has no restore button either, and
// through it no minimize button. A floating toolbar keeps the close rectangle but loses these two.
TRect TToolBarMenuBar::GetMDIRestoreRect() const
{
    TRect r = GetMDICloseRect();
    if (r.Right <= r.Left || FBar.ToolBarState() == TToolBarState::tsFloating)
        return Empty();
    return BeforeButton(r);
}

TRect TToolBarMenuBar::GetMDIMinimizeRect() const
{
    TRect r = GetMDIRestoreRect();
    if (r.Right <= r.Left)
        return Empty();
    return BeforeButton(r);
}

bool TToolBarMenuBar::PtInMDIClose(TPoint P) const
{
    return GetMDICloseRect().Contains(P.X, P.Y);
}

// Being inside the rectangle is not enough: the child must allow maximizing. A button painted grey
// therefore takes neither hover nor press, and the mouse message goes on to the toolbar.
bool TToolBarMenuBar::PtInMDIRestore(TPoint P) const
{
    const TForm* child = ActiveChild();
    return GetMDIRestoreRect().Contains(P.X, P.Y) && child && child->BorderIcons().biMaximize;
}

bool TToolBarMenuBar::PtInMDIMinimize(TPoint P) const
{
    const TForm* child = ActiveChild();
    return GetMDIMinimizeRect().Contains(P.X, P.Y) && child && child->BorderIcons().biMinimize;
}

// Pressed wins over hot, and with neither all colours stay clNone, so nothing is drawn behind the
// glyph. A start colour without an end colour gives a plain fill instead of a gradient. The border
// is drawn last with a clear brush, so it does not cover the fill.
void TToolBarMenuBar::PaintMDIButton(TCanvas& Canvas, const TRect& R, bool Down, bool Hot)
{
    TButtonAppearance& a = FBar.CurrentStyler()->ButtonAppearance();
    TColor from = clNone, to = clNone, border = clNone;
    TGradientDirection direction = a.GradientDirection();
    if (Down) {
        from = a.ColorDown();
        to = a.ColorDownTo();
        border = a.BorderDownColor();
        direction = a.GradientDirectionDown();
    } else if (Hot) {
        from = a.ColorHot();
        to = a.ColorHotTo();
        border = a.BorderHotColor();
        direction = a.GradientDirectionHot();
    }
    if (from != clNone && to != clNone) {
        DrawSteppedGradient(Canvas, from, to, 40, R, direction == TGradientDirection::gdHorizontal);
    } else if (from != clNone) {
        Canvas.Pen()->SetColor(from);
        Canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
        Canvas.Brush()->SetColor(from);
        Canvas.Rectangle(R);
    }
    if (border != clNone) {
        Canvas.Pen()->SetColor(border);
        Canvas.Brush()->SetStyle(TBrushStyle::bsClear);
        Canvas.Rectangle(R);
    }
}

void TToolBarMenuBar::PaintMDIButtons(TCanvas& Canvas)
{
    auto& M = FMDI;
    // Painting is where the visible flag is decided. The mouse methods and the click methods read
    // the result, so the buttons react only after a paint that showed them, and a child that is no
    // longer maximized needs a repaint to switch them off.
    M.FMDIChildForm = ActiveChild();
    TForm* child = M.FMDIChildForm;
    M.FMDIButtonsVisible = M.FAutoMDIButtons && child && child->WindowState() == TWindowState::wsMaximized
        && FBar.ToolBarState() != TToolBarState::tsFloating;
    if (!M.FMDIButtonsVisible)
        return;
    const bool horizontal = IsHorizontal(FBar.Position());
    const TRect close = GetMDICloseRect();
    const TRect restore = GetMDIRestoreRect();
    const TRect minimize = GetMDIMinimizeRect();
    PaintMDIButton(Canvas, close, M.FMDIDownCloseBtn, M.FMDIHotCloseBtn);
    PaintMDIButton(Canvas, restore, M.FMDIDownMaxBtn, M.FMDIHotMaxBtn);
    PaintMDIButton(Canvas, minimize, M.FMDIDownMinBtn, M.FMDIHotMinBtn);
    Canvas.Pen()->SetWidth(1);
    // Top left corner of an 8 x 8 glyph centred in the button. For an 18-pixel button the offset
    // is (18 - 8) / 2 = 5.
    const auto origin = [](const TRect& r) {
        return TPoint { r.Left + (r.Width() - 8) / 2, r.Top + (r.Height() - 8) / 2 };
    };
    Canvas.Pen()->SetColor(kGlyph);
    TPoint g = origin(close);
    Line(Canvas, { { g.X, g.Y + 7 }, { g.X + 8, g.Y } });
    Line(Canvas, { { g.X + 1, g.Y + 7 }, { g.X + 7, g.Y } });
    Line(Canvas, { { g.X, g.Y + 1 }, { g.X + 8, g.Y + 8 } });
    Line(Canvas, { { g.X + 1, g.Y + 1 }, { g.X + 7, g.Y + 8 } });
    if (restore.Right > restore.Left) {
        Canvas.Pen()->SetColor(child->BorderIcons().biMaximize ? kGlyph : kGreyGlyph);
        g = origin(restore);
        const int r = restore.Right;
        // Two overlapping windows, each with a double line as its title. Line leaves out its last
        // point, so the ends lie one pixel past what is drawn.
        if (horizontal) {
            Line(Canvas, { { g.X + 2, g.Y }, { g.X + 8, g.Y } });
            Line(Canvas, { { g.X + 2, g.Y + 1 }, { g.X + 8, g.Y + 1 } });
            Line(Canvas, { { g.X + 8, g.Y }, { g.X + 8, g.Y + 6 } });
            Line(Canvas, { { g.X, g.Y + 3 }, { g.X + 7, g.Y + 3 } });
            Line(Canvas, { { g.X, g.Y + 4 }, { g.X + 7, g.Y + 4 } });
            Line(Canvas, { { g.X, g.Y + 4 }, { g.X, g.Y + 8 }, { g.X + 6, g.Y + 8 }, { g.X + 6, g.Y + 4 } });
        } else {
            // The same picture turned for a vertical bar, measured from the right edge. With a
            // button 18 wide, r - 13 is the same column as g.X, so the glyph keeps the centred
            // place that origin computed.
            Line(Canvas, { { r - 5, g.Y + 2 }, { r - 5, g.Y + 8 } });
            Line(Canvas, { { r - 6, g.Y + 2 }, { r - 6, g.Y + 8 } });
            Line(Canvas, { { r - 5, g.Y + 8 }, { r - 11, g.Y + 8 } });
            Line(Canvas, { { r - 8, g.Y }, { r - 8, g.Y + 7 } });
            Line(Canvas, { { r - 9, g.Y }, { r - 9, g.Y + 7 } });
            Line(Canvas, { { r - 9, g.Y }, { r - 13, g.Y }, { r - 13, g.Y + 6 }, { r - 9, g.Y + 6 } });
        }
    }
    if (minimize.Right > minimize.Left) {
        Canvas.Pen()->SetColor(child->BorderIcons().biMinimize ? kGlyph : kGreyGlyph);
        if (horizontal) {
            // A 6-pixel bar, two lines thick, centred along the button and near its bottom: for 18
            // pixels it starts (18 - 6) / 2 = 6 from the left. On a vertical bar it stands upright
            // near the left edge instead.
            const TPoint o { minimize.Left + (minimize.Width() - 6) / 2, minimize.Bottom - 6 };
            Line(Canvas, { { o.X, o.Y }, { o.X + 6, o.Y } });
            Line(Canvas, { { o.X, o.Y + 1 }, { o.X + 6, o.Y + 1 } });
        } else {
            const TPoint o { minimize.Left + 5, minimize.Top + (minimize.Height() - 6) / 2 };
            Line(Canvas, { { o.X, o.Y }, { o.X, o.Y + 6 } });
            Line(Canvas, { { o.X + 1, o.Y }, { o.X + 1, o.Y + 6 } });
        }
    }
}

// Fetches the child again instead of trusting the one remembered by the last paint, and repeats
// the conditions under which the buttons show. If the child was restored or the bar began to float
// since then, the click does nothing.
void TToolBarMenuBar::MDICloseClick()
{
    auto& M = FMDI;
    M.FMDIChildForm = ActiveChild();
    TForm* child = M.FMDIChildForm;
    if (M.FAutoMDIButtons && child && child->WindowState() == TWindowState::wsMaximized
        && M.FMDIButtonsVisible && FBar.ToolBarState() != TToolBarState::tsFloating)
        child->Close();
}

void TToolBarMenuBar::MDIRestoreClick()
{
    auto& M = FMDI;
    M.FMDIChildForm = ActiveChild();
    TForm* child = M.FMDIChildForm;
    if (M.FAutoMDIButtons && child && child->WindowState() == TWindowState::wsMaximized
        && M.FMDIButtonsVisible && FBar.ToolBarState() != TToolBarState::tsFloating
        && child->BorderIcons().biMaximize)
        child->SetWindowState(TWindowState::wsNormal);
}

void TToolBarMenuBar::MDIMinimizeClick()
{
    auto& M = FMDI;
    M.FMDIChildForm = ActiveChild();
    TForm* child = M.FMDIChildForm;
    if (M.FAutoMDIButtons && child && child->WindowState() == TWindowState::wsMaximized
        && M.FMDIButtonsVisible && FBar.ToolBarState() != TToolBarState::tsFloating
        && child->BorderIcons().biMinimize)
        child->SetWindowState(TWindowState::wsMinimized);
}

// Returns true when the press belongs to a button, which keeps the toolbar from handling it as
// well. At most one down flag is set per press, and MDIMouseUp acts on that flag.
bool TToolBarMenuBar::MDIMouseDown(TPoint P)
{
    auto& M = FMDI;
    if (!M.FMDIButtonsVisible)
        return false;
    bool* down = PtInMDIClose(P) ? &M.FMDIDownCloseBtn
        : PtInMDIRestore(P)      ? &M.FMDIDownMaxBtn
        : PtInMDIMinimize(P)     ? &M.FMDIDownMinBtn
                                 : nullptr;
    if (!down)
        return false;
    *down = true;
    FBar.Invalidate();
    return true;
}

bool TToolBarMenuBar::MDIMouseMove(TPoint P)
{
    auto& M = FMDI;
    if (!M.FMDIButtonsVisible)
        return false;
    const bool close = PtInMDIClose(P), restore = PtInMDIRestore(P), minimize = PtInMDIMinimize(P);
    // Repaints only when a hot state changes, not on each mouse move.
    if (close != M.FMDIHotCloseBtn || restore != M.FMDIHotMaxBtn || minimize != M.FMDIHotMinBtn) {
        M.FMDIHotCloseBtn = close;
        M.FMDIHotMaxBtn = restore;
        M.FMDIHotMinBtn = minimize;
        FBar.Invalidate();
    }
    // Also true while a button is held, even with the mouse outside all three, so the toolbar does
    // not react to a move that began as a press here.
    return M.FMDIDownCloseBtn || M.FMDIDownMaxBtn || M.FMDIDownMinBtn || close || restore || minimize;
}

bool TToolBarMenuBar::MDIMouseUp(TPoint P)
{
    auto& M = FMDI;
    const bool close = M.FMDIDownCloseBtn, restore = M.FMDIDownMaxBtn, minimize = M.FMDIDownMinBtn;
    if (!close && !restore && !minimize)
        return false;
    // The pressed states are cleared before the command runs, because closing, restoring or
    // minimizing the child can lead to a new paint that must not show a button still down.
    M.FMDIDownCloseBtn = M.FMDIDownMaxBtn = M.FMDIDownMinBtn = false;
    FBar.Invalidate();
    // Close acts only when released over it; restore and minimize wherever released.
    if (close && PtInMDIClose(P))
        MDICloseClick();
    else if (restore)
        MDIRestoreClick();
    else if (minimize)
        MDIMinimizeClick();
    return true;
}
