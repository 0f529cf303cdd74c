/*
 * Implements copying for the button, gradient, container, caption and application colour settings,
 * and the shared choice of toolbar font. Each Assign checks the source's class with a
 * dynamic_cast, which a null pointer also fails. On a mismatch some classes quietly keep their
 * values, and others hand the source to TPersistent::Assign. Most copies store fields directly;
 * the container and caption classes use setters for some or all of theirs.
 */
#include "ui/menus_styles/ToolBarAppearance.h"

#include "ui/foundation/DizStyleIF.h"
#include "ui/support/ToolBarMetrics.h"

using namespace plat;

// The one place that ties the toolbar font to the Windows version, so that constructors and
// SystemFont setters get the same result.
void ApplyToolBarSystemFont(TFont& Font)
{
    ApplySystemFont(Font, IsVistaOrNewer());
}

TButtonAppearance::TButtonAppearance()
    : FCaptionFont(std::make_unique<TFont>())
{
    ApplyToolBarSystemFont(*FCaptionFont);
}

TButtonAppearance::~TButtonAppearance() = default;

// Calls Changed() itself, because the font is a separate object with no hook to this one.
void TButtonAppearance::SetCaptionFont(const TFont& Value)
{
    FCaptionFont->Assign(Value);
    Changed();
}

void TButtonAppearance::SetSystemFont(bool Value)
{
    if (FSystemFont == Value)
        return;
    FSystemFont = Value;
    if (Value)
        ApplyToolBarSystemFont(*FCaptionFont);
}

// Caption font and SystemFont stay as they are in the target; only colours and the gradient
// direction are taken over, without a notification.
void TButtonAppearance::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TButtonAppearance*>(Source);
    if (!s)
        return;
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FColorHot = s->FColorHot;
    FColorHotTo = s->FColorHotTo;
    FColorDown = s->FColorDown;
    FColorDownTo = s->FColorDownTo;
    FColorChecked = s->FColorChecked;
    FColorCheckedTo = s->FColorCheckedTo;
    FCaptionTextColor = s->FCaptionTextColor;
    FCaptionTextColorHot = s->FCaptionTextColorHot;
    FCaptionTextColorDown = s->FCaptionTextColorDown;
    FCaptionTextColorChecked = s->FCaptionTextColorChecked;
    FGradientDirection = s->FGradientDirection;
    FBorderColor = s->FBorderColor;
    FBorderDownColor = s->FBorderDownColor;
    FBorderHotColor = s->FBorderHotColor;
    FBorderCheckedColor = s->FBorderCheckedColor;
}

// OnChange is not copied, so a nested gradient stays tied to its own parent.
void TGradientBackground::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TGradientBackground*>(Source);
    if (!s)
        return;
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FDirection = s->FDirection;
    FSteps = s->FSteps;
}

void TMirrorGradient::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TMirrorGradient*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FColorMirror = s->FColorMirror;
    FColorMirrorTo = s->FColorMirrorTo;
}

TVistaGradientBackground::TVistaGradientBackground()
    : FMirror(std::make_unique<TMirrorGradient>())
{
}

TVistaGradientBackground::~TVistaGradientBackground() = default;

// A plain TGradientBackground is a valid source too: the base part is copied and the mirror
// colours keep their values. A foreign class changes nothing.
void TVistaGradientBackground::Assign(const TPersistent* Source)
{
    TGradientBackground::Assign(Source);
    if (const auto* s = dynamic_cast<const TVistaGradientBackground*>(Source))
        FMirror->Assign(s->FMirror.get());
}

void TContainerAppearance::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TContainerAppearance*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    SetLineColor(s->FLineColor);
    SetLine3D(s->FLine3D);
}

void TCaptionAppearance::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TCaptionAppearance*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    FCaptionColor = s->FCaptionColor;
    FCaptionColorTo = s->FCaptionColorTo;
    FCaptionTextColor = s->FCaptionTextColor;
    FCaptionBorderColor = s->FCaptionBorderColor;
    FCaptionBorderColorHot = s->FCaptionBorderColorHot;
    FCaptionColorHot = s->FCaptionColorHot;
    // The last two colours use setters, so a listener they wake finds the other six already
    // copied.
    SetCaptionColorHotTo(s->FCaptionColorHotTo);
    SetCaptionTextColorHot(s->FCaptionTextColorHot);
}

// Another class or null leaves all nine colours unchanged and raises no error.
void TAppColor::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TAppColor*>(Source);
    if (!s)
        return;
    FAppButtonColor = s->FAppButtonColor;
    FAppButtonHoverColor = s->FAppButtonHoverColor;
    FTextColor = s->FTextColor;
    FHoverColor = s->FHoverColor;
    FHoverTextColor = s->FHoverTextColor;
    FHoverBorderColor = s->FHoverBorderColor;
    FSelectedColor = s->FSelectedColor;
    FSelectedTextColor = s->FSelectedTextColor;
    FSelectedBorderColor = s->FSelectedBorderColor;
}
