/*
 * Thin helpers over the canvas and the library's rounding; the two drawing helpers leave their pen
 * and brush settings behind on the canvas.
 */
#include "ui/controls/ProgressDrawing.h"

#include "platform/classes/SysUtils.h"

using namespace plat;

int RoundToInt(double Value)
{
    // 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(Round(Value));
}

void FillWith(TCanvas& Canvas, TColor Color, const TRect& R)
{
    Canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    Canvas.Pen()->SetColor(Color);
    Canvas.Brush()->SetColor(Color);
    Canvas.Rectangle(R);
}

void FrameWith(TCanvas& Canvas, TColor Color, const TRect& R)
{
    Canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    Canvas.Pen()->SetColor(Color);
    Canvas.Rectangle(R);
}
