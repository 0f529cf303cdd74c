#pragma once
// The toolbar's docking steps, for the toolbar's own sources: entering and leaving dock panels and
// floating windows, the dock targets of a drag, the pointer on the toolbar's own elements, and the
// floating window following its form.

#include "ui/ribbon/toolbar/CustomToolBar.h"

class TToolBarDocking {
public:
    static bool DockingParent(TDizCustomToolBar& B, plat::TControl* AParent);
    static void LeaveDock(TDizCustomToolBar& B);
    // A refusing panel leaves the toolbar with its previous parent and state.
    static void EnterDockPanel(TDizCustomToolBar& B, TDizDockPanel* Panel, plat::TControl* OldParent);
    static void EnterFloatingWindow(TDizCustomToolBar& B);
    static void DropFloatingWindow(TDizCustomToolBar& B);
    static void FollowFormVisibility(TDizCustomToolBar& B, bool Showing);
    static void FloatingSizeChanged(TDizCustomToolBar& B);
    // The panel's screen rectangle grown by 15 pixels away from its edge.
    static plat::TRect DockTargetRect(TDizCustomToolBar& B, TDizDockPanel* Panel);
    static void CollectDockTargets(TDizCustomToolBar& B);
    static void DockingMouseDown(TDizCustomToolBar& B, int X, int Y);
    static void DockingMouseMove(TDizCustomToolBar& B, int X, int Y, bool LeftDown);
    static void MouseLeft(TDizCustomToolBar& B);
    static void DockingMouseUp(TDizCustomToolBar& B, int X, int Y);
    // Before and after the inherited handling; true when the message is taken.
    static bool DockingMessage(TDizCustomToolBar& B, plat::TMessage& Message, bool Before);
    static void VisibilityChanged(TDizCustomToolBar& B, bool Before);
    // The drag moves the toolbar under the pointer capture; X, Y in client pixels.
    static void TrackDrag(TDizCustomToolBar& B, plat::TShiftState Shift, int X, int Y);
    static void DragMove(TDizCustomToolBar& B, plat::TShiftState Shift, int X, int Y);
    // A motion or release of the drag at the client point of its message.
    static void DragToPointer(TDizCustomToolBar& B, int X, int Y);
    static void StopDrag(TDizCustomToolBar& B);
    // Floats at (X, Y) on the screen with UsePoint, else at the pointer.
    static void CreateFloatingWindow(TDizCustomToolBar& B, int X, int Y, bool UsePoint);
    static void CloseFloatingToolBar(TDizCustomToolBar& B);
    // The floating window's Left and Top when floating, else the toolbar's.
    static plat::TPoint GetPosition(const TDizCustomToolBar& B);
    // The floating size for the floating rows, visible controls only.
    static void CalcFloatingSize(const TDizCustomToolBar& B, int& Thickness, int& Length);

    // For the dock panel, its rows and the floating window.
    static bool& AllowBoundChange(TDizCustomToolBar& B) { return B.FAllowBoundChange; }
    static void Refit(TDizCustomToolBar& B) { B.UpdateOverflow(); }
    static bool PersistSettingLoaded(const TDizCustomToolBar& B)
    {
        return B.FPersistence.FPersistSettingLoaded;
    }
    static void Arrange(TDizCustomToolBar& B, bool Resize) { B.ArrangeControls(Resize); }
    static void SetCurrentDock(TDizCustomToolBar& B, TDizDockPanel* Panel) { B.FCurrentDock = Panel; }
    // A panel that goes: the toolbar no longer names it.
    static void ForgetPanel(TDizCustomToolBar& B, const TDizDockPanel* Panel)
    {
        if (B.FCurrentDock == Panel)
            B.FCurrentDock = nullptr;
        if (B.FLastDock == Panel)
            B.FLastDock = nullptr;
        B.FRow = -1;
    }
    static void ForgetWindow(TDizCustomToolBar& B, const TFloatingWindow* Window, plat::TPoint Place)
    {
        if (B.FFloating.FFloatingWindow != Window)
            return;
        B.FFloating.FFloatingWindow = nullptr;
        B.FFloating.FLastWindowPlace = Place;
    }
};
