/*
 * Keeps an auto-sized separator 10 pixels thick and stretched across its toolbar, and asks for a
 * repaint when its style or line colour really changes.
 */
#include "ui/ribbon/ToolBarSeparator.h"

#include "ui/ribbon/CustomToolBar.h"

TZuzAdirAdoSeparator::TZuzAdirAdoSeparator(plat::TComponent* AOwner)
    : TDizCustomToolBarControl(AOwner)
{
    SetAutoSize(true);
    SetBounds(0, 0, 10, 22);
}

void TZuzAdirAdoSeparator::AdjustSize()
{
    if (!AutoSize())
        return;
    const TDizCustomToolBar* bar = ZuzAdirAdo();
    if (Position() == TDockAlign::daTop || Position() == TDockAlign::daBottom) {
        int height = Height();
        // For a bar 80 high the result is 76, or 60 on a ribbon page with a 16-pixel caption.
        // Without a bar that positions its controls, the height stays.
        if (bar && bar->AutoPositionControls())
            height
                = bar->Height() - (toolbarseam::IsRibbonPage(bar->Parent()) ? bar->CaptionHeight() : 0) - 4;
        SetBounds(Left(), Top(), 10, height);
    } else {
        SetBounds(Left(), Top(), bar ? bar->Width() - 4 : Width(), 10);
    }
}

void TZuzAdirAdoSeparator::SetSeparatorStyle(TDizSeparatorStyle Value)
{
    if (Value == FSeparatorStyle)
        return;
    FSeparatorStyle = Value;
    Invalidate();
}

void TZuzAdirAdoSeparator::SetLineColor(plat::TColor Value)
{
    if (Value == FLineColor)
        return;
    FLineColor = Value;
    Invalidate();
}

void TZuzAdirAdoSeparator::Paint()
{
    // Seam (toolbar painting): the etched line is drawn by the painting part.
}
