#pragma once
// A mirror gradient with a border painted in bands, the ribbon's page and caption backgrounds.

#include "ui/controls/ControlTypes.h"
#include "ui/menus_styles/ToolBarAppearance.h"

class TVistaBackground : public TNotifyingPersistent {
public:
    TVistaBackground() = default;
    std::string ClassName() const override { return "TVistaBackground"; }
    // Steps, colours, shadow and highlight directly, then the two kinds through their writers;
    // another class raises the assignment error.
    void Assign(const plat::TPersistent* Source) override;

    plat::TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(plat::TColor V) { WriteOnChange(FBorderColor, V); }
    plat::TColor Color() const { return FColor; }
    void SetColor(plat::TColor V) { WriteOnChange(FColor, V); }
    plat::TColor ColorTo() const { return FColorTo; }
    void SetColorTo(plat::TColor V) { WriteOnChange(FColorTo, V); }
    plat::TColor ColorMirror() const { return FColorMirror; }
    void SetColorMirror(plat::TColor V) { WriteOnChange(FColorMirror, V); }
    plat::TColor ColorMirrorTo() const { return FColorMirrorTo; }
    void SetColorMirrorTo(plat::TColor V) { WriteOnChange(FColorMirrorTo, V); }
    TGDIPGradient Gradient() const { return FGradient; }
    void SetGradient(TGDIPGradient V) { WriteOnChange(FGradient, V); }
    TGDIPGradient GradientMirror() const { return FGradientMirror; }
    void SetGradientMirror(TGDIPGradient V) { WriteOnChange(FGradientMirror, V); }
    int Steps() const { return FSteps; }
    void SetSteps(int V) { WriteOnChange(FSteps, V); }

protected:
    plat::TColor FShadowColor = 0xC4AA96;
    plat::TColor FHighLightColor = 0xFDF9CE;

private:
    plat::TColor FBorderColor = 0x808080;
    plat::TColor FColor = 0xFFFFFF;
    plat::TColor FColorTo = 0xFFFFFF;
    plat::TColor FColorMirror = 0xC0C0C0;
    plat::TColor FColorMirrorTo = 0xFFFFFF;
    TGDIPGradient FGradient = TGDIPGradient::ggVertical;
    TGDIPGradient FGradientMirror = TGDIPGradient::ggVertical;
    int FSteps = 64;
};

// The ribbon caption bar: a background with a text colour, a second colour for the part after
// " - ", and a font (system font at 8 pt, plain).
class TVistaTextBackground : public TVistaBackground {
public:
    TVistaTextBackground();
    ~TVistaTextBackground() override;
    std::string ClassName() const override { return "TVistaTextBackground"; }
    // The background part from any TVistaBackground; text colours and font from a text background.
    void Assign(const plat::TPersistent* Source) override;

    plat::TColor TextColor() const { return FTextColor; }
    void SetTextColor(plat::TColor V) { WriteOnChange(FTextColor, V); }
    plat::TColor TextColorExtended() const { return FTextColorExtended; }
    void SetTextColorExtended(plat::TColor V) { WriteOnChange(FTextColorExtended, V); }
    const plat::TFont& Font() const { return *FFont; }
    void SetFont(const plat::TFont& Value) { FFont->Assign(Value); }
    bool SystemFont() const { return FSystemFont; }
    void SetSystemFont(bool Value);

private:
    plat::TColor FTextColor = 0xFF0000;
    plat::TColor FTextColorExtended = 0x808080;
    std::unique_ptr<plat::TFont> FFont;
    bool FSystemFont = true;
};
