#pragma once
// The ribbon's own appearance objects that the toolbar styler holds: the page background with
// its shadow and highlight colours, and the quick access toolbar's colours.

#include "ui/menus_styles/VistaBackground.h"

// A page background whose shadow and highlight colours are public; writing them notifies nobody.
class TVistaPageBackground : public TVistaBackground {
public:
    TVistaPageBackground() = default;
    std::string ClassName() const override { return "TVistaPageBackground"; }

    plat::TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(plat::TColor V) { FShadowColor = V; }
    plat::TColor HighLightColor() const { return FHighLightColor; }
    void SetHighLightColor(plat::TColor V) { FHighLightColor = V; }
};

// The quick access toolbar: normal and full-size gradients with their borders.
class TQATAppearance : public TNotifyingPersistent {
public:
    TQATAppearance() = default;
    std::string ClassName() const override { return "TQATAppearance"; }
    // Every colour, with one change notice when any of them differed; Steps keeps its own value.
    // Another class raises the assignment error.
    void Assign(const plat::TPersistent* Source) override;

    plat::TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(plat::TColor V) { WriteOnChange(FBorderColor, V); }
    plat::TColor Color() const { return FColor; }
    void SetColor(plat::TColor V) { WriteOnChange(FColor, V); }
    plat::TColor ColorTo() const { return FColorTo; }
    void SetColorTo(plat::TColor V) { WriteOnChange(FColorTo, V); }
    plat::TColor FullSizeBorderColor() const { return FFullSizeBorderColor; }
    void SetFullSizeBorderColor(plat::TColor V) { WriteOnChange(FFullSizeBorderColor, V); }
    plat::TColor FullSizeColor() const { return FFullSizeColor; }
    void SetFullSizeColor(plat::TColor V) { WriteOnChange(FFullSizeColor, V); }
    plat::TColor FullSizeColorTo() const { return FFullSizeColorTo; }
    void SetFullSizeColorTo(plat::TColor V) { WriteOnChange(FFullSizeColorTo, V); }
    int Steps() const { return FSteps; }
    void SetSteps(int V) { WriteOnChange(FSteps, V); }

private:
    plat::TColor FBorderColor = 0x808080;
    plat::TColor FColor = 0xFFFFFF;
    plat::TColor FColorTo = 0xC0C0C0;
    plat::TColor FFullSizeBorderColor = 0xC59F81;
    plat::TColor FFullSizeColor = 0xE3B28D;
    plat::TColor FFullSizeColorTo = 0xE3B28D;
    int FSteps = 64;
};
