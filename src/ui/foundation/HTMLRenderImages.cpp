/*
 * Finds, sizes and draws the pictures of the mark-up and fits them into the line being laid out.
 * The prefix of a source picks its origin: the image list, the shell icons, the URL cache or the
 * picture container. Image collects the attributes in a TImagePlace, lets one of the Place methods
 * size the picture and, in a drawing pass, draw it, then tests for a hit and moves the line on.
 * PlaceTextBesideImage last sets the text lift q and the float fields, which the line layout reads
 * to narrow the lines that follow. Body paints backgrounds and leaves the line's position alone.
 */
#include "ui/foundation/HTMLRenderer.h"

#include "platform/canvas/CanvasClip.h"
#include "platform/canvas/ImageList.h"
#include "platform/canvas/ShellIcons.h"
#include "platform/classes/SysUtils.h"
#include "ui/foundation/DizImageBytes.h"
#include "ui/foundation/DizPictureContainer.h"
#include "ui/foundation/GPBrush.h"
#include "ui/foundation/GPGraphics.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

using namespace plat;

namespace htmlrender {

TGraphic* THTMLRenderer::FindPicture(const std::string& src)
{
    if (src.find("://") != std::string::npos) {
        if (!O.ImageCache)
            return nullptr;
        TDizHTMLPicture* picture = O.ImageCache->FindPicture(src);
        if (!picture) {
            picture = O.ImageCache->AddPicture();
            // Loading is made synchronous before the URL is requested, because the callers ask for
            // the picture's size right after this returns.
            picture->SetAsynch(false);
            picture->LoadFromURL(src);
        }
        return picture;
    }
    if (src.find(':') == std::string::npos && O.Container)
        return O.Container->FindPicture(src);
    return nullptr;
}

// Expects a source that begins with "IDX:", "SSYS:" or "LSYS:", as Body has checked; the fixed
// substr offsets rely on it. An image-list index that is out of range or not a number draws
// nothing.
void THTMLRenderer::DrawPictureOnce(TLine& L, const std::string& src, int x, int y)
{
    if (StartsNoCase(src, "IDX:")) {
        const auto index = TryStrToInt(src.substr(4));
        if (O.Images && index && *index >= 0 && *index < O.Images->Count())
            O.Images->Draw(C, x, y, static_cast<int>(*index));
        return;
    }
    const bool large = StartsNoCase(src, "LSYS:");
    const std::string path = src.substr(5);
    const auto index = TryStrToInt(path);
    const int icon = index ? static_cast<int>(*index) : (path.empty() ? -1 : ShellIconIndex(path));
    SystemImageList(large).Draw(C, x, y, icon);
}

void THTMLRenderer::TilePicture(TGraphic* picture, bool fromRight)
{
    const int w = picture->Width(), h = picture->Height();
    // A size of 0 would divide by zero below and keep the tile loops from moving on.
    if (w <= 0 || h <= 0)
        return;
    TCanvasClip scope(C, FRect);
    // From the right, the tiles form a single column: with FRect from 0 to 300 and w 50, it covers
    // 250 to 300.
    const TRect area = fromRight ? TRect { FRect.Right - w, FRect.Top, FRect.Right, FRect.Bottom } : FRect;
    if (auto* html = dynamic_cast<TDizHTMLPicture*>(picture)) {
        // Decoded once (kept by the picture) and laid down as a tiled texture from the area's
        // corner, rather than drawn again for every tile.
        TGPImage* image = html->Decoded();
        if (!image)
            return;
        TGPTextureBrush brush(image, WrapMode::WrapModeTile);
        brush.TranslateTransform(static_cast<float>(area.Left), static_cast<float>(area.Top));
        TGPGraphics graphics(C.Handle());
        graphics.FillRectangle(&brush, static_cast<float>(area.Left), static_cast<float>(area.Top),
            static_cast<float>(area.Width()), static_cast<float>(area.Height()));
        return;
    }
    // Any other picture tile by tile, over the part of the area the canvas shows.
    const TRect clip = C.ClipRect();
    const TRect visible { std::max(area.Left, clip.Left), std::max(area.Top, clip.Top),
        std::min(area.Right, clip.Right), std::min(area.Bottom, clip.Bottom) };
    if (visible.IsEmpty())
        return;
    // Starts at the tile that covers the visible corner, so the pattern does not shift with the
    // clip: with area.Top 0, h 20 and visible.Top 50, row 2 starts at 40.
    const long long firstRow = (static_cast<long long>(visible.Top) - area.Top) / h;
    const long long firstColumn = (static_cast<long long>(visible.Left) - area.Left) / w;
    for (long long y = area.Top + firstRow * h; y < visible.Bottom; y += h)
        for (long long x = area.Left + firstColumn * w; x < visible.Right; x += w)
            C.Draw(static_cast<int>(x), static_cast<int>(y), picture);
}

// Paints without looking at L.drawing, so the caller decides in which pass that happens. The
// colour goes down first and the pictures over it, in the order of the name list.
void THTMLRenderer::Body(TLine& L, const THTMLTagInfo& tag)
{
    const std::string& attrs = tag.Attributes;
    const std::string bg = HTMLAttribute(attrs, "BGCOLOR");
    if (!bg.empty()) {
        const TColor color = HTMLColor(bg);
        const std::string to = HTMLAttribute(attrs, "BGCOLORTO");
        if (to.empty()) {
            const TColor pen = C.Pen()->Color();
            // The brush keeps this colour after the fill, so later text has it as its background.
            // After a gradient the brush is cleared instead, as one solid colour behind the text
            // would cover the bands.
            SetBrushColor(C, color);
            C.Pen()->SetColor(color);
            C.Rectangle(FRect.Left - 2, FRect.Top, FRect.Right, FRect.Bottom);
            C.Pen()->SetColor(pen);
        } else {
            const std::string dir = HTMLAttribute(attrs, "DIR");
            FillGradient(C, color, HTMLColor(to), dir.empty() || dir == "H", FRect, 64, clNone);
            SetBrushColor(C, clNone);
        }
    }
    for (const char* name : { "BACKGROUND", "BGTOPLEFT", "BGTOPRIGHT" }) {
        // The case is kept because paths in URLs can depend on it.
        const std::string src = HTMLAttribute(attrs, name, true);
        if (src.empty())
            continue;
        if (StartsNoCase(src, "IDX:") || StartsNoCase(src, "SSYS:") || StartsNoCase(src, "LSYS:")) {
            DrawPictureOnce(L, src, L.x, L.rect.Top);
            continue;
        }
        TGraphic* picture = FindPicture(src);
        if (picture && !picture->Empty())
            TilePicture(picture, std::string_view(name) == "BGTOPRIGHT");
    }
}

void THTMLRenderer::DrawListImage(TCustomImageList& list, int index, int x, int y)
{
    if (!O.PrintMode) {
        list.Draw(C, x, y, index);
        return;
    }
    // Printing: through a bitmap stretched by the print scale.
    TBitmap bitmap;
    if (list.GetBitmap(index, bitmap))
        C.StretchDraw({ x, y, x + static_cast<int>(Round(bitmap.Width() * O.PrintScale)),
                          y + static_cast<int>(Round(bitmap.Height() * O.PrintScale)) },
            &bitmap);
}

bool THTMLRenderer::PlaceListImage(TLine& L, const std::string& src, TImagePlace& p)
{
    const auto index = TryStrToInt(src.substr(4));
    // On false, Image leaves the line untouched, so a bad index takes no room and cannot be hit.
    if (!O.Images || !index || *index < 0 || *index >= O.Images->Count())
        return false;
    // Room on the line follows the screen resolution: at 120 pixels per inch, a width of 16 counts
    // as 20.
    p.lw = p.pw = MulDiv(O.Images->Width(), TFont::PixelsPerInch, 96);
    p.lh = p.ph = MulDiv(O.Images->Height(), TFont::PixelsPerInch, 96);
    p.at.Top += p.Drop(O.Images->Height());
    p.drawnTop = p.at.Top;
    if (L.drawing)
        DrawListImage(*O.Images, static_cast<int>(*index), p.at.Left, p.at.Top);
    return true;
}

// Returns true even for an empty path, where the icon index is -1, so the line keeps the icon's
// room in any case.
bool THTMLRenderer::PlaceShellIcon(TLine& L, const std::string& src, TImagePlace& p)
{
    TCustomImageList& list = SystemImageList(StartsNoCase(src, "LSYS:"));
    const std::string path = src.substr(5);
    const auto number = TryStrToInt(path);
    const int icon = number ? static_cast<int>(*number) : (path.empty() ? -1 : ShellIconIndex(path));
    p.lw = p.pw = list.Width();
    p.lh = p.ph = list.Height();
    if (L.drawing)
        DrawListImage(list, icon, p.at.Left, p.at.Top);
    return true;
}

bool THTMLRenderer::PlacePicture(TLine& L, const std::string& src, TImagePlace& p)
{
    TGraphic* picture = FindPicture(src);
    if (!picture || picture->Empty() || picture->Width() <= 0 || picture->Height() <= 0)
        return false;
    auto* html = dynamic_cast<TDizHTMLPicture*>(picture);
    const int w0 = picture->Width(), h0 = picture->Height();
    p.pw = p.width > 0 ? p.width : w0;
    p.ph = p.height > 0 ? p.height : h0;
    // A single given side sets the other in proportion: a 200 by 100 picture with a WIDTH of 50
    // becomes 25 high.
    if (p.width > 0 && p.height <= 0)
        p.ph = ClampInt(Round(static_cast<double>(h0) * p.width / w0), 0, kMaxPictureSide);
    else if (p.height > 0 && p.width <= 0)
        p.pw = ClampInt(Round(static_cast<double>(w0) * p.height / h0), 0, kMaxPictureSide);
    if (p.floatKind == TFloatSide::Right)
        p.at.Left = L.rect.Right - p.pw;
    const bool sized = p.width > 0 || p.height > 0;
    const int offset = sized ? 0 : p.Drop(h0);
    p.drawnTop = p.at.Top + offset;
    if (L.drawing && sized) {
        if (html)
            html->SetStretch(true);
        C.StretchDraw({ p.at.Left, p.at.Top, p.at.Left + p.pw, p.at.Top + p.ph }, picture);
    } else if (L.drawing && html && html->FrameCount() > 1) {
        // The frame's area is cleared with the starting brush, then the frame sits at its place.
        const TColor brush = BrushColorOf(C);
        SetBrushColor(C, FStartBrush);
        C.Pen()->SetColor(FStartBrush);
        C.Rectangle(p.at.Left, p.at.Top, p.at.Left + html->MaxWidth(), p.at.Top + html->MaxHeight());
        SetBrushColor(C, brush);
        html->DrawFrame(C, p.at.Left + html->FrameXPos(), p.at.Top + html->FrameYPos() + offset);
    } else if (L.drawing) {
        C.Draw(p.at.Left, p.at.Top + offset, picture);
    }
    if (sized) {
        p.lw = MulDiv(p.pw, TFont::PixelsPerInch, 96);
        p.lh = MulDiv(p.ph, TFont::PixelsPerInch, 96);
    } else {
        // An animation takes the room of its largest frame, so the layout does not change from
        // frame to frame.
        p.lw = html ? html->MaxWidth() : w0;
        p.lh = html ? html->MaxHeight() : h0;
    }
    return true;
}

void THTMLRenderer::Image(TLine& L, const THTMLTagInfo& tag)
{
    const std::string& attrs = tag.Attributes;
    TImagePlace p;
    p.th = TextHeightGH();
    const std::string alignValue = HTMLAttribute(attrs, "ALIGN");
    p.valign = alignValue == "MIDDLE" ? TPictureAlign::Middle
        : alignValue == "TOP"         ? TPictureAlign::Top
                                      : TPictureAlign::Bottom;
    const std::string floating = HTMLAttribute(attrs, "FLOAT");
    p.floatKind = floating == "LEFT" ? TFloatSide::Left
        : floating == "RIGHT"        ? TFloatSide::Right
                                     : TFloatSide::None;
    p.width = IntAttribute(attrs, "WIDTH");
    p.height = IntAttribute(attrs, "HEIGHT");
    // A right float needs the picture's width for its left edge, so PlacePicture sets that later.
    p.at = { p.floatKind == TFloatSide::Left ? FRect.Left : L.x, L.rect.Top, 0, 0 };
    p.drawnTop = p.at.Top;
    const std::string src = HTMLAttribute(attrs, "SRC", true);
    bool placed;
    if (StartsNoCase(src, "IDX:"))
        placed = PlaceListImage(L, src, p);
    else if (StartsNoCase(src, "SSYS:") || StartsNoCase(src, "LSYS:"))
        placed = PlaceShellIcon(L, src, p);
    else
        placed = PlacePicture(L, src, p);
    if (!placed || (p.lw <= 0 && p.lh <= 0))
        return;

    // Hit where the picture is drawn: measuring passes place it after the runs measured so far.
    const int imageLeft = p.floatKind != TFloatSide::None ? p.at.Left
        : L.drawing                                       ? L.x
                                                          : L.rect.Left + L.a + L.W;
    if (L.imageHitTest && F.inAnchor && O.HitX > imageLeft && O.HitX < imageLeft + p.lw && O.HitY > p.drawnTop
        && O.HitY < p.drawnTop + p.lh) {
        L.imageHit = true;
        L.hit = THit { false, true, F.anchorRef, F.anchorTitle, F.linkCounter,
            { imageLeft, p.drawnTop, imageLeft + p.lw, p.drawnTop + p.lh } };
    }
    const int lineWidth = L.rect.Right - L.rect.Left;
    if (L.first && L.W + p.lw > lineWidth && p.lw < lineWidth) {
        L.stop = true;
        return;
    }
    L.W += p.lw + 2;
    L.x += p.lw + 2;
    L.H = std::max(L.H, p.lh);
    PlaceTextBesideImage(L, attrs, p);
}

void THTMLRenderer::PlaceTextBesideImage(TLine& L, const std::string& attrs, const TImagePlace& p)
{
    const int th2 = TextHeightGH();
    const std::string upper = UpperCase(attrs);
    // q is how far DrawRun lifts the text from the bottom of the line: with H 50 and a text height
    // of 16, TOP gives 34 and MIDDLE 17.
    if (HasHTMLAttribute(attrs, "ALIGN") && upper.find("\"TOP") != std::string::npos)
        q = L.H > th2 ? L.H - th2 : 0;
    else if (HasHTMLAttribute(attrs, "ALIGN") && upper.find("\"MIDDLE") != std::string::npos)
        q = L.H > th2 ? (L.H - th2) / 2 : 0;
    if (upper.find("WRAP") != std::string::npos) {
        L.H = th2;
        q = 0;
    }
    if (p.floatKind == TFloatSide::None)
        return;
    // Floats take the text height in the second pass whether it draws or measures, so measuring
    // and drawing lay the text out alike.
    q = p.floatKind == TFloatSide::Left || L.H > th2 ? L.H - th2 : 0;
    // LayOutLine keeps the following lines clear of the picture by these widths, 2 pixels of gap
    // included, until one starts below floatBottom.
    F.floatSet = true;
    if (p.floatKind == TFloatSide::Left)
        F.floatLeftW = p.pw + 2;
    else
        F.floatRightW = p.pw + 2;
    F.floatBottom = L.rect.Top + p.ph;
    if (!L.first)
        L.H = th2;
    // Counts the line as full when FRect.Left is not negative, so in the first pass the next word
    // that could fit on a line of its own moves to the following one.
    if (p.floatKind == TFloatSide::Right)
        L.W = FRect.Right;
}

} // namespace htmlrender
