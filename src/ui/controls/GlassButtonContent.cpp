/*
 * Lays out and paints what sits on a glass button: a focus outline, a caption and a picture.
 * DrawButtonContent decides once between GDI+ and GDI text, measures the caption that way, passes
 * the box to PlaceButtonContent for the text rectangle and picture position, then draws the text
 * and finally the picture. The picture's width and height run through all these steps as Z and Y,
 * with Z already including the spacing to the caption. The canvas font and brush are changed along
 * the way and are not restored.
 */
#include "ui/controls/GlassButtonContent.h"

#include "ui/foundation/DizGDIP.h"
#include "ui/foundation/DizGPPicture.h"
#include "ui/support/DrawTextFlags.h"

#include "platform/canvas/FontResolver.h"
#include "platform/classes/SysUtils.h"

#include <algorithm>

using namespace plat;

namespace {

int RoundI(double v)
{
    return static_cast<int>(Round(v));
}

ARGB Outline(TColor c)
{
    return ColorToArgb(c);
}

void DrawFigureOutline(TGPGraphics& g, const TFigure& figure, TColor color)
{
    TGPPen pen(Outline(color), 1.0f);
    const auto path = MakeGPPath(figure);
    g.DrawPath(&pen, path.get());
}

// Gives only the alignment part of the DrawText flags; DrawGdiCaption adds word wrapping. Left and
// top alignment are zero flags in GDI, so the left-adjusted layout needs only DT_VCENTER and the
// top-adjusted one only DT_CENTER.
unsigned GdiLayoutFlags(TButtonLayout layout)
{
    switch (layout) {
    case TButtonLayout::blGlyphLeft:
    case TButtonLayout::blGlyphTop:
    case TButtonLayout::blGlyphRight:
    case TButtonLayout::blGlyphBottom:
        return kDrawTextCentred;
    case TButtonLayout::blGlyphLeftAdjusted:
        return DT_VCENTER;
    case TButtonLayout::blGlyphRightAdjusted:
        return DT_RIGHT | DT_VCENTER;
    case TButtonLayout::blGlyphTopAdjusted:
        return DT_CENTER;
    case TButtonLayout::blGlyphBottomAdjusted:
        return DT_CENTER | DT_BOTTOM;
    }
    return kDrawTextCentred;
}

// Selects the canvas font into its context and sets the text colour for a DrawText call.
HDC PrepareText(TCanvas& canvas)
{
    HDC dc = canvas.Handle();
    SelectObject(dc, canvas.Font()->Handle());
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(canvas.Font()->Color())));
    // Keeps DrawText from filling a box behind the letters over the button face.
    SetBkMode(dc, TRANSPARENT);
    return dc;
}

// DT_CALCRECT makes DrawText measure without drawing. The rectangle is passed by value, so the
// caller's copy keeps its size.
int Height(const std::string& text, TCanvas& canvas, TRect r, unsigned flags)
{
    return DrawText(PrepareText(canvas), text, r, flags | DT_CALCRECT);
}

} // namespace

namespace {

// Serves both axes: a layout that names neither side of the asked axis is centred on it.
// blGlyphTopAdjusted is thus centred across and near down.
StringAlignment AdjustedTowards(TButtonLayout Layout, TButtonLayout NearSide, TButtonLayout FarSide)
{
    if (Layout == NearSide)
        return StringAlignment::StringAlignmentNear;
    if (Layout == FarSide)
        return StringAlignment::StringAlignmentFar;
    return StringAlignment::StringAlignmentCenter;
}

} // namespace

StringAlignment LayoutHorizontal(TButtonLayout Layout)
{
    return AdjustedTowards(Layout, TButtonLayout::blGlyphLeftAdjusted, TButtonLayout::blGlyphRightAdjusted);
}

StringAlignment LayoutVertical(TButtonLayout Layout)
{
    return AdjustedTowards(Layout, TButtonLayout::blGlyphTopAdjusted, TButtonLayout::blGlyphBottomAdjusted);
}

// The break is written in the caption as two characters, a backslash and an n, and comes out as a
// line feed followed by a carriage return. A backslash at the very end, or before another
// character, is kept as it is. A hidden caption returns empty, which makes DrawButtonContent
// centre the picture alone.
std::string GlassCaptionText(const std::string& Caption, bool ShowCaption)
{
    if (!ShowCaption)
        return {};
    std::string out;
    for (size_t i = 0; i < Caption.size(); ++i) {
        if (Caption[i] == '\\' && i + 1 < Caption.size()
            && (Caption[i + 1] == 'n' || Caption[i + 1] == 'N')) {
            out += "\n\r";
            ++i;
        } else {
            out += Caption[i];
        }
    }
    return out;
}

// Has a side effect: the canvas font takes on the name of Font. Its other attributes are left
// alone, as only the typeface matters for this test.
bool UsesGdiPlusText(TCanvas& Canvas, const TFont& Font, TAntiAlias AntiAlias)
{
    if (AntiAlias == TAntiAlias::aaNone)
        return false;
    Canvas.Font()->SetName(Font.Name());
    HDC dc = Canvas.Handle();
    // GetTextMetrics describes the font selected in the context, so the renamed one has to be
    // selected first.
    SelectObject(dc, Canvas.Font()->Handle());
    TEXTMETRIC tm;
    if (!GetTextMetrics(dc, tm))
        return false;
    const bool vector = (tm.tmPitchAndFamily & TMPF_VECTOR) && !(tm.tmPitchAndFamily & TMPF_DEVICE);
    // GDI silently substitutes another face for a missing one, so good metrics alone do not prove
    // that the named font exists.
    return vector && IsFontInstalled(Font.Name());
}

// Worked numbers in the cases below use R from (0,0), 100 wide, a picture 16 by 16, so Z is 18 and
// Y is 16, and a caption box 40 wide and 14 high.
TContentPlacement PlaceButtonContent(
    TButtonLayout Layout, bool GdiPlusText, bool Curved, const TRect& R, int Z, int Y, const TBoxF& B)
{
    const int L = R.Left, T = R.Top, U = R.Right - R.Left, V = R.Bottom - R.Top;
    TContentPlacement out;
    TBoxF& t = out.Text;
    t = { static_cast<float>(L), static_cast<float>(T), static_cast<float>(U), static_cast<float>(V) };
    int& px = out.Picture.X;
    int& py = out.Picture.Y;
    // The clamp keeps a picture taller than the button at its top edge instead of above it;
    // centredX does the same on the left.
    const int centredY = T + std::max(0, (V - Y) / 2);
    const int centredX = L + std::max(0, (U - Z) / 2);
    switch (Layout) {
    case TButtonLayout::blGlyphLeft:
        t.X = static_cast<float>(L + 2 + Z);
        t.W = static_cast<float>(U - 2 - Z);
        // Both text kinds should give the same place. GDI+ measures the caption centred without
        // the picture, at 30, so half of Z comes off: 30 - 9 = 21. GDI's B.X already allows for
        // the picture: (100 - 40 - 18) / 2 = 21.
        px = std::max(2, GdiPlusText ? RoundI(B.X - Z / 2) : RoundI(B.X));
        py = centredY;
        break;
    case TButtonLayout::blGlyphLeftAdjusted:
        // A curved button moves the content in by a quarter of its height, clear of the rounded
        // end. At height 30 that is 7, so the text starts at 27 and the picture at 9 instead of 2.
        t.X = static_cast<float>(L + 2 + Z + (Curved ? V / 4 : 0));
        t.W = static_cast<float>(U - 2 - Z);
        px = std::max(2, RoundI(t.X - Z));
        py = centredY;
        break;
    case TButtonLayout::blGlyphRight: {
        t.X = 2;
        t.W = static_cast<float>(U - 4 - Z);
        // Follows the end of the centred caption: t.W is 78, so 19 + 40 + 4 = 63, two pixels after
        // the text ends at 61. A caption 90 wide would give 94, beyond U - Z = 82, so the picture
        // is held at 80.
        const int after = std::max(0, RoundI(t.W - B.W) / 2) + RoundI(B.W) + 4;
        px = U - Z < after ? U - Z - 2 : after;
        py = centredY;
        break;
    }
    case TButtonLayout::blGlyphRightAdjusted:
        t.X = 2;
        t.W = static_cast<float>(U - 4 - Z - (Curved ? V / 4 : 0));
        px = U - Z - 2 - (Curved ? V / 4 : 0);
        py = centredY;
        break;
    case TButtonLayout::blGlyphTop:
        t.Y = static_cast<float>(T + Y);
        t.H = static_cast<float>(V - 2 - Y);
        px = centredX;
        // The picture sits directly above the centred caption. At height 60, t.Y is 16 and t.H is
        // 42, so py is 14 for GDI+, where the text starts at 30, and 10 for GDI, which leaves some
        // air between them.
        py = std::max(2, RoundI(t.Y) - Y + std::max(0, RoundI(t.H - B.H) / 2) - (GdiPlusText ? 0 : 4));
        break;
    case TButtonLayout::blGlyphTopAdjusted:
        t.Y = static_cast<float>(T + Y);
        t.H = static_cast<float>(V - 2 - Y);
        px = centredX;
        py = std::max(2, RoundI(t.Y) - Y);
        break;
    case TButtonLayout::blGlyphBottom: {
        t.Y = 2;
        t.H = static_cast<float>(V - 2 - Y);
        // Mirrors the top layout: at height 60 the caption ends at 2 + 14 + 14 = 30 and the GDI+
        // picture starts there, while GDI adds three more pixels. The next test holds the picture
        // inside the bottom edge when the caption is tall.
        const int below
            = std::max(0, RoundI(t.H - B.H) / 2) + (GdiPlusText ? RoundI(B.H + 2) : RoundI(B.H + 5));
        px = centredX;
        py = V - Y < below ? V - Y - 2 : below;
        break;
    }
    case TButtonLayout::blGlyphBottomAdjusted:
        t.Y = 2;
        t.H = static_cast<float>(GdiPlusText ? V - 2 - Y : V - 4 - Y);
        px = centredX;
        if (GdiPlusText) {
            const int below = std::max(0, V / 2) + RoundI(B.H + 2);
            py = V - Y < below ? V - Y - 2 : below;
        } else {
            // Two pixels above the bottom edge, which is also where the GDI text rectangle ends:
            // at height 60 both are 42.
            py = V - Y - 2;
        }
        break;
    }
    return out;
}

namespace {

// Measures the caption; B.X for GDI text is where a centred caption with its picture starts.
TBoxF MeasureCaption(TCanvas& canvas, TGPGraphics& g, const TButtonContent& c, const std::string& text,
    bool gdiPlus, const TGPFont* font, const TGPStringFormat* format, int Z)
{
    const int L = c.R.Left, T = c.R.Top, U = c.R.Right - c.R.Left, V = c.R.Bottom - c.R.Top;
    TBoxF b;
    if (gdiPlus) {
        TGPRectF box {};
        // Uses the same font and format as the later DrawString, so wrapping and alignment agree
        // with what is drawn.
        g.MeasureString(text, -1, font, GPRectFFromXYWH(float(L), float(T), float(U), float(V)), format, box);
        return { box.X, box.Y, box.Width, box.Height };
    }
    canvas.SetFont(*c.Font);
    TRect calc = Rect(L, T, L + U - 4, T + V);
    // The call writes the measured extent back into calc, which is why the width is read from calc
    // afterwards.
    const int t = DrawText(PrepareText(canvas), text, calc, kDrawTextMeasureWrapped);
    b.W = static_cast<float>(calc.Right - calc.Left);
    b.H = static_cast<float>(t - calc.Top);
    // Only blGlyphLeft has its B.X read by PlaceButtonContent, so it alone needs the start of
    // caption and picture taken together.
    b.X = c.Layout == TButtonLayout::blGlyphLeft ? static_cast<float>((U - RoundI(b.W) - Z) / 2)
                                                 : static_cast<float>(calc.Left);
    b.Y = static_cast<float>(calc.Top);
    return b;
}

void DrawGdiCaption(
    TCanvas& canvas, const TButtonContent& c, const std::string& text, const TBoxF& lr, int py, int Y)
{
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    canvas.SetFont(*c.Font);
    TRect d = Rect(RoundI(lr.X), RoundI(lr.Y), RoundI(lr.X) + RoundI(lr.W), RoundI(lr.Y) + RoundI(lr.H));
    if (c.Layout == TButtonLayout::blGlyphLeftAdjusted)
        d.Left += 2;
    const unsigned flags = DT_WORDBREAK | GdiLayoutFlags(c.Layout);
    // The vertical flags act on single lines only: place the block of lines by its height.
    const int h = Height(text, canvas, d, flags);
    switch (c.Layout) {
    case TButtonLayout::blGlyphTop: {
        // The caption is centred in what remains under the picture. With the picture at 10, 16
        // high, and the rectangle ending at 58, t0 is 26 and a 14-pixel text starts at 26 + 18 / 2
        // = 35.
        const int t0 = py + Y;
        d.Top = t0 + (d.Bottom - t0 - h) / 2;
        break;
    }
    case TButtonLayout::blGlyphTopAdjusted:
        break;
    case TButtonLayout::blGlyphBottomAdjusted:
        // Puts the last line at the bottom of the rectangle, just above the picture.
        d.Top = d.Bottom - h;
        break;
    default:
        d.Top = (d.Bottom - d.Top - h) / 2;
        break;
    }
    DrawText(PrepareText(canvas), text, d, flags);
}

} // namespace

// C.Font must not be null, even when there is no caption to draw; the picture may be null or
// empty. The focus outline is drawn first, so caption and picture lie over it.
void DrawButtonContent(TCanvas& Canvas, const TButtonContent& C)
{
    const std::string text = GlassCaptionText(C.Caption, C.ShowCaption);
    const int W = C.R.Right, H = C.R.Bottom; // right and bottom, used as sizes by the focus frame
    auto graphics = std::make_unique<TGPGraphics>(Canvas.Handle());
    graphics->SetSmoothingMode(plat::gdip::SmoothingModeAntiAlias);
    if (C.Focused) {
        if (C.Shape == TButtonShape::btsRectangle)
            DrawFigureOutline(*graphics,
                CreateRoundRectPath(TRect { C.R.Left + 4, C.R.Top + 4, W - 8, H - 8 }, C.CornerRadius - 2),
                0x808080);
        else
            DrawFigureOutline(*graphics,
                CreateCurvedRectPath(TRect { C.R.Left + 6, C.R.Top + 5, W - 12, H - 10 }, C.Direction),
                0x808080);
    }
    TFont& font = *C.Font;
    TGPFontFamily family(font.Name());
    // Declared outside the test because usedFamily may point to it until the GDI+ font has been
    // built.
    std::unique_ptr<TGPFontFamily> arial;
    const TGPFontFamily* usedFamily = &family;
    if (family.GetLastStatus() == Status::FontFamilyNotFound
        || family.GetLastStatus() == Status::FontStyleNotFound) {
        arial = std::make_unique<TGPFontFamily>("Arial");
        usedFamily = arial.get();
    }
    int Z = 0, Y = 0;
    TDizGPPicture* picture = C.Picture && !C.Picture->Empty() ? C.Picture : nullptr;
    if (picture) {
        picture->GetImageSizes();
        Z = picture->Width();
        Y = picture->Height();
    }
    // The spacing exists only between a caption and a picture. Adding it for a picture alone would
    // push that picture off centre.
    if (!text.empty() && Z > 0)
        Z += 2;
    TContentPlacement place;
    if (!text.empty()) {
        // Decided once and handed on, because measuring, placing and drawing have to use the same
        // kind of text for the box to fit.
        const bool gdiPlus = UsesGdiPlusText(Canvas, font, C.AntiAlias);
        int style = 0;
        if (font.Style().Contains(TFontStyle::fsBold))
            style |= plat::gdip::FontStyleBold;
        if (font.Style().Contains(TFontStyle::fsItalic))
            style |= plat::gdip::FontStyleItalic;
        if (font.Style().Contains(TFontStyle::fsUnderline))
            style |= plat::gdip::FontStyleUnderline;
        TGPFont gpFont(usedFamily, static_cast<float>(font.Size()), style, Unit_::UnitPoint);
        TGPStringFormat format(0, 0);
        format.SetAlignment(LayoutHorizontal(C.Layout));
        format.SetLineAlignment(LayoutVertical(C.Layout));
        format.SetHotkeyPrefix(HotkeyPrefix::HotkeyPrefixShow);
        format.SetTrimming(StringTrimming::StringTrimmingNone);
        TGPSolidBrush brush(C.Enabled ? Outline(font.Color()) : Outline(0x808080));
        if (C.AntiAlias == TAntiAlias::aaClearType)
            graphics->SetTextRenderingHint(TextRenderingHint::TextRenderingHintClearTypeGridFit);
        else if (C.AntiAlias == TAntiAlias::aaAntiAlias)
            graphics->SetTextRenderingHint(TextRenderingHint::TextRenderingHintAntiAlias);
        const TBoxF b = MeasureCaption(Canvas, *graphics, C, text, gdiPlus, &gpFont, &format, Z);
        place = PlaceButtonContent(
            C.Layout, gdiPlus, C.Shape == TButtonShape::btsCurvedRectangle, C.R, Z, Y, b);
        if (gdiPlus)
            graphics->DrawString(text, -1, &gpFont,
                GPRectFFromXYWH(place.Text.X, place.Text.Y, place.Text.W, place.Text.H), &format, &brush);
        else
            DrawGdiCaption(Canvas, C, text, place.Text, place.Picture.Y, Y);
    }
    // Ends the GDI+ work on this device context before the canvas draws the picture on it.
    graphics.reset();
    if (picture) {
        // Without a caption PlaceButtonContent has not run, so the picture is centred in R
        // whatever the layout: 16 pixels in a width of 100 start at 42. One larger than R starts
        // at its top-left corner.
        const TPoint at = text.empty() ? TPoint { C.R.Left + std::max(0, (C.R.Width() - Z) / 2),
            C.R.Top + std::max(0, (C.R.Height() - Y) / 2) }
                                       : place.Picture;
        Canvas.Draw(at.X, at.Y, picture);
    }
    Canvas.Brush()->SetStyle(TBrushStyle::bsClear);
}
