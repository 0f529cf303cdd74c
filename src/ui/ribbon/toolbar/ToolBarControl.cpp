/*
 * Moves a toolbar control between toolbars and re-sizes it when its orientation or automatic
 * sizing changes.
 */
#include "ui/ribbon/toolbar/ToolBarControl.h"

#include "ui/ribbon/toolbar/CustomToolBar.h"

#include <stdexcept>

std::string VersionText(int VersionNr)
{
    const auto v = static_cast<unsigned>(VersionNr);
    return std::to_string(v >> 24) + "." + std::to_string((v >> 16) & 0xFF) + "."
        + std::to_string((v >> 8) & 0xFF) + "." + std::to_string(v & 0xFF);
}

TDizCustomToolBarControl::TDizCustomToolBarControl(plat::TComponent* AOwner)
    : plat::TGraphicControl(AOwner)
{
    // Separators and buttons paint only their lines and faces over the toolbar's background.
    SetControlStyle(ControlStyle() | plat::csParentBackground);
}

void TDizCustomToolBarControl::SetZuzAdirAdo(TDizCustomToolBar* Value)
{
    if (Value == FZuzAdirAdo)
        return;
    // Leaving the old list comes first because it also clears FZuzAdirAdo; the check below can
    // then tell whether the new toolbar set the link.
    if (FZuzAdirAdo)
        FZuzAdirAdo->RemoveControlFromList(this);
    SetParent(Value);
    if (Value) {
        Value->InsertControlInList(this);
        if (!FZuzAdirAdo)
            throw std::runtime_error("ZuzAdirAdo not set");
    }
}

void TDizCustomToolBarControl::SetPosition(TDockAlign Value)
{
    if (Value == FPosition)
        return;
    FPosition = Value;
    AdjustSize();
    Invalidate();
}

void TDizCustomToolBarControl::SetAutoSize(bool Value)
{
    if (Value == FAutoSize)
        return;
    FAutoSize = Value;
    // Switching it off keeps the present size.
    if (Value)
        AdjustSize();
}
