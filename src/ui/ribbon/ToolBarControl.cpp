/*
 * Ties a graphic control to its toolbar and resizes it when its position or automatic sizing
 * changes.
 */
#include "ui/ribbon/ToolBarControl.h"

#include "ui/ribbon/CustomToolBar.h"

#include <stdexcept>

TDizCustomToolBarControl::TDizCustomToolBarControl(plat::TComponent* AOwner)
    : plat::TGraphicControl(AOwner)
{
}

void TDizCustomToolBarControl::SetZuzAdirAdo(TDizCustomToolBar* Value)
{
    if (Value == FZuzAdirAdo)
        return;
    // Leaves the old toolbar's list before the parent changes.
    if (FZuzAdirAdo)
        FZuzAdirAdo->RemoveControlFromList(this);
    SetParent(Value);
    if (Value) {
        Value->InsertControlInList(this);
        // This method never writes FZuzAdirAdo itself; it relies on InsertControlInList to have
        // set it, and throws otherwise.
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
    if (Value)
        AdjustSize();
}
