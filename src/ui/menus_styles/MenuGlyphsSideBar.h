#pragma once
// The glyph bitmaps of a styler (sub-menu arrow, check mark, radio dot), the side bar with its
// rotated caption, and the menu's button appearance.

#include "ui/menus_styles/MenuAppearance.h"

#include "platform/forms/Control.h"

class TMenuGlyphs : public plat::TPersistent, public TMenuLink {
public:
    explicit TMenuGlyphs(plat::TComponent* AMenu);
    std::string ClassName() const override { return "TMenuGlyphs"; }
    // Another glyph set's three bitmaps; any other source is ignored.
    void Assign(const plat::TPersistent* Source) override;

    plat::TBitmap& SubMenu() { return FSubMenu; }
    plat::TBitmap& Check() { return FCheck; }
    plat::TBitmap& Radio() { return FRadio; }
    void SetSubMenu(const plat::TBitmap& Value) { Store(FSubMenu, Value); }
    void SetCheck(const plat::TBitmap& Value) { Store(FCheck, Value); }
    void SetRadio(const plat::TBitmap& Value) { Store(FRadio, Value); }

private:
    void Store(plat::TBitmap& Target, const plat::TBitmap& Value);
    plat::TBitmap FSubMenu;
    plat::TBitmap FCheck;
    plat::TBitmap FRadio;
};

// The built-in glyphs: black pixels on white, white transparent.
void LoadMenuGlyph(plat::TBitmap& Bitmap, const char* ResourceName);
// Whether Bitmap shows the built-in glyph of that name, pixel for pixel.
bool IsBuiltInMenuGlyph(plat::TBitmap& Bitmap, const char* ResourceName);
// Draws Glyph, the one a styler keeps for the built-in glyph of that name, centred in Cell at Scale:
// at 1 as it is; the built-in one drawn as a shape at the scale (the sub-menu arrow an even triangle,
// the check a tick of even strokes, the radio mark a disc), so its edges stay sharp; a user's one
// stretched.
void DrawMenuGlyphAtScale(
    plat::TCanvas& Canvas, plat::TBitmap& Glyph, const char* ResourceName, plat::TRect Cell, float Scale);
constexpr const char* kSubMenuGlyphName = "DIZSUBMENUITEM";
constexpr const char* kCheckGlyphName = "DIZCHECKITEM";
constexpr const char* kRadioGlyphName = "DIZRADIOITEM";

class TBarCaption : public plat::TPersistent, public TMenuLink {
public:
    explicit TBarCaption(plat::TComponent* AMenu);
    std::string ClassName() const override { return "TBarCaption"; }
    void Assign(const plat::TPersistent* Source) override;

    plat::TFont& Font() { return FFont; }
    void SetFont(const plat::TFont& Value);

    std::string Caption;
    int OffsetY = 6;
    TDirection Direction = TDirection::dDownToUp;
    plat::TColor ShadowColor = plat::clNone;
    plat::TColor HighlightColor = plat::clNone;
    int Depth = 1;
    TAlignment Alignment = TAlignment::taLeftJustify;

private:
    plat::TFont FFont;
};

class TSideBar : public TBarCaption {
public:
    explicit TSideBar(plat::TComponent* AMenu);
    std::string ClassName() const override { return "TSideBar"; }
    void Assign(const plat::TPersistent* Source) override;

    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // Never linked to a menu: changes made to them directly refresh nothing.
    TBackground& Background() { return FBackground; }
    void SetBackground(const TBackground& Value);
    TBackground& Image() { return FImage; }
    void SetImage(const TBackground& Value);

    int SplitterWidth = 1;
    int Size = 24;
    int SplitterMargin = 0;
    int SplitterGradientWidth = 0;
    TMenuGradientType SplitterGradientType = TMenuGradientType::gtBoth;
    plat::TColor BorderColor = 0xA19D9D;
    plat::TColor SplitterColor = 0x808080;
    plat::TColor SplitterColorTo = plat::clNone;
    TSideBarVisibleIn VisibleIn = TSideBarVisibleIn::viFirstVisible;

private:
    bool FVisible = false;
    TBackground FBackground { nullptr };
    TBackground FImage { nullptr };
};

// Button colours kept with the menu styler for the toolbars; nothing here paints with them.
class TMenuButtonAppearance : public plat::TPersistent {
public:
    TMenuButtonAppearance();
    std::string ClassName() const override { return "TMenuButtonAppearance"; }
    // The ten colour and direction values of another button appearance, without OnChange.
    void Assign(const plat::TPersistent* Source) override;

    plat::TNotifyEvent OnChange;
    enum TColorSlot {
        bcHover,
        bcColorTo,
        bcColor,
        bcHoverTo,
        bcDownTo,
        bcDown,
        bcDownBorder,
        bcBorder,
        bcHoverBorder,
        bcCount
    };
    plat::TColor GetColor(TColorSlot Slot) const { return FColors[Slot]; }
    void SetColor(TColorSlot Slot, plat::TColor Value);
    TMenuGradientDirection GradientDirection() const { return FGradientDirection; }
    void SetGradientDirection(TMenuGradientDirection Value);
    plat::TFont& CaptionFont() { return FCaptionFont; }
    void SetCaptionFont(const plat::TFont& Value);
    bool UseSystemFont() const { return FUseSystemFont; }
    void SetUseSystemFont(bool Value);
    TMenuGlyphPosition GlyphPosition = TMenuGlyphPosition::gpLeft;

private:
    void Changed();
    plat::TColor FColors[bcCount] = { 0xD2BDB6, plat::clNone, plat::clNone, plat::clNone, plat::clNone,
        0xB59285, 0x6A240A, plat::clNone, 0x6A240A };
    TMenuGradientDirection FGradientDirection = TMenuGradientDirection::gdVertical;
    plat::TFont FCaptionFont;
    bool FUseSystemFont = true;
};
