#pragma once
// The window of a floating toolbar: a frameless tool window of the toolbar's form (above it, out of
// the task list and the window switcher; one of no form stays on top) whose client area is the
// toolbar plus a painted border. It sizes itself around the toolbar, and a drag on any of its edges
// changes the number of rows the toolbar lays its controls out in (6 pixels for the first step of
// a drag, 3 for each further one the same way, undone when the pointer comes back). The window
// system's close of it closes the form. Moving it is the toolbar's business.

#include "ui/ribbon/toolbar/ToolBarHost.h"

#include "platform/forms/CustomControl.h"
#include "platform/forms/Form.h"

class TDizCustomToolBar;

enum class TResizingClip { rcLeft, rcTop, rcRight, rcBottom };

class TFloatingWindow : public plat::TForm, public TNoToolBarHost {
public:
    explicit TFloatingWindow(plat::TComponent* AOwner);
    ~TFloatingWindow() override;

    // IToolBarHost: a floating toolbar takes nothing from its window.
    const TToolBarHostPolicy& Policy() const override;

    TDizCustomToolBar* DizCustomToolBar() const { return FDizCustomToolBar; }
    // Takes the toolbar and sizes itself around it.
    void SetDizCustomToolBar(TDizCustomToolBar* Value);
    // The toolbar let the window go: nothing is sized or hidden for it any more.
    void ForgetToolBar() { FDizCustomToolBar = nullptr; }
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value);
    plat::TColor BorderColor() const { return FBorderColor; }
    // Painted at the next repaint.
    void SetBorderColor(plat::TColor Value) { FBorderColor = Value; }
    // The toolbar plus 2 x (BorderWidth + 1) each way; the toolbar at (BorderWidth + 1) both ways.
    void SetWindowSize();
    bool Resizing() const { return FResizing; }

    // Edge drags, in window pixels (the window's frame passes its pointer events on).
    void MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y);
    void MouseMove(plat::TShiftState Shift, int X, int Y);
    void MouseUp(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y);
    // The border onto Canvas, sized as the window.
    void PaintBorder(plat::TCanvas& Canvas);
    plat::TControl* Frame() const { return FFrame; }

private:
    bool Step(bool Outwards);
    void Undo(int X, int Y);
    // Sets the row count; with KeepFar the edge opposite the dragged one stays on the screen.
    void ChangeRows(int Rows, bool KeepFar);

    TDizCustomToolBar* FDizCustomToolBar = nullptr;
    plat::TComponent* FOwner;
    int FBorderWidth = 2;
    plat::TColor FBorderColor = 0x6D6D6D;
    plat::TCursor FOldCursor = plat::crDefault;
    bool FResizing = false;
    int FMouseX = 0;
    int FMouseY = 0;
    int FResizingDir = 0;
    TResizingClip FResizingClip = TResizingClip::rcRight;
    plat::TCustomControl* FFrame = nullptr;
};
