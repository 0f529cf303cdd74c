#pragma once
// The toolbar's docking and floating part: entering and leaving dock panels and floating windows,
// the drag and its dock targets, the pointer on the toolbar's own elements (grip, floating caption
// and its buttons), the floating window following its form, the floating rows and the toolbar's own
// saved place. The toolbar holds it through IToolBarDocking; it reaches the toolbar through the
// toolbar's public API and IToolBarDockingSite.

#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarDockingPart.h"
#include "ui/ribbon/toolbar/ToolBarDockingSite.h"

struct TToolBarPositionRecord;

class TToolBarDocking final : public IToolBarDocking {
public:
    TToolBarDocking(IToolBarDockingSite& Site, TDizCustomToolBar& Bar);

    // IToolBarDocking
    const TToolBarDockingState& State() const override { return FState; }
    IToolBarHost& DockHost() const override;
    IToolBarHost& LastDockHost() const override;
    const TToolBarFloatingState& FloatingState() const override { return FFloating; }
    void SetRow(int Value) override { FState.FRow = Value; }
    void SetDockableTo(TDockableTo Value) override { FState.FDockableTo = Value; }
    void SetDockMode(TDockMode Value) override { FState.FDockMode = Value; }
    void SetAllowFloating(bool Value) override;
    void SetLocked(bool Value) override;
    void SetAutoDockOnClose(bool Value) override { FFloating.FAutoDockOnClose = Value; }
    TPersistence& Persistence() override { return *FPersistence.Settings; }
    bool EnterParent(plat::TControl* AParent, plat::TControl* OldParent, TToolBarState OldState) override;
    void LeaveDock() override;
    void SetDizDockPanel(TDizDockPanel* Value) override;
    void Dock(TDizDockPanel* NewDockSite) override;
    bool CanDockTo(const TDizDockPanel* Panel) const override;
    void SetToolBarFloating(plat::TPoint P) override;
    bool DockingMessage(plat::TMessage& Message, bool Before) override;
    bool TakeSuppressedClick() override;
    void ToolBarGoing() override;
    void ConstrainBounds(int& ALeft, int& ATop, int& AWidth, int& AHeight) override;
    void FloatingSizeChanged() override;
    void FullSizeChanged() override;
    void UpdateDockRows() override;
    int GetMaxFloatingRows() const override;
    bool CalcFloatingSizeForRows(int Rows, int& Thickness, int& Length) const override;
    void CalcFloatingSize(int& Thickness, int& Length) const override;
    void SetFloatingRows(int Value) override;
    void LoadPosition() override;
    void SavePosition() override;

    // The drag moves the toolbar under the pointer capture; X, Y in client pixels.
    void TrackDrag(int X, int Y);
    void DragMove(int X, int Y);
    void StopDrag();

    // For the dock panel, its rows and the floating window.
    bool& AllowBoundChange() { return FSite.BoundChangeAllowed(); }
    void Refit() { FSite.RefitForDocking(); }
    void Arrange(bool Resize) { FSite.ArrangeForDocking(Resize); }
    bool PersistSettingLoaded() const { return FPersistence.FPersistSettingLoaded; }
    void SetCurrentDock(TDizDockPanel* Panel) { FState.FCurrentDock = Panel; }
    // A panel that goes: the toolbar no longer names it.
    void ForgetPanel(const TDizDockPanel* Panel);
    // A floating window that goes before the toolbar: its place is kept for SavePosition.
    void ForgetWindow(const TFloatingWindow* Window, plat::TPoint Place);

private:
    bool Horizontal() const;
    int ControlLength(const plat::TControl* Control) const;
    // A refusing panel leaves the toolbar with its previous parent and state.
    void EnterDockPanel(TDizDockPanel* Panel, plat::TControl* OldParent, TToolBarState OldState);
    void EnterFloatingWindow();
    void DropFloatingWindow();
    void FollowFormVisibility(bool Showing);
    // The panel's screen rectangle grown by 15 pixels away from its edge.
    plat::TRect DockTargetRect(TDizDockPanel* Panel) const;
    void CollectDockTargets();
    void DockingMouseDown(int X, int Y);
    void DockingMouseMove(int X, int Y, bool LeftDown);
    void MouseLeft();
    void DockingMouseUp(int X, int Y);
    void VisibilityChanged(bool Before);
    // A motion or release of the drag at the client point of its message.
    void DragToPointer(int X, int Y);
    // Floats at (X, Y) on the screen with UsePoint, else at the pointer.
    void CreateFloatingWindow(int X, int Y, bool UsePoint);
    void CloseFloatingToolBar();
    // The floating window's Left and Top when floating, else the toolbar's.
    plat::TPoint GetPosition() const;
    // A sound saved place: floats there (a record of the toolbar's own name and floating) and shows
    // or hides its named controls.
    void ApplyPosition(const TToolBarPositionRecord& Record);
    // A floating window whose caption no screen's work area shows enough of to grab moves onto
    // the nearest work area.
    void KeepFloatingWindowReachable();

    IToolBarDockingSite& FSite;
    TDizCustomToolBar& FBar;
    TToolBarDockingState FState;
    TToolBarFloatingState FFloating;
    TToolBarPersistenceState FPersistence;
    bool FSupressClick = false;
};

// The toolbar's docking part, for the dock panel, its rows and the floating window.
TToolBarDocking& Docking(TDizCustomToolBar& Bar);
