/*
 * Keeps a button's colours, gradient kinds and switches, and tells a listener when a setter alters
 * one of them. Each setter drops a value equal to the stored one; otherwise it stores the value
 * and calls Changed, which runs OnChange. Assign sends another appearance's values through these
 * same setters, so a copy reports once for each such value that differs and not once at the end.
 * The three public switches and colours without setters are copied directly and report nothing.
 */
#include "ui/controls/GlowButtonAppearance.h"

using namespace plat;

TGlowButtonAppearance::TGlowButtonAppearance() = default;

// Runs after the new value is in place, so the handler reads the new state from the sender. With
// no handler set the change is simply kept. There is no batching: each call reaches the handler at
// once, on the caller's stack.
void TGlowButtonAppearance::Changed()
{
    if (OnChange)
        OnChange(this);
}

// The pattern shared by the setters: compare, store, report. The comparison comes first because it
// ends loops: a handler that sets the same value again returns here without another event, while
// one that sets a different value starts a nested event.
void TGlowButtonAppearance::SetBorderColor(TColor Value)
{
    if (FBorderColor == Value)
        return;
    FBorderColor = Value;
    Changed();
}

void TGlowButtonAppearance::SetBorderColorHot(TColor Value)
{
    if (FBorderColorHot == Value)
        return;
    FBorderColorHot = Value;
    Changed();
}

void TGlowButtonAppearance::SetBorderColorDown(TColor Value)
{
    if (FBorderColorDown == Value)
        return;
    FBorderColorDown = Value;
    Changed();
}

void TGlowButtonAppearance::SetBorderColorDisabled(TColor Value)
{
    if (FBorderColorDisabled == Value)
        return;
    FBorderColorDisabled = Value;
    Changed();
}

void TGlowButtonAppearance::SetBorderColorChecked(TColor Value)
{
    if (FBorderColorChecked == Value)
        return;
    FBorderColorChecked = Value;
    Changed();
}

void TGlowButtonAppearance::SetBorderColorFocused(TColor Value)
{
    if (FBorderColorFocused == Value)
        return;
    FBorderColorFocused = Value;
    Changed();
}

// The value is stored before the handler runs, so if the handler throws, the new colour stays.
// Color is one end of the upper gradient and ColorTo the other; changing both reports twice, and
// the handler sees the new start with the old end in between.
void TGlowButtonAppearance::SetColor(TColor Value)
{
    if (FColor == Value)
        return;
    FColor = Value;
    Changed();
}

void TGlowButtonAppearance::SetColorTo(TColor Value)
{
    if (FColorTo == Value)
        return;
    FColorTo = Value;
    Changed();
}

void TGlowButtonAppearance::SetColorDown(TColor Value)
{
    if (FColorDown == Value)
        return;
    FColorDown = Value;
    Changed();
}

void TGlowButtonAppearance::SetColorDownTo(TColor Value)
{
    if (FColorDownTo == Value)
        return;
    FColorDownTo = Value;
    Changed();
}

void TGlowButtonAppearance::SetColorHot(TColor Value)
{
    if (FColorHot == Value)
        return;
    FColorHot = Value;
    Changed();
}

void TGlowButtonAppearance::SetColorHotTo(TColor Value)
{
    if (FColorHotTo == Value)
        return;
    FColorHotTo = Value;
    Changed();
}

// Sets only the far end of the checked gradient; the near end has its own setter, and neither
// adjusts the other.
void TGlowButtonAppearance::SetColorCheckedTo(TColor Value)
{
    if (FColorCheckedTo == Value)
        return;
    FColorCheckedTo = Value;
    Changed();
}

void TGlowButtonAppearance::SetColorDisabled(TColor Value)
{
    if (FColorDisabled == Value)
        return;
    FColorDisabled = Value;
    Changed();
}

void TGlowButtonAppearance::SetColorDisabledTo(TColor Value)
{
    if (FColorDisabledTo == Value)
        return;
    FColorDisabledTo = Value;
    Changed();
}

void TGlowButtonAppearance::SetColorChecked(TColor Value)
{
    if (FColorChecked == Value)
        return;
    FColorChecked = Value;
    Changed();
}

// The mirror colours belong to the lower part of the face and are independent of the upper ones,
// so a new look for a state needs four colours: two upper and two mirror.
void TGlowButtonAppearance::SetColorMirror(TColor Value)
{
    if (FColorMirror == Value)
        return;
    FColorMirror = Value;
    Changed();
}

void TGlowButtonAppearance::SetColorMirrorTo(TColor Value)
{
    if (FColorMirrorTo == Value)
        return;
    FColorMirrorTo = Value;
    Changed();
}

void TGlowButtonAppearance::SetColorMirrorHot(TColor Value)
{
    if (FColorMirrorHot == Value)
        return;
    FColorMirrorHot = Value;
    Changed();
}

void TGlowButtonAppearance::SetColorMirrorHotTo(TColor Value)
{
    if (FColorMirrorHotTo == Value)
        return;
    FColorMirrorHotTo = Value;
    Changed();
}

void TGlowButtonAppearance::SetColorMirrorDown(TColor Value)
{
    if (FColorMirrorDown == Value)
        return;
    FColorMirrorDown = Value;
    Changed();
}

void TGlowButtonAppearance::SetColorMirrorDownTo(TColor Value)
{
    if (FColorMirrorDownTo == Value)
        return;
    FColorMirrorDownTo = Value;
    Changed();
}

void TGlowButtonAppearance::SetColorMirrorDisabledTo(TColor Value)
{
    if (FColorMirrorDisabledTo == Value)
        return;
    FColorMirrorDisabledTo = Value;
    Changed();
}

void TGlowButtonAppearance::SetColorMirrorDisabled(TColor Value)
{
    if (FColorMirrorDisabled == Value)
        return;
    FColorMirrorDisabled = Value;
    Changed();
}

void TGlowButtonAppearance::SetColorMirrorCheckedTo(TColor Value)
{
    if (FColorMirrorCheckedTo == Value)
        return;
    FColorMirrorCheckedTo = Value;
    Changed();
}

void TGlowButtonAppearance::SetColorMirrorChecked(TColor Value)
{
    if (FColorMirrorChecked == Value)
        return;
    FColorMirrorChecked = Value;
    Changed();
}

void TGlowButtonAppearance::SetTextColorHot(TColor Value)
{
    if (FTextColorHot == Value)
        return;
    FTextColorHot = Value;
    Changed();
}

void TGlowButtonAppearance::SetTextColorDown(TColor Value)
{
    if (FTextColorDown == Value)
        return;
    FTextColorDown = Value;
    Changed();
}

void TGlowButtonAppearance::SetTextColorChecked(TColor Value)
{
    if (FTextColorChecked == Value)
        return;
    FTextColorChecked = Value;
    Changed();
}

// clNone, the starting value, is compared and stored like any other colour; nothing here turns it
// into a real one.
void TGlowButtonAppearance::SetTextColor(TColor Value)
{
    if (FTextColor == Value)
        return;
    FTextColor = Value;
    Changed();
}

// The gradient kind is held apart from the colours it is used with, so changing it leaves the
// matching colour pair as it was.
void TGlowButtonAppearance::SetGradientDown(TGDIPGradient Value)
{
    if (FGradientDown == Value)
        return;
    FGradientDown = Value;
    Changed();
}

void TGlowButtonAppearance::SetGradientMirror(TGDIPGradient Value)
{
    if (FGradientMirror == Value)
        return;
    FGradientMirror = Value;
    Changed();
}

void TGlowButtonAppearance::SetGradientMirrorHot(TGDIPGradient Value)
{
    if (FGradientMirrorHot == Value)
        return;
    FGradientMirrorHot = Value;
    Changed();
}

void TGlowButtonAppearance::SetGradient(TGDIPGradient Value)
{
    if (FGradient == Value)
        return;
    FGradient = Value;
    Changed();
}

void TGlowButtonAppearance::SetGradientMirrorDown(TGDIPGradient Value)
{
    if (FGradientMirrorDown == Value)
        return;
    FGradientMirrorDown = Value;
    Changed();
}

void TGlowButtonAppearance::SetGradientHot(TGDIPGradient Value)
{
    if (FGradientHot == Value)
        return;
    FGradientHot = Value;
    Changed();
}

void TGlowButtonAppearance::SetGradientChecked(TGDIPGradient Value)
{
    if (FGradientChecked == Value)
        return;
    FGradientChecked = Value;
    Changed();
}

void TGlowButtonAppearance::SetGradientDisabled(TGDIPGradient Value)
{
    if (FGradientDisabled == Value)
        return;
    FGradientDisabled = Value;
    Changed();
}

void TGlowButtonAppearance::SetGradientMirrorChecked(TGDIPGradient Value)
{
    if (FGradientMirrorChecked == Value)
        return;
    FGradientMirrorChecked = Value;
    Changed();
}

void TGlowButtonAppearance::SetGradientMirrorDisabled(TGDIPGradient Value)
{
    if (FGradientMirrorDisabled == Value)
        return;
    FGradientMirrorDisabled = Value;
    Changed();
}

// Only the flag is stored here; no font is touched, so acting on the switch is left to whoever
// reads it or listens to OnChange.
void TGlowButtonAppearance::SetSystemFont(bool Value)
{
    if (FSystemFont == Value)
        return;
    FSystemFont = Value;
    Changed();
}

// Works value by value on the live object. A handler called midway sees the values already copied
// next to old ones still to come, so it should not take the state for a finished copy. Assigning
// an object to itself passes each comparison as equal and fires nothing. OnChange is not copied,
// so each object keeps its own listener.
void TGlowButtonAppearance::Assign(const TPersistent* Source)
{
    // The cast also accepts classes derived from this one. It gives null for a foreign type and
    // for a null source, and both go to the base class.
    const auto* source = dynamic_cast<const TGlowButtonAppearance*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    const TGlowButtonAppearance& s = *source;
    // A new property with a setter must be added to this list as well, or copies will silently
    // keep the old value for it.
    SetColor(s.Color());
    SetColorTo(s.ColorTo());
    SetColorMirror(s.ColorMirror());
    SetColorMirrorTo(s.ColorMirrorTo());
    SetColorHot(s.ColorHot());
    SetColorHotTo(s.ColorHotTo());
    SetColorMirrorHot(s.ColorMirrorHot());
    SetColorMirrorHotTo(s.ColorMirrorHotTo());
    SetColorDown(s.ColorDown());
    SetColorDownTo(s.ColorDownTo());
    SetColorMirrorDown(s.ColorMirrorDown());
    SetColorMirrorDownTo(s.ColorMirrorDownTo());
    SetColorChecked(s.ColorChecked());
    SetColorCheckedTo(s.ColorCheckedTo());
    SetColorMirrorChecked(s.ColorMirrorChecked());
    SetColorMirrorCheckedTo(s.ColorMirrorCheckedTo());
    SetColorDisabled(s.ColorDisabled());
    SetColorDisabledTo(s.ColorDisabledTo());
    SetColorMirrorDisabled(s.ColorMirrorDisabled());
    SetColorMirrorDisabledTo(s.ColorMirrorDisabledTo());
    SetBorderColor(s.BorderColor());
    SetBorderColorHot(s.BorderColorHot());
    SetBorderColorDown(s.BorderColorDown());
    SetBorderColorChecked(s.BorderColorChecked());
    SetBorderColorDisabled(s.BorderColorDisabled());
    SetBorderColorFocused(s.BorderColorFocused());
    // Written directly, so a source that differs only in this colour is copied without an event.
    BorderColorCheckedHot = s.BorderColorCheckedHot;
    SetGradient(s.Gradient());
    SetGradientMirror(s.GradientMirror());
    SetGradientHot(s.GradientHot());
    SetGradientMirrorHot(s.GradientMirrorHot());
    SetGradientDown(s.GradientDown());
    SetGradientMirrorDown(s.GradientMirrorDown());
    SetGradientChecked(s.GradientChecked());
    SetGradientMirrorChecked(s.GradientMirrorChecked());
    SetGradientDisabled(s.GradientDisabled());
    SetGradientMirrorDisabled(s.GradientMirrorDisabled());
    SetTextColorHot(s.TextColorHot());
    SetTextColorDown(s.TextColorDown());
    SetTextColorChecked(s.TextColorChecked());
    SetTextColor(s.TextColor());
    SetSystemFont(s.SystemFont());
    // These two are set after the last setter has run, so handlers called during the copy still
    // see their former values. A caller that depends on them should refresh after Assign returns.
    TranspHover = s.TranspHover;
    NoBorderDefault = s.NoBorderDefault;
}
