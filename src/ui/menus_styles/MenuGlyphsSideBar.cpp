/*
 * Supplies the check, radio and sub-menu pictures of menus and the settings objects for glyphs,
 * side bar captions and button colours. The pictures are built from tables of black runs, once per
 * thread, and handed out with white as the transparent colour. At scale 1, or when a glyph has
 * been replaced, the bitmap itself is drawn; otherwise the shape is computed afresh at the target
 * size. RefreshMenu reports changes for the settings bound to a menu, and OnChange does so for the
 * button appearance.
 */
#include "ui/menus_styles/MenuGlyphsSideBar.h"

#include "ui/menus_styles/MenuDrawPrimitives.h"
#include "ui/menus_styles/MenuSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace plat;

namespace {

// Black runs of one glyph row: {row, first column, last column}.
struct Run {
    int Row, From, To;
};

struct GlyphTable {
    const char* Name;
    int Width, Height;
    std::vector<Run> Runs;
};

const std::vector<GlyphTable>& Glyphs()
{
    static const std::vector<GlyphTable> tables = {
        { kCheckGlyphName, 16, 16,
            { { 4, 11, 11 }, { 5, 10, 11 }, { 6, 9, 11 }, { 7, 4, 4 }, { 7, 8, 10 }, { 8, 4, 5 }, { 8, 7, 9 },
                { 9, 4, 8 }, { 10, 5, 7 }, { 11, 6, 6 } } },
        { kRadioGlyphName, 16, 16,
            { { 5, 6, 9 }, { 6, 5, 10 }, { 7, 5, 10 }, { 8, 5, 10 }, { 9, 5, 10 }, { 10, 6, 9 } } },
        { kSubMenuGlyphName, 4, 7,
            { { 0, 0, 0 }, { 1, 0, 1 }, { 2, 0, 2 }, { 3, 0, 3 }, { 4, 0, 2 }, { 5, 0, 1 }, { 6, 0, 0 } } },
    };
    return tables;
}

} // namespace

void LoadMenuGlyph(TBitmap& Bitmap, const char* ResourceName)
{
    // Every menu styler loads the same three glyphs: each is drawn once and then shared, so that no
    // styler keeps pictures (and the painters that drew them) of its own.
    thread_local std::map<std::string, std::unique_ptr<TBitmap>> drawn;
    // The map is kept per thread, so threads do not share these bitmaps or the canvases that drew
    // them.
    auto found = drawn.find(ResourceName);
    if (found == drawn.end()) {
        for (const GlyphTable& g : Glyphs()) {
            if (std::strcmp(g.Name, ResourceName) != 0)
                continue;
            auto made = std::make_unique<TBitmap>();
            TBitmap& picture = *made;
            picture.SetPixelFormat(TPixelFormat::pf24bit);
            picture.SetSize(g.Width, g.Height);
            TCanvas& c = *picture.Canvas();
            c.Brush()->SetStyle(TBrushStyle::bsSolid);
            c.Brush()->SetColor(clWhite);
            c.FillRect({ 0, 0, g.Width, g.Height });
            c.Brush()->SetColor(clBlack);
            // To is the last black column while FillRect leaves out the right and bottom edges,
            // hence the + 1: { 5, 10, 11 } fills columns 10 and 11 of row 5.
            for (const Run& r : g.Runs)
                c.FillRect({ r.From, r.Row, r.To + 1, r.Row + 1 });
            found = drawn.emplace(ResourceName, std::move(made)).first;
            break;
        }
        // A name without a table leaves Bitmap as it was.
        if (found == drawn.end())
            return;
    }
    Bitmap.SetImage(found->second->Image());
    Bitmap.SetTransparentColor(clWhite);
    Bitmap.SetTransparent(true);
}

// Goes by content, not by origin: a picture set by the user that matches the stock glyph pixel for
// pixel still counts as built in. Colours are resolved first, so two notations of one colour
// match. An unknown name leaves stock empty and gives false.
bool IsBuiltInMenuGlyph(TBitmap& Bitmap, const char* ResourceName)
{
    TBitmap stock;
    LoadMenuGlyph(stock, ResourceName);
    if (stock.Empty() || Bitmap.Width() != stock.Width() || Bitmap.Height() != stock.Height())
        return false;
    for (int y = 0; y < stock.Height(); ++y)
        for (int x = 0; x < stock.Width(); ++x)
            if (ColorToRGB(Bitmap.Canvas()->Pixel(x, y)) != ColorToRGB(stock.Canvas()->Pixel(x, y)))
                return false;
    return true;
}

void DrawMenuGlyphAtScale(TCanvas& Canvas, TBitmap& Glyph, const char* ResourceName, TRect Cell, float Scale)
{
    if (Glyph.Empty())
        return;
    const auto scaled = [Scale](int Pixels) {
        return static_cast<int>(std::nearbyint(Scale * static_cast<float>(Pixels)));
    };
    // At scale 1 the first test spares the pixel comparison. A replaced picture has no known shape
    // to compute, so at other scales it is stretched.
    if (Scale == 1.0f || !IsBuiltInMenuGlyph(Glyph, ResourceName)) {
        const int w = scaled(Glyph.Width()), h = scaled(Glyph.Height());
        CenterRect(Cell, w, h);
        Glyph.SetTransparent(true);
        if (Scale == 1.0f)
            Canvas.Draw(Cell.Left, Cell.Top, &Glyph);
        else
            Canvas.StretchDraw(Cell, &Glyph);
        return;
    }
    Canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    Canvas.Brush()->SetColor(clBlack);
    if (std::strcmp(ResourceName, kSubMenuGlyphName) == 0) {
        // Rows 1, 2, ... k + 1, ... 2, 1 pixels long, k + 1 the scaled width (k = 3 at 1x gives the
        // 4 x 7 glyph): a stretched triangle's edges would step unevenly.
        const int k = std::max(3, scaled(4) - 1);
        // At scale 1.5 the scaled width is 6 and k is 5, which makes a 6 x 11 triangle: row 0 is 1
        // pixel long, row 5 is 6 and row 10 is 1 again. The lower limit of 3 keeps the 4 x 7 size
        // at scales below 1.
        CenterRect(Cell, k + 1, 2 * k + 1);
        for (int row = 0; row <= 2 * k; ++row)
            Canvas.FillRect(
                { Cell.Left, Cell.Top + row, Cell.Left + k + 1 - std::abs(row - k), Cell.Top + row + 1 });
        return;
    }
    if (std::strcmp(ResourceName, kRadioGlyphName) == 0) {
        // A disc as wide as the 6 pixels of 1x scaled, each row's run cut by the circle (6 pixels
        // wide, it is the glyph's dot with its corners off).
        const int d = std::max(1, scaled(6));
        const double r = d / 2.0;
        CenterRect(Cell, d, d);
        for (int row = 0; row < d; ++row) {
            // The circle is cut at the middle of the row, half a pixel below its top. With d = 9
            // and r = 4.5, row 0 has dy = -4 and half about 2.06, so it fills columns 2 to 6; row
            // 4 fills all 9.
            const double dy = row + 0.5 - r;
            const double half = std::sqrt(std::max(0.0, r * r - dy * dy));
            Canvas.FillRect({ Cell.Left + static_cast<int>(std::lround(r - half)), Cell.Top + row,
                Cell.Left + static_cast<int>(std::lround(r + half)), Cell.Top + row + 1 });
        }
        return;
    }
    if (std::strcmp(ResourceName, kCheckGlyphName) != 0)
        return;
    // The tick of 1x is 8 columns of 3 pixels, their tops 3, 4, 5 rows down to the bend at column 2
    // and up again to 0 at column 7: the same line through the scaled columns, as thick as the 3
    // pixels scaled, so that its strokes stay even where stretched runs would step unevenly.
    const int w = std::max(1, scaled(8)), t = std::max(1, scaled(3));
    std::vector<int> tops(static_cast<size_t>(w));
    for (int c = 0; c < w; ++c) {
        const double u = (c + 0.5) / static_cast<double>(Scale) - 0.5; // the column at 1x
        // Both strokes give 5 at u = 2, so they meet there. The clamp holds the last columns at 0,
        // whose centres lie past 7 at larger scales. At scale 2, column 4 has u = 1.75 and top
        // 4.75, so it starts 10 rows down (9.5 rounded).
        const double top = std::clamp(u <= 2 ? 3 + u : 7 - u, 0.0, 5.0);
        tops[static_cast<size_t>(c)] = static_cast<int>(std::lround(top * static_cast<double>(Scale)));
    }
    // The tick is as high as its lowest start plus the thickness: 10 + 6 = 16 rows at scale 2.
    // Centring waits for the tops because the height comes from them.
    CenterRect(Cell, w, *std::max_element(tops.begin(), tops.end()) + t);
    for (int c = 0; c < w; ++c) {
        const int top = Cell.Top + tops[static_cast<size_t>(c)];
        Canvas.FillRect({ Cell.Left + c, top, Cell.Left + c + 1, top + t });
    }
}

// --- TMenuGlyphs ---

TMenuGlyphs::TMenuGlyphs(TComponent* AMenu)
{
    SetMenu(AMenu);
    // The glyphs are loaded straight into the fields instead of through Store, so these loads ask
    // for no refresh.
    LoadMenuGlyph(FSubMenu, kSubMenuGlyphName);
    LoadMenuGlyph(FCheck, kCheckGlyphName);
    LoadMenuGlyph(FRadio, kRadioGlyphName);
}

void TMenuGlyphs::Store(TBitmap& Target, const TBitmap& Value)
{
    Target.Assign(Value);
    // Set after Assign, so that white is the see-through colour whatever settings Value had, as it
    // is for the built-in glyphs.
    Target.SetTransparentColor(clWhite);
    Target.SetTransparent(true);
    RefreshMenu(false);
}

void TMenuGlyphs::Assign(const TPersistent* Source)
{
    const auto* src = dynamic_cast<const TMenuGlyphs*>(Source);
    // A null source or one of another class changes nothing.
    if (!src)
        return;
    SetSubMenu(src->FSubMenu);
    SetCheck(src->FCheck);
    SetRadio(src->FRadio);
}

// --- TBarCaption ---

TBarCaption::TBarCaption(TComponent* AMenu)
{
    SetMenu(AMenu);
    FFont.SetName("Tahoma");
    FFont.SetSize(14);
    FFont.SetColor(0xFFFFFF);
    FFont.SetStyle({ TFontStyle::fsBold, TFontStyle::fsItalic });
}

void TBarCaption::SetFont(const TFont& Value)
{
    FFont.Assign(Value);
    RefreshMenu(true);
}

void TBarCaption::Assign(const TPersistent* Source)
{
    const auto* src = dynamic_cast<const TBarCaption*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    OffsetY = src->OffsetY;
    Alignment = src->Alignment;
    Caption = src->Caption;
    // The font is the one value here that goes through a setter, and that setter refreshes the
    // menu.
    SetFont(src->FFont);
    ShadowColor = src->ShadowColor;
    HighlightColor = src->HighlightColor;
    Depth = src->Depth;
    Direction = src->Direction;
}

// --- TSideBar ---

TSideBar::TSideBar(TComponent* AMenu)
    : TBarCaption(AMenu)
{
}

void TSideBar::SetVisible(bool Value)
{
    FVisible = Value;
    RefreshMenu(true);
}

void TSideBar::SetBackground(const TBackground& Value)
{
    FBackground.Assign(&Value);
    // This is the work bitmap in which DrawMenuBackground composes gradient and picture before
    // drawing it, not the picture itself.
    if (FBackground.Picture() && !FBackground.Picture()->Empty())
        FBackground.Bitmap().SetTransparent(true);
    RefreshMenu(true);
}

void TSideBar::SetImage(const TBackground& Value)
{
    FImage.Assign(&Value);
    RefreshMenu(true);
}

void TSideBar::Assign(const TPersistent* Source)
{
    const auto* src = dynamic_cast<const TSideBar*>(Source);
    if (!src) {
        // A plain TBarCaption still passes on its caption part, while the bar's own settings stay
        // as they are.
        TBarCaption::Assign(Source);
        return;
    }
    SetVisible(src->FVisible);
    FImage.Assign(&src->FImage);
    FBackground.Assign(&src->FBackground);
    Size = src->Size;
    SplitterWidth = src->SplitterWidth;
    SplitterMargin = src->SplitterMargin;
    SplitterGradientWidth = src->SplitterGradientWidth;
    SplitterGradientType = src->SplitterGradientType;
    BorderColor = src->BorderColor;
    // The splitter's colours and where the bar shows travel too, so the copy paints like its source.
    SplitterColor = src->SplitterColor;
    SplitterColorTo = src->SplitterColorTo;
    VisibleIn = src->VisibleIn;
    // Called after the bar's own fields are in place, because SetFont inside it refreshes the
    // menu. A TSideBar is also a TBarCaption, so the cast there succeeds and the caption part is
    // copied.
    TBarCaption::Assign(Source);
}

// --- TMenuButtonAppearance ---

TMenuButtonAppearance::TMenuButtonAppearance()
{
    FCaptionFont.SetName("Segoe UI");
}

void TMenuButtonAppearance::Changed()
{
    // OnChange may be unset, in which case a change goes unreported.
    if (OnChange)
        OnChange(this);
}

void TMenuButtonAppearance::SetColor(TColorSlot Slot, TColor Value)
{
    // Slot indexes FColors directly and must be below bcCount. Setting the value already held does
    // not call OnChange, so a handler that writes the same colour back does not start a loop.
    if (FColors[Slot] == Value)
        return;
    FColors[Slot] = Value;
    Changed();
}

void TMenuButtonAppearance::SetGradientDirection(TMenuGradientDirection Value)
{
    if (FGradientDirection == Value)
        return;
    FGradientDirection = Value;
    Changed();
}

void TMenuButtonAppearance::SetCaptionFont(const TFont& Value)
{
    // Fonts are not compared, so OnChange is called even when the new font equals the old one.
    FCaptionFont.Assign(Value);
    Changed();
}

void TMenuButtonAppearance::SetUseSystemFont(bool Value)
{
    if (FUseSystemFont == Value)
        return;
    FUseSystemFont = Value;
    // Turning the flag on overwrites the font's name. Turning it off keeps that name and does not
    // bring back an earlier one.
    if (Value)
        FCaptionFont.SetName("Segoe UI");
}

void TMenuButtonAppearance::Assign(const TPersistent* Source)
{
    const auto* src = dynamic_cast<const TMenuButtonAppearance*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    // Writes the fields directly instead of using SetColor, so copying does not call OnChange for
    // each colour.
    for (int i = 0; i < bcCount; ++i)
        FColors[i] = src->FColors[i];
    FGradientDirection = src->FGradientDirection;
}
