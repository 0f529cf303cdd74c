// The ribbon form's painting: its border lines, the tones mode's side lines and size grip; and
// the flat tones mode itself, entered from a colour-tone scheme and left when the pager leaves
// its Metro look.
#include "ui/ribbon/form/ZuzAdirAdoForm.h"

#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/unit/RibbonUnit.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/canvas/Canvas.h"
#include "platform/classes/ScopedRestore.h"

#include <cmath>

void TZuzAdirAdoForm::PaintFrame(plat::TCanvas& Canvas)
{
    Canvas.Brush()->SetStyle(plat::TBrushStyle::bsSolid);
    Canvas.Brush()->SetColor(Color() == plat::clDefault ? plat::clBtnFace : Color());
    Canvas.FillRect(plat::Rect(0, 0, Width(), Height()));
    if (!FSubClassAsRibbon && !FItones)
        return;
    plat::TColor line = plat::clGray;
    int sideLength = 0;
    if (TZuzAdirAdoPager* pager = FirstPager()) {
        if (pager->CurrentToolBarStyler())
            line = pager->CurrentToolBarStyler()->FormBorderColor();
        sideLength = pager->Caption().Height() + 25;
    }
    const int w = Width(), h = Height();
    const bool maximized = WindowState() == plat::TWindowState::wsMaximized;
    Canvas.Brush()->SetStyle(plat::TBrushStyle::bsClear);
    Canvas.Pen()->SetColor(FItones ? FBorderClr : line);
    if (FThickBorder && !maximized && !FItones) {
        const int p = static_cast<int>(std::lround(4 * RibbonDPIScale()));
        Canvas.Pen()->SetWidth(p);
        Canvas.Rectangle(p / 2, p / 2, w - p / 2 + 1, h - p / 2 + 1);
    } else {
        Canvas.Pen()->SetWidth(1);
        Canvas.Rectangle(0, 0, w, h);
        if (FItones && sideLength > 0) {
            Canvas.Pen()->SetWidth(FBorderWidth);
            Canvas.MoveTo(w - 1, 0);
            Canvas.LineTo(w - 1, sideLength);
            Canvas.MoveTo(0, 0);
            Canvas.LineTo(0, sideLength);
            Canvas.MoveTo(1, 0);
            Canvas.LineTo(1, sideLength);
        }
    }
    Canvas.Pen()->SetWidth(1);
    Canvas.Brush()->SetStyle(plat::TBrushStyle::bsSolid);
    Canvas.Brush()->SetColor(FSizeGripColor);
    for (const plat::TRect& square : SizeGripSquares())
        Canvas.FillRect(square);
}

std::vector<plat::TRect> TZuzAdirAdoForm::SizeGripSquares() const
{
    std::vector<plat::TRect> squares;
    if (!FItones || !FSizeGrip || WindowState() == plat::TWindowState::wsMaximized
        || ComponentState().csDesigning)
        return squares;
    const int r = Width() - 3, b = Height() - 3;
    // Four squares on the bottom row, one fewer on each row above, every row ending at the right.
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 4 - row; ++i) {
            const int x = r - 3 * i, y = b - 3 * row;
            squares.push_back(plat::Rect(x - 2, y - 2, x, y));
        }
    return squares;
}

void TZuzAdirAdoForm::SetBorderColor(plat::TColor Value)
{
    FBorderClr = Value;
    FSurface->Invalidate();
}

void TZuzAdirAdoForm::SetSideLineWidth(int Value)
{
    FBorderWidth = Value;
    FSurface->Invalidate();
}

void TZuzAdirAdoForm::InitColorTones()
{
    FSizeGripColor = 0xF2BC00;
    // A ribbon form made after a scheme was set adopts it.
    if (!IsColorTonesCleared(MetroTones()))
        SetColorTones(MetroTones());
}

void TZuzAdirAdoForm::SetColorTones(const TColorTones& ATones)
{
    if (FItonesBeingSet)
        return;
    plat::TScopedRestore<bool> busy(FItonesBeingSet, true);
    MetroTones() = ATones;
    FBorderClr = ATones.Selected.BrushColor;
    FSizeGripColor = ATones.Selected.BrushColor;
    if (ComponentState().csLoading || FDoSetMetro) {
        FDoSetMetro = true;
        return;
    }
    EnterTonesMode();
    if (TZuzAdirAdoPager* pager = FirstPager())
        pager->SetColorTones(ATones);
    Relayout();
    if (Active())
        BringToFront();
}

void TZuzAdirAdoForm::TakePagerTones(const TColorTones& Tones)
{
    SetColorTones(Tones);
    SetSideLineWidth(2);
}

void TZuzAdirAdoForm::TakePagerOfficeTones(const TColorTones& Tones, plat::TColor Border)
{
    SetColorTones(Tones);
    SetThickBorder(false);
    SetBorderColor(Border);
    SetSideLineWidth(2);
    SetOffice2013(true);
}

void TZuzAdirAdoForm::EnterTonesMode()
{
    if (FItones)
        return;
    FOldBorderStyle = BorderStyle();
    FItones = true;
    // The window manager's frame goes; the form draws the flat one. The window is shown again
    // in place by the border style's change, so nothing is minimized and restored here.
    SetBorderStyle(plat::TFormBorderStyle::bsNone);
}

void TZuzAdirAdoForm::LeaveTonesMode()
{
    if (!FItones)
        return;
    FItones = false;
    SetBorderStyle(FOldBorderStyle);
    ApplyFrameStyle();
    Relayout();
}
