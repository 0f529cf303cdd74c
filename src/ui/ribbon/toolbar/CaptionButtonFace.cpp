/*
 * Picks pen, fill and glyph colours from the styler, then frames a rectangle with them; the two
 * steps share only the face value, so colours can be worked out without a canvas.
 */
#include "ui/ribbon/toolbar/CaptionButtonFace.h"

#include "ui/menus_styles/DizMenuStyler.h"
#include "ui/menus_styles/ToolBarStyler.h"

#include "platform/canvas/Canvas.h"

TCaptionButtonFace CaptionButtonFace(TCustomZuzAdirAdoStyler& Styler, bool Down, bool Hot)
{
    TCaptionButtonFace face;
    TCustomDizMenuStyler* menu = Styler.CurrentDizMenuStyler();
    if (Down && menu) {
        // Pen and Glyph keep the struct's defaults: black frame, white glyph.
        face.Brush = menu->RootItem().Color();
    } else if (Hot && menu) {
        face.Brush = menu->RootItem().GetHoverColor(0);
        face.Glyph = plat::clBlack;
    } else {
        // With pen and brush equal, the idle button shows no border against the band.
        face.Pen = face.Brush = Styler.CaptionAppearance().CaptionColor();
        // White reads only on the darker caption bands: the caption's text colour where it has one.
        const plat::TColor text = Styler.CaptionAppearance().CaptionTextColor();
        face.Glyph = text != plat::clNone ? text : plat::clWhite;
    }
    return face;
}

void DrawCaptionButtonFrame(plat::TCanvas& Canvas, const plat::TRect& K, const TCaptionButtonFace& Face)
{
    if (Face.Brush == plat::clNone)
        return;
    Canvas.Pen()->SetColor(Face.Pen != plat::clNone ? Face.Pen : Face.Brush);
    Canvas.Brush()->SetColor(Face.Brush);
    Canvas.Rectangle(K);
}
