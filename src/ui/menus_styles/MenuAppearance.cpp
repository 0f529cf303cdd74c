/*
 * Holds the colours, fonts, sizes and background picture a styled menu is painted with, and passes
 * changes on to that menu. Writers that matter to the open menu store the value and then call
 * RefreshMenu, whose flag says whether items must be measured again or just repainted. The
 * gradient colours and direction are plain stores that trigger no refresh. Copying goes through
 * Assign, which takes the full look from a source of the same class and otherwise falls back to
 * the base class, so a different kind of gradient bar still passes on its two colours and
 * direction.
 */
#include "ui/menus_styles/MenuAppearance.h"

#include "ui/menus_styles/MenuSystem.h"

#include <algorithm>

using namespace plat;

EInvalidPropertyIndex::EInvalidPropertyIndex(int Index)
    : Exception("Invalid property index " + std::to_string(Index) + ".")
{
}

void TMenuLink::RefreshMenu(bool Remeasure) const
{
    // The cast goes sideways from the component to the menu interface, and a null FMenu simply
    // yields null, so an object without a menu can be written freely.
    if (auto* menu = dynamic_cast<IDizMenu*>(FMenu))
        menu->RefreshDizMenu(Remeasure);
}

namespace {

// The platform menu font, made Smaller points smaller and given Color.
void MenuFontCopy(TFont& font, int smaller, TColor color)
{
    GetMenuFont(font);
    // With a smaller value of 2, a 9 point menu font becomes 7 points; 0 leaves the size as
    // fetched.
    if (smaller != 0)
        font.SetSize(font.Size() - smaller);
    font.SetColor(color);
}

} // namespace

TColor TColorPair::Get(int Index) const
{
    if (Index == 0)
        return Color;
    if (Index == 1)
        return ColorTo;
    throw EInvalidPropertyIndex(Index);
}

void TColorPair::Set(int Index, TColor Value)
{
    if (Index == 0)
        Color = Value;
    else if (Index == 1)
        ColorTo = Value;
    else
        throw EInvalidPropertyIndex(Index);
}

// --- TGradientBar ---

TGradientBar::TGradientBar(TComponent* AMenu)
{
    SetMenu(AMenu);
}

TColor TGradientBar::GetIndexedColor(int Index) const
{
    return TColorPair { FColor, FColorTo }.Get(Index);
}

void TGradientBar::SetIndexedColor(int Index, TColor Value)
{
    // The change is made on a copy and written back afterwards, so a bad index throws before
    // either field is touched.
    TColorPair pair { FColor, FColorTo };
    pair.Set(Index, Value);
    FColor = pair.Color;
    FColorTo = pair.ColorTo;
}

void TGradientBar::AssignBar(const TGradientBar& Source)
{
    SetIndexedColor(0, Source.FColor);
    SetIndexedColor(1, Source.FColorTo);
    FGradientDirection = Source.FGradientDirection;
}

void TGradientBar::Assign(const TPersistent* Source)
{
    // The derived classes land here when the source is not of their own class; any gradient bar is
    // accepted, and what is not one goes to the library's Assign.
    if (const auto* bar = dynamic_cast<const TGradientBar*>(Source)) {
        AssignBar(*bar);
        return;
    }
    TPersistent::Assign(Source);
}

// --- TCellGradientBar ---

void TCellGradientBar::SetCheckColor(int Index, TColor Value)
{
    FCells.Check.Set(Index, Value);
    RefreshMenu(false);
}

void TCellGradientBar::SetRadioColor(int Index, TColor Value)
{
    FCells.Radio.Set(Index, Value);
    RefreshMenu(false);
}

void TCellGradientBar::AssignCells(const TCellGradientBar& Source)
{
    // Each of these four writers asks the menu for a repaint, while the borders and directions
    // below are stored directly.
    SetCheckColor(0, Source.FCells.Check.Color);
    SetCheckColor(1, Source.FCells.Check.ColorTo);
    SetRadioColor(0, Source.FCells.Radio.Color);
    SetRadioColor(1, Source.FCells.Radio.ColorTo);
    FCells.CheckBorder = Source.FCells.CheckBorder;
    FCells.RadioBorder = Source.FCells.RadioBorder;
    FCells.CheckGradientDirection = Source.FCells.CheckGradientDirection;
    FCells.RadioGradientDirection = Source.FCells.RadioGradientDirection;
}

// --- TIconBar ---

TIconBar::TIconBar(TComponent* AMenu)
    : TCellGradientBar(AMenu)
{
    SetColor(0xFFF9F9);
    SetColorTo(0xBBA0A1);
    SetGradientDirection(TMenuGradientDirection::gdHorizontal);
}

void TIconBar::SetSize(int Value)
{
    // A value of 10 is stored as 16, while 24 stays 24. The menu is asked to measure again, not
    // just to repaint.
    FSize = std::max(Value, 16);
    RefreshMenu(true);
}

void TIconBar::Assign(const TPersistent* Source)
{
    const auto* src = dynamic_cast<const TIconBar*>(Source);
    if (!src) {
        TGradientBar::Assign(Source);
        return;
    }
    // The whole look travels, the column's own gradient included, so a copy paints like its source.
    AssignBar(*src);
    AssignCells(*src);
    SetSize(src->FSize);
    FSeparatorColor = src->FSeparatorColor;
}

// --- TSelectedItem ---

TSelectedItem::TSelectedItem(TComponent* AMenu)
    : TCellGradientBar(AMenu)
{
    SetColor(0xC2EEFF);
    SetColorTo(clNone);
    // The cells are filled directly and not through SetCheckColor and SetRadioColor, so the menu
    // is not called back while this object is still being constructed.
    Cells().Check = { 0x3E80FE, clNone };
    Cells().Radio = { 0x3E80FE, clNone };
    MenuFontCopy(FFont, 0, clWindowText);
    MenuFontCopy(FNotesFont, 2, clWindowText);
}

void TSelectedItem::SetFont(const TFont& Value)
{
    FFont.Assign(Value);
    RefreshMenu(true);
}

void TSelectedItem::SetNotesFont(const TFont& Value)
{
    FNotesFont.Assign(Value);
    RefreshMenu(true);
}

void TSelectedItem::SetUseSystemFont(bool Value)
{
    FUseSystemFont = Value;
    RefreshMenu(true);
}

void TSelectedItem::Assign(const TPersistent* Source)
{
    const auto* src = dynamic_cast<const TSelectedItem*>(Source);
    if (!src) {
        TGradientBar::Assign(Source);
        return;
    }
    AssignBar(*src);
    FColorMirror = src->FColorMirror;
    FColorMirrorTo = src->FColorMirrorTo;
    FBorderColor = src->FBorderColor;
    FFont.Assign(src->FFont);
    FNotesFont.Assign(src->FNotesFont);
    // Goes through the writer to get one measuring refresh, after both fonts are in place.
    SetUseSystemFont(src->FUseSystemFont);
    // CheckBorder travels with the other cell values so the copy paints like its source.
    AssignCells(*src);
}

// --- TRootItem ---

TRootItem::TRootItem(TComponent* AMenu)
    : TGradientBar(AMenu)
{
    SetColor(0xE5D7D7);
    SetColorTo(0xF7F2F2);
    SetGradientDirection(TMenuGradientDirection::gdHorizontal);
    GetMenuFont(FFont);
}

namespace {

// Gives the reference used for both reading and writing a hover or selected colour. The index is
// checked first, so -1 or 4 throws before anything is stored or refreshed.
TColor& Slot(TColor (&slots)[4], int index)
{
    if (index < 0 || index > 3)
        throw EInvalidPropertyIndex(index);
    return slots[index];
}

} // namespace

TColor TRootItem::GetHoverColor(int Index) const
{
    // The cast only lets the const getter share Slot; the colour is returned by value, so nothing
    // is modified.
    return Slot(const_cast<TRootItem*>(this)->FHover, Index);
}

void TRootItem::SetHoverColor(int Index, TColor Value)
{
    Slot(FHover, Index) = Value;
    RefreshMenu(true);
}

TColor TRootItem::GetSelectedColor(int Index) const
{
    return Slot(const_cast<TRootItem*>(this)->FSelected, Index);
}

void TRootItem::SetSelectedColor(int Index, TColor Value)
{
    Slot(FSelected, Index) = Value;
    RefreshMenu(true);
}

void TRootItem::SetFont(const TFont& Value)
{
    FFont.Assign(Value);
    RefreshMenu(true);
}

void TRootItem::SetUseSystemFont(bool Value)
{
    FUseSystemFont = Value;
    RefreshMenu(true);
}

void TRootItem::UpdateFont()
{
    // A font set by hand survives as long as the flag is off. No refresh is requested here.
    if (FUseSystemFont)
        GetMenuFont(FFont);
}

void TRootItem::Assign(const TPersistent* Source)
{
    const auto* src = dynamic_cast<const TRootItem*>(Source);
    if (!src) {
        TGradientBar::Assign(Source);
        return;
    }
    AssignBar(*src);
    FFont.Assign(src->FFont);
    SetUseSystemFont(src->FUseSystemFont);
    // Every pass requests two measuring refreshes, so with the one from SetUseSystemFont a styled
    // menu is refreshed nine times per copy.
    for (int i = 0; i < 4; ++i) {
        SetSelectedColor(i, src->FSelected[i]);
        SetHoverColor(i, src->FHover[i]);
    }
    SelectedGradientDirection = src->SelectedGradientDirection;
    SelectedBorderColor = src->SelectedBorderColor;
    SelectedTextColor = src->SelectedTextColor;
    HoverGradientDirection = src->HoverGradientDirection;
    HoverBorderColor = src->HoverBorderColor;
    HoverTextColor = src->HoverTextColor;
}

// --- TBackground ---

TBackground::TBackground(TComponent* AMenu)
    : TGradientBar(AMenu)
    , FImage(std::make_unique<TBitmap>())
{
    SetColor(0xFFFAFD);
    SetColorTo(clNone);
}

TBackground::~TBackground() = default;

TBitmap* TBackground::Image()
{
    // SetImage with null frees the picture, so it may have to be created again here. The object
    // keeps ownership of the returned bitmap.
    if (!FImage)
        FImage = std::make_unique<TBitmap>();
    if (!FImage->Empty()) {
        FImage->SetTransparent(true);
        FImage->SetTransparentMode(TTransparentMode::tmAuto);
    }
    return FImage.get();
}

void TBackground::SetImage(const TBitmap* Value)
{
    if (Value) {
        // An existing bitmap is reused and overwritten, so a pointer obtained from Image stays
        // valid until null is set.
        if (!FImage)
            FImage = std::make_unique<TBitmap>();
        FImage->Assign(*Value);
    } else {
        FImage.reset();
    }
    RefreshMenu(false);
}

TBitmap& TBackground::Bitmap()
{
    if (!FBitmap)
        FBitmap = std::make_unique<TBitmap>();
    return *FBitmap;
}

// Starts from the rectangle's top left corner and adds a shift chosen by the position. For a 100
// by 60 rectangle at (10, 20), a 40 by 20 picture and zero offsets, bpBottomRight shifts by (60,
// 40) to give (70, 60), and bpCenter shifts by (30, 20) to give (40, 40). A picture larger than
// the rectangle gets a negative shift when centred or aligned right or bottom, so it starts
// outside it.
void TBackground::CalcPicturePosition(const TRect& ARect, int& X, int& Y) const
{
    X = ARect.Left;
    Y = ARect.Top;
    // Without a picture the result is the plain corner, offsets ignored.
    if (!FImage || FImage->Empty())
        return;
    const int W = ARect.Width(), H = ARect.Height(), PW = FImage->Width(), PH = FImage->Height();
    int dx = 0, dy = 0;
    switch (FPosition) {
    case TBackgroundPosition::bpTopLeft:
        dx = FOffsetX, dy = FOffsetY;
        break;
    case TBackgroundPosition::bpTopRight:
        dx = W - PW + FOffsetX, dy = FOffsetY;
        break;
    case TBackgroundPosition::bpBottomLeft:
        dx = FOffsetX, dy = H - PH + FOffsetY;
        break;
    case TBackgroundPosition::bpBottomRight:
        dx = W - PW + FOffsetX, dy = H - PH + FOffsetY;
        break;
    case TBackgroundPosition::bpTopCenter:
        dx = (W - PW) / 2 + FOffsetX, dy = FOffsetY;
        break;
    case TBackgroundPosition::bpBottomCenter:
        dx = (W - PW) / 2 + FOffsetX, dy = H - PH + FOffsetY;
        break;
    case TBackgroundPosition::bpCenter:
        dx = (W - PW) / 2 + FOffsetX, dy = (H - PH) / 2 + FOffsetY;
        break;
    // Other positions keep the corner as well, and the offsets are not applied to them.
    default:
        break;
    }
    X += dx;
    Y += dy;
}

void TBackground::Assign(const TPersistent* Source)
{
    const auto* src = dynamic_cast<const TBackground*>(Source);
    if (!src) {
        TGradientBar::Assign(Source);
        return;
    }
    // A source without a picture passes null, which frees this object's picture too. The work
    // bitmap is not copied; each object keeps its own.
    SetImage(src->FImage.get());
    FOffsetX = src->FOffsetX;
    FOffsetY = src->FOffsetY;
    FPosition = src->FPosition;
    // Margins and direction travel too, so the copy paints like its source.
    FMarginX = src->FMarginX;
    FMarginY = src->FMarginY;
    AssignBar(*src);
}

// --- TSeparator ---

TSeparator::TSeparator(TComponent* AMenu)
    : TGradientBar(AMenu)
{
    SetColor(0x8F6D6E);
    SetColorTo(clNone);
    SetGradientDirection(TMenuGradientDirection::gdHorizontal);
}

void TSeparator::Assign(const TPersistent* Source)
{
    const auto* src = dynamic_cast<const TSeparator*>(Source);
    if (!src) {
        TGradientBar::Assign(Source);
        return;
    }
    // These are plain stores and AssignBar requests no refresh either, so copying a separator does
    // not by itself make the menu repaint.
    Width = src->Width;
    GradientType = src->GradientType;
    GradientWidth = src->GradientWidth;
    Margin = src->Margin;
    AssignBar(*src);
}
