/*
 * Holds a floating toolbar in a borderless form that is kept just large enough for the toolbar and
 * a painted border. A child control fills the form, paints that border and hands pointer events
 * back to the window. A press near an edge starts a resize, but dragging doesn't set the size
 * directly: it raises or lowers the toolbar's row count, and the window is then repositioned where
 * the opposite edge has to stay put. The edge, the reference point and the last direction are kept
 * between pointer events and reset on release.
 */
#include "ui/ribbon/dock/FloatingWindow.h"
#include "ui/ribbon/dock/ToolBarDocking.h"

#include "ui/ribbon/toolbar/CustomToolBar.h"

#include "platform/canvas/Canvas.h"
#include "platform/classes/Thread.h"

namespace {

// The window's surface: paints the border and passes pointer events on to the window.
class TFloatingFrame : public plat::TCustomControl {
public:
    explicit TFloatingFrame(TFloatingWindow* Window)
        : plat::TCustomControl(Window)
        , FWindow(Window)
    {
        SetControlStyle(ControlStyle() | plat::csCaptureMouse);
    }

protected:
    void Paint() override { FWindow->PaintBorder(*Canvas()); }
    void MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override
    {
        plat::TCustomControl::MouseDown(Button, Shift, X, Y);
        FWindow->MouseDown(Button, Shift, X, Y);
    }
    void MouseMove(plat::TShiftState Shift, int X, int Y) override
    {
        plat::TCustomControl::MouseMove(Shift, X, Y);
        FWindow->MouseMove(Shift, X, Y);
    }
    void MouseUp(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override
    {
        plat::TCustomControl::MouseUp(Button, Shift, X, Y);
        FWindow->MouseUp(Button, Shift, X, Y);
    }

private:
    // Not owned; the window is this control's owner and parent.
    TFloatingWindow* FWindow;
};

} // namespace

TFloatingWindow::TFloatingWindow(plat::TComponent* AOwner)
    : plat::TForm(AOwner)
    , FOwner(AOwner)
{
    plat::TBorderIcons none;
    none.biSystemMenu = none.biMinimize = none.biMaximize = false;
    SetBorderIcons(none);
    SetBorderStyle(plat::TFormBorderStyle::bsNone);
    Position = plat::TPosition::poDesigned;
    // The user works in the form while the toolbar floats: its buttons' hints show all the same.
    SetHintsWhenInactive(true);
    FFrame = new TFloatingFrame(this);
    FFrame->SetParent(this);
    // Filling the window makes the frame's coordinates the window's own, so X and Y can be
    // compared with Width() and Height().
    FFrame->SetAlign(plat::TAlign::alClient);
    // The window system's close (Alt+F4 while it has the activation) means the program's window,
    // as over the form itself; the toolbar's own close box hides the toolbar. A window of no form
    // only hides its toolbar.
    OnClose = [this](plat::TObject*, plat::TCloseAction& Action) {
        plat::TForm* form = PopupParent();
        if (!form) {
            if (FDizCustomToolBar)
                FDizCustomToolBar->Hide();
            return;
        }
        Action = plat::TCloseAction::caNone;
        // The form closes later, from the queue, not inside this handler. The lambda holds no
        // pointer to this window, and the token guards against a form destroyed in the meantime.
        plat::TThread::Queue([form, alive = form->AliveToken()] {
            if (alive)
                form->Close();
        });
    };
}

TFloatingWindow::~TFloatingWindow()
{
    MarkDestroying();
    // The toolbar drops its pointer to this window and is handed the last position, which is lost
    // otherwise.
    if (FDizCustomToolBar)
        Docking(*FDizCustomToolBar).ForgetWindow(this, { Left(), Top() });
}

const TToolBarHostPolicy& TFloatingWindow::Policy() const
{
    // The floating toolbar lays itself out and paints as a toolbar with no host (its caption and
    // borders come with its floating state).
    static constexpr TToolBarHostPolicy floating {};
    return floating;
}

void TFloatingWindow::SetDizCustomToolBar(TDizCustomToolBar* Value)
{
    FDizCustomToolBar = Value;
    SetWindowSize();
}

void TFloatingWindow::SetBorderWidth(int Value)
{
    if (Value == FBorderWidth)
        return;
    FBorderWidth = Value;
    SetWindowSize();
}

// Leaves the border plus one pixel on each side: with a border of 3, a toolbar of 100 by 40 gets a
// window of 108 by 48 and sits at 4, 4.
void TFloatingWindow::SetWindowSize()
{
    TDizCustomToolBar* t = FDizCustomToolBar;
    if (!t)
        return;
    const int b = FBorderWidth;
    SetBounds(Left(), Top(), t->Width() + 2 * b + 2, t->Height() + 2 * b + 2);
    if (t->Left() != b + 1 || t->Top() != b + 1)
        t->SetBounds(b + 1, b + 1, t->Width(), t->Height());
    FFrame->Invalidate();
}

void TFloatingWindow::PaintBorder(plat::TCanvas& C)
{
    C.Brush()->SetColor(Color());
    C.FillRect(plat::Rect(0, 0, Width(), Height()));
    if (FBorderColor == plat::clNone)
        return;
    const int b = FBorderWidth;
    C.Pen()->SetColor(FBorderColor);
    C.Pen()->SetWidth(b);
    C.Rectangle(1, 1, Width(), Height());
    // These pixels touch the toolbar's corners diagonally: with a border of 3 and a width of 108
    // they lie at 3 and 104, the toolbar between them at 4 to 103.
    C.SetPixel(b, b, FBorderColor);
    C.SetPixel(Width() - b - 1, b, FBorderColor);
    C.SetPixel(b, Height() - b - 1, FBorderColor);
    C.SetPixel(Width() - b - 1, Height() - b - 1, FBorderColor);
}

// Picks the edge within 5 pixels of the press; in a corner the first match wins, in the order
// right, bottom, left, top. The reference point is put on the edge itself, so a press at 105 in a
// window 108 wide measures from 108.
void TFloatingWindow::MouseDown(plat::TMouseButton Button, plat::TShiftState, int X, int Y)
{
    if (Button != plat::TMouseButton::mbLeft)
        return;
    const int w = Width(), h = Height();
    FResizingDir = 0;
    if (X >= w - 5 && X <= w) {
        FResizingClip = TResizingClip::rcRight;
        FMouseX = w;
        FMouseY = Y;
    } else if (Y >= h - 5 && Y <= h) {
        FResizingClip = TResizingClip::rcBottom;
        FMouseX = X;
        FMouseY = h;
    } else if (X >= 0 && X <= 5) {
        FResizingClip = TResizingClip::rcLeft;
        FMouseX = 0;
        FMouseY = Y;
    } else if (Y >= 0 && Y <= 5) {
        FResizingClip = TResizingClip::rcTop;
        FMouseX = X;
        FMouseY = 0;
    } else {
        return;
    }
    FResizing = true;
}

void TFloatingWindow::MouseUp(plat::TMouseButton, plat::TShiftState, int, int)
{
    FResizing = false;
    FResizingDir = 0;
    FMouseX = FMouseY = 0;
}

// With KeepFar the edge opposite the dragged one stays put: left 200 and width 108 end at 308, so
// a new width of 80 moves left to 228.
void TFloatingWindow::ChangeRows(int Rows, bool KeepFar)
{
    const int right = Left() + Width(), bottom = Top() + Height();
    FDizCustomToolBar->SetFloatingRows(Rows);
    if (!KeepFar)
        return;
    if (FResizingClip == TResizingClip::rcLeft)
        SetBounds(right - Width(), Top(), Width(), Height());
    else
        SetBounds(Left(), bottom - Height(), Width(), Height());
}

// Pulling a side outwards widens the window and so means fewer rows; pulling the top or bottom
// outwards means more. The count is compared afterwards because the toolbar may not accept the new
// one.
bool TFloatingWindow::Step(bool Outwards)
{
    const int rows = FDizCustomToolBar->FloatingState().FFloatingRows;
    switch (FResizingClip) {
    case TResizingClip::rcLeft:
        ChangeRows(Outwards ? rows - 1 : rows + 1, true);
        FMouseX = 0;
        break;
    case TResizingClip::rcRight:
        ChangeRows(Outwards ? rows - 1 : rows + 1, false);
        FMouseX = Width();
        break;
    case TResizingClip::rcTop:
        ChangeRows(Outwards ? rows + 1 : rows - 1, true);
        FMouseY = 0;
        break;
    case TResizingClip::rcBottom:
        ChangeRows(Outwards ? rows + 1 : rows - 1, false);
        FMouseY = Height();
        break;
    }
    FResizingDir = Outwards ? 1 : 2;
    const bool changed = FDizCustomToolBar->FloatingState().FFloatingRows != rows;
    if (changed)
        FFrame->Invalidate();
    return changed;
}

// Takes back the last step once the pointer returns to about where the edge would lie with the
// former count. For the right edge, with a border of 3 and a former width of 80, an outward step
// is undone at X of 86 or less. Left and top measure from the far edge.
void TFloatingWindow::Undo(int X, int Y)
{
    if (FResizingDir == 0)
        return;
    const bool out = FResizingDir == 1;
    const int rows = FDizCustomToolBar->FloatingState().FFloatingRows;
    const bool across = FResizingClip == TResizingClip::rcLeft || FResizingClip == TResizingClip::rcRight;
    // Left and right steps outwards lowered the count, top and bottom ones raised it.
    const int undo = across == out ? rows + 1 : rows - 1;
    int h = 0, w = 0;
    if (!FDizCustomToolBar->CalcFloatingSizeForRows(undo, h, w))
        return;
    const int b = FBorderWidth;
    bool due = false;
    switch (FResizingClip) {
    case TResizingClip::rcLeft:
        due = out ? X >= Width() - 2 * b - w : X <= Width() - 2 * b - w;
        break;
    case TResizingClip::rcRight:
        due = out ? X <= 2 * b + w : X >= 2 * b + w;
        break;
    case TResizingClip::rcTop:
        due = out ? Y >= Height() - 2 * b - h - 2 : Y <= Height() - 2 * b - h;
        break;
    case TResizingClip::rcBottom:
        due = out ? Y <= 2 * b + h + 2 : Y >= 2 * b + h;
        break;
    }
    if (!due)
        return;
    ChangeRows(undo, FResizingClip == TResizingClip::rcLeft || FResizingClip == TResizingClip::rcTop);
    FFrame->Invalidate();
}

void TFloatingWindow::MouseMove(plat::TShiftState Shift, int X, int Y)
{
    // Without a resize in progress, only the cursor changes; in a corner the sideways one wins.
    if (!FResizing || !(Shift & plat::ssLeft) || !FDizCustomToolBar) {
        const bool sides = (X >= 0 && X <= 5) || (X >= Width() - 5 && X <= Width());
        const bool ends = (Y >= 0 && Y <= 5) || (Y >= Height() - 5 && Y <= Height());
        const plat::TCursor want = sides ? plat::crSizeWE : ends ? plat::crSizeNS : FOldCursor;
        if (FFrame->Cursor() != want)
            FFrame->SetCursor(want);
        return;
    }
    const bool across = FResizingClip == TResizingClip::rcLeft || FResizingClip == TResizingClip::rcRight;
    const int d = across ? X - FMouseX : Y - FMouseY;
    const bool backwards = FResizingClip == TResizingClip::rcLeft || FResizingClip == TResizingClip::rcTop;
    const int outwards = backwards ? -d : d;
    // Going on in the same direction takes 3 pixels, a first step or a reversal 6, which keeps
    // small movements from flipping the row count. With the right edge at 108, the first outward
    // step comes at 114.
    if (outwards >= (FResizingDir == 1 ? 3 : 6))
        Step(true);
    else if (-outwards >= (FResizingDir == 2 ? 3 : 6))
        Step(false);
    else
        Undo(X, Y);
}
