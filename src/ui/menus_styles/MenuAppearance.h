#pragma once
// The appearance objects of a menu styler: the gradient bars (icon column, highlighted item, menu
// bar items, background, separator). Each keeps the menu it serves and asks that menu to refresh
// itself, with or without measuring its items again, when a value that changes painting or
// measuring is written; a menu that is not a styled menu (or none) is not asked.

#include "ui/menus_styles/MenuTypes.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Colors.h"
#include "platform/canvas/Font.h"
#include "platform/classes/Persistent.h"

#include <memory>

// The menu an appearance object serves and its refresh.
class TMenuLink {
public:
    plat::TComponent* Menu() const { return FMenu; }
    void SetMenu(plat::TComponent* Value) { FMenu = Value; }

protected:
    void RefreshMenu(bool Remeasure) const;

private:
    plat::TComponent* FMenu = nullptr;
};

class TGradientBar : public plat::TPersistent, public TMenuLink {
public:
    explicit TGradientBar(plat::TComponent* AMenu);
    std::string ClassName() const override { return "TGradientBar"; }
    void Assign(const plat::TPersistent* Source) override;

    // Index 0 Color, 1 ColorTo; any other raises EInvalidPropertyIndex.
    plat::TColor GetIndexedColor(int Index) const;
    void SetIndexedColor(int Index, plat::TColor Value);
    plat::TColor Color() const { return FColor; }
    void SetColor(plat::TColor Value) { SetIndexedColor(0, Value); }
    plat::TColor ColorTo() const { return FColorTo; }
    void SetColorTo(plat::TColor Value) { SetIndexedColor(1, Value); }
    TMenuGradientDirection GradientDirection() const { return FGradientDirection; }
    void SetGradientDirection(TMenuGradientDirection Value) { FGradientDirection = Value; }

protected:
    // Color, ColorTo and GradientDirection of another gradient bar.
    void AssignBar(const TGradientBar& Source);

private:
    TMenuGradientDirection FGradientDirection = TMenuGradientDirection::gdVertical;
    plat::TColor FColor = 0xD8BDAF;
    plat::TColor FColorTo = plat::clNone;
};

// A two-colour pair behind an indexed accessor (index 0 the colour, 1 its "To"); another index
// raises EInvalidPropertyIndex and stores nothing.
struct TColorPair {
    plat::TColor Color;
    plat::TColor ColorTo;
    plat::TColor Get(int Index) const;
    void Set(int Index, plat::TColor Value);
};

// The check and radio cell colours shared by the icon column and the highlighted item.
struct TCellColors {
    plat::TColor RadioBorder = 0x6F4B4B;
    plat::TColor CheckBorder = 0x6F4B4B;
    TColorPair Radio { 0x6FC0FF, plat::clNone };
    TColorPair Check { 0x6FC0FF, plat::clNone };
    TMenuGradientDirection CheckGradientDirection = TMenuGradientDirection::gdVertical;
    TMenuGradientDirection RadioGradientDirection = TMenuGradientDirection::gdVertical;
};

// A gradient bar that also holds check and radio cell colours (the icon column and the highlighted
// item); writing a cell colour refreshes the menu without measuring again.
class TCellGradientBar : public TGradientBar {
public:
    using TGradientBar::TGradientBar;

    plat::TColor GetCheckColor(int Index) const { return FCells.Check.Get(Index); }
    void SetCheckColor(int Index, plat::TColor Value);
    plat::TColor GetRadioColor(int Index) const { return FCells.Radio.Get(Index); }
    void SetRadioColor(int Index, plat::TColor Value);
    plat::TColor CheckColor() const { return GetCheckColor(0); }
    plat::TColor CheckColorTo() const { return GetCheckColor(1); }
    plat::TColor RadioColor() const { return GetRadioColor(0); }
    plat::TColor RadioColorTo() const { return GetRadioColor(1); }
    TCellColors& Cells() { return FCells; }
    const TCellColors& Cells() const { return FCells; }

protected:
    // Every cell value of Source, the four colours through their writers.
    void AssignCells(const TCellGradientBar& Source);

private:
    TCellColors FCells;
};

class TIconBar : public TCellGradientBar {
public:
    explicit TIconBar(plat::TComponent* AMenu);
    std::string ClassName() const override { return "TIconBar"; }
    void Assign(const plat::TPersistent* Source) override;

    int Size() const { return FSize; }
    // Never less than 16.
    void SetSize(int Value);
    plat::TColor SeparatorColor() const { return FSeparatorColor; }
    void SetSeparatorColor(plat::TColor Value) { FSeparatorColor = Value; }

private:
    int FSize = 24;
    plat::TColor FSeparatorColor = plat::clNone;
};

class TSelectedItem : public TCellGradientBar {
public:
    explicit TSelectedItem(plat::TComponent* AMenu);
    std::string ClassName() const override { return "TSelectedItem"; }
    void Assign(const plat::TPersistent* Source) override;
    plat::TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(plat::TColor Value) { FBorderColor = Value; }
    plat::TColor ColorMirror() const { return FColorMirror; }
    void SetColorMirror(plat::TColor Value) { FColorMirror = Value; }
    plat::TColor ColorMirrorTo() const { return FColorMirrorTo; }
    void SetColorMirrorTo(plat::TColor Value) { FColorMirrorTo = Value; }
    plat::TFont& Font() { return FFont; }
    void SetFont(const plat::TFont& Value);
    plat::TFont& NotesFont() { return FNotesFont; }
    void SetNotesFont(const plat::TFont& Value);
    bool UseSystemFont() const { return FUseSystemFont; }
    void SetUseSystemFont(bool Value);

private:
    plat::TColor FBorderColor = 0x6F4B4B;
    plat::TFont FFont;
    bool FUseSystemFont = true;
    plat::TColor FColorMirror = plat::clNone;
    plat::TColor FColorMirrorTo = plat::clNone;
    plat::TFont FNotesFont;
};

class TRootItem : public TGradientBar {
public:
    explicit TRootItem(plat::TComponent* AMenu);
    std::string ClassName() const override { return "TRootItem"; }
    void Assign(const plat::TPersistent* Source) override;

    // Indexes 0 to 3: the colour, its "To", the mirror and the mirror's "To".
    plat::TColor GetHoverColor(int Index) const;
    void SetHoverColor(int Index, plat::TColor Value);
    plat::TColor GetSelectedColor(int Index) const;
    void SetSelectedColor(int Index, plat::TColor Value);
    plat::TFont& Font() { return FFont; }
    void SetFont(const plat::TFont& Value);
    bool UseSystemFont() const { return FUseSystemFont; }
    void SetUseSystemFont(bool Value);
    // Takes the platform menu font again while UseSystemFont is set.
    void UpdateFont();

    plat::TColor SelectedBorderColor = 0x947C7C;
    plat::TColor SelectedTextColor = plat::clWindowText;
    plat::TColor HoverTextColor = plat::clWindowText;
    plat::TColor HoverBorderColor = 0x6F4B4B;
    TMenuGradientDirection HoverGradientDirection = TMenuGradientDirection::gdVertical;
    TMenuGradientDirection SelectedGradientDirection = TMenuGradientDirection::gdVertical;

private:
    plat::TFont FFont;
    bool FUseSystemFont = true;
    plat::TColor FSelected[4] = { 0xF2E8E8, 0xCDB8B9, plat::clNone, plat::clNone };
    plat::TColor FHover[4] = { 0xCFF6FF, 0x9DD8FF, plat::clNone, plat::clNone };
};

class TBackground : public TGradientBar {
public:
    explicit TBackground(plat::TComponent* AMenu);
    ~TBackground() override;
    std::string ClassName() const override { return "TBackground"; }
    void Assign(const plat::TPersistent* Source) override;

    // The picture, created when missing; a bitmap in it is made transparent (automatic colour).
    plat::TBitmap* Image();
    // The picture as it is (null when there is none), for painting.
    plat::TBitmap* Picture() const { return FImage.get(); }
    // Copies a picture in; null empties and frees it.
    void SetImage(const plat::TBitmap* Value);
    TBackgroundPosition Position() const { return FPosition; }
    void SetPosition(TBackgroundPosition Value) { FPosition = Value; }
    int OffsetX() const { return FOffsetX; }
    void SetOffsetX(int Value) { FOffsetX = Value; }
    int OffsetY() const { return FOffsetY; }
    void SetOffsetY(int Value) { FOffsetY = Value; }
    int MarginX() const { return FMarginX; }
    void SetMarginX(int Value) { FMarginX = Value; }
    int MarginY() const { return FMarginY; }
    void SetMarginY(int Value) { FMarginY = Value; }
    // The work bitmap of the background painter, created on first use.
    plat::TBitmap& Bitmap();
    // Where the picture goes in ARect for the placed positions.
    void CalcPicturePosition(const plat::TRect& ARect, int& X, int& Y) const;

private:
    std::unique_ptr<plat::TBitmap> FImage;
    int FOffsetX = 0;
    int FOffsetY = 0;
    TBackgroundPosition FPosition = TBackgroundPosition::bpCenter;
    int FMarginX = 0;
    int FMarginY = 0;
    std::unique_ptr<plat::TBitmap> FBitmap;
};

class TSeparator : public TGradientBar {
public:
    explicit TSeparator(plat::TComponent* AMenu);
    std::string ClassName() const override { return "TSeparator"; }
    void Assign(const plat::TPersistent* Source) override;

    TMenuGradientType GradientType = TMenuGradientType::gtBoth;
    int GradientWidth = 0;
    int Margin = 2;
    int Width = 1;
};
