#include "ui/menus_styles/RibbonAppearance.h"

using namespace plat;

void TQATAppearance::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TQATAppearance*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    SetBorderColor(s->FBorderColor);
    SetColor(s->FColor);
    SetColorTo(s->FColorTo);
    SetFullSizeBorderColor(s->FFullSizeBorderColor);
    SetFullSizeColor(s->FFullSizeColor);
    SetFullSizeColorTo(s->FFullSizeColorTo);
    SetSteps(s->FSteps);
}
