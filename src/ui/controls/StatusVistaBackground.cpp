/*
 * Copies a status panel's colour set and announces changes through OnChange. SetNotifying is the
 * one path for the colour writers that raise the event; it and SetSteps stay silent on an equal
 * value, so repeating a setting triggers nothing.
 */
#include "ui/controls/StatusVistaBackground.h"

using namespace plat;

void TStatusVistaBackground::Assign(const TStatusVistaBackground& Source)
{
    // Copying onto itself ends here and raises no event.
    if (&Source == this)
        return;
    FSteps = Source.FSteps;
    FColor = Source.FColor;
    FColorTo = Source.FColorTo;
    FColorMirror = Source.FColorMirror;
    FColorMirrorTo = Source.FColorMirrorTo;
    FBorderColor = Source.FBorderColor;
    FTextColor = Source.FTextColor;
    FColorMirrorDownTo = Source.FColorMirrorDownTo;
    FColorHot = Source.FColorHot;
    FColorMirrorDown = Source.FColorMirrorDown;
    FColorDownTo = Source.FColorDownTo;
    FTextColorDown = Source.FTextColorDown;
    FColorDown = Source.FColorDown;
    FColorHotTo = Source.FColorHotTo;
    FBorderColorDown = Source.FBorderColorDown;
    FColorMirrorHot = Source.FColorMirrorHot;
    FBorderColorHot = Source.FBorderColorHot;
    FColorMirrorHotTo = Source.FColorMirrorHotTo;
    FTextColorHot = Source.FTextColorHot;
    // The plain copies above raise nothing, so going last lets the single event find each field
    // already in place.
    SetTextStyle(Source.FTextStyle);
}

void TStatusVistaBackground::SetSteps(int Value)
{
    if (FSteps == Value)
        return;
    FSteps = Value;
    Changed();
}

void TStatusVistaBackground::SetTextStyle(TFontStyles Value)
{
    FTextStyle = Value;
    Changed();
}

void TStatusVistaBackground::SetNotifying(TColor& Field, TColor Value)
{
    if (Field == Value)
        return;
    Field = Value;
    Changed();
}

void TStatusVistaBackground::Changed()
{
    if (OnChange)
        OnChange(this);
}
