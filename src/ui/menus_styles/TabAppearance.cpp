/*
 * Builds the fonts and gradients that the tab, toolbar and group appearances own, hooks the
 * children to their parent and copies whole looks between objects. A child's OnChange calls its
 * parent's Changed(), so an edit to a tab's background climbs through the tab appearance to the
 * group. Assign writes into the existing children instead of replacing them, which keeps those
 * hooks in place.
 */
#include "ui/menus_styles/TabAppearance.h"

#include "ui/support/ToolBarMetrics.h"

using namespace plat;

TCustomTabAppearance::TCustomTabAppearance()
    : FFont(std::make_unique<TFont>())
    , FBackGround(std::make_unique<TGradientBackground>())
{
    // Size and style are set after the system font, so that they win over whatever the helper put
    // there. At 96 pixels per inch the size is 8, at 120 it is 9.
    ApplyToolBarSystemFont(*FFont);
    // The pixels per inch at creation only: a tab appearance made before the ribbon is scaled keeps 8 pt.
    FFont->SetSize(ToolBarPixelsPerInch() > 96 ? 9 : 8);
    FFont->SetStyle({});
    FBackGround->OnChange = [this](TObject*) { Changed(); };
}

TCustomTabAppearance::~TCustomTabAppearance() = default;

// Switching off leaves the font alone. Switching on applies the system font without the size and
// style that the constructor adds.
void TCustomTabAppearance::SetSystemFont(bool Value)
{
    if (FSystemFont == Value)
        return;
    FSystemFont = Value;
    if (Value)
        ApplyToolBarSystemFont(*FFont);
}

// A null Source fails the cast like a foreign class, while a TTabAppearance passes. A new field
// must be added here and, if it is a colour, in ClearColors too.
void TCustomTabAppearance::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TCustomTabAppearance*>(Source);
    if (!s)
        return;
    FBorderColor = s->FBorderColor;
    FBorderColorHot = s->FBorderColorHot;
    FBorderColorSelected = s->FBorderColorSelected;
    FBorderColorSelectedHot = s->FBorderColorSelectedHot;
    FBorderColorDisabled = s->FBorderColorDisabled;
    FBorderColorDown = s->FBorderColorDown;
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FColorSelected = s->FColorSelected;
    FColorSelectedTo = s->FColorSelectedTo;
    FColorDisabled = s->FColorDisabled;
    FColorDisabledTo = s->FColorDisabledTo;
    FColorHot = s->FColorHot;
    FColorHotTo = s->FColorHotTo;
    FColorMirror = s->FColorMirror;
    FColorMirrorTo = s->FColorMirrorTo;
    FColorMirrorHot = s->FColorMirrorHot;
    FColorMirrorHotTo = s->FColorMirrorHotTo;
    FColorMirrorSelected = s->FColorMirrorSelected;
    FColorMirrorSelectedTo = s->FColorMirrorSelectedTo;
    FColorMirrorDisabled = s->FColorMirrorDisabled;
    FColorMirrorDisabledTo = s->FColorMirrorDisabledTo;
    FGradient = s->FGradient;
    FGradientMirror = s->FGradientMirror;
    FGradientHot = s->FGradientHot;
    FGradientMirrorHot = s->FGradientMirrorHot;
    FGradientSelected = s->FGradientSelected;
    FGradientMirrorSelected = s->FGradientMirrorSelected;
    FGradientDisabled = s->FGradientDisabled;
    FGradientMirrorDisabled = s->FGradientMirrorDisabled;
    FTextColorSelected = s->FTextColorSelected;
    FTextColorDisabled = s->FTextColorDisabled;
    FShadowColor = s->FShadowColor;
    FHighLightColor = s->FHighLightColor;
    FHighLightColorHot = s->FHighLightColorHot;
    FHighLightColorSelected = s->FHighLightColorSelected;
    FHighLightColorSelectedHot = s->FHighLightColorSelectedHot;
    FHighLightColorDown = s->FHighLightColorDown;
    FFont->Assign(*s->FFont);
    // These setters run after the direct stores, so a listener they wake already finds the other
    // colours, the gradient kinds and the font copied.
    SetTextColor(s->FTextColor);
    SetTextColorHot(s->FTextColorHot);
    FBackGround->Assign(s->FBackGround.get());
}

// Stores into the 32 colour fields directly, as the setters could notify once per colour. It does
// not restore the defaults: ColorSelected starts as 0xFFFFFF and becomes clNone here.
void TCustomTabAppearance::ClearColors()
{
    FBorderColor = clNone;
    FBorderColorHot = clNone;
    FBorderColorSelected = clNone;
    FBorderColorSelectedHot = clNone;
    FBorderColorDisabled = clNone;
    FBorderColorDown = clNone;
    FColor = clNone;
    FColorTo = clNone;
    FColorSelected = clNone;
    FColorSelectedTo = clNone;
    FColorDisabled = clNone;
    FColorDisabledTo = clNone;
    FColorHot = clNone;
    FColorHotTo = clNone;
    FColorMirror = clNone;
    FColorMirrorTo = clNone;
    FColorMirrorHot = clNone;
    FColorMirrorHotTo = clNone;
    FColorMirrorSelected = clNone;
    FColorMirrorSelectedTo = clNone;
    FColorMirrorDisabled = clNone;
    FColorMirrorDisabledTo = clNone;
    FTextColor = clNone;
    FTextColorHot = clNone;
    FTextColorSelected = clNone;
    FTextColorDisabled = clNone;
    FShadowColor = clNone;
    FHighLightColor = clNone;
    FHighLightColorHot = clNone;
    FHighLightColorSelected = clNone;
    FHighLightColorSelectedHot = clNone;
    FHighLightColorDown = clNone;
}

TToolBarAppearance::TToolBarAppearance()
    : FColor(std::make_unique<TGradientBackground>())
    , FColorHot(std::make_unique<TGradientBackground>())
{
    FColorHot->SetColor(clNone);
    FColorHot->SetColorTo(clNone);
    // Wired after the initial values, so that setting them notifies nobody.
    FColor->OnChange = [this](TObject*) { Changed(); };
    FColorHot->OnChange = [this](TObject*) { Changed(); };
}

TToolBarAppearance::~TToolBarAppearance() = default;

void TToolBarAppearance::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TToolBarAppearance*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    // Only the gradients' values are copied, not OnChange, so each gradient keeps reporting to its
    // own parent.
    FColor->Assign(s->FColor.get());
    FColorHot->Assign(s->FColorHot.get());
    FBorderColor = s->FBorderColor;
    FBorderColorHot = s->FBorderColorHot;
}

TGroupAppearance::TGroupAppearance()
    : FFont(std::make_unique<TFont>())
    , FCaptionAppearance(std::make_unique<TCaptionAppearance>())
    , FPageAppearance(std::make_unique<TVistaPageBackground>())
    , FTabAppearance(std::make_unique<TCustomTabAppearance>())
    , FToolBarAppearance(std::make_unique<TToolBarAppearance>())
{
    ApplyToolBarSystemFont(*FFont);
    FFont->SetStyle({});
    // One handler serves all four children: the group passes on that something changed, not which
    // part.
    const auto changed = [this](TObject*) { Changed(); };
    FCaptionAppearance->OnChange = changed;
    FPageAppearance->OnChange = changed;
    FTabAppearance->OnChange = changed;
    FToolBarAppearance->OnChange = changed;
}

TGroupAppearance::~TGroupAppearance() = default;

void TGroupAppearance::SetSystemFont(bool Value)
{
    if (FSystemFont == Value)
        return;
    FSystemFont = Value;
    if (Value)
        ApplyToolBarSystemFont(*FFont);
}

void TGroupAppearance::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TGroupAppearance*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    FBackground = s->FBackground;
    // The caption and tab copies use setters for some colours, so the group's listener may be
    // called here while the group's own colours below still hold their old values.
    FCaptionAppearance->Assign(s->FCaptionAppearance.get());
    FPageAppearance->Assign(s->FPageAppearance.get());
    FTabAppearance->Assign(s->FTabAppearance.get());
    FToolBarAppearance->Assign(s->FToolBarAppearance.get());
    FSteps = s->FSteps;
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FColorMirror = s->FColorMirror;
    FColorMirrorTo = s->FColorMirrorTo;
    FBorderColor = s->FBorderColor;
    FTextColor = s->FTextColor;
    FFont->Assign(*s->FFont);
    // The gradient kinds go last through their setters, so a notification from them finds the
    // colours, font and sub-appearances in place. SystemFont keeps the target's value although the
    // font itself was copied.
    SetGradient(s->FGradient);
    SetGradientMirror(s->FGradientMirror);
}
