// The glow face's geometry: parts, gradient fills, glyph size, measured size and placement.
#include "ui/controls/GlowButtonFace.h"
#include "ui/controls/GlowDrawing.h"

#include "ui/foundation/DizGPPicture.h"

#include "platform/canvas/Bitmap.h"
#include "platform/classes/SysUtils.h"

#include <algorithm>

using namespace plat;

namespace {

int RoundI(double v)
{
    return static_cast<int>(Round(v));
}

bool SideLayout(TButtonLayout l)
{
    return l == TButtonLayout::blGlyphLeft || l == TButtonLayout::blGlyphRight
        || l == TButtonLayout::blGlyphLeftAdjusted || l == TButtonLayout::blGlyphRightAdjusted;
}

} // namespace

// Divides the face into the button and its drop-down part, which is 14 pixels at scale 1.0. A face
// 100 wide with the drop-down on the right gives a button from 0 to 86 and a drop-down from 86 to
// 100. The DropDown box is filled in even when there is no drop-down button, so callers must test
// DropDownButton themselves.
TGlowParts GlowFaceParts(const TGlowFaceInputs& In, float Scale)
{
    TGlowParts p;
    const TRect& R = In.R;
    p.DropDownWidth = RoundI(Scale * 14);
    p.Button = R;
    if (In.DropDownPosition == TDropDownPosition::dpRight) {
        p.DropDown = TRect { R.Right - p.DropDownWidth, R.Top, R.Right, R.Bottom };
        if (In.DropDownButton)
            p.Button.Right = p.DropDown.Left;
    } else {
        p.DropDown = TRect { R.Left, R.Bottom - p.DropDownWidth, R.Right, R.Bottom };
        // Below the button, DropDownWidth serves as a height, and the button gives up that strip
        // only when the face is split. On the right it gives way for any drop-down button.
        if (In.DropDownButton && In.DropDownSplit)
            p.Button.Bottom = p.DropDown.Top;
    }
    return p;
}

// Lists the gradient boxes of the face, lower half before upper. The halves overlap, so they have
// to be painted in list order for the upper one to lie on top. An empty list means that no face is
// to be painted.
std::vector<TGlowFill> GlowFaceFills(const TGlowFaceInputs& In, float Scale)
{
    std::vector<TGlowFill> fills;
    if (In.PlainFace && !In.DroppedDown && !In.DownChecked)
        return fills;
    const TRect& R = In.R;
    const int DW = GlowFaceParts(In, Scale).DropDownWidth;
    const int H = R.Bottom - R.Top;
    const int H2 = H / 2;
    const TColor c = In.Color, cTo = In.ColorTo;
    TColor m = In.ColorMirror, mTo = In.ColorMirrorTo;
    // Must come before the next test, which gives m a value. A mirror end colour that is still
    // clNone afterwards is left as it is, since FillGlowGradient replaces it with the other
    // colour.
    if (m == clNone && mTo == clNone)
        mTo = c;
    if (m == clNone)
        m = c;
    auto lower = [&](TRect r, TColor from, TColor to, TGDIPGradient kind) {
        fills.push_back({ r, from, to, kind, false });
    };
    auto upper = [&](TRect r, TColor from, TColor to, TGDIPGradient kind) {
        fills.push_back({ r, from, to, kind, true });
    };
    // Without a hot, split drop-down, one pair of fills covers the whole of R, drop-down included.
    const bool split = In.DropDownButton && In.HotLook && In.DropDownSplit;
    if (!split) {
        // The halves overlap so that rounding cannot leave a gap: at H = 22 the lower starts at
        // row 10 and the upper ends before row 11; at H = 21 they share rows 9 and 10.
        lower({ R.Left, R.Top + H2 - 1, R.Right, R.Bottom }, mTo, m, In.GradientMirror);
        upper({ R.Left, R.Top, R.Right, R.Bottom - H2 }, c, cTo, In.Gradient);
        return fills;
    }
    const bool right = In.DropDownPosition == TDropDownPosition::dpRight;
    TRect buttonLower, buttonUpper, dropUpper, dropLower;
    if (right) {
        buttonLower = { R.Left, R.Top + H2 - 1, R.Right - DW, R.Bottom };
        buttonUpper = { R.Left, R.Top, R.Right - DW, R.Bottom - H2 };
        dropUpper = { R.Right - DW, R.Top, R.Right, R.Bottom - H2 };
        dropLower = { R.Right - DW, R.Top + H2 - 1, R.Right, R.Bottom };
    } else {
        // Only the height above the strip is halved: with H = 54 and DW = 14, h is 20, the upper
        // half covers rows 0 to 19 and the lower rows 19 to 39. The strip gets a single fill, so
        // dropLower stays unset and is used only when the drop-down is on the right.
        const int h = (H - DW) / 2;
        buttonLower = { R.Left, R.Top + h - 1, R.Right, R.Bottom - DW };
        buttonUpper = { R.Left, R.Top, R.Right, R.Bottom - DW - h };
        dropUpper = { R.Left, R.Bottom - DW, R.Right, R.Bottom };
    }
    auto dark = [](TColor x) { return ScaleColor(x, -10); };
    // Part 2 shows the button in its own colours and the drop-down 10 percent darker; any other
    // value does the reverse. With TranspHoverFace the darker part is left out altogether.
    if (In.DropDownHotPart == 2) {
        lower(buttonLower, mTo, m, In.GradientMirror);
        upper(buttonUpper, c, cTo, In.Gradient);
        if (!In.TranspHoverFace) {
            upper(dropUpper, dark(c), dark(cTo), In.Gradient);
            if (right)
                lower(dropLower, dark(mTo), dark(m), In.GradientMirror);
        }
        return fills;
    }
    if (!In.TranspHoverFace) {
        lower(buttonLower, dark(mTo), dark(m), In.GradientMirror);
        upper(buttonUpper, dark(c), dark(cTo), In.Gradient);
    }
    // The drop-down's upper fill is radial here whatever In.Gradient says.
    upper(dropUpper, c, cTo, TGDIPGradient::ggRadial);
    if (right)
        lower(dropLower, mTo, m, In.GradientMirror);
    return fills;
}

std::string GlowCaptionText(const std::string& Caption, bool GlyphSizeSet)
{
    std::string out;
    for (size_t i = 0; i < Caption.size(); ++i) {
        // Looks for a typed backslash followed by n or N, not a real line feed. A backslash at the
        // very end has no partner and is copied as it is. With the glyph size set, "Open\nFile"
        // becomes "Open File" on one line.
        if (Caption[i] == '\\' && i + 1 < Caption.size()
            && (Caption[i + 1] == 'n' || Caption[i + 1] == 'N')) {
            out += GlyphSizeSet ? " " : "\n\r";
            ++i;
        } else {
            out += Caption[i];
        }
    }
    return out;
}

// Takes the first source that has something to show: bitmap, then picture, then image list. A
// forced size counts only when both sides are positive, and the image list ignores it.
TPoint GlowGlyphSize(const TGlowFaceInputs& In, bool HasText)
{
    const bool forced = In.GlyphSize.X > 0 && In.GlyphSize.Y > 0;
    TPoint g { 0, 0 };
    if (In.GlyphBitmap && In.GlyphBitmap->Width() > 1 && In.GlyphBitmap->Height() > 1) {
        g = forced ? In.GlyphSize : TPoint { In.GlyphBitmap->Width(), In.GlyphBitmap->Height() };
    } else if (In.Picture && !In.Picture->Empty()) {
        In.Picture->GetImageSizes();
        g = forced ? In.GlyphSize : TPoint { In.Picture->Width(), In.Picture->Height() };
    } else if (In.ImageIndex >= 0 && In.Images) {
        g = { In.Images->Width(), In.Images->Height() };
    }
    // Spacing becomes part of the glyph's size, so later sums need not know about the gap. A 16 x
    // 16 glyph with Spacing 4 becomes 20 x 16 beside the text and 16 x 20 above it; the bottom
    // layouts add nothing.
    if (In.DefaultCaptionDrawing && HasText) {
        const TButtonLayout l = In.Layout;
        if (g.X > 0 && SideLayout(l))
            g.X += In.Spacing;
        if (g.Y > 0 && (l == TButtonLayout::blGlyphTop || l == TButtonLayout::blGlyphTopAdjusted))
            g.Y += In.Spacing;
    }
    return g;
}

// Text 50 x 13 without notes, a 20 x 16 glyph on the left and S = 4 give 74 x 20: widths add up,
// and the taller of glyph and text sets the height. A layout that is not listed measures 0 x 0.
TPoint GlowMeasuredSize(TButtonLayout Layout, bool GdiPlus, const TGlowTextMetrics& M, TPoint Glyph, int S)
{
    const double tw = M.tw, th = M.th, nw = M.nw, nh = M.nh;
    const double gw = Glyph.X, gh = Glyph.Y;
    const double sideHeight = std::max(gh + S, th + S + nh);
    double w = 0, h = 0;
    switch (Layout) {
    case TButtonLayout::blGlyphLeft:
        w = (GdiPlus ? std::max(tw, nw) : tw) + gw + S;
        h = sideHeight;
        break;
    case TButtonLayout::blGlyphLeftAdjusted:
        w = std::max(tw, nw) + gw + S;
        h = sideHeight;
        break;
    case TButtonLayout::blGlyphRight:
    case TButtonLayout::blGlyphRightAdjusted:
        // GDI+ measures these as the adjusted left layout, notes included.
        w = (GdiPlus ? std::max(tw, nw) : tw) + gw + S;
        h = GdiPlus ? sideHeight : std::max(th + S, gh + S);
        break;
    case TButtonLayout::blGlyphTop:
    case TButtonLayout::blGlyphTopAdjusted:
    case TButtonLayout::blGlyphBottom:
    case TButtonLayout::blGlyphBottomAdjusted:
        w = std::max(tw + S, gw + S);
        // GDI+ leaves S out: a text height of 13 and a glyph height of 20 give 33, against 37 for
        // GDI with S = 4.
        h = GdiPlus ? th + gh : th + gh + S;
        break;
    }
    return { RoundI(w), RoundI(h) };
}

TGlowPlacement PlaceGlowContent(const TGlowFaceInputs& In, const TRect& R, bool GdiPlus,
    const TGlowTextMetrics& M, TPoint Glyph, int BW, int BH)
{
    const int gw = Glyph.X, gh = Glyph.Y, S = In.Spacing;
    const int th = RoundI(M.th);
    TGlowPlacement out;
    TBoxF& t = out.Text;
    t = { float(R.Left), float(R.Top), float(BW), float(BH) };
    // Wrapped text makes room for a glyph beside it; above or below a glyph it keeps the whole
    // width (taking the glyph's width there wrapped a large button's caption a letter a line).
    if (In.WordWrap && GdiPlus && SideLayout(In.Layout)) {
        t.W -= float(S);
        if (gw > 0)
            t.W -= float(gw + S);
    }
    int& GX = out.Glyph.X;
    int& GY = out.Glyph.Y;
    // Starting position for both axes; each layout below then replaces only the one along which
    // glyph and text are stacked. The floor of 0 keeps an oversized glyph at R's left or top edge.
    const int centredX = R.Left + std::max((BW - gw) / 2, 0);
    const int centredY = R.Top + std::max((BH - gh) / 2, 0);
    // The caption and its notes, centred alike, are one block: the glyph keeps clear of the
    // wider of the two lines and, below the text, of both.
    const float blockW = std::max(M.tw, M.nw), blockH = M.th + M.nh;
    GX = centredX;
    GY = centredY;
    switch (In.Layout) {
    case TButtonLayout::blGlyphLeft:
        t.X = float(R.Left + 2 + gw);
        t.W = float(BW - 2 - gw);
        // For GDI+, notes wider than the caption push the glyph left by half the excess, 10 pixels
        // for 60 against 40. For GDI, half the space left over is used: 100 wide, a block of 50
        // and a glyph of 20 give 30 / 2 - 2 = 13.
        if (GdiPlus)
            GX = RoundI(M.Xm - (blockW - M.tw) / 2 - gw / 2);
        else
            GX = (R.Right - (In.DropDownButton ? 10 : 0) - (R.Left + RoundI(blockW)) - gw) / 2 - 2;
        GX = std::max(GX, 2);
        break;
    case TButtonLayout::blGlyphLeftAdjusted:
        t.X = float(R.Left + 2 + gw);
        t.W = float(BW - 2 - gw - In.MarginHorz);
        // The margin is added after the floor, so the glyph never starts before 2 + MarginHorz.
        GX = std::max(RoundI(M.Xm - gw / 2), 2) + In.MarginHorz;
        break;
    case TButtonLayout::blGlyphTop: {
        t.Y = float(R.Top + gh);
        t.H = float(BH - 2 - gh);
        // A quarter of the spare height, half of what centring the text would use, so the glyph
        // follows the text down part of the way. BH = 60, gh = 20 and th = 13 leave 25 spare
        // pixels and give q = 6.
        const int q = std::max(((RoundI(t.H) - th) / 2) / 2, 0);
        GY = std::max(RoundI(t.Y) - gh + q - (GdiPlus ? 0 : 4), 2);
        break;
    }
    case TButtonLayout::blGlyphTopAdjusted:
        t.Y = float(R.Top + gh);
        t.H = float(BH - 2 - gh);
        GY = std::max(RoundI(t.Y) - gh, 2);
        break;
    case TButtonLayout::blGlyphRight:
    case TButtonLayout::blGlyphRightAdjusted:
        t.X = 2;
        t.W = float(BW - 4 - gw);
        if (In.Layout == TButtonLayout::blGlyphRightAdjusted) {
            GX = BW - gw - 2;
        } else {
            // Puts the glyph 4 pixels after the centred block, or 2 from the right edge if it
            // would run over. With BW = 100, gw = 20 and a block of 40 this is 18 + 40 + 4 = 62.
            GX = std::max(RoundI(t.W - blockW) / 2, 0) + RoundI(blockW) + 4;
            if (BW - gw < GX)
                GX = BW - gw - 2;
        }
        // When gw includes the spacing from GlowGlyphSize, this step skips over it so the gap
        // falls before the glyph. A 16-pixel glyph with S = 4 in the adjusted layout goes from 78
        // to 82 and ends at 98 of 100.
        GX += S;
        break;
    case TButtonLayout::blGlyphBottom:
        t.Y = 2;
        t.H = float(BH - 2 - gh);
        // Below the centred block by 2 pixels for GDI+ or 5 for GDI: BH = 60, gh = 16 and a block
        // of 13 give 14 + 15 = 29 or 14 + 18 = 32. The test after it keeps the glyph inside the
        // button.
        GY = std::max(RoundI(t.H - blockH) / 2, 0) + (GdiPlus ? RoundI(blockH + 2) : RoundI(blockH + 5));
        if (GY > BH - gh)
            GY = BH - gh - 2;
        break;
    case TButtonLayout::blGlyphBottomAdjusted:
        t.Y = 2;
        // GDI+ places the glyph from the middle of the button plus the caption height, and falls
        // back to the bottom edge if that is too low; GDI goes to the bottom edge at once.
        if (GdiPlus) {
            t.H = float(BH - 2 - gh);
            GY = std::max(BH / 2, 0) + RoundI(M.th + 2);
            if (GY > BH - gh)
                GY = BH - gh - 2;
        } else {
            t.H = float(BH - 4 - gh);
            GY = BH - gh - 2;
        }
        break;
    }
    return out;
}

// The 3 and 5 are fixed pixel counts and do not grow with the DPI scale. A drop-down of 14 x 22
// puts a downward arrow 5 pixels in and 10 down.
TPoint GlowArrowPoint(const TRect& DropDown, TDropDownDirection Direction)
{
    const int w = DropDown.Right - DropDown.Left, h = DropDown.Bottom - DropDown.Top;
    const int x = DropDown.Left + (Direction == TDropDownDirection::ddDown ? (w - 3) / 2 : (w - 5) / 2);
    return { x, DropDown.Top + (h - 3) / 2 + 1 };
}
