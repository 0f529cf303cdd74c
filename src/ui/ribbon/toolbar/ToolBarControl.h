#pragma once
// The light-weight controls a ribbon toolbar arranges in its ordered list: the base knows the
// toolbar (or quick access toolbar) holding it and the orientation the toolbar gives it. The
// toolbar sets and clears the link (ToolBarControlList.cpp); a control never outlives it with a
// link, as the toolbar clears every link it still holds when it is destroyed.

#include "ui/menus_styles/ToolBarItems.h"
#include "ui/ribbon/toolbar/ToolBarQuickAccess.h"

#include "platform/forms/GraphicControl.h"

#include <string>

class TDizCustomToolBar;
class TDizQuickAccessToolBar;

enum class TToolBarButtonState { absUp, absDisabled, absDown, absDropDown, absExclusive };
enum class TDizToolButtonStyle { tasButton, tasCheck };
enum class TRotateDirection { rdNormal, rdReverse };
enum class TDizSeparatorStyle { ssOffice2003, ssBlank };

// Laid out left to right: on a top or bottom toolbar, or when the control does not rotate.
inline bool IsHorizontalLayout(TDockAlign Position, bool CanRotate)
{
    return Position == TDockAlign::daTop || Position == TDockAlign::daBottom || !CanRotate;
}

// The version text of the family: the number's four bytes, highest first, joined by ".".
std::string VersionText(int VersionNr);

class TDizCustomToolBarControl : public plat::TGraphicControl {
public:
    explicit TDizCustomToolBarControl(plat::TComponent* AOwner);

    TDizCustomToolBar* ZuzAdirAdo() const { return FZuzAdirAdo; }
    // Moves the control to another toolbar (nullptr: none); raises "ZuzAdirAdo not set" when the
    // new toolbar did not take it into its list (the control is re-parented all the same).
    virtual void SetZuzAdirAdo(TDizCustomToolBar* Value);
    TDizQuickAccessToolBar* DizQuickAccessToolBar() const { return FDizQuickAccessToolBar; }
    // The links alone, kept in step by whoever holds the control in its list: the toolbar (which
    // gives its orientation too) and a container lending its toolbar call LinkZuzAdirAdo, the
    // quick access toolbar LinkQuickAccessToolBar. Nothing moves or re-sizes.
    void LinkZuzAdirAdo(TDizCustomToolBar* Bar) { FZuzAdirAdo = Bar; }
    void LinkZuzAdirAdo(TDizCustomToolBar* Bar, TDockAlign Orientation)
    {
        FZuzAdirAdo = Bar;
        FPosition = Orientation;
    }
    void LinkQuickAccessToolBar(TDizQuickAccessToolBar* Bar, IToolBarQuickAccess* Questions)
    {
        FDizQuickAccessToolBar = Bar;
        FQuickAccess = Questions;
    }
    // The toolbar tells its controls that a component they may point at (its image list) goes,
    // as the class library tells the components of a form.
    void ComponentGoing(plat::TComponent* AComponent)
    {
        Notification(AComponent, plat::TOperation::opRemove);
    }

    TDockAlign Position() const { return FPosition; }
    // A change re-sizes and repaints.
    void SetPosition(TDockAlign Value);

    bool AutoSize() const { return FAutoSize; }
    virtual void SetAutoSize(bool Value);
    // Fits the control to its content; the classes decide.
    virtual void AdjustSize() { }

protected:
    TDizCustomToolBar* FZuzAdirAdo = nullptr;
    TDockAlign FPosition = TDockAlign::daTop;
    TDizQuickAccessToolBar* FDizQuickAccessToolBar = nullptr;
    // The same toolbar, asked through what its buttons may ask of it.
    IToolBarQuickAccess* FQuickAccess = nullptr;

private:
    bool FAutoSize = false;
};
