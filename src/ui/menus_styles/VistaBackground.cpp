/*
 * Copies gradient backgrounds and manages the caption font. The text background builds on the
 * plain one: its Assign runs the base copy first, then adds text colours and font.
 */
#include "ui/menus_styles/VistaBackground.h"

using namespace plat;

void TVistaBackground::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TVistaBackground*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    FSteps = s->FSteps;
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FColorMirror = s->FColorMirror;
    FColorMirrorTo = s->FColorMirrorTo;
    FBorderColor = s->FBorderColor;
    FShadowColor = s->FShadowColor;
    FHighLightColor = s->FHighLightColor;
    SetGradient(s->FGradient);
    SetGradientMirror(s->FGradientMirror);
}

TVistaTextBackground::TVistaTextBackground()
    : FFont(std::make_unique<TFont>())
{
    // The system font goes in first, so the size and plain style set next are not overwritten by
    // it.
    ApplyToolBarSystemFont(*FFont);
    FFont->SetSize(8);
    FFont->SetStyle({});
}

TVistaTextBackground::~TVistaTextBackground() = default;

void TVistaTextBackground::Assign(const TPersistent* Source)
{
    TVistaBackground::Assign(Source);
    const auto* s = dynamic_cast<const TVistaTextBackground*>(Source);
    // A plain background as source stops here: its gradient part has been copied and this object's
    // text colours and font stay.
    if (!s)
        return;
    SetTextColor(s->FTextColor);
    SetTextColorExtended(s->FTextColorExtended);
    FFont->Assign(*s->FFont);
}

void TVistaTextBackground::SetSystemFont(bool Value)
{
    if (FSystemFont == Value)
        return;
    FSystemFont = Value;
    if (Value)
        ApplyToolBarSystemFont(*FFont);
}
