/*
 * Draws a divider between toolbar controls and fits it to its bar: 10 pixels along the bar's
 * length, stretched across it. Sizing and painting both test Position(), so top or bottom docking
 * gives a vertical line and other values a horizontal one. The setters only repaint, as style and
 * colour play no part in the size.
 */
#include "ui/ribbon/toolbar/ToolBarSeparator.h"

#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"

#include "platform/classes/Persistent.h"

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
        // A bar 30 high with a 6 high caption to keep clear gives 30 - 6 - 4 = 20. With no bar, or
        // one that does not position its controls, the current height stays.
        if (bar && bar->AutoPositionControls())
            height = bar->Height() - (bar->Host().Policy().KeepsControlsOffCaption ? bar->CaptionHeight() : 0)
                - 4;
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

void TZuzAdirAdoSeparator::Assign(const plat::TObject* Source)
{
    if (const auto* from = dynamic_cast<const TZuzAdirAdoSeparator*>(Source)) {
        SetSeparatorStyle(from->FSeparatorStyle);
        SetLineColor(from->FLineColor);
        return;
    }
    const auto* persistent = dynamic_cast<const plat::TPersistent*>(Source);
    // A null Source fails each cast and is reported as "nil", so it throws too.
    const std::string from = persistent                        ? persistent->ClassName()
        : dynamic_cast<const TDizCustomToolBarButton*>(Source) ? "TZuzAdirAdoButton"
                                                               : (Source ? "TObject" : "nil");
    throw plat::EConvertError("Cannot assign a " + from + " to a TZuzAdirAdoSeparator");
}

void TZuzAdirAdoSeparator::Paint()
{
    // A blank separator still takes up its bounds, which leaves a plain gap.
    if (FSeparatorStyle == TDizSeparatorStyle::ssBlank)
        return;
    plat::TCanvas& c = *Canvas();
    const plat::TRect R = ClientRect();
    const bool across = Position() == TDockAlign::daTop || Position() == TDockAlign::daBottom;
    // The etched look: the line, then a white one a pixel down and right.
    for (int d = 0; d < 2; ++d) {
        c.Pen()->SetColor(d == 0 ? FLineColor : plat::clWhite);
        if (across) {
            // In a 10 by 22 client area the first line runs from (5, 3) to (5, 19), the white one
            // from (6, 4) to (6, 20).
            const int x = R.Left + (R.Right - R.Left) / 2 + d;
            c.MoveTo(x, R.Top + 3 + d);
            c.LineTo(x, R.Bottom - 3 + d);
        } else {
            const int y = R.Top + (R.Bottom - R.Top) / 2 + d;
            c.MoveTo(R.Left + 3 + d, y);
            c.LineTo(R.Right - 3 + d, y);
        }
    }
}
