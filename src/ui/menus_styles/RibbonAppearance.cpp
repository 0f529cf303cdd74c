#include "ui/menus_styles/RibbonAppearance.h"

using namespace plat;

void TQATAppearance::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TQATAppearance*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    // One notice for the whole set: the toolbar repaints once with every new colour in place.
    const bool differs = FBorderColor != s->FBorderColor || FColor != s->FColor || FColorTo != s->FColorTo
        || FFullSizeBorderColor != s->FFullSizeBorderColor || FFullSizeColor != s->FFullSizeColor
        || FFullSizeColorTo != s->FFullSizeColorTo;
    FBorderColor = s->FBorderColor;
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FFullSizeBorderColor = s->FFullSizeBorderColor;
    FFullSizeColor = s->FFullSizeColor;
    FFullSizeColorTo = s->FFullSizeColorTo;
    if (differs)
        Changed();
}
