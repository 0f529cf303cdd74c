#pragma once
// What the toolbar asks of its docking part (dock/ToolBarDocking.h): where it is docked or floats,
// the move between dock panels and its floating window, the drag, the floating window's rows and
// the toolbar's own saved place. The part is made by toolbarparts::MakeDocking and reaches the
// toolbar through IToolBarDockingSite.

#include <memory>

#include "ui/ribbon/toolbar/ToolBarState.h"

#include "platform/canvas/Types.h"

namespace plat {
class TControl;
struct TMessage;
} // namespace plat

class IToolBarHost;
class TDizDockPanel;
class TPersistence;

// The docking's settings and where the toolbar stands, as the toolbar reads them.
struct TToolBarDockingState {
    TDizDockPanel* FCurrentDock = nullptr;
    TDizDockPanel* FLastDock = nullptr;
    int FRow = -1; // its row in the current dock panel
    TDockableTo FDockableTo = DockableToAll;
    TDockMode FDockMode = TDockMode::dmAll;
    bool FAllowFloating = true;
    bool FLocked = false;
};

class IToolBarDocking {
public:
    virtual ~IToolBarDocking() = default;

    virtual const TToolBarDockingState& State() const = 0;
    // The dock panel the toolbar is docked in, and the last it was docked in, as hosts
    // (NoToolBarHost() without one).
    virtual IToolBarHost& DockHost() const = 0;
    virtual IToolBarHost& LastDockHost() const = 0;
    virtual const TToolBarFloatingState& FloatingState() const = 0;
    virtual void SetRow(int Value) = 0;
    virtual void SetDockableTo(TDockableTo Value) = 0;
    virtual void SetDockMode(TDockMode Value) = 0;
    // Cannot be switched off while floating.
    virtual void SetAllowFloating(bool Value) = 0;
    // Cannot be switched on while floating.
    virtual void SetLocked(bool Value) = 0;
    virtual void SetAutoDockOnClose(bool Value) = 0;
    virtual TPersistence& Persistence() = 0;

    // The toolbar's new parent, already set: a dock panel or a floating window is taken (true),
    // anything else is left to the toolbar. A refusing panel puts back OldParent and OldState.
    virtual bool EnterParent(plat::TControl* AParent, plat::TControl* OldParent, TToolBarState OldState) = 0;
    virtual void LeaveDock() = 0;
    virtual void SetDizDockPanel(TDizDockPanel* Value) = 0;
    virtual void Dock(TDizDockPanel* NewDockSite) = 0;
    virtual bool CanDockTo(const TDizDockPanel* Panel) const = 0;
    virtual void SetToolBarFloating(plat::TPoint P) = 0;
    // Before and after the toolbar's inherited handling; true when the message is taken.
    virtual bool DockingMessage(plat::TMessage& Message, bool Before) = 0;
    // A press on the toolbar's own elements clicks nothing: answers once that it was one.
    virtual bool TakeSuppressedClick() = 0;
    // The toolbar goes: the drag ends, its panel and floating window forget it.
    virtual void ToolBarGoing() = 0;

    // Layout: a docked toolbar's bounds as its panel allows them, the floating window following a
    // new size, the panel's rows following the toolbar's.
    virtual void ConstrainBounds(int& ALeft, int& ATop, int& AWidth, int& AHeight) = 0;
    virtual void FloatingSizeChanged() = 0;
    virtual void FullSizeChanged() = 0;
    virtual void UpdateDockRows() = 0;

    // Floating rows.
    virtual int GetMaxFloatingRows() const = 0;
    virtual bool CalcFloatingSizeForRows(int Rows, int& Thickness, int& Length) const = 0;
    // The floating size for the floating rows, visible controls only.
    virtual void CalcFloatingSize(int& Thickness, int& Length) const = 0;
    virtual void SetFloatingRows(int Value) = 0;

    // The toolbar's saved floating place and rows and the visibility of its named controls.
    virtual void LoadPosition() = 0;
    virtual void SavePosition() = 0;
};

class IToolBarDockingSite;
class TDizCustomToolBar;

namespace toolbarparts {
// Made in the part's own folder; the toolbar makes one when it is created.
std::unique_ptr<IToolBarDocking> MakeDocking(IToolBarDockingSite& Site, TDizCustomToolBar& Bar);
} // namespace toolbarparts
