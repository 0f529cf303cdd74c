/*
 * Paints one menu item per call, together with the parts of the menu window that belong to no
 * single item. DrawMenuItem bundles its arguments into an ItemPaint, lays the background under a
 * drop-down item, draws a separator or the item's content over it and finishes with the window
 * frame. Gradients are laid out over the whole menu or bar and painted for the item's row alone,
 * so that rows painted in separate calls join without a seam. Later steps cover earlier ones, so
 * their order matters.
 */
#include "ui/menus_styles/MenuDrawPrimitives.h"
#include "ui/menus_styles/MenuDrawing.h"
#include "ui/menus_styles/MenuDrawingParts.h"
#include "ui/menus_styles/MenuGlyphsSideBar.h"
#include "ui/menus_styles/MenuSystem.h"

#include "platform/canvas/CanvasText.h"

#include <algorithm>
#include <cmath>

using namespace plat;

namespace {

// Holds references to the caller's objects, so it must not outlive the DrawMenuItem call that
// builds it.
struct ItemPaint {
    const TMenuItemFacts& I;
    TCustomDizMenuStyler& S;
    IMenuGeometry& G;
    TCanvas& C;
    TOwnerDrawState State;
    bool selected() const { return (State & odSelected) != 0; }
    bool disabled() const { return (State & odDisabled) != 0; }
};

void PenLine(TCanvas& c, TColor color, int x1, int y1, int x2, int y2)
{
    c.Pen()->SetStyle(TPenStyle::psSolid);
    c.Pen()->SetWidth(1);
    c.Pen()->SetColor(color);
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

// The caption is measured with the upright font and drawn with a rotated one, so E.cx counts along
// the bar's height and E.cy across its width. X and Y are the text's origin relative to S.
void DrawSideBarCaption(ItemPaint& p, const TRect& S)
{
    TSideBar& bar = p.S.SideBar();
    if (bar.Caption.empty())
        return;
    TCanvas& c = p.C;
    c.Font()->Assign(bar.Font());
    const TSize E = c.TextExtent(bar.Caption); // cx: length along the text, cy: its height
    const bool down = bar.Direction == TDirection::dDownToUp;
    // Owned here: both ways out below this line must delete it.
    HFONT rotated = CreateRotatedFont(bar.Font(), down ? 90 : -90);
    // Centred across the bar and 6 pixels of 1x from its end, at the menu's scale as the bar is.
    const int inset = ScaleMenuPixels(6);
    // Subtracting 0.5 before rounding pulls odd remainders down: at 1x, Size 24 and a text height
    // of 13 give 5.5 - 0.5 = 5. An even remainder lands on a half and goes to the even number, so
    // a height of 14 gives 4.5, then 4.
    int X = static_cast<int>(std::nearbyint((ScaleMenuPixels(bar.Size) - E.cy) / 2.0 - 0.5));
    int Y = 0;
    // Upward text begins at its lower end, so ending at the top means right-justified for it and
    // left-justified for downward text. With an inset of 6 and a length of 80, Y becomes 86;
    // upward text runs from 86 to 6, while downward text has the 80 taken off again below and
    // starts at 6.
    const bool startAtTop = (bar.Alignment == TAlignment::taRightJustify && down)
        || (bar.Alignment == TAlignment::taLeftJustify && !down);
    if (bar.Alignment == TAlignment::taCenter) {
        Y = static_cast<int>(std::nearbyint((S.Height() + E.cx) / 2.0 - 0.5));
    } else if (startAtTop) {
        Y = inset + E.cx;
    } else {
        Y = S.Height() - inset;
        // A picture at the bottom of the bar would lie under a caption that sits there too, so the
        // caption moves up by the picture's height.
        const TBackgroundPosition pos = bar.Image().Position();
        if (TBitmap* pic = bar.Image().Picture();
            pic && (pos == TBackgroundPosition::bpBottomLeft || pos == TBackgroundPosition::bpBottomRight))
            Y -= pic->Height();
    }
    // Text turned by -90 degrees runs down from its origin and extends to the left of it, so the
    // origin moves to the upper end and across to the far side of the text.
    if (!down) {
        Y -= E.cx;
        X += E.cy + 1;
    }
    HDC dc = c.Handle();
    if (!dc) {
        DeleteObject(rotated);
        return;
    }
    // RestoreDC below undoes the clipping, the background mode and the text colours together,
    // leaving the canvas as it was for the next drawing step.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, S.Left, S.Top, S.Right, S.Bottom + 1);
    HFONT old = SelectObject(dc, rotated);
    SetBkMode(dc, TRANSPARENT);
    // Drawn first so that the caption covers it; the offset is Depth pixels to the right and up.
    if (bar.ShadowColor != clNone) {
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(bar.ShadowColor)));
        TextOut(dc, S.Left + X + bar.Depth, S.Top + Y - bar.Depth, bar.Caption);
    }
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(bar.Font().Color())));
    TextOut(dc, S.Left + X, S.Top + Y, bar.Caption);
    // The font has to leave the device context before DeleteObject, since GDI does not free an
    // object that is still selected.
    SelectObject(dc, old);
    RestoreDC(dc, saved);
    DeleteObject(rotated);
}

void DrawSideBar(ItemPaint& p, const TRect& S)
{
    TSideBar& bar = p.S.SideBar();
    DrawMenuBackground(p.C, S, bar.Background(), true);
    if (bar.Image().Color() != clNone && bar.Image().Picture() && !bar.Image().Picture()->Empty())
        DrawMenuBackground(p.C, S, bar.Image(), true);
    DrawSideBarCaption(p, S);
    if (bar.BorderColor != clNone) {
        p.C.Brush()->SetStyle(TBrushStyle::bsSolid);
        p.C.Brush()->SetColor(bar.BorderColor);
        // The border stops short of the right-hand SplitterWidth pixels, which are left for the
        // splitter line.
        p.C.FrameRect({ S.Left, S.Top, S.Right - bar.SplitterWidth, S.Bottom });
    }
    if (bar.SplitterColor != clNone)
        DrawMenuLineGradient(nullptr, &p.C, { S.Right - bar.SplitterWidth, S.Top, S.Right, S.Bottom },
            bar.SplitterColor, bar.SplitterColorTo, TMenuGradientDirection::gdVertical,
            bar.SplitterGradientType, bar.SplitterGradientWidth, bar.SplitterMargin);
}

// R already begins to the right of the side bar. M is the whole menu without the arrow column,
// which DrawMenuWindowFrame cuts off the window.
void DrawDropDownBack(ItemPaint& p, const TRect& R, int Extra, bool SB)
{
    TCustomDizMenuStyler& S = p.S;
    TRect M = p.G.MenuRect();
    M.Right -= MenuArrowWidth();
    // The side bar spans the menu's full height, so one item paints it for all.
    if (SB && p.I.FirstVisibleInParent)
        DrawSideBar(p, { M.Left, M.Top, M.Left + MenuSideBarWidth(S), M.Bottom });
    TIconBar& icon = S.IconBar();
    const TRect IC { R.Left, M.Top, R.Left + MenuIconColumnWidth(S), M.Bottom };
    DrawMenuGradientPart(nullptr, &p.C, IC, R, icon.Color(), icon.ColorTo(), icon.GradientDirection());
    if (icon.SeparatorColor() != clNone)
        PenLine(p.C, icon.SeparatorColor(), IC.Right - 1, IC.Top, IC.Right - 1, IC.Bottom);
    TBackground& back = S.Background();
    TRect B = R;
    B.Left = IC.Right;
    TRect F { IC.Right, M.Top, R.Right, M.Bottom };
    // The margins apply to each row: the row is filled with the plain colour and the gradient is
    // then kept to a smaller rectangle. A row of 100 by 20 with margins of 4 and 2 leaves 92 by
    // 16.
    if (back.MarginX() > 0 || back.MarginY() > 0) {
        p.C.Brush()->SetStyle(TBrushStyle::bsSolid);
        p.C.Brush()->SetColor(back.Color());
        p.C.FillRect(B);
        B = { B.Left + back.MarginX(), B.Top + back.MarginY(), B.Right - back.MarginX(),
            B.Bottom - back.MarginY() };
    }
    // Extra is non-zero just for the last item of a popup's top level, where the background
    // reaches one more item height down.
    B.Bottom += Extra;
    F.Bottom += Extra;
    DrawMenuGradientPart(nullptr, &p.C, F, B, back.Color(), back.ColorTo(), back.GradientDirection());
    if (TBitmap* pic = back.Picture(); pic && !pic->Empty()) {
        // The picture is laid out once for the whole menu, and each row copies its own slice. The
        // cache uses the menu's coordinates, so B is both source and target. It is redrawn here
        // when the menu's size differs from the cache's.
        TBitmap& cache = S.BackgroundBitmap();
        if (cache.Width() != M.Width() || cache.Height() != M.Height()) {
            cache.SetSize(M.Width(), M.Height());
            // Filled, so that the copy shows the background around the picture and not the
            // blank of a fresh bitmap.
            DrawMenuBackground(*cache.Canvas(), M, back, true);
        }
        p.C.CopyRect(B, cache.Canvas(), B);
    }
}

void DrawMenuSeparator(ItemPaint& p, const TRect& R)
{
    TSeparator& sep = p.S.Separator();
    const int L = R.Left + MenuIconColumnWidth(p.S);
    // The two halves add up to W for odd widths as well: a row from 10 to 18 has C = 14, and a
    // width of 3 gives a line from 13 to 16.
    const int C = R.Top + R.Height() / 2;
    const int W = sep.Width;
    DrawMenuLineGradient(nullptr, &p.C, { L, C - W / 2, R.Right, C + (W + 1) / 2 }, sep.Color(),
        sep.ColorTo(), sep.GradientDirection(), sep.GradientType, sep.GradientWidth, sep.Margin);
}

// The bar's gradient under the item's row from From to the item's right edge; the last item of a
// row reaches on to the end of the bar. False when the bar's window does not exist.
bool DrawBarGradient(ItemPaint& p, const TRect& R, int From)
{
    TRootItem& root = p.S.RootItem();
    TRect CR;
    if (!p.G.BarClientRect(CR))
        return false;
    CR.Top = R.Top;
    CR.Bottom = R.Bottom;
    TRect P = R;
    P.Left = From;
    TRect F = CR;
    if (p.G.IsLastBarItemInRow()) {
        P.Right = CR.Right;
        // The part grows by the difference between the two client widths: with a bar from 0 to 400
        // and D = 460, P ends at 460 and the full gradient at 510.
        if (const int D = p.G.OtherWindowClientWidth(); D > 0) {
            P.Right += D - CR.Width();
            F.Right = std::max(F.Right, F.Left + D + 50);
        } else {
            F.Right += 100;
        }
    } else {
        F.Right += 100;
    }
    // Empty when a highlighted item asks for the rest of the row and the row ends at its own right
    // edge.
    if (P.Left < P.Right)
        DrawMenuGradientPart(nullptr, &p.C, F, P, root.Color(), root.ColorTo(), root.GradientDirection());
    return true;
}

// False when the bar's window does not exist: then nothing more of the item is painted.
bool DrawBarBackground(ItemPaint& p, const TRect& R)
{
    TRootItem& root = p.S.RootItem();
    if (p.selected() || (p.State & odHotLight)) {
        // The whole bar is painted anew each time: the rest of the row keeps its gradient.
        if (root.Color() != clNone && p.G.IsLastBarItemInRow())
            DrawBarGradient(p, R, R.Right);
        const bool sel = p.selected();
        const int base = 0;
        auto col
            = [&](int i) { return sel ? root.GetSelectedColor(base + i) : root.GetHoverColor(base + i); };
        const TMenuGradientDirection dir = sel ? root.SelectedGradientDirection : root.HoverGradientDirection;
        const TColor border = sel ? root.SelectedBorderColor : root.HoverBorderColor;
        // The third colour chooses the style: clNone gives a plain two-colour gradient, anything
        // else a mirrored one with two colour pairs.
        if (col(2) != clNone)
            DrawMenuMirrorFrame(nullptr, &p.C, R, col(0), col(1), col(2), col(3), dir, border, true);
        else
            DrawMenuGradientFrame(nullptr, &p.C, R, col(0), col(1), dir, border, true);
        // Covers the lower border with the drop-down's background colour, so that the open item
        // and its menu look joined; the line over the menu's top border in DrawMenuWindowFrame is
        // the other half.
        if (sel && p.I.HasSubItems)
            PenLine(p.C, p.S.Background().Color(), R.Left, R.Bottom - 1, R.Right - 1, R.Bottom - 1);
        return true;
    }
    if (root.Color() == clNone)
        return true;
    return DrawBarGradient(p, R, R.Left);
}

void DrawMenuCheckGlyph(ItemPaint& p, const TRect& R, const TRect& IR, const TRect& GR)
{
    const TCellColors& cells = p.selected() ? p.S.SelectedItem().Cells() : p.S.IconBar().Cells();
    const bool radio = p.I.RadioItem;
    const TColorPair& pair = radio ? cells.Radio : cells.Check;
    DrawMenuGradientFrame(nullptr, &p.C, IR, pair.Color, pair.ColorTo,
        radio ? cells.RadioGradientDirection : cells.CheckGradientDirection,
        radio ? cells.RadioBorder : cells.CheckBorder, !p.disabled());
    // The cell can be as wide as the icon column and then covers the left edge of the selection's
    // border, so the border is drawn again.
    if (p.selected()) {
        p.C.Brush()->SetStyle(TBrushStyle::bsSolid);
        p.C.Brush()->SetColor(p.S.SelectedItem().BorderColor());
        p.C.FrameRect(R);
    }
    // The mark grows with the menu's scale, as the item's height and font do, centred in the
    // cell at once (at 1x GR is that centre already).
    const float scale = MenuDpiScale();
    DrawMenuGlyphAtScale(p.C, radio ? p.S.Glyphs().Radio() : p.S.Glyphs().Check(),
        radio ? kRadioGlyphName : kCheckGlyphName, scale == 1.0f ? GR : IR, scale);
}

void DrawSubMenuArrow(ItemPaint& p, const TRect& R)
{
    if (SysLocaleMiddleEast() && p.I.RightToLeft)
        return;
    // The arrow, its cell and its distance from the edge grow with the menu's scale, as the item's
    // height and font do.
    const float scale = MenuDpiScale();
    const auto scaled = [scale](int Pixels) {
        return static_cast<int>(std::nearbyint(scale * static_cast<float>(Pixels)));
    };
    // At 1x, in a row from 0 to 22, Y is (22 - 5) / 2 = 8 and the cell is 3 wide and 6 high. At
    // 1.5 the height offset 5 becomes 7.5, rounded to 8.
    const int Y = (R.Top + R.Bottom - scaled(5)) / 2;
    const TRect A { R.Right - scaled(8), Y, R.Right - scaled(5), Y + scaled(6) };
    DrawMenuGlyphAtScale(p.C, p.S.Glyphs().SubMenu(), kSubMenuGlyphName, A, scale);
}

// The check cell, image or bitmap in the glyph column.
void DrawItemGlyph(ItemPaint& p, const TRect& R, TRect& GR)
{
    const TMenuItemFacts& I = p.I;
    // The cell is the largest square that fits the icon column and the row less a pixel above and
    // below: a 24 wide column and a 22 high row give 20 by 20.
    TRect IR { R.Left, R.Top + 1, R.Left + MenuIconColumnWidth(p.S), R.Bottom - 1 };
    const int s = std::min(IR.Width(), IR.Height());
    CenterRect(IR, s, s);
    const bool image = HasMenuImage(I), bitmap = I.Bitmap && !I.Bitmap->Empty() && !image;
    const bool drawCheck = I.Checked && !I.BarItem && !image && !bitmap;
    // Set before the first return, because the caller reads GR's width to place a bar item's text.
    GR = IR;
    if (!image && !bitmap && !drawCheck && !I.ActionImages)
        return;
    if (I.Checked) {
        const TCellColors& cells = p.selected() ? p.S.SelectedItem().Cells() : p.S.IconBar().Cells();
        // DrawMenuCheckGlyph paints this cell itself. With action images the function returns
        // before reaching it, so the cell is painted here.
        if (!drawCheck || I.ActionImages)
            DrawMenuGradientFrame(nullptr, &p.C, IR, cells.Check.Color, cells.Check.ColorTo,
                cells.CheckGradientDirection, cells.CheckBorder, !p.disabled());
    }
    if (image || I.ActionImages) {
        // The action's list wins over the menu's.
        TCustomImageList* list = I.ActionImages ? I.ActionImages : I.Images;
        CenterRect(GR, list->Width(), list->Height());
        if (I.BarItem)
            GR = { R.Left + 6, GR.Top, R.Left + 6 + GR.Width(), GR.Bottom };
        if (I.ImageIndex >= list->Count())
            return;
        // A separate list of disabled images is drawn as enabled, since its pictures stand for
        // that state already; otherwise the list is told to draw the disabled look.
        if (I.ActionImages)
            list->Draw(p.C, GR.Left, GR.Top, I.ImageIndex, I.ActionImagesEnabled);
        else if (I.DisabledImages && !I.Enabled)
            I.DisabledImages->Draw(p.C, GR.Left, GR.Top, I.ImageIndex, true);
        else
            I.Images->Draw(p.C, GR.Left, GR.Top, I.ImageIndex, I.Enabled);
        return;
    }
    if (I.BarItem)
        GR = { R.Left + 6, GR.Top, R.Left + 6 + GR.Width(), GR.Bottom };
    if (drawCheck) {
        TBitmap& glyph = I.RadioItem ? p.S.Glyphs().Radio() : p.S.Glyphs().Check();
        CenterRect(GR, glyph.Width(), glyph.Height());
        DrawMenuCheckGlyph(p, R, IR, GR);
    } else {
        // For a bar item this centres the bitmap in a slot as wide as the cell, 6 pixels from the
        // item's left edge.
        CenterRect(GR, I.Bitmap->Width(), I.Bitmap->Height());
        I.Bitmap->SetTransparentMode(TTransparentMode::tmAuto);
        I.Bitmap->SetTransparent(true);
        p.C.Draw(GR.Left, GR.Top, I.Bitmap);
    }
}

// R is a copy: it shrinks from the whole row to the caption's rectangle and is then reused for the
// shortcut.
void DrawMenuItemContent(ItemPaint& p, TRect R)
{
    const TMenuItemFacts& I = p.I;
    if (I.BarItem) {
        if (!DrawBarBackground(p, R))
            return;
    } else if (p.selected()) {
        DrawMenuMirrorFrame(nullptr, &p.C, R, p.S.SelectedItem().Color(), p.S.SelectedItem().ColorTo(),
            p.S.SelectedItem().ColorMirror(), p.S.SelectedItem().ColorMirrorTo(),
            p.S.SelectedItem().GradientDirection(), p.S.SelectedItem().BorderColor(), true);
    }
    TRect GR;
    DrawItemGlyph(p, R, GR);
    if (!I.BarItem && I.HasSubItems)
        DrawSubMenuArrow(p, R);
    if (!I.BarItem)
        R.Left += MenuIconColumnWidth(p.S) + ScaleMenuPixels(8);
    else if (HasMenuImage(I) || (I.Bitmap && !I.Bitmap->Empty()))
        R.Left += GR.Width();
    const unsigned Flags = (I.BarItem ? DT_CENTER : DT_LEFT) | DT_SINGLELINE | DT_EXPANDTABS;
    const TRect TR = R;
    if (!(I.ShowNotes && HasNotesMarker(I.Caption))) {
        // This pass measures without drawing and shrinks R to the text, which is then centred in
        // the row: 22 high with 15 high text moves down by 3. Captions with notes skip it and get
        // the full rectangle.
        DrawMenuText(I, p.S, p.C, I.Caption, R, p.State, Flags | DT_CALCRECT | DT_NOCLIP);
        const int dy = (TR.Height() - R.Height()) / 2;
        R.Top += dy;
        R.Bottom += dy;
        // Measuring also narrowed the width; DT_CENTER needs the full one back to centre in.
        if (I.BarItem) {
            R.Left = TR.Left;
            R.Right = TR.Right;
        }
    }
    DrawMenuText(I, p.S, p.C, I.Caption, R, p.State, Flags);
    if (!I.BarItem && I.ShortCut != scNone) {
        // Top and bottom stay those of the caption, which keeps the shortcut on the same line.
        R.Right = TR.Right - ScaleMenuPixels(10);
        DrawMenuText(I, p.S, p.C, MenuShortCutText(I.ShortCut, I.IntlKeybShortCuts), R, p.State, DT_RIGHT);
    }
}

} // namespace

void DrawMenuItem(const TMenuItemFacts& Item, TCustomDizMenuStyler* Styler, IMenuGeometry& Geometry,
    TCanvas& Canvas, TRect ItemRect, bool SideBar, TOwnerDrawState State)
{
    if (!Styler)
        return;
    ItemPaint p { Item, *Styler, Geometry, Canvas, State };
    const int Extra = Item.InPopupMenu && Item.Depth == 0 && Item.LastOfPopup ? ItemRect.Height() : 0;
    const bool SB = SideBar && !Item.InBrokenColumn;
    TRect R = ItemRect;
    if (SB)
        R.Left += MenuSideBarWidth(*Styler);
    if (!Item.BarItem)
        DrawDropDownBack(p, R, Extra, SB);
    if (Item.IsLine())
        DrawMenuSeparator(p, R);
    else
        DrawMenuItemContent(p, R);
    DrawMenuWindowFrame(Item, *Styler, Geometry);
}

void DrawMenuWindowFrame(const TMenuItemFacts& I, TCustomDizMenuStyler& S, IMenuGeometry& G)
{
    if (I.BarItem || !G.HasMenuWindow())
        return;
    const int AW = MenuArrowWidth();
    // Level 1 is a drop-down of the bar or a popup's top level; from 2 on, the window was opened
    // by an item of another menu window.
    const int Level = I.Depth + (I.InPopupMenu ? 1 : 0);
    const bool opensRight = Level >= 2 && G.SubMenuOpensRight();
    // Reshaping and moving happen once per window, with the first item painted after it appears;
    // later items find it hooked.
    if (!G.MenuWindowHooked()) {
        // The outer ring and the arrow column are cut off; the window moves to meet its opener.
        const TRect WR = G.MenuWindowScreenRect();
        const int w = WR.Right - WR.Left, h = WR.Bottom - WR.Top;
        int left = WR.Left - 1, top = WR.Top - 2;
        TRect opener;
        if (Level >= 2 && G.OpenerScreenRect(opener)) {
            // Flush with the parent's visible frame; the parent's item lies 2 pixels inside it.
            left = opensRight ? opener.Right + 1 - AW : opener.Left - 1 - w + AW;
            top = WR.Top;
        } else if (Level >= 2) {
            left = WR.Left + (opensRight ? -AW : AW) + 3;
            top = WR.Top;
        }
        G.HookMenuWindow({ 1, 1, w - 1 - AW, h - 1 }, { left, top, left + w, top + h });
    }
    TRect owner;
    const bool ownerLine = Level == 1 && !I.InPopupMenu && G.OwnerBarItemRect(owner);
    // The same for every item of the window: painted over all of them.
    G.PaintOverMenuWindow([AW, ownerLine, owner, border = S.MenuBorderColor(), back = S.Background().Color()](
                              TCanvas& Canvas, TSize size) {
        // The frame follows the window's shape, which always ends AW before the right edge.
        TRect FR { 1, 1, size.cx - 1 - AW, size.cy - 1 };
        // Colours and owner rectangle are captured by value, so the painter does not depend on
        // this call's locals.
        Canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
        Canvas.Brush()->SetColor(border);
        Canvas.FrameRect(FR);
        if (ownerLine)
            PenLine(Canvas, back, owner.Left + 1, 1, owner.Right - 1, 1);
        // A second ring one pixel further in, in the background colour, separates the border from
        // the items.
        FR = { FR.Left + 1, FR.Top + 1, FR.Right - 1, FR.Bottom - 1 };
        Canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
        Canvas.Brush()->SetColor(back);
        Canvas.FrameRect(FR);
    });
}
